/*
 * Converts between catalogue XML and Waypoint objects. Reading first tries the strict scanner and,
 * if that fails, parses the same bytes with QXmlStreamReader; both ways fill a Fields, build each
 * waypoint in waypointOf and collect Read entries, which insertRead moves into the catalogue only
 * once the document has been accepted. Writing builds the whole text in document and sends it to
 * the device in one call. The order of Field ties the parts together: it indexes fieldNames and
 * the scanner's values and is the order in which attributes are written.
 */
#include "waypoints/waypointxmlfile.h"

#include "base/logcategories.h"
#include "base/userinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointvaluecheck.h"
#include "waypoints/waypointxmlscanner.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QIODevice>
#include <QTime>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

const QString docType = QStringLiteral("TevraWaypoint");

// The attributes of a Waypoint element, each the first of its name; an
// absent one is a null view.
enum Field { Name, Description, Icao, Type, Latitude, Longitude, Elevation, Frequency, Comment, Importance,
             Country, Landable, RunwayHeadings, Length, Surface, FieldCount };

// Views only: they point into the scanner or into the stream reader's attributes and must be used
// before either goes away or moves on.
struct Fields
{
  QStringView value[FieldCount];
  bool present[FieldCount] = {};
};

// In the order of Field, since the loops and the scanner use the position here as the Field value;
// RunwayHeadings is stored as "Runway".
const QLatin1StringView fieldNames[FieldCount] = {
  QLatin1StringView("Name"),      QLatin1StringView("Description"), QLatin1StringView("ICAO"),
  QLatin1StringView("Type"),      QLatin1StringView("Latitude"),    QLatin1StringView("Longitude"),
  QLatin1StringView("Elevation"), QLatin1StringView("Frequency"),   QLatin1StringView("Comment"),
  QLatin1StringView("Importance"), QLatin1StringView("Country"),    QLatin1StringView("Landable"),
  QLatin1StringView("Runway"),    QLatin1StringView("Length"),      QLatin1StringView("Surface")};

Fields fieldsOf(const QXmlStreamAttributes &attributes)
{
  Fields fields;
  for (const QXmlStreamAttribute &attribute : attributes) {
    const QStringView name = attribute.qualifiedName();
    for (int f = 0; f < FieldCount; ++f) {
      if (!fields.present[f] && name == fieldNames[f]) {
        fields.value[f] = attribute.value();
        fields.present[f] = true;
        break;
      }
    }
  }
  return fields;
}

QString text(const Fields &fields, Field field)
{
  return fields.present[field] ? fields.value[field].toString() : QString();
}

// Absent, malformed and overflowing text all give 0; so does "12.5", as only whole decimal numbers
// read.
int intAttribute(const Fields &fields, Field field)
{
  bool ok = false;
  const int value = fields.value[field].toInt(&ok, 10);
  return ok ? value : 0;
}

// A real attribute; 0 for malformed, non-finite or out-of-range text.
double realAttribute(const Fields &fields, Field field, bool (*inRange)(double))
{
  double value = 0.0;
  if (!WaypointValueCheck::number(fields.value[field], value) || !inRange(value))
    return 0.0;
  return value;
}

