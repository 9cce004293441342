#include "mapview/map.h"

#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "mapevents.h"
#include "mapwidgetfixture.h"
#include "testenv.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace MapEvents;

// The waypoint panel's dialog as the map sees it: the position edits, the
// apply button's switch, and the new waypoint sent when it is accepted.
class FakeWaypointDialog : public QDialog
{
  Q_OBJECT

public:
  explicit FakeWaypointDialog(QWidget *parent) : QDialog(parent), latitude(new LatEdit(this)), longitude(new LongEdit(this)) {}

  LatEdit *latitude;
  LongEdit *longitude;
  int applyEnabled = -1;

public slots:
  void enableApplyButton(bool enabled) { applyEnabled = enabled ? 1 : 0; }

signals:
  void addWaypoint(Waypoint *waypoint);
};

namespace {

// Catalogue waypoints at widget pixels of the fixture's view: the map's
// waypoint list owns them.
struct Catalogue
{
  QPoint a{80, 220};
  QPoint b{320, 220};
  QPoint c{200, 60};
  QPoint d{360, 40};
};

Waypoint *addCatalogWaypoint(MapWidgetFixture &f, const QString &name, const QPoint &pixel)
{
  const QPoint lonLat = f.matrix->invertToWgs(pixel);
  auto *point = new Waypoint(name, WGSPoint(lonLat.y(), lonLat.x()));
  point->description = name + QStringLiteral(" field");
  point->type = int(MapElementType::Airfield);
  point->mapPosition = f.matrix->wgsToMap(point->position);
  f.contents->mapWaypointList.append(point);
  return point;
}

void fillCatalogue(MapWidgetFixture &f, const Catalogue &c = {})
{
  addCatalogWaypoint(f, "ALPHA", c.a);
  addCatalogWaypoint(f, "BRAVO", c.b);
  addCatalogWaypoint(f, "CHARLIE", c.c);
  addCatalogWaypoint(f, "DELTA", c.d);
}

QStringList names(FlightTask *task)
{
  QStringList list;
  for (const Waypoint *point : task->waypoints())
    list << point->name;
  return list;
}

// A new empty task made current, as the task command does.
FlightTask *newTask(MapWidgetFixture &f)
{
  FlightTask *task = f.contents->appendFlight(std::make_unique<FlightTask>(QStringLiteral("TASK001")));
  f.map->slotShowCurrentFlight();
  return task;
}

} // namespace

class TestMapTaskPlanning : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void currentTaskSwitchesPlanning();
  void triangleByClicks();
  void menuEntries_data();
  void menuEntries();
  void deleting_data();
  void deleting();
  void menuClosedChangesNothing();
  void endAndRestart();
  void clickWhenNotPlanning_data();
  void clickWhenNotPlanning();
  void appendFromPanel_data();
  void appendFromPanel();
  void createWaypointHereTakesTheSentWaypoint_data();
  void createWaypointHereTakesTheSentWaypoint();
  void redrawClearsThePlannedTask();

private:
  // Shift-left click at a pixel choosing the entry of that text (empty:
  // closes the menu).
  void clickAndChoose(Map &map, const QPoint &pixel, const QString &entry);

  ScriptedUserInteraction *scripted = nullptr;
};

void TestMapTaskPlanning::init()
{
  scripted = ScriptedUserInteraction::installNew();
}

void TestMapTaskPlanning::cleanup()
{
  Map::setWaypointDialogFactory(nullptr);
  UserInteraction::install(nullptr);
  scripted = nullptr;
}

void TestMapTaskPlanning::clickAndChoose(Map &map, const QPoint &pixel, const QString &entry)
{
  scripted->menus << [entry](QMenu &menu) {
    return entry.isEmpty() ? nullptr : ScriptedUserInteraction::entry(menu, entry);
  };
  press(&map, Qt::LeftButton, pixel, Qt::ShiftModifier);
  release(&map, Qt::LeftButton, pixel, Qt::ShiftModifier);
}

// An empty task switches planning on; a task with points ends it.
void TestMapTaskPlanning::currentTaskSwitchesPlanning()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  QSignalSpy status(f.map.get(), &Map::setStatusBarMsg);

  newTask(f);
  QCOMPARE(f.map->taskPlanningState(), PlanningOn);
  QCOMPARE(status.last().at(0).toString(), QString("Task planning on"));

  QList<Waypoint *> points{new Waypoint("A", WGSPoint(28200000, 6600000)), new Waypoint("B", WGSPoint(28300000, 6600000))};
  f.contents->appendFlight(std::make_unique<FlightTask>(points, false, QStringLiteral("TASK002")));
  f.map->slotShowCurrentFlight();
  QCOMPARE(f.map->taskPlanningState(), PlanningEnded);
  QCOMPARE(status.last().at(0).toString(), QString());
}

