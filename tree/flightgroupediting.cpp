/*
 * Fills a selection dialog with the open flights, runs it through the user interaction and turns
 * the choice into a new group or into the members of the current one. Nothing changes until the
 * dialog is accepted.
 */
#include "tree/flightgroupediting.h"

#include "base/userinteraction.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "tree/flightselectiondialog.h"
#include "mapdata/mapcontents.h"

#include <QCoreApplication>

namespace {

// Elements that are not flights, such as groups, are dropped; the order of the rest is kept.
QList<Flight *> flightsOf(const QList<BaseFlightElement *> &elements)
{
  QList<Flight *> flights;
  for (BaseFlightElement *element : elements)
    if (auto *flight = dynamic_cast<Flight *>(element))
      flights.append(flight);
  return flights;
}

} // namespace

bool FlightGroupEditing::newFlightGroup(MapContents &contents)
{
  static int groupCounter = 1;
  FlightSelectionDialog dialog(UserInteraction::parentWindow());
  for (BaseFlightElement *element : contents.getFlightList())
    if (element->getTypeID() == int(MapElementType::Flight))
      dialog.availableFlights.append(element);
  if (UserInteraction::instance().execDialog(dialog) != QDialog::Accepted)
    return false;
  const QString name =
    QCoreApplication::translate("MapContents", "Group-%1").arg(groupCounter++, 3, 10, QLatin1Char('0'));
  contents.appendFlight(std::make_unique<FlightGroup>(flightsOf(dialog.selectedFlights), name));
  return true;
}

bool FlightGroupEditing::editFlightGroup(MapContents &contents)
{
  auto *group = dynamic_cast<FlightGroup *>(contents.getFlight());
  if (!group)
    return false;
  FlightSelectionDialog dialog(UserInteraction::parentWindow());
  const QList<Flight *> members = group->getFlightList();
  for (Flight *flight : members)
    dialog.selectedFlights.append(flight);
  // Members are left out, so that no flight stands on both sides of the dialog.
  for (BaseFlightElement *element : contents.getFlightList())
    if (auto *flight = dynamic_cast<Flight *>(element); flight && !members.contains(flight))
      dialog.availableFlights.append(flight);
  if (UserInteraction::instance().execDialog(dialog) != QDialog::Accepted)
    return false;
  group->setFlightList(flightsOf(dialog.selectedFlights));
  // The same group stays current and only its members differ, so the signal has to be sent by
  // hand.
  emit contents.currentFlightChanged();
  return true;
}