// The waypoint of an element; inRange false when its position is missing,
// does not read (readable false too) or is out of range.
std::unique_ptr<Waypoint> waypointOf(const Fields &element, bool &inRange, bool &readable)
{
  auto waypoint = std::make_unique<Waypoint>();
  waypoint->type = -1;
  waypoint->importance = 2;

  // The name is set before the position check, since insertRead puts it in the warning about a
  // skipped element.
  waypoint->name = WaypointCatalog::shortName(text(element, Name));
  waypoint->description = text(element, Description);
  const QString icao = text(element, Icao).toUpper();
  waypoint->icao = icao == QLatin1String("-1") ? QString() : icao;
  waypoint->type = intAttribute(element, Type);

  // A position that is missing or does not read is no position: the
  // element is skipped, not put at 0/0.
  bool latitudeRead = false;
  bool longitudeRead = false;
  // Whole units of 1/600000 degree: 48 degrees is "28800000". Text with a fraction does not read.
  const int latitude = element.present[Latitude] ? element.value[Latitude].toInt(&latitudeRead, 10) : 0;
  const int longitude = element.present[Longitude] ? element.value[Longitude].toInt(&longitudeRead, 10) : 0;
  readable = latitudeRead && longitudeRead;
  inRange = readable && WaypointValueCheck::latitude(latitude) && WaypointValueCheck::longitude(longitude);
  if (!inRange)
    return waypoint;
  waypoint->position.setPos(latitude, longitude);
  waypoint->elevation = float(realAttribute(element, Elevation, WaypointValueCheck::elevation));
  waypoint->frequency = float(realAttribute(element, Frequency, WaypointValueCheck::frequency));

  // Two headings in one number, the first in the high byte: 6921 is 27 * 256 + 9 and gives 27 and
  // 9. document packs them the same way.
  const auto headings = quint16(intAttribute(element, RunwayHeadings));
  const bool open = intAttribute(element, Landable) != 0;
  const double length = std::trunc(realAttribute(element, Length, WaypointValueCheck::runwayLength));
  const int surface = intAttribute(element, Surface);
  // A runway is added even when its attributes are absent or 0, so a waypoint written without
  // runways reads back with one of length 0 that is not open.
  waypoint->runways.append(Runway(float(length), headings >> 8, headings & 0xFF, surface, open, true, 0.0f));

  waypoint->comment = text(element, Comment);
  const int importance = intAttribute(element, Importance);
  // An int outside short would change its value in the cast, so 70000 gives 0; an absent attribute
  // gives 0 too, not the 2 set above.
  waypoint->importance = importance >= std::numeric_limits<short>::min() &&
                             importance <= std::numeric_limits<short>::max()
                           ? short(importance)
                           : short(0);
  if (element.present[Country])
    waypoint->country = text(element, Country);
  return waypoint;
}

// XML 1.0 has no form for most control characters; they are dropped.
QString xmlText(const QString &text)
{
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    const char16_t u = c.unicode();
    // A valid pair is one character beyond U+FFFF: both halves are copied here, and ++i passes the
    // low one, which the next test would otherwise drop.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      result.append(c);
      result.append(text.at(++i));
      continue;
    }
    if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
      continue;
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
      continue;
    result.append(c);
  }
  return result;
}

// Six significant digits in the C form: the float nearest 118.275 comes out as "118.275", without
// its binary tail. NaN and infinity become 0, as number would refuse them on reading.
QString realText(double value)
{
  return QString::number(std::isfinite(value) ? value : 0.0, 'g', 6);
}

// One element, held until the document is known to be good; its waypoint is deleted with it unless
// insertRead passes it on. readable only picks the text of the warning.
struct Read
{
  std::unique_ptr<Waypoint> waypoint;
  bool inRange;
  bool readable;
};

// The waypoints of a well-formed document of that type go in.
void insertRead(std::vector<Read> &elements, WaypointCatalog &catalog, WaypointCatalog::ReadReport &report)
{
  // Reached only for an accepted document. emptyFile means that there was no Waypoint element at
  // all; a file whose elements are all skipped does not count as empty.
  report.records = true;
  report.emptyFile = elements.empty();
  for (Read &element : elements) {
    if (!element.inRange) {
      qWarning().noquote() << "WaypointCatalog::readXml:" << element.waypoint->name
                           << (element.readable ? "has a position out of range, ignoring it" : "has no readable position, ignoring it");
      ++report.skipped;
      continue;
    }
    // release gives up the object to the catalogue. A false result ends the loop, and the
    // waypoints after it are deleted with elements.
    if (!catalog.insertWaypoint(element.waypoint.release()))
      break;
  }
}

} // namespace

bool WaypointXmlFile::read(QIODevice &device, const QString &fileName, WaypointCatalog &catalog,
                           WaypointCatalog::ReadReport &report)
{
  // Nothing goes in before the scan has reached the end of the document:
  // where it fails, the stream reader starts again with the same bytes.
  const QByteArray bytes = device.readAll();
  {
    WaypointXmlScanner scanner(bytes, fieldNames);
    std::vector<Read> elements;
    while (scanner.next()) {
      Fields fields;
      for (int f = 0; f < FieldCount; ++f) {
        fields.present[f] = scanner.has(f);
        fields.value[f] = scanner.value(f);
      }
      bool inRange = false;
      bool readable = false;
      auto waypoint = waypointOf(fields, inRange, readable);
      elements.push_back({std::move(waypoint), inRange, readable});
    }
    // next returns false both at the end and on failure, and only failed tells them apart. After a
    // failure the waypoints collected so far are dropped with elements.
    if (!scanner.failed()) {
      insertRead(elements, catalog, report);
      return true;
    }
  }
  // The device has been read to its end, so the second attempt works on the saved bytes. It also
  // gives the user the error message, as the scanner has none.
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return readAnyLayout(buffer, fileName, catalog, report);
}

