// Fuzz target of the Filser TXT reader: one file from memory.
#include "waypointfuzzsetup.h"
#include "waypoints/filsertxtfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = WaypointFuzz::setUp();
  (void)ready;
  QByteArray bytes = WaypointFuzz::bytesOf(data, size);
  WaypointFuzz::Input input(bytes);
  WaypointCatalog catalog(QStringLiteral("/nonexistent/fuzz.tevrawp"));
  FilserTxtFile::read(input.buffer, QStringLiteral("fuzz.txt"), catalog);
  return 0;
}
