/*
 * Tests the zone search and scoring of TaskCheck with routes whose results are worked out by hand.
 * Stops, each a place and a time, become fixes through route(), and triangle() builds a task with
 * fixed leg lengths, so expected times, points and distances are round numbers. The search is
 * tested alone, first with a table of single cases and then with random routes against a plain
 * reference version; the scoring tests run checkWaypoints() on whole flights. Map, settings and
 * the recorded user messages are shared fixture state that init() renews before each test function
 * and each data row.
 */
#include "tasks/taskcheck.h"

#include "../elements/mapfixture.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "records/flightpoint.h"
#include "tasks/flighttask.h"
#include "tasks/taskgeometry.h"
#include "taskfixture.h"
#include "testenv.h"

#include <QRandomGenerator>
#include <QtTest>

#include <numbers>

using namespace TaskFixture;

namespace {

constexpr double pi = std::numbers::pi;

// A place on the way: a position and the time of its fix.
struct Stop
{
  WGSPoint position;
  int time;
};

} // namespace

// QTest keeps table columns in QVariant, so the list type has to be known to the meta-type system
// before addColumn() and QFETCH can use it. The macro must stand at global scope.
Q_DECLARE_METATYPE(QList<QPointF>)

class TestTaskCheck : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void zoneSearch_data();
  void zoneSearch();
  void zoneSearchMatchesThePlainSearch();

  void scoring_data();
  void scoring();
  void timesAlreadySetAreKept();
  void averageSpeed();
  void nothingHappensWithoutATaskType();
  void handicapKeyHasNoGroupSeparators_data();
  void handicapKeyHasNoGroupSeparators();

private:
  QList<FlightPoint> route(const QList<Stop> &stops) const;
  // The closed FAI triangle b, c1, c2 of 100 km legs (c1 north-east of b,
  // c2 east), with the stated legs: take-off 20 km, landing 30 km.
  FlightTask triangle(bool declared) const;

  // Must exist before route() or triangle() is called, since both convert positions with its
  // matrix.
  std::unique_ptr<MapFixture> map;
  ScriptedUserInteraction *ui = nullptr;
  WGSPoint b, c1, c2;
};

void TestTaskCheck::init()
{
  // Rows of scoring() store handicaps and the warnings switch; without clearing, they would carry
  // over into the next row and change its score or messages.
  globalSettings->clear();
  map = std::make_unique<MapFixture>(QSize(800, 600));
  ui = ScriptedUserInteraction::installNew();
  b = home();
  c1 = moved(b, 30, 100);
  c2 = moved(b, 90, 100);
}

void TestTaskCheck::cleanup()
{
  map.reset();
}

QList<FlightPoint> TestTaskCheck::route(const QList<Stop> &stops) const
{
  QList<FlightPoint> fixes;
  for (const Stop &stop : stops) {
    FlightPoint fix;
    fix.position = stop.position;
    // A fix needs both positions: the zone search takes the exact hit and the direction from the
    // map position, so a fix with only the geographic one would be judged at the wrong place.
    fix.mapPosition = map->matrix.wgsToMap(stop.position);
    fix.time = stop.time;
    fixes.append(fix);
  }
  return fixes;
}

FlightTask TestTaskCheck::triangle(bool declared) const
{
  // The list holds take-off, begin, c1, c2, end and landing at indices 0 to 5. Take-off and begin
  // share a position, as do end and landing, which is why those legs get their lengths by hand
  // below.
  FlightTask task(makePoints({b, b, c1, c2, b, b}, &map->matrix), declared);
  // A leg's length is stored at the point it leads to, hence the i + 1: 20 goes to the begin
  // point, 100 to each of the two turn points and the end, 30 to the landing. Point 0 has no leg
  // into it.
  const QList<double> legs{20, 100, 100, 100, 30};
  for (int i = 0; i < legs.size(); ++i)
    task.getWPList()[i + 1]->legDistance = legs[i];
  task.checkTaskType();
  return task;
}

