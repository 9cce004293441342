/*
 * Cuts the values of one point out of a text line by fixed columns. A line first goes through
 * prepare, which refuses comments and short lines and settles the columns; the readers after it
 * index the line without testing its length. They keep no state between calls. Unreadable text
 * comes back as an ok flag, a fault code or an empty list, so the caller decides whether to drop
 * the point or just that value.
 */
#include "mapdata/welt2000line.h"

#include "elements/runway.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <cmath>

namespace {

// One minute is 10000 units and 60 of them make a degree, so the two constants have to change
// together.
constexpr int UnitsPerDegree = 600000;
constexpr int UnitsPerMinute = 10000;

// Upper case character by character. QString::toUpper turns a sharp s into
// two letters, which would move every later column of the record.
void upperKeepingColumns(QString &text)
{
  for (QChar &c : text)
    c = c.toUpper();
}

} // namespace

bool Welt2000Line::isComment(const QString &line)
{
  // Tested first because at(0) needs at least one character.
  if (line.isEmpty())
    return true;
  const QChar first = line.at(0);
  return first == QLatin1Char('#') || first == QLatin1Char('$') || first == QLatin1Char('\t') ||
         first == QLatin1Char(' ');
}

bool Welt2000Line::prepare(QString &line)
{
  // Has to come before the trimming, which would remove the leading blank or tab that marks a
  // comment.
  if (isComment(line))
    return false;

  line = line.trimmed();
  if (line.contains(QLatin1Char('!')) || line.contains(QLatin1Char('?'))) {
    static const QRegularExpression marks(QStringLiteral("[!?]+"));
    line.replace(marks, QStringLiteral(" "));
  }
  // Measured after trimming and replacing, since both can shorten the line: "A!!B" becomes "A B".
  // Passing it guarantees the indexes 0 to 61, which cover each at() of the column readers.
  if (line.size() < MinRecordLength)
    return false;
  upperKeepingColumns(line);
  return true;
}

QString Welt2000Line::titleCase(const QString &text)
{
  QString result = text.toLower();
  for (qsizetype i = 0; i < result.size(); ++i) {
    // Only a blank starts a new word: "BAD-OST WEST" becomes "Bad-ost West".
    if (i == 0 || result.at(i - 1) == QLatin1Char(' '))
      result[i] = result.at(i).toUpper();
  }
  return result;
}

int Welt2000Line::surface(const QString &line)
{
  // Capitals are enough here because prepare has already raised the line to upper case.
  switch (line.at(28).unicode()) {
  case 'G':
    return RunwaySurface::Grass;
  case 'A':
    return RunwaySurface::Asphalt;
  case 'C':
    return RunwaySurface::Concrete;
  case 'S':
    return RunwaySurface::Sand;
  default:
    return RunwaySurface::Unknown;
  }
}

unsigned short Welt2000Line::oppositeHeading(unsigned short heading)
{
  // For 1 to 36 the result stays in 1 to 36: 9 gives 27, 18 gives 36 and 19 gives 1.
  return heading < 19 ? heading + 18 : heading - 18;
}

Welt2000Line::CoordinateFault Welt2000Line::coordinate(const QString &line, bool isLatitude, int &value)
{
  // The hemisphere letter is followed by degrees, two digits of minutes and two of seconds.
  // Longitude has three digits of degrees, which makes its field one column wider.
  const int hemisphereColumn = isLatitude ? 45 : 52;
  const int degreeColumn = hemisphereColumn + 1;
  const int degreeWidth = isLatitude ? 2 : 3;
  const QChar negative = isLatitude ? QLatin1Char('S') : QLatin1Char('W');
  const double limit = (isLatitude ? 90.0 : 180.0) * UnitsPerDegree;

  bool ok = false;
  const double degrees = line.mid(degreeColumn, degreeWidth).toDouble(&ok);
  if (!ok)
    return CoordinateFault::Degree;
  const double minutes = line.mid(degreeColumn + degreeWidth, 2).toDouble(&ok);
  if (!ok)
    return CoordinateFault::Minute;
  const double seconds = line.mid(degreeColumn + degreeWidth + 2, 2).toDouble(&ok);
  if (!ok)
    return CoordinateFault::Second;

  // "N483030" gives 48 * 600000 + (30 / 60 + 30) * 10000 = 29105000.
  double units = degrees * UnitsPerDegree + (seconds / 60.0 + minutes) * UnitsPerMinute;
  if (line.at(hemisphereColumn) == negative)
    units = -units;
  if (!(std::fabs(units) <= limit)) // also refuses NaN
    return CoordinateFault::Degree;
  // Assigned on success alone, so a fault leaves the caller's value as it was. The limit of 180
  // degrees is 108000000 units, which fits an int.
  value = int(std::nearbyint(units));
  return CoordinateFault::None;
}

