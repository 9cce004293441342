// Fuzz target of the Filser DA4 reader: one file from memory. The same bytes
// serve as the old file whose tasks a save keeps.
#include "waypointfuzzsetup.h"
#include "waypoints/filserda4file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  WaypointCatalog &catalog = input.catalog;
  FilserDa4File::read(input.buffer, catalog);
  FilserDa4File::planTasks(input.bytes, catalog.getWaypointList());
  return 0;
}
