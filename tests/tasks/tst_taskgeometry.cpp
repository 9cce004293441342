#include "tasks/taskgeometry.h"

#include "../elements/mapfixture.h"
#include "base/globalsettings.h"
#include "elements/lineelement.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "geo/projectionbase.h"
#include "taskfixture.h"
#include "testenv.h"

#include <QtTest>

#include <numbers>

using namespace TaskFixture;

namespace {

constexpr double pi = std::numbers::pi;

// One FAI-area record as name and distance.
struct Record
{
  QString name;
  double distance;
};

QList<Record> records(const FlightTask &task)
{
  QList<Record> list;
  for (const FaiAreaSector &sector : task.getFAIAreaSectors())
    list.append({sector.lineElement->getName(), sector.distance});
  return list;
}

QList<Record> lowSide(const QList<double> &lines)
{
  QList<Record> list{{"FAILow500Area", lines.first()}};
  for (double total : lines)
    list.append({"FAILow500Sector", total});
  return list;
}

QList<Record> highSide(const QList<double> &lines)
{
  QList<Record> list{{"FAIHigh500Area", lines.first()}};
  for (double total : lines)
    list.append({"FAIHigh500Sector", total});
  return list;
}

} // namespace

Q_DECLARE_METATYPE(QList<Record>)

class TestTaskGeometry : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void sectorAngle_data();
  void sectorAngle();
  void zones_data();
  void zones();

  void faiAreas_data();
  void faiAreas();
  void faiAreaCornersAreFaiTriangles_data();
  void faiAreaCornersAreFaiTriangles();
  void areasFollowPlanningChanges();
  void reProjectionRebuildsTheAreas();

private:
  std::unique_ptr<MapFixture> map;
};

void TestTaskGeometry::init()
{
  globalSettings->clear();
  map = std::make_unique<MapFixture>(QSize(800, 600));
}

void TestTaskGeometry::cleanup()
{
  map.reset();
}

void TestTaskGeometry::sectorAngle_data()
{
  QTest::addColumn<int>("role");
  QTest::addColumn<QPoint>("previous");
  QTest::addColumn<QPoint>("here");
  QTest::addColumn<QPoint>("next");
  QTest::addColumn<bool>("raw");
  QTest::addColumn<double>("angle");

  const QPoint o(0, 0);
  QTest::newRow("end east of its predecessor") << 8 << o << QPoint(100, 0) << QPoint(0, 50) << false << pi;
  QTest::newRow("end east of its predecessor, raw") << 8 << o << QPoint(100, 0) << QPoint(0, 50) << true << 0.0;
  QTest::newRow("end south of its predecessor") << 8 << o << QPoint(0, 100) << o << false << 3 * pi / 2;
  QTest::newRow("begin west of the first turn")
    << 2 << QPoint(-50, 0) << o << QPoint(100, 0) << false << 2 * pi;
  QTest::newRow("begin north of the first turn")
    << 2 << QPoint(-50, 0) << o << QPoint(0, 100) << false << pi / 2;
  // In from the west, out to the south (+y): the angle points between the
  // two legs (west and south), the zone lies outside the turn.
  QTest::newRow("route point, right turn")
    << 4 << o << QPoint(100, 0) << QPoint(100, 100) << false << 3 * pi / 4;
  QTest::newRow("route point, right turn, raw")
    << 4 << o << QPoint(100, 0) << QPoint(100, 100) << true << 7 * pi / 4;
  QTest::newRow("route point, left turn")
    << 4 << o << QPoint(100, 0) << QPoint(100, -100) << false << 5 * pi / 4;
  QTest::newRow("free point") << 16 << o << QPoint(100, 0) << QPoint(0, 100) << false << pi;
}

void TestTaskGeometry::sectorAngle()
{
  QFETCH(int, role);
  QFETCH(QPoint, previous);
  QFETCH(QPoint, here);
  QFETCH(QPoint, next);
  QFETCH(bool, raw);
  QFETCH(double, angle);

  Waypoint a, b, c;
  a.mapPosition = previous;
  b.mapPosition = here;
  c.mapPosition = next;
  b.taskPointType = role;
  QVERIFY(std::fabs(TaskGeometry::sectorAngle({&a, &b, &c}, 1, raw) - angle) < 1e-9);
}

void TestTaskGeometry::zones_data()
{
  QTest::addColumn<double>("direction");
  QTest::addColumn<double>("sector");
  QTest::addColumn<bool>("faiSector");
  QTest::addColumn<bool>("halfPlane");

  const double deg = pi / 180;
  QTest::newRow("on the angle") << 1.0 << 1.0 << true << true;
  QTest::newRow("44 degrees off") << 1.0 + 44 * deg << 1.0 << true << true;
  QTest::newRow("46 degrees off") << 1.0 - 46 * deg << 1.0 << false << true;
  QTest::newRow("89 degrees off") << 1.0 + 89 * deg << 1.0 << false << true;
  QTest::newRow("91 degrees off") << 1.0 - 91 * deg << 1.0 << false << false;
  QTest::newRow("across 0, 40 degrees") << 10 * deg << 2 * pi - 30 * deg << true << true;
  QTest::newRow("across 0, 50 degrees") << 2 * pi - 20 * deg << 30 * deg << false << true;
  QTest::newRow("opposite") << 0.0 << pi << false << false;
}

