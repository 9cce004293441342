/*
 * Checks which waypoints a map filter lets pass: by type flag, by a coordinate box and by a radius
 * around a centre. Each case sets the filter's fields directly and asks accepts() about waypoints
 * built here, while kind() tells which spatial rule is in force. The radius case also changes the
 * distance unit, which is shared state, and puts the old one back at the end.
 */
#include "mapview/mapwaypointfilter.h"

#include "elements/waypoint.h"
#include "geo/distance.h"
#include "testenv.h"

#include <QtTest>

namespace {

// Integer coordinate units per degree: 47 degrees become 28200000, well inside an int.
constexpr int Deg = 600000;

// The int cast drops any fraction, yet whole degrees convert exactly, so a waypoint can be put
// right on a bound.
Waypoint waypointAt(double latitude, double longitude, int type = 61)
{
  return Waypoint(QStringLiteral("WP"), WGSPoint(int(latitude * Deg), int(longitude * Deg)), type);
}

} // namespace

class TestMapWaypointFilter : public QObject
{
  Q_OBJECT

private slots:
  void typeFlags_data();
  void typeFlags();
  void area();
  void radiusWinsOverArea();
};

void TestMapWaypointFilter::typeFlags_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("flag"); // the one flag that lets the type pass; empty: always

  QTest::newRow("1 international airport") << 1 << "airfields";
  QTest::newRow("5 airfield") << 5 << "airfields";
  QTest::newRow("10 glider field") << 10 << "gliderfields";
  QTest::newRow("11 ultralight") << 11 << "navaids";
  QTest::newRow("14 balloon") << 14 << "navaids";
  QTest::newRow("15 outlanding") << 15 << "outlandings";
  QTest::newRow("34 obstacle") << 34 << "obstacles";
  QTest::newRow("44 landmark") << 44 << "landmarks";
  QTest::newRow("6 closed airfield") << 6 << "";
  QTest::newRow("16 VOR") << 16 << "";
  QTest::newRow("61 turnpoint") << 61 << "";
  QTest::newRow("-1 not set") << -1 << "";
}

void TestMapWaypointFilter::typeFlags()
{
  QFETCH(int, type);
  QFETCH(QString, flag);

  const Waypoint waypoint = waypointAt(47.0, 11.0, type);
  MapWaypointFilter filter;
  QVERIFY(filter.accepts(waypoint)); // everything shown

  filter.showAll = false;
  // With the flags still off, only types that no flag governs get through.
  QCOMPARE(filter.accepts(waypoint), flag.isEmpty());

  bool *flags[] = {&filter.showAirfields, &filter.showGliderfields, &filter.showNavaids,
                   &filter.showObstacles, &filter.showLandmarks, &filter.showOutlandings};
  const char *names[] = {"airfields", "gliderfields", "navaids", "obstacles", "landmarks", "outlandings"};
  // Both arrays must keep the same order, since names[i] labels flags[i]. One flag is on per round
  // and goes off again before the next: type 11 passes at i = 2, navaids, and fails in the other
  // five rounds.
  for (int i = 0; i < 6; ++i) {
    *flags[i] = true;
    QCOMPARE(filter.accepts(waypoint), flag.isEmpty() || flag == QLatin1String(names[i]));
    *flags[i] = false;
  }
}

void TestMapWaypointFilter::area()
{
  MapWaypointFilter filter;
  filter.latMin = 46 * Deg;
  filter.latMax = 48 * Deg;
  filter.lonMin = 10 * Deg;
  filter.lonMax = 12 * Deg;
  QCOMPARE(filter.kind(), MapWaypointFilter::Kind::Area);

  QVERIFY(filter.accepts(waypointAt(47.0, 11.0)));
  QVERIFY(filter.accepts(waypointAt(46.0, 12.0))); // bounds included
  QVERIFY(!filter.accepts(waypointAt(45.99, 11.0)));
  QVERIFY(!filter.accepts(waypointAt(47.0, 12.01)));

  // Without both maxima there is no area.
  filter.lonMax = 0;
  QCOMPARE(filter.kind(), MapWaypointFilter::Kind::None);
  QVERIFY(filter.accepts(waypointAt(0.5, -100.0)));
}

void TestMapWaypointFilter::radiusWinsOverArea()
{
  const int savedUnit = Distance::getUnit();
  Distance::setUnit(Distance::Kilometers);

  MapWaypointFilter filter;
  filter.latMin = 46 * Deg;
  filter.latMax = 48 * Deg;
  filter.lonMin = 10 * Deg;
  filter.lonMax = 12 * Deg;
  filter.center = WGSPoint(47 * Deg, 11 * Deg);
  filter.radius = 50.0; // km
  QCOMPARE(filter.kind(), MapWaypointFilter::Kind::Radius);

  // 0.4 degrees of latitude are about 44.5 km, 0.5 about 55.6 km.
  QVERIFY(filter.accepts(waypointAt(47.4, 11.0)));
  QVERIFY(!filter.accepts(waypointAt(47.5, 11.0))); // inside the area, outside the radius
  QVERIFY(filter.accepts(waypointAt(46.6, 11.0)));

  // The radius is in the display unit: 50 NM reach 0.5 degrees.
  Distance::setUnit(Distance::NauticalMiles);
  // Nothing in the filter changed, so the unit counts when accepts() runs. 50 NM are 92.6 km, and
  // the point rejected at 55.6 km now passes.
  QVERIFY(filter.accepts(waypointAt(47.5, 11.0)));

  Distance::setUnit(savedUnit);
}

TEVRA_TEST_GUILESS_MAIN(TestMapWaypointFilter)
#include "tst_mapwaypointfilter.moc"
