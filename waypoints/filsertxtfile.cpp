/*
 * Converts between lines of comma-separated text and waypoints: degrees to units of 1/600000
 * degree, feet to metres, kHz to MHz. Reading goes through the lines in order, drops those without
 * enough fields or a usable position, replaces other bad numbers by 0 and hands each waypoint to
 * the catalogue, which owns it from then on and can end the reading. Writing builds the whole text
 * in memory and passes it to the codec in one go. Both directions rely on the same column order,
 * so a column moved in one has to move in the other.
 */
#include "waypoints/filsertxtfile.h"

#include "elements/runway.h"
#include "elements/waypoint.h"
#include "geo/rounding.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointtextcodec.h"
#include "waypoints/waypointvaluecheck.h"

#include <QDebug>
#include <QIODevice>

#include <memory>

namespace {

// Longer lines go on as further lines.
constexpr qsizetype MaxLineLength = 255;
constexpr double FeetToMetres = 0.3048;

// A bad altitude or frequency costs that value alone, not the line, unlike a bad position.
double numberOrZero(const QString &text)
{
  double value = 0.0;
  return WaypointValueCheck::number(text, value) ? value : 0.0;
}

// A direction in tens of degrees; 0 when it is none.
unsigned short headingOf(const QString &text)
{
  bool ok = false;
  const uint value = text.trimmed().toUInt(&ok);
  // "09" gives 9 and "36" gives 36, while "37", "-9" and "9.5" give 0, which read() takes as no
  // direction.
  return ok && value <= 36 ? static_cast<unsigned short>(value) : 0;
}

// Degrees with 9 significant digits: 1e-6 degree at 100 degrees and more,
// so the position reads back to the unit (1/600000 degree).
QString degreesText(int units)
{
  // 30000001 units give 50.0000017, which times 600000 is 30000001.02 and rounds back to 30000001.
  return QString::number(units / 600000.0, 'g', 9);
}

} // namespace

void FilserTxtFile::read(QIODevice &device, const QString &fileName, WaypointCatalog &catalog,
                         WaypointCatalog::ReadReport &report)
{
  const QStringList lines = WaypointTextCodec::readLines(device, MaxLineLength);
  int lineNo = 0;
  bool header = false;
  bool records = false;
  for (QString line : lines) {
    ++lineNo;
    if (line.trimmed().isEmpty())
      continue;
    bool ok = false;
    // The result in ok is not looked at: an unclosed quote ends the list at the fields before it,
    // so one within the first nine fields leaves too few and the line is skipped below.
    QStringList fields = WaypointCatalog::splitCsvLine(line, ok);
    if (!fields.isEmpty() && fields.first().trimmed() == QLatin1String("*")) {
      header = true;
      continue;
    }
    records = true;
    if (fields.size() < 9) {
      qWarning("TXT Read (%d): Too few fields, ignoring the line", lineNo);
      ++report.skipped;
      continue;
    }
    // Unquoting comes after splitting, so the quotes still protect a comma inside a name while the
    // line is cut.
    for (QString &field : fields)
      field = WaypointCatalog::unquoteCsvField(field);

    double latitude = 0.0;
    double longitude = 0.0;
    if (!WaypointValueCheck::number(fields.at(3).trimmed(), latitude) ||
        !WaypointValueCheck::number(fields.at(4).trimmed(), longitude)) {
      qWarning("TXT Read (%d): Position not readable, ignoring the line", lineNo);
      ++report.skipped;
      continue;
    }
    // The range checks take units of 1/600000 degree, and they come before roundToInt so that only
    // values in range are converted to int.
    latitude *= 600000.0;
    longitude *= 600000.0;
    if (!WaypointValueCheck::latitude(latitude) || !WaypointValueCheck::longitude(longitude)) {
      qWarning("TXT Read (%d): Position out of range, ignoring it", lineNo);
      ++report.skipped;
      continue;
    }

    auto waypoint = std::make_unique<Waypoint>();
    waypoint->name = fields.at(1);
    const QString type = fields.at(2).toUpper();
    if (type == QLatin1String("APT"))
      waypoint->type = 5;
    else if (type == QLatin1String("OUTLAN"))
      waypoint->type = 15;
    else
      waypoint->type = 44; // "TP", "MARKER" and everything else
    waypoint->position.setPos(roundToInt(latitude), roundToInt(longitude));

    const double elevation = numberOrZero(fields.at(5)) * FeetToMetres;
    waypoint->elevation = WaypointValueCheck::elevation(elevation) ? float(elevation) : 0.0f;
    const double frequency = numberOrZero(fields.at(6)) / 1000.0;
    waypoint->frequency = WaypointValueCheck::frequency(frequency) ? float(frequency) : 0.0f;

    bool lengthOk = false;
    const uint lengthValue = fields.at(7).trimmed().toUInt(&lengthOk);
    const float length = lengthOk && WaypointValueCheck::runwayLength(lengthValue) ? float(lengthValue) : 0.0f;
    const unsigned short heading = headingOf(fields.at(8));
    // 9 gives 27 and 27 gives 9; 0 gives 18, but such a runway is entered as not open.
    const unsigned short opposite = heading <= 18 ? heading + 18 : heading - 18;
    int surface = RunwaySurface::Unknown;
    if (fields.size() > 9 && !fields.at(9).isEmpty()) {
      const QChar letter = fields.at(9).at(0).toUpper();
      if (letter == QLatin1Char('C'))
        surface = RunwaySurface::Concrete;
      else if (letter == QLatin1Char('G'))
        surface = RunwaySurface::Grass;
    }
    waypoint->runways.append(Runway(length, heading, opposite, surface, heading != 0, true, 0.0f));

    waypoint->comment = tr("Imported from %1").arg(fileName);
    waypoint->importance = 1;

    // False means that the reading is to end; the waypoints inserted before stay in the catalogue.
    if (!catalog.insertWaypoint(waypoint.release()))
      break;
  }
  // A header with no other line is a rightly empty catalogue, which spares the user the warning
  // that the file gave no waypoints.
  report.emptyFile = header && !records;
}

