#pragma once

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
