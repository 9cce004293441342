/*
 * Converts between lines of comma-separated turnpoint records and waypoints. When reading, a line
 * is split and unquoted, readWaypoint() checks its fields and builds the waypoint, and the catalog
 * takes it over under a name that may have been changed; a faulty record is dropped with a warning
 * and counted. Writing puts the fields in the order in which reading expects them, so a change to
 * one direction needs the same change in the other. Elevations are held in metres and converted at
 * the edges.
 */
#include "waypoints/cambridgedatfile.h"

#include "base/globalsettings.h"
#include "elements/waypoint.h"
#include "geo/altitude.h"
#include "geo/rounding.h"
#include "waypoints/degreeminutetext.h"
#include "waypoints/uniquewaypointname.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointtextcodec.h"
#include "waypoints/waypointvaluecheck.h"

#include <QDateTime>
#include <QDebug>
#include <QIODevice>

#include <cmath>
#include <memory>

namespace {

constexpr double FeetToMetres = 0.3048;

// DD:MM.mmmH, DD:MM:SSH or DDMM.mmmH in 1/600000 degree; the longitude
// has three degree digits and the hemisphere letter H is N or S, E or W.
// False with the warning.
bool readCoordinate(const QString &text, bool isLatitude, int lineNo, int &value)
{
  const char *what = isLatitude ? "latitude" : "longitude";
  const int degreeDigits = isLatitude ? 2 : 3;
  // back() must not be called on an empty text; the null character used instead fails the test
  // below.
  const QChar hemisphere = text.isEmpty() ? QChar() : text.back().toUpper();
  const QChar negative = isLatitude ? QLatin1Char('S') : QLatin1Char('W');
  const QChar positive = isLatitude ? QLatin1Char('N') : QLatin1Char('E');
  // A latitude needs at least 9 characters and a longitude 10: "4830.500N" is just long enough,
  // "4830.50N" is refused.
  if (text.size() <= degreeDigits + 6 || (hemisphere != negative && hemisphere != positive)) {
    qWarning("DAT Read (%d): Format error %s", lineNo, what);
    return false;
  }
  double degrees = 0.0;
  if (!WaypointValueCheck::number(QStringView(text).left(degreeDigits), degrees) || degrees < 0.0) {
    qWarning("DAT Read (%d): Format error %s degree", lineNo, what);
    return false;
  }

  // Minutes and seconds, without the hemisphere and the colon after the
  // degrees, which some files leave out.
  QStringView rest = QStringView(text).mid(degreeDigits, text.size() - degreeDigits - 1);
  if (rest.startsWith(QLatin1Char(':')))
    rest = rest.mid(1);
  double minutes = 0.0;
  double seconds = 0.0;
  bool ok = false;
  // The third character tells the forms apart: "30.500" is read as decimal minutes, "30:15" as
  // minutes and seconds. Minutes therefore need two digits; "5.500" matches neither form and
  // fails.
  if (rest.size() > 2 && rest.at(2) == QLatin1Char('.'))
    ok = WaypointValueCheck::number(rest, minutes);
  else if (rest.size() > 2 && rest.at(2) == QLatin1Char(':'))
    ok = WaypointValueCheck::number(rest.left(2), minutes) && WaypointValueCheck::number(rest.mid(3), seconds);
  // A value of 60 is refused, not carried over into the next degree or minute.
  if (!ok || minutes < 0.0 || minutes >= 60.0 || seconds < 0.0 || seconds >= 60.0) {
    qWarning("DAT Read (%d): Format error %s minutes/seconds", lineNo, what);
    return false;
  }

  // A degree has 600000 units and a minute 10000, so 48:30:15N gives 28800000 + 30.25 * 10000 =
  // 29102500.
  double units = degrees * 600000.0 + (seconds / 60.0 + minutes) * 10000.0;
  if (hemisphere == negative)
    units = -units;
  if (isLatitude ? !WaypointValueCheck::latitude(units) : !WaypointValueCheck::longitude(units)) {
    qWarning("DAT Read (%d): Format error %s degree", lineNo, what);
    return false;
  }
  // Set on success only; after a failure the caller's variable keeps its value.
  value = roundToInt(units);
  return true;
}

// One record line; null (with the warning) when it is dropped.
std::unique_ptr<Waypoint> readWaypoint(const QStringList &fields, int lineNo, const QString &country)
{
  // Needs at least six fields, as indexes up to 5 are read without a check. Field 0, the record
  // number, is ignored, and only the comment at index 6 may be missing.
  auto waypoint = std::make_unique<Waypoint>();
  waypoint->importance = 0;
  waypoint->country = country;

  int latitude = 0;
  int longitude = 0;
  if (!readCoordinate(fields.at(1), true, lineNo, latitude) ||
      !readCoordinate(fields.at(2), false, lineNo, longitude))
    return nullptr;
  waypoint->position.setPos(latitude, longitude);

  const QString elevation = fields.at(3);
  // An empty elevation is no fault and leaves the waypoint's initial value. A text that is present
  // must end in its unit letter.
  if (!elevation.isEmpty()) {
    const QChar unit = elevation.back().toUpper();
    if (unit != QLatin1Char('F') && unit != QLatin1Char('M')) {
      qWarning("DAT Read (%d): Error reading elevation unit '%s'.", lineNo, qPrintable(elevation));
      return nullptr;
    }
    const QString number = elevation.left(elevation.size() - 1);
    double value = 0.0;
    const bool read = WaypointValueCheck::number(number, value);
    // Converted before the range check, which thus sees metres for both units: "1200F" becomes
    // 365.76.
    if (unit == QLatin1Char('F'))
      value *= FeetToMetres;
    if (!read || !WaypointValueCheck::elevation(value)) {
      qWarning("DAT Read (%d): Error reading elevation value '%s'.", lineNo, qPrintable(number));
      return nullptr;
    }
    waypoint->elevation = float(value);
  }

  const QString attributes = fields.at(4).toUpper();
  if (attributes.isEmpty()) {
    qWarning("DAT Read (%d): Missing turnpoint attributes", lineNo);
    return nullptr;
  }
  // An airfield before a landable point before a turnpoint.
  waypoint->type = 44;
  // Each later match overwrites the earlier one, so the order of the tests is the precedence: "TL"
  // ends as 15 and "TLA" as 5, while "W" alone keeps 44.
  if (attributes.contains(QLatin1Char('T')))
    waypoint->type = 61;
  if (attributes.contains(QLatin1Char('L')))
    waypoint->type = 15;
  if (attributes.contains(QLatin1Char('A')))
    waypoint->type = 5;

  const QString name = fields.at(5).trimmed();
  if (name.isEmpty()) {
    qWarning("DAT Read (%d): Missing turnpoint name", lineNo);
    return nullptr;
  }
  // Trimmed once more because the cut can fall right behind a blank. The description keeps the
  // name in full length.
  waypoint->name = WaypointCatalog::shortName(name).trimmed();
  waypoint->description = name;

  if (fields.size() > 6 && !fields.at(6).trimmed().isEmpty())
    waypoint->comment += fields.at(6).trimmed();
  return waypoint;
}

// Counterpart of the elevation part of readWaypoint(), rounded to whole units: 365.76 metres are
// written as "1200F" or "366M".
QString elevationText(float metres, bool feet)
{
  const double value = WaypointValueCheck::elevationOrZero(metres);
  return feet ? QString::number(value / FeetToMetres, 'f', 0) + QLatin1Char('F')
              : QString::number(value, 'f', 0) + QLatin1Char('M');
}

// The attribute letter of a type: airfields A, the other landable types L
// (read back as outlandings), turnpoints T, the rest W.
QString attributeOf(int type)
{
  // The five types share one letter and are told apart no more after reading: type 3 is written as
  // "A" and comes back as 5.
  if (type >= 1 && type <= 5)
    return QStringLiteral("A");
  switch (type) {
  case 10: // gliding site
  case 11: // ultralight site
  case 15: // outlanding
    return QStringLiteral("L");
  case 61:
    return QStringLiteral("T");
  default:
    return QStringLiteral("W");
  }
}

} // namespace