void TestTaskCheck::zoneSearch_data()
{
  // The point's zone lies north of it: the sector angle points south in the
  // map (y grows southward). Fixes are (course, km) from the point, km 0 the
  // point itself; fix i has the time 100 + i.
  QTest::addColumn<double>("sectorAngle");
  QTest::addColumn<QList<QPointF>>("fixes");
  QTest::addColumn<QList<int>>("expected"); // sector 1, sector 2, FAI sector, next start

  const double south = pi / 2;
  // Fills index 0, which a search starting at 0 skips. The fix under test then has index 1 and
  // time 101. At 50 km on the far side it lies in no zone.
  const QPointF far(180, 50);
  QTest::newRow("fix 0 is never examined") << south << QList<QPointF>{{0, 0}} << QList<int>{0, 0, 0, 0};
  QTest::newRow("on the point")
    << south << QList<QPointF>{far, {0, 0}, {0, 1}} << QList<int>{101, 101, 101, 1};
  QTest::newRow("0.4 km on the wrong side: cylinder")
    << south << QList<QPointF>{far, {180, 0.4}} << QList<int>{101, 101, 0, 1};
  // The sector within 3 km sets sector 1 and the FAI sector and ends the search at once. The later
  // fix on the point is therefore not reached, and sector 2 stays 0.
  QTest::newRow("2.9 km inside the sector")
    << south << QList<QPointF>{far, {0, 2.9}, {0, 0}} << QList<int>{101, 0, 101, 1};
  // The FAI sector has no radius, so 3.1 km already sets it at 101, but sector 1 needs 3 km or
  // less and waits for the next fix at 102. An FAI hit alone does not move the next start, as the
  // row after this one shows.
  QTest::newRow("3.1 km inside the sector, then 2 km")
    << south << QList<QPointF>{far, {0, 3.1}, {0, 2}} << QList<int>{102, 0, 101, 2};
  QTest::newRow("3.1 km inside the sector only")
    << south << QList<QPointF>{far, {0, 3.1}} << QList<int>{0, 0, 101, 0};
  QTest::newRow("half plane outside the sector")
    << south << QList<QPointF>{far, {60, 5}, {300, 20}} << QList<int>{0, 101, 0, 1};
  // The cylinder has set sector 1 at fix 1, so the sector hit at fix 2 no longer returns. It only
  // adds the FAI time 102, and the next start stays 1.
  QTest::newRow("cylinder first, the sector does not end the search")
    << south << QList<QPointF>{far, {180, 0.3}, {0, 2}, {0, 1}} << QList<int>{101, 101, 102, 1};
  QTest::newRow("on the point after the cylinder: the first hit stays the next start")
    << south << QList<QPointF>{far, {180, 0.3}, {60, 5}, {0, 0}} << QList<int>{101, 101, 103, 1};
  QTest::newRow("on the point after the half plane only: the point is the next start")
    << south << QList<QPointF>{far, {60, 5}, {0, 0}} << QList<int>{102, 101, 102, 2};
  QTest::newRow("outside every zone") << south << QList<QPointF>{far, {180, 4}, {135, 30}}
                                       << QList<int>{0, 0, 0, 0};
  // The angle just below 2 pi; the fix's direction to the point just above 0.
  QTest::newRow("sector across the zero direction")
    << 2 * pi - 0.1 << QList<QPointF>{far, {270, 2}} << QList<int>{101, 0, 101, 1};
}

void TestTaskCheck::zoneSearch()
{
  QFETCH(double, sectorAngle);
  QFETCH(QList<QPointF>, fixes);
  QFETCH(QList<int>, expected);

  Waypoint point(QStringLiteral("TP"), home());
  point.mapPosition = map->matrix.wgsToMap(point.position);
  point.bisector = sectorAngle;

  QList<Stop> stops;
  // Zero distance uses the point's own position instead of a computed one, because the
  // on-the-point case needs map positions that are exactly equal.
  for (const QPointF &fix : fixes)
    stops.append({fix.y() == 0 ? point.position : moved(point.position, fix.x(), fix.y()),
                  int(100 + stops.size())});
  // Kept in a named list because the pointers below refer to its elements; it must outlive the
  // search and not be resized.
  QList<FlightPoint> fixList = route(stops);
  QList<FlightPoint *> pointers;
  for (FlightPoint &fix : fixList)
    pointers.append(&fix);

  const int next = TaskCheck::searchZones(point, pointers, 0);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  QCOMPARE((QList<int>{point.sector1Time, point.sector2Time, point.faiSectorTime, next}), expected);
}

