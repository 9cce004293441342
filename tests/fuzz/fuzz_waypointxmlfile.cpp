// Fuzz target of the native XML reader: one file from memory. What it
// reads must come back from what it writes.
#include "waypointfuzzsetup.h"
#include "waypoints/waypointxmlfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  WaypointCatalog &catalog = input.catalog;
  WaypointCatalog::ReadReport report;
  if (WaypointXmlFile::read(input.buffer, QStringLiteral("fuzz.tevrawp"), catalog, report))
    WaypointFuzz::checkRoundTrip(
      catalog, [](QIODevice &out, const QList<Waypoint *> &list) { return WaypointXmlFile::write(out, list, QStringLiteral("fuzz")); },
      [](QIODevice &in, WaypointCatalog &again) {
        WaypointCatalog::ReadReport againReport;
        WaypointXmlFile::read(in, QStringLiteral("again"), again, againReport);
      },
      0);
  return 0;
}
