// Fuzz target of the SeeYou CUP reader: one file from memory. What it
// reads must come back from what it writes.
#include "waypointfuzzsetup.h"
#include "waypoints/cupfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = WaypointFuzz::setUp();
  (void)ready;
  QByteArray bytes = WaypointFuzz::bytesOf(data, size);
  WaypointFuzz::Input input(bytes);
  WaypointCatalog catalog(QStringLiteral("/nonexistent/fuzz.tevrawp"));
  CupFile::read(input.buffer, catalog);
  WaypointFuzz::checkRoundTrip(catalog, CupFile::write, CupFile::read, 0);
  return 0;
}