namespace {

// The zone search as plainly stated, with the exact distance at every fix.
int plainSearch(Waypoint &p, const QList<FlightPoint *> &route, int s)
{
  // Index of the first hit by cylinder or half plane, -1 while there is none. Later hits of these
  // kinds must not move the next start. Writing s inside the loop does not disturb it, as i has
  // already taken its start value.
  int h = -1;
  bool inCylinder = false;
  for (int i = s + 1; i < route.size(); ++i) {
    const FlightPoint *q = route[i];
    if (q->mapPosition == p.mapPosition) {
      for (int *t : {&p.sector1Time, &p.sector2Time, &p.faiSectorTime})
        if (*t == 0)
          *t = q->time;
      // Reached in the cylinder before: the first hit stays the next start.
      return inCylinder ? s : i;
    }
    const double dist = distance(&p, q);
    if (dist <= 0.5) {
      inCylinder = true;
      if (p.sector1Time == 0)
        p.sector1Time = q->time;
      if (p.sector2Time == 0)
        p.sector2Time = q->time;
      if (h < 0)
        h = s = i;
    }
    // The direction runs from the fix to the point, not the other way round, so a fix north of the
    // point gives pi / 2. The bisector follows the same convention. Converting to double first
    // keeps the subtraction out of integer arithmetic.
    const double d = polarAngle(double(p.mapPosition.x()) - q->mapPosition.x(),
                                double(p.mapPosition.y()) - q->mapPosition.y());
    // The smaller way round the circle. With a bisector of 2 pi - 0.1 and a direction of 0 the
    // plain difference is 2 pi - 0.1, but the true one is 0.1, well inside the sector.
    const double delta = std::min(std::fabs(d - p.bisector), 2 * pi - std::fabs(d - p.bisector));
    if (delta <= pi / 4) {
      if (p.faiSectorTime == 0)
        p.faiSectorTime = q->time;
      // Returns i even when a half plane hit came earlier, so the better hit becomes the next
      // start. After a cylinder hit, or with a time set before the search, sector 1 is no longer 0
      // and the loop runs on.
      if (dist <= 3.0 && p.sector1Time == 0) {
        p.sector1Time = q->time;
        return i;
      }
    } else if (delta <= pi / 2) {
      if (p.sector2Time == 0)
        p.sector2Time = q->time;
      if (h < 0)
        h = s = i;
    }
  }
  return s;
}

} // namespace

