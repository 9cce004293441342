#include "tasks/taskfilereader.h"

#include "elements/runway.h"
#include "elements/waypoint.h"
#include "geo/mapmatrix.h"

#include <QDomDocument>
#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>

namespace {

int integer(const QDomElement &element, const QString &name)
{
  bool ok = false;
  const int value = QLocale::c().toInt(element.attribute(name), &ok);
  return ok ? value : 0;
}

double decimal(const QDomElement &element, const QString &name)
{
  bool ok = false;
  const double value = QLocale::c().toDouble(element.attribute(name), &ok);
  return ok && qIsFinite(value) ? value : 0.0;
}

// Latitudes up to 90 degrees, longitudes up to 180 degrees either way, in
// 1/600000 degree.
constexpr int maxLatitude = 90 * 600000;
constexpr int maxLongitude = 180 * 600000;

// A coordinate of the element within its limit; false when the attribute is
// missing, empty, no integer or beyond the limit.
bool coordinate(const QDomElement &element, const QString &name, int limit, int &value)
{
  bool ok = false;
  value = QLocale::c().toInt(element.attribute(name), &ok);
  return ok && value >= -limit && value <= limit;
}

// Runway designators name the directions 1 to 36 (tens of degrees).
constexpr int maxDesignator = 36;

// The point of the element; null when its position does not read or is out
// of range.
std::unique_ptr<Waypoint> point(const QDomElement &element)
{
  int latitude = 0;
  int longitude = 0;
  if (!coordinate(element, QStringLiteral("Latitude"), maxLatitude, latitude) ||
      !coordinate(element, QStringLiteral("Longitude"), maxLongitude, longitude))
    return nullptr;

  auto waypoint = std::make_unique<Waypoint>();
  // The whole name the file holds (older readers kept six characters).
  waypoint->name = element.attribute(QStringLiteral("Name")).toUpper();
  waypoint->description = element.attribute(QStringLiteral("Description"));
  waypoint->icao = element.attribute(QStringLiteral("ICAO")).toUpper();
  waypoint->position.setPos(latitude, longitude);
  if (globalMapMatrix)
    waypoint->mapPosition = globalMapMatrix->wgsToMap(waypoint->position);
  waypoint->elevation = float(decimal(element, QStringLiteral("Elevation")));
  waypoint->frequency = float(decimal(element, QStringLiteral("Frequency")));
  waypoint->comment = element.attribute(QStringLiteral("Comment"));

  // Two designators of a byte each; a value whose bytes are no designators
  // names no direction.
  const int runway = integer(element, QStringLiteral("Runway"));
  const bool designators = runway >= 0 && (runway >> 8) <= maxDesignator && (runway & 0xff) <= maxDesignator;
  const int headings = designators ? runway : 0;
  waypoint->runways.append(Runway(float(integer(element, QStringLiteral("Length"))), headings >> 8,
                                  headings & 0xff, integer(element, QStringLiteral("Surface")),
                                  integer(element, QStringLiteral("Landable")) != 0, true, 0.0f));
  return waypoint;
}

QString place(const QString &message, qint64 line, qint64 column)
{
  return QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
}

} // namespace

bool TaskFileReader::read(QIODevice &device)
{
  const QByteArray bytes = device.read(MaxBytes + 1);
  if (bytes.size() > MaxBytes) {
    found = Problem::TooLarge;
    return false;
  }

  // The stream reader keeps its depth in a stack: a deep file costs it
  // nothing, and it stops at the first level too many.
  QXmlStreamReader scan(bytes);
  int depth = 0;
  while (!scan.atEnd()) {
    const QXmlStreamReader::TokenType token = scan.readNext();
    if (token == QXmlStreamReader::StartElement && ++depth > MaxDepth) {
      found = Problem::TooDeep;
      return false;
    }
    if (token == QXmlStreamReader::EndElement)
      --depth;
  }
  if (scan.hasError()) {
    found = Problem::NotParsed;
    error = place(scan.errorString(), scan.lineNumber(), scan.columnNumber());
    return false;
  }

  QDomDocument document;
  QString message;
  int line = 0;
  int column = 0;
  if (!document.setContent(bytes, &message, &line, &column)) {
    found = Problem::NotParsed;
    error = place(message, line, column);
    return false;
  }
  foundType = document.doctype().name();
  if (foundType != QLatin1String("TevraTask")) {
    found = Problem::WrongType;
    return false;
  }

  const QDomNodeList elements = document.elementsByTagName(QStringLiteral("Task"));
  for (int i = 0; i < elements.count(); ++i) {
    const QDomElement element = elements.at(i).toElement();
    Task task;
    task.name = element.attribute(QStringLiteral("Name"));
    task.planningType = integer(element, QStringLiteral("PlanningType"));
    task.planningDirection = integer(element, QStringLiteral("PlanningDirection"));
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
      std::unique_ptr<Waypoint> read = point(child);
      if (read)
        task.points.push_back(std::move(read));
      else
        ++unreadable;
    }
    taskList.push_back(std::move(task));
  }
  return true;
}
