/*
 * Turns openAIP airspace XML into Airspace objects on the caller's list. The path overload checks
 * the file and opens it, and the device overload loads the type mapping and lets readFrame call a
 * lambda for each ASP element. The lambda has a scratch record filled from the child elements,
 * rebuilds it, sorts out flat and already known airspaces and appends the rest. The record, limit
 * and polygon readers share one stream position, so each must leave it where the loop over the
 * record can go on.
 */
#include "mapdata/openaip.h"

#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/airspacelimittype.h"
#include "elements/basemapelement.h"
#include "elements/radiopoint.h"
#include "elements/runway.h"
#include "elements/singlepoint.h"
#include "elements/sortableairspacelist.h"
#include "geo/altitude.h"
#include "geo/distance.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/airspacehelper.h"
#include "mapdata/openaipxml.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPolygon>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace OpenAipXml;

// ---------------------------------------------------------------------------
// Airspaces.

bool OpenAip::readAirspaces(const QString &path, SortableAirspaceList &list, QString &errorInfo)
{
  const QFileInfo info(path);
  if (info.suffix().toLower() != QLatin1String("aip")) {
    errorInfo = path + QLatin1Char(' ') + tr("has not suffix .aip!");
    qWarning() << "OpenAip::readAirspaces:" << path << "has not suffix .aip!";
    return false;
  }
  // QFileInfo gives size 0 for a missing file too, so that case ends here and not at the open.
  if (info.size() == 0) {
    errorInfo = path + QLatin1Char(' ') + tr("is empty");
    qWarning() << "OpenAip::readAirspaces:" << path << "is empty!";
    return false;
  }

  QFile file(path);
  if (!openForReading(file, errorInfo, "OpenAip::readAirspaces"))
    return false;
  return readAirspaces(file, path, list, errorInfo);
}

bool OpenAip::readAirspaces(QIODevice &device, const QString &path, SortableAirspaceList &list,
                            QString &errorInfo)
{
  // Loaded anew for each file, because the path selects it, and before readFrame, because
  // readAirspaceRecord looks categories up in it. With an empty mapping each record that has a
  // CATEGORY would be dropped, so reading stops here.
  airspaceTypeMapping = ASH::initializeAirspaceTypeMapping(path);
  if (airspaceTypeMapping.isEmpty()) {
    errorInfo = tr("Cannot load airspace type mapper for") + QLatin1Char(' ') + path;
    qWarning() << "OpenAip::readAirspaces:" << "Cannot load airspace type mapper for" << path;
    return false;
  }

  static const FrameNames names{QLatin1StringView("AIRSPACES"), QLatin1StringView("ASP"),
                                "OpenAip::readAirspaces:", "OpenAip::readAirspaces: XML-Error"};

  QXmlStreamReader xml(&device);
  return readFrame(xml, path, names, errorInfo, [&](QXmlStreamReader &reader) {
    Airspace record;
    if (!readAirspaceRecord(reader, record))
      return;

    // The stored airspace is rebuilt from the record: only then does a
    // flight level count in hundreds of feet, so the limits are compared
    // after the rebuild (FL 95 is not 95 ft MSL).
    Airspace airspace(&record);
    // Only the heights are compared, not their references.
    if (airspace.lowerLimit.getMeters() == airspace.upperLimit.getMeters()) {
      qWarning() << "QIAP::Airspace Error" << "ID=" << airspace.airspaceId
                 << "Name=" << airspace.getName() << "lower and upper altitude ("
                 << airspace.lowerLimit.getFeet() << ") are the same!";
      return;
    }

    // Records without an id keep -1; only real ids (0 and above) can be
    // duplicates.
    if (airspace.airspaceId >= 0) {
      // The first record with an id wins. The set belongs to ASH and is not cleared here, so an id
      // met in one file also shuts out the same id in a file read later. Ids enter it after the
      // limit check, so a record dropped for equal limits does not block a later one with its id.
      if (ASH::knownAirspaceIds.contains(airspace.airspaceId)) {
        qCDebug(lcMapData) << "QIAP:: Known Airspace" << airspace.getName() << "ignored!";
        return;
      }
      ASH::knownAirspaceIds.insert(airspace.airspaceId);
    }
    list.append(std::move(airspace));
  });
}

