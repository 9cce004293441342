/*
 * Turns openAIP XML files of hotspots, navigation aids and airfields into lists of map points. A
 * path is opened first, then readFrame walks the document and hands the elements of the wanted
 * kind to a record reader. The record reader fills one point, moves the same QXmlStreamReader on
 * to the end tag of its element and says whether a valid position was found; points without one
 * are dropped with a warning. Data format, home position, home radius and used short names are
 * kept in the object between these steps, so the format must be known before an airfield's runways
 * are read, and one object can serve only one read at a time.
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

namespace {

// Gives the parser's own message with the place where it stopped, as in "XML-Error: ... at line=12
// column=5 offset=340". readFrame passes this text on to its caller as errorInfo.
QString xmlErrorText(const QXmlStreamReader &xml)
{
  return QStringLiteral("XML-Error: ") + xml.errorString() + QStringLiteral(" at line=") +
         QString::number(xml.lineNumber()) + QStringLiteral(" column=") +
         QString::number(xml.columnNumber()) + QStringLiteral(" offset=") +
         QString::number(xml.characterOffset());
}

// TYPE of NAVAID to element type.
int navAidType(const QString &type, bool &known)
{
  // Names are matched exactly, in upper case. Several names share one element type: a plain DME is
  // shown as VorDme, and the DVOR variants are not told apart from the VOR ones.
  static const QHash<QString, int> table = {
    {QStringLiteral("DVOR"), int(MapElementType::Vor)},
    {QStringLiteral("VOR"), int(MapElementType::Vor)},
    {QStringLiteral("DVOR-DME"), int(MapElementType::VorDme)},
    {QStringLiteral("VOR-DME"), int(MapElementType::VorDme)},
    {QStringLiteral("DME"), int(MapElementType::VorDme)},
    {QStringLiteral("DVORTAC"), int(MapElementType::Vortac)},
    {QStringLiteral("VORTAC"), int(MapElementType::Vortac)},
    {QStringLiteral("NDB"), int(MapElementType::Ndb)},
    {QStringLiteral("TACAN"), int(MapElementType::Tacan)},
  };
  const auto it = table.constFind(type);
  known = it != table.constEnd();
  // An unknown name gives NotSelected; known is separate so that the caller can log the name and
  // still keep the point.
  return known ? it.value() : int(MapElementType::NotSelected);
}

// TYPE of AIRPORT to element type.
int airfieldType(const QString &type, bool &known)
{
  // Works like navAidType, with exact matching. The heliport types matter beyond display, because
  // readAirfields drops them when filtering is on.
  static const QHash<QString, int> table = {
    {QStringLiteral("INTL_APT"), int(MapElementType::IntAirport)},
    {QStringLiteral("APT"), int(MapElementType::Airport)},
    {QStringLiteral("AD_MIL"), int(MapElementType::MilAirport)},
    {QStringLiteral("AF_MIL_CIVIL"), int(MapElementType::CivMilAirport)},
    {QStringLiteral("AF_CIVIL"), int(MapElementType::Airfield)},
    {QStringLiteral("AD_CLOSED"), int(MapElementType::ClosedAirfield)},
    {QStringLiteral("HELI_CIVIL"), int(MapElementType::CivHeliport)},
    {QStringLiteral("HELI_MIL"), int(MapElementType::MilHeliport)},
    {QStringLiteral("GLIDING"), int(MapElementType::Gliderfield)},
    {QStringLiteral("LIGHT_AIRCRAFT"), int(MapElementType::UltraLight)},
  };
  const auto it = table.constFind(type);
  known = it != table.constEnd();
  return known ? it.value() : int(MapElementType::NotSelected);
}

// SFC of a runway; "SAND" is known from data format 1.1 on.
int runwaySurface(const QString &sfc, bool format11)
{
  if (sfc == QLatin1String("ASPH"))
    return RunwaySurface::Asphalt;
  if (sfc == QLatin1String("CONC"))
    return RunwaySurface::Concrete;
  if (sfc == QLatin1String("GRAS"))
    return RunwaySurface::Grass;
  // Gravel has no value of its own here and is mapped to Sand, the same result that "SAND" gives
  // in format 1.1.
  if (sfc == QLatin1String("GRVL"))
    return RunwaySurface::Sand;
  if (format11 && sfc == QLatin1String("SAND"))
    return RunwaySurface::Sand;
  // A missing or openly unknown surface is normal data and gives no warning. Any other text is
  // logged, which includes "SAND" in a file of format 1.0.
  if (sfc.isEmpty() || sfc == QLatin1String("UNKN"))
    return RunwaySurface::Unknown;
  qWarning() << "OpenAip::readAirfieldRunway: unknown runway surface type" << sfc;
  return RunwaySurface::Unknown;
}

// A runway designator part ("09"); 0 when it is no number.
unsigned short headingPart(QStringView text)
{
  // The whole text must be a number: "09" gives 9, while "9L" fails and gives 0. Callers therefore
  // cut off the side letter first.
  bool ok = false;
  const unsigned short value = fileLocale().toUShort(text, &ok);
  return ok ? value : 0;
}

// The line is the one where the record began, noted by the caller beforehand, since the reader has
// moved on by now. The name is empty when the record had none.
void warnNoPosition(const char *reader, const SinglePoint &point, qint64 line)
{
  qWarning() << reader << "Line" << line << "point" << point.getName()
             << "has no valid position, ignored!";
}

} // namespace

// getRootElement accepts these formats only. readAirfieldRecord has a runway reader for each of
// them, so a new entry here also needs a decision there, or the runways of such files are skipped.
OpenAip::OpenAip()
  : supportedDataFormats{QStringLiteral("1.0"), QStringLiteral("1.1")}
{
}

OpenAip::~OpenAip() = default;

// ---------------------------------------------------------------------------
// The common frame of all four kinds of file.

bool OpenAip::readFrame(QXmlStreamReader &xml, const QString &path, const FrameNames &names,
                        QString &errorInfo, const std::function<void(QXmlStreamReader &)> &onRecord)
{
  // Cleared first so that a file that fails early does not leave the values of the file before it.
  // When the result is false, records read before the error have already been handed to onRecord,
  // so a caller's list may be partly filled.
  version.clear();
  dataFormat.clear();

  // Only the root and the container are told apart by their place.
  int startElements = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;

    // The first start element must be the root. The root's attributes are read here because the
    // reader gives them only while it stands on that start tag.
    if (startElements == 0) {
      ++startElements;
      bool ok = false;
      if (xml.name() == QLatin1String("OPENAIP")) {
        // Only the presence of both attributes counts here. Whether the format is a supported one
        // is checked in getRootElement, not in this method.
        ok = readVersionAndFormat(xml, version, dataFormat);
        qCDebug(lcMapData) << "OAIP: File=" << path << "Version=" << version << "DataFormat=" << dataFormat;
      }
      if (!ok) {
        errorInfo = tr("Wrong XML data format");
        qWarning() << names.formatPrefix << errorInfo;
        return false;
      }
    } else if (startElements == 1) {
      ++startElements;
      // This is where a file of another kind is turned away before any record is read, for example
      // one with NAVAIDS when readAirfields expects WAYPOINTS.
      if (xml.name() != names.container) {
        errorInfo = tr("Wrong XML data format");
        qWarning() << names.formatPrefix << errorInfo;
        return false;
      }
    } else if (xml.name() == names.record) {
      // The callback moves this same reader forward, normally to the record's end tag, and the
      // loop goes on from there. Elements with other names are passed over without a message.
      onRecord(xml);
    }
  }

  // atEnd() is also true after a parse error, so leaving the loop does not prove that the document
  // was complete; a file that was cut off is recognised here.
  if (xml.hasError()) {
    errorInfo = xmlErrorText(xml);
    qWarning() << names.xmlErrorPrefix << errorInfo;
    return false;
  }
  return true;
}

bool OpenAip::readVersionAndFormat(QXmlStreamReader &xml, QString &version, QString &dataFormat)
{
  // Both attributes are looked up before the result is formed, so the one that exists is still
  // returned when the other is missing, which helps the log output in readFrame.
  const bool hasVersion = hasAttribute(xml, QLatin1StringView("VERSION"));
  const bool hasFormat = hasAttribute(xml, QLatin1StringView("DATAFORMAT"));
  version = hasVersion ? attribute(xml, QLatin1StringView("VERSION")) : QString();
  dataFormat = hasFormat ? attribute(xml, QLatin1StringView("DATAFORMAT")) : QString();
  return hasVersion && hasFormat;
}

// Finds out what a file holds without reading its records: it stops at the second start element,
// whose name is the result. Errors further down in the file are therefore not noticed here. The
// format is filled in before it is checked, so it can be set even when the result is false.
bool OpenAip::getRootElement(const QString &path, QString &format, QString &rootElement)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning() << "OpenAip::getRootElement: cannot open file:" << path;
    return false;
  }

  QXmlStreamReader xml(&file);
  int startElements = 0;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartDocument) {
      qCDebug(lcMapData) << "OAIP: File=" << path << "DocVersion=" << xml.documentVersion().toString()
               << "DocEncoding=" << xml.documentEncoding().toString();
      continue;
    }
    if (token != QXmlStreamReader::StartElement)
      continue;

    if (startElements == 0) {
      ++startElements;
      // The root must pass three checks in turn: its name, the presence of both attributes and a
      // supported format. Each failure has its own warning, because the caller only gets false.
      if (xml.name() != QLatin1String("OPENAIP")) {
        qWarning() << QStringLiteral("OpenAip::getRootElement: No OPENAIP XML file");
        return false;
      }
      QString docVersion;
      if (!readVersionAndFormat(xml, docVersion, format)) {
        qWarning() << QStringLiteral("OpenAip::getRootElement: Missing VERSION or DATAFORMAT attribute");
        return false;
      }
      if (!supportedDataFormats.contains(format)) {
        qWarning() << QStringLiteral("OPENAIP data format ") + format + QStringLiteral(" is unsupported!");
        return false;
      }
      continue;
    }

    rootElement = xml.name().toString();
    return true;
  }

  // Reached when the document ended before a second start element. A parse error is logged; a
  // well-formed document with nothing but a root gives false without a message.
  if (xml.hasError())
    qWarning() << "OpenAip::getRootElement:" << xmlErrorText(xml);
  return false;
}

bool OpenAip::openForReading(QFile &file, QString &errorInfo, const char *reader)
{
  if (file.open(QIODevice::ReadOnly))
    return true;
  // The user gets the translated text through errorInfo, while the log line names the calling
  // reader.
  errorInfo = tr("Cannot open file") + QLatin1Char(' ') + file.fileName();
  const QByteArray prefix = QByteArray(reader) + ": cannot open file:";
  qWarning() << prefix.constData() << file.fileName();
  return false;
}

// ---------------------------------------------------------------------------
// Shared operations of the point readers.

void OpenAip::loadUserFilterValues()
{
  // Taken once at the start of a read, so that all records of a file are measured against the same
  // home position and radius. Without the setting the radius is 0, which switches the distance
  // check off.
  homePosition = globalMapMatrix->getHomeCoord();
  homeRadius = globalSettings->value(QStringLiteral("/Points/HomeRadius"), 0.0).toDouble();
}

bool OpenAip::isInHomeRadius(const SinglePoint &point) const
{
  // Zero or a negative radius means no limit. The negated form also treats NaN that way, which a
  // test for homeRadius <= 0.0 would not.
  if (!(homeRadius > 0.0))
    return true;
  const WGSPoint position = point.getWGSPosition();
  // The setting is compared as it stands, so it must be in the unit that distance() returns. A
  // point exactly on the radius is kept.
  return distance(&homePosition, &position) <= homeRadius;
}

bool OpenAip::readGeoLocation(QXmlStreamReader &xml, SinglePoint &point)
{
  // The optionals tell an element that was absent from one that was there; the values are used
  // only after the whole block has been read, so LAT, LON and ELEV may come in any order.
  std::optional<double> lat;
  std::optional<double> lon;
  std::optional<double> elevation;
  QString latText;
  QString lonText;
  QString unit;

  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("GEOLOCATION")))
      break;
    if (!xml.isStartElement())
      continue;

    const QStringView name = xml.name();
    double value = 0.0;
    if (name == QLatin1String("LAT")) {
      latText = elementText(xml);
      lat = toDouble(latText, value) ? value : 0.0;
    } else if (name == QLatin1String("LON")) {
      lonText = elementText(xml);
      lon = toDouble(lonText, value) ? value : 0.0;
    } else if (name == QLatin1String("ELEV")) {
      // The unit has to be fetched before elementText, which moves the reader off the start tag
      // and its attributes. Upper case makes "ft" and "FT" equal.
      if (hasAttribute(xml, QLatin1StringView("UNIT")))
        unit = attribute(xml, QLatin1StringView("UNIT")).toUpper();
      elevation = toDouble(elementText(xml), value) ? value : 0.0;
    }
  }
  // The loop also ends when the data runs out, and only the end tag shows that the block was
  // complete.
  if (!isEndOf(xml, QLatin1StringView("GEOLOCATION")))
    return false; // the document ended inside

  // Elevations are stored in metres: 500 FT becomes 152.4, while a value in M is rounded to a
  // whole number. Without a unit, or with another one, the point's elevation is left as it was.
  if (elevation) {
    if (unit == QLatin1String("M"))
      point.setElevation(float(std::nearbyint(*elevation)));
    else if (unit == QLatin1String("FT"))
      point.setElevation(float(*elevation * 0.3048));
  }

  if (!lat || !lon)
    return false;

  // Positions beyond the poles or the date line have no meaning and would
  // overflow the position units.
  int latUnits = 0;
  int lonUnits = 0;
  // Both coordinates are converted before either result is acted on, so that a point with two bad
  // values gets a warning for each.
  const bool latOk = toUnits(*lat, 90.0, latUnits);
  const bool lonOk = toUnits(*lon, 180.0, lonUnits);
  if (!latOk)
    qWarning() << "OpenAip::readGeoLocation:" << "Wrong latitude value" << latText << "read at line"
               << xml.lineNumber();
  if (!lonOk)
    qWarning() << "OpenAip::readGeoLocation:" << "Wrong longitude value" << lonText
               << "read at line" << xml.lineNumber();
  if (!latOk || !lonOk)
    return false;

  // Both positions come from the same units and must stay in step: isInHomeRadius uses the WGS
  // one, and the projected one is computed with the map matrix as it is at this moment.
  const WGSPoint position(latUnits, lonUnits);
  point.setWGSPosition(position);
  point.setPosition(globalMapMatrix->wgsToMap(position));
  return true;
}

void OpenAip::capitalizeName(QString &name)
{
  // Everything is lowered first, then the first character and each one after a space, "/", "-" or
  // "(" is raised: "BADEN-BADEN (MIL)" becomes "Baden-Baden (Mil)". Other characters do not begin
  // a word, so "ST.GALLEN" becomes "St.gallen".
  name = name.toLower();
  QChar previous;
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (i == 0 || previous == QLatin1Char(' ') || previous == QLatin1Char('/') ||
        previous == QLatin1Char('-') || previous == QLatin1Char('('))
      name[i] = name.at(i).toUpper();
    previous = name.at(i);
  }
}

QString OpenAip::createShortName(const QString &name)
{
  // Takes the first eight letters or digits and leaves out everything else: "Bad Neustadt" gives
  // "BadNeust". The result is entered in shortNameSet, so each call uses up a name, and calling it
  // twice for one point gives two different names.
  QString candidate;
  for (const QChar c : name) {
    if (candidate.size() == 8)
      break;
    if (c.isLetterOrNumber())
      candidate.append(c);
  }

  if (!shortNameSet.contains(candidate)) {
    shortNameSet.insert(candidate);
    return candidate;
  }

  // The last character makes room for a digit, which keeps the name within eight characters: a
  // second "BadNeust" becomes "BadNeus1", the next "BadNeus2".
  candidate.chop(1);
  QString variant;
  for (char digit = '1'; digit <= '9'; ++digit) {
    variant = candidate + QLatin1Char(digit);
    if (!shortNameSet.contains(variant)) {
      shortNameSet.insert(variant);
      return variant;
    }
  }
  return variant; // all nine taken: the one ending in 9
}

// ---------------------------------------------------------------------------
// Hotspots and navigation aids.

bool OpenAip::readHotspots(const QString &path, QList<SinglePoint> &list, QString &errorInfo,
                           bool useFiltering)
{
  QFile file(path);
  if (!openForReading(file, errorInfo, "OpenAip::readHotspots"))
    return false;
  return readHotspots(file, path, list, errorInfo, useFiltering);
}

bool OpenAip::readHotspots(QIODevice &device, const QString &path, QList<SinglePoint> &list,
                           QString &errorInfo, bool useFiltering)
{
  // Done before parsing starts, because the callback below compares each point with these values.
  if (useFiltering)
    loadUserFilterValues();

  static const FrameNames names{QLatin1StringView("HOTSPOTS"), QLatin1StringView("HOTSPOT"),
                                "OpenAip::readHotspots", "OpenAip::readHotspots: XML-Error"};

  QXmlStreamReader xml(&device);
  return readFrame(xml, path, names, errorInfo, [&](QXmlStreamReader &reader) {
    // Noted before the record is read, as the reader stands at the record's end afterwards.
    const qint64 line = reader.lineNumber();
    SinglePoint point;
    point.setTypeID(int(MapElementType::Thermal));
    if (!readHotspotRecord(reader, point)) {
      warnNoPosition("OpenAip::readHotspots:", point, line);
      return;
    }
    // Filtering comes before createShortName, so that points left out do not use up short names.
    if (useFiltering && !isInHomeRadius(point))
      return;
    point.setShortName(createShortName(point.getName()));
    list.append(point);
  });
}

bool OpenAip::readHotspotRecord(QXmlStreamReader &xml, SinglePoint &point)
{
  // Stays false when the record has no GEOLOCATION, which makes readHotspots drop the point. With
  // more than one, the last decides.
  bool located = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("HOTSPOT")))
      break;
    if (!xml.isStartElement())
      continue;

    const QStringView name = xml.name();
    if (name == QLatin1String("COUNTRY")) {
      point.setCountry(elementText(xml).left(2));
    } else if (name == QLatin1String("NAME")) {
      QString text = elementText(xml);
      capitalizeName(text);
      point.setName(text);
      // Only provisional, and may contain spaces; readHotspots replaces it with the result of
      // createShortName for each point it keeps.
      point.setShortName(text.left(8));
    } else if (name == QLatin1String("COMMENT")) {
      point.setComment(elementText(xml));
    } else if (name == QLatin1String("GEOLOCATION")) {
      located = readGeoLocation(xml, point);
    }
  }
  return located;
}

bool OpenAip::readNavAids(const QString &path, QList<RadioPoint> &list, QString &errorInfo,
                          bool useFiltering)
{
  QFile file(path);
  if (!openForReading(file, errorInfo, "OpenAip::readNavAids"))
    return false;
  return readNavAids(file, path, list, errorInfo, useFiltering);
}

bool OpenAip::readNavAids(QIODevice &device, const QString &path, QList<RadioPoint> &list,
                          QString &errorInfo, bool useFiltering)
{
  if (useFiltering)
    loadUserFilterValues();

  static const FrameNames names{QLatin1StringView("NAVAIDS"), QLatin1StringView("NAVAID"),
                                "OpenAip::readNavAids", "OpenAip::readNavAids: XML-Error"};

  QXmlStreamReader xml(&device);
  return readFrame(xml, path, names, errorInfo, [&](QXmlStreamReader &reader) {
    const qint64 line = reader.lineNumber();
    RadioPoint point;
    if (!readNavAidRecord(reader, point)) {
      warnNoPosition("OpenAip::readNavAids:", point, line);
      return;
    }
    if (useFiltering && !isInHomeRadius(point))
      return;
    point.setShortName(createShortName(point.getName()));
    list.append(point);
  });
}

bool OpenAip::readNavAidRecord(QXmlStreamReader &xml, RadioPoint &point)
{
  // The type is set before the child elements are read, because readNavAidRadio needs it to tell
  // in which unit the frequency is given.
  if (hasAttribute(xml, QLatin1StringView("TYPE"))) {
    const QString type = attribute(xml, QLatin1StringView("TYPE"));
    bool known = false;
    point.setTypeID(navAidType(type, known));
    // An unknown type is only logged. The point stays in the list as NotSelected, provided it has
    // a position.
    if (!known)
      qWarning() << "OpenAip::readNavAidRecord: unknown Navaid type" << type;
  }

  bool located = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("NAVAID")))
      break;
    if (!xml.isStartElement())
      continue;

    const QStringView name = xml.name();
    if (name == QLatin1String("COUNTRY")) {
      point.setCountry(elementText(xml).left(2));
    } else if (name == QLatin1String("NAME")) {
      QString text = elementText(xml);
      capitalizeName(text);
      point.setName(text);
      point.setShortName(text.left(8));
    } else if (name == QLatin1String("ID")) {
      point.icao = elementText(xml);
      point.setShortName(point.icao.left(8));
    } else if (name == QLatin1String("GEOLOCATION")) {
      located = readGeoLocation(xml, point);
    } else if (name == QLatin1String("RADIO")) {
      // The results of readNavAidRadio and readParams are not looked at: a navigation aid with a
      // valid position is kept even when its radio data or range cannot be read.
      readNavAidRadio(xml, point);
    } else if (name == QLatin1String("PARAMS")) {
      readParams(xml, point);
    }
  }
  return located;
}

bool OpenAip::readNavAidRadio(QXmlStreamReader &xml, RadioPoint &point)
{
  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("RADIO")))
      break;
    if (!xml.isStartElement())
      continue;

    if (xml.name() == QLatin1String("FREQUENCY")) {
      float frequency = 0.0f;
      if (toFloat(elementText(xml), frequency)) {
        // NDB frequencies come in kHz and are stored in MHz like the others: 350 becomes 0.35.
        if (point.getTypeID() == int(MapElementType::Ndb))
          frequency /= 1000.0f; // kHz
        point.frequency = frequency;
      }
    } else if (xml.name() == QLatin1String("CHANNEL")) {
      point.channel = elementText(xml);
    }
  }
  return true;
}

bool OpenAip::readParams(QXmlStreamReader &xml, RadioPoint &point)
{
  // Leaves by one of two ways: at the end tag of PARAMS, or as soon as RANGE has been dealt with.
  // In the second case the loop in readNavAidRecord goes on from there and passes over the
  // remaining elements, as it knows none of their names.
  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("PARAMS")))
      return true;
    if (!xml.isStartElement())
      continue;

    const QStringView name = xml.name();
    if (name == QLatin1String("DECLINATION")) {
      float declination = 0.0f;
      if (toFloat(elementText(xml), declination))
        point.declination = declination;
    } else if (name == QLatin1String("ALIGNEDTOTRUENORTH")) {
      const QString text = elementText(xml);
      if (text == QLatin1String("TRUE"))
        point.alignedToTrueNorth = true;
      else if (text == QLatin1String("FALSE"))
        point.alignedToTrueNorth = false;
    } else if (name == QLatin1String("RANGE")) {
      // The reading of PARAMS ends with RANGE.
      if (!hasAttribute(xml, QLatin1StringView("UNIT"))) {
        // The reader still stands on the start tag of RANGE here, so this skips RANGE alone.
        xml.skipCurrentElement();
        return false;
      }
      const QString unit = attribute(xml, QLatin1StringView("UNIT"));
      const QString text = elementText(xml);
      double value = 0.0;
      if (!toDouble(text, value)) {
        qWarning() << "OpenAip::readParams: wrong range value:" << text;
        xml.skipCurrentElement(); // the rest of PARAMS
        return false;
      }
      // The range is stored in metres: 40 NM gives 74080. Unlike the units of elevation and runway
      // length, this one is compared without changing its case.
      if (unit == QLatin1String("NM")) {
        Distance range;
        range.setNauticalMiles(value);
        point.range = float(range.getMeters());
        return true;
      }
      qWarning() << "OpenAip::readParams: Unknown range unit:" << unit;
      // The text of RANGE has been read by now, so the element being skipped is the enclosing
      // PARAMS.
      xml.skipCurrentElement();
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Airfields.

bool OpenAip::readAirfields(const QString &path, QList<Airfield> &list, QString &errorInfo,
                            bool useFiltering)
{
  // Tested before opening, so that the user is told the file is empty instead of getting the
  // parser's error about a document that ended too early.
  if (QFileInfo(path).size() == 0) {
    errorInfo = path + QLatin1Char(' ') + tr("is empty");
    qWarning() << "OpenAip::readAirfields: " << path << "is empty!";
    return false;
  }

  QFile file(path);
  if (!openForReading(file, errorInfo, "OpenAip::readAirfields"))
    return false;
  return readAirfields(file, path, list, errorInfo, useFiltering);
}

bool OpenAip::readAirfields(QIODevice &device, const QString &path, QList<Airfield> &list,
                            QString &errorInfo, bool useFiltering)
{
  if (useFiltering)
    loadUserFilterValues();
  // Short names are to differ within one list of airfields, so names given out by an earlier read
  // must not count.
  shortNameSet.clear();

  static const FrameNames names{QLatin1StringView("WAYPOINTS"), QLatin1StringView("AIRPORT"),
                                "OpenAip::readAirfields", "OpenAip::readAirfields: XML-Error"};

  QXmlStreamReader xml(&device);
  return readFrame(xml, path, names, errorInfo, [&](QXmlStreamReader &reader) {
    const qint64 line = reader.lineNumber();
    Airfield airfield;
    if (!readAirfieldRecord(reader, airfield)) {
      warnNoPosition("OpenAip::readAirfields:", airfield, line);
      return;
    }
    // Heliports are dropped only when filtering is on; without it the list holds every airfield
    // that has a position.
    if (useFiltering) {
      const int type = airfield.getTypeID();
      if (type == int(MapElementType::CivHeliport) || type == int(MapElementType::MilHeliport))
        return;
      if (!isInHomeRadius(airfield))
        return;
    }
    // Done last, for airfields that passed the filter, so that the digits of createShortName are
    // not spent on ones left out.
    airfield.setShortName(createShortName(airfield.getName()));
    list.append(airfield);
  });
}

bool OpenAip::readAirfieldRecord(QXmlStreamReader &xml, Airfield &airfield)
{
  if (hasAttribute(xml, QLatin1StringView("TYPE"))) {
    const QString type = attribute(xml, QLatin1StringView("TYPE"));
    bool known = false;
    airfield.setTypeID(airfieldType(type, known));
    if (!known)
      qWarning() << "OpenAip::readAirfieldRecord: unknown airfield type" << type;
  }

  // dataFormat was set by readFrame from the root of this same document. The two formats describe
  // runways differently, which is why each has its own reader.
  const bool format10 = dataFormat == QLatin1String("1.0");
  const bool format11 = dataFormat == QLatin1String("1.1");

  bool located = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("AIRPORT")))
      break;
    if (!xml.isStartElement())
      continue;

    const QStringView name = xml.name();
    if (name == QLatin1String("COUNTRY")) {
      airfield.setCountry(elementText(xml).left(2));
    } else if (name == QLatin1String("NAME")) {
      QString text = elementText(xml);
      capitalizeName(text);
      airfield.setName(text);
      airfield.setShortName(text.left(8));
    } else if (name == QLatin1String("ICAO")) {
      airfield.icao = elementText(xml);
    } else if (name == QLatin1String("GEOLOCATION")) {
      located = readGeoLocation(xml, airfield);
    } else if (name == QLatin1String("RADIO")) {
      readAirfieldRadio(xml, airfield);
    } else if (name == QLatin1String("RWY")) {
      // Whichever branch is taken must use up the whole RWY element. If the reader stayed inside,
      // the NAME of a runway would be taken by this loop as the name of the airfield.
      if (format10)
        readAirfieldRunway10(xml, airfield);
      else if (format11)
        readAirfieldRunway11(xml, airfield);
      else
        xml.skipCurrentElement(); // unknown layout: its NAME is no airfield name
    }
  }
  return located;
}

bool OpenAip::readAirfieldRadio(QXmlStreamReader &xml, Airfield &airfield)
{
  if (!hasAttribute(xml, QLatin1StringView("CATEGORY"))) {
    xml.skipCurrentElement();
    return false;
  }
  const QString category = attribute(xml, QLatin1StringView("CATEGORY"));
  // Other categories are left out on purpose, hence the result true; only a missing CATEGORY
  // counts as a failure.
  if (category != QLatin1String("COMMUNICATION") && category != QLatin1String("INFORMATION")) {
    xml.skipCurrentElement();
    return true;
  }

  // Frequency and type are collected first and combined at the end tag, because either may come
  // first in the element.
  float frequency = 0.0f;
  bool isNumber = false;
  QString type;
  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("RADIO"))) {
      if (isNumber) {
        // INFO, TOWER and OTHER share one field, so with several such RADIO elements the last one
        // wins. A frequency of any other type is dropped.
        if (type == QLatin1String("INFO") || type == QLatin1String("TOWER") ||
            type == QLatin1String("OTHER"))
          airfield.frequency = frequency;
        else if (type == QLatin1String("ATIS"))
          airfield.atisFrequency = frequency;
      }
      return true;
    }
    if (!xml.isStartElement())
      continue;

    const QStringView name = xml.name();
    if (name == QLatin1String("FREQUENCY"))
      isNumber = toFloat(elementText(xml), frequency);
    else if (name == QLatin1String("TYPE"))
      type = elementText(xml);
    else if (name == QLatin1String("DESCRIPTION"))
      elementText(xml);
  }
  return false;
}

bool OpenAip::readAirfieldRunway10(QXmlStreamReader &xml, Airfield &airfield)
{
  Runway runway(0.0f, {0, 0}, RunwaySurface::Unknown, false, true, 0.0f);

  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("RWY"))) {
      // In this format nothing is read about whether a runway is in use, so every runway counts as
      // open.
      runway.isOpen = true;
      airfield.runways.append(runway);
      return true;
    }
    if (!xml.isStartElement())
      continue;

    const QStringView name = xml.name();
    if (name == QLatin1String("NAME")) {
      const QString text = elementText(xml);
      // The length of the text tells its form: "09" sets both directions to 9, "09/27" gives 9 and
      // 27, and "09L/27R" gives the same pair without the side letters. Text of any other length
      // leaves both at 0.
      if (text.size() == 2) {
        runway.heading.first = runway.heading.second = headingPart(text);
      } else if (text.size() == 5) {
        runway.heading.first = headingPart(QStringView(text).left(2));
        runway.heading.second = headingPart(QStringView(text).mid(3, 2));
      } else if (text.size() == 7) {
        runway.heading.first = headingPart(QStringView(text).left(2));
        runway.heading.second = headingPart(QStringView(text).mid(4, 2));
      }
    } else if (name == QLatin1String("BIDIRECTIONAL")) {
      const QString text = elementText(xml);
      if (text == QLatin1String("TRUE"))
        runway.isBidirectional = true;
      else if (text == QLatin1String("FALSE"))
        runway.isBidirectional = false;
    } else if (name == QLatin1String("SFC")) {
      runway.surface = runwaySurface(elementText(xml), false);
    } else if (name == QLatin1String("LENGTH") || name == QLatin1String("WIDTH")) {
      // Worked out before elementText is called, because name is a view into the reader's data and
      // must not be used once the reader has moved on. The unit is fetched early for the same
      // reason.
      const bool isLength = name == QLatin1String("LENGTH");
      const QString unit = attribute(xml, QLatin1StringView("UNIT")).toUpper();
      float value = 0.0f;
      // The float variable selects the overload that keeps fractions. On failure the runway keeps
      // its initial length or width.
      if (convertLengthToMeters(elementText(xml), unit, value))
        (isLength ? runway.length : runway.width) = value;
    }
  }
  return false;
}

bool OpenAip::readAirfieldRunway11(QXmlStreamReader &xml, Airfield &airfield)
{
  Runway runway(0.0f, {0, 0}, RunwaySurface::Unknown, false, true, 0.0f);
  // Any other value, or none, leaves the runway as constructed, which differs from format 1.0,
  // where each runway is marked open.
  if (attribute(xml, QLatin1StringView("OPERATIONS")) == QLatin1String("ACTIVE"))
    runway.isOpen = true;

  // Counts the DIRECTION elements that have a TC, also those whose value is no number, so that the
  // second one always fills heading.second. From the third on they are ignored.
  int directions = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (isEndOf(xml, QLatin1StringView("RWY"))) {
      airfield.runways.append(runway);
      return true;
    }
    if (!xml.isStartElement())
      continue;

    const QStringView name = xml.name();
    if (name == QLatin1String("DIRECTION")) {
      if (!hasAttribute(xml, QLatin1StringView("TC")))
        continue;
      ++directions;
      bool ok = false;
      const uint tc = fileLocale().toUInt(attribute(xml, QLatin1StringView("TC")), &ok);
      if (!ok || directions > 2)
        continue;
      // The designator in tens of degrees, rounded up: 265 gives 27.
      const auto heading = static_cast<unsigned short>(tc / 10 + (tc % 10 != 0 ? 1 : 0));
      // The first direction fills both ends, so that a runway with only one DIRECTION has the same
      // heading twice, as a two-character name gives in format 1.0. With 85 and 265 the result is
      // 9 and 27.
      if (directions == 1)
        runway.heading.first = runway.heading.second = heading;
      else
        runway.heading.second = heading;
    } else if (name == QLatin1String("SFC")) {
      runway.surface = runwaySurface(elementText(xml), true);
    } else if (name == QLatin1String("LENGTH") || name == QLatin1String("WIDTH")) {
      const bool isLength = name == QLatin1String("LENGTH");
      const QString unit = attribute(xml, QLatin1StringView("UNIT")).toUpper();
      float value = 0.0f;
      if (convertLengthToMeters(elementText(xml), unit, value))
        (isLength ? runway.length : runway.width) = value;
    }
  }
  // The document ended inside the runway, which is then not added to the airfield.
  return false;
}

bool OpenAip::convertLengthToMeters(const QString &value, const QString &unit, float &length)
{
  // length is written only on success, so a caller can keep a default in it. 3000 FT gives 914.4;
  // a unit other than M or FT is refused instead of being taken as metres.
  float number = 0.0f;
  if (!toFloat(value, number))
    return false;
  const QString u = unit.toUpper();
  if (u == QLatin1String("M")) {
    length = number;
    return true;
  }
  if (u == QLatin1String("FT")) {
    Distance d;
    d.setFeet(double(number));
    length = float(d.getMeters());
    return true;
  }
  return false;
}

bool OpenAip::convertLengthToMeters(const QString &value, const QString &unit, int &length)
{
  // Computes in double and rounds only once, after the conversion, so 100 FT, which is 30.48 m,
  // gives 30.
  double number = 0.0;
  if (!toDouble(value, number))
    return false;
  const QString u = unit.toUpper();
  double meters = 0.0;
  if (u == QLatin1String("M")) {
    meters = number;
  } else if (u == QLatin1String("FT")) {
    Distance d;
    d.setFeet(number);
    meters = d.getMeters();
  } else {
    return false;
  }
  const double rounded = std::nearbyint(meters);
  // Converting a double that does not fit into int is undefined behaviour in C++, so the range is
  // checked first. The negated comparison refuses NaN as well.
  if (!(std::fabs(rounded) <= double(std::numeric_limits<int>::max())))
    return false;
  length = static_cast<int>(rounded);
  return true;
}
