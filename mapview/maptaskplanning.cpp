// Task planning on the map: the task menu of a Shift-left click, waypoints
// appended from the waypoint panel and the task layer.

#include "mapview/map.h"

#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"

#include <QAction>
#include <QDialog>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

// What the entries of the task menu do; the value is the entry's data.
enum TaskMenuChoice : int {
  NoChoice = -1,
  AddOnce = 0,
  AddTwice = 1,
  DeleteOnce = 2,
  DeleteAll = 3,
  CreateHere = 4,
  EndPlanning = 5
};

// "&" in a name from a file would make a shortcut of the next letter.
QString menuText(QString text)
{
  return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

FlightTask *Map::currentTask()
{
  BaseFlightElement *element = globalMapContents ? globalMapContents->getFlight() : nullptr;
  if (element == nullptr || element->getTypeID() != int(MapElementType::Task))
    return nullptr;
  return dynamic_cast<FlightTask *>(element);
}

void Map::slotActivatePlanning()
{
  if (planningState == PlanningOn) {
    planningState = PlanningOff;
    showLayers();
    emit setStatusBarMsg(QString());
    emit taskPlanningEnd();
  } else {
    infoTimer->stop();
    planningState = PlanningOn;
    emit setStatusBarMsg(tr("Task planning on"));
  }
}

bool Map::findTaskPoint(const QPoint &pos, Waypoint *out, const QList<Waypoint *> &list)
{
  for (const Waypoint *point : list) {
    const QPoint at = globalMapMatrix->map(point->mapPosition);
    if (std::abs(at.x() - pos.x()) <= 15 && std::abs(at.y() - pos.y()) <= 15) {
      *out = *point;
      return true;
    }
  }
  return findMapPoint(16, pos, out);
}

void Map::planTask(const QPoint &pos)
{
  FlightTask *task = currentTask();
  if (task == nullptr)
    return;

  emit setStatusBarMsg(tr("Task planning on"));

  const QList<Waypoint *> before = task->getWPList();
  QList<Waypoint *> points = before;
  // Records made here belong to this function until the task takes them.
  std::vector<std::unique_ptr<Waypoint>> made;

  // A point of the task first, then a map point, then a catalogue waypoint.
  Waypoint found;
  const bool isPoint = findTaskPoint(pos, &found, points) ||
                       findTaskPoint(pos, &found, globalMapContents->mapWaypointList);

  QMenu menu(this);
  menu.setTitle(tr("Task Menu"));
  QAction *title = menu.addAction(tr("Task Menu"));
  title->setData(int(NoChoice));
  title->setEnabled(false);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  title->setFont(titleFont);
  menu.addSeparator();

  auto add = [&menu](const char *icon, const QString &text, TaskMenuChoice choice) {
    QAction *action = icon ? menu.addAction(PictureCache::get(QLatin1String(icon)), text) : menu.addAction(text);
    action->setData(int(choice));
    return action;
  };

  if (isPoint) {
    add(nullptr, menuText(found.description.isEmpty() ? found.name : found.description), NoChoice);
    menu.addSeparator();
    add("std_wizard_16.png", tr("Add waypoint 1x"), AddOnce);
    add("std_wizard_16.png", tr("Add waypoint 2x"), AddTwice);
    add("std_editdelete_16.png", tr("Delete waypoint 1x"), DeleteOnce)->setEnabled(!points.isEmpty());
    add("std_editdelete_16.png", tr("Delete all waypoints"), DeleteAll)->setEnabled(!points.isEmpty());
  } else {
    add("std_filenew_16.png", tr("Create waypoint here"), CreateHere);
  }
  menu.addSeparator();
  add(nullptr, tr("End task planning"), EndPlanning);

  const QAction *chosen = UserInteraction::instance().execMenu(menu, mapToGlobal(pos));
  if (chosen == nullptr)
    return;
  const int choice = chosen->data().toInt();
  if (choice == NoChoice)
    return;

  switch (choice) {
  case AddOnce:
  case AddTwice:
    for (int i = choice == AddTwice ? 2 : 1; i > 0; --i) {
      made.push_back(std::make_unique<Waypoint>(found));
      points.append(made.back().get());
    }
    break;
  case DeleteOnce:
    for (qsizetype i = 0; i < points.size(); ++i) {
      if (*points.at(i) == found) {
        points.removeAt(i);
        break;
      }
    }
    break;
  case DeleteAll:
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
      if (*points.at(i) == found)
        points.removeAt(i);
    }
    break;
  case CreateHere: {
    std::unique_ptr<QDialog> dialog(createWaypointDialog(pos));
    // The waypoint the dialog sent, not the last of the map's list: that
    // list is filtered and may end with another waypoint.
    if (dialog && UserInteraction::instance().execDialog(*dialog) == QDialog::Accepted && sentWaypoint) {
      made.push_back(std::move(sentWaypoint));
      points.append(made.back().get());
    }
    sentWaypoint.reset();
    break;
  }
  case EndPlanning:
    planningState = PlanningEnded;
    emit taskPlanningEnd();
    emit setStatusBarMsg(tr("Ready."));
    break;
  default:
    break;
  }

  if (points.size() != before.size()) {
    // The legs are drawn from the projected positions; a record from the
    // waypoint dialog or a task point's copy may not carry one.
    for (const std::unique_ptr<Waypoint> &record : made)
      record->mapPosition = globalMapMatrix->wgsToMap(record->position);
    // The records the task no longer holds come back and go here.
    task->setWaypointList(points);
    for (std::unique_ptr<Waypoint> &record : made)
      (void)record.release(); // the task owns them now
    drawTaskLayer();
    showLayers();
  }
  emit flightTaskModified();
}

void Map::slotAppendWaypoint2Task(Waypoint *waypoint)
{
  FlightTask *task = currentTask();
  if (planningState != PlanningOn || task == nullptr || waypoint == nullptr)
    return;

  QList<Waypoint *> points = task->getWPList();
  waypoint->mapPosition = globalMapMatrix->wgsToMap(waypoint->position);
  auto copy = std::make_unique<Waypoint>(*waypoint);
  points.append(copy.get());
  task->setWaypointList(points);
  (void)copy.release(); // the task owns it now
  drawTaskLayer();
  showLayers();
  emit flightTaskModified();
}

void Map::drawTaskLayer()
{
  FlightTask *task = currentTask();
  if (task == nullptr || taskLayer.isNull())
    return;
  taskLayer.fill(Qt::transparent);
  QPainter painter(&taskLayer);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(170, 0, 0), 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  task->drawMapElement(&painter);
  taskLayerBlank = false;
  emit showTaskText(task);
}
