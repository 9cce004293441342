/*
 * Fills a task's row and the rows below it from the task, at construction and again at update().
 * The waypoints go one level deeper, below a row that shows their number, each labelled with a
 * role that follows from its place in the list.
 */
#include "tree/tasklistviewitem.h"

#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "tree/objecttreeitemtype.h"
#include "base/picturecache.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
  return QCoreApplication::translate("TaskListViewItem", text);
}

QTreeWidgetItem *row(QTreeWidgetItem *parent, const QString &label, const QString &value)
{
  return ObjectTreeItemType::plainRow(parent, ObjectTreeItemType::TaskItem, label, value);
}

} // namespace

TaskListViewItem::TaskListViewItem(QTreeWidgetItem *parent, FlightTask *task)
  : QTreeWidgetItem(parent, ObjectTreeItemType::TaskItem)
  , task(task)
{
  createChildren();
  // The expanded state is kept by the tree, so it can be set only once the item belongs to one.
  if (treeWidget())
    setExpanded(true);
}

void TaskListViewItem::update()
{
  qDeleteAll(takeChildren());
  createChildren();
}

void TaskListViewItem::createChildren()
{
  // Without a task the item stays blank and has no rows.
  if (!task)
    return;
  setText(0, QFileInfo(task->getFileName()).fileName());
  setText(1, task->getPlanningTypeString());

  row(this, tr("Type"), task->getPlanningTypeString());
  row(this, tr("Distance"), task->getTaskDistanceString());
  row(this, tr("Points"), task->getPointsString());

  const QList<Waypoint *> points = task->getWPList();
  if (points.isEmpty())
    return;
  QTreeWidgetItem *list = row(this, tr("Waypoints"), tr("%1 waypoints in task").arg(points.size()));
  list->setIcon(0, PictureCache::get(QStringLiteral("waypoint_16.png")));
  const int count = int(points.size());
  for (int i = 0; i < count; ++i) {
    QString role;
    // The order of the tests decides in short lists. Five points give Takeoff, Start, Turnpoint,
    // Finish, Landing; with three, index 1 is also the last but one, yet it is named Start, so no
    // Finish appears.
    if (i == 0)
      role = tr("Takeoff");
    else if (i == 1)
      role = tr("Start");
    else if (i == count - 2)
      role = tr("Finish");
    else if (i == count - 1)
      role = tr("Landing");
    else
      role = tr("Turnpoint");
    QTreeWidgetItem *point = row(list, role, points.at(i)->name);
    point->setIcon(0, PictureCache::get(QStringLiteral("centerwaypoint_16.png")));
  }
  if (list->treeWidget())
    list->setExpanded(true);
}
