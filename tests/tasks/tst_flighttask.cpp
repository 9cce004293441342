/*
 * Builds flight tasks from computed positions and checks the type, distances, points, texts and
 * record ownership that FlightTask reports for them. Data functions fill rows of input and
 * expected values, and the test of the same name fetches one row per run. Constructing a task
 * already classifies it; setLegs can then overwrite the measured legs with exact numbers and
 * classify again, which makes limits such as 28 % testable without geodesic rounding. Waypoints
 * are passed as raw pointers that the task takes over, so pointer identity matters: one record may
 * stand at several positions.
 */
#include "tasks/flighttask.h"

#include "base/globalsettings.h"
#include "elements/waypoint.h"
#include "taskfixture.h"
#include "testenv.h"

#include <QtTest>

using namespace TaskFixture;

class TestFlightTask : public QObject
{
  Q_OBJECT

private slots:
  void init();

  void classification_data();
  void classification();
  void threePointsAreFreeAndUntyped();
  void rolesOfALongTask();
  void repeatedTriangleNeedsSharedRecords();

  void faiRange_data();
  void faiRange();
  void faiDistanceText_data();
  void faiDistanceText();

  void textsOfUnsetAndOptimizedTasks();
  void pointsText_data();
  void pointsText();
  void pointFactorsFollowTheSettings();

  void newListClearsDeclaredAndHandsBackRemovedRecords();
  void copiesAreIndependentAndKeepSharedRecords();
  void movedTaskKeepsItsRecords();

  void planningTypeTable();
};

// Qt Test calls this before each test function and again before each data row, so a factor stored
// by one test cannot change the points another expects.
void TestFlightTask::init()
{
  globalSettings->clear();
}

namespace {

// Overrides the stored legs (l(1) .. l(n-1)) and classifies again, so the
// tests can state legs exactly.
void setLegs(FlightTask &task, const QList<double> &legs)
{
  // The list holds the task's own records, so writes through it reach the task. A record's
  // legDistance is the leg that arrives at it, hence i + 1: legs[0] belongs to the second point.
  // There must be at least one more point than legs, and a record used at two positions would keep
  // just the later value.
  const QList<Waypoint *> points = task.getWPList();
  for (qsizetype i = 0; i < legs.size(); ++i)
    points[i + 1]->legDistance = legs[i];
  // Type, task distance and points follow from the legs, so they have to be worked out again after
  // the overwrite.
  task.checkTaskType();
}

} // namespace

