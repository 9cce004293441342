/*
 * Converts positions between integers of 1/600000 degree, coordinate texts and metre offsets.
 * positionText() splits a value into signed parts, prints their magnitudes and takes the
 * hemisphere letter from the sign of the whole value, in the format that the static
 * coordinateFormat selects. degreeToNum() reverses this and recognises the three formats whatever
 * coordinateFormat says. moveByOffset() and destination() calculate in degrees on a sphere and
 * round back to units at the end.
 */
#include "geo/wgspoint.h"

#include "geo/rounding.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

int WGSPoint::coordinateFormat = DegreesMinutesSeconds;

namespace {

constexpr int unitsPerDegree = 600000;
constexpr int unitsPerMinute = 10000;
constexpr double earthRadius = 6371000.0;
constexpr double radToDeg = 180.0 / std::numbers::pi;

const QChar degreeSign(0x00B0);

// Fixed notation with the integer part zero-padded to width digits.
QString paddedFixed(double value, int decimals, int width)
{
  QString text = QString::number(value, 'f', decimals);
  int intDigits = text.indexOf(QLatin1Char('.'));
  if (intDigits < 0)
    intDigits = text.size();
  if (intDigits < width)
    text.prepend(QString(width - intDigits, QLatin1Char('0')));
  return text;
}

QString degreeText(int degrees, bool isLatitude)
{
  return QStringLiteral("%1%2 ")
      .arg(std::abs(degrees), isLatitude ? 2 : 3, 10, QLatin1Char('0'))
      .arg(degreeSign);
}

// The neutral number format without group separators: the C locale would
// read "32,520" as 32520.
const QLocale &numberLocale()
{
  static const QLocale locale = [] {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
  }();
  return locale;
}

// A number part of a coordinate text; unreadable text counts as 0 and
// clears read.
int intPart(const QString &text, bool &read)
{
  bool ok = false;
  const int value = numberLocale().toInt(text.trimmed(), &ok);
  read = read && ok;
  return ok ? value : 0;
}

double doublePart(const QString &text, bool &read)
{
  bool ok = false;
  const double value = numberLocale().toDouble(text.trimmed(), &ok);
  read = read && ok;
  return ok ? value : 0.0;
}

} // namespace

// Latitude is stored as x and longitude as y, the reverse of what MapMatrix::mapToWgs() returns.
WGSPoint::WGSPoint(int latitude, int longitude)
    : QPoint(latitude, longitude)
{
}

void WGSPoint::setPos(int latitude, int longitude)
{
  setX(latitude);
  setY(longitude);
}

void WGSPoint::splitDegMinSec(int value, int &degrees, int &minutes, int &seconds)
{
  // Division truncates toward zero, so the parts carry the sign of value: -300000 gives 0 degrees
  // and -30 minutes. The degrees alone therefore cannot tell the hemisphere.
  degrees = value / unitsPerDegree;
  const int rest = value % unitsPerDegree;
  minutes = rest / unitsPerMinute;
  // Seconds that round up to 60 are held at 59 instead of carrying: a remainder of 9950 units is
  // 59.7 seconds and gives 59.
  const double sec = std::nearbyint((rest % unitsPerMinute) * 60 / 10000.0);
  seconds = static_cast<int>(std::clamp(sec, -59.0, 59.0));
}

void WGSPoint::splitDegDecimalMinutes(int value, int &degrees, double &minutes)
{
  degrees = value / unitsPerDegree;
  minutes = (value % unitsPerDegree) / 10000.0;
}

void WGSPoint::toDecimalDegrees(int value, double &degrees)
{
  degrees = value / 600000.0;
}

namespace {

// Writes number (not negative) with at least width digits, zero-padded.
void appendDigits(char16_t *&out, int number, int width)
{
  char16_t digits[12];
  int count = 0;
  do {
    digits[count++] = char16_t(u'0' + number % 10);
    number /= 10;
  } while (number > 0);
  for (int i = count; i < width; ++i)
    *out++ = u'0';
  while (count > 0)
    *out++ = digits[--count];
}

} // namespace

