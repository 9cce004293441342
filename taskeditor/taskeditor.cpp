/*
 * Shows a flight task in a modal dialog and lets the user reorder, add, duplicate, remove and
 * invert its points and choose its type and side. setTask binds the dialog to a task and must run
 * before the slots have anything to work on. From then on wpList, a list of the task's point
 * pointers in row order, is the working state: a slot changes it, gives it to the task and has the
 * rows rebuilt from it. Changes therefore reach the task at once, while the name waits for
 * slotAccept, which first checks name and point count.
 */
#include "taskeditor/taskeditor.h"

#include "base/globalsettings.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"
#include "widgets/tevratreewidget.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Calls TaskEditor::tr explicitly because a free function has no translation context of its own.
// Roles without a case of their own fall to the default text.
QString roleText(int role)
{
  switch (role) {
  case TaskPointTypes::TakeOffPoint:
    return TaskEditor::tr("Take Off");
  case TaskPointTypes::BeginPoint:
    return TaskEditor::tr("Begin of Task");
  case TaskPointTypes::RoutePoint:
    return TaskEditor::tr("Route Point");
  case TaskPointTypes::EndPoint:
    return TaskEditor::tr("End of Task");
  case TaskPointTypes::FreePoint:
    return TaskEditor::tr("Free Point");
  case TaskPointTypes::LandingPoint:
    return TaskEditor::tr("Landing");
  default:
    return TaskEditor::tr("Unkown");
  }
}

// The parent owns the returned button through Qt's object tree, so callers keep a plain pointer
// and never delete it.
QPushButton *iconButton(const char *icon, const QString &toolTip, QWidget *parent)
{
  auto *button = new QPushButton(parent);
  button->setIcon(PictureCache::get(QLatin1String(icon)));
  button->setIconSize(QSize(16, 16));
  button->setToolTip(toolTip);
  return button;
}

// Row data of the task point list: the row's index in the working list.
constexpr int PointIndexRole = Qt::UserRole;

} // namespace

// The widgets are built before the stored geometry is restored. With no stored value
// restoreGeometry gets an empty array and changes nothing, so the first start uses the default
// size, at least 800 x 450.
TaskEditor::TaskEditor(QWidget *parent)
  : QDialog(parent)
{
  createDialog();
  setWindowTitle(tr("Task Editor"));
  setModal(true);
  setSizeGripEnabled(true);
  setMinimumSize(800, 450);
  restoreGeometry(globalSettings->value(QStringLiteral("/TaskEditor/Geometry")).toByteArray());
}

// Runs after Ok and Cancel alike, so the window geometry is kept however the dialog was closed.
TaskEditor::~TaskEditor()
{
  globalSettings->setValue(QStringLiteral("/TaskEditor/Geometry"), saveGeometry());
}

// The editor keeps a plain pointer to the task, which must outlive this call. The result is the
// dialog code from execDialog; a rejected dialog does not mean an unchanged task, since point,
// type and side edits are applied immediately.
int TaskEditor::editTask(FlightTask *task, QWidget *parent)
{
  TaskEditor editor(parent);
  editor.setTask(task);
  return UserInteraction::instance().execDialog(editor);
}