void TestFlightTask::classification_data()
{
  QTest::addColumn<QList<WGSPoint>>("positions");
  QTest::addColumn<QList<double>>("legs"); // empty: the legs of the positions
  // Raw enum number as getTaskType() returns it.
  QTest::addColumn<int>("type");
  // A negative value skips the distance check.
  QTest::addColumn<double>("taskDistance");
  // Absolute, in km. Rows with stated legs use 0.0 because whole numbers add up exactly; measured
  // legs need some room.
  QTest::addColumn<double>("tolerance");
  QTest::addColumn<int>("points");   // -1: not checked

  const WGSPoint h = home();
  const WGSPoint a = moved(h, 0, 5);
  const WGSPoint x = moved(a, 45, 100);
  const WGSPoint y = moved(a, 100, 100);

  // This row and the next enclose the 1 km limit between the second and the next-to-last point.
  // The legs from and to h do not count, which leaves the middle leg, 1.001 km, as task distance.
  QTest::newRow("four points, begin and end 1.001 km apart")
    << QList<WGSPoint>{h, a, moved(a, 0, 1.001), h} << QList<double>{} << 1 << 1.001 << 0.001 << -1;
  QTest::newRow("four points, begin and end 999 m apart")
    << QList<WGSPoint>{h, a, moved(a, 0, 0.999), h} << QList<double>{} << 0 << 0.999 << 0.001 << -1;
  QTest::newRow("five points closed")
    << QList<WGSPoint>{h, a, x, a, h} << QList<double>{} << 2 << 200.0 << 0.01 << -1;
  QTest::newRow("six points open")
    << QList<WGSPoint>{h, a, x, y, moved(a, 180, 2), h} << QList<double>{} << 8 << -1.0 << 0.0 << 0;

  // Begins and ends at the same point a, so it is closed. The rows below replace its measured
  // legs; the first and last value are the legs from and to h.
  const QList<WGSPoint> triangle{h, a, x, y, a, h};
  QTest::newRow("300 km, legs 100/100/100")
    << triangle << QList<double>{0, 100, 100, 100, 0} << 3 << 300.0 << 0.0 << 600;
  // 80 of 300 km is 26.7 %, below the 28 % a side needs in a task under 500 km. The type changes
  // and the factor drops from 2.0 to 1.75: 300 * 1.75 = 525.
  QTest::newRow("300 km, legs 80/110/110")
    << triangle << QList<double>{0, 80, 110, 110, 0} << 4 << 300.0 << 0.0 << 525;
  // 84 / 300 is exactly 28 %, so this limit is inclusive.
  QTest::newRow("300 km, legs 84/108/108 (28 % passes)")
    << triangle << QList<double>{0, 84, 108, 108, 0} << 3 << 300.0 << 0.0 << 600;
  // 20 and 30 km are left out: the sum stays 300, not 350.
  QTest::newRow("take-off and landing legs are not task distance")
    << triangle << QList<double>{20, 100, 100, 100, 30} << 3 << 300.0 << 0.0 << 600;
  // From 500 km on, a side must be more than 25 % and at most 45 %. 150 / 600 is exactly 25 % and
  // fails, so unlike the 28 % limit this one is exclusive.
  QTest::newRow("600 km, legs 150/200/250 (25 % fails)")
    << triangle << QList<double>{0, 150, 200, 250, 0} << 4 << 600.0 << 0.0 << 1050;
  // 151 / 600 is 25.2 %, which would fail the 28 % rule but passes here.
  QTest::newRow("600 km, legs 151/199/250")
    << triangle << QList<double>{0, 151, 199, 250, 0} << 3 << 600.0 << 0.0 << 1200;
  // 271 / 600 is 45.2 %; the shortest side, 27.3 %, would pass.
  QTest::newRow("600 km, legs 164/165/271 (over 45 %)")
    << triangle << QList<double>{0, 164, 165, 271, 0} << 4 << 600.0 << 0.0 << 1050;
  QTest::newRow("600 km, legs 165/165/270 (45 % passes)")
    << triangle << QList<double>{0, 165, 165, 270, 0} << 3 << 600.0 << 0.0 << 1200;

  // A triangle of about 100 km sides entered in the middle of its closing
  // side, and one entered 60 km away from it.
  const WGSPoint k1 = moved(h, 0, 50);
  // Courses 30 and 90 from k1 differ by 60 degrees, so with two sides of 100 km the third is close
  // to 100 km as well.
  const WGSPoint k2 = moved(k1, 30, 100);
  const WGSPoint k3 = moved(k1, 90, 100);
  const WGSPoint onLeg = moved(k1, 90, 50);
  const WGSPoint away = moved(k1, 270, 60);
  // onLeg halves the side k1-k3, so the 50 km legs from and to it add up to that side and the
  // flown distance equals the perimeter.
  const double perimeter = 100 + distance(&k2, &k3) + 100;
  QTest::newRow("FAI triangle entered on a leg")
    << QList<WGSPoint>{onLeg, onLeg, k1, k2, k3, onLeg, onLeg} << QList<double>{} << 5
    << perimeter << 0.01 << -1;
  // Here the expected distance is the sum of the legs flown by way of the entry point, not the
  // perimeter, and the task earns no points.
  QTest::newRow("FAI triangle entered too far away")
    << QList<WGSPoint>{away, away, k1, k2, k3, away, away} << QList<double>{} << 13
    << 60 + 100 + distance(&k2, &k3) + distance(&k3, &away) << 0.01 << 0;

  // A narrow triangle: the side k2'k3 is about 17 km.
  const WGSPoint k2n = moved(k1, 80, 100);
  // The short side is about 8 % of the roughly 217 km perimeter, far below 28 %, so the same entry
  // point gives type 6 instead of 5.
  const double narrow = 100 + distance(&k2n, &k3) + 100;
  QTest::newRow("triangle entered on a leg")
    << QList<WGSPoint>{onLeg, onLeg, k1, k2n, k3, onLeg, onLeg} << QList<double>{} << 6
    << narrow << 0.01 << -1;
  QTest::newRow("triangle entered too far away")
    << QList<WGSPoint>{away, away, k1, k2n, k3, away, away} << QList<double>{} << 13 << -1.0
    << 0.0 << 0;
}

