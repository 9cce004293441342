#include "waypoints/filserda4file.h"

#include "elements/waypoint.h"
#include "waypoints/da4taskrecord.h"
#include "waypoints/da4waypointrecord.h"
#include "waypoints/waypointcatalog.h"

#include <QDebug>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

DA4WaypointRecord::Layout recordLayout(const FilserDa4File::Layout &layout)
{
  return layout.recordSize == DA4WaypointRecord::Size ? DA4WaypointRecord::Layout::Packed
                                                      : DA4WaypointRecord::Layout::Old;
}

DA4WaypointRecord waypointRecord(QByteArray &image, const FilserDa4File::Layout &layout, int index)
{
  return DA4WaypointRecord(image.data() + index * layout.recordSize, recordLayout(layout));
}

QByteArray blankBlock()
{
  QByteArray block(FilserDa4File::BlockSize - 1, ' ');
  block.append('\0');
  return block;
}

} // namespace

std::optional<FilserDa4File::Layout> FilserDa4File::layoutOfSize(qint64 size)
{
  if (size == Packed.fileSize)
    return Packed;
  if (size == Old.fileSize)
    return Old;
  return std::nullopt;
}

bool FilserDa4File::read(QIODevice &device, WaypointCatalog &catalog, WaypointCatalog::ReadReport &report)
{
  QByteArray image = device.read(Old.fileSize + 1);
  const std::optional<Layout> layout = layoutOfSize(image.size());
  if (!layout)
    return false;
  report.records = true;
  report.emptyFile = true;
  for (int i = 0; i < MaxWaypoints; ++i) {
    const DA4WaypointRecord record = waypointRecord(image, *layout, i);
    if (record.isEmpty())
      continue;
    report.emptyFile = false;
    std::unique_ptr<Waypoint> waypoint = record.toWaypoint();
    if (!waypoint) {
      qWarning("DA4 Read (%d): Position out of range, ignoring it", i + 1);
      ++report.skipped;
      continue;
    }
    if (!catalog.insertWaypoint(waypoint.release()))
      break;
  }
  return true;
}

namespace {

// What the file written over holds, slot by slot.
struct OldFile
{
  FilserDa4File::Layout layout;
  QByteArray image;
  std::vector<std::unique_ptr<Waypoint>> points; // null for an empty or unreadable record
  std::vector<bool> empty;                        // an empty record: kept as it is
  std::vector<bool> usedByTask;

  OldFile(const FilserDa4File::Layout &layout, const QByteArray &bytes)
    : layout(layout), image(bytes), points(FilserDa4File::MaxWaypoints),
      empty(FilserDa4File::MaxWaypoints), usedByTask(FilserDa4File::MaxWaypoints)
  {
    for (int i = 0; i < FilserDa4File::MaxWaypoints; ++i) {
      const DA4WaypointRecord record = waypointRecord(image, layout, i);
      empty[i] = record.isEmpty();
      if (!empty[i])
        points[i] = record.toWaypoint();
    }
    for (int t = 0; t < FilserDa4File::MaxTasks; ++t) {
      const DA4TaskRecord record = task(t);
      for (int p = 0; p < DA4TaskRecord::MaxPoints; ++p) {
        if (record.isUsed(p) && record.waypointIndex(p) < FilserDa4File::MaxWaypoints)
          usedByTask[record.waypointIndex(p)] = true;
      }
    }
  }

  DA4TaskRecord task(int t)
  {
    return DA4TaskRecord(image.data() + layout.taskOffset + t * DA4TaskRecord::Size);
  }
  QByteArray block(int t) const
  {
    return image.mid(layout.blockOffset + t * FilserDa4File::BlockSize, FilserDa4File::BlockSize);
  }
};

// The name a waypoint has in a record.
QString recordName(const Waypoint &waypoint)
{
  char scratch[DA4WaypointRecord::Size];
  DA4WaypointRecord record(scratch);
  record.clear();
  record.setName(waypoint.name);
  return record.name();
}

// Whether the record of the old file at index already holds the waypoint.
bool holds(OldFile &old, int index, const Waypoint &waypoint)
{
  QByteArray copy = old.image.mid(index * old.layout.recordSize, old.layout.recordSize);
  return !DA4WaypointRecord(copy.data(), recordLayout(old.layout)).update(waypoint);
}

// The slots of the old file's records that the waypoints were read from:
// the same name holding the same values first, then the same name, then the
// same position; -1 for a new waypoint.
std::vector<int> oldSlots(OldFile &old, const QList<Waypoint *> &waypoints, int count)
{
  QHash<QString, QList<int>> byName;
  QHash<QPair<int, int>, QList<int>> byPosition;
  for (int i = 0; i < FilserDa4File::MaxWaypoints; ++i) {
    if (!old.points[i])
      continue;
    byName[recordName(*old.points[i])].append(i);
    byPosition[{old.points[i]->position.lat(), old.points[i]->position.lon()}].append(i);
  }
  std::vector<int> slot(std::size_t(count), -1);
  std::vector<bool> taken(FilserDa4File::MaxWaypoints);
  std::vector<QString> names(static_cast<std::size_t>(count));
  for (int w = 0; w < count; ++w)
    names[std::size_t(w)] = recordName(*waypoints.at(w));

  const auto place = [&](const QList<int> &candidates, int w, bool sameValues) {
    for (const int i : candidates) {
      if (taken[std::size_t(i)] || (sameValues && !holds(old, i, *waypoints.at(w))))
        continue;
      taken[std::size_t(i)] = true;
      slot[std::size_t(w)] = i;
      return;
    }
  };
  for (const bool sameValues : {true, false}) {
    for (int w = 0; w < count; ++w) {
      if (slot[std::size_t(w)] < 0)
        place(byName.value(names[std::size_t(w)]), w, sameValues);
    }
  }
  for (int w = 0; w < count; ++w) {
    if (slot[std::size_t(w)] < 0) {
      const WGSPoint &position = waypoints.at(w)->position;
      place(byPosition.value({position.lat(), position.lon()}), w, false);
    }
  }
  return slot;
}

} // namespace

