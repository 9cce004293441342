// The open flight elements of MapContents: flights, flight groups and tasks
// in one owning list, with the current one, the naming of tasks and the
// reading of task files. Only the element base and the task are known here;
// flights and groups are reached through the base.

#include "mapdata/mapcontents.h"

#include "base/userinteraction.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "tasks/taskfilereader.h"
#include "platform/regularfile.h"

#include <QAction>
#include <QFile>
#include <QPainter>

#include <algorithm>

// The range test covers both the -1 of an empty list and an index past the end, so callers need to
// test only for null.
BaseFlightElement *MapContents::getFlight() const
{
  if (currentFlightIndex < 0 || currentFlightIndex >= int(flightList.size()))
    return nullptr;
  return flightList[size_t(currentFlightIndex)].get();
}

// Builds a separate list of plain pointers. The loops below run over this copy, so a call that
// adds or removes elements meanwhile can't invalidate their iteration. The copy doesn't keep the
// elements alive: a pointer in it dangles once its element is closed.
QList<BaseFlightElement *> MapContents::getFlightList() const
{
  QList<BaseFlightElement *> elements;
  elements.reserve(qsizetype(flightList.size()));
  for (const std::unique_ptr<BaseFlightElement> &element : flightList)
    elements.append(element.get());
  return elements;
}

// Adds at the end and emits nothing, so the caller announces the element once it is in the list.
// Without makeCurrent the index needs no correction, because appending shifts no earlier element;
// if nothing was open it stays -1 and getFlight() still returns null.
void MapContents::addFlightElement(std::unique_ptr<BaseFlightElement> element, bool makeCurrent)
{
  ++flightChanges;
  flightList.push_back(std::move(element));
  if (makeCurrent)
    currentFlightIndex = int(flightList.size()) - 1;
}

// The three overloads let the appendFlight() template pick the matching signal from the static
// type of the element. A further element class needs its own overload here, or appendFlight()
// won't compile for it.
void MapContents::announceFlightElement(Flight *flight)
{
  emit newFlightAdded(flight);
}

void MapContents::announceFlightElement(FlightGroup *group)
{
  emit newFlightGroupAdded(group);
}

void MapContents::announceFlightElement(FlightTask *task)
{
  emit newTaskAdded(task);
}

// Ownership passes with the raw pointer, so the caller must not delete the task or append it
// twice. As the current element stays what it was, currentFlightChanged isn't emitted.
void MapContents::slotAppendTask(FlightTask *task)
{
  ++flightChanges;
  if (task == nullptr)
    return;
  addFlightElement(std::unique_ptr<BaseFlightElement>(task), false);
  emit newTaskAdded(task);
}

void MapContents::slotSetFlight(QAction *action)
{
  // Counted before the checks, so a call that turns out to change nothing raises the generation
  // too. That costs at most a needless redraw, whereas a missed count would leave an outdated
  // layer on display.
  ++flightChanges;
  if (action == nullptr)
    return;
  const int index = action->data().toInt();
  // The action holds a position, not an element, and the list may have become shorter since that
  // was stored; an index that no longer fits is ignored.
  if (index < 0 || index >= int(flightList.size()))
    return;
  currentFlightIndex = index;
  emit currentFlightChanged();
}

void MapContents::slotSetFlight(BaseFlightElement *element)
{
  ++flightChanges;
  // Only addresses are compared, so a pointer whose element has already been deleted can be passed
  // without being dereferenced.
  const auto found =
    std::find_if(flightList.begin(), flightList.end(),
                 [element](const std::unique_ptr<BaseFlightElement> &e) { return e.get() == element; });
  if (element == nullptr || found == flightList.end())
    return;
  currentFlightIndex = int(found - flightList.begin());
  emit currentFlightChanged();
}

// The order matters: the other elements drop their references first, then closingFlight goes out
// while the element still exists and is still listed, and only then does the erase delete it.
// Directly connected receivers can thus still read the element, but must not keep the pointer.
void MapContents::slotCloseFlight()
{
  ++flightChanges;
  BaseFlightElement *closing = getFlight();
  if (closing == nullptr)
    return;

  emit clearFlightCursor();
  // The closing element is in this list as well and gets the call with itself as the argument.
  for (BaseFlightElement *element : getFlightList())
    element->removeFlight(closing);
  emit closingFlight(closing);

  // Looked up again: a receiver of the signals may have changed the list.
  const auto found =
    std::find_if(flightList.begin(), flightList.end(),
                 [closing](const std::unique_ptr<BaseFlightElement> &e) { return e.get() == closing; });
  if (found != flightList.end())
    flightList.erase(found);
  // With three open elements and the first one closed, two remain and index 1 becomes current. The
  // size is made an int before the subtraction, so an emptied list gives -1 instead of wrapping
  // round.
  currentFlightIndex = int(flightList.size()) - 1;
  emit currentFlightChanged();
}

