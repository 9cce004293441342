#include "waypoints/filserda4file.h"

#include "elements/waypoint.h"
#include "waypoints/da4taskrecord.h"
#include "waypoints/da4waypointrecord.h"
#include "waypoints/waypointcatalog.h"

#include <QDebug>
#include <QHash>
#include <QIODevice>

#include <algorithm>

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

char *taskRecord(QByteArray &records, int index)
{
  return records.data() + index * DA4TaskRecord::Size;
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

FilserDa4File::TaskPlan FilserDa4File::planTasks(const QByteArray &previous, const QList<Waypoint *> &waypoints)
{
  TaskPlan plan;
  plan.records = QByteArray(TaskSize, '\0');
  plan.blocks = blankBlock().repeated(MaxTasks);
  const std::optional<Layout> layout = layoutOfSize(previous.size());
  if (!layout)
    return plan;
  QByteArray image = previous;

  // Each name as a record of the new file holds it: the first waypoint of
  // a name wins.
  QHash<QString, int> newIndex;
  const int count = int(std::min<qsizetype>(waypoints.size(), MaxWaypoints));
  char scratch[DA4WaypointRecord::Size];
  for (int i = 0; i < count; ++i) {
    DA4WaypointRecord record(scratch);
    record.clear();
    record.setName(waypoints.at(i)->name);
    const QString name = record.name();
    if (!newIndex.contains(name))
      newIndex.insert(name, i);
  }

  for (int t = 0; t < MaxTasks; ++t) {
    const int at = layout->taskOffset + t * DA4TaskRecord::Size;
    const DA4TaskRecord oldTask(image.data() + at);
    if (oldTask.isEmpty())
      continue;
    QByteArray task(image.constData() + at, DA4TaskRecord::Size);
    DA4TaskRecord newTask(task.data());
    bool complete = true;
    for (int p = 0; p < DA4TaskRecord::MaxPoints && complete; ++p) {
      if (!oldTask.isUsed(p))
        continue;
      const int oldIndex = oldTask.waypointIndex(p);
      complete = oldIndex < MaxWaypoints;
      if (!complete)
        break;
      const DA4WaypointRecord oldPoint = waypointRecord(image, *layout, oldIndex);
      const auto found = newIndex.constFind(oldPoint.name());
      complete = !oldPoint.isEmpty() && found != newIndex.constEnd();
      if (complete)
        newTask.setWaypoint(p, found.value());
    }
    if (!complete) {
      ++plan.lost;
      continue;
    }
    std::copy(task.constBegin(), task.constEnd(), taskRecord(plan.records, plan.kept));
    const auto block = image.constBegin() + layout->blockOffset + t * BlockSize;
    std::copy(block, block + BlockSize, plan.blocks.begin() + plan.kept * BlockSize);
    ++plan.kept;
  }
  return plan;
}

bool FilserDa4File::write(QIODevice &device, const QList<Waypoint *> &waypoints, const TaskPlan &tasks)
{
  if (waypoints.size() > MaxWaypoints)
    return false;
  QByteArray bytes(Packed.fileSize, '\0');
  for (int i = 0; i < waypoints.size(); ++i) {
    DA4WaypointRecord record = waypointRecord(bytes, Packed, i);
    record.clear();
    record.fromWaypoint(*waypoints.at(i));
  }
  if (tasks.records.size() == TaskSize)
    std::copy(tasks.records.constBegin(), tasks.records.constEnd(), bytes.begin() + Packed.taskOffset);
  const QByteArray blocks = tasks.blocks.size() == MaxTasks * BlockSize ? tasks.blocks
                                                                        : blankBlock().repeated(MaxTasks);
  std::copy(blocks.constBegin(), blocks.constEnd(), bytes.begin() + Packed.blockOffset);
  return device.write(bytes) == bytes.size();
}
