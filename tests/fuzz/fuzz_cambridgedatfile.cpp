// Fuzz target of the Cambridge DAT reader: one file from memory. What
// it reads must come back from what it writes (positions to 1/1000 minute).
#include "waypointfuzzsetup.h"
#include "waypoints/cambridgedatfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  WaypointCatalog &catalog = input.catalog;
  CambridgeDatFile::read(input.buffer, catalog);
  WaypointFuzz::checkRoundTrip(
    catalog, [](QIODevice &out, const QList<Waypoint *> &list) { return CambridgeDatFile::write(out, list, QString()); },
    [](QIODevice &in, WaypointCatalog &again) { return CambridgeDatFile::read(in, again); }, 5);
  return 0;
}