void MapContents::reProject()
{
  ++flightChanges;
  for (BaseFlightElement *element : getFlightList())
    element->reProject();
}

void MapContents::drawFlightElement(QPainter *painter, BaseFlightElement *element)
{
  element->drawMapElement(painter);
}

void MapContents::printFlightElements(QPainter *painter, bool isText)
{
  for (BaseFlightElement *element : getFlightList())
    element->printMapElement(painter, isText);
}

void MapContents::deleteFlightElements()
{
  ++flightChanges;
  // Reset before the elements are destroyed, so getFlight() returns null during and after the
  // clearing. No signal is emitted here, neither closingFlight nor currentFlightChanged.
  currentFlightIndex = -1;
  flightList.clear();
}

void MapContents::updateFlightAirspaceIntersections()
{
  ++flightChanges;
  for (BaseFlightElement *element : getFlightList())
    element->checkAirspaceIntersections();
}

// ---------------------------------------------------------------------------
// Tasks: names and task files

int MapContents::taskCounter = 1;

QString MapContents::genTaskName()
{
  // The number is padded with zeros to three digits but not cut: 7 gives TASK007 and 1000 gives
  // TASK1000.
  return QStringLiteral("TASK%1").arg(taskCounter++, 3, 10, QLatin1Char('0'));
}

bool MapContents::taskNameInUse(const QString &name) const
{
  // The cast limits the search to tasks, so a flight or group with the same file name doesn't
  // block it. The comparison is exact, including upper and lower case.
  return std::any_of(flightList.begin(), flightList.end(), [&name](const std::unique_ptr<BaseFlightElement> &e) {
    return dynamic_cast<const FlightTask *>(e.get()) != nullptr && e->getFileName() == name;
  });
}

// The loop ends because each generated name differs from the one before while the list is finite.
// If TASK001 is taken and the counter stands at 2, TASK002 is tried next and returned if free.
QString MapContents::getUniqueTaskName(const QString &name)
{
  QString candidate = name;
  while (taskNameInUse(candidate))
    candidate = genTaskName();
  return candidate;
}

void MapContents::slotNewTask()
{
  auto task = std::make_unique<FlightTask>(genTaskName());
  // Taken before the move, which leaves the unique_ptr empty; the signal below needs the address.
  FlightTask *added = task.get();
  addFlightElement(std::move(task), true);
  emit newTaskAdded(added);
  // A named variable because taskHelp takes a non-const reference, which can't bind to a
  // temporary.
  QString help =
    tr("<html><b>Graphical Task Planning</b><br><br>If a new task is created the graphical task planning is "
       "activated automatically. Press the left mouse button on a point at the map and you will get displayed a "
       "popup menu with the possible actions. Position the mouse pointer at an existing waypoint to add or "
       "delete it from the task. Position the mouse pointer at a free point at the map to create a new waypoint. "
       "The new created waypoint will be added to the task. Waypoints are always appended at the end of the "
       "task. If you need more flexibility, you should open the task in the task editor. With the editor you "
       "have more possibilities to modify the task.<br><br>To finish the graphical task planning use the menu "
       "point <b><i>End task planning</i></b>. It is important to do that otherwise the task is not "
       "closed.</html>");
  emit taskHelp(help);
  emit currentFlightChanged();
}

