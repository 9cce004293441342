/*
 * Checks what Flight makes of a route: which routes create accepts, what is derived from the
 * fixes, how a fix is found by index, step, time or map pixel, and how a declared task, the
 * animation and values at the limits of 32 bits are handled. The routes are synthetic, so the
 * expected numbers follow from the legs or times given. flightOf and twentyFixes build flights
 * with the same header and hand back a null pointer when create refuses. No flight is shared
 * between tests, so they do not depend on each other's order.
 */
#include "flights/flight.h"

#include "../elements/mapfixture.h"
#include "elements/waypoint.h"
#include "tasks/flightheader.h"
#include "records/flightpoint.h"
#include "tasks/flighttask.h"
#include "geo/mapcalc.h"
#include "syntheticroute.h"
#include "testenv.h"

#include <QtTest>

#include <limits>
#include <memory>
#include <optional>

using SyntheticRoute::Leg;

namespace {

FlightHeader header()
{
  // The QNH is 1020 so that a flight showing 1013 proves it did not take over the header's value.
  FlightHeader h;
  h.date = QStringLiteral("26.12.2026");
  h.pilot = QStringLiteral("Erika Muster");
  h.gliderType = QStringLiteral("ASK 21");
  h.gliderId = QStringLiteral("D-1234");
  h.trackSource = QStringLiteral("recorder");
  h.qnh = 1020;
  return h;
}

std::unique_ptr<Flight> flightOf(QList<FlightPoint> route)
{
  QString whyNot;
  // The reason is logged here because the caller gets only the null pointer. A test that uses the
  // flight without a QVERIFY relies on having passed at least two fixes.
  std::unique_ptr<Flight> flight = Flight::create(TestEnv::home() + QStringLiteral("/test.igc"), std::move(route), header(), &whyNot);
  if (!flight)
    qWarning("%s", qPrintable(whyNot));
  return flight;
}

// 20 fixes, 10 s apart.
std::unique_ptr<Flight> twentyFixes()
{
  // Fix i has the time 36000 + 10 i, so the last is index 19 at 36190. The indices and times
  // expected in the tests rest on this.
  std::vector<int> times;
  for (int i = 0; i < 20; ++i)
    times.push_back(36000 + 10 * i);
  return flightOf(SyntheticRoute::atTimes(times));
}

} // namespace

// The class is declared in a cpp file, so the moc output for it has to be included at the end.
class TestFlight : public QObject
{
  Q_OBJECT

private slots:
  void createRefusesRoutesOfFewerThanTwoFixes_data();
  void createRefusesRoutesOfFewerThanTwoFixes();
  void constructionAnalysesTheRoute();
  void declaredTaskIsCopied();
  void pointsOutsideTheRouteAreEmpty_data();
  void pointsOutsideTheRouteAreEmpty();
  void stepSearches_data();
  void stepSearches();
  void searchPointOnTheMap();
  void reProjectMapsEveryFix();
  void animation();
  void taskByTimes();
  void fixTime_data();
  void fixTime();
  void extremeTimesAndAltitudesDoNotOverflow();
};

void TestFlight::createRefusesRoutesOfFewerThanTwoFixes_data()
{
  QTest::addColumn<int>("fixes");
  QTest::addColumn<bool>("built");
  QTest::newRow("none") << 0 << false;
  QTest::newRow("one") << 1 << false;
  QTest::newRow("two") << 2 << true;
}

void TestFlight::createRefusesRoutesOfFewerThanTwoFixes()
{
  QFETCH(int, fixes);
  QFETCH(bool, built);

  std::vector<int> times;
  for (int i = 0; i < fixes; ++i)
    times.push_back(36000 + i);
  QString whyNot;
  const std::unique_ptr<Flight> flight =
    Flight::create(QStringLiteral("x.igc"), SyntheticRoute::atTimes(times), header(), &whyNot);
  QCOMPARE(bool(flight), built);
  // A reason is left exactly when the flight is refused.
  QCOMPARE(whyNot.isEmpty(), built);
  if (!built) {
    QVERIFY(whyNot.contains(QLatin1String("two fixes")));
    // The reason is optional.
    QVERIFY(!Flight::create(QStringLiteral("x.igc"), SyntheticRoute::atTimes(times), header()));
  }
}

