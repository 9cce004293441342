/*
 * Shows the open flights, flight groups and tasks as rows under three root nodes and turns clicks,
 * menu choices and dropped files into signals for the rest of the program. Which object is current
 * is decided by globalMapContents: a click on another object just emits newFlightSelected(), and
 * slotSelectedFlightChanged() then marks the row of the current object and stores it in
 * currentFlightElem. The actions for editing, saving and closing work on that pointer, not on the
 * clicked row. Rows are found again by comparing object pointers, and tasks are written to files
 * directly from here.
 */
#include "app/objecttree.h"

#include "app/mainwindow.h"
#include "base/globalsettings.h"
#include "base/userinteraction.h"
#include "tree/airspacelistviewitem.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "tree/flightgrouplistviewitem.h"
#include "tree/flightlistviewitem.h"
#include "tasks/flighttask.h"
#include "taskeditor/taskeditor.h"
#include "tree/objecttreeitemtype.h"
#include "tasks/taskfilewriter.h"
#include "tree/tasklistviewitem.h"
#include "mapdata/mapcontents.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

using namespace ObjectTreeItemType;

// The menus and the three roots are created before the signals are connected, so the slots can use
// them without null checks.
ObjectTree::ObjectTree(QWidget *parent)
  : TevraTreeWidget("ObjectTree", parent)
{
  setObjectName(QStringLiteral("ObjectTree"));
  setToolTip(tr("Select a tree node and press right mouse button to open the action menu."));
  setAcceptDrops(true);
  // Drops reach the list through its viewport.
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(true);
  setWhatsThis(
    tr("<html><b>The object tree help</b><br><br>The object tree depicts the opened flights and tasks under "
       "three root nodes:<ul><li><i>Flights</i> Contains all opened flights.<li><i>Groups</i>  Contains groups "
       "of flights. All flights of a group are drawn together at the map.<li><i>Tasks</i>   Contains all opened "
       "flight tasks.</ul>Node related actions are provided via popup menus. Select a tree node and press the "
       "<i>Right</i> mouse button to open the menu.<br><br>Flight and task files can be also imported by using "
       "drop and drag actions.<br><br></html>"));

  createMenu();

  // The view does not sort by itself, so the roots keep the order in which they are created below.
  // Rows under a root are sorted by addTopLevel() after an insertion.
  setSortingEnabled(false);
  setAllColumnsShowFocus(true);
  setFocusPolicy(Qt::StrongFocus);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  addRowSpacing(5);

  setColumnCount(2);
  setHeaderLabels({tr("Name"), tr("Description")});
  headerItem()->setTextAlignment(0, Qt::AlignCenter);
  headerItem()->setTextAlignment(1, Qt::AlignCenter);

  loadConfig();

  // The type number is stored in the item, and slotShowObjectTreeMenu() switches on it to choose a
  // menu.
  auto root = [this](int type, const QString &text, const QString &tip, const char *icon) {
    auto *item = new QTreeWidgetItem(this, type);
    item->setText(0, text);
    item->setToolTip(0, tip);
    item->setIcon(0, MainWindow::getPixmap(QString::fromLatin1(icon)));
    // Enabled but not selectable: a root can be expanded and right-clicked, but does not stand for
    // an open object.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
  };
  flightRoot = root(FlightsRoot, tr("Flights"), tr("All your loaded flights are to find under this node."),
                    "igc_16.png");
  groupRoot = root(GroupsRoot, tr("Groups"), tr("Grouped single flights are to find under this node."),
                   "igc_16.png");
  taskRoot = root(TasksRoot, tr("Tasks"), tr("All yours tasks are to find under this node."), "task_16.png");

  connect(this, &QTreeWidget::itemClicked, this, &ObjectTree::slotSelectionChanged);
  connect(this, &QTreeWidget::itemDoubleClicked, this, &ObjectTree::slotItemDoubleClicked);
  connect(this, &TevraTreeWidget::rightButtonPressed, this, &ObjectTree::slotShowObjectTreeMenu);
  // Expanding uncovers rows that may be wider than the ones visible before.
  connect(this, &QTreeWidget::itemExpanded, this, &TevraTreeWidget::slotResizeColumns2Content);
  connect(this, &QTreeWidget::itemExpanded, this, &ObjectTree::slotItemExpanded);
}

ObjectTree::~ObjectTree() = default;

