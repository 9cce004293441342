#pragma once

#include "flights/airspaceintersection.h"

#include <QTreeWidgetItem>

class Flight;

// The airspace contacts of a flight in the object tree: the QNH of the
// check, then per run of fixes inside one airspace a red row with its name
// and five detail rows. The flight is not owned.
class AirSpaceListViewItem : public QTreeWidgetItem
{
public:
  // One run: every row of it carries the run, so clicking any of them
  // shows it.
  class AirSpaceFlagListViewItem : public QTreeWidgetItem
  {
  public:
    AirSpaceFlagListViewItem(QTreeWidgetItem *parent, const QString &label, const QString &value,
                             const AirspaceIntersection &intersection, Flight *flight);

    Flight *getFlight() const { return flight; }
    const AirspaceIntersection &getIntersection() const { return intersection; }

    // Shows the run between the cursors of the evaluation window and the map.
    void activate();

  private:
    AirspaceIntersection intersection;
    Flight *flight;
  };

  AirSpaceListViewItem(QTreeWidgetItem *parent, Flight *flight);

  void update();

private:
  void createChildren();

  Flight *flight;
};