void TestFlight::constructionAnalysesTheRoute()
{
  // Straight and sinking, a right thermal, a fast glide.
  const std::unique_ptr<Flight> flight = flightOf(SyntheticRoute::fly(
    {{60, 0.0, -1.0}, {120, 12.0, 2.5}, {60, 0.0, -1.0, 40.0}, {3, 0.0, -1.0}}));
  QVERIFY(flight);
  const int last = flight->getEndIndex();
  // The legs last 60 + 120 + 60 + 3 = 243 s at one fix a second, and the fix at the start makes it
  // 244 fixes.
  QCOMPARE(last, 243);
  QCOMPARE(flight->getRouteLength(), 244);
  QCOMPARE(flight->getTypeID(), int(MapElementType::Flight));
  QCOMPARE(flight->getName(), QStringLiteral("flight"));
  QCOMPARE(flight->getFileName(), TestEnv::home() + QStringLiteral("/test.igc"));
  QCOMPARE(flight->getStartIndex(), 0);
  QCOMPARE(flight->getStartTime(), SyntheticRoute::startTime);
  QCOMPARE(flight->getEndTime(), SyntheticRoute::startTime + 243);
  // The side file's QNH replaces the header's; without a side file 1013.
  QCOMPARE(flight->getQnh(), 1013);
  QCOMPARE(flight->getHeaderTexts().gliderId, QStringLiteral("D-1234"));
  // The null rectangle (left 0, top 0, right -1, bottom -1), as a task's.
  QVERIFY(flight->getFlightRect().isNull());

  // Derived values, circling and extremes.
  QCOMPARE(flight->getPoint(10).timeStep, 1);
  QCOMPARE(flight->getPoint(10).heightStep, -1);
  // At 12 degrees a second a circle takes 30 s. The thermal lasts from fix 60 to fix 180, so fix
  // 120 lies in its middle and fix 10 in the first straight leg.
  QCOMPARE(flight->getPoint(120).state, int(CirclingRight));
  QCOMPARE(flight->getPoint(10).state, int(Straight));
  // Negative indices from -1 to -4 stand for extremes of the flight. -2 is the highest fix, at the
  // end of the thermal: 60 m of sink, then 120 s at 2.5 m/s, gives 1240 m. -3 has the largest
  // height step and -4 the smallest.
  QCOMPARE(flight->getPoint(-2).pressureAltitude, 1000 - 60 + 300);
  QCOMPARE(flight->getPoint(-3).heightStep, 3); // 2.5 m/s rounds to 2 and 3 m
  QCOMPARE(flight->getPoint(-4).heightStep, -1);
  // -1 is the fastest fix, from the glide at 40 m/s. The bound of 39 leaves room for positions
  // rounded to whole units.
  QVERIFY(flight->getPoint(-1).distanceStep >= 39);

  // Pilot, glider id and type, date, duration, task texts, track source.
  const QStringList texts = flight->getHeader();
  QCOMPARE(texts.size(), 9);
  QCOMPARE(texts.at(0), QStringLiteral("Erika Muster"));
  QCOMPARE(texts.at(1), QStringLiteral("D-1234"));
  QCOMPARE(texts.at(2), QStringLiteral("ASK 21"));
  QCOMPARE(texts.at(3), QStringLiteral("26.12.2026"));
  QCOMPARE(texts.at(4), QStringLiteral(" 0: 4: 3"));
  // 243 s are 0 h, 4 min and 3 s, padded with blanks and not with zeros.
  QCOMPARE(texts.at(5), flight->getTaskTypeString());
  // Places 5 to 7 hold the task texts, so the track source comes ninth.
  QCOMPARE(texts.at(8), QStringLiteral("recorder"));

  // Statistics over the whole flight: the thermal is right circling.
  const QStringList statistics = flight->getStatistics(0, last);
  QCOMPARE(statistics.size(), 30);
  QVERIFY(statistics.at(0).endsWith(QLatin1String("(100.0%)</small>")));
  QVERIFY(!flight->getFlightSections(0, last).empty());
}