bool WaypointXmlFile::readAnyLayout(QIODevice &device, const QString &fileName, WaypointCatalog &catalog,
                                    WaypointCatalog::ReadReport &report)
{
  QWidget *parent = UserInteraction::parentWindow();
  // The whole document is read before the first waypoint goes in: a file
  // that does not parse gives none.
  QXmlStreamReader reader(&device);
  reader.setNamespaceProcessing(false);
  QString type;
  bool typeSeen = false;
  bool rootSeen = false;
  QString error;
  std::vector<Read> elements;
  while (error.isEmpty() && !reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::DTD:
      // The stream reader lets a second document type and one after the
      // root pass; the document model refuses both.
      if (rootSeen)
        error = QCoreApplication::translate("QDomParser", "Unexpected token");
      else if (typeSeen)
        error = QCoreApplication::translate("QDomParser", "Multiple DTD sections are not allowed");
      type = reader.dtdName().toString();
      typeSeen = true;
      break;
    case QXmlStreamReader::StartElement:
      rootSeen = true;
      // A Waypoint start tag counts at any depth and under any root name; of the document's frame
      // only the type is checked.
      if (reader.qualifiedName() == QLatin1String("Waypoint")) {
        bool inRange = false;
        bool readable = false;
        // The attributes are a temporary that lives to the end of this statement, long enough for
        // waypointOf to copy the texts.
        auto waypoint = waypointOf(fieldsOf(reader.attributes()), inRange, readable);
        elements.push_back({std::move(waypoint), inRange, readable});
      }
      break;
    case QXmlStreamReader::Invalid:
      error = reader.errorString();
      break;
    default:
      break;
    }
  }
  if (!error.isEmpty()) {
    const int line = int(reader.lineNumber());
    const int column = int(reader.columnNumber());
    qCDebug(lcFiles).noquote() << "WaypointCatalog::readXml(): XML parse error in File=" << QLatin1Char('"') + fileName + QLatin1Char('"')
                       << "Error=" << QLatin1Char('"') + error + QLatin1Char('"') << "Line=" << line
                       << "Column=" << column;
    // error is inserted last, since a later arg would replace a "%1" in its text, and escaped,
    // since the message is HTML.
    UserInteraction::critical(parent, tr("Error in %1").arg(QFileInfo(fileName).fileName()),
                              QStringLiteral("<html>XML Error at line %1 column %2:<br><br>%3</html>")
                                .arg(line)
                                .arg(column)
                                .arg(error.toHtmlEscaped()));
    return false;
  }

  // Tested after the parse, so a malformed document of another type is reported as an XML error.
  // Without a document type, type is empty and is refused here.
  if (type != docType) {
    UserInteraction::critical(parent, tr("Error occurred!"), tr("wrong doctype ") + type.toHtmlEscaped());
    return false;
  }

  insertRead(elements, catalog, report);
  return true;
}

namespace {

// An attribute as the document model writes one: the markup characters, a
// ">" after "]]", and tabs and line ends (which a reader would turn into
// blanks) as references.
void appendAttribute(QString &out, QLatin1StringView name, const QString &value)
{
  // name goes out as it is, so it must be a valid XML name. Characters that XML forbids are not
  // caught here either: document passes free text through xmlText first.
  out += QLatin1Char(' ');
  out += name;
  out += QLatin1String("=\"");
  for (const QChar c : value) {
    switch (c.unicode()) {
    case '<':
      out += QLatin1String("&lt;");
      break;
    case '"':
      out += QLatin1String("&quot;");
      break;
    case '&':
      out += QLatin1String("&amp;");
      break;
    case '>':
      // out ends with what was just written of value, so the ">" in "a]]>b" is escaped and the one
      // in "a>b" is not.
      if (out.endsWith(QLatin1String("]]")))
        out += QLatin1String("&gt;");
      else
        out += c;
      break;
    case '\n':
      out += QLatin1String("&#xa;");
      break;
    case '\r':
      out += QLatin1String("&#xd;");
      break;
    case '\t':
      out += QLatin1String("&#x9;");
      break;
    default:
      out += c;
    }
  }
  out += QLatin1Char('"');
}

} // namespace