FilserDa4File::Plan FilserDa4File::plan(const QByteArray &previous, const QList<Waypoint *> &waypoints)
{
  Plan plan;
  plan.bytes = QByteArray(Packed.fileSize, '\0');
  const int count = int(std::min<qsizetype>(waypoints.size(), MaxWaypoints));
  const std::optional<Layout> layout = layoutOfSize(previous.size());
  if (!layout) {
    for (int w = 0; w < count; ++w) {
      DA4WaypointRecord record = waypointRecord(plan.bytes, Packed, w);
      record.fromWaypoint(*waypoints.at(w));
    }
    const QByteArray blocks = blankBlock().repeated(MaxTasks);
    std::copy(blocks.constBegin(), blocks.constEnd(), plan.bytes.begin() + Packed.blockOffset);
    return plan;
  }

  OldFile old(*layout, previous);
  const bool packed = layout->recordSize == Packed.recordSize;
  // Empty records of the old layout cannot keep their bytes: they are zero.
  if (packed)
    std::copy(previous.constBegin(), previous.constBegin() + Packed.blockOffset + MaxTasks * BlockSize,
              plan.bytes.begin());

  // Slot by slot: the waypoint it holds now (-1 none); whether it holds the
  // waypoint it held.
  std::vector<int> holder(MaxWaypoints, -1);
  std::vector<bool> same(MaxWaypoints, false);
  const std::vector<int> readFrom = oldSlots(old, waypoints, count);
  for (int w = 0; w < count; ++w) {
    const int i = readFrom[std::size_t(w)];
    if (i < 0)
      continue;
    holder[std::size_t(i)] = w;
    same[std::size_t(i)] = true;
  }
  // A new waypoint takes the first free slot after the one before it in the
  // list, one that no task of the old file uses if there is one.
  int last = -1;
  for (int w = 0; w < count; ++w) {
    if (readFrom[std::size_t(w)] >= 0) {
      last = readFrom[std::size_t(w)];
      continue;
    }
    // The first slot after the last one that fits, -1 for none.
    const auto firstAfter = [&](const auto &fits) {
      for (int step = 1; step <= MaxWaypoints; ++step) {
        const int i = (last + step) % MaxWaypoints;
        if (fits(i))
          return i;
      }
      return -1;
    };
    const auto isFree = [&](int i) { return holder[std::size_t(i)] < 0 && !old.points[std::size_t(i)]; };
    int chosen = firstAfter([&](int i) { return isFree(i) && !old.usedByTask[std::size_t(i)]; });
    if (chosen < 0)
      chosen = firstAfter(isFree);
    // Every slot not free holds one of the other waypoints or one of the
    // old file's records that no waypoint took: that record goes.
    if (chosen < 0)
      chosen = firstAfter([&](int i) { return holder[std::size_t(i)] < 0; });
    holder[std::size_t(chosen)] = w;
    last = chosen;
  }

  for (int i = 0; i < MaxWaypoints; ++i) {
    DA4WaypointRecord record = waypointRecord(plan.bytes, Packed, i);
    const int w = holder[std::size_t(i)];
    if (w >= 0 && same[std::size_t(i)] && packed)
      record.update(*waypoints.at(w));
    else if (w >= 0) {
      record.clear();
      record.fromWaypoint(*waypoints.at(w));
    } else if (!old.empty[std::size_t(i)] || !packed) {
      record.clear(); // its waypoint is gone
    }
  }

  // A task is kept when every point it uses is still where it was (or an
  // empty record that stays empty, or no record at all); a lost one's block
  // becomes that of an unused task.
  QByteArray unusedBlock = blankBlock();
  for (int t = 0; t < MaxTasks; ++t) {
    if (old.task(t).isEmpty()) {
      unusedBlock = old.block(t);
      break;
    }
  }
  for (int t = 0; t < MaxTasks; ++t) {
    const DA4TaskRecord oldTask = old.task(t);
    bool kept = true;
    for (int p = 0; p < DA4TaskRecord::MaxPoints && kept; ++p) {
      if (!oldTask.isUsed(p))
        continue;
      const int i = oldTask.waypointIndex(p);
      kept = i >= MaxWaypoints || same[std::size_t(i)] ||
             (old.empty[std::size_t(i)] && holder[std::size_t(i)] < 0);
    }
    char *task = plan.bytes.data() + Packed.taskOffset + t * DA4TaskRecord::Size;
    char *block = plan.bytes.data() + Packed.blockOffset + t * BlockSize;
    if (kept) {
      std::memcpy(task, old.image.constData() + layout->taskOffset + t * DA4TaskRecord::Size, DA4TaskRecord::Size);
      std::memcpy(block, old.image.constData() + layout->blockOffset + t * BlockSize, BlockSize);
      continue;
    }
    ++plan.lost;
    DA4TaskRecord(task).clear();
    std::memcpy(block, unusedBlock.constData(), BlockSize);
  }
  return plan;
}

bool FilserDa4File::write(QIODevice &device, const Plan &plan)
{
  return plan.bytes.size() == Packed.fileSize && device.write(plan.bytes) == plan.bytes.size();
}
