/*
 * Fixes the defaults of a waypoint, the argument order of its long constructor, which fields
 * equality and ordering look at, and that copies are complete and independent. Equality and
 * ordering start from two identical waypoints made by sample() and change one aspect, so a
 * differing result can come only from that change. The copy test then covers the fields that
 * equality ignores, since comparing two waypoints would not notice their loss.
 */
#include "elements/waypoint.h"

#include "testenv.h"

#include <QtTest>

class TestWaypoint : public QObject
{
  Q_OBJECT

private slots:
  void defaults();
  void fullConstructorStoresEveryArgument();
  void equality_data();
  void equality();
  void orderingByName_data();
  void orderingByName();
  void copyKeepsTaskValuesAndRunways();
};

namespace {

// Returns a new waypoint on each call, so a test can alter one of a pair without touching the
// other. The constructor call stops at the frequency, and the description is added afterwards
// because equality depends on it.
Waypoint sample()
{
  Waypoint wp("BERN", WGSPoint(28000000, 4500000), 5, 0, "LSZB", "comment", "CH", 510.0f,
              123.5f);
  wp.description = "Bern Belp";
  return wp;
}

} // namespace

void TestWaypoint::defaults()
{
  const Waypoint wp;
  QVERIFY(wp.name.isEmpty());
  QCOMPARE(wp.position, WGSPoint(0, 0));
  QCOMPARE(wp.mapPosition, QPoint(0, 0));
  QCOMPARE(wp.type, -1);
  QCOMPARE(wp.taskPointType, 0);
  // QCOMPARE wants the same type on both sides, and importance is a short, hence the cast.
  QCOMPARE(wp.importance, short(2));
  QVERIFY(wp.runways.isEmpty());
  QCOMPARE(wp.sector1Time, 0);
  QCOMPARE(wp.sector2Time, 0);
  QCOMPARE(wp.faiSectorTime, 0);
  QCOMPARE(wp.fixTime, 0);
  QCOMPARE(wp.legDistance, 0.0);
  QCOMPARE(wp.bisector, 0.0);
  QCOMPARE(wp.elevation, 0.0f);
  QCOMPARE(wp.frequency, 0.0f);
}

void TestWaypoint::fullConstructorStoresEveryArgument()
{
  // The values differ from one another so that two swapped arguments would show up. Note the order
  // near the end: the bisector (-100.0) comes before the leg distance (42.5), and the description
  // before importance and fix time.
  const Waypoint wp("TP1", WGSPoint(1, 2), 61, TaskPointType::RoutePoint, "EDXX", "c", "DE",
                    300.0f, 122.5f, 10, 20, 100, 200, 300, -100.0, 42.5, "desc", 5, 777);
  QCOMPARE(wp.name, QStringLiteral("TP1"));
  QCOMPARE(wp.position.lat(), 1);
  QCOMPARE(wp.position.lon(), 2);
  QCOMPARE(wp.type, 61);
  QCOMPARE(wp.taskPointType, 4);
  QCOMPARE(wp.icao, QStringLiteral("EDXX"));
  QCOMPARE(wp.comment, QStringLiteral("c"));
  QCOMPARE(wp.country, QStringLiteral("DE"));
  QCOMPARE(wp.elevation, 300.0f);
  QCOMPARE(wp.frequency, 122.5f);
  QCOMPARE(wp.mapPosition, QPoint(10, 20));
  QCOMPARE(wp.sector1Time, 100);
  QCOMPARE(wp.sector2Time, 200);
  QCOMPARE(wp.faiSectorTime, 300);
  QCOMPARE(wp.bisector, -100.0);
  QCOMPARE(wp.legDistance, 42.5);
  QCOMPARE(wp.description, QStringLiteral("desc"));
  QCOMPARE(wp.importance, short(5));
  QCOMPARE(wp.fixTime, 777);
  // No argument carries runways, so even a fully specified waypoint starts with an empty list.
  QVERIFY(wp.runways.isEmpty());
}