// Works in two stages: checks on the file and its parsing, each of which can refuse before the
// list is touched, then appending the tasks read. A refusal therefore leaves the open elements and
// the current one unchanged.
bool MapContents::loadTask(QFile &file)
{
  // Escaped because the message boxes show HTML, where a < or & in a file name would be taken as
  // markup. File access goes on using the unescaped name.
  const QString name = file.fileName().toHtmlEscaped();
  // Returns false so that each check can show its message and leave loadTask() in a single return
  // statement.
  auto refuse = [](const QString &title, const QString &text) {
    UserInteraction::warning(dialogParent(), title, text);
    return false;
  };
  if (!file.exists())
    return refuse(tr("File does not exist"),
                  QStringLiteral("<html>") + tr("The selected file<BR><B>%1</B><BR>does not exist!").arg(name) +
                    QStringLiteral("</html>"));
  const auto selected = [&name](const QString &text) {
    return QStringLiteral("<html>") + tr("The selected file<BR><B>%1</B><BR>").arg(name) + text +
           QStringLiteral("</html>");
  };
  // Asked before the file is opened, with the size limit of the reader. The reader can still
  // report TooLarge itself, which the switch below handles.
  if (const QString refusal = RegularFile::refusal(file.fileName(), TaskFileReader::MaxBytes); !refusal.isEmpty())
    return refuse(tr("Load task failed!"), selected(refusal.toHtmlEscaped()));
  if (file.size() == 0)
    return refuse(tr("File is empty"), QStringLiteral("<html>") +
                                         tr("The selected file<BR><B>%1</B><BR>is empty!").arg(name) +
                                         QStringLiteral("</html>"));
  if (!file.open(QIODevice::ReadOnly))
    return refuse(tr("No permission"),
                  QStringLiteral("<html>") + tr("You don't have permission to access file<BR><B>%1</B>").arg(name) +
                    QStringLiteral("</html>"));

  TaskFileReader reader;
  if (!reader.read(file)) {
    switch (reader.problem()) {
    case TaskFileReader::Problem::TooLarge:
      return refuse(tr("Load task failed!"),
                    selected(RegularFile::reason(RegularFile::Problem::TooLarge, TaskFileReader::MaxBytes)));
    case TaskFileReader::Problem::TooDeep:
      return refuse(tr("Load task failed!"),
                    selected(tr("nests its elements more than %1 levels deep, deeper than a task file can be, and is "
                                "not read.")
                               .arg(TaskFileReader::MaxDepth)));
    case TaskFileReader::Problem::NotParsed:
      return refuse(tr("Load task failed!"),
                    selected(tr("is no well-formed task file: %1").arg(reader.parseError().toHtmlEscaped())));
    // Both leave the switch for the message about the document type; None is listed so that the
    // switch names these values explicitly.
    case TaskFileReader::Problem::None:
    case TaskFileReader::Problem::WrongType:
      break;
    }
    return refuse(tr("Load task failed!"),
                  tr("Wrong XML task document type ") + reader.documentType().toHtmlEscaped());
  }

  FlightTask *first = nullptr;
  for (TaskFileReader::Task &read : reader.tasks()) {
    // Each task is in the list before the next name is tested, so duplicates within one file are
    // caught too: of two tasks named A, the second gets a generated name.
    const QString taskName = read.name.isEmpty() || taskNameInUse(read.name) ? genTaskName() : read.name;
    QList<Waypoint *> points;
    for (std::unique_ptr<Waypoint> &point : read.points)
      points.append(point.release()); // the task owns them from here
    auto task = std::make_unique<FlightTask>(points, false, taskName);
    task->setPlanningType(read.planningType);
    task->setPlanningDirection(read.planningDirection);
    // Comes after the setters, so that the task starts out unmodified whatever they do to the
    // flag.
    task->setModified(false); // as in its file
    FlightTask *added = task.get();
    // Not made current here, so the current element stays put while the file is being loaded; the
    // single switch to the first task follows after the loop.
    addFlightElement(std::move(task), false);
    emit newTaskAdded(added);
    if (first == nullptr)
      first = added;
  }
  // A file without tasks leaves the current element as it was and emits no currentFlightChanged.
  if (first != nullptr)
    slotSetFlight(first);
  // Reported after the tasks are in place and without effect on the result: a file with some
  // unreadable waypoints still counts as loaded. tr() puts the count in for %n, arg() the file
  // name for %1.
  if (const int unreadable = reader.unreadablePoints(); unreadable > 0)
    UserInteraction::warning(dialogParent(), tr("Task file has errors"),
                             QStringLiteral("<html>") +
                               tr("The file<BR><B>%1</B><BR>holds %n waypoint(s) whose position does not read or is out of range. "
                                  "They were left out of the tasks.", nullptr, unreadable)
                                 .arg(name) +
                               QStringLiteral("</html>"));
  return true;
}