void TestFlightTask::classification()
{
  QFETCH(QList<WGSPoint>, positions);
  QFETCH(QList<double>, legs);
  QFETCH(int, type);
  QFETCH(double, taskDistance);
  QFETCH(double, tolerance);
  QFETCH(int, points);

  FlightTask task(makePoints(positions), false);
  // Without stated legs, the classification made by the constructor is the one under test.
  if (!legs.isEmpty())
    setLegs(task, legs);

  QCOMPARE(task.getTaskType(), type);
  if (taskDistance >= 0.0)
    QVERIFY2(std::fabs(task.getTaskDistance() - taskDistance) <= tolerance,
             qPrintable(QString::number(task.getTaskDistance(), 'f', 4)));
  if (points >= 0)
    QCOMPARE(task.getPoints(), points);
}

void TestFlightTask::threePointsAreFreeAndUntyped()
{
  const WGSPoint h = home();
  FlightTask task(makePoints({h, moved(h, 0, 10), moved(h, 90, 30)}), false);
  const QList<Waypoint *> points = task.getWPList();

  QCOMPARE(task.getTaskType(), int(FlightTask::NotSet));
  for (const Waypoint *wp : points)
    QCOMPARE(wp->taskPointType, int(TaskPointType::FreePoint));
  QVERIFY(std::fabs(points[1]->legDistance - 10.0) < 0.001);
  // The sum starts at the second point, as the first has no leg leading to it. The total is kept
  // even though the task has no type; its text below is still "--".
  QCOMPARE(task.getTotalDistance(), points[1]->legDistance + points[2]->legDistance);
  QCOMPARE(task.getTaskDistance(), 0.0);
  QCOMPARE(task.getTotalDistanceString(), QStringLiteral("--"));
}

void TestFlightTask::rolesOfALongTask()
{
  const WGSPoint h = home();
  QList<WGSPoint> positions;
  for (int i = 0; i < 7; ++i)
    positions << moved(h, 10.0 * i, 10.0 * i);
  FlightTask task(makePoints(positions), false);

  QList<int> roles;
  for (const Waypoint *wp : task.getWPList())
    roles << wp->taskPointType;
  // With seven points the roles are first, second, three in between, next to last and last.
  QCOMPARE(roles, (QList<int>{1, 2, 4, 4, 4, 8, 32}));
}

