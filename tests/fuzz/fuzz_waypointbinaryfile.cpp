// Fuzz target of the binary point file reader: one file from memory. What it
// reads must come back from what it writes.
#include "waypointfuzzsetup.h"
#include "waypoints/waypointbinaryfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  WaypointCatalog &catalog = input.catalog;
  WaypointCatalog::ReadReport report;
  if (WaypointBinaryFile::read(input.buffer, catalog, report))
    WaypointFuzz::checkRoundTrip(catalog, WaypointBinaryFile::write,
                                 [](QIODevice &in, WaypointCatalog &again) {
                                   WaypointCatalog::ReadReport againReport;
                                   WaypointBinaryFile::read(in, again, againReport);
                                 },
                                 0);
  return 0;
}
