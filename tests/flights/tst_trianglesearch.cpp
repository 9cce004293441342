/*
 * Checks the triangle search from its parts up to the new task of a flight. The grid size, the
 * list of best triangles and the search window are tested alone; then the results of
 * TriangleSearch are compared with those of PlainTriangleSearch on made-up routes. The last tests
 * go through Flight::optimizeTask, which reports or asks through the scripted interaction and sets
 * the task when the answer is yes. An answer has to be queued before that call. A new interaction
 * is installed for each test and removed after it.
 */
#include "flights/trianglesearch.h"

#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "records/flightpoint.h"
#include "tasks/flighttask.h"
#include "geo/mapcalc.h"
#include "plaintrianglesearch.h"
#include "syntheticroute.h"
#include "testenv.h"

#include <QtTest>

#include <random>

using SyntheticRoute::Leg;

namespace {

// Fixes at the given offsets (km east, km north) of 48 N 8 E, a second apart.
QList<FlightPoint> atKm(const QList<QPointF> &offsets)
{
  QList<FlightPoint> route;
  for (const QPointF &p : offsets) {
    FlightPoint fix;
    // A position counts 600000 units per degree, and a degree of latitude is taken as 111.195 km;
    // degrees of longitude shrink with the cosine of 48 degrees. 10 km north are about 53959
    // units, 10 km east about 80641.
    fix.position.setPos(int(std::lround((48.0 + p.y() / 111.195) * 600000.0)),
                        int(std::lround((8.0 + p.x() / (111.195 * std::cos(48.0 * M_PI / 180.0))) * 600000.0)));
    fix.pressureAltitude = 1000;
    fix.time = 36000 + int(route.size());
    route.append(fix);
  }
  return route;
}

QString describe(const TriangleSearch::BestList &list)
{
  QStringList parts;
  // 17 significant digits tell any two doubles apart, so equal strings mean equal scores to the
  // last bit.
  for (const TriangleSearch::Candidate &c : list)
    parts << QStringLiteral("%1/%2/%3:%4").arg(c.first).arg(c.second).arg(c.third).arg(c.score, 0, 'g', 17);
  return parts.join(QLatin1Char(' '));
}

std::unique_ptr<Flight> flightOf(QList<FlightPoint> route)
{
  return Flight::create(TestEnv::home() + QStringLiteral("/triangle.igc"), std::move(route), FlightHeader());
}

// A flight around an FAI triangle of 3 x 30 km: out to the corners and back
// over the take-off, a fix every 10 s.
QList<FlightPoint> triangleFlight()
{
  // Six seconds at 20 degrees a second turn the flight by 120 degrees, the outer angle of an
  // equilateral triangle, between its three legs of 1200 s.
  return SyntheticRoute::fly({{1200, 0.0, 0.0}, {6, 20.0, 0.0}, {1200, 0.0, 0.0}, {6, 20.0, 0.0},
                              {1200, 0.0, 0.0}},
                             10, 30.0);
}

} // namespace

class TestTriangleSearch : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void gridOfTheRoute_data();
  void gridOfTheRoute();
  void bestListKeepsEqualScoresInArrivalOrder();
  void searchWindowStaysInsideTheRoute_data();
  void searchWindowStaysInsideTheRoute();
  void fastFormGivesThePlainResult_data();
  void fastFormGivesThePlainResult();
  void shortRoutesAreNotSearched();
  void acceptedTriangleBecomesTheTask();
  void refusedTriangleChangesNothing();
  void noTriangleIsReported();

private:
  ScriptedUserInteraction *scripted = nullptr;
};

void TestTriangleSearch::init()
{
  scripted = ScriptedUserInteraction::installNew();
}

void TestTriangleSearch::cleanup()
{
  UserInteraction::install(nullptr);
}

void TestTriangleSearch::gridOfTheRoute_data()
{
  QTest::addColumn<int>("fixes");
  QTest::addColumn<int>("grid");
  for (int n : {10, 15, 21})
    QTest::addRow("%d", n) << n << 2;
  QTest::newRow("30") << 30 << 3;
  QTest::newRow("50") << 50 << 3;
  QTest::newRow("100") << 100 << 4;
  QTest::newRow("1000") << 1000 << 13;
  QTest::newRow("10000") << 10000 << 41;
  QTest::newRow("14400") << 14400 << 49;
  QTest::newRow("36000") << 36000 << 78;
  QTest::newRow("57730") << 57730 << 99;
  QTest::newRow("100000") << 100000 << 99;
  // No grid is cheap enough from here on: the cheapest, never 0.
  QTest::newRow("128700") << 128700 << 99;
  QTest::newRow("1000000") << 1000000 << 99;
  // A product of this number with even a small factor does not fit an int; the grid must still
  // come out as 99.
  QTest::newRow("int max") << std::numeric_limits<int>::max() << 99;
}

