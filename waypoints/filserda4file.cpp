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

QByteArray readImage(QIODevice &device)
{
  QByteArray image = device.read(FilserDa4File::ImageSize);
  if (image.size() < FilserDa4File::ImageSize)
    image.append(FilserDa4File::ImageSize - image.size(), '\0');
  return image;
}

char *waypointRecord(QByteArray &image, int index)
{
  return image.data() + index * DA4WaypointRecord::Size;
}

char *taskRecord(QByteArray &records, int index)
{
  return records.data() + index * DA4TaskRecord::Size;
}

} // namespace

void FilserDa4File::read(QIODevice &device, WaypointCatalog &catalog)
{
  QByteArray image = readImage(device);
  for (int i = 0; i < MaxWaypoints; ++i) {
    const DA4WaypointRecord record(waypointRecord(image, i));
    if (record.isEmpty())
      continue;
    std::unique_ptr<Waypoint> waypoint = record.toWaypoint();
    if (!waypoint) {
      qWarning("DA4 Read (%d): Position out of range, ignoring it", i + 1);
      continue;
    }
    if (!catalog.insertWaypoint(waypoint.release()))
      break;
  }
}

FilserDa4File::TaskPlan FilserDa4File::planTasks(const QByteArray &previous, const QList<Waypoint *> &waypoints)
{
  TaskPlan plan;
  plan.records = QByteArray(MaxTasks * DA4TaskRecord::Size, '\0');
  if (previous.isEmpty())
    return plan;
  QByteArray image = previous.left(ImageSize);
  image.append(ImageSize - image.size(), '\0');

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
    const DA4TaskRecord oldTask(image.data() + TaskOffset + t * DA4TaskRecord::Size);
    if (oldTask.isEmpty())
      continue;
    QByteArray task(image.constData() + TaskOffset + t * DA4TaskRecord::Size, DA4TaskRecord::Size);
    DA4TaskRecord newTask(task.data());
    bool complete = true;
    for (int p = 0; p < DA4TaskRecord::MaxPoints && complete; ++p) {
      if (!oldTask.isUsed(p))
        continue;
      const int oldIndex = oldTask.waypointIndex(p);
      complete = oldIndex < MaxWaypoints;
      if (!complete)
        break;
      const DA4WaypointRecord oldPoint(waypointRecord(image, oldIndex));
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
    ++plan.kept;
  }
  return plan;
}

bool FilserDa4File::write(QIODevice &device, const QList<Waypoint *> &waypoints, const TaskPlan &tasks)
{
  if (waypoints.size() > MaxWaypoints)
    return false;
  QByteArray image(ImageSize, '\0');
  for (int i = 0; i < waypoints.size(); ++i) {
    DA4WaypointRecord record(waypointRecord(image, i));
    record.clear();
    record.fromWaypoint(*waypoints.at(i));
  }
  if (tasks.records.size() == MaxTasks * DA4TaskRecord::Size)
    std::copy(tasks.records.constBegin(), tasks.records.constEnd(), image.begin() + TaskOffset);

  QByteArray block(36, ' ');
  block.append('\0');
  QByteArray bytes = image;
  for (int i = 0; i < 100; ++i)
    bytes.append(block);
  return device.write(bytes) == bytes.size();
}
