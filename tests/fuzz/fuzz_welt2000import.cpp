// Fuzz target of the Welt2000 import: one file from memory.
#include "waypointfuzzsetup.h"
#include "waypoints/welt2000import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  WaypointCatalog &catalog = input.catalog;
  // The first byte picks the countries: all of the set, or only DE.
  static const QSet<QString> all{QStringLiteral("DE"), QStringLiteral("AT"), QStringLiteral("FR"), QStringLiteral("CH")};
  const Welt2000Import::Counts counts =
    Welt2000Import::read(input.buffer, size > 0 && (data[0] & 1) ? all : QSet<QString>{QStringLiteral("DE")}, catalog);
  if (counts.records == 0 && catalog.count() > 0)
    std::abort(); // a waypoint comes from a record only
  return 0;
}
