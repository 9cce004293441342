/*
 * Exercises the list of open flight elements that MapContents keeps: appending, choosing, closing,
 * drawing, reprojecting and destroying them. Each test starts from an empty holder built in
 * init(), fills it with flights, groups or logging tasks, and compares list order, current index
 * and signals with what is expected. The string log belongs to the test object and not to the
 * holder, so that even destructor calls can be read after the holder is gone. The map fixture is
 * set up before the holder and torn down after it.
 */
#include "mapdata/mapcontents.h"

#include "../elements/mapfixture.h"
#include "../flights/syntheticroute.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "tasks/flightheader.h"
#include "tasks/flighttask.h"
#include "testenv.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A task that counts what the holder asks of it.
class ProbeTask : public FlightTask
{
public:
  // The parameter hides the member of the same name, yet log(log) sets the member from the
  // parameter. The list is borrowed and has to outlive the task, because the destructor still
  // writes to it.
  explicit ProbeTask(const QString &name, QStringList *log) : FlightTask(name), log(log) {}
  // getFileName() still works here, as the FlightTask base is destroyed after this body has run.
  ~ProbeTask() override { log->append(QStringLiteral("deleted ") + getFileName()); }

  bool drawMapElement(QPainter *) override
  {
    log->append(QStringLiteral("drawn ") + getFileName());
    return true;
  }
  void printMapElement(QPainter *, bool) override { log->append(QStringLiteral("printed ") + getFileName()); }
  void reProject() override { log->append(QStringLiteral("projected ") + getFileName()); }

  QStringList *log;
};

// Gives a new object under the same file name at each call, so tests tell flights apart by pointer
// and not by name.
std::unique_ptr<Flight> flight()
{
  return Flight::create(QStringLiteral("f.igc"), SyntheticRoute::fly({{30, 0.0, 0.0}}), FlightHeader());
}

} // namespace

class TestMapContentsFlights : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void appendMakesCurrentAndAnnounces();
  void appendedTaskStaysBehind();
  void choosingTheCurrentElement();
  void closingAFlightTakesItOutOfEveryGroup();
  void closingWithoutCurrentElement();
  void drawListDrawsTheCurrentElementOnly();
  void reProjectAndDestructionReachEveryElement();

private:
  std::unique_ptr<MapFixture> map;
  std::unique_ptr<MapContents> contents;
  // Declared last and so destroyed first. Probes must therefore be gone by the end of cleanup(),
  // or they would write to a dead list.
  QStringList log;
};

void TestMapContentsFlights::init()
{
  // QSignalSpy records signal arguments as QVariant, which needs the pointer type registered if a
  // signal passes one.
  qRegisterMetaType<FlightTask *>();
  globalSettings->clear();
  ScriptedUserInteraction::installNew();
  map = std::make_unique<MapFixture>(QSize(200, 200));
  contents = std::make_unique<MapContents>();
  globalMapContents = contents.get();
  // Probes still owned at the end of a test log their deletion during cleanup(), and these entries
  // must not reach the next test.
  log.clear();
}

void TestMapContentsFlights::cleanup()
{
  // Does nothing if the test has already destroyed the holder itself.
  contents.reset();
  globalMapContents = nullptr;
  map.reset();
}