void TestFlight::declaredTaskIsCopied()
{
  FlightHeader withTask = header();
  // Positions are in 1/600000 degree: 28800000 is 48 degrees and 4800000 is 8 degrees. The turn
  // point lies 0.1 degree further on in both.
  withTask.task.push_back(std::make_unique<Waypoint>(QStringLiteral("Start"), WGSPoint(28800000, 4800000)));
  withTask.task.push_back(std::make_unique<Waypoint>(QStringLiteral("Turn"), WGSPoint(28860000, 4860000)));
  withTask.task.push_back(std::make_unique<Waypoint>(QStringLiteral("Home"), WGSPoint(28800000, 4800000)));

  std::unique_ptr<Flight> flight = Flight::create(
    QStringLiteral("x.igc"), SyntheticRoute::fly({{600, 0.0, 0.0}}), withTask);
  QVERIFY(flight);
  const QList<Waypoint *> points = flight->getOriginalWPList();
  QCOMPARE(points.size(), 3);
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(points[i]->name, withTask.task[size_t(i)]->name);
    QVERIFY(points[i] != withTask.task[size_t(i)].get()); // the task owns copies
  }
  QCOMPARE(flight->getWPList(), points);
  QCOMPARE(flight->getTask(), flight->getTask(true));
  QVERIFY(flight->getTask()->isDeclared());
  QCOMPARE(flight->getTask()->getFileName(), QStringLiteral("Original task"));
  QVERIFY(!flight->isOptimized());

  // The header's points stay whole after the flight has gone.
  flight.reset();
  // The pointers in points belonged to the flight's task and must not be read any more; the
  // header's own points are still there.
  QCOMPARE(withTask.task[1]->name, QStringLiteral("Turn"));
}

void TestFlight::pointsOutsideTheRouteAreEmpty_data()
{
  QTest::addColumn<int>("index");
  // -1 to -4 are taken by the extremes, so -5 is the first negative index that names no fix.
  QTest::newRow("-5") << -5;
  QTest::newRow("number of fixes") << 20;
  QTest::newRow("far out") << std::numeric_limits<int>::max();
}

void TestFlight::pointsOutsideTheRouteAreEmpty()
{
  QFETCH(int, index);
  const std::unique_ptr<Flight> flight = twentyFixes();
  const FlightPoint fix = flight->getPoint(index);
  QCOMPARE(fix.position, WGSPoint());
  QCOMPARE(fix.time, 0);
  QCOMPARE(fix.pressureAltitude, 0);
  QCOMPARE(fix.engineNoise, -1);
  QCOMPARE(fix.terrainElevation, -1);
  QCOMPARE(fix.timeStep, 0);
}

void TestFlight::stepSearches_data()
{
  QTest::addColumn<QString>("search");
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("step");
  QTest::addColumn<int>("found");

  // Only the two step searches read the step; the 0 in the rows for next and prev just fills the
  // column.
  QTest::newRow("next in the middle") << "next" << 5 << 0 << 6;
  QTest::newRow("next at the end") << "next" << 19 << 0 << 19;
  QTest::newRow("next before the route") << "next" << -3 << 0 << 0;
  QTest::newRow("previous in the middle") << "prev" << 5 << 0 << 4;
  // Going back ends at fix 1; among these rows only the search that starts at 0 gives 0.
  QTest::newRow("previous from 1") << "prev" << 1 << 0 << 1;
  QTest::newRow("previous from 0") << "prev" << 0 << 0 << 0;
  QTest::newRow("previous past the route") << "prev" << 25 << 0 << 19;
  // The step counts fixes, not seconds, and the search lands one beyond it: 10 + 5 + 1 = 16, and
  // on the way back 10 - 5 - 1 = 4.
  QTest::newRow("step on") << "stepNext" << 10 << 5 << 16;
  QTest::newRow("step on past the end") << "stepNext" << 17 << 5 << 19;
  // Index plus step does not fit an int here, and the search must still end at the last fix.
  QTest::newRow("step on by a huge step") << "stepNext" << 17 << std::numeric_limits<int>::max() << 19;
  QTest::newRow("step back") << "stepPrev" << 10 << 5 << 4;
  QTest::newRow("step back past the start") << "stepPrev" << 3 << 5 << 1;
  QTest::newRow("step back by a huge step") << "stepPrev" << 3 << std::numeric_limits<int>::max() << 1;
}