// Builds the four popup menus once; they are children of the tree and are reused for each right
// click. Actions kept in members are those that slotShowObjectTreeMenu() may need to switch on or
// off. The close entries of flights, groups and tasks share one slot, which looks at the type of
// the current object.
void ObjectTree::createMenu()
{
  auto entry = [](QMenu *menu, const char *icon, const QString &text) {
    QAction *action = icon ? menu->addAction(MainWindow::getPixmap(QString::fromLatin1(icon)), text)
                           : menu->addAction(text);
    return action;
  };

  menuFlights = new QMenu(tr("Flights"), this);
  actionFlightOpen = entry(menuFlights, "std_fileopen_16.png", tr("Open flight"));
  connect(actionFlightOpen, &QAction::triggered, this, &ObjectTree::openFlight);
  actionFlightOptimize = entry(menuFlights, "std_wizard_16.png", tr("Optimize flight"));
  connect(actionFlightOptimize, &QAction::triggered, this, &ObjectTree::optimizeFlight);
  actionFlightSetQNH = entry(menuFlights, "std_wizard_16.png", tr("Set QNH"));
  connect(actionFlightSetQNH, &QAction::triggered, this, &ObjectTree::setFlightQNH);
  actionFlightOptimizeOLC = entry(menuFlights, "std_wizard_16.png", tr("Optimize flight for OLC"));
  connect(actionFlightOptimizeOLC, &QAction::triggered, this, &ObjectTree::optimizeFlightOLC);
  actionFlightClose = entry(menuFlights, "std_fileclose_16.png", tr("Close flight"));
  connect(actionFlightClose, &QAction::triggered, this, &ObjectTree::slotCloseFlightElement);

  // No pointers to these two actions are kept, because their enabled state does not depend on what
  // is loaded.
  menuAirspaces = new QMenu(tr("Airspaces"), this);
  connect(entry(menuAirspaces, "std_wizard_16.png", tr("Set QNH")), &QAction::triggered, this,
          &ObjectTree::setFlightQNH);
  connect(entry(menuAirspaces, nullptr, tr("Check Airspace violations")), &QAction::triggered, this,
          &ObjectTree::updateFlightWindows);

  menuFlightGroups = new QMenu(tr("Flight Groups"), this);
  actionFlightGroupNew = entry(menuFlightGroups, "std_filenew_16.png", tr("New flight group"));
  connect(actionFlightGroupNew, &QAction::triggered, this, &ObjectTree::newFlightGroup);
  actionFlightGroupEdit = entry(menuFlightGroups, "std_wizard_16.png", tr("Edit flight group"));
  connect(actionFlightGroupEdit, &QAction::triggered, this, &ObjectTree::editFlightGroup);
  actionFlightGroupClose = entry(menuFlightGroups, "std_fileclose_16.png", tr("Close flight group"));
  connect(actionFlightGroupClose, &QAction::triggered, this, &ObjectTree::slotCloseFlightElement);

  menuTasks = new QMenu(tr("Tasks"), this);
  actionTaskNew = entry(menuTasks, "std_filenew_16.png", tr("New task"));
  connect(actionTaskNew, &QAction::triggered, this, &ObjectTree::newTask);
  actionTaskOpen = entry(menuTasks, "std_fileopen_16.png", tr("Open task"));
  connect(actionTaskOpen, &QAction::triggered, this, &ObjectTree::openTask);
  actionTaskEdit = entry(menuTasks, "std_wizard_16.png", tr("Edit task"));
  connect(actionTaskEdit, &QAction::triggered, this, &ObjectTree::slotEditTask);
  actionTaskClose = entry(menuTasks, "std_fileclose_16.png", tr("Close task"));
  connect(actionTaskClose, &QAction::triggered, this, &ObjectTree::slotCloseFlightElement);
  menuTasks->addSeparator();
  actionTaskSave = entry(menuTasks, "std_filesave_16.png", tr("Save this task"));
  connect(actionTaskSave, &QAction::triggered, this, &ObjectTree::slotSaveTask);
  actionTaskSaveAll = entry(menuTasks, "std_save_all_16.png", tr("Save all tasks"));
  connect(actionTaskSaveAll, &QAction::triggered, this, &ObjectTree::slotSaveAllTask);
}