QString WGSPoint::positionText(int value, bool isLatitude)
{
  // The default format is written digit by digit: the waypoint list writes
  // two texts for each of its rows.
  if (coordinateFormat == DegreesMinutesSeconds) {
    int degrees, minutes, seconds;
    splitDegMinSec(value, degrees, minutes, seconds);
    // At most 15 characters are needed, as the largest int still has only four degree digits
    // (3579). A latitude of -7875000 is written as 13 degrees 07' 30" S.
    char16_t text[32];
    char16_t *out = text;
    appendDigits(out, std::abs(degrees), isLatitude ? 2 : 3);
    *out++ = degreeSign.unicode();
    *out++ = u' ';
    appendDigits(out, std::abs(minutes), 2);
    *out++ = u'\'';
    *out++ = u' ';
    appendDigits(out, std::abs(seconds), 2);
    *out++ = u'"';
    *out++ = u' ';
    *out++ = isLatitude ? (value < 0 ? u'S' : u'N') : (value < 0 ? u'W' : u'E');
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(out - text));
  }

  QString degText;
  QString minText;

  switch (coordinateFormat) {
  case DegreesDecimalMinutes: {
    int degrees;
    double minutes;
    splitDegDecimalMinutes(value, degrees, minutes);
    // The magnitude is taken before the carry below, so that ++degrees moves away from zero for
    // southern and western values too.
    degrees = std::abs(degrees);
    QString number = paddedFixed(std::fabs(minutes), 3, 2);
    // 59.9995 minutes and more print as 60.000: carry into the degrees, so
    // that the text stays a valid coordinate.
    if (number == QLatin1String("60.000")) {
      ++degrees;
      number = QStringLiteral("00.000");
    }
    degText = degreeText(degrees, isLatitude);
    minText = number + QLatin1Char('\'');
    break;
  }
  case DecimalDegrees: {
    // The integer part is padded by the printed text, so that a value that
    // rounds up to 10 or 100 keeps 2 (latitude) or 3 (longitude) digits.
    degText = paddedFixed(std::fabs(value / 600000.0), 5, isLatitude ? 2 : 3) + degreeSign;
    break;
  }
  default:
    break;
  }

  QString hemisphere;
  if (isLatitude)
    hemisphere = value < 0 ? QStringLiteral(" S") : QStringLiteral(" N");
  else
    hemisphere = value < 0 ? QStringLiteral(" W") : QStringLiteral(" E");

  return degText + minText + hemisphere;
}

bool WGSPoint::moveByOffset(const WGSPoint &origin, int north, int east, WGSPoint &position,
                            double &distance)
{
  // The results for a refused move are set first. origin is read after this, so position must be a
  // different object.
  position.setPos(0, 0);
  distance = -1.0;

  const double lat = origin.lat() / 600000.0;
  const double lon = origin.lon() / 600000.0;
  // A pole is refused because the cosine of its latitude divides the east offset below.
  if (lat >= 90.0 || lat <= -90.0 || lon < -180.0 || lon > 180.0)
    return false;

  const double newLat = lat + north * radToDeg / earthRadius;
  if (newLat >= 90.0 || newLat <= -90.0)
    return false;

  // A degree of longitude shrinks with the cosine of the starting latitude: at 60 degrees the same
  // offset changes the longitude twice as much as on the equator.
  double newLon = lon + east * radToDeg / (std::cos(lat / radToDeg) * earthRadius);
  if (newLon > 180.0)
    newLon -= 360.0;
  else if (newLon < -180.0)
    newLon += 360.0;

  position.setPos(roundToInt(newLat * 600000.0), roundToInt(newLon * 600000.0));
  // The factors are double because the square of an int above 46340 would overflow.
  distance = std::sqrt(double(north) * north + double(east) * east);
  return true;
}

