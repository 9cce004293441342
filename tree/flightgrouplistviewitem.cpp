/*
 * Fills the row of a flight group from the group's current members. The rows do not follow later
 * changes by themselves; update() discards them and reads the group again.
 */
#include "tree/flightgrouplistviewitem.h"

#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "tree/flightlistviewitem.h"
#include "tree/objecttreeitemtype.h"

#include <QCoreApplication>

FlightGroupListViewItem::FlightGroupListViewItem(QTreeWidgetItem *parent, FlightGroup *group)
  : QTreeWidgetItem(parent, ObjectTreeItemType::FlightGroupItem)
  , group(group)
{
  createChildren();
}

void FlightGroupListViewItem::update()
{
  // Deletes the member rows first, as createChildren() would otherwise append a second set.
  qDeleteAll(takeChildren());
  createChildren();
}

void FlightGroupListViewItem::createChildren()
{
  if (!group)
    return;
  const QList<Flight *> flights = group->getFlightList();
  setText(0, group->getFileName());
  setText(1, QString::number(flights.size()) + QLatin1Char(' ')
               + QCoreApplication::translate("FlightGroupListViewItem", "Flights"));
  for (Flight *flight : flights) {
    auto *member = new FlightListViewItem(this, flight);
    // Replaces the flags of the flight item, so a member row cannot be selected, dragged or
    // checked.
    member->setFlags(Qt::ItemIsEnabled);
  }
}
