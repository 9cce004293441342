#pragma once

#include <QTreeWidgetItem>

class FlightTask;

// The row of a task in the object tree: its name and planning type, with
// rows of type, distance, points and the task points below. The task is not
// owned.
class TaskListViewItem : public QTreeWidgetItem
{
public:
  TaskListViewItem(QTreeWidgetItem *parent, FlightTask *task);

  FlightTask *getTask() const { return task; }

  // Drops the rows and builds them again, with the item's own texts.
  void update();

private:
  void createChildren();

  FlightTask *task;
};