// Finds the open object that a row belongs to, however deep the row lies. An airspace row below a
// flight, for example, has the flight's row as an ancestor; the loop climbs until the parent is
// one of the three roots and so stops at the flight's row. A root or a null item gives null.
BaseFlightElement *ObjectTree::openElementOf(QTreeWidgetItem *item) const
{
  while (item && item->parent() && item->parent() != flightRoot && item->parent() != groupRoot &&
         item->parent() != taskRoot)
    item = item->parent();
  // The loop also stops at an item without a parent, which is a root and has no object.
  if (!item || !item->parent())
    return nullptr;
  if (auto *f = dynamic_cast<FlightListViewItem *>(item))
    return f->getFlight();
  if (auto *g = dynamic_cast<FlightGroupListViewItem *>(item))
    return g->getGroup();
  if (auto *t = dynamic_cast<TaskListViewItem *>(item))
    return t->getTask();
  return nullptr;
}

// Makes the clicked row's object current, picks the menu by row type, and greys out entries that
// have nothing to work on.
void ObjectTree::slotShowObjectTreeMenu(QTreeWidgetItem *item, const QPoint &)
{
  if (!item)
    return;
  // The menu acts on the current object: a right click on a row makes its
  // object current first, so the map, the menus and the entries follow it.
  // The tree may rebuild its rows for the new current object: the item is
  // not looked at after that.
  const int itemType = item->type();
  // A root gives no element, so a right click there leaves the current object as it is. No signal
  // is sent for the object that is already current.
  if (BaseFlightElement *element = openElementOf(item); element && element != globalMapContents->getFlight())
    emit newFlightSelected(element);
  QMenu *menu = nullptr;
  switch (itemType) {
  case FlightsRoot:
  case FlightItem: {
    // What counts is whether flights are loaded, not which row was clicked. On the Flights root
    // with three flights loaded the entries are enabled and act on the current object. Open stays
    // available with an empty list.
    const bool any = flightRoot->childCount() > 0;
    for (QAction *action : {actionFlightClose, actionFlightSetQNH, actionFlightOptimize, actionFlightOptimizeOLC})
      action->setEnabled(any);
    menu = menuFlights;
    break;
  }
  case GroupsRoot:
  case FlightGroupItem: {
    // A group is put together from loaded flights, so without flights there is no menu at all, not
    // even for creating a group.
    if (flightRoot->childCount() == 0)
      return;
    const bool any = groupRoot->childCount() > 0;
    // New stays enabled, since it needs no existing group.
    actionFlightGroupEdit->setEnabled(any);
    actionFlightGroupClose->setEnabled(any);
    menu = menuFlightGroups;
    break;
  }
  case TasksRoot:
  case TaskItem: {
    // New and Open work without tasks; editing, closing and saving need at least one.
    const bool any = taskRoot->childCount() > 0;
    for (QAction *action : {actionTaskEdit, actionTaskClose, actionTaskSave, actionTaskSaveAll})
      action->setEnabled(any);
    menu = menuTasks;
    break;
  }
  case AirspaceListItem:
  case AirspaceFlagItem:
    menu = menuAirspaces;
    break;
  // Rows of other types have no menu.
  default:
    return;
  }
  UserInteraction::instance().execMenu(*menu, QCursor::pos());
}

// Does not insert anything: the new row is already under the root when this is called. It puts the
// children in order by name and fits the columns to the new texts.
void ObjectTree::addTopLevel(QTreeWidgetItem *root)
{
  root->sortChildren(0, Qt::AscendingOrder);
  slotResizeColumns2Content();
}

// The row is given its root as parent, and the root then owns it, so the pointer is not kept. The
// same holds for the groups and tasks below.
void ObjectTree::slotNewFlightAdded(Flight *flight)
{
  new FlightListViewItem(flightRoot, flight);
  addTopLevel(flightRoot);
}

void ObjectTree::slotNewFlightGroupAdded(FlightGroup *group)
{
  new FlightGroupListViewItem(groupRoot, group);
  addTopLevel(groupRoot);
}

void ObjectTree::slotNewTaskAdded(FlightTask *task)
{
  new TaskListViewItem(taskRoot, task);
  addTopLevel(taskRoot);
}