void TaskEditor::createDialog()
{
  auto *top = new QVBoxLayout(this);

  auto *menuBar = new QMenuBar(this);
  QMenu *helpMenu = menuBar->addMenu(tr("&Help"));
  QAction *helpAction = helpMenu->addAction(PictureCache::get(QStringLiteral("std_contexthelp_16.png")),
                                            tr("Help Task"), this, &TaskEditor::slotHelp);
  helpAction->setShortcut(QKeySequence::HelpContents);
  top->setMenuBar(menuBar);

  auto *nameRow = new QHBoxLayout;
  auto *nameLabel = new QLabel(tr("Name") + QLatin1Char(':'), this);
  taskName = new QLineEdit(this);
  nameLabel->setBuddy(taskName);
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(taskName);
  top->addLayout(nameRow);

  auto *typeRow = new QHBoxLayout;
  planningTypes = new QComboBox(this);
  planningTypes->addItems(FlightTask::planningTypeList());
  // textActivated fires for a choice by the user, not for setCurrentIndex, which is why setTask
  // calls the slot itself after selecting the entry.
  connect(planningTypes, &QComboBox::textActivated, this, &TaskEditor::slotSetPlanningType);
  auto *typeLabel = new QLabel(tr("Task Type") + QLatin1Char(':'), this);
  typeLabel->setBuddy(planningTypes);

  auto *sideBox = new QGroupBox(tr("Side of FAI area"), this);
  auto *sideLayout = new QHBoxLayout(sideBox);
  left = new QCheckBox(tr("left"), sideBox);
  right = new QCheckBox(tr("right"), sideBox);
  sideLayout->addWidget(left);
  sideLayout->addWidget(right);
  sideGroup = new QButtonGroup(this);
  // Not exclusive, so left, right, both or neither can be ticked. The slot ignores the button id
  // and reads both boxes.
  sideGroup->setExclusive(false);
  sideGroup->addButton(left, 0);
  sideGroup->addButton(right, 1);
  connect(sideGroup, &QButtonGroup::idClicked, this, &TaskEditor::slotSetPlanningDirection);

  taskType = new QLabel(this);
  taskType->setObjectName(QStringLiteral("taskType"));
  taskType->setMinimumWidth(100);
  typeRow->addWidget(typeLabel);
  typeRow->addWidget(planningTypes);
  typeRow->addWidget(sideBox);
  typeRow->addStretch(1);
  typeRow->addWidget(taskType);
  top->addLayout(typeRow);

  route = new TevraTreeWidget("TaskEditor-Route", this);
  route->setToolTip(tr("Open Help menu to get help about a task definition."));
  route->setSortingEnabled(false);
  route->setAllColumnsShowFocus(true);
  route->setFocusPolicy(Qt::StrongFocus);
  route->setRootIsDecorated(false);
  route->setSelectionMode(QAbstractItemView::SingleSelection);
  route->setSelectionBehavior(QAbstractItemView::SelectRows);
  route->setAlternatingRowColors(true);
  route->addRowSpacing(5);
  route->setColumnCount(5);
  const QStringList headers{tr("Type"), tr("Taskpoint"), tr("Length"), tr("Course"), tr("Leg")};
  route->setHeaderLabels(headers);
  for (int column = 0; column < headers.size(); ++column)
    route->headerItem()->setTextAlignment(column, Qt::AlignCenter);
  route->loadConfig();
  route->setDragEnabled(true);
  route->viewport()->setAcceptDrops(true);
  route->setDropIndicatorShown(true);
  // InternalMove lets the view reorder its own rows by dragging. The view knows nothing of wpList,
  // so the new order has to be read back from the rows in slotTaskRowsMoved.
  route->setDragDropMode(QAbstractItemView::InternalMove);
  connect(route, &QTreeWidget::itemClicked, this, &TaskEditor::slotItemClicked);
  connect(route, &TevraTreeWidget::rightButtonPressed, this, &TaskEditor::slotRightButtonPressed);
  // Queued: the view finishes its move before the order is read.
  connect(route->model(), &QAbstractItemModel::rowsInserted, this, &TaskEditor::slotTaskRowsMoved,
          Qt::QueuedConnection);

  upButton = iconButton("std_up_16.png", tr("Moves selected task point up"), this);
  downButton = iconButton("std_down_16.png", tr("Moves selected task point down"), this);
  addButton = iconButton("std_back_16.png", tr("Adds the selected waypoint to the task list"), this);
  invertButton =
    iconButton("std_reload_16.png", tr("Inverts the task. Last point becomes the first point, a.s.o."), this);
  removeButton = iconButton("std_forward_16.png", tr("Removes the selected task point from the task list"), this);
  connect(upButton, &QPushButton::clicked, this, &TaskEditor::slotMoveUp);
  connect(downButton, &QPushButton::clicked, this, &TaskEditor::slotMoveDown);
  connect(addButton, &QPushButton::clicked, this, &TaskEditor::slotAddWaypoint);
  connect(invertButton, &QPushButton::clicked, this, &TaskEditor::slotInvertWaypoints);
  connect(removeButton, &QPushButton::clicked, this, &TaskEditor::slotRemoveWaypoint);

  auto *mainRow = new QHBoxLayout;
  auto *taskColumn = new QVBoxLayout;
  auto *taskLabel = new QLabel(tr("Task"), this);
  taskLabel->setBuddy(route);
  taskColumn->addWidget(taskLabel);
  taskColumn->addWidget(route);
  auto *upDown = new QHBoxLayout;
  upDown->addStretch();
  upDown->addWidget(upButton);
  upDown->addWidget(downButton);
  upDown->addStretch();
  taskColumn->addLayout(upDown);

  auto *commands = new QVBoxLayout;
  commands->addStretch();
  commands->addWidget(addButton);
  commands->addWidget(invertButton);
  commands->addWidget(removeButton);
  commands->addStretch();

  mainRow->addLayout(taskColumn);
  mainRow->addLayout(commands);
  mainRow->addWidget(createSearchSide());
  top->addLayout(mainRow);

  auto *buttons = new QHBoxLayout;
  auto *ok = new QPushButton(tr("&Ok"), this);
  auto *cancel = new QPushButton(tr("&Cancel"), this);
  ok->setObjectName(QStringLiteral("ok"));
  cancel->setObjectName(QStringLiteral("cancel"));
  connect(ok, &QPushButton::clicked, this, &TaskEditor::slotAccept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);

  initSourceCombo();
  // Must come after the tree and the command buttons exist, as it reads the current row and sets
  // the state of each button. With no task set yet wpList is empty, so just the add button is
  // enabled.
  enableCommandButtons();
}