// Failed limits and geometry are counted instead of ending the read, so that the stream still
// reaches the end of ASP. One failure drops the record; an element that is absent does not count
// as one.
bool OpenAip::readAirspaceRecord(QXmlStreamReader &xml, Airspace &airspace)
{
  // A record without CATEGORY is read on and keeps the type a new Airspace has.
  if (hasAttribute(xml, QLatin1StringView("CATEGORY"))) {
    const QString category = attribute(xml, QLatin1StringView("CATEGORY"));
    const auto it = airspaceTypeMapping.constFind(category);
    if (it == airspaceTypeMapping.constEnd()) {
      qWarning() << "OpenAip::readAirspaceRecord:" << "Line:" << xml.lineNumber()
                 << "Ignoring Airspace, unknown category:" << category;
      ++leftOutAirspaces[category];
      xml.skipCurrentElement();
      return false;
    }
    airspace.setTypeID(it.value());
  }

  int errors = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("ASP")))
      break;
    if (!xml.isStartElement())
      continue;

    const QStringView name = xml.name();
    if (name == QLatin1String("ID")) {
      bool ok = false;
      // A text that is no integer leaves the id as it was, and the record stays usable.
      const int id = fileLocale().toInt(elementText(xml), &ok);
      if (ok)
        airspace.airspaceId = id;
    } else if (name == QLatin1String("COUNTRY")) {
      airspace.setCountry(elementText(xml).left(2));
    } else if (name == QLatin1String("NAME")) {
      airspace.setName(elementText(xml));
    } else if (name == QLatin1String("ALTLIMIT_TOP") || name == QLatin1String("ALTLIMIT_BOTTOM")) {
      const bool top = name == QLatin1String("ALTLIMIT_TOP");
      int reference = AirspaceLimitType::NotSet;
      // The reference has to be read first: it is an attribute of the ALTLIMIT start element, and
      // readAirspaceAltitude moves the stream on to the child.
      if (!readAltitudeReference(xml, reference)) {
        ++errors;
        continue;
      }
      (top ? airspace.upperLimitType : airspace.lowerLimitType) = reference;
      QString unit;
      Altitude limit;
      if (!readAirspaceAltitude(xml, unit, limit)) {
        ++errors;
        continue;
      }
      (top ? airspace.upperLimit : airspace.lowerLimit) = limit;
      // STD with the unit FL becomes a flight level, while STD with F stays STD. "95" with STD and
      // FL is held as 95 with the type FL until the rebuild in readAirspaces makes it 9500 ft.
      if (reference == AirspaceLimitType::STD && unit == QLatin1String("FL"))
        (top ? airspace.upperLimitType : airspace.lowerLimitType) = AirspaceLimitType::FL;
    } else if (name == QLatin1String("GEOMETRY")) {
      if (!readAirspaceGeometrie(xml, airspace))
        ++errors;
    }
  }
  return errors == 0;
}

// Must be called on the ALTLIMIT start element. An unknown value leaves the stream there; the
// record loop then passes over the ALT child, whose name it does not handle.
bool OpenAip::readAltitudeReference(QXmlStreamReader &xml, int &reference)
{
  reference = AirspaceLimitType::NotSet;
  if (!hasAttribute(xml, QLatin1StringView("REFERENCE"))) {
    xml.skipCurrentElement();
    return false;
  }
  const QString value = attribute(xml, QLatin1StringView("REFERENCE"));
  if (value == QLatin1String("GND"))
    reference = AirspaceLimitType::GND;
  else if (value == QLatin1String("MSL"))
    reference = AirspaceLimitType::MSL;
  else if (value == QLatin1String("STD"))
    reference = AirspaceLimitType::STD;
  else
    return false;
  return true;
}

