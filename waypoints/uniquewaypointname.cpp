#include "waypoints/uniquewaypointname.h"

#include "elements/waypoint.h"
#include "waypoints/waypointcatalog.h"

QString UniqueWaypointName::make(const QString &name, const QSet<QString> &taken)
{
  return make(name, [&taken](const QString &candidate) { return taken.contains(candidate); }, 100);
}

QString UniqueWaypointName::make(const QString &name, const std::function<bool(const QString &)> &taken, int tries)
{
  QString result = name;
  for (int i = 0; i < tries && taken(result); ++i) {
    const QString digits = QString::number(i);
    const qsizetype keep = name.size() - digits.size();
    result = (keep < 0 ? name : name.left(keep)) + digits;
  }
  return result;
}

bool UniqueWaypointName::insertRenamed(std::unique_ptr<Waypoint> waypoint, WaypointCatalog &catalog,
                                       QSet<QString> &taken)
{
  waypoint->name = make(waypoint->name, taken);
  const QString name = waypoint->name;
  if (!catalog.insertWaypoint(waypoint.release()))
    return false;
  taken.insert(name);
  return true;
}