void TaskEditor::showEvent(QShowEvent *event)
{
  // Return in a line edit presses no button; in the search field it takes
  // the found point.
  for (QPushButton *button : findChildren<QPushButton *>()) {
    // Both flags have to go: push buttons in a QDialog are auto-default from the start, and an
    // auto-default button becomes the default again when it gets the focus.
    button->setDefault(false);
    button->setAutoDefault(false);
  }
  QDialog::showEvent(event);
}

// Fills the dialog from the task. A null task is replaced by a new one that the editor owns, so
// editedTask is set in either case; that task is destroyed with the editor.
void TaskEditor::setTask(FlightTask *task)
{
  if (task != nullptr) {
    editedTask = task;
  } else {
    const QString name = globalMapContents ? globalMapContents->genTaskName() : QStringLiteral("TASK");
    fallbackTask = std::make_unique<FlightTask>(name);
    editedTask = fallbackTask.get();
    qWarning("TaskEditor::setTask(): Null object passed as task!");
  }
  // Has to be set before slotSetPlanningType at the end, which checks the number of points and
  // builds the rows from this list.
  wpList = editedTask->getWPList();
  taskName->setText(editedTask->getFileName());
  // slotAccept compares with this text to tell whether the user has changed the name.
  openingName = taskName->text();

  const QString typeText = FlightTask::planningTypeText(editedTask->getPlanningType());
  for (int i = 0; i < planningTypes->count(); ++i) {
    if (planningTypes->itemText(i) == typeText) {
      planningTypes->setCurrentIndex(i);
      break;
    }
  }
  left->setChecked(editedTask->getPlanningDirection() & FlightTask::LeftSide);
  right->setChecked(editedTask->getPlanningDirection() & FlightTask::RightSide);
  slotSetPlanningType(typeText);
}

// Rebuilds all rows from wpList. Clearing the tree also drops the current row, so callers select
// one afterwards with selectTaskPoint.
void TaskEditor::showTask()
{
  rebuilding = true;
  route->clear();
  const qsizetype n = wpList.size();
  // Sums the legs between the second and the next to last point, leaving out the first leg and the
  // last. With five points these are the legs ending at index 2 and 3; if they are 30 and 70 km
  // long, the sum is 100 and the shares are 30.0 % and 70.0 %.
  double taskDistance = 0.0;
  if (n >= 4)
    for (qsizetype i = 2; i <= n - 2; ++i)
      taskDistance += wpList[i]->legDistance;

  for (qsizetype i = 0; i < n; ++i) {
    const Waypoint &point = *wpList[i];
    auto *item = new QTreeWidgetItem;
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled); // dropped between rows only
    // Remembers the position in wpList that the row was made from. After a drag the rows carry
    // these numbers in their new order, which is how slotTaskRowsMoved finds the points.
    item->setData(ColType, PointIndexRole, int(i));
    item->setText(ColType, roleText(point.taskPointType));
    item->setText(ColName, point.name);
    if (point.type >= 0) // a point made on the map may have no type
      item->setIcon(ColName, MapConfig::getPixmap(point.type, false, true));
    // Length and course belong to the leg that arrives at this point, so the first row has
    // neither.
    if (i > 0) {
      const Waypoint &previous = *wpList[i - 1];
      item->setText(ColLength, tr("%1 Km").arg(point.legDistance, 0, 'f', 3));
      const int course = roundedCourse(courseDegrees(point.position.lat(), point.position.lon(),
                                                     previous.position.lat(), previous.position.lon()));
      // Padded with zeros to three digits: a course of 7 is shown as 007 followed by the degree
      // sign.
      item->setText(ColCourse, QStringLiteral("%1%2").arg(course, 3, 10, QLatin1Char('0')).arg(QChar(176)));
    }
    // Same range as the sum above, so the shares add up to about 100 %. The test for a positive
    // sum also prevents a division by zero when points coincide.
    if (taskDistance > 0.0 && point.legDistance > 0.0 && i > 1 && i < n - 1)
      item->setText(ColShare, tr("%1 %").arg(point.legDistance / taskDistance * 100.0, 2, 'f', 1));
    item->setTextAlignment(ColType, Qt::AlignLeft | Qt::AlignVCenter);
    item->setTextAlignment(ColName, Qt::AlignLeft | Qt::AlignVCenter);
    item->setTextAlignment(ColLength, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(ColCourse, Qt::AlignCenter);
    item->setTextAlignment(ColShare, Qt::AlignCenter);
    route->insertTopLevelItem(int(i), item);
  }
  route->slotResizeColumns2Content();
  taskType->setText(editedTask ? editedTask->getTaskTypeString() : QString());
  rebuilding = false;
}