// Home twice, two turn points, home twice: a triangle with take-off and
// landing, built from copies of the catalogue's waypoints.
void TestMapTaskPlanning::triangleByClicks()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  const Catalogue c;
  fillCatalogue(f, c);
  FlightTask *task = newTask(f);
  QSignalSpy modified(f.map.get(), &Map::flightTaskModified);
  QList<FlightTask *> taskText;
  QObject::connect(f.map.get(), &Map::showTaskText, [&taskText](FlightTask *shown) { taskText << shown; });

  clickAndChoose(*f.map, c.a + QPoint(5, -4), "Add waypoint 2x");
  clickAndChoose(*f.map, c.b, "Add waypoint 1x");
  clickAndChoose(*f.map, c.c - QPoint(3, 3), "Add waypoint 1x");
  // A point of the task is found first: the copy in the task.
  clickAndChoose(*f.map, c.a, "Add waypoint 2x");

  QCOMPARE(names(task), (QStringList{"ALPHA", "ALPHA", "BRAVO", "CHARLIE", "ALPHA", "ALPHA"}));
  QCOMPARE(modified.size(), 4);
  QCOMPARE(taskText.size(), 4);
  QCOMPARE(taskText.last(), task);
  QCOMPARE(scripted->menuTitles, QStringList(4, "Task Menu"));
  QCOMPARE(scripted->menuEntries.first().mid(0, 3), (QStringList{"[Task Menu]", "-", "ALPHA field"}));

  const QList<Waypoint *> points = task->waypoints();
  QCOMPARE(points.at(0)->taskPointType, int(TaskPointType::TakeOffPoint));
  QCOMPARE(points.at(1)->taskPointType, int(TaskPointType::BeginPoint));
  QCOMPARE(points.at(2)->taskPointType, int(TaskPointType::RoutePoint));
  QCOMPARE(points.at(3)->taskPointType, int(TaskPointType::RoutePoint));
  QCOMPARE(points.at(4)->taskPointType, int(TaskPointType::EndPoint));
  QCOMPARE(points.at(5)->taskPointType, int(TaskPointType::LandingPoint));
  QVERIFY(task->getTaskType() == FlightTask::FAITriangle || task->getTaskType() == FlightTask::Triangle);
  QVERIFY(task->getTaskDistance() > 0.0);
  for (const Waypoint *point : points)
    QVERIFY(!f.contents->mapWaypointList.contains(const_cast<Waypoint *>(point)));
}

void TestMapTaskPlanning::menuEntries_data()
{
  QTest::addColumn<int>("taskPoints");
  QTest::addColumn<QPoint>("click");
  QTest::addColumn<QStringList>("entries");

  const Catalogue c;
  const QStringList onPoint{"[Task Menu]", "-", "ALPHA field", "-", "Add waypoint 1x", "Add waypoint 2x"};
  QTest::newRow("point, empty task") << 0 << c.a
                                     << onPoint + QStringList{"[Delete waypoint 1x]", "[Delete all waypoints]", "-",
                                                              "End task planning"};
  QTest::newRow("point, task with points") << 1 << c.a + QPoint(15, 15)
                                           << onPoint + QStringList{"Delete waypoint 1x", "Delete all waypoints", "-",
                                                                    "End task planning"};
  QTest::newRow("16 px away: nothing") << 1 << c.a + QPoint(16, 0)
                                       << QStringList{"[Task Menu]", "-", "Create waypoint here", "-",
                                                      "End task planning"};
}

// What the menu offers, with the delete entries enabled only when the task
// has points; a point is found within 15 pixels in x and in y.
void TestMapTaskPlanning::menuEntries()
{
  QFETCH(int, taskPoints);
  QFETCH(QPoint, click);
  QFETCH(QStringList, entries);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  fillCatalogue(f);
  FlightTask *task = newTask(f);
  if (taskPoints > 0)
    clickAndChoose(*f.map, Catalogue().d, "Add waypoint 1x");
  QCOMPARE(task->waypoints().size(), taskPoints);

  clickAndChoose(*f.map, click, QString());
  QCOMPARE(scripted->menuEntries.last(), entries);
}

void TestMapTaskPlanning::deleting_data()
{
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("at");
  QTest::addColumn<QStringList>("left");

  QTest::newRow("delete 1x") << "Delete waypoint 1x" << "a" << QStringList{"BRAVO", "ALPHA", "CHARLIE", "ALPHA"};
  QTest::newRow("delete all three") << "Delete all waypoints" << "a" << QStringList{"BRAVO", "CHARLIE"};
  QTest::newRow("delete one not in the task") << "Delete waypoint 1x" << "d"
                                              << QStringList{"ALPHA", "BRAVO", "ALPHA", "CHARLIE", "ALPHA"};
  QTest::newRow("delete all of one not in the task") << "Delete all waypoints" << "d"
                                                     << QStringList{"ALPHA", "BRAVO", "ALPHA", "CHARLIE", "ALPHA"};
}