void TestWaypoint::equality_data()
{
  // Names the field that the test changes in the second waypoint. The empty string matches no
  // branch and leaves the pair identical.
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("equal");
  QTest::newRow("identical") << "" << true;
  // The rows from here to the task values name fields that equality leaves out; the rows after
  // them name fields that make two waypoints different.
  QTest::newRow("comment") << "comment" << true;
  QTest::newRow("elevation") << "elevation" << true;
  QTest::newRow("icao") << "icao" << true;
  QTest::newRow("map position") << "mapPosition" << true;
  QTest::newRow("runways") << "runways" << true;
  QTest::newRow("task values") << "task" << true;
  QTest::newRow("name case") << "nameCase" << false;
  QTest::newRow("type") << "type" << false;
  QTest::newRow("description") << "description" << false;
  QTest::newRow("latitude") << "latitude" << false;
  QTest::newRow("longitude") << "longitude" << false;
}

void TestWaypoint::equality()
{
  QFETCH(QString, change);
  QFETCH(bool, equal);

  const Waypoint a = sample();
  Waypoint b = sample();
  if (change == "comment")
    b.comment = "other";
  else if (change == "elevation")
    b.elevation = 1200.0f;
  else if (change == "icao")
    b.icao = "LSXX";
  else if (change == "mapPosition")
    b.mapPosition = QPoint(5, 5);
  else if (change == "runways")
    b.runways.append(Runway(500.0f, {14, 32}, RunwaySurface::Asphalt, true, true, 20.0f));
  else if (change == "task") {
    // Three task fields change together, so a comparison that looked at even one of them would
    // fail this row.
    b.taskPointType = TaskPointType::EndPoint;
    b.legDistance = 12.0;
    b.fixTime = 99;
  } else if (change == "nameCase")
    b.name = "Bern";
  else if (change == "type")
    b.type = 10;
  else if (change == "description")
    b.description = "Belp";
  else if (change == "latitude")
    b.position.setPos(a.position.lat() + 1, a.position.lon());
  else if (change == "longitude")
    b.position.setPos(a.position.lat(), a.position.lon() - 1);

  QCOMPARE(a == b, equal);
  // Asked both ways round, since equality has to be symmetric.
  QCOMPARE(b == a, equal);
}

void TestWaypoint::orderingByName_data()
{
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::addColumn<bool>("less");
  // Names are ordered by character code and not by locale: they first differ at the second letter,
  // and "E" (0x45) sorts before "e" (0x65).
  QTest::newRow("upper case first") << "BERN" << "Bern" << true;
  QTest::newRow("reverse case") << "Bern" << "BERN" << false;
  QTest::newRow("alphabetical") << "AARAU" << "BERN" << true;
  // Equal names must give false, because sorting and ordered containers need a strict ordering.
  QTest::newRow("same name") << "BERN" << "BERN" << false;
  QTest::newRow("prefix first") << "BER" << "BERN" << true;
}

void TestWaypoint::orderingByName()
{
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(bool, less);

  Waypoint a = sample();
  Waypoint b = sample();
  a.name = first;
  b.name = second;
  // Only the name counts: a larger type must not change the order.
  b.type = 0;
  // With type 99 against 0, an ordering that looked at the type first would turn the rows
  // expecting true into false.
  a.type = 99;
  QCOMPARE(a < b, less);
}

void TestWaypoint::copyKeepsTaskValuesAndRunways()
{
  Waypoint source = sample();
  source.runways.append(Runway(800.0f, {9, 27}, RunwaySurface::Grass, true, true, 30.0f));
  source.fixTime = 4242;
  source.sector1Time = 1;
  source.sector2Time = 2;
  source.faiSectorTime = 3;
  source.bisector = 1.25;
  source.importance = 4;

  // This is the copy constructor; the assignment operator is tested separately below.
  const Waypoint copy(source);
  QCOMPARE(copy.runways.size(), 1);
  QCOMPARE(copy.runways.first().heading.second, 27);
  QCOMPARE(copy.fixTime, 4242);
  QCOMPARE(copy.sector1Time, 1);
  QCOMPARE(copy.sector2Time, 2);
  QCOMPARE(copy.faiSectorTime, 3);
  QCOMPARE(copy.bisector, 1.25);
  QCOMPARE(copy.importance, short(4));

  Waypoint assigned;
  assigned = source;
  QCOMPARE(assigned, source);
  // Equality does not look at the ICAO code or the runways, so the comparison above would pass
  // even if assignment dropped them. They need checks of their own.
  QCOMPARE(assigned.icao, source.icao);
  QCOMPARE(assigned.runways.size(), 1);

  // The copy does not follow later changes of the source.
  source.runways.clear();
  QCOMPARE(copy.runways.size(), 1);
}

TEVRA_TEST_GUILESS_MAIN(TestWaypoint)
#include "tst_waypoint.moc"