void TestTaskCheck::zoneSearchMatchesThePlainSearch()
{
  // A fixed seed gives the same routes in every run, so a failing round can be repeated.
  QRandomGenerator random(20261226);
  const WGSPoint centre = home();
  for (int round = 0; round < 400; ++round) {
    Waypoint fast(QStringLiteral("TP"), centre);
    fast.mapPosition = map->matrix.wgsToMap(centre);
    // Half the rounds on axis and diagonal angles, the limits of the zones
    // for fixes straight or diagonally off the point.
    static constexpr double special[] = {0, pi / 4, pi / 2, pi, 3 * pi / 2, 2 * pi};
    fast.bisector = round % 2 ? random.bounded(2 * pi) : special[random.bounded(6)];
    // Copied after map position and bisector are set and before either search runs. Both searches
    // write times only where they find 0, so a shared point would let the first result hide the
    // second.
    Waypoint plain = fast;

    // Mostly near the point (inside and around the radii), some far away,
    // some on it and some repeated; a few routes of one fix.
    const int count = round % 25 == 0 ? 1 : 1 + int(random.bounded(60));
    QList<Stop> stops;
    for (int i = 0; i < count; ++i) {
      const int kind = int(random.bounded(10));
      WGSPoint position;
      if (kind == 0)
        position = centre;
      else if (kind == 1 && !stops.isEmpty())
        position = stops.last().position;
      else
        position = moved(centre, random.bounded(360.0), kind == 2 ? random.bounded(80.0)
                                                                  : random.bounded(4.0));
      stops.append({position, 1000 + i});
    }
    QList<FlightPoint> fixes = route(stops);
    QList<FlightPoint *> pointers;
    for (FlightPoint &fix : fixes) {
      // Some map positions straight or diagonally off the point's.
      if (random.bounded(4) == 0) {
        // Together with the special bisectors this puts fixes exactly on the zone limits: for
        // bisector 0, offset {1, 1} and k = -100 the direction is pi / 4, the last angle that
        // still counts as sector. A k of 0 puts the fix on the point.
        const int k = int(random.bounded(4001)) - 2000;
        static constexpr int offsets[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        const auto &o = offsets[random.bounded(4)];
        fix.mapPosition = fast.mapPosition + QPoint(o[0] * k, o[1] * k);
      }
      pointers.append(&fix);
    }

    // The start is at most 2 and is used only with four fixes or more, so it is a valid index and
    // leaves at least one fix to examine.
    const int start = count > 3 ? int(random.bounded(3)) : 0;
    const int fastNext = TaskCheck::searchZones(fast, pointers, start);
    const int plainNext = plainSearch(plain, pointers, start);
    QCOMPARE(fastNext, plainNext);
    QCOMPARE(fast.sector1Time, plain.sector1Time);
    QCOMPARE(fast.sector2Time, plain.sector2Time);
    QCOMPARE(fast.faiSectorTime, plain.faiSectorTime);
  }
}

void TestTaskCheck::scoring_data()
{
  QTest::addColumn<bool>("declared");
  QTest::addColumn<QString>("gliderType");
  QTest::addColumn<QString>("handicapKey"); // empty: none stored
  QTest::addColumn<int>("handicap");
  QTest::addColumn<bool>("warnings");
  QTest::addColumn<QString>("way");
  QTest::addColumn<double>("points");
  QTest::addColumn<double>("achieved");
  QTest::addColumn<QStringList>("messages");

  const QStringList none;
  // The 300 km of the three triangle legs give 600 points when declared, two per km; undeclared,
  // 600 * 0.85 = 510. A handicap divides: 600 * 100 / 120 = 500 and 600 * 100 / 96 = 625. The
  // sector malus takes a tenth, leaving 540. Take-off and landing legs do not count here.
  QTest::newRow("complete, not declared: 600 less 15 %")
    << false << "" << "" << 0 << true << "complete" << 510.0 << 300.0 << none;
  QTest::newRow("complete, declared") << true << "" << "" << 0 << true << "complete" << 600.0
                                      << 300.0 << none;
  QTest::newRow("handicap 120, type with a slash")
    << true << "LS-4/WL" << "/GliderTypes/LS-4_WL" << 120 << true << "complete" << 500.0 << 300.0
    << none;
  QTest::newRow("handicap 96, type with a backslash")
    << true << "Std\\Cirrus" << "/GliderTypes/Std_Cirrus" << 96 << true << "complete" << 625.0
    << 300.0 << none;
  QTest::newRow("handicap of another type is not used")
    << true << "ASW 20" << "/GliderTypes/ASW 19" << 80 << true << "complete" << 600.0 << 300.0
    << none;
  QTest::newRow("handicap 0: no points, distance kept")
    << true << "Broken" << "/GliderTypes/Broken" << 0 << true << "complete" << 0.0 << 300.0 << none;
  QTest::newRow("first turn point in the half plane only: sector malus")
    << true << "" << "" << 0 << true << "half plane" << 540.0 << 300.0 << none;
  QTest::newRow("second turn point missed, end reached")
    << true << "" << "" << 0 << true << "no second turn" << 320.0 << 320.0 << none;
  QTest::newRow("end missed, 0.8 km short: no cancel distance")
    << true << "" << "" << 0 << true << "end 0.8 km short" << 320.0 << 320.0
    << QStringList{"Not reached last waypoint"};
  // The 5 km by which the end is missed count towards the points but not towards the achieved
  // distance, which stays 320: (320 + 5) * 0.85 = 276.25.
  QTest::newRow("end missed, 5 km short: cancel distance")
    << false << "" << "" << 0 << true << "end 5 km short" << (320.0 + 5.0) * 0.85 << 320.0
    << QStringList{"Not reached last waypoint"};
  QTest::newRow("first turn point missed: nothing written")
    << true << "" << "" << 0 << true << "no first turn" << 0.0 << 0.0
    << QStringList{"Not reached first waypoint"};
  QTest::newRow("begin missed: nothing written")
    << true << "" << "" << 0 << true << "nowhere" << 0.0 << 0.0
    << QStringList{"Not reached first waypoint"};
  QTest::newRow("begin and end missed, no warnings: take-off leg and cancel")
    << true << "" << "" << 0 << false << "nowhere" << 20.0 + 50.0 << 20.0 << none;
  QTest::newRow("70 s between fixes") << true << "" << "" << 0 << true << "gap 70" << 600.0
                                      << 300.0 << none;
  QTest::newRow("71 s between fixes: scored, but warned")
    << true << "" << "" << 0 << true << "gap 71" << 600.0 << 300.0
    << QStringList{"Incorrect time interval"};
  QTest::newRow("71 s between fixes, no warnings")
    << true << "" << "" << 0 << false << "gap 71" << 600.0 << 300.0 << none;
  // The end is first met in the cylinder, 0.2 km east, and the fix on the point itself comes last.
  // The cylinder fix stays the next start, so that last fix is still left for the landing.
  QTest::newRow("landing roll over the begin point")
    << true << "" << "" << 0 << true << "roll over home" << 600.0 << 300.0 << none;
  QTest::newRow("start crossed 1.5 km beside the begin point, take-off on it")
    << true << "" << "" << 0 << true << "start beside" << 600.0 << 300.0 << none;
}

void TestTaskCheck::scoring()
{
  QFETCH(bool, declared);
  QFETCH(QString, gliderType);
  QFETCH(QString, handicapKey);
  QFETCH(int, handicap);
  QFETCH(bool, warnings);
  QFETCH(QString, way);
  QFETCH(double, points);
  QFETCH(double, achieved);
  QFETCH(QStringList, messages);

  if (!handicapKey.isEmpty())
    globalSettings->setValue(handicapKey, handicap);
  // Rows without a stored handicap also carry 0, so the key has to be checked too. The message
  // must be announced before the scoring runs, and the test fails if it does not appear.
  if (handicap == 0 && !handicapKey.isEmpty())
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("handicap index 0 of Broken is not usable"));
  globalSettings->setValue(QStringLiteral("/GeneralOptions/ShowWaypointWarnings"), warnings);

  FlightTask task = triangle(declared);
  QCOMPARE(task.getTaskType(), int(FlightTask::FAITriangle));

  // Take-off, begin, the two turn points, end and landing, 60 s apart.
  QList<WGSPoint> way1{b, b, b, c1, c2, b, b};
  // Index 3 is c1 and index 4 is c2. Seen from c1 the other two corners lie roughly on courses 210
  // and 150, so its zone opens to the north; a fix on course 60 is beyond the 45 degrees of the
  // sector but within the 90 of the half plane.
  if (way == "half plane")
    way1[3] = moved(c1, 60, 5);
  else if (way == "no second turn")
    way1.removeAt(4);
  else if (way == "no first turn")
    way1.removeAt(3);
  else if (way == "end 0.8 km short")
    way1 = {b, b, b, c1, c2, moved(b, 90, 0.8)};
  else if (way == "end 5 km short")
    way1 = {b, b, b, c1, c2, moved(b, 90, 5)};
  else if (way == "nowhere")
    way1 = {moved(b, 60, 50), moved(b, 60, 50)};
  else if (way == "roll over home")
    way1 = {moved(b, 270, 0.3), moved(b, 270, 0.3), moved(b, 270, 0.3), c1, c2, moved(b, 90, 0.2), b};
  else if (way == "start beside")
    // From a tow in the west into the start sector (behind the begin point,
    // away from c1), out across the start line east of the point.
    way1 = {moved(b, 270, 10), moved(b, 270, 10), moved(b, 210, 2), moved(b, 100, 1.5), c1, c2,
            moved(b, 90, 0.2), moved(b, 270, 0.4)};
  QList<Stop> stops;
  for (const WGSPoint &position : way1)
    stops.append({position, 36000 + 60 * int(stops.size())});
  // No branch above matches these rows, so they fly the complete way and only the times change.
  // mid(4) skips "gap " and leaves the seconds, 70 or 71.
  if (way.startsWith("gap")) {
    const int gap = way.mid(4).toInt();
    for (qsizetype i = 0; i < stops.size(); ++i)
      stops[i].time = 36000 + gap * int(i);
  }

  task.checkWaypoints(route(stops), gliderType);

  QVERIFY2(std::fabs(task.getScoredPoints() - points) < 0.01,
           qPrintable(QString::number(task.getScoredPoints())));
  QVERIFY2(std::fabs(task.getAchievedDistance() - achieved) < 0.01,
           qPrintable(QString::number(task.getAchievedDistance())));
  QStringList asked;
  for (const auto &message : ui->asked)
    asked << message.title;
  QCOMPARE(asked, messages);
}

