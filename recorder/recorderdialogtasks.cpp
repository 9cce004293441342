// The Tasks page of RecorderDialog: the planned tasks uploaded within the
// recorder's limits, and the recorder's tasks read into the map contents.

#include "recorder/recorderdialog.h"

#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "recorder/flightrecorderpluginbase.h"
#include "recorder/recorderbusyguard.h"
#include "widgets/tevratreewidget.h"

#include <QHBoxLayout>
#include <QMetaMethod>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void RecorderDialog::createTaskPage()
{
  taskPage = addPage(tr("Tasks"), "Tasks", "task_48.png", "TaskPage");
  // These numbers are the positions in the title list below, from No. at 0 to the untitled column
  // at 5, so moving a title means renumbering here. They must be set before fillTaskList runs, as
  // it writes its texts through them.
  taskColNo = 0;
  taskColName = 1;
  taskColDesc = 2;
  taskColDist = 3;
  taskColTotal = 4;
  taskColSpare = 5;
  taskListView = makeListView(
    "RecorderDialog-TaskList",
    {tr("No."), tr("Name"), tr("Description"), tr("Distance"), tr("Total distance"), QString()}, taskPage);

  cmdWriteTasks = new QPushButton(tr("Write tasks to recorder"), taskPage);
  cmdWriteTasks->setObjectName("cmdWriteTasks");
  cmdReadTasks = new QPushButton(tr("Read tasks from recorder"), taskPage);
  cmdReadTasks->setObjectName("cmdReadTasks");
  lblTaskList = new QLabel(taskPage);
  lblTaskList->setObjectName("lblTaskList");
  connect(cmdWriteTasks, &QPushButton::clicked, this, &RecorderDialog::slotWriteTasks);
  connect(cmdReadTasks, &QPushButton::clicked, this, &RecorderDialog::slotReadTasks);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addWidget(cmdWriteTasks);
  buttons->addStretch(10);
  buttons->addWidget(lblTaskList);
  buttons->addStretch(10);
  buttons->addWidget(cmdReadTasks);
  auto *layout = new QVBoxLayout(taskPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(taskListView);
  layout->addLayout(buttons);

  fillTaskList(taskList);
}

// Rebuilds the view from scratch, for the planned tasks as well as for those read from the
// recorder. It dereferences the pointers unchecked and keeps none of them, so the list must hold
// no null; slotReadTasks filters them out first.
void RecorderDialog::fillTaskList(const QList<FlightTask *> &tasks)
{
  taskListView->clear();
  taskListView->setSortingEnabled(false);
  for (int i = 0; i < tasks.size(); ++i) {
    const FlightTask &task = *tasks.at(i);
    auto *item = new QTreeWidgetItem;
    item->setText(taskColNo, QString::number(i + 1));
    item->setTextAlignment(taskColNo, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(taskColName, task.getFileName());
    item->setTextAlignment(taskColName, Qt::AlignLeft | Qt::AlignVCenter);
    item->setText(taskColDesc, task.getTaskTypeString());
    item->setTextAlignment(taskColDesc, Qt::AlignLeft | Qt::AlignVCenter);
    item->setText(taskColDist, task.getTaskDistanceString());
    item->setTextAlignment(taskColDist, Qt::AlignCenter);
    item->setText(taskColTotal, task.getTotalDistanceString());
    item->setTextAlignment(taskColTotal, Qt::AlignRight | Qt::AlignVCenter);
    taskListView->insertTopLevelItem(i, item);
  }
  taskListView->setSortingEnabled(true);
  taskListView->slotResizeColumns2Content();
}

// Uploads copies of taskList, shortened where a limit demands it. A No to either limit question
// ends the upload before the driver is called, so nothing is written; a Yes goes on with what
// fits.
void RecorderDialog::slotWriteTasks()
{
  if (!driver || taskList.isEmpty() || busy)
    return;
  const RecorderCapabilities &caps = driver->capabilities;
  if (!caps.canWriteTasks) {
    box(QMessageBox::Warning, tr("Task upload"), tr("Function not implemented"));
    return;
  }
  RecorderBusyGuard guard(*this, tr("Writing Tasks to recorder"));
  // A limit of 0 is taken as one the driver could not tell. Let through, it would make the limit
  // tests below hold from the start, since a size is at least 0.
  if (caps.maxTasks == 0) {
    box(QMessageBox::Critical, tr("Library Error"), tr("Cannot obtain maximum number of tasks!"));
    return;
  }
  if (caps.maxWaypointsPerTask == 0) {
    box(QMessageBox::Critical, tr("Library Error"), tr("Cannot obtain maximum number of waypoints per task!"));
    return;
  }

  // Copies with copies of their points: the planned tasks stay as they are.
  std::vector<std::unique_ptr<FlightTask>> copies;
  for (int t = 0; t < taskList.size(); ++t) {
    FlightTask *task = taskList.at(t);
    const QList<Waypoint *> points = task->getWPList();
    QList<Waypoint *> kept;
    for (int i = 0; i < points.size(); ++i) {
      // Tested before a point is added, so a task that just fits raises no question: with a limit
      // of 5, five points pass and the sixth asks.
      if (kept.size() >= caps.maxWaypointsPerTask) {
        if (!askYesNo(tr("Recorder Warning"), tr("Maximum number of turnpoints/task %1 in %2 reached!\n"
                                                 "Further turnpoints will be ignored.")
                                                .arg(caps.maxWaypointsPerTask)
                                                .arg(task->getFileName()))) {
          // These points belong to no task yet and must be freed by hand; the finished copies go
          // with their vector.
          qDeleteAll(kept);
          return;
        }
        break;
      }
      kept.append(new Waypoint(*points.at(i)));
    }
    copies.push_back(std::make_unique<FlightTask>(kept, true, task->getFileName()));

    // The last task leaves before the limit test, so exactly maxTasks tasks raise no question:
    // with a limit of 3, three tasks pass silently, while four ask after the third.
    if (t == taskList.size() - 1)
      break;
    if (int(copies.size()) >= caps.maxTasks) {
      if (!askYesNo(tr("Recorder Warning"),
                    tr("Maximum number of %1 tasks reached!\nFurther tasks will be ignored.").arg(caps.maxTasks)))
        return;
      break;
    }
  }

  // The driver gets bare pointers; copies still owns the tasks and must live until writeTasks
  // returns.
  QList<FlightTask *> upload;
  for (const auto &copy : copies)
    upload.append(copy.get());
  const int result = driver->writeTasks(&upload);
  if (result < 1)
    failure(tr("Library Error"), tr("Cannot write tasks to recorder."));
  else
    box(QMessageBox::Information, tr("Task upload"),
        tr("%1 tasks were uploaded to the recorder.").arg(upload.size()));
}

// Names the recorder's tasks, projects their points onto the map and hands them on through
// addTask. Afterwards taskList holds the read tasks in place of the earlier ones, so a later
// slotWriteTasks uploads those.
void RecorderDialog::slotReadTasks()
{
  if (!driver || busy)
    return;
  if (!driver->capabilities.canReadTasks) {
    box(QMessageBox::Warning, tr("Download task"), tr("Function not implemented"));
    return;
  }
  RecorderBusyGuard guard(*this, tr("Reading Tasks from recorder"));
  // A fresh list: the driver never sees the tasks of the map contents.
  QList<FlightTask *> read;
  const int result = driver->readTasks(&read);
  if (result < 1) {
    qDeleteAll(read);
    failure(tr("Library Error"), tr("Cannot read tasks from recorder."));
    return;
  }

  MapContents *contents = MapContents::instance();
  // Asked once before the loop, as it decides who owns the tasks: a receiver of addTask, or
  // unclaimedTasks when nothing is connected.
  const bool received = isSignalConnected(QMetaMethod::fromSignal(&RecorderDialog::addTask));
  QList<FlightTask *> handedOn;
  for (FlightTask *task : read) {
    if (task == nullptr)
      continue;
    QList<Waypoint *> points = task->getWPList();
    // Name and map positions are settled before addTask goes out, so a receiver gets the finished
    // task. Without map contents the recorder's name stays.
    if (contents != nullptr)
      task->setTaskName(contents->getUniqueTaskName(task->getFileName()));
    if (globalMapMatrix != nullptr)
      for (Waypoint *point : points)
        point->mapPosition = globalMapMatrix->wgsToMap(point->position);
    task->setWaypointList(points);
    handedOn.append(task);
    if (!received)
      unclaimedTasks.emplace_back(task); // nobody takes them over: the dialog keeps them
    // The pointer stays in use after the signal, in taskList and fillTaskList, so a receiver must
    // not delete the task while this slot runs.
    emit addTask(task);
  }

  taskList = handedOn;
  fillTaskList(taskList);
  fillTaskSelection();
  lblTaskList->setText(tr("Recorder Tasks"));
  guard.restoreCursor();
  box(QMessageBox::Information, tr("Task download"),
      tr("%1 task(s) are downloaded from the recorder.").arg(handedOn.size()));
}