bool FilserTxtFile::write(QIODevice &device, const QList<Waypoint *> &waypoints)
{
  QString text = QStringLiteral("*,TpName,Type,Latitude,Longitude,Altitude,Frequency,RWY,RWYdir,RWYtype,TCA,TC\n");
  for (const Waypoint *waypoint : waypoints) {
    QString type;
    switch (waypoint->type) {
    case 15:
      type = QStringLiteral("OUTLAN");
      break;
    case 44:
      type = QStringLiteral("TP");
      break;
    case 5:
      type = QStringLiteral("APT");
      break;
    // Read back as type 44, since read() tells only APT and OUTLAN from the rest.
    default:
      type = QStringLiteral("MARKER");
      break;
    }

    int length = 0;
    int heading = 0;
    QString surface = QStringLiteral("U");
    if (!waypoint->runways.isEmpty()) {
      const Runway &runway = waypoint->runways.first();
      length = truncToInt(runway.length);
      heading = runway.heading.first;
      if (runway.surface == RunwaySurface::Grass)
        surface = QStringLiteral("G");
      else if (runway.surface == RunwaySurface::Concrete)
        surface = QStringLiteral("C");
    }

    // The leading comma leaves the first column empty, where the header has its asterisk; read()
    // therefore finds the name in field 1.
    text += QLatin1Char(',') + WaypointCatalog::quoteCsvField(waypoint->name) + QLatin1Char(',') + type +
            QLatin1Char(',') + degreesText(waypoint->position.lat()) + QLatin1Char(',') +
            degreesText(waypoint->position.lon()) + QLatin1Char(',') +
            // to the nearest foot: 1049 ft held in metres is 1048.99998 ft
            QString::number(roundToInt(WaypointValueCheck::elevationOrZero(double(waypoint->elevation)) / FeetToMetres)) +
            QLatin1Char(',') +
            // to the nearest kHz: 122.475 MHz in single precision is 122474.998 kHz
            QString::number(roundToInt(double(waypoint->frequency) * 1000.0)) + QLatin1Char(',') +
            QString::number(length) + QLatin1Char(',') + QString::number(heading) + QLatin1Char(',') + surface +
            QStringLiteral(",3,I,,,\n");
  }
  return WaypointTextCodec::write(device, text);
}
