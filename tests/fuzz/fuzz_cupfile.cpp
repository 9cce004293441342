// Fuzz target of the SeeYou CUP reader: one file from memory. What it
// reads must come back from what it writes (positions to 1/1000 minute),
// also with the file's own task section carried behind the end marker, as
// writing over the file carries it.
#include "waypointfuzzsetup.h"
#include "waypoints/cupfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  WaypointCatalog &catalog = input.catalog;
  CupFile::read(input.buffer, catalog);
  const QString tasks = CupFile::taskSection(input.bytes);
  const auto write = [&tasks](QIODevice &device, const QList<Waypoint *> &waypoints) {
    return CupFile::write(device, waypoints, tasks);
  };
  const auto read = [](QIODevice &device, WaypointCatalog &again) { return CupFile::read(device, again); };
  WaypointFuzz::checkRoundTrip(catalog, write, read, 5);
  return 0;
}