// Deleting removes equal points (name, type, description, position); the
// task still announces a change when none was equal.
void TestMapTaskPlanning::deleting()
{
  QFETCH(QString, entry);
  QFETCH(QString, at);
  QFETCH(QStringList, left);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  const Catalogue c;
  fillCatalogue(f, c);
  FlightTask *task = newTask(f);
  for (const QPoint &p : {c.a, c.b})
    clickAndChoose(*f.map, p, "Add waypoint 1x");
  // A second ALPHA is a point of the task: its copy goes in.
  clickAndChoose(*f.map, c.a, "Add waypoint 1x");
  clickAndChoose(*f.map, c.c, "Add waypoint 1x");
  clickAndChoose(*f.map, c.a, "Add waypoint 1x");
  QCOMPARE(names(task), (QStringList{"ALPHA", "BRAVO", "ALPHA", "CHARLIE", "ALPHA"}));

  QSignalSpy modified(f.map.get(), &Map::flightTaskModified);
  clickAndChoose(*f.map, at == "a" ? c.a : c.d, entry);
  QCOMPARE(names(task), left);
  QCOMPARE(modified.size(), 1);
}

// A menu closed without a choice, or the title chosen, changes and
// announces nothing.
void TestMapTaskPlanning::menuClosedChangesNothing()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  fillCatalogue(f);
  FlightTask *task = newTask(f);
  QSignalSpy modified(f.map.get(), &Map::flightTaskModified);
  clickAndChoose(*f.map, Catalogue().a, QString());
  clickAndChoose(*f.map, Catalogue().a, "ALPHA field");
  QCOMPARE(modified.size(), 0);
  QVERIFY(task->waypoints().isEmpty());
  QCOMPARE(scripted->menuTitles.size(), 2);
}

void TestMapTaskPlanning::endAndRestart()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  fillCatalogue(f);
  newTask(f);
  QSignalSpy ended(f.map.get(), &Map::taskPlanningEnd);
  QSignalSpy status(f.map.get(), &Map::setStatusBarMsg);
  QSignalSpy modified(f.map.get(), &Map::flightTaskModified);

  clickAndChoose(*f.map, Catalogue().b, "End task planning");
  QCOMPARE(f.map->taskPlanningState(), PlanningEnded);
  QCOMPARE(ended.size(), 1);
  QCOMPARE(status.last().at(0).toString(), QString("Ready."));
  QCOMPARE(modified.size(), 1);

  // Ended behaves as off: no menu.
  clickAndChoose(*f.map, Catalogue().b, "Add waypoint 1x");
  QCOMPARE(scripted->menuTitles.size(), 1);
  scripted->menus.clear();

  f.map->slotActivatePlanning();
  QCOMPARE(f.map->taskPlanningState(), PlanningOn);
  QCOMPARE(status.last().at(0).toString(), QString("Task planning on"));
  // Switched off by the same slot.
  f.map->slotActivatePlanning();
  QCOMPARE(f.map->taskPlanningState(), PlanningOff);
  QCOMPARE(ended.size(), 2);
  QCOMPARE(status.last().at(0).toString(), QString());
}

void TestMapTaskPlanning::clickWhenNotPlanning_data()
{
  QTest::addColumn<bool>("taskCurrent");
  QTest::newRow("planning off") << true;
  QTest::newRow("no task current") << false;
}

void TestMapTaskPlanning::clickWhenNotPlanning()
{
  QFETCH(bool, taskCurrent);
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  fillCatalogue(f);
  if (taskCurrent) {
    newTask(f);
    f.map->slotActivatePlanning(); // off
  } else {
    f.map->slotActivatePlanning(); // on, but nothing to plan
  }
  QSignalSpy modified(f.map.get(), &Map::flightTaskModified);
  clickAndChoose(*f.map, Catalogue().a, "Add waypoint 1x");
  QVERIFY(scripted->menuTitles.isEmpty());
  QCOMPARE(modified.size(), 0);
}

void TestMapTaskPlanning::appendFromPanel_data()
{
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("appends");
  QTest::newRow("planning") << int(PlanningOn) << true;
  QTest::newRow("off") << int(PlanningOff) << false;
  QTest::newRow("ended") << int(PlanningEnded) << false;
}