void TestTaskGeometry::zones()
{
  QFETCH(double, direction);
  QFETCH(double, sector);
  QFETCH(bool, faiSector);
  QFETCH(bool, halfPlane);

  QCOMPARE(TaskGeometry::inFaiSector(direction, sector), faiSector);
  QCOMPARE(TaskGeometry::inHalfPlane(direction, sector), halfPlane);
}

void TestTaskGeometry::faiAreas_data()
{
  QTest::addColumn<double>("firstLeg");
  QTest::addColumn<int>("direction");
  QTest::addColumn<QList<Record>>("expected");

  const QList<Record> low100 = lowSide({227.2727, 250, 300, 350, 357.1429});
  QTest::newRow("100 km, left") << 100.0 << 1 << low100;
  QTest::newRow("100 km, both sides, left first") << 100.0 << 3 << low100 + low100;
  QTest::newRow("100 km, no side") << 100.0 << 0 << QList<Record>{};
  QTest::newRow("150 km, right")
    << 150.0 << 2 << lowSide({340.9091, 350, 400, 450, 500}) + highSide({500, 550, 600});
  QTest::newRow("125 km, no area from 500")
    << 125.0 << 1 << lowSide({284.0909, 300, 350, 400, 446.4286});
  QTest::newRow("250 km, no area below 500")
    << 250.0 << 1
    << highSide({555.5556, 600, 650, 700, 750, 800, 850, 900, 950, 1000});
}

void TestTaskGeometry::faiAreas()
{
  QFETCH(double, firstLeg);
  QFETCH(int, direction);
  QFETCH(QList<Record>, expected);

  const WGSPoint b = home();
  const WGSPoint c = moved(b, 20, firstLeg);
  FlightTask task(makePoints({moved(b, 180, 5), b, c, moved(b, 90, 50), b}, &map->matrix), false);
  task.setPlanningDirection(direction);
  QVERIFY(task.getFAIAreaSectors().empty());
  task.setPlanningType(FlightTask::FAIArea);
  // The leg as stated, not as the rounded positions give it.
  task.getWPList()[2]->legDistance = firstLeg;
  task.calcFAIArea();

  const QList<Record> actual = records(task);
  QCOMPARE(actual.size(), expected.size());
  for (qsizetype i = 0; i < actual.size(); ++i) {
    QCOMPARE(actual[i].name, expected[i].name);
    QVERIFY2(std::fabs(actual[i].distance - expected[i].distance) < 0.0001,
             qPrintable(QString::number(actual[i].distance)));
  }
  for (const FaiAreaSector &sector : task.getFAIAreaSectors()) {
    const bool low = sector.lineElement->getName().startsWith("FAILow500");
    QCOMPARE(sector.lineElement->getTypeID(), low ? 64 : 65);
    QCOMPARE(int(sector.lineElement->getSectionID()),
             sector.lineElement->getName().endsWith("Area") ? 1 : 0);
    QVERIFY(!sector.lineElement->getProjectedPolygon().isEmpty());
  }
}

void TestTaskGeometry::faiAreaCornersAreFaiTriangles_data()
{
  QTest::addColumn<double>("firstLeg");
  QTest::addColumn<int>("direction");
  QTest::addColumn<double>("course"); // of the first leg, degrees

  QTest::newRow("100 km, left") << 100.0 << 1 << 0.0;
  QTest::newRow("100 km, right") << 100.0 << 2 << 0.0;
  QTest::newRow("150 km, both") << 150.0 << 3 << 0.0;
  // Off a meridian the course from c back to b is not the course from b to
  // c turned round: the meridians converge by a degree over such a leg.
  QTest::newRow("150 km east, both") << 150.0 << 3 << 90.0;
  QTest::newRow("200 km north-west, both") << 200.0 << 3 << 315.0;
}

