/*
 * Turns the text lines of a Welt2000 file into Waypoint objects for a catalogue. read() drives the
 * work: it takes the decoded lines, drops comments, lets Welt2000Line::prepare() ready each
 * remaining line, and passes those of the chosen countries to readRecord(). That function cuts its
 * fields out by fixed columns, so prepare() must have accepted the line first. Country codes are
 * compared as exact text with the set the caller gives.
 */
#include "waypoints/welt2000import.h"

#include "elements/runway.h"
#include "elements/waypoint.h"
#include "mapdata/welt2000line.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointtextcodec.h"
#include "waypoints/waypointvaluecheck.h"

#include <QDebug>
#include <QIODevice>
#include <QRegularExpression>

#include <memory>

namespace {

// The class selects the type number and whether frequency and runways are read; only Other goes
// without both.
enum class PointClass { UltraLight, Gliderfield, Outlanding, Airfield, Other };

// One prepared record of a chosen country; null when it is skipped, with
// fault set when it was skipped for a fault.
std::unique_ptr<Waypoint> readRecord(const QString &line, int lineNo, bool &fault)
{
  fault = false;
  auto waypoint = std::make_unique<Waypoint>();
  waypoint->importance = 0;
  waypoint->country = line.mid(60, 2);
  waypoint->name = line.left(6).trimmed();

  // Column 5, counted from 0, is also the last of the six name columns: "ABCDE2" is both the whole
  // name and a record of kind '2'.
  const QChar kind = line.at(5);
  PointClass pointClass = PointClass::Other;
  // The order of the tests matters: kind '2' comes first, so such a record never becomes a
  // gliderfield, and kind '1' comes last, so the tags win over it.
  if (kind == QLatin1Char('2')) {
    if (QStringView(line).mid(23, 4) == QLatin1String("*ULM")) {
      pointClass = PointClass::UltraLight;
    } else {
      pointClass = PointClass::Outlanding;
      // A field "FL12" puts "12" behind the comment text.
      const QString field = line.mid(24, 4).trimmed();
      if (field.startsWith(QLatin1String("FL")))
        waypoint->comment = Welt2000Import::tr("Emergency Field No: ") + field.mid(2, 2);
    }
  } else if (QStringView(line).mid(23, 4) == QLatin1String("#GLD") ||
             QStringView(line).mid(23, 5) == QLatin1String("# GLD")) {
    pointClass = PointClass::Gliderfield;
  } else if (QStringView(line).mid(23, 5) == QLatin1String("# ULM")) {
    pointClass = PointClass::UltraLight;
  } else if (kind == QLatin1Char('1')) {
    // Read before the GLD# test, so a gliderfield found here keeps its code, while one found by a
    // tag above has none.
    waypoint->icao = line.mid(24, 4).trimmed();
    pointClass = QStringView(line).mid(20, 4) == QLatin1String("GLD#") ? PointClass::Gliderfield
                                                                         : PointClass::Airfield;
  }

  // An empty name drops the record with fault still false, so read() does not count it as skipped.
  const QString upperName = line.mid(7, 16).simplified();
  if (upperName.isEmpty())
    return nullptr;

  switch (pointClass) {
  case PointClass::UltraLight:
    waypoint->type = 11;
    waypoint->description = Welt2000Line::titleCase(upperName);
    if (waypoint->description.endsWith(QLatin1String(" Ul")))
      waypoint->description[waypoint->description.size() - 1] = QLatin1Char('L');
    break;
  case PointClass::Gliderfield:
    waypoint->type = 10;
    waypoint->description = Welt2000Line::titleCase(upperName);
    break;
  case PointClass::Outlanding:
    waypoint->type = 15;
    waypoint->description = Welt2000Line::titleCase(upperName);
    break;
  case PointClass::Airfield:
    // The first test wins: an "EDD" code whose name ends in " MIL" gets type 3, not 1.
    if (waypoint->icao.startsWith(QLatin1String("ET")) || upperName.endsWith(QLatin1String(" MIL")))
      waypoint->type = 3;
    else if (waypoint->icao.startsWith(QLatin1String("EDD")))
      waypoint->type = 1;
    else
      waypoint->type = 5;
    waypoint->description = Welt2000Line::titleCase(upperName);
    break;
  case PointClass::Other:
    waypoint->type = 44;
    // Takes 34 columns instead of 16 and leaves the case as it is.
    waypoint->description = line.mid(7, 34).simplified();
    break;
  }

  // The byte arrays own the text behind n and c and must live as long as these pointers are used.
  const QByteArray nameText = waypoint->description.toUtf8();
  const char *n = nameText.constData();
  const QByteArray countryText = waypoint->country.toUtf8();
  const char *c = countryText.constData();

  int latitude = 0;
  int longitude = 0;
  if (!Welt2000Line::position(line, lineNo, n, c, latitude, longitude)) {
    fault = true;
    return nullptr;
  }
  waypoint->position.setPos(latitude, longitude);

  bool ok = false;
  waypoint->elevation = Welt2000Line::elevation(line, ok);
  // A value that reads but fails the check becomes 0 and is reported below; unlike a bad position
  // it does not cost the record.
  if (ok && !WaypointValueCheck::elevation(waypoint->elevation)) {
    ok = false;
    waypoint->elevation = 0.0f;
  }
  if (!ok)
    qWarning("W2000, Line %d: %s (%s) missing or wrong elevation, set value to 0!", lineNo, n, c);

  if (pointClass == PointClass::Other)
    return waypoint; // a landmark has no frequency and no runway

  waypoint->frequency = Welt2000Line::frequency(line, ok);

  const float length = Welt2000Line::runwayLength(line, ok);
  const int surface = Welt2000Line::surface(line);
  const QList<QPair<unsigned short, unsigned short>> headings = Welt2000Line::headings(line);
  // Without headings one runway is still added, so that length and surface are kept; otherwise
  // each heading gets a runway of its own with the same length and surface.
  if (headings.isEmpty()) {
    waypoint->runways.append(Runway(length, 0, 0, surface, false, true, 0.0f));
  } else {
    for (const auto &heading : headings)
      waypoint->runways.append(Runway(length, heading, surface, true, true, 0.0f));
  }
  return waypoint;
}

} // namespace