// Searches the direct children of the three roots for the row that holds exactly this object. Two
// flights with equal contents are still told apart, because pointers are compared. Returns null
// for a null element and for one that has no row.
QTreeWidgetItem *ObjectTree::findItem(BaseFlightElement *element) const
{
  if (!element)
    return nullptr;
  for (QTreeWidgetItem *root : {flightRoot, groupRoot, taskRoot}) {
    for (int i = 0; i < root->childCount(); ++i) {
      QTreeWidgetItem *item = root->child(i);
      BaseFlightElement *shown = nullptr;
      if (auto *f = dynamic_cast<FlightListViewItem *>(item))
        shown = f->getFlight();
      else if (auto *g = dynamic_cast<FlightGroupListViewItem *>(item))
        shown = g->getGroup();
      else if (auto *t = dynamic_cast<TaskListViewItem *>(item))
        shown = t->getTask();
      if (shown == element)
        return item;
    }
  }
  return nullptr;
}

// Brings the tree in line with the current object of the map contents. If that object is null or
// has no row, the marked row and currentFlightElem stay as they were.
void ObjectTree::slotSelectedFlightChanged()
{
  BaseFlightElement *element = globalMapContents->getFlight();
  QTreeWidgetItem *item = findItem(element);
  if (!item)
    return;
  // Setting the current item from code does not emit itemClicked(), so this does not lead back
  // into slotSelectionChanged().
  setCurrentItem(item);
  slotFlightChanged();
  // The item is used again after slotFlightChanged(), so a row's update() may rebuild its children
  // but must not replace the row itself.
  scrollToItem(item);
  currentFlightElem = element;
}

// A group's row depends on its flights, so this is run after flight rows have been refreshed or a
// flight has been removed.
void ObjectTree::updateGroups()
{
  for (int i = 0; i < groupRoot->childCount(); ++i)
    if (auto *group = dynamic_cast<FlightGroupListViewItem *>(groupRoot->child(i)))
      group->update();
}

// Refreshes just the row of the current object. For a flight the group rows follow, since the
// flight may belong to some of them.
void ObjectTree::slotFlightChanged()
{
  QTreeWidgetItem *item = findItem(globalMapContents->getFlight());
  if (!item)
    return;
  if (auto *group = dynamic_cast<FlightGroupListViewItem *>(item)) {
    group->update();
  } else if (auto *task = dynamic_cast<TaskListViewItem *>(item)) {
    task->update();
  } else if (auto *flight = dynamic_cast<FlightListViewItem *>(item)) {
    flight->update();
    updateGroups();
  } else {
    qWarning() << "ObjectTree::slotFlightChanged(): List view item of unknown type!";
  }
  slotResizeColumns2Content();
}

// The groups are refreshed once after the loop, when the flight rows are up to date, and not once
// per flight.
void ObjectTree::slotUpdateAllFlights()
{
  for (int i = 0; i < flightRoot->childCount(); ++i)
    if (auto *flight = dynamic_cast<FlightListViewItem *>(flightRoot->child(i)))
      flight->update();
  updateGroups();
}

// Removes the row of an object that is being closed. The object itself must still exist during
// this call, because its type is read after the row has gone. A missing row does no harm, as
// deleting null has no effect.
void ObjectTree::slotCloseFlight(BaseFlightElement *element)
{
  QTreeWidgetItem *item = findItem(element);
  // Cleared so that the menu slots do not work on a closed object. They test this pointer and do
  // nothing while it is null.
  if (element == currentFlightElem)
    currentFlightElem = nullptr;
  delete item;
  if (element && element->getTypeID() == int(MapElementType::Flight))
    updateGroups();
}