// All four signals write into one list, so their interleaving is checked and not just their
// number: each append announces the element first and the new current index second.
void TestMapContentsFlights::appendMakesCurrentAndAnnounces()
{
  QStringList order;
  connect(contents.get(), &MapContents::newFlightAdded, this, [&order] { order << QStringLiteral("flight"); });
  connect(contents.get(), &MapContents::newFlightGroupAdded, this, [&order] { order << QStringLiteral("group"); });
  connect(contents.get(), &MapContents::newTaskAdded, this, [&order] { order << QStringLiteral("task"); });
  connect(contents.get(), &MapContents::currentFlightChanged, this, [&order, this] {
    order << QStringLiteral("current %1").arg(contents->getCurrentFlightIndex());
  });

  Flight *added = contents->appendFlight(flight());
  QVERIFY(added);
  QCOMPARE(contents->getFlight(), added);
  FlightGroup *group = contents->appendFlight(std::make_unique<FlightGroup>(QList<Flight *>{added}, QStringLiteral("Group-001")));
  QCOMPARE(contents->getFlight(), group);
  FlightTask *task = contents->appendFlight(std::make_unique<FlightTask>(QStringLiteral("TASK001")));
  QCOMPARE(contents->getFlight(), task);

  QCOMPARE(order, (QStringList{QStringLiteral("flight"), QStringLiteral("current 0"),
                               QStringLiteral("group"), QStringLiteral("current 1"),
                               QStringLiteral("task"), QStringLiteral("current 2")}));
  QCOMPARE(contents->getFlightList(), (QList<BaseFlightElement *>{added, group, task}));

  // Nothing to append: nothing happens.
  QCOMPARE(contents->appendFlight(std::unique_ptr<Flight>()), nullptr);
  // The null append left no empty entry in the list.
  QCOMPARE(contents->getFlightList().size(), 3);
}

// Unlike appendFlight(), slotAppendTask() puts the task at the end and announces it without making
// it current.
void TestMapContentsFlights::appendedTaskStaysBehind()
{
  Flight *current = contents->appendFlight(flight());
  QSignalSpy added(contents.get(), &MapContents::newTaskAdded);
  QSignalSpy changed(contents.get(), &MapContents::currentFlightChanged);
  auto *task = new ProbeTask(QStringLiteral("TASK001"), &log); // ownership passes on
  contents->slotAppendTask(task);
  QCOMPARE(added.count(), 1);
  QCOMPARE(changed.count(), 0);
  QCOMPARE(contents->getFlight(), current);
  QCOMPARE(contents->getFlightList().last(), task);
}

void TestMapContentsFlights::choosingTheCurrentElement()
{
  Flight *first = contents->appendFlight(flight());
  Flight *second = contents->appendFlight(flight());
  // Created after both appends, so the counts below cover the choices alone.
  QSignalSpy changed(contents.get(), &MapContents::currentFlightChanged);

  contents->slotSetFlight(first);
  QCOMPARE(contents->getFlight(), first);
  QCOMPARE(contents->getCurrentFlightIndex(), 0);
  // A flight's own task is no open element.
  contents->slotSetFlight(second->getTask());
  // The cast picks the overload: slotSetFlight() also takes a QAction pointer, and a bare nullptr
  // would be ambiguous.
  contents->slotSetFlight(static_cast<BaseFlightElement *>(nullptr));
  QCOMPARE(contents->getFlight(), first);
  QCOMPARE(changed.count(), 1);

  QAction action;
  // With two open elements the valid indexes are 0 and 1. Index 1 chooses the second flight, 2
  // lies just past the end and -1 before the start, so one more signal is expected, not three.
  for (int index : {1, 2, -1}) {
    action.setData(index);
    contents->slotSetFlight(&action);
  }
  QCOMPARE(contents->getFlight(), second);
  QCOMPARE(changed.count(), 2);
}

