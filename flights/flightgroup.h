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

  // Playing the members together. The members of a group are flights of one
  // day, so they are played by time of day: the clock counts the seconds
  // since the midnight (UTC) of the first member's first fix, on past 86400
  // after midnight. A member whose first fix lies on another date counts
  // from the midnight that puts its first fix within 12 hours of the first
  // member's time of day, so a day flown across midnight UTC, or a file of a
  // wrong date, still plays together. Each member stands where
  // it was at the clock: at its last fix at or before the clock, at its
  // first before it began and at its last after it ended, whatever its
  // recording interval.
  //
  // The clock of the first fix of any member and of the last fix of any
  // member; 0 without members.
  int firstClock() const;
  int lastClock() const;
  // One step of the clock: the usual recording interval (the median step)
  // of the member logged most often, at least 1 s.
  int clockStep() const;
  int getClock() const { return clock; }
  void setClock(int seconds) { clock = seconds; }
  // Gives every member its animation index at the clock; a member stays
  // active (drawn up to that fix) until the clock has passed its last fix.
  void placeMembers();

  // The clock of a member's fix time, and the member's fix at a clock.
  qint64 clockOf(const Flight &flight, int time) const;
  int fixAtClock(const Flight &flight, int clock) const;

private:
  // The midnight a member's clock counts from.
  qint64 midnightOf(const Flight &flight) const;

  QList<Flight *> flightList; // not owned
  int clock = 0;
  mutable int step = 0; // clockStep(); 0 until asked after a change of the list
};
