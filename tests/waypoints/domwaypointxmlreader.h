/*
 * Reads a waypoint XML file by loading it whole into a QDomDocument and turning its Waypoint
 * elements into catalogue entries. A parse error or a wrong document type is shown to the user and
 * ends the reading with false, before the report is touched. After that the records are handled
 * one by one: unreadable numbers become 0, a position out of range skips the record, and a refused
 * insert ends the loop, with true as the answer in all these cases.
 */
#pragma once

#include "base/userinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointvaluecheck.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QFileInfo>
#include <QIODevice>

#include <cmath>
#include <limits>
#include <memory>

// The catalogue reader through the document model, as it was before the
// stream reader: the plain form the tests hold the reader to.
namespace DomWaypointXmlReader {

namespace detail {

inline const QString docType = QStringLiteral("TevraWaypoint");

// Missing, malformed or overflowing text gives 0, so the caller can't tell it from a written 0.
// The base is fixed at 10: "010" is 10, and "0x10" is 0.
inline int intAttribute(const QDomElement &element, const QString &name)
{
  bool ok = false;
  const int value = element.attribute(name).toInt(&ok, 10);
  return ok ? value : 0;
}

// A real attribute; 0 for malformed, non-finite or out-of-range text.
inline double realAttribute(const QDomElement &element, const QString &name, bool (*inRange)(double))
{
  double value = 0.0;
  // The order matters: the range is checked on the value that number() has just stored.
  if (!WaypointValueCheck::number(element.attribute(name), value) || !inRange(value))
    return 0.0;
  return value;
}

} // namespace detail

inline bool read(QIODevice &device, const QString &fileName, WaypointCatalog &catalog,
                 WaypointCatalog::ReadReport &report)
{
  QWidget *parent = UserInteraction::parentWindow();
  QDomDocument document;
  QString error;
  int line = 0;
  int column = 0;
  if (!document.setContent(&device, &error, &line, &column)) {
    qDebug().noquote() << "WaypointCatalog::readXml(): XML parse error in File=" << QLatin1Char('"') + fileName + QLatin1Char('"')
                       << "Error=" << QLatin1Char('"') + error + QLatin1Char('"') << "Line=" << line
                       << "Column=" << column;
    // The message is HTML, so the parser's error text is escaped. The user sees the bare file
    // name, while the log above has the full path.
    UserInteraction::critical(parent, QCoreApplication::translate("WaypointXmlFile", "Error in %1").arg(QFileInfo(fileName).fileName()),
                              QStringLiteral("<html>XML Error at line %1 column %2:<br><br>%3</html>")
                                .arg(line)
                                .arg(column)
                                .arg(error.toHtmlEscaped()));
    return false;
  }

  const QString type = document.doctype().name();
  // A document without a doctype has an empty name here and is refused as well.
  if (type != detail::docType) {
    UserInteraction::critical(parent, QCoreApplication::translate("WaypointXmlFile", "Error occurred!"), QCoreApplication::translate("WaypointXmlFile", "wrong doctype ") + type.toHtmlEscaped());
    return false;
  }

  // Finds the elements at any depth and in document order; the name of the root element is not
  // checked.
  const QDomNodeList elements = document.elementsByTagName(QStringLiteral("Waypoint"));
  const int count = elements.count();
  report.records = true;
  // Counts the elements found, not those accepted: a file whose records are all skipped is not
  // reported as empty.
  report.emptyFile = count == 0;
  for (int i = 0; i < count; ++i) {
    const QDomElement element = elements.item(i).toElement();
    auto waypoint = std::make_unique<Waypoint>();
    waypoint->type = -1;
    waypoint->importance = 2;

    waypoint->name = WaypointCatalog::shortName(element.attribute(QStringLiteral("Name")));
    waypoint->description = element.attribute(QStringLiteral("Description"));
    const QString icao = element.attribute(QStringLiteral("ICAO")).toUpper();
    // "-1" stands for no code and is stored as a null string.
    waypoint->icao = icao == QLatin1String("-1") ? QString() : icao;
    waypoint->type = detail::intAttribute(element, QStringLiteral("Type"));

    const int latitude = detail::intAttribute(element, QStringLiteral("Latitude"));
    const int longitude = detail::intAttribute(element, QStringLiteral("Longitude"));
    if (!WaypointValueCheck::latitude(latitude) || !WaypointValueCheck::longitude(longitude)) {
      qWarning().noquote() << "WaypointCatalog::readXml:" << waypoint->name
                           << "has a position out of range, ignoring it";
      ++report.skipped;
      continue;
    }
    waypoint->position.setPos(latitude, longitude);
    waypoint->elevation = float(detail::realAttribute(element, QStringLiteral("Elevation"), WaypointValueCheck::elevation));
    waypoint->frequency = float(detail::realAttribute(element, QStringLiteral("Frequency"), WaypointValueCheck::frequency));

    // Two headings packed into 16 bits, the first in the high byte: 2331 is 9 * 256 + 27 and gives
    // 9 and 27. The cast drops higher bits, so both stay within 0 to 255.
    const auto headings = quint16(detail::intAttribute(element, QStringLiteral("Runway")));
    const bool open = detail::intAttribute(element, QStringLiteral("Landable")) != 0;
    // The range is checked before the fraction is dropped, so 799.9 becomes 799.
    const double length =
      std::trunc(detail::realAttribute(element, QStringLiteral("Length"), WaypointValueCheck::runwayLength));
    const int surface = detail::intAttribute(element, QStringLiteral("Surface"));
    // A record that gets this far has one runway, even without runway attributes; its length and
    // headings are then 0.
    waypoint->runways.append(Runway(float(length), headings >> 8, headings & 0xFF, surface, open, true, 0.0f));

    waypoint->comment = element.attribute(QStringLiteral("Comment"));
    const int importance = detail::intAttribute(element, QStringLiteral("Importance"));
    // A value that does not fit becomes 0 instead of wrapping: 40000 would otherwise turn into
    // -25536.
    waypoint->importance = importance >= std::numeric_limits<short>::min() &&
                               importance <= std::numeric_limits<short>::max()
                             ? short(importance)
                             : short(0);
    // Without the attribute the waypoint keeps the country it was constructed with; an empty
    // attribute does replace it.
    if (element.hasAttribute(QStringLiteral("Country")))
      waypoint->country = element.attribute(QStringLiteral("Country"));

    // release() gives the pointer away before the answer is known, so nothing here frees it
    // afterwards.
    if (!catalog.insertWaypoint(waypoint.release()))
      break;
  }
  return true;
}

} // namespace DomWaypointXmlReader