void TestTaskGeometry::faiAreaCornersAreFaiTriangles()
{
  QFETCH(double, firstLeg);
  QFETCH(int, direction);
  QFETCH(double, course);

  // A leg from b to c: the left side lies to its left.
  const WGSPoint b = home();
  const WGSPoint c = moved(b, course, firstLeg);
  FlightTask task(makePoints({b, b, c}, &map->matrix), false);
  task.setPlanningDirection(direction);
  task.setPlanningType(FlightTask::FAIArea);
  QVERIFY(!task.getFAIAreaSectors().empty());

  const std::array<double, 4> range = FlightTask::FAIRange(task.getWPList()[2]->legDistance);
  int left = 0;
  int right = 0;
  for (const FaiAreaSector &sector : task.getFAIAreaSectors()) {
    const bool below500 = sector.lineElement->getName().startsWith("FAILow500");
    const bool isLine = sector.lineElement->getName().endsWith("Sector");
    for (const QPoint &p : sector.lineElement->getProjectedPolygon()) {
      const QPoint lonLat = map->matrix.mapToWgs(p);
      const WGSPoint x(lonLat.y(), lonLat.x());
      const double bc = distance(&b, &c);
      const double cx = distance(&c, &x);
      const double xb = distance(&x, &b);
      const double total = bc + cx + xb;
      // Projection and position rounding move a corner by a few metres.
      const double slack = 0.3;
      if (isLine)
        QVERIFY2(std::fabs(total - sector.distance) < slack, qPrintable(QString::number(total)));
      if (below500) {
        QVERIFY(total > range[0] - slack && total < range[1] + slack);
        for (double side : {bc, cx, xb})
          QVERIFY2(side > 0.28 * total - slack, qPrintable(QString::number(side / total)));
      } else {
        QVERIFY(total > range[2] - slack && total < range[3] + slack);
        for (double side : {bc, cx, xb})
          QVERIFY(side > 0.25 * total - slack && side < 0.45 * total + slack);
      }
      // The side of the leg b c the corner lies on, from the cross product
      // in a local east/north plane.
      const double east = std::cos(b.lat() / 600000.0 * std::numbers::pi / 180.0);
      const double cross = double(c.lon() - b.lon()) * east * (x.lat() - b.lat()) -
                           double(c.lat() - b.lat()) * (x.lon() - b.lon()) * east;
      (cross > 0 ? left : right)++;
    }
  }
  QCOMPARE(left > 0, bool(direction & FlightTask::LeftSide));
  QCOMPARE(right > 0, bool(direction & FlightTask::RightSide));
}

void TestTaskGeometry::areasFollowPlanningChanges()
{
  const WGSPoint b = home();
  const WGSPoint c = moved(b, 0, 100);

  // Two points: no first leg, no areas.
  FlightTask two(makePoints({b, c}, &map->matrix), false);
  two.setPlanningType(FlightTask::FAIArea);
  QVERIFY(two.getFAIAreaSectors().empty());

  FlightTask task(makePoints({b, b, c}, &map->matrix), false);
  task.setPlanningType(FlightTask::FAIArea);
  QCOMPARE(task.getFAIAreaSectors().size(), size_t(6));
  const QPolygon leftOutline = task.getFAIAreaSectors().front().lineElement->getProjectedPolygon();

  task.setPlanningDirection(FlightTask::RightSide);
  QCOMPARE(task.getFAIAreaSectors().size(), size_t(6));
  QVERIFY(task.getFAIAreaSectors().front().lineElement->getProjectedPolygon() != leftOutline);

  // Back to a route: the areas stay until they are built again.
  task.setPlanningType(FlightTask::TraditionalRoute);
  QCOMPARE(task.getFAIAreaSectors().size(), size_t(6));
  task.setPlanningDirection(FlightTask::LeftSide);
  QVERIFY(task.getFAIAreaSectors().front().lineElement->getProjectedPolygon() != leftOutline);

  // A new list with a longer first leg builds new areas.
  task.setPlanningType(FlightTask::FAIArea);
  QList<Waypoint *> points = task.getWPList();
  points[2]->position = moved(b, 0, 250);
  task.setWaypointList(points);
  QCOMPARE(task.getFAIAreaSectors().front().lineElement->getName(), QStringLiteral("FAIHigh500Area"));
}

void TestTaskGeometry::reProjectionRebuildsTheAreas()
{
  const WGSPoint b = home();
  const WGSPoint c = moved(b, 30, 120);
  FlightTask task(makePoints({b, b, c, moved(b, 90, 80), b}, &map->matrix), false);
  task.setPlanningType(FlightTask::FAIArea);
  const QPolygon before = task.getFAIAreaSectors().front().lineElement->getProjectedPolygon();

  globalSettings->setValue(QStringLiteral("/MapData/ProjectionType"), int(ProjectionBase::Cylindric));
  map->matrix.slotInitMatrix();
  task.reProject();

  QCOMPARE(task.getWPList()[2]->mapPosition, map->matrix.wgsToMap(c));
  FlightTask fresh(makePoints({b, b, c, moved(b, 90, 80), b}, &map->matrix), false);
  fresh.setPlanningType(FlightTask::FAIArea);
  const QPolygon after = task.getFAIAreaSectors().front().lineElement->getProjectedPolygon();
  QVERIFY(after != before);
  QCOMPARE(after, fresh.getFAIAreaSectors().front().lineElement->getProjectedPolygon());
  QCOMPARE(task.getFAIAreaSectors().size(), fresh.getFAIAreaSectors().size());
}

TEVRA_TEST_MAIN(TestTaskGeometry)
#include "tst_taskgeometry.moc"
