#include "waypoints/uniquewaypointname.h"

QString UniqueWaypointName::make(const QString &name, const QSet<QString> &taken)
{
  QString result = name;
  for (int i = 0; i < 100 && taken.contains(result); ++i) {
    const QString digits = QString::number(i);
    const qsizetype keep = name.size() - digits.size();
    result = (keep < 0 ? name : name.left(keep)) + digits;
  }
  return result;
}