bool Welt2000Line::position(const QString &line, int lineNo, const char *name, const char *country, int &latitude,
                            int &longitude)
{
  // Latitude comes first and the first fault ends the loop, so one line gives at most one warning.
  // After a wrong longitude the latitude has already been overwritten; callers must not use either
  // when the result is false.
  for (const bool isLatitude : {true, false}) {
    const char *part = nullptr;
    switch (coordinate(line, isLatitude, isLatitude ? latitude : longitude)) {
    case CoordinateFault::None:
      continue;
    case CoordinateFault::Degree:
      part = "degree";
      break;
    case CoordinateFault::Minute:
      part = "minute";
      break;
    case CoordinateFault::Second:
      part = "second";
      break;
    }
    qWarning("W2000, Line %d: %s (%s) wrong %s %s value, ignoring entry!", lineNo, name, country,
             isLatitude ? "latitude" : "longitude", part);
    return false;
  }
  return true;
}

short Welt2000Line::elevation(const QString &line, bool &ok)
{
  // Four characters hold at most 9999, so the cast to short loses nothing.
  const short value = short(line.mid(41, 4).trimmed().toInt(&ok));
  return ok ? value : short(0);
}

float Welt2000Line::frequency(const QString &line, bool &ok)
{
  // The file has no decimal point, so it is put in after three digits: "12350" is read as 123.50,
  // and "1235" with a blank behind it as 123.5.
  const QString text = line.mid(36, 3) + QLatin1Char('.') + line.mid(39, 2).trimmed();
  float frequency = text.toFloat(&ok);
  if (!ok || !(frequency >= 108.0f && frequency <= 137.0f)) {
    ok = false;
    return 0.0f;
  }
  if (line.at(40) == QLatin1Char('2') || line.at(40) == QLatin1Char('7'))
    frequency += 0.005f; // 8.33 kHz channels: 123.42 is 123.425
  return frequency;
}

QList<QPair<unsigned short, unsigned short>> Welt2000Line::headings(const QString &line)
{
  QList<QPair<unsigned short, unsigned short>> result;
  bool ok = false;
  bool ok2 = false;
  const uint h1 = line.mid(32, 2).trimmed().toUInt(&ok);
  const uint h2 = line.mid(34, 2).trimmed().toUInt(&ok2);
  if (!ok || !ok2 || h1 < 1 || h1 > 36 || h2 < 1 || h2 > 36)
    return result;

  const auto heading1 = static_cast<unsigned short>(h1);
  const auto heading2 = static_cast<unsigned short>(h2);
  // "0927" is one runway and gives the pair 9/27. "0413" is neither equal nor opposite, so it
  // gives two: 4/22 and 13/31.
  if (h1 == h2 || h1 + 18 == h2 || h2 + 18 == h1) {
    result.append({heading1, heading2});
  } else {
    result.append({heading1, oppositeHeading(heading1)});
    result.append({heading2, oppositeHeading(heading2)});
  }
  return result;
}

unsigned short Welt2000Line::runwayLength(const QString &line, bool &ok)
{
  const uint value = line.mid(29, 3).trimmed().toUInt(&ok);
  return ok ? static_cast<unsigned short>(value * 10) : 0; // three digits: below 10000 m
}
