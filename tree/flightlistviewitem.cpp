/*
 * Builds the rows below a flight in the object tree and marks the flight's first and last fix on
 * the map and in the evaluation window. The constructor and update() both go through
 * createChildren(), which takes the texts from the flight and hangs the rows below this item, so
 * they are deleted with it. activate() works from the flight alone and needs no rows.
 */
#include "tree/flightlistviewitem.h"

#include "tree/airspacelistviewitem.h"
#include "flights/flight.h"
#include "tree/flightviewhooks.h"
#include "tree/objecttreeitemtype.h"
#include "tree/tasklistviewitem.h"
#include "mapview/map.h"
#include "base/picturecache.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// A tree widget item is no QObject and inherits no tr(), so the translation context is named here
// by hand.
QString tr(const char *text)
{
  return QCoreApplication::translate("FlightListViewItem", text);
}

QTreeWidgetItem *row(QTreeWidgetItem *parent, const QString &label, const QString &value)
{
  return ObjectTreeItemType::plainRow(parent, ObjectTreeItemType::FlightItem, label, value);
}

} // namespace

FlightListViewItem::FlightListViewItem(QTreeWidgetItem *parent, Flight *flight)
  : QTreeWidgetItem(parent, ObjectTreeItemType::FlightItem)
  , flight(flight)
{
  createChildren();
}

void FlightListViewItem::update()
{
  // Without this step createChildren() would append a second set of rows. Pointers to the old
  // rows, the task and airspace items included, dangle from here on.
  qDeleteAll(takeChildren());
  createChildren();
}

void FlightListViewItem::createChildren()
{
  // A null flight leaves the item without texts and rows.
  if (!flight)
    return;
  const FlightHeaderTexts &texts = flight->getHeaderTexts();
  setText(0, QFileInfo(flight->getFileName()).fileName());
  setText(1, FlightHeaderTexts::joined({texts.date, texts.pilot}, QStringLiteral(": ")));

  row(this, tr("Pilot"), texts.pilot);
  if (!texts.copilot.isEmpty())
    row(this, tr("Copilot"), texts.copilot);
  row(this, tr("Date"), texts.date);
  row(this, tr("Glider"), texts.glider());
  if (!texts.competitionId.isEmpty())
    row(this, tr("Competition Id"), texts.competitionId);
  if (!texts.competitionClass.isEmpty())
    row(this, tr("Competition class"), texts.competitionClass);
  row(this, tr("Points"), flight->getPointsString(true));
  // The same test guards the optimised task at the end, so its points and its task appear together
  // or not at all.
  if (flight->isOptimized())
    row(this, tr("Points (optimized)"), flight->getPointsString(false));
  row(this, tr("Total distance"), flight->getTotalDistanceString(true));

  // Used as the parent of the recorder rows, which therefore sit one level deeper than the rest.
  QTreeWidgetItem *recorder = row(this, tr("FR-Device"), tr("Data"));
  recorder->setIcon(0, PictureCache::get(QStringLiteral("recorder_icon_32.png")));
  row(recorder, tr("Manufacturer"), texts.manufacturer);
  row(recorder, tr("FR-Type"), texts.recorderType);
  row(recorder, tr("Firmware version"), texts.firmwareVersion);
  row(recorder, tr("Hardware version"), texts.hardwareVersion);
  row(recorder, tr("Pressure altitude sensor"), texts.pressureSensor);
  if (!texts.altitudeSource.isEmpty())
    row(recorder, tr("Altitude"), texts.altitudeSource);
  row(recorder, tr("GPS manufacturer"), texts.gpsManufacturer);
  row(recorder, tr("GPS Datum"), texts.gpsDatum);

  // The task item fills itself while it is constructed; here it only gets its icon and loses the
  // default flags, so that it can be clicked but not selected.
  auto *task = new TaskListViewItem(this, flight->getTask(true));
  task->setFlags(Qt::ItemIsEnabled);
  task->setIcon(0, PictureCache::get(QStringLiteral("task_16.png")));

  auto *airspaces = new AirSpaceListViewItem(this, flight);
  airspaces->setFlags(Qt::ItemIsEnabled);
  airspaces->setIcon(0, PictureCache::get(QStringLiteral("std_vectorgfx_16.png")));

  if (flight->isOptimized()) {
    auto *optimized = new TaskListViewItem(this, flight->getTask(false));
    optimized->setFlags(Qt::ItemIsEnabled);
    optimized->setIcon(0, PictureCache::get(QStringLiteral("task_16.png")));
  }
}

void FlightListViewItem::activate()
{
  // An empty route has to stop here: its last index would be -1. A route of one point passes and
  // gives the same fix twice.
  if (!flight || flight->getRouteLength() == 0)
    return;
  const FlightPoint first = flight->getPoint(0);
  const FlightPoint last = flight->getPoint(flight->getRouteLength() - 1);
  if (globalMap)
    globalMap->slotDrawCursor(first.mapPosition, last.mapPosition);
  // Calling an empty std::function throws, so the hook is tested first.
  if (auto &hook = FlightViewHooks::evaluationCursors()) {
    hook(first.time, last.time);
    // The evaluation window moves the map's cursors as well: set them again.
    if (globalMap)
      globalMap->slotDrawCursor(first.mapPosition, last.mapPosition);
  }
}
