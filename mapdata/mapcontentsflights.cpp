// The open flight elements of MapContents: flights, flight groups and tasks
// in one owning list, with the current one. Only the element base and the
// task are known here; flights and groups are reached through the base.

#include "mapdata/mapcontents.h"

#include "flights/flighttask.h"

#include <QAction>
#include <QPainter>

#include <algorithm>

BaseFlightElement *MapContents::getFlight() const
{
  if (currentFlightIndex < 0 || currentFlightIndex >= int(flightList.size()))
    return nullptr;
  return flightList[size_t(currentFlightIndex)].get();
}

QList<BaseFlightElement *> MapContents::getFlightList() const
{
  QList<BaseFlightElement *> elements;
  elements.reserve(qsizetype(flightList.size()));
  for (const std::unique_ptr<BaseFlightElement> &element : flightList)
    elements.append(element.get());
  return elements;
}

QString MapContents::getUniqueTaskName(const QString &name) const
{
  static int counter = 0;
  auto taken = [this](const QString &candidate) {
    for (const auto &element : flightList)
      if (dynamic_cast<const FlightTask *>(element.get()) != nullptr && element->getFileName() == candidate)
        return true;
    return false;
  };
  if (!taken(name))
    return name;
  QString candidate;
  do
    candidate = QString::asprintf("TASK%03d", ++counter);
  while (taken(candidate));
  return candidate;
}

void MapContents::addFlightElement(std::unique_ptr<BaseFlightElement> element, bool makeCurrent)
{
  flightList.push_back(std::move(element));
  if (makeCurrent)
    currentFlightIndex = int(flightList.size()) - 1;
}

void MapContents::announceFlightElement(Flight *flight)
{
  emit newFlightAdded(flight);
}

void MapContents::announceFlightElement(FlightGroup *group)
{
  emit newFlightGroupAdded(group);
}

void MapContents::announceFlightElement(FlightTask *task)
{
  emit newTaskAdded(task);
}

void MapContents::slotAppendTask(FlightTask *task)
{
  if (task == nullptr)
    return;
  addFlightElement(std::unique_ptr<BaseFlightElement>(task), false);
  emit newTaskAdded(task);
}

void MapContents::slotSetFlight(QAction *action)
{
  if (action == nullptr)
    return;
  const int index = action->data().toInt();
  if (index < 0 || index >= int(flightList.size()))
    return;
  currentFlightIndex = index;
  emit currentFlightChanged();
}

void MapContents::slotSetFlight(BaseFlightElement *element)
{
  const auto found =
    std::find_if(flightList.begin(), flightList.end(),
                 [element](const std::unique_ptr<BaseFlightElement> &e) { return e.get() == element; });
  if (element == nullptr || found == flightList.end())
    return;
  currentFlightIndex = int(found - flightList.begin());
  emit currentFlightChanged();
}

void MapContents::slotCloseFlight()
{
  BaseFlightElement *closing = getFlight();
  if (closing == nullptr)
    return;

  emit clearFlightCursor();
  for (BaseFlightElement *element : getFlightList())
    element->removeFlight(closing);
  emit closingFlight(closing);

  // Looked up again: a receiver of the signals may have changed the list.
  const auto found =
    std::find_if(flightList.begin(), flightList.end(),
                 [closing](const std::unique_ptr<BaseFlightElement> &e) { return e.get() == closing; });
  if (found != flightList.end())
    flightList.erase(found);
  currentFlightIndex = int(flightList.size()) - 1;
  emit currentFlightChanged();
}

void MapContents::reProject()
{
  for (BaseFlightElement *element : getFlightList())
    element->reProject();
}

void MapContents::drawFlightElement(QPainter *painter, BaseFlightElement *element)
{
  element->drawMapElement(painter);
}

void MapContents::printFlightElements(QPainter *painter, bool isText)
{
  for (BaseFlightElement *element : getFlightList())
    element->printMapElement(painter, isText);
}

void MapContents::deleteFlightElements()
{
  currentFlightIndex = -1;
  flightList.clear();
}

void MapContents::updateFlightAirspaceIntersections()
{
  for (BaseFlightElement *element : getFlightList())
    element->checkAirspaceIntersections();
}