void TestTaskCheck::timesAlreadySetAreKept()
{
  FlightTask task = triangle(true);
  // Any value other than 0 counts as already set. Only this one time is protected: sector 2 of the
  // same point is still filled from the fix at 280.
  task.getWPList()[2]->sector1Time = 7;
  const QList<FlightPoint> fixes =
    route({{b, 100}, {b, 220}, {c1, 280}, {c2, 340}, {b, 400}, {b, 460}});
  task.checkWaypoints(fixes, QString());

  const QList<Waypoint *> points = task.getWPList();
  QCOMPARE(points[2]->sector1Time, 7);
  QCOMPARE(points[2]->sector2Time, 280);
  QCOMPARE(points[1]->sector1Time, 220);
  QCOMPARE(points[3]->faiSectorTime, 340);
  // End and landing share a position but get different fixes, 400 and 460, because each search
  // begins after the fix that the previous one returned.
  QCOMPARE(points[4]->sector1Time, 400);
  QCOMPARE(points[5]->sector1Time, 460);
}

void TestTaskCheck::averageSpeed()
{
  FlightTask task = triangle(true);
  // Begin at 10:00, end at 13:00: 300 km in three hours.
  task.checkWaypoints(
    route({{b, 35000}, {b, 36000}, {c1, 40000}, {c2, 44000}, {b, 46800}, {b, 47000}}),
    QString());
  QVERIFY(std::fabs(task.getAverageSpeed() - 100.0) < 1e-9);

  // Begin and end never reached: no time to divide by.
  FlightTask missed = triangle(true);
  // With warnings on, a missed begin point stops the scoring before anything is written. Switching
  // them off lets it go on to the speed with no begin or end time, which must give 0.
  globalSettings->setValue(QStringLiteral("/GeneralOptions/ShowWaypointWarnings"), false);
  missed.checkWaypoints(route({{moved(b, 60, 50), 100}, {moved(b, 60, 50), 160}}), QString());
  QCOMPARE(missed.getAverageSpeed(), 0.0);
}

