#include "flights/flightgroup.h"

#include "flights/flight.h"

FlightGroup::FlightGroup(const QList<Flight *> &flights, const QString &name)
  : BaseFlightElement(QStringLiteral("flight group"), int(MapElementType::FlightGroup), name)
  , flightList(flights)
{
}

FlightGroup::FlightGroup(const QString &name)
  : FlightGroup(QList<Flight *>(), name)
{
}

FlightGroup::~FlightGroup() = default;

bool FlightGroup::drawMapElement(QPainter *painter)
{
  for (Flight *flight : flightList)
    flight->drawMapElement(painter);
  return true;
}

void FlightGroup::printMapElement(QPainter *painter, bool isText)
{
  for (Flight *flight : flightList)
    flight->printMapElement(painter, isText);
}

QList<Waypoint *> FlightGroup::getWPList()
{
  return {};
}

void FlightGroup::reProject()
{
  const QList<Flight *> flights = flightList;
  for (Flight *flight : flights)
    flight->reProject();
}

void FlightGroup::setFlightList(const QList<Flight *> &flights)
{
  flightList = flights;
}

void FlightGroup::removeFlight(BaseFlightElement *element)
{
  // A flight chosen twice stands twice: every entry goes, so that no
  // pointer to it is left once it is deleted.
  if (auto *flight = dynamic_cast<Flight *>(element))
    flightList.removeAll(flight);
}