// Must be called after each change of the list or the current row; selectTaskPoint does so for the
// slots that rebuild the rows.
void TaskEditor::enableCommandButtons()
{
  const qsizetype n = wpList.size();
  const int current = currentTaskPointIndex();
  addButton->setEnabled(true);
  removeButton->setEnabled(n > 0);
  invertButton->setEnabled(n > 1);
  upButton->setEnabled(n > 1 && current > 0);
  downButton->setEnabled(n > 1 && current < route->topLevelItemCount() - 1);
}

// Returns the row of the current item, or -1 when there is none. Outside a pending drag the row
// equals the index in wpList, and the slots use it as such.
int TaskEditor::currentTaskPointIndex() const
{
  QTreeWidgetItem *item = route->currentItem();
  return item ? route->indexOfTopLevelItem(item) : -1;
}

// An index outside the rows selects nothing, but the buttons are still refreshed. Callers can
// therefore pass -1, as happens when the last remaining point has been removed.
void TaskEditor::selectTaskPoint(int index)
{
  if (index >= 0 && index < route->topLevelItemCount())
    route->setCurrentItem(route->topLevelItem(index));
  enableCommandButtons();
}

// Common end of the slots that change wpList. The task gets the list first because showTask reads
// the task type text from it; the selection comes last because the rebuild discards the old items.
void TaskEditor::applyWorkingList(int currentRow)
{
  editedTask->setWaypointList(wpList);
  showTask();
  selectTaskPoint(currentRow);
}

void TaskEditor::slotItemClicked(QTreeWidgetItem *, int)
{
  enableCommandButtons();
}

void TaskEditor::slotRightButtonPressed(QTreeWidgetItem *item, const QPoint &)
{
  if (wpList.isEmpty() || item == nullptr)
    return;
  const int row = route->indexOfTopLevelItem(item);
  if (row < 0)
    return;
  // The menu actions take no row and work on the current item, so the clicked row has to become
  // current before the menu opens.
  route->setCurrentItem(item);
  enableCommandButtons();

  QMenu menu(this);
  menu.addAction(tr("Duplicate"), this, &TaskEditor::slotDuplicateWayoint);
  menu.addAction(tr("Remove"), this, &TaskEditor::slotRemoveWaypoint);
  if (wpList.size() > 1) {
    if (row > 0)
      menu.addAction(tr("Move up"), this, &TaskEditor::slotMoveUp);
    if (row < route->topLevelItemCount() - 1)
      menu.addAction(tr("Move down"), this, &TaskEditor::slotMoveDown);
    menu.addAction(tr("Invert"), this, &TaskEditor::slotInvertWaypoints);
  }
  // The chosen slot may rebuild the tree and delete the clicked item, so item must not be used
  // after this call.
  UserInteraction::instance().execMenu(menu, QCursor::pos());
}

void TaskEditor::slotMoveUp()
{
  const int index = currentTaskPointIndex();
  if (index < 1 || wpList.size() < 2)
    return;
  // Swaps the pointers alone; the Waypoint objects stay where they are. The selection follows the
  // moved point, so repeated clicks carry it further up.
  wpList.swapItemsAt(index, index - 1);
  applyWorkingList(index - 1);
}