void TestFlightTask::repeatedTriangleNeedsSharedRecords()
{
  // Two laps of a small FAI triangle (begin b, corners c and d).
  const WGSPoint h = home();
  const WGSPoint b = moved(h, 0, 2);
  const WGSPoint c = moved(b, 30, 30);
  const WGSPoint d = moved(b, 90, 30);

  // Equal positions are not enough: each lap has its own records here, and the task is not
  // recognized.
  FlightTask separate(makePoints({h, b, c, d, b, c, d, b, h}), false);
  QCOMPARE(separate.getTaskType(), int(FlightTask::Unknown));

  const QList<Waypoint *> own = makePoints({h, b, c, d, b, h});
  // Nine positions use six records. b, c and d of the first lap return as the same pointers in the
  // second, while the closing b is a separate record at the same place.
  FlightTask shared({own[0], own[1], own[2], own[3], own[1], own[2], own[3], own[4], own[5]},
                    false);
  QCOMPARE(shared.getTaskType(), int(FlightTask::FAITriangleTwoLaps));

  // A copy keeps which positions share a record, so it classifies the same.
  FlightTask copy(shared);
  // Setting the list again forces a new classification, so the result rests on the copied pointers
  // and not on a copied type value.
  copy.setWaypointList(copy.getWPList());
  QCOMPARE(copy.getTaskType(), int(FlightTask::FAITriangleTwoLaps));
  // Deleting shared (and copy) must free each shared record once: ASan watches.
}

void TestFlightTask::faiRange_data()
{
  QTest::addColumn<double>("leg");
  // Two total-distance ranges for a given leg. Below 500 km: leg / 0.44 to leg / 0.28, capped at
  // 500. From 500 km: leg / 0.45 to leg / 0.25, raised to at least 500. For 150 km that is 340.9
  // to 500 (535.7 capped) and 500 (333.3 raised) to 600. Equal ends mean an empty range.
  QTest::addColumn<QList<double>>("expected");

  QTest::newRow("100 km") << 100.0 << QList<double>{227.2727, 357.1429, 500, 500};
  QTest::newRow("150 km") << 150.0 << QList<double>{340.9091, 500, 500, 600};
  QTest::newRow("125 km, no range from 500") << 125.0 << QList<double>{284.0909, 446.4286, 500, 500};
  QTest::newRow("220 km, no range below 500") << 220.0 << QList<double>{500, 500, 500, 880};
  QTest::newRow("300 km") << 300.0 << QList<double>{500, 500, 666.6667, 1200};
}

void TestFlightTask::faiRange()
{
  QFETCH(double, leg);
  QFETCH(QList<double>, expected);

  const std::array<double, 4> range = FlightTask::FAIRange(leg);
  for (int i = 0; i < 4; ++i)
    QVERIFY2(std::fabs(range[i] - expected[i]) < 0.0001, qPrintable(QString::number(i)));
}

void TestFlightTask::faiDistanceText_data()
{
  QTest::addColumn<double>("firstLeg");
  // The text joins both ranges and drops an empty one: 150 km spans 340.91 to 600, while 300 km
  // shows just the upper range.
  QTest::addColumn<QString>("text");

  QTest::newRow("100 km") << 100.0 << "227.27 km - 357.14 km";
  QTest::newRow("150 km") << 150.0 << "340.91 km - 600.00 km";
  QTest::newRow("200 km") << 200.0 << "454.55 km - 800.00 km";
  QTest::newRow("300 km") << 300.0 << "666.67 km - 1200.00 km";
}

void TestFlightTask::faiDistanceText()
{
  QFETCH(double, firstLeg);
  QFETCH(QString, text);

  const WGSPoint h = home();
  FlightTask task(makePoints({h, moved(h, 0, 5), moved(h, 45, 90), moved(h, 90, 90), h}), false);
  QVERIFY(task.getTaskDistanceString() != text);

  // The FAI-area task shows the range as its task distance (the areas need
  // a map matrix, which this test has not).
  QTest::ignoreMessage(QtWarningMsg, "FlightTask::calcFAIArea: no map matrix, no FAI areas");
  // The expected warning has to be registered before this call, which triggers it; the test also
  // fails if the warning does not come.
  task.setPlanningType(FlightTask::FAIArea);
  // Overwrites the leg from the second to the third point. No new classification is needed,
  // because the texts read the leg when asked.
  task.getWPList()[2]->legDistance = firstLeg;
  QCOMPARE(task.getFAIDistanceString(), text);
  QCOMPARE(task.getTaskDistanceString(), text);

  FlightTask three(makePoints({h, moved(h, 0, 5), moved(h, 45, 90)}), false);
  QCOMPARE(three.getFAIDistanceString(), QStringLiteral("0.0 km - 0.0 km"));
}