// A click has two meanings. On a row of another object it asks for that object to become current
// and does nothing more. On a row of the current object it switches the colouring: the flight's
// own row brings back the type chosen in the menu, and an airspace row shows the airspace
// contacts.
void ObjectTree::slotSelectionChanged(QTreeWidgetItem *item, int)
{
  if (!item)
    return;
  BaseFlightElement *element = nullptr;
  Flight *intersectionFlight = nullptr;
  AirSpaceListViewItem::AirSpaceFlagListViewItem *run = nullptr;
  FlightListViewItem *flightItem = nullptr;
  switch (item->type()) {
  case FlightItem:
    if ((flightItem = dynamic_cast<FlightListViewItem *>(item)))
      element = flightItem->getFlight();
    break;
  case FlightGroupItem:
    if (auto *group = dynamic_cast<FlightGroupListViewItem *>(item))
      element = group->getGroup();
    break;
  case TaskItem:
    if (auto *task = dynamic_cast<TaskListViewItem *>(item))
      element = task->getTask();
    break;
  case AirspaceFlagItem:
    // Here the flight is remembered as well as the row, because the row's own flight is what gets
    // recoloured below.
    if ((run = dynamic_cast<AirSpaceListViewItem::AirSpaceFlagListViewItem *>(item)))
      element = intersectionFlight = run->getFlight();
    break;
  default:
    break;
  }
  // Roots and rows of other types end here, as does a row whose cast failed.
  if (!element)
    return;
  // Stops after the signal: the colouring is left for a further click, once the object is current.
  if (element != globalMapContents->getFlight()) {
    emit newFlightSelected(element);
    return;
  }
  if (flightItem) {
    // Back from the airspace contacts to the colouring of the menu.
    if (flightItem->getFlight()->getDrawType() != chosenDrawType()) {
      // Example: the setting is 2 (Speed) and an airspace row has set the flight to 4. A click on
      // the flight's row finds 4 different from 2, sets 2 and has the flight drawn again. If the
      // types already agree, nothing is redrawn.
      flightItem->getFlight()->setDrawType(chosenDrawType());
      emit showCurrentFlight();
      flightItem->activate();
    }
  } else if (run) {
    // 4 is the number of Airspace Violations in the main window's Flight menu. It is set on the
    // flight but not written to the settings, so the user's choice in the menu survives and can be
    // restored.
    intersectionFlight->setDrawType(4);
    emit showCurrentFlight();
    run->activate();
  }
}

// Read from the settings at each call, so a new choice in the menu counts at once. Without a
// stored value the result is 0, Altitude.
int ObjectTree::chosenDrawType()
{
  return globalSettings->value(QStringLiteral("/Flight/DrawType"), 0).toInt();
}

// Works on the current flight only. Unlike a single click it redraws and activates the row even if
// the draw type is already the chosen one.
void ObjectTree::slotItemDoubleClicked(QTreeWidgetItem *item, int)
{
  auto *flightItem = dynamic_cast<FlightListViewItem *>(item);
  if (!flightItem || flightItem->getFlight() != currentFlightElem || !currentFlightElem)
    return;
  flightItem->getFlight()->setDrawType(chosenDrawType());
  emit showCurrentFlight();
  flightItem->activate();
}

// Expanding an airspace row of the current flight shows its contacts, as a click would. For
// another flight it does nothing, so looking through the tree does not change the current object.
void ObjectTree::slotItemExpanded(QTreeWidgetItem *item)
{
  auto *run = dynamic_cast<AirSpaceListViewItem::AirSpaceFlagListViewItem *>(item);
  if (!run || run->getFlight() != currentFlightElem || !currentFlightElem)
    return;
  run->getFlight()->setDrawType(4);
  emit showCurrentFlight();
  run->activate();
}

void ObjectTree::slotEditTask()
{
  // The cast gives null both for an empty pointer and for a flight or group, so one test covers
  // these cases.
  auto *task = dynamic_cast<FlightTask *>(currentFlightElem);
  if (!task || task->getTypeID() != int(MapElementType::Task))
    return;
  // Every edit applies at once and Cancel keeps it, so the tree, the map and
  // the data panel show the task again whatever the result.
  TaskEditor::editTask(task, this);
  emit newFlightSelected(task);
}

// The signal carries no object, so the receiver has to work out for itself what is current. An
// object of another type is ignored.
void ObjectTree::slotCloseFlightElement()
{
  if (!currentFlightElem)
    return;
  const int type = currentFlightElem->getTypeID();
  if (type == int(MapElementType::Task) || type == int(MapElementType::Flight) || type == int(MapElementType::FlightGroup))
    emit closeFlightElement();
}