void TestTaskCheck::nothingHappensWithoutATaskType()
{
  // Three points: type 0.
  FlightTask task(makePoints({b, c1, c2}, &map->matrix), false);
  task.checkWaypoints(route({{b, 100}, {b, 200}, {c1, 300}}), QString());
  QCOMPARE(task.getWPList()[1]->sector1Time, 0);
  QCOMPARE(task.getScoredPoints(), 0.0);
  QVERIFY(ui->asked.isEmpty());

  // The other early exit: the task has a type, but the route is empty. Neither points nor a
  // message may result.
  FlightTask typed = triangle(true);
  typed.checkWaypoints(QList<FlightPoint>{}, QString());
  QCOMPARE(typed.getScoredPoints(), 0.0);
  QVERIFY(ui->asked.isEmpty());
}

void TestTaskCheck::handicapKeyHasNoGroupSeparators_data()
{
  QTest::addColumn<QString>("gliderType");
  QTest::addColumn<QString>("key");

  // Only separators inside the glider type become underscores; those of the group path stay. A
  // separator left in the type would store the handicap in a deeper group.
  QTest::newRow("plain") << "LS 8" << "/GliderTypes/LS 8";
  QTest::newRow("slash") << "LS 8/18" << "/GliderTypes/LS 8_18";
  QTest::newRow("leading slash") << "/Duo" << "/GliderTypes/_Duo";
  QTest::newRow("backslash") << "ASK\\21" << "/GliderTypes/ASK_21";
}

void TestTaskCheck::handicapKeyHasNoGroupSeparators()
{
  QFETCH(QString, gliderType);
  QFETCH(QString, key);
  QCOMPARE(TaskCheck::handicapKey(gliderType), key);
}

TEVRA_TEST_MAIN(TestTaskCheck)
#include "tst_taskcheck.moc"