void TestFlightTask::textsOfUnsetAndOptimizedTasks()
{
  FlightTask empty;
  QCOMPARE(empty.getName(), QStringLiteral("task"));
  QCOMPARE(empty.getTypeID(), int(MapElementType::Task));
  QCOMPARE(empty.getTaskTypeString(), QStringLiteral("not set"));
  QCOMPARE(empty.getTotalDistanceString(), QStringLiteral("--"));
  QCOMPARE(empty.getTaskDistanceString(), QStringLiteral("--"));
  QCOMPARE(empty.getPointsString(), QStringLiteral("--"));
  QCOMPARE(empty.getAverageSpeed(), 0.0);
  QVERIFY(empty.getRect().isNull());

  const WGSPoint h = home();
  FlightTask task(makePoints({h, moved(h, 0, 5), moved(h, 45, 90), moved(h, 90, 90), h}), false);
  // Points first, then distance. Both distance texts show the given 400.5 km instead of the sum of
  // the legs.
  task.setOptimizedTask(812.456, 400.5);
  QCOMPARE(task.getTaskType(), int(FlightTask::OLCOptimized));
  QCOMPARE(task.getTaskTypeString(), QStringLiteral("OLC optimized (2003 rules)"));
  QCOMPARE(task.getTotalDistanceString(), QStringLiteral("400.50 km"));
  QCOMPARE(task.getTaskDistanceString(), QStringLiteral("400.50 km"));
  QCOMPARE(task.getPointsString(), QStringLiteral("812.46"));

  // A new list classifies again.
  task.setWaypointList(task.getWPList());
  QCOMPARE(task.getTaskType(), int(FlightTask::FreeDistance));
  QCOMPARE(task.getTaskTypeString(), QStringLiteral("Free Distance"));

  task.setTaskName(QStringLiteral("Weekend"));
  QCOMPARE(task.getFileName(), QStringLiteral("Weekend"));
}

void TestFlightTask::pointsText_data()
{
  QTest::addColumn<double>("points");
  QTest::addColumn<QString>("text");

  QTest::newRow("41.96") << 41.96 << "42";
  // An exact half goes down. Together with 12.5 this rules out both rounding halves up and
  // rounding to even, which would give 42 here.
  QTest::newRow("41.5") << 41.5 << "41";
  QTest::newRow("12.5") << 12.5 << "12";
  QTest::newRow("12.6") << 12.6 << "13";
  QTest::newRow("0") << 0.0 << "0";
}

void TestFlightTask::pointsText()
{
  QFETCH(double, points);
  QFETCH(QString, text);
  QCOMPARE(FlightTask::pointsText(points), text);
}

void TestFlightTask::pointFactorsFollowTheSettings()
{
  QCOMPARE(FlightTask::pointFactor(FlightTask::FreeDistance), 1.5);
  QCOMPARE(FlightTask::pointFactor(FlightTask::TriangleStartOnLeg), 1.75);
  QCOMPARE(FlightTask::pointFactor(FlightTask::FAITriangleStartOnLeg), 2.0);
  QCOMPARE(FlightTask::pointFactor(FlightTask::TooLongForTriangle), 0.0);

  // Stored before the task is built, so its points use the new factor: 300 km * 2.5 = 750.
  globalSettings->setValue(QStringLiteral("/FlightPoints/FAIPoint"), 2.5);
  const WGSPoint h = home();
  const WGSPoint a = moved(h, 0, 5);
  FlightTask task(makePoints({h, a, moved(a, 45, 90), moved(a, 90, 90), a, h}), false);
  setLegs(task, {0, 100, 100, 100, 0});
  QCOMPARE(task.getPoints(), 750);
}