void TestMapContentsFlights::closingAFlightTakesItOutOfEveryGroup()
{
  Flight *closing = contents->appendFlight(flight());
  Flight *staying = contents->appendFlight(flight());
  // The closed flight stands twice in one group.
  FlightGroup *twice =
    contents->appendFlight(std::make_unique<FlightGroup>(QList<Flight *>{closing, staying, closing}, QStringLiteral("Group-001")));
  FlightGroup *once = contents->appendFlight(std::make_unique<FlightGroup>(QList<Flight *>{closing}, QStringLiteral("Group-002")));
  // slotCloseFlight() works on the current element, which after the appends is the second group.
  contents->slotSetFlight(closing);

  QStringList order;
  connect(contents.get(), &MapContents::clearFlightCursor, this, [&order] { order << QStringLiteral("cursor"); });
  // The checks sit in the slot because the state in the middle of the close can be seen at no
  // other time.
  const QMetaObject::Connection announced = connect(contents.get(), &MapContents::closingFlight, this, [&, closing](BaseFlightElement *element) {
    QCOMPARE(element, closing);
    // Out of the groups before it is announced, still alive.
    QCOMPARE(twice->getFlightList(), QList<Flight *>{staying});
    QVERIFY(once->getFlightList().isEmpty());
    QCOMPARE(element->getTypeID(), int(MapElementType::Flight));
    order << QStringLiteral("closing");
  });
  connect(contents.get(), &MapContents::currentFlightChanged, this, [&order] { order << QStringLiteral("current"); });

  contents->slotCloseFlight();
  // The groups closed further down would fail the slot's comparison with the closed flight.
  disconnect(announced);
  QCOMPARE(order, (QStringList{QStringLiteral("cursor"), QStringLiteral("closing"), QStringLiteral("current")}));
  QCOMPARE(contents->getFlightList(), (QList<BaseFlightElement *>{staying, twice, once}));
  QCOMPARE(contents->getFlight(), once); // the last one left

  // Closing a group leaves its flights open.
  contents->slotCloseFlight();
  // The call before closed the second group and made the first one current, which is closed here.
  contents->slotCloseFlight();
  QCOMPARE(contents->getFlightList(), QList<BaseFlightElement *>{staying});
  QCOMPARE(contents->getFlight(), staying);
}

// On an empty holder closing emits nothing. After the sole flight is closed, the current element
// is null and its index -1.
void TestMapContentsFlights::closingWithoutCurrentElement()
{
  QSignalSpy cursor(contents.get(), &MapContents::clearFlightCursor);
  QSignalSpy changed(contents.get(), &MapContents::currentFlightChanged);
  contents->slotCloseFlight();
  QCOMPARE(cursor.count(), 0);
  QCOMPARE(changed.count(), 0);

  contents->appendFlight(flight());
  contents->slotCloseFlight();
  QVERIFY(!contents->getFlight());
  QCOMPARE(contents->getCurrentFlightIndex(), -1);
  QVERIFY(contents->getFlightList().isEmpty());
}

void TestMapContentsFlights::drawListDrawsTheCurrentElementOnly()
{
  contents->appendFlight(std::make_unique<ProbeTask>(QStringLiteral("A"), &log));
  contents->appendFlight(std::make_unique<ProbeTask>(QStringLiteral("B"), &log));
  // The pixels stay uninitialised, which does not matter because the log is compared and not the
  // picture.
  QImage image(map->viewSize, QImage::Format_ARGB32);
  QPainter painter(&image);
  QList<BaseMapElement *> drawn;
  contents->drawList(&painter, MapContents::FlightList, drawn);
  QCOMPARE(log, QStringList{QStringLiteral("drawn B")});
}

// Each of these operations reaches both tasks in list order, although A is current and B was
// appended behind it. The log is emptied in between, so that each comparison sees one step.
void TestMapContentsFlights::reProjectAndDestructionReachEveryElement()
{
  contents->appendFlight(std::make_unique<ProbeTask>(QStringLiteral("A"), &log));
  contents->slotAppendTask(new ProbeTask(QStringLiteral("B"), &log));
  contents->reProject();
  QCOMPARE(log, (QStringList{QStringLiteral("projected A"), QStringLiteral("projected B")}));

  log.clear();
  QImage image(map->viewSize, QImage::Format_ARGB32);
  QPainter painter(&image);
  contents->printContents(&painter, false);
  QCOMPARE(log, (QStringList{QStringLiteral("printed A"), QStringLiteral("printed B")}));

  log.clear();
  // Destroyed inside the test so that the log can still be compared afterwards. The global pointer
  // is cleared at once to keep it from dangling.
  contents.reset();
  globalMapContents = nullptr;
  QCOMPARE(log, (QStringList{QStringLiteral("deleted A"), QStringLiteral("deleted B")}));
}

TEVRA_TEST_MAIN(TestMapContentsFlights)
#include "tst_mapcontentsflights.moc"
