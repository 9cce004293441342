// Fuzz target of the Filser DA4 reader: one file from memory. The same bytes
// serve as the old file whose tasks a save keeps.
#include "waypointfuzzsetup.h"
#include "waypoints/filserda4file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = WaypointFuzz::setUp();
  (void)ready;
  QByteArray bytes = WaypointFuzz::bytesOf(data, size);
  WaypointFuzz::Input input(bytes);
  WaypointCatalog catalog(QStringLiteral("/nonexistent/fuzz.tevrawp"));
  FilserDa4File::read(input.buffer, catalog);
  FilserDa4File::planTasks(bytes, catalog.getWaypointList());
  return 0;
}
