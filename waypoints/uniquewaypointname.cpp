#include "waypoints/uniquewaypointname.h"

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
