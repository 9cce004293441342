// Fuzz target of the Filser DA4 reader: one file from memory, in the packed
// layout of the recorders (an input of another size is cut or filled with
// zeros to it; one of the old size is read as it is). The same bytes serve
// as the old file whose tasks a save keeps.
#include "waypointfuzzsetup.h"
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
  const FilserDa4File::TaskPlan tasks = FilserDa4File::planTasks(input.bytes, catalog.getWaypointList());
  QByteArray written;
  QBuffer out(&written);
  out.open(QIODevice::WriteOnly);
  if (!FilserDa4File::write(out, catalog.getWaypointList(), tasks) || written.size() != FilserDa4File::FileSize)
    std::abort();
  return 0;
}
