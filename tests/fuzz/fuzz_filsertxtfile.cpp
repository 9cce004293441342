// Fuzz target of the Filser TXT reader: one file from memory.
#include "waypointfuzzsetup.h"
#include "waypoints/filsertxtfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  WaypointCatalog &catalog = input.catalog;
  WaypointCatalog::ReadReport report;
  FilserTxtFile::read(input.buffer, QStringLiteral("fuzz.txt"), catalog, report);
  return 0;
}