bool OpenAip::readAirspaceAltitude(QXmlStreamReader &xml, QString &unit, Altitude &altitude)
{
  // On the ALTLIMIT start element. When it ends without a child, the reader
  // stands on its end element and nothing is left to skip: skipping there
  // would swallow the rest of the record and the next one.
  if (!xml.readNextStartElement()) {
    altitude = Altitude();
    return false;
  }
  if (xml.name() != QLatin1String("ALT") || !hasAttribute(xml, QLatin1StringView("UNIT"))) {
    xml.skipCurrentElement();
    altitude = Altitude();
    return false;
  }

  // Taken before the text, since reading the text moves the stream to the end element, which has
  // no attributes.
  unit = xml.attributes().value(QLatin1StringView("UNIT")).toString().trimmed();
  const QString text = elementText(xml);
  double value = 0.0;
  if (!toDouble(text, value)) {
    qWarning() << "OpenAip::readAirspaceAltitude: wrong altitude value:" << text;
    xml.skipCurrentElement(); // the rest of ALTLIMIT
    altitude = Altitude();
    return false;
  }
  // Both units store the bare number as feet, so FL 95 is 95 ft at this point. The caller needs
  // the unit to tell the two apart.
  if (unit == QLatin1String("F") || unit == QLatin1String("FL")) {
    altitude = Altitude();
    altitude.setFeet(value);
    return true;
  }
  qWarning() << "OpenAip::readAirspaceAltitude: Unknown altitude unit:" << unit;
  xml.skipCurrentElement();
  altitude = Altitude();
  return false;
}

bool OpenAip::readAirspaceGeometrie(QXmlStreamReader &xml, Airspace &airspace)
{
  // As for ALT: an empty GEOMETRY leaves the reader on its end element.
  if (!xml.readNextStartElement())
    return false;
  if (xml.name() != QLatin1String("POLYGON")) {
    xml.skipCurrentElement();
    return false;
  }

  // Kept for the messages, because reading the text moves the line number to the end of the
  // polygon.
  const qint64 line = xml.lineNumber();
  // Splits at blanks with an optional comma before them: "7.5 50.1, 7.6 50.2" gives four parts,
  // that is two points.
  static const QRegularExpression separator(QStringLiteral(",?\\s+"));
  const QStringList parts =
    xml.readElementText(QXmlStreamReader::SkipChildElements).split(separator, Qt::SkipEmptyParts);

  if (parts.isEmpty()) {
    qWarning() << "OpenAip::readAirspaceGeometrie:" << "Polygon list is empty at line" << line;
    // The stream is on the end of POLYGON, so this skips the rest of GEOMETRY.
    xml.skipCurrentElement();
    return false;
  }
  if (parts.size() % 2 != 0) {
    qWarning() << "OpenAip::readAirspaceGeometrie:" << "Polygon list is odd at line" << line;
    xml.skipCurrentElement();
    return false;
  }

  QPolygon polygon(parts.size() / 2);
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    float lon = 0.0f;
    float lat = 0.0f;
    int lonUnits = 0;
    int latUnits = 0;
    // The file gives longitude before latitude, while wgsToMap takes latitude first. Degrees
    // become position units, so 7.5 turns into 4500000.
    const bool lonOk = toFloat(parts.at(i), lon) && toUnits(lon, 180.0, lonUnits);
    const bool latOk = toFloat(parts.at(i + 1), lat) && toUnits(lat, 90.0, latUnits);
    if (!lonOk)
      qWarning() << "OpenAip::readAirspaceGeometrie:" << "Wrong longitude value" << parts.at(i)
                 << "read at line" << line;
    if (!latOk)
      qWarning() << "OpenAip::readAirspaceGeometrie:" << "Wrong latitude value" << parts.at(i + 1)
                 << "read at line" << line;
    // One bad coordinate rejects the whole polygon and with it the airspace, as leaving out a
    // point would change the border.
    if (!lonOk || !latOk)
      return false;
    // globalMapMatrix must be set up before airspaces are read.
    polygon[i / 2] = globalMapMatrix->wgsToMap(latUnits, lonUnits);
  }

  if (polygon.size() < 2) {
    qWarning() << "OpenAip::readAirspaceGeometrie:" << "Line" << line << "Airspace"
               << airspace.getName() << "contains to less coordinates! Ignoring it.";
    return false;
  }
  // Drops the closing point, so A B C A is stored as A B C. The points are compared after
  // projection. The size test keeps two equal points from shrinking to one.
  if (polygon.size() > 2 && polygon.first() == polygon.last())
    polygon.removeLast();

  airspace.setProjectedPolygon(polygon);
  return true;
}