void TestTriangleSearch::gridOfTheRoute()
{
  QFETCH(int, fixes);
  QFETCH(int, grid);
  QCOMPARE(TriangleSearch::gridOf(fixes), grid);
  // Even the grid of 99 costs 400 million or more at this length, so it is the fallback here and
  // not a grid that met the limit.
  if (fixes == 128700)
    QVERIFY(TriangleSearch::gridCost(fixes, grid) >= 400000000.0);
}

void TestTriangleSearch::bestListKeepsEqualScoresInArrivalOrder()
{
  TriangleSearch::BestList list{};
  // Order of entry decides between equal scores: 20.0 goes to the front, then 1, 2, 3 stays ahead
  // of 4, 5, 6, both at 10.0.
  TriangleSearch::enter(list, {1, 2, 3, 10.0});
  TriangleSearch::enter(list, {4, 5, 6, 10.0});
  TriangleSearch::enter(list, {7, 8, 9, 20.0});
  TriangleSearch::enter(list, {0, 0, 0, 0.0}); // not above the 25th
  QCOMPARE(list[0], (TriangleSearch::Candidate{7, 8, 9, 20.0}));
  QCOMPARE(list[1], (TriangleSearch::Candidate{1, 2, 3, 10.0}));
  QCOMPARE(list[2], (TriangleSearch::Candidate{4, 5, 6, 10.0}));
  QCOMPARE(list[3], TriangleSearch::Candidate{});
  // Thirty scores from 16 to 45 for 25 places: 45 down to 21 stay, while the lower ones and the
  // entries from above drop out.
  for (int s = 1; s <= 30; ++s)
    TriangleSearch::enter(list, {s, s, s, 15.0 + s});
  QCOMPARE(list[0].score, 45.0);
  QCOMPARE(list[24].score, 21.0);

  // The same three fixes, in any order, are not entered again.
  TriangleSearch::enter(list, {30, 30, 30, 50.0});
  // 7, 8, 9 may come back because the loop pushed its first entry out. The next call brings the
  // same fixes in another order and is dropped, so 45.0 stays second. 30, 30, 30 is still listed
  // and did not get its higher score.
  TriangleSearch::enter(list, {9, 7, 8, 46.0});
  TriangleSearch::enter(list, {7, 8, 9, 46.0});
  QCOMPARE(list[0], (TriangleSearch::Candidate{9, 7, 8, 46.0}));
  QCOMPARE(list[1].score, 45.0);
}

void TestTriangleSearch::searchWindowStaysInsideTheRoute_data()
{
  QTest::addColumn<int>("fixes");
  QTest::addColumn<int>("radius");
  QTest::addColumn<QList<int>>("corners");
  QTest::addColumn<QList<int>>("window"); // L0 U0 L1 U1 L2 U2
  QTest::newRow("middle") << 100 << 10 << QList<int>{50, 60, 70} << QList<int>{40, 60, 50, 70, 60, 80};
  // 5 - 10 would start before the route, so the window moves to 0 to 20 and keeps its width;
  // around 95 it moves down to 80 and ends at the last fix, 99.
  QTest::newRow("shifted at both ends") << 100 << 10 << QList<int>{5, 50, 95} << QList<int>{0, 20, 40, 60, 80, 99};
  QTest::newRow("empty entry, short route") << 12 << 6 << QList<int>{0, 0, 0} << QList<int>{0, 12, 0, 6, 0, 6};
}

void TestTriangleSearch::searchWindowStaysInsideTheRoute()
{
  QFETCH(int, fixes);
  QFETCH(int, radius);
  QFETCH(QList<int>, corners);
  QFETCH(QList<int>, window);
  QList<FlightPoint> route(fixes);
  TriangleSearch::BestList list{};
  list[3] = {corners[0], corners[1], corners[2], 1.0};
  const TriangleSearch::Window w = TriangleSearch(route).setSearchWindow(list, 3, radius);
  QCOMPARE((QList<int>{w.lower[0], w.upper[0], w.lower[1], w.upper[1], w.lower[2], w.upper[2]}), window);
}