void TaskEditor::slotMoveDown()
{
  const int index = currentTaskPointIndex();
  if (index < 0 || wpList.size() < 2 || index >= wpList.size() - 1)
    return;
  wpList.swapItemsAt(index, index + 1);
  applyWorkingList(index + 1);
}

void TaskEditor::slotDuplicateWayoint()
{
  const int index = currentTaskPointIndex();
  if (index < 0 || index >= wpList.size())
    return;
  auto *copy = new Waypoint(*wpList[index]); // the task owns it
  // Projects the copy's position with the current map matrix instead of relying on the map
  // position copied from the original.
  if (globalMapMatrix)
    copy->mapPosition = globalMapMatrix->wgsToMap(copy->position);
  wpList.insert(index + 1, copy);
  applyWorkingList(index + 1);
}

void TaskEditor::slotInvertWaypoints()
{
  if (wpList.size() < 2)
    return;
  std::reverse(wpList.begin(), wpList.end());
  applyWorkingList(0);
}

void TaskEditor::slotRemoveWaypoint()
{
  const int index = currentTaskPointIndex();
  if (index < 0 || index >= wpList.size())
    return;
  // takeTopLevelItem detaches the row and leaves its ownership to the caller, hence the delete.
  delete route->takeTopLevelItem(index);
  wpList.removeAt(index);
  // Handed back by the task, and deleted here, unless it still stands at
  // another position.
  editedTask->setWaypointList(wpList);
  showTask();
  // Keeps the selection at the same row, or at the new last row if the end was removed. Removing
  // index 2 of three points gives min(2, 1) = 1; removing the single point gives -1, which selects
  // nothing.
  selectTaskPoint(std::min(index, int(wpList.size()) - 1));
}

void TaskEditor::slotAddWaypoint()
{
  if (editedTask == nullptr)
    return;
  std::unique_ptr<Waypoint> point = pointOfCurrentRow();
  if (!point)
    return;
  // An empty list takes the point at 0. Otherwise it goes behind the current row, or behind the
  // first point if no row is current: current row 2 gives 3, no current row gives 1.
  int at = 0;
  if (!wpList.isEmpty()) {
    const int current = currentTaskPointIndex();
    at = (current >= 0 ? current : 0) + 1;
  }
  wpList.insert(at, point.release()); // the task owns it
  applyWorkingList(at);
}

// Reads the order after a drag back into wpList. If the third of three rows was dragged to the
// top, the rows carry 2, 0, 1 and shown becomes the third, first and second point.
void TaskEditor::slotTaskRowsMoved()
{
  if (rebuilding || editedTask == nullptr)
    return;
  QList<Waypoint *> shown;
  QList<bool> seen(wpList.size(), false);
  int moved = -1;
  for (int row = 0; row < route->topLevelItemCount(); ++row) {
    const int index = route->topLevelItem(row)->data(ColType, PointIndexRole).toInt();
    // An index out of range or met twice means the rows are no one-to-one image of wpList.
    // Stopping here leaves shown shorter than wpList, which the size test below catches.
    if (index < 0 || index >= wpList.size() || seen[index])
      break;
    seen[index] = true;
    shown.append(wpList[index]);
    if (route->topLevelItem(row) == route->currentItem())
      moved = row;
  }
  // Rows inserted by showTask also lead here through the queued connection. They are in the order
  // of wpList, so the call ends here; without this test each rebuild would queue the next one.
  if (shown == wpList)
    return;
  if (shown.size() != wpList.size()) {
    // Not a plain reordering of the rows: the task's order stands.
    showTask();
    selectTaskPoint(0);
    return;
  }
  // The rebuild that follows numbers the rows afresh, so the stored indices match the new order
  // before the next drag.
  wpList = shown;
  applyWorkingList(moved);
}

