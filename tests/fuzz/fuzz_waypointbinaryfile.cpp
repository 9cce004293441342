// Fuzz target of the binary point file reader: one file from memory. What it
// reads must come back from what it writes.
#include "waypointfuzzsetup.h"
#include "waypoints/waypointbinaryfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = WaypointFuzz::setUp();
  (void)ready;
  QByteArray bytes = WaypointFuzz::bytesOf(data, size);
  WaypointFuzz::Input input(bytes);
  WaypointCatalog catalog(QStringLiteral("/nonexistent/fuzz.tevrawp"));
  if (WaypointBinaryFile::read(input.buffer, catalog))
    WaypointFuzz::checkRoundTrip(catalog, WaypointBinaryFile::write,
                                 [](QIODevice &in, WaypointCatalog &again) { WaypointBinaryFile::read(in, again); }, 0);
  return 0;
}