void TestFlight::stepSearches()
{
  QFETCH(QString, search);
  QFETCH(int, index);
  QFETCH(int, step);
  QFETCH(int, found);

  const std::unique_ptr<Flight> flight = twentyFixes();
  BaseFlightElement *element = flight.get(); // the map reaches flights through the base
  FlightPoint fix;
  // The last branch below takes any other name, so a search mistyped in the table would run as
  // stepPrev.
  int result = -1;
  if (search == QLatin1String("next"))
    result = element->searchGetNextPoint(index, fix);
  else if (search == QLatin1String("prev"))
    result = element->searchGetPrevPoint(index, fix);
  else if (search == QLatin1String("stepNext"))
    result = element->searchStepNext(index, fix, step);
  else
    result = element->searchStepPrev(index, fix, step);
  QCOMPARE(result, found);
  // The fix has to be filled in even where the search stays at its starting point.
  QCOMPARE(fix.time, flight->getPoint(found).time);
}

void TestFlight::searchPointOnTheMap()
{
  MapFixture map(QSize(400, 300));
  map.setScaleIndex(1); // above the switch scale: every eighth fix
  QList<FlightPoint> route;
  for (int i = 0; i < 20; ++i) {
    FlightPoint fix;
    fix.mapPosition = map.mapPoint(QPoint(50 + 10 * i, 150));
    fix.time = 36000 + i;
    route.append(fix);
  }
  const std::unique_ptr<Flight> flight = flightOf(route);
  // The pixels are mapped back from the fixes' map positions, so each search starts from where the
  // matrix puts the fix.
  const QPoint pixel0 = map.matrix.map(route[0].mapPosition);
  const QPoint pixel3 = map.matrix.map(route[3].mapPosition);
  const QPoint pixel8 = map.matrix.map(route[8].mapPosition);

  FlightPoint found;
  QCOMPARE(flight->searchPoint(pixel8 + QPoint(0, 29), found), 8);
  QCOMPARE(found.time, 36008);
  // Emptied first, so that a fix written by a search without a result would show in the time.
  found = FlightPoint();
  QCOMPARE(flight->searchPoint(pixel8 + QPoint(0, 30), found), -1); // 30 pixels are too far
  QCOMPARE(found.time, 0);
  // Fix 3 is passed over above the switch scale, and fix 0 is 30 pixels off.
  QCOMPARE(pixel3 - pixel0, QPoint(30, 0));
  // Fix 8, the next one looked at, is 50 pixels away, so nothing is near enough.
  QCOMPARE(flight->searchPoint(pixel3, found), -1);

  map.setScaleIndex(0); // at the switch scale every fix counts
  // Mapped afresh, because pixel3 was taken at the other scale.
  QCOMPARE(flight->searchPoint(map.matrix.map(route[3].mapPosition), found), 3);
}

void TestFlight::reProjectMapsEveryFix()
{
  MapFixture map(QSize(400, 300));
  const std::unique_ptr<Flight> flight = flightOf(SyntheticRoute::fly({{30, 0.0, 0.0}}));
  // The route carries no map positions and building the flight does not work them out, although a
  // map is there; that takes a call of reProject.
  QCOMPARE(flight->getPoint(5).mapPosition, QPoint(0, 0));
  flight->reProject();
  for (int i = 0; i <= flight->getEndIndex(); ++i)
    QCOMPARE(flight->getPoint(i).mapPosition, map.matrix.wgsToMap(flight->getPoint(i).position));
}

void TestFlight::animation()
{
  const std::unique_ptr<Flight> flight = twentyFixes();
  // 20 is one past the last fix. Neither it nor -1 moves the index away from 0.
  flight->setAnimationIndex(20);
  QCOMPARE(flight->getAnimationIndex(), 0);
  flight->setAnimationIndex(-1);
  QCOMPARE(flight->getAnimationIndex(), 0);
  flight->setAnimationIndex(18);
  flight->setAnimationActive(true);
  flight->setAnimationNextIndex();
  QCOMPARE(flight->getAnimationIndex(), 19);
  // Reaching the last fix does not end the animation yet; the step after it does.
  QVERIFY(flight->isAnimationActive());
  flight->setAnimationNextIndex(); // at the last fix it stops there
  QCOMPARE(flight->getAnimationIndex(), 19);
  QVERIFY(!flight->isAnimationActive());
}

