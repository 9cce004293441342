#pragma once

#include <QTreeWidgetItem>

class FlightGroup;

// The row of a flight group in the object tree: its name and the number of
// its flights, with one flight item per member. The group is not owned.
class FlightGroupListViewItem : public QTreeWidgetItem
{
public:
  FlightGroupListViewItem(QTreeWidgetItem *parent, FlightGroup *group);

  FlightGroup *getGroup() const { return group; }

  void update();

private:
  void createChildren();

  FlightGroup *group;
};