QStringList Welt2000Import::countryCodes(const QString &entry)
{
  // "de; at,DE" splits into de, at and DE, and comes out as AT, DE: upper case, without the
  // duplicate, sorted.
  static const QRegularExpression separators(QStringLiteral("[,; ]"));
  QStringList codes;
  for (const QString &part : entry.split(separators, Qt::SkipEmptyParts)) {
    const QString code = part.trimmed().toUpper();
    if (code.size() == 2 && !codes.contains(code))
      codes.append(code);
  }
  codes.sort();
  return codes;
}

namespace {

// Whether a prepared line has a country code of two letters.
bool hasCountry(const QString &line)
{
  return line.at(60).isLetter() && line.at(61).isLetter();
}

// Whether a prepared line is a point record: a country code and a position
// that reads.
bool isRecord(const QString &line)
{
  // Only the fault codes matter here; the value read is thrown away.
  int value = 0;
  return hasCountry(line) && Welt2000Line::coordinate(line, true, value) == Welt2000Line::CoordinateFault::None &&
         Welt2000Line::coordinate(line, false, value) == Welt2000Line::CoordinateFault::None;
}

} // namespace

Welt2000Import::Counts Welt2000Import::read(QIODevice &device, const QSet<QString> &countries,
                                            WaypointCatalog &catalog)
{
  Counts counts;
  const QStringList lines = WaypointTextCodec::readLines(device, Welt2000Line::MaxLength);
  int lineNo = 0;
  for (QString line : lines) {
    // Counted before any line is left out, so the number in a message is the line's place in the
    // list.
    ++lineNo;
    if (Welt2000Line::isComment(line))
      continue;
    if (!Welt2000Line::prepare(line)) {
      ++counts.skipped; // too short for a record
      continue;
    }
    counts.records += isRecord(line) ? 1 : 0;
    // A line of another country is not read, whatever it holds.
    if (!countries.contains(line.mid(60, 2))) {
      counts.skipped += hasCountry(line) ? 0 : 1;
      continue;
    }

    bool fault = false;
    std::unique_ptr<Waypoint> waypoint = readRecord(line, lineNo, fault);
    if (!waypoint) {
      counts.skipped += fault ? 1 : 0;
      continue;
    }
    // Ownership leaves the unique_ptr with this call, so the waypoint must not be used here
    // afterwards. A refusal ends the loop, and the counts then cover only the lines up to this
    // one.
    if (!catalog.insertWaypoint(waypoint.release())) {
      qWarning("Welt2000 Read (%d): Error inserting waypoint in catalog", lineNo);
      break;
    }
  }
  return counts;
}
