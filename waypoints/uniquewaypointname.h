#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class Waypoint;
class WaypointCatalog;

// The names of one reading of a file whose names may clash: a taken name
// gets its end replaced by 0, 1, ... 99 (TEST, TES0, TES1); after 100 tries
// the last one stands.
class UniqueWaypointName
{
public:
  static QString make(const QString &name, const QSet<QString> &taken);
  // The same with a test of a name and a number of tries.
  static QString make(const QString &name, const std::function<bool(const QString &)> &taken, int tries);
  // Gives the waypoint a name not in taken, inserts it into the catalogue
  // and records its name; false when the catalogue refused it.
  static bool insertRenamed(std::unique_ptr<Waypoint> waypoint, WaypointCatalog &catalog, QSet<QString> &taken);
};