void TestFlightTask::newListClearsDeclaredAndHandsBackRemovedRecords()
{
  const WGSPoint h = home();
  QList<Waypoint *> points = makePoints({h, moved(h, 0, 5), moved(h, 45, 90), moved(h, 90, 90), h});
  FlightTask task(points, true);
  QVERIFY(task.isDeclared());

  // Drop the third point: the task gives it back, once.
  Waypoint *removed = points.takeAt(2);
  // Ownership of the dropped record passes to the returned vector, which frees it at the end of
  // the test. The other records stay with the task.
  const std::vector<std::unique_ptr<Waypoint>> handedBack = task.setWaypointList(points);
  QCOMPARE(handedBack.size(), size_t(1));
  QCOMPARE(handedBack.front().get(), removed);
  QVERIFY(!task.isDeclared());
  QCOMPARE(task.getWPList(), points);
  // The roles follow the new list: index 2 of four points is next to last.
  QCOMPARE(points[2]->taskPointType, int(TaskPointType::EndPoint));
}

void TestFlightTask::copiesAreIndependentAndKeepSharedRecords()
{
  const WGSPoint h = home();
  const QList<Waypoint *> own = makePoints({h, moved(h, 0, 5), moved(h, 45, 90), h});
  // own[1] stands at index 1 and 3, so five positions use four records.
  FlightTask task({own[0], own[1], own[2], own[1], own[3]}, true, QStringLiteral("Declared"));

  FlightTask copy;
  copy = task;
  const QList<Waypoint *> copied = copy.getWPList();
  QCOMPARE(copied.size(), 5);
  for (qsizetype i = 0; i < copied.size(); ++i)
    QVERIFY(copied[i] != task.getWPList()[i]);
  // Each record is duplicated once, so positions that shared a record in the source share the
  // duplicate.
  QCOMPARE(copied[1], copied[3]);
  QVERIFY(copy.isDeclared());
  QCOMPARE(copy.getFileName(), QStringLiteral("Declared"));
  QCOMPARE(copy.getTaskType(), task.getTaskType());

  copied[2]->name = QStringLiteral("changed");
  QCOMPARE(own[2]->name, QStringLiteral("P2"));
}

void TestFlightTask::movedTaskKeepsItsRecords()
{
  const WGSPoint h = home();
  const QList<Waypoint *> points = makePoints({h, moved(h, 0, 5), moved(h, 45, 90), h});
  FlightTask source(points, false);
  FlightTask target(std::move(source));
  // Moving hands over the same pointers, first through the constructor and then through
  // assignment; nothing is duplicated.
  QCOMPARE(target.getWPList(), points);
  FlightTask other;
  other = std::move(target);
  QCOMPARE(other.getWPList(), points);
  QCOMPARE(other.getTaskType(), int(FlightTask::FreeDistance));
}

void TestFlightTask::planningTypeTable()
{
  QCOMPARE(FlightTask::planningTypeList(),
           (QStringList{QStringLiteral("FAI Area"), QStringLiteral("Traditional Route")}));
  QCOMPARE(FlightTask::planningTypeId(QStringLiteral("FAI Area")), 1);
  // An unknown text gives 0, and an unknown number gives the caller's fallback text.
  QCOMPARE(FlightTask::planningTypeId(QStringLiteral("Spiral")), 0);
  QCOMPARE(FlightTask::planningTypeText(7, QStringLiteral("none")), QStringLiteral("none"));

  FlightTask task;
  QCOMPARE(task.getPlanningTypeString(), QStringLiteral("Traditional Route"));
  // An unknown number does not fall back to the default type; its text is empty.
  task.setPlanningType(5);
  QCOMPARE(task.getPlanningTypeString(), QString());
}

// The .moc include below is needed because the Q_OBJECT class is declared in this source file
// rather than in a header.
TEVRA_TEST_GUILESS_MAIN(TestFlightTask)
#include "tst_flighttask.moc"