// Asks for a file name and writes the given tasks into that one file. Returns true only when the
// file has been written; a cancelled dialog and a failed write both give false, but only the
// failure shows a message.
bool ObjectTree::saveTasks(const QList<FlightTask *> &tasks, const QString &caption, const QString &startPath,
                           const QString &failureTitle)
{
  QString path = UserInteraction::instance().saveFileName(this, caption, startPath,
                                                          tr("TEVRA tasks (*.tevratsk *.TEVRATSK)"));
  if (path.isEmpty())
    return false;
  // Done before writing, so the path in the warnings is the one that was really used.
  path = TaskFileWriter::withSuffix(path);

  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const bool written = TaskFileWriter::write(path, tasks, &error);
  // Restored before the result is looked at, so the wait cursor is gone on both paths and does not
  // cover the message box.
  QApplication::restoreOverrideCursor();
  if (!written) {
    qWarning() << "ObjectTree: task file not written:" << path << error;
    // The message is HTML, so the path is escaped; a file name containing < or & would otherwise
    // be taken as markup.
    UserInteraction::warning(this, failureTitle,
                             QStringLiteral("<html>")
                               + tr("<B>%1</B><BR>permission denied!").arg(path.toHtmlEscaped())
                               + QStringLiteral("</html>"),
                             QMessageBox::Ok);
    return false;
  }
  // Cleared only after a successful write. After a failure the tasks still count as modified, and
  // confirmSaveModifiedTasks() asks about them again.
  for (FlightTask *task : tasks)
    task->setModified(false);
  return true;
}

// Saves one task and suggests a file name taken from the task, made fit for a file system by
// safeFileName(). Without a main window the dialog starts in the application's data directory.
bool ObjectTree::saveTask(FlightTask *task)
{
  const QString start = globalMainWindow ? globalMainWindow->getApplicationTaskDirectory()
                                         : MainWindow::getApplicationDataDirectory();
  return saveTasks({task}, tr("Save task"),
                   start + QLatin1Char('/') + TaskFileWriter::safeFileName(task->getFileName()), tr("No permission"));
}

void ObjectTree::slotSaveTask()
{
  if (auto *task = dynamic_cast<FlightTask *>(currentFlightElem))
    saveTask(task);
}

// Returns true if the caller may go on, for instance with closing, and false if it has to stop.
// Tasks are asked about one after another. With three modified tasks answered Discard, Save and
// Cancel, the result is false, although the second one has already been written.
bool ObjectTree::confirmSaveModifiedTasks()
{
  for (int i = 0; i < taskRoot->childCount(); ++i) {
    auto *item = dynamic_cast<TaskListViewItem *>(taskRoot->child(i));
    FlightTask *task = item ? item->getTask() : nullptr;
    if (!task || !task->isModified())
      continue;
    const QMessageBox::StandardButton answer = UserInteraction::question(
      this, tr("Save changes?"),
      tr("<html>The task <B>%1</B> has been modified.<BR>Save changes?</html>").arg(task->getFileName().toHtmlEscaped()),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Discard goes on to the next task without clearing the modified flag, so a later call asks
    // about this task again.
    if (answer == QMessageBox::Discard)
      continue;
    // saveTask() runs only if the answer was Save. Cancelling its file dialog or a failed write
    // also stops here, so changes are not lost by going on.
    if (answer != QMessageBox::Save || !saveTask(task))
      return false;
  }
  return true;
}

// Puts all tasks into a single file, including those without changes. The dialog starts in the
// folder without a suggested name, since no one task names the file. With no tasks it does not
// open.
void ObjectTree::slotSaveAllTask()
{
  QList<FlightTask *> tasks;
  for (int i = 0; i < taskRoot->childCount(); ++i)
    if (auto *item = dynamic_cast<TaskListViewItem *>(taskRoot->child(i)))
      tasks.append(item->getTask());
  if (tasks.isEmpty())
    return;
  const QString start = globalMainWindow ? globalMainWindow->getApplicationTaskDirectory()
                                         : MainWindow::getApplicationDataDirectory();
  saveTasks(tasks, tr("Save all tasks"), start, tr("Permission denied"));
}

// Takes drags that carry URLs, such as files from a file manager; whether the files can be opened
// is not checked until they are dropped.
void ObjectTree::dragEnterEvent(QDragEnterEvent *event)
{
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

// Needed besides dragEnterEvent(): the item view's own version judges a drag by its model and the
// row under the mouse, and would turn files away.
void ObjectTree::dragMoveEvent(QDragMoveEvent *event)
{
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

// Emits openFile() once per URL, in the order of the drop. The base class is not called, so the
// drop does not insert rows by itself; a row appears when the loaded object is reported through
// one of the slots for new objects.
void ObjectTree::dropEvent(QDropEvent *event)
{
  const QList<QUrl> urls = event->mimeData()->urls();
  for (const QUrl &url : urls)
    emit openFile(url);
  event->acceptProposedAction();
}