int CambridgeDatFile::read(QIODevice &device, WaypointCatalog &catalog)
{
  int skipped = 0;
  UniqueWaypointName names(catalog);
  // The records hold no country, so the one from the settings is given to them all.
  const QString country = globalSettings->value(QStringLiteral("/Homesite/Country"), QString()).toString();

  int lineNo = 0;
  QStringList lines = WaypointTextCodec::readLines(device);
  // Room for every line, comments included, is the upper bound of what can be added.
  catalog.reserve(int(catalog.count() + lines.size()));
  for (QString &line : lines) {
    line = line.trimmed();
    // Counted before blank and comment lines are left out, so that they count in the warnings'
    // line numbers as well.
    ++lineNo;
    if (line.isEmpty() || line.startsWith(QLatin1Char('*')))
      continue;

    bool ok = false;
    QStringList fields = WaypointCatalog::splitCsvLine(line, ok);
    // This minimum is what readWaypoint() relies on when it indexes the fields.
    if (fields.size() < 6) {
      qWarning() << "Line" << lineNo << "is ignored, contains too less elements!";
      ++skipped;
      continue;
    }
    // Must follow the splitting, since the quotes mark which commas belong to a field.
    for (QString &field : fields)
      field = WaypointCatalog::unquoteCsvField(field);

    std::unique_ptr<Waypoint> waypoint = readWaypoint(fields, lineNo, country);
    if (!waypoint) {
      ++skipped;
      continue;
    }
    // The waypoint is given away here. A failure ends the reading: the lines after it are not
    // tried, neither they nor this record count as skipped, and the waypoints added before stay in
    // the catalog.
    if (!names.insertRenamed(std::move(waypoint), catalog)) {
      qWarning("DAT Read (%d): Error inserting waypoint in catalog", lineNo);
      break;
    }
  }
  return skipped;
}