// Runs for a choice in the combo box and at the end of setTask. The text is turned into an id, so
// it must be one of the planning type texts.
void TaskEditor::slotSetPlanningType(const QString &text)
{
  if (editedTask == nullptr)
    return;
  const int id = FlightTask::planningTypeId(text);
  if (id == FlightTask::TraditionalRoute) {
    left->setEnabled(false);
    right->setEnabled(false);
    // Unticking by code does not emit idClicked, so the side stored in the task stays as it was
    // and can be ticked again when the FAI type is chosen later.
    left->setChecked(false);
    right->setChecked(false);
  } else if (id == FlightTask::FAIArea) {
    // Just a warning: the type is set all the same, and slotAccept refuses the task until no more
    // than five points are left.
    if (wpList.size() > 5)
      UserInteraction::warning(this, tr("Too much route points"),
                               tr("FAI area task violation!<br><br>Please remove all not necessary route "
                                  "points.<br><br>See Help menu for more information."));
    left->setEnabled(true);
    right->setEnabled(true);
    left->setChecked(editedTask->getPlanningDirection() & FlightTask::LeftSide);
    right->setChecked(editedTask->getPlanningDirection() & FlightTask::RightSide);
  }
  // The type has to be in the task before showTask, which displays the task's own type text.
  editedTask->setPlanningType(id);
  showTask();
  selectTaskPoint(0);
}

void TaskEditor::slotSetPlanningDirection(int)
{
  if (editedTask == nullptr)
    return;
  // The two sides are separate flags, so both boxes ticked give their sum and setTask can test
  // each with a bitwise and.
  int direction = 0;
  if (left->isChecked())
    direction += FlightTask::LeftSide;
  if (right->isChecked())
    direction += FlightTask::RightSide;
  editedTask->setPlanningDirection(direction);
}

void TaskEditor::slotAccept()
{
  if (editedTask == nullptr)
    return;
  const QString name = taskName->text();
  // An unchanged name is not looked up, so a task can keep the name it was opened with.
  if (name != openingName && globalMapContents && globalMapContents->taskNameInUse(name)) {
    UserInteraction::warning(this, tr("Task name already in use!"),
                             tr("<html>The chosen task name is already in use!<br><br>Please enter another "
                                "one.</html>"));
    return;
  }
  if (wpList.size() < 4) {
    UserInteraction::warning(this, tr("Task is incomplete!"),
                             tr("<html>A task consist of at least four waypoints!<br><br>Please add the missing "
                                "points.<br><br>See Help menu for more information.</html>"));
    return;
  }
  // Four points, or five with one route point, pass for an FAI area; six are refused. Each refusal
  // returns before setTaskName, so the dialog stays open and the name is not stored.
  if (wpList.size() > 5 && editedTask->getPlanningType() == FlightTask::FAIArea) {
    UserInteraction::warning(this, tr("FAI area task violation!"),
                             tr("<html>A FAI area task can have one additional route point only!<br><br>Please "
                                "remove all not needed other points.<br><br>See Help menu for more "
                                "information.</html>"));
    return;
  }
  editedTask->setTaskName(name);
  accept();
}

// Returns an empty string for a planning type without a help text, which slotHelp takes as a sign
// to show nothing.
QString TaskEditor::helpText(int planningType) const
{
  const QString changes =
    tr("<br><br>Every change of the points, the task type and the side is applied to the task at once. "
       "<i>Cancel</i> keeps these changes; only the name is stored with <i>Ok</i> alone.");
  if (planningType == FlightTask::TraditionalRoute)
    return tr("<html>You can define a task with Take-off, Start, End, Landing and Route points. The points "
              "<i>Take-off</i>, <i>Start</i>, <i>End</i> and <i>Landing</i> are <b>mandatory!</b> Additional "
              "route points can be added.<br><br>New points are inserted always after the selected one.") +
           changes + QStringLiteral("</html>");
  if (planningType == FlightTask::FAIArea)
    return tr("<html>You can define a FAI task with either Take-off, Start, End and Landing or Take-off, Start, "
              "End, Landing and <b>one</b> additional Route point.<br>The points <i>Take-off</i>, <i>Start</i>, "
              "<i>End</i> and <i>Landing</i> are <b>mandatory!</b><br><br>The FAI area calculation will be made "
              "with Start and End point or Start and Route point, depending weather the route point is defined "
              "or not.<br><br>New points are inserted always after the selected one.") +
           changes + QStringLiteral("</html>");
  return QString();
}

void TaskEditor::slotHelp()
{
  if (editedTask == nullptr)
    return;
  const int type = editedTask->getPlanningType();
  const QString text = helpText(type);
  if (text.isEmpty())
    return;
  UserInteraction::information(this, type == FlightTask::FAIArea ? tr("Help FAI") : tr("Help Route"), text);
}
