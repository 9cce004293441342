// Fuzz target of the SeeYou CUP reader: one file from memory. What it
// reads must come back from what it writes (positions to 1/1000 minute).
#include "waypointfuzzsetup.h"
#include "waypoints/cupfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  WaypointCatalog &catalog = input.catalog;
  CupFile::read(input.buffer, catalog);
  WaypointFuzz::checkRoundTrip(catalog, CupFile::write, CupFile::read, 5);
  return 0;
}