void TestTriangleSearch::fastFormGivesThePlainResult_data()
{
  QTest::addColumn<QList<FlightPoint>>("route");
  QTest::newRow("FAI triangle") << triangleFlight();
  QTest::newRow("thermals and glides") << SyntheticRoute::fly(
    {{300, 0.0, -1.0}, {200, 12.0, 2.0}, {900, 1.0, -1.0}, {150, -15.0, 2.5}, {700, -2.0, -1.0}}, 2);
  QTest::newRow("straight line") << SyntheticRoute::fly({{2000, 0.0, -1.0}}, 4);
  QTest::newRow("out and return") << SyntheticRoute::fly({{600, 0.0, 0.0}, {9, 20.0, 0.0}, {600, 0.0, 0.0}}, 3);
  QList<FlightPoint> stationary;
  for (int i = 0; i < 120; ++i)
    stationary << SyntheticRoute::fly({}).first();
  QTest::newRow("stationary") << stationary;
  QList<FlightPoint> repeated;
  for (const FlightPoint &fix : SyntheticRoute::fly({{300, 3.0, 0.0}, {300, -1.0, 0.0}}, 5))
    repeated << fix << fix << fix;
  QTest::newRow("repeated fixes") << repeated;
  QTest::newRow("collinear, back and forth") << atKm({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0},
                                                      {0, 0}, {1, 0}, {4, 0}, {5, 0}, {4, 0}, {0, 0}});
  // The seed fixes the numbers of the generator, but the standard leaves the method of
  // uniform_real_distribution open, so the routes may differ between standard libraries.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> km(-40.0, 40.0);
  // The short lengths lie on both sides of the limit of nine fixes, up to which a route is not
  // searched.
  for (int n : {3, 5, 7, 10, 11, 12, 13, 17, 23, 31, 64, 200, 2500}) {
    QList<QPointF> offsets;
    for (int i = 0; i < n; ++i)
      offsets << QPointF(km(rng), km(rng));
    QTest::addRow("random %d", n) << atKm(offsets);
  }
  // Fixes of one small lattice: many triangles of exactly equal score.
  QList<QPointF> lattice;
  // Twelve points, 4 by 3 and 5 km apart, visited over and over: 150 fixes stop at each one 12 or
  // 13 times.
  for (int i = 0; i < 150; ++i)
    lattice << QPointF(double(i % 4) * 5.0, double((i / 4) % 3) * 5.0);
  QTest::newRow("equal scores") << atKm(lattice);
}

void TestTriangleSearch::fastFormGivesThePlainResult()
{
  QFETCH(QList<FlightPoint>, route);
  const TriangleSearch::BestList fast = TriangleSearch(route).run();
  // Routes of up to 9 fixes are not searched; their passes are compared below.
  const TriangleSearch::BestList plain =
    route.size() > TriangleSearch::TooFewFixes ? PlainTriangleSearch::run(route) : TriangleSearch::BestList{};
  QCOMPARE(describe(fast), describe(plain));
  // Each triangle stands in the list once.
  for (int a = 0; a < TriangleSearch::ListSize; ++a)
    for (int b = a + 1; b < TriangleSearch::ListSize && fast[size_t(b)].score > 0.0; ++b)
      QVERIFY2(!TriangleSearch::sameTriangle(fast[size_t(a)], fast[size_t(b)]),
               qPrintable(QStringLiteral("%1 and %2 of %3").arg(a).arg(b).arg(describe(fast))));

  // One pass of each kind on its own, with the number of triangles scored.
  const int n = int(route.size());
  // Both passes start from the same list, so they meet the same scores to beat and a difference
  // arises in the pass itself.
  TriangleSearch::BestList fastPass = plain;
  TriangleSearch::BestList plainPass = plain;
  TriangleSearch::Window window;
  window.lower = {0, n / 3, n / 2};
  // The last window ends past the route, at n + 5, so the pass has to stop at the last fix by
  // itself.
  window.upper = {n / 2, n - 1, n + 5};
  const int step = std::max(2, n / 40);
  // Comparing the counts shows up a triangle left out even if its score is too low to enter the
  // list. The second pass works on the lists the first one left, with the other value of the flag.
  QCOMPARE(TriangleSearch(route).searchTriangles(window, step, fastPass, false),
           PlainTriangleSearch::search(route, window, step, plainPass, false));
  QCOMPARE(TriangleSearch(route).searchTriangles(window, step + 1, fastPass, true),
           PlainTriangleSearch::search(route, window, step + 1, plainPass, true));
  QCOMPARE(describe(fastPass), describe(plainPass));
}

