#pragma once

#include "tasks/baseflightelement.h"

#include <QList>
#include <QString>

class Flight;
class QPainter;

// A named set of loaded flights that are drawn, printed and re-projected
// together. The group does not own its flights: they belong to MapContents,
// which takes a flight out of every group before it deletes it. Its name is
// kept as the file name of the element.
class FlightGroup : public BaseFlightElement
{
public:
  FlightGroup(const QList<Flight *> &flights, const QString &name);
  explicit FlightGroup(const QString &name);
  ~FlightGroup() override;

  // Every flight draws itself; true whatever they answer.
  bool drawMapElement(QPainter *painter) override;
  void printMapElement(QPainter *painter, bool isText) override;
  // A group has no waypoints of its own: empty.
  QList<Waypoint *> getWPList() override;
  void reProject() override;

  QList<Flight *> getFlightList() const { return flightList; }
  void setFlightList(const QList<Flight *> &flights);
  // Takes every entry of a flight out of the list; anything that is no
  // member flight (null, a task, a group) changes nothing. Deletes nothing.
  void removeFlight(BaseFlightElement *element) override;

private:
  QList<Flight *> flightList; // not owned
};
