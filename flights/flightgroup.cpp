/*
 * Plays several flights against one shared clock, besides passing drawing, printing and projecting
 * on to each of them. Everything about time rests on the midnight chosen for a member: clockOf
 * subtracts it from a fix time, and fixAtClock adds it back to search the fixes. The first entry
 * of the list sets the reference day, so the order of the list matters. Setting the clock moves
 * nothing by itself; placeMembers must follow to bring the members to it.
 */
#include "flights/flightgroup.h"

#include "flights/flight.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr qint64 Day = 86400;

// The midnight (UTC) of the day of a time.
qint64 dayOf(qint64 time)
{
  // Division cuts towards zero, so times before 1970 are shifted first to round down: -1 gives
  // -86400 / 86400 = -1, hence the midnight -86400.
  return (time >= 0 ? time / Day : (time - Day + 1) / Day) * Day;
}

int clampToInt(qint64 value)
{
  return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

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
  // Loops over a copy, so a change of flightList during the calls cannot invalidate the iteration.
  const QList<Flight *> flights = flightList;
  for (Flight *flight : flights)
    flight->reProject();
}

void FlightGroup::setFlightList(const QList<Flight *> &flights)
{
  flightList = flights;
  // The cached step belongs to the old members; 0 makes clockStep work it out again.
  step = 0;
}

void FlightGroup::removeFlight(BaseFlightElement *element)
{
  // A flight chosen twice stands twice: every entry goes, so that no
  // pointer to it is left once it is deleted.
  if (auto *flight = dynamic_cast<Flight *>(element)) {
    if (flightList.removeAll(flight) > 0)
      step = 0;
  }
}

qint64 FlightGroup::midnightOf(const Flight &flight) const
{
  const qint64 start = flight.getStartTime();
  const qint64 midnight = dayOf(start);
  if (flightList.isEmpty())
    return midnight;
  const qint64 first = flightList.first()->getStartTime();
  if (dayOf(first) == midnight)
    return midnight;
  // Compares times of day only, whatever the dates. With the first member starting at 23:50
  // (85800) and this one at 00:10 (600), away is -85200: the midnight moves back a day and the
  // start reads 87000 on the clock. Exactly 12 hours apart ends as 12 hours before in both
  // directions.
  const qint64 away = (start - midnight) - (first - dayOf(first));
  if (away >= Day / 2)
    return midnight + Day;
  if (away < -Day / 2)
    return midnight - Day;
  return midnight;
}

qint64 FlightGroup::clockOf(const Flight &flight, int time) const
{
  return qint64(time) - midnightOf(flight);
}

int FlightGroup::fixAtClock(const Flight &flight, int clock) const
{
  const int n = flight.getRouteLength();
  if (n == 0)
    return 0;
  const qint64 time = midnightOf(flight) + clock;
  // The last fix at or before the time; the fixes are in time order.
  int low = 0;
  int high = n; // the first fix after the time lies in low .. high
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (qint64(flight.getPoint(middle).time) <= time)
      low = middle + 1;
    else
      high = middle;
  }
  // low is now the number of fixes at or before the time: for fixes at 10, 20, 20, 30 and time 20
  // it is 3, giving index 2, the later of the equal ones. Before the first fix it is 0, which max
  // keeps at index 0.
  return std::max(0, low - 1);
}

int FlightGroup::firstClock() const
{
  qint64 first = std::numeric_limits<qint64>::max();
  for (const Flight *flight : flightList)
    if (flight->getRouteLength() > 0)
      first = std::min(first, clockOf(*flight, flight->getStartTime()));
  return first == std::numeric_limits<qint64>::max() ? 0 : clampToInt(first);
}

int FlightGroup::lastClock() const
{
  qint64 last = std::numeric_limits<qint64>::min();
  for (const Flight *flight : flightList)
    if (flight->getRouteLength() > 0)
      last = std::max(last, clockOf(*flight, flight->getEndTime()));
  return last == std::numeric_limits<qint64>::min() ? 0 : clampToInt(last);
}

int FlightGroup::clockStep() const
{
  if (step > 0)
    return step;
  qint64 shortest = std::numeric_limits<qint64>::max();
  for (const Flight *flight : flightList) {
    std::vector<qint64> steps;
    const int n = flight->getRouteLength();
    steps.reserve(size_t(std::max(0, n - 1)));
    qint64 before = n > 0 ? flight->getPoint(0).time : 0;
    for (int i = 1; i < n; ++i) {
      const qint64 time = flight->getPoint(i).time;
      // Repeated or backward times give no step, so doubled fixes cannot pull the median to 0.
      if (time > before)
        steps.push_back(time - before);
      before = time;
    }
    if (steps.empty())
      continue;
    const auto middle = steps.begin() + qsizetype(steps.size() / 2);
    // Only the middle element is needed, so no full sort: 4, 60, 4, 4 gives 4, and the one long
    // gap does not count.
    std::nth_element(steps.begin(), middle, steps.end());
    shortest = std::min(shortest, *middle);
  }
  step = shortest == std::numeric_limits<qint64>::max() ? 1 : clampToInt(std::max<qint64>(1, shortest));
  return step;
}

void FlightGroup::placeMembers()
{
  for (Flight *flight : std::as_const(flightList)) {
    flight->setAnimationIndex(fixAtClock(*flight, clock));
    flight->setAnimationActive(clockOf(*flight, flight->getEndTime()) >= clock);
  }
}
