#pragma once

#include <QString>
#include <QTreeWidgetItem>

// The type number of every row of the object tree, shared by the tree and
// its items.
namespace ObjectTreeItemType {
enum Type : int {
  FlightsRoot = 1,
  GroupsRoot = 2,
  TasksRoot = 3,
  FlightItem = 10001,
  FlightGroupItem = 10002,
  TaskItem = 10003,
  AirspaceListItem = 10008,
  AirspaceFlagItem = 10009
};
} // namespace ObjectTreeItemType

namespace ObjectTreeItemType {
// A plain row of two texts below an item: the given type, only enabled (it
// can be clicked, not selected); owned by its parent.
inline QTreeWidgetItem *plainRow(QTreeWidgetItem *parent, int type, const QString &label, const QString &value)
{
  auto *item = new QTreeWidgetItem(parent, type);
  item->setText(0, label);
  item->setText(1, value);
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}
} // namespace ObjectTreeItemType