bool CambridgeDatFile::write(QIODevice &device, const QList<Waypoint *> &waypoints, const QString &creator)
{
  const bool feet = Altitude::altitudeUnit == Altitude::Feet;
  const QDateTime now = QDateTime::currentDateTime();
  // Every header line starts with "*", which makes read() pass over it.
  QString text = QStringLiteral("*\n* Winpilot/CAI File generated by Tevra ") + QStringLiteral(TEVRA_VERSION) +
                 QStringLiteral(" at ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!creator.isEmpty())
    text += QStringLiteral(", Creator is ") + creator;
  text += QStringLiteral("\n*\n");

  int number = 0;
  for (const Waypoint *waypoint : waypoints) {
    const QString letter = attributeOf(waypoint->type);

    // The one name field: an empty description would leave the record
    // without a name.
    const QString title = (waypoint->description.isEmpty() ? waypoint->name : waypoint->description).left(12);
    // The text up to the first ";" is kept and its commas are replaced: "Grass, short; closed" is
    // written as "Grass/ short".
    QString comment = waypoint->comment.section(QLatin1Char(';'), 0, 0);
    comment.replace(QLatin1Char(','), QLatin1Char('/'));

    // Numbers run from 1 in list order and are not taken from the waypoints.
    text += QString::number(++number) + QLatin1Char(',') + DegreeMinuteText::format(waypoint->position.lat(), true, QStringLiteral(":")) +
            QLatin1Char(',') + DegreeMinuteText::format(waypoint->position.lon(), false, QStringLiteral(":")) +
            QLatin1Char(',') + elevationText(waypoint->elevation, feet) + QLatin1Char(',') + letter + QLatin1Char(',') +
            WaypointCatalog::quoteCsvField(title) + QLatin1Char(',') + WaypointCatalog::quoteCsvField(comment) +
            QLatin1Char('\n');
  }
  return WaypointTextCodec::write(device, text);
}
