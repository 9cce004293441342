#pragma once

#include <QTreeWidgetItem>

class Flight;

// The row of a flight in the object tree: file, date and pilot, with rows of
// the recorder header, points and distance, the recorder node, the declared
// task, the airspace contacts and, once optimised, the optimised task. The
// flight is not owned.
class FlightListViewItem : public QTreeWidgetItem
{
public:
  FlightListViewItem(QTreeWidgetItem *parent, Flight *flight);

  Flight *getFlight() const { return flight; }

  // Drops the rows and builds them again.
  void update();
  // Shows the whole flight between the map's cursors and in the evaluation
  // window.
  void activate();

private:
  void createChildren();

  Flight *flight;
};