QByteArray WaypointXmlFile::document(const QList<Waypoint *> &waypoints, const QString &creator, const QDate &date,
                                     const QTime &time)
{
  QString out;
  out.reserve(64 + waypoints.size() * 320);
  out += QLatin1String("<!DOCTYPE ") + docType + QLatin1String(">\n<") + docType;
  appendAttribute(out, QLatin1StringView("Application"), QStringLiteral("Tevra"));
  appendAttribute(out, QLatin1StringView("Creator"), xmlText(creator));
  appendAttribute(out, QLatin1StringView("Time"), time.toString(QStringLiteral("HH:mm:ss")));
  appendAttribute(out, QLatin1StringView("Date"), date.toString(Qt::ISODate));
  appendAttribute(out, QLatin1StringView("Version"), QStringLiteral("1.0"));
  appendAttribute(out, QLatin1StringView("Entries"), QString::number(waypoints.size()));
  // The root closes itself, a form that the scanner's prolog takes as a finished document.
  if (waypoints.isEmpty())
    return (out + QLatin1String("/>\n")).toUtf8();
  out += QLatin1String(">\n");

  for (const Waypoint *waypoint : waypoints) {
    out += QLatin1String("    <Waypoint");
    // From here on the order of Field, which lets the scanner match each name at its first
    // comparison; another order still reads, with more comparisons.
    appendAttribute(out, QLatin1StringView("Name"), xmlText(WaypointCatalog::shortName(waypoint->name)));
    appendAttribute(out, QLatin1StringView("Description"), xmlText(waypoint->description));
    appendAttribute(out, QLatin1StringView("ICAO"), xmlText(waypoint->icao));
    appendAttribute(out, QLatin1StringView("Type"), QString::number(waypoint->type));
    appendAttribute(out, QLatin1StringView("Latitude"), QString::number(waypoint->position.lat()));
    appendAttribute(out, QLatin1StringView("Longitude"), QString::number(waypoint->position.lon()));
    // Out of range becomes 0, the value that reading would give anyway. The frequency below is
    // only made finite; its range is applied on reading.
    appendAttribute(out, QLatin1StringView("Elevation"), realText(WaypointValueCheck::elevationOrZero(waypoint->elevation)));
    appendAttribute(out, QLatin1StringView("Frequency"), realText(waypoint->frequency));
    appendAttribute(out, QLatin1StringView("Comment"), xmlText(waypoint->comment));
    appendAttribute(out, QLatin1StringView("Importance"), QString::number(waypoint->importance));
    appendAttribute(out, QLatin1StringView("Country"), xmlText(waypoint->country));

    int landable = 0;
    int headings = 0;
    double length = 0.0;
    int surface = 0;
    if (!waypoint->runways.isEmpty()) {
      const Runway &runway = waypoint->runways.first();
      landable = runway.isOpen ? 1 : 0;
      // The masks keep each heading to one byte, so the second cannot spill into the first.
      // Without a runway the zeros above are written.
      headings = (runway.heading.first & 0xFF) * 256 + (runway.heading.second & 0xFF);
      length = runway.length;
      surface = runway.surface;
    }
    appendAttribute(out, QLatin1StringView("Landable"), QString::number(landable));
    appendAttribute(out, QLatin1StringView("Runway"), QString::number(headings));
    appendAttribute(out, QLatin1StringView("Length"), realText(length));
    appendAttribute(out, QLatin1StringView("Surface"), QString::number(surface));
    out += QLatin1String("/>\n");
  }
  out += QLatin1String("</") + docType + QLatin1String(">\n");
  return out.toUtf8();
}

bool WaypointXmlFile::write(QIODevice &device, const QList<Waypoint *> &waypoints, const QString &creator)
{
  // One reading of the clock for both, so that date and time belong together even around midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const QByteArray bytes = document(waypoints, creator, now.date(), now.time());
  return device.write(bytes) == bytes.size();
}