void TestFlight::taskByTimes()
{
  const std::unique_ptr<Flight> flight = twentyFixes();
  QVERIFY(!flight->areTaskTimesSet());
  // The times go to the nearest fix: 36052 down to 36050, index 5, and 36138 up to 36140, index
  // 14, where rounding down would give 13. The end index is returned.
  QCOMPARE(flight->setTaskByTimes(36052, 36138), 14);
  QCOMPARE(flight->getTaskBeginIndex(), 5);
  QCOMPARE(flight->getTaskEndIndex(), 14);
  QVERIFY(flight->areTaskTimesSet());
  QCOMPARE(flight->getPointByTime(36071).time, 36070);
}

void TestFlight::fixTime_data()
{
  QTest::addColumn<qint64>("midnight");
  QTest::addColumn<qint64>("secondsOfDay");
  QTest::addColumn<qint64>("midnightsPassed");
  QTest::addColumn<bool>("fits");
  QTest::addColumn<int>("time");

  const qint64 day = 1798243200; // 26 December 2026, 00:00 UTC
  // The values are cast because Qt Test wants exactly the type of the column, and a bare 0 would
  // be an int.
  QTest::newRow("morning") << day << qint64(36000) << qint64(0) << true << int(day + 36000);
  // One midnight passed adds 86400 s: 86400 + 600 = 87000.
  QTest::newRow("after midnight") << day << qint64(600) << qint64(1) << true << int(day + 87000);
  // 2147472000 is a midnight, and 11647 s after it comes 2147483647, the largest int.
  QTest::newRow("last second of 32 bits") << qint64(2147472000) << qint64(11647) << qint64(0) << true
                                          << std::numeric_limits<int>::max();
  QTest::newRow("one second past") << qint64(2147472000) << qint64(11648) << qint64(0) << false << 0;
  QTest::newRow("a midnight past") << qint64(2147472000) << qint64(0) << qint64(1) << false << 0;
  QTest::newRow("far before 1901") << qint64(-2147483648LL) << qint64(-1) << qint64(0) << false << 0;
  // The midnights times 86400 already overflow 64 bits, so a range check of the final sum alone
  // would come too late.
  QTest::newRow("midnights overflowing") << day << qint64(0) << std::numeric_limits<qint64>::max() << false << 0;
}

void TestFlight::fixTime()
{
  QFETCH(qint64, midnight);
  QFETCH(qint64, secondsOfDay);
  QFETCH(qint64, midnightsPassed);
  QFETCH(bool, fits);
  QFETCH(int, time);

  const std::optional<int> result = FlightPoint::fixTime(midnight, secondsOfDay, midnightsPassed);
  QCOMPARE(result.has_value(), fits);
  // Without a result the time in the table is only a filler and is not compared.
  if (fits)
    QCOMPARE(*result, time);
}

// Steps and spans of 32-bit values are worked out in 64 bits (the sanitizer
// run catches an overflow).
void TestFlight::extremeTimesAndAltitudesDoNotOverflow()
{
  // From the first fix to the last there are 4294966000 s, too many for 32 bits, while each single
  // step of 2147483000 s still fits.
  QList<FlightPoint> route = SyntheticRoute::atTimes({-2147483000, 0, 2147483000});
  route[0].pressureAltitude = std::numeric_limits<int>::min();
  route[1].pressureAltitude = std::numeric_limits<int>::max();
  route[2].pressureAltitude = std::numeric_limits<int>::min();
  const std::unique_ptr<Flight> flight = flightOf(route);
  QVERIFY(flight);
  QCOMPARE(flight->getPoint(1).timeStep, 2147483000);
  // The true difference is 4294967295 m, so the step is held at the largest int; the way down to
  // fix 2 is held at the smallest.
  QCOMPARE(flight->getPoint(1).heightStep, std::numeric_limits<int>::max());
  QCOMPARE(flight->getPoint(2).heightStep, std::numeric_limits<int>::min());
  QCOMPARE(flight->getStatistics(0, 2).size(), 30);
  QCOMPARE(flight->getFlightSections(0, 2).size(), size_t(1));
  const int middle = flight->searchPointByTime(0);
  // Any index of the route will do here; the point is that the search gets through these times.
  QVERIFY(middle >= 0 && middle <= 2);
  // Times before the first fix and after the last give the first and the last index, not an error
  // value.
  QCOMPARE(flight->searchPointByTime(std::numeric_limits<int>::min()), 0);
  QCOMPARE(flight->searchPointByTime(std::numeric_limits<int>::max()), 2);
}

TEVRA_TEST_MAIN(TestFlight)
#include "tst_flight.moc"
