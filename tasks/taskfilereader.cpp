#include "tasks/taskfilereader.h"

#include "elements/runway.h"
#include "elements/waypoint.h"
#include "geo/mapmatrix.h"

#include <QDomDocument>
#include <QIODevice>
#include <QLocale>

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

std::unique_ptr<Waypoint> point(const QDomElement &element)
{
  auto waypoint = std::make_unique<Waypoint>();
  waypoint->name = element.attribute(QStringLiteral("Name")).left(6).toUpper();
  waypoint->description = element.attribute(QStringLiteral("Description"));
  waypoint->icao = element.attribute(QStringLiteral("ICAO")).toUpper();
  waypoint->position.setPos(integer(element, QStringLiteral("Latitude")),
                            integer(element, QStringLiteral("Longitude")));
  if (globalMapMatrix)
    waypoint->mapPosition = globalMapMatrix->wgsToMap(waypoint->position);
  waypoint->elevation = float(decimal(element, QStringLiteral("Elevation")));
  waypoint->frequency = float(decimal(element, QStringLiteral("Frequency")));
  waypoint->comment = element.attribute(QStringLiteral("Comment"));

  const auto headings = quint16(integer(element, QStringLiteral("Runway")));
  waypoint->runways.append(Runway(float(integer(element, QStringLiteral("Length"))), headings >> 8,
                                  headings & 0xff, integer(element, QStringLiteral("Surface")),
                                  integer(element, QStringLiteral("Landable")) != 0, true, 0.0f));
  return waypoint;
}

} // namespace

bool TaskFileReader::read(QIODevice &device)
{
  QDomDocument document;
  document.setContent(&device);
  foundType = document.doctype().name();
  if (foundType != QLatin1String("TevraTask"))
    return false;

  const QDomNodeList elements = document.elementsByTagName(QStringLiteral("Task"));
  for (int i = 0; i < elements.count(); ++i) {
    const QDomElement element = elements.at(i).toElement();
    Task task;
    task.name = element.attribute(QStringLiteral("Name"));
    task.planningType = integer(element, QStringLiteral("PlanningType"));
    task.planningDirection = integer(element, QStringLiteral("PlanningDirection"));
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      task.points.push_back(point(child));
    taskList.push_back(std::move(task));
  }
  return true;
}