// A waypoint of the panel goes into the task as a copy, projected anew,
// while planning only.
void TestMapTaskPlanning::appendFromPanel()
{
  QFETCH(int, state);
  QFETCH(bool, appends);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  fillCatalogue(f);
  FlightTask *task = newTask(f);
  if (state == PlanningOff)
    f.map->slotActivatePlanning();
  if (state == PlanningEnded)
    clickAndChoose(*f.map, Catalogue().a, "End task planning");
  QCOMPARE(int(f.map->taskPlanningState()), state);

  Waypoint sent(QStringLiteral("PANEL"), WGSPoint(28300000, 6700000));
  sent.mapPosition = QPoint(-1, -1);
  QSignalSpy modified(f.map.get(), &Map::flightTaskModified);
  f.map->slotAppendWaypoint2Task(&sent);
  f.map->slotAppendWaypoint2Task(&sent);

  if (!appends) {
    QVERIFY(task->waypoints().isEmpty());
    QCOMPARE(modified.size(), 0);
    return;
  }
  QCOMPARE(names(task), (QStringList{"PANEL", "PANEL"}));
  QCOMPARE(modified.size(), 2);
  QCOMPARE(sent.mapPosition, f.matrix->wgsToMap(sent.position));
  QCOMPARE(task->waypoints().at(1)->mapPosition, sent.mapPosition);
  QVERIFY(task->waypoints().at(0) != &sent && task->waypoints().at(0) != task->waypoints().at(1));
}

void TestMapTaskPlanning::createWaypointHereTakesTheSentWaypoint_data()
{
  QTest::addColumn<bool>("accepted");
  QTest::newRow("accepted") << true;
  QTest::newRow("cancelled") << false;
}

// "Create waypoint here" appends the waypoint the dialog sent, even when the
// map's filtered waypoint list ends with another one.
void TestMapTaskPlanning::createWaypointHereTakesTheSentWaypoint()
{
  QFETCH(bool, accepted);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  fillCatalogue(f); // ends with DELTA
  FlightTask *task = newTask(f);
  FakeWaypointDialog *made = nullptr;
  Map::setWaypointDialogFactory([&made](QWidget *parent) {
    made = new FakeWaypointDialog(parent);
    return made;
  });
  QSignalSpy registered(f.map.get(), &Map::regWaypointDialog);

  // The receiver of the dialog (the waypoint panel) owns what it sends.
  Waypoint created(QStringLiteral("NEWWP"), WGSPoint(28250000, 6650000));
  const QPoint click(250, 150);
  const QPoint lonLat = f.matrix->invertToWgs(click);
  bool preset = false;
  scripted->dialogs << [&](QDialog &dialog) {
    // Preset for the point clicked, apply switched off.
    auto &fake = static_cast<FakeWaypointDialog &>(dialog);
    preset = fake.latitude->getCoordinate() == lonLat.y() && fake.longitude->getCoordinate() == lonLat.x() &&
             fake.applyEnabled == 0;
    if (!accepted)
      return int(QDialog::Rejected);
    emit fake.addWaypoint(&created);
    return int(QDialog::Accepted);
  };
  QSignalSpy modified(f.map.get(), &Map::flightTaskModified);
  clickAndChoose(*f.map, click, "Create waypoint here");

  QVERIFY(preset);
  QCOMPARE(registered.size(), 1);
  QCOMPARE(registered.first().at(0).value<QWidget *>(), static_cast<QWidget *>(made));
  QCOMPARE(scripted->dialogTitles, QStringList{"Create a new Waypoint"});
  QCOMPARE(modified.size(), 1);
  QCOMPARE(names(task), accepted ? QStringList{"NEWWP"} : QStringList());
  if (accepted) {
    QVERIFY(task->waypoints().first() != &created);
    // The task draws its legs from the projected position.
    QCOMPARE(task->waypoints().first()->mapPosition, f.matrix->wgsToMap(created.position));
  }
}

// The legs drawn while planning go when the closed task's map is redrawn,
// also after a redraw that had left the planning layer alone.
void TestMapTaskPlanning::redrawClearsThePlannedTask()
{
  MapWidgetFixture f;
  const Catalogue c;
  fillCatalogue(f, c);
  f.map->slotRedrawMap();
  const QImage before = f.map->grab().toImage();

  for (int round = 0; round < 2; ++round) {
    newTask(f);
    clickAndChoose(*f.map, c.a, "Add waypoint 2x");
    clickAndChoose(*f.map, c.b, "Add waypoint 1x");
    clickAndChoose(*f.map, c.c, "Add waypoint 1x");
    clickAndChoose(*f.map, c.a, "Add waypoint 2x");
    QVERIFY(f.map->grab().toImage() != before);
    f.contents->slotCloseFlight();
    f.map->slotRedrawMap();
    QCOMPARE(f.map->grab().toImage(), before);
    f.map->slotRedrawMap();
    QCOMPARE(f.map->grab().toImage(), before);
  }
}

TEVRA_TEST_MAIN(TestMapTaskPlanning)
#include "tst_maptaskplanning.moc"