bool WGSPoint::destination(int distance, int bearing, const WGSPoint &start, WGSPoint &position)
{
  const double lat = start.lat() / 600000.0;
  const double lon = start.lon() / 600000.0;
  const double b = bearing / radToDeg;

  // bearing is in degrees clockwise from north: the cosine gives the northward share and the sine
  // the eastward one, so 90 changes practically only the longitude.
  const double newLat = lat + distance * std::cos(b) * radToDeg / earthRadius;
  const double newLon =
      lon + distance * std::sin(b) * radToDeg / (std::cos(lat / radToDeg) * earthRadius);

  position.setPos(roundToInt(newLat * 600000.0), roundToInt(newLon * 600000.0));
  return true;
}

int degreeToNum(QString text, bool *ok)
{
  static const QString degree(degreeSign);
  // The degree patterns settle the shape of the text, not its range or axis: up to 199 degrees
  // match, with N, E, S or W alike.
  static const QRegularExpression plainInteger(QStringLiteral("^-?[0-9]+$"));
  static const QRegularExpression degMinSec(QStringLiteral("^[0-1]?[0-9]?[0-9]") + degree +
                                            QStringLiteral("\\s[0-5]?[0-9]'[ ]*[0-5]?[0-9]\"\\s[neswNESW]$"));
  static const QRegularExpression degMin(QStringLiteral("^[0-1]?[0-9]?[0-9]") + degree +
                                         QStringLiteral("\\s[0-5]?[0-9].[0-9][0-9]?[0-9]?'\\s[neswNESW]$"));
  static const QRegularExpression decDeg(
      QStringLiteral("^[0-1]?[0-9]?[0-9].[0-9][0-9]?[0-9]?[0-9]?[0-9]?") + degree +
      QStringLiteral("\\s[neswNESW]$"));
  static const QRegularExpression southOrWest(QStringLiteral("[swSW]$"));

  bool read = true;
  // A bare integer already counts in units and keeps its own sign, so 600000 is one degree; one
  // too large for an int gives 0 with ok false.
  if (plainInteger.match(text).hasMatch()) {
    const int value = intPart(text, read);
    if (ok)
      *ok = read;
    return value;
  }

  double value = 0.0;

  if (degMinSec.match(text).hasMatch()) {
    const int degrees = intPart(text.left(text.indexOf(degreeSign)), read);
    // The parts are cut off from the left, which keeps the hemisphere letter at the end for the
    // check after the branches.
    text = text.mid(text.indexOf(degreeSign) + 1);
    const int minutes = intPart(text.left(text.indexOf(QLatin1Char('\''))), read);
    text = text.mid(text.indexOf(QLatin1Char('\'')) + 1);
    const int seconds = intPart(text.left(text.indexOf(QLatin1Char('"'))), read);
    // For 13 degrees 07' 30" this is 7800000 + 7.5 * 10000 = 7875000.
    value = degrees * 600000.0 + (minutes + seconds / 60.0) * 10000.0;
  } else if (degMin.match(text).hasMatch()) {
    const int degreePos = text.indexOf(degreeSign);
    const int degrees = intPart(text.left(degreePos), read);
    text = text.mid(degreePos + 1);
    const double minutes = doublePart(text.left(text.indexOf(QLatin1Char('\''))), read);
    value = degrees * 600000.0 + minutes * 10000.0;
  } else if (decDeg.match(text).hasMatch()) {
    value = doublePart(text.left(text.indexOf(degreeSign)), read) * 600000.0;
  } else {
    qWarning("%s(%d) degreeToNum(): Wrong input format %s", __FILE__, __LINE__,
             text.toLatin1().constData());
    // 0 is also a valid coordinate, so a caller can recognise the failure only through ok.
    if (ok)
      *ok = false;
    return 0;
  }

  // A number part that cannot be read (the wildcard in place of the decimal
  // point lets a comma through) counts as 0, without a warning.
  if (ok)
    *ok = read;
  int result = roundToInt(value);
  // The degree patterns allow no minus sign, so the letter alone decides the sign.
  if (southOrWest.match(text).hasMatch())
    result = -result;
  return result;
}
