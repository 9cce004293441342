#pragma once

#include <QTreeWidgetItem>

// The type number of every row of the object tree, shared by the tree and
// its items.
namespace ObjectTreeItemType {
enum Type : int {
  FlightsRoot = 1,
  GroupsRoot = 2,
  TasksRoot = 3,
  FlightItem = QTreeWidgetItem::UserType + 1,      // 10001
  FlightGroupItem = QTreeWidgetItem::UserType + 2, // 10002
  TaskItem = QTreeWidgetItem::UserType + 3,        // 10003
  AirspaceListItem = QTreeWidgetItem::UserType + 8, // 10008
  AirspaceFlagItem = QTreeWidgetItem::UserType + 9  // 10009
};
} // namespace ObjectTreeItemType
