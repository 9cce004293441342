// Fuzz target of the Filser DA4 reader: one file from memory, in the packed
// layout of the recorders (an input of another size is cut or filled with
// zeros to it; one of the old size is read as it is). The same bytes serve
// as the old file written over, which a save of what was read gives back
// byte for byte.
#include "waypointfuzzsetup.h"
#include "waypoints/da4waypointrecord.h"
#include "waypoints/filserda4file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  if (input.bytes.size() != FilserDa4File::OldFileSize) {
    if (input.bytes.size() < FilserDa4File::FileSize)
      input.bytes.append(FilserDa4File::FileSize - input.bytes.size(), '\0');
    input.bytes.truncate(FilserDa4File::FileSize);
    input.buffer.close();
    input.buffer.setBuffer(&input.bytes);
    input.buffer.open(QIODevice::ReadOnly);
  }
  WaypointCatalog &catalog = input.catalog;
  WaypointCatalog::ReadReport report;
  if (!FilserDa4File::read(input.buffer, catalog, report))
    std::abort();
  const FilserDa4File::Plan plan = FilserDa4File::plan(input.bytes, catalog.getWaypointList());
  QByteArray written;
  QBuffer out(&written);
  out.open(QIODevice::WriteOnly);
  if (!FilserDa4File::write(out, plan) || written.size() != FilserDa4File::FileSize)
    std::abort();
  // A packed file whose every record went in unchanged is written back as
  // it was read.
  int records = 0;
  if (input.bytes.size() == FilserDa4File::FileSize && report.skipped == 0) {
    for (int i = 0; i < FilserDa4File::MaxWaypoints; ++i)
      records += DA4WaypointRecord(input.bytes.data() + i * DA4WaypointRecord::Size).isEmpty() ? 0 : 1;
    if (records == catalog.count() && (plan.lost != 0 || written != input.bytes))
      std::abort();
  }
  return 0;
}