void TestTriangleSearch::shortRoutesAreNotSearched()
{
  // Three fixes near each corner of a triangle, nine in all: the triangle is there, but the route
  // is too short to be searched, and nothing is shown.
  QList<QPointF> offsets{{0, 0}, {10, 0}, {5, 9}, {0, 1}, {10, 1}, {5, 8}, {1, 0}, {9, 0}, {5, 7}};
  std::unique_ptr<Flight> nine = flightOf(atKm(offsets));
  QVERIFY(!nine->optimizeTask());
  QVERIFY(scripted->asked.isEmpty());
  QVERIFY(!nine->isOptimized());

  // Ten fixes are searched (grid 2) and offered.
  offsets << QPointF(0.5, 0.5);
  std::unique_ptr<Flight> ten = flightOf(atKm(offsets));
  scripted->answers << QMessageBox::No;
  QVERIFY(!ten->optimizeTask());
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked[0].title, QStringLiteral("Optimizing"));
}

void TestTriangleSearch::acceptedTriangleBecomesTheTask()
{
  std::unique_ptr<Flight> flight = flightOf(triangleFlight());
  const QList<FlightPoint> route = [&] {
    QList<FlightPoint> fixes;
    for (int i = 0; i < flight->getRouteLength(); ++i)
      fixes << flight->getPoint(i);
    return fixes;
  }();
  const TriangleSearch::Candidate best = TriangleSearch(route).run().front();
  const FlightPoint a = route[best.first];
  const FlightPoint b = route[best.second];
  const FlightPoint c = route[best.third];
  // The brackets fix the order of the additions. int() below cuts off decimals, so a total that
  // differs in its last bit could show another number of points.
  const double total = distance(&a, &c) + (distance(&a, &b) + distance(&b, &c));
  QVERIFY(total > 85.0 && total < 95.0);

  scripted->answers << QMessageBox::Yes;
  QVERIFY(flight->optimizeTask());
  const QString text = scripted->asked.at(0).text;
  // A total of 90 km gives 90 * 2 * 0.85 = 153 points.
  QVERIFY2(text.contains(QString::asprintf("Points: %d (FAI)", int(total * 2.0 * 0.85))), qPrintable(text));
  QVERIFY(text.contains(QString::asprintf("Distance: %.2f km  ", total)));
  QVERIFY(text.contains(QStringLiteral("\t2:  ") + WGSPoint::positionText(b.position.lat(), true)));

  QVERIFY(flight->isOptimized());
  const QList<Waypoint *> points = flight->getWPList();
  QCOMPARE(points.size(), 7);
  const QStringList names{"Take-Off", "Begin of Task", "Optimize 1", "Optimize 2", "Optimize 3", "End of Task", "Landing"};
  // Take-off, begin, end and landing are all expected at the first fix; the corners keep the order
  // of the candidate.
  const QList<WGSPoint> at{route[0].position, route[0].position, a.position, b.position,
                           c.position, route[0].position, route[0].position};
  for (int i = 0; i < 7; ++i) {
    QCOMPARE(points[i]->name, names[i]);
    QCOMPARE(points[i]->position, at[i]);
  }
  // The take-off lies on the first leg or at a corner.
  QVERIFY(QList<int>({FlightTask::FAITriangle, FlightTask::FAITriangleStartOnLeg})
            .contains(flight->getTask(false)->getTaskType()));
  // getTask gives two different tasks after a yes; after a refusal both calls return the same one,
  // see refusedTriangleChangesNothing.
  QVERIFY(flight->getTask(true) != flight->getTask(false));

  // A second optimisation replaces the task again.
  scripted->answers << QMessageBox::Yes;
  QVERIFY(flight->optimizeTask());
  QCOMPARE(flight->getWPList().size(), 7);
}

void TestTriangleSearch::refusedTriangleChangesNothing()
{
  std::unique_ptr<Flight> flight = flightOf(triangleFlight());
  scripted->answers << QMessageBox::No;
  QVERIFY(!flight->optimizeTask());
  QVERIFY(!flight->isOptimized());
  QCOMPARE(flight->getTask(false), flight->getTask(true));
  QCOMPARE(flight->getTask(true)->waypoints().size(), 0);
}

void TestTriangleSearch::noTriangleIsReported()
{
  // A glider that never moved: every triangle scores 0.
  QList<FlightPoint> stationary;
  // Forty fixes are enough for a search, so this reaches the message about the result; a route
  // that is too short ends without one.
  for (int i = 0; i < 40; ++i)
    stationary << atKm({{0, 0}}).first();
  std::unique_ptr<Flight> flight = flightOf(stationary);
  QVERIFY(!flight->optimizeTask());
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked[0].icon, QMessageBox::Information);
  QVERIFY(scripted->asked[0].text.contains(QStringLiteral("no triangle")));
  QVERIFY(!flight->isOptimized());
}

TEVRA_TEST_MAIN(TestTriangleSearch)
#include "tst_trianglesearch.moc"
