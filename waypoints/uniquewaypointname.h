#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class Waypoint;
class WaypointCatalog;

// The names of one reading of a file whose names may clash: a taken name
// gets its end replaced by a counter 0, 1, ... (TEST, TES0, TES1, ... TE10,
// ... T100, then TEST1000 and longer), which never runs out.
class UniqueWaypointName
{
public:
  // The names of the catalogue are taken.
  explicit UniqueWaypointName(const WaypointCatalog &catalog);

  // name when it is free, else the first free candidate; the same as the
  // plain make() with the names taken so far, without trying again the
  // candidates an earlier call found taken.
  QString make(const QString &name);

  // Gives the waypoint a free name, inserts it into the catalogue and
  // takes its name; false when the catalogue refused it.
  bool insertRenamed(std::unique_ptr<Waypoint> waypoint, WaypointCatalog &catalog);

  // The candidate of counter i for name.
  static QString candidate(const QString &name, qint64 i);
  // The plain form: candidates 0, 1, ... until one is free, at most tries
  // of them (-1 for no limit; after the last try that candidate stands).
  static QString make(const QString &name, const std::function<bool(const QString &)> &taken, qint64 tries = -1);

private:
  QSet<QString> taken;
  QHash<QString, qint64> nextCounter; // per name: the counter to try first
};
