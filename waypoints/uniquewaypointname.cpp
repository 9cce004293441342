/*
 * Finds a free name by putting a counter over the end of a taken one. An object knows the names in
 * the catalogue at its construction and those of its own insertRenamed() calls, so waypoints added
 * in another way meanwhile go unseen.
 */
#include "waypoints/uniquewaypointname.h"

#include "elements/waypoint.h"
#include "waypoints/waypointcatalog.h"

UniqueWaypointName::UniqueWaypointName(const WaypointCatalog &catalog)
{
  taken.reserve(catalog.count());
  for (const Waypoint *waypoint : catalog.getWaypointList())
    taken.insert(waypoint->name);
}

QString UniqueWaypointName::candidate(const QString &name, qint64 i)
{
  const QString digits = QString::number(i);
  // For TEST, counter 12 keeps two characters and gives TE12, 1000 keeps none and gives 1000, and
  // 10000 gets keep -1 and gives TEST10000.
  const qsizetype keep = name.size() - digits.size();
  if (keep < 0)
    return name + digits;
  QString kept = name.left(keep);
  // Never half a surrogate pair: it would not survive a file.
  if (!kept.isEmpty() && kept.back().isHighSurrogate())
    kept.chop(1);
  return kept + digits;
}

QString UniqueWaypointName::make(const QString &name, const std::function<bool(const QString &)> &isTaken,
                                 qint64 tries)
{
  QString result = name;
  for (qint64 i = 0; (tries < 0 || i < tries) && isTaken(result); ++i)
    result = candidate(name, i);
  return result;
}

QString UniqueWaypointName::make(const QString &name)
{
  if (!taken.contains(name))
    return name;
  // The candidates before the one found last time were taken then and are
  // taken still: the set only grows.
  qint64 i = nextCounter.value(name, 0);
  QString result = candidate(name, i);
  while (taken.contains(result))
    result = candidate(name, ++i);
  // The name found is not taken yet; that is left to insertRenamed().
  nextCounter.insert(name, i);
  return result;
}

bool UniqueWaypointName::insertRenamed(std::unique_ptr<Waypoint> waypoint, WaypointCatalog &catalog)
{
  waypoint->name = make(waypoint->name);
  // Copied because the catalogue takes over the waypoint and may delete it before the name is
  // recorded.
  const QString name = waypoint->name;
  if (!catalog.insertWaypoint(waypoint.release()))
    return false;
  taken.insert(name);
  return true;
}
