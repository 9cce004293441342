/*
 * Builds the rows that list the airspace contacts of a flight and lets a row show its run on the
 * map. createChildren() reads the runs from the flight and makes a head row for each, with detail
 * rows below it. Each of these rows keeps the run and the flight, so activate() can look up the
 * two end points and pass them to the evaluation hook and the map. The rows are a snapshot: after
 * the flight changes, update() has to rebuild them.
 */
#include "tree/airspacelistviewitem.h"

#include "elements/airspace.h"
#include "flights/flight.h"
#include "tree/flightviewhooks.h"
#include "tree/objecttreeitemtype.h"
#include "geo/altitude.h"
#include "mapview/map.h"

#include <QBrush>
#include <QCoreApplication>
#include <QDateTime>

namespace {

// QTreeWidgetItem is no QObject and has no tr() of its own, so the translation context is named
// here.
QString tr(const char *text)
{
  return QCoreApplication::translate("AirSpaceListViewItem", text);
}

QString fixText(const FlightPoint &fix)
{
  return QDateTime::fromSecsSinceEpoch(fix.time, Qt::UTC).toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"))
         + tr(" at ") + Altitude::getText(fix.mslAltitude(), true, 0);
}

// Seconds as a time of day from 00:00:00; a day or more wraps.
QString durationText(qint64 seconds)
{
  const qint64 day = 24 * 3600;
  // The remainder of a negative number is negative in C++, so a day is added and the remainder
  // taken again: -60 becomes 86340, shown as 23:59:00. 90000 seconds show as 01:00:00.
  seconds = ((seconds % day) + day) % day;
  return QString::asprintf("%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
}

QTreeWidgetItem *plainRow(QTreeWidgetItem *parent, const QString &label, const QString &value)
{
  return ObjectTreeItemType::plainRow(parent, ObjectTreeItemType::AirspaceListItem, label, value);
}

} // namespace

AirSpaceListViewItem::AirSpaceFlagListViewItem::AirSpaceFlagListViewItem(QTreeWidgetItem *parent,
                                                                         const QString &label,
                                                                         const QString &value,
                                                                         const AirspaceIntersection &intersection,
                                                                         Flight *flight)
  : QTreeWidgetItem(parent, ObjectTreeItemType::AirspaceFlagItem)
  , intersection(intersection)
  , flight(flight)
{
  setText(0, label);
  setText(1, value);
  // Enabled only: the row can be clicked but not selected.
  setFlags(Qt::ItemIsEnabled);
  const QBrush red(Qt::red, Qt::SolidPattern);
  setForeground(0, red);
  setForeground(1, red);
}

void AirSpaceListViewItem::AirSpaceFlagListViewItem::activate()
{
  if (!flight)
    return;
  // The run holds indices, not points. They have to fit the flight as it is at the time of the
  // click.
  const FlightPoint first = flight->getPoint(intersection.firstIndex);
  const FlightPoint last = flight->getPoint(intersection.lastIndex);
  // The hook and the map are both optional, and each is served without the other.
  if (auto &hook = FlightViewHooks::evaluationCursors())
    hook(first.time, last.time);
  if (globalMap)
    globalMap->slotDrawCursor(first.mapPosition, last.mapPosition);
}

AirSpaceListViewItem::AirSpaceListViewItem(QTreeWidgetItem *parent, Flight *flight)
  : QTreeWidgetItem(parent, ObjectTreeItemType::AirspaceListItem)
  , flight(flight)
{
  createChildren();
  // Expansion is kept by the view, so it can only be set once the item is in a tree.
  if (treeWidget())
    setExpanded(true);
}

void AirSpaceListViewItem::update()
{
  // createChildren() only appends, so the old rows have to go first. Pointers to them are invalid
  // afterwards.
  qDeleteAll(takeChildren());
  createChildren();
}

void AirSpaceListViewItem::createChildren()
{
  if (!flight)
    return;
  setText(0, tr("Airspace"));
  setText(1, tr("Violations / Contacts"));

  QTreeWidgetItem *qnh = plainRow(this, tr("QNH"), tr("%1 hPa").arg(flight->getQnh()));
  const QString tip = tr("QNH value corrects distance to standard pressure related airspaces.");
  qnh->setToolTip(0, tip);
  qnh->setToolTip(1, tip);

  const std::vector<AirspaceIntersection> &runs = flight->getAirspaceIntersections();
  // The QNH row is already there, so a flight without contacts shows it together with this note.
  if (runs.empty()) {
    plainRow(this, tr("<<none found>>"), QString());
    return;
  }
  const QString kind = tr("Inside");
  for (const AirspaceIntersection &run : runs) {
    const Airspace *airspace = run.airspace;
    // A run without an airspace still gets its rows, with name and range left empty.
    const QString name = airspace ? Airspace::getTypeName(airspace->getTypeID()) + QLatin1Char(' ')
                                      + airspace->getName()
                                  : QString();
    auto *head = new AirSpaceFlagListViewItem(this, tr("Name"), name, run, flight);
    const FlightPoint first = flight->getPoint(run.firstIndex);
    const FlightPoint last = flight->getPoint(run.lastIndex);
    // A tree item adds itself to the parent it is given, which then owns it, so the pointer need
    // not be kept.
    new AirSpaceFlagListViewItem(head, tr("Range"), airspace ? airspace->getInfoText(false) : QString(), run,
                                 flight);
    new AirSpaceFlagListViewItem(head, tr("Kind"), kind, run, flight);
    new AirSpaceFlagListViewItem(head, tr("Begin"), fixText(first), run, flight);
    new AirSpaceFlagListViewItem(head, tr("End"), fixText(last), run, flight);
    // A run of a single fix has the same first and last point and shows 00:00:00.
    new AirSpaceFlagListViewItem(head, tr("Duration"), durationText(qint64(last.time) - qint64(first.time)), run,
                                 flight);
  }
}
