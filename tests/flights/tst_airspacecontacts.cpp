/*
 * Checks AirspaceContacts in three ways: by a made-up flight whose runs are known, by the
 * altitudes worked out for single fixes, and against PlainContacts over random routes. The contact
 * tests lay airspaces out in a ContactFixture, run the check over a route and compare two results:
 * the list of runs returned, order included, and the insideAirspace marks written into the route.
 * describe, marked and span turn these into values Qt Test can compare and print.
 */
#include "flights/airspacecontacts.h"

#include "contactfixture.h"
#include "elements/airspace.h"
#include "elements/altitudecollection.h"
#include "plaincontacts.h"
#include "testenv.h"

#include <QtTest>

#include <random>

using ContactFixture::fixAt;
using ContactFixture::rectangle;

namespace {

// Writes the runs as text in the order given, so that a failed comparison shows both lists: name,
// conflict level, first and last fix, as in "X 5 10-20". A run without an airspace shows "-" for
// the name.
QString describe(const std::vector<AirspaceIntersection> &runs)
{
  QStringList parts;
  for (const AirspaceIntersection &run : runs)
    parts << QStringLiteral("%1 %2 %3-%4")
               .arg(run.airspace ? run.airspace->getName() : QStringLiteral("-"))
               .arg(run.conflictLevel)
               .arg(run.firstIndex)
               .arg(run.lastIndex);
  return parts.join(QStringLiteral(", "));
}

// The indices come out in ascending order, so they can be compared with spans joined from left to
// right.
QList<int> marked(const QList<FlightPoint> &route)
{
  QList<int> indices;
  for (int i = 0; i < route.size(); ++i)
    if (route[i].insideAirspace)
      indices << i;
  return indices;
}

// Both ends belong to the span: 10 to 20 gives eleven indices. With last below first the list is
// empty.
QList<int> span(int first, int last)
{
  QList<int> indices;
  for (int i = first; i <= last; ++i)
    indices << i;
  return indices;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is called first, to
// fill the table for the slot of the same name.
class TestAirspaceContacts : public QObject
{
  Q_OBJECT

private slots:
  void runsInTheOrderTheyClose();
  void altitudesOfAFix_data();
  void altitudesOfAFix();
  void fastFormGivesThePlainResult_data();
  void fastFormGivesThePlainResult();
};

void TestAirspaceContacts::runsInTheOrderTheyClose()
{
  // Fix i lies at x = 10 i. X holds fixes 10-20 and 30-35, Y from fix 25,
  // Z from fix 28, both to the end; the FIR holds everything. The runs that
  // last to the end come last, the last opened first.
  ContactFixture::Airspaces airspaces;
  airspaces.add("FIR", int(MapElementType::AirFIR), rectangle(-1000, -1000, 1000, 1000), 0,
                AirspaceLimitType::GND, 0, AirspaceLimitType::Unlimited);
  // X is one airspace of two parts: the flight enters it twice.
  Airspace &x = airspaces.add("X", int(MapElementType::AirD), rectangle(95, -10, 205, 10), 0,
                              AirspaceLimitType::GND, 5000, AirspaceLimitType::MSL);
  x.outlinePath.addPolygon(QPolygonF(rectangle(295, -10, 355, 10)));
  x.outlinePath.closeSubpath();
  airspaces.add("Y", int(MapElementType::ControlC), rectangle(245, -10, 500, 10), 0,
                AirspaceLimitType::GND, 5000, AirspaceLimitType::MSL);
  airspaces.add("Z", int(MapElementType::Danger), rectangle(275, -10, 500, 10), 0,
                AirspaceLimitType::GND, 5000, AirspaceLimitType::MSL);

  QList<FlightPoint> route;
  for (int i = 0; i < 40; ++i)
    route << fixAt(QPoint(10 * i, 0), 1000, 200, 36000 + i);
  const std::vector<AirspaceIntersection> runs = AirspaceContacts(airspaces.list()).check(route, AltitudeReference());

  // X closes at fix 21 and again at fix 36, the first fixes outside it. Y and Z are still open
  // when the route ends.
  QCOMPARE(describe(runs), QStringLiteral("X 5 10-20, X 5 30-35, Z 5 28-39, Y 5 25-39"));
  // x was taken before Y and Z were added, so this also needs the fixture to keep its airspaces at
  // fixed addresses.
  QCOMPARE(runs[0].airspace, &x);
  // Fixes 30-35 lie in X and in Y and are marked all the same only once; 21-24 lie in neither.
  QCOMPARE(marked(route), span(10, 20) + span(25, 39));

  // Wholly outside: nothing listed, nothing marked (the FIR does not count).
  QList<FlightPoint> outside;
  for (int i = 0; i < 9; ++i)
    outside << fixAt(QPoint(10 * i, 500), 1000, 200, i);
  // A mark set beforehand must be gone afterwards: the check has to clear old marks as well as set
  // new ones.
  outside[3].insideAirspace = true;
  QVERIFY(AirspaceContacts(airspaces.list()).check(outside, AltitudeReference()).empty());
  QVERIFY(marked(outside).isEmpty());
}

void TestAirspaceContacts::altitudesOfAFix_data()
{
  QTest::addColumn<bool>("gnss");
  QTest::addColumn<int>("qnh");
  QTest::addColumn<int>("recorded");
  QTest::addColumn<int>("terrain");
  QTest::addColumn<int>("standard");
  QTest::addColumn<int>("msl");
  QTest::addColumn<int>("aboveGround");
  // A pressure altitude is already on the flight level scale; the QNH only
  // turns it into an altitude above sea level (and above the terrain). A
  // GNSS altitude is above sea level; the QNH turns it into a pressure
  // altitude.
  QTest::newRow("pressure 1013") << false << 1013 << 1600 << 400 << 1600 << 1600 << 1200;
  QTest::newRow("pressure 1023: 91 m higher") << false << 1023 << 1600 << 400 << 1600 << 1691 << 1291;
  QTest::newRow("pressure 1003: 91 m lower") << false << 1003 << 1600 << 400 << 1600 << 1509 << 1109;
  // The terrain of -1 is subtracted like any other elevation: 1600 - (-1) = 1601.
  QTest::newRow("pressure, no terrain") << false << 1013 << 1600 << -1 << 1600 << 1600 << 1601;
  QTest::newRow("GNSS 1013") << true << 1013 << 1600 << 400 << 1600 << 1600 << 1200;
  QTest::newRow("GNSS 1023: FL 91 m lower") << true << 1023 << 1600 << 400 << 1509 << 1600 << 1200;
  QTest::newRow("GNSS 1003: FL 91 m higher") << true << 1003 << 1600 << 400 << 1691 << 1600 << 1200;
}

void TestAirspaceContacts::altitudesOfAFix()
{
  QFETCH(bool, gnss);
  QFETCH(int, qnh);
  QFETCH(int, recorded);
  QFETCH(int, terrain);
  QFETCH(int, standard);
  QFETCH(int, msl);
  QFETCH(int, aboveGround);
  const AltitudeReference reference(qnh, gnss);
  const FlightPoint fix = fixAt(QPoint(), recorded, terrain);
  const AltitudeCollection altitudes = AirspaceContacts::altitudesOf(fix, reference);
  // The GNSS altitude of the fixture's fix lies 30 m above the recorded one and is passed on
  // unchanged, with gnss set or not.
  QCOMPARE(altitudes.gnssAltitude.getMeters(), double(recorded + 30));
  QCOMPARE(altitudes.standardAltitude.getMeters(), double(standard));
  QCOMPARE(altitudes.mslAltitude.getMeters(), double(msl));
  QCOMPARE(altitudes.heightAboveGround.getMeters(), double(aboveGround));
  QCOMPARE(altitudes.groundAllowance.getMeters(), 0.0);
  // What a flight's fix shows as MSL is what the check compares.
  FlightPoint shown = fix;
  shown.mslCorrection = reference.mslCorrection();
  QCOMPARE(shown.mslAltitude(), msl);
}

void TestAirspaceContacts::fastFormGivesThePlainResult_data()
{
  QTest::addColumn<int>("kind");
  QTest::addColumn<unsigned>("seed");
  const char *kinds[] = {"random walk",       "straight along a lattice line", "stationary",
                         "repeated fixes",    "fewer than seven fixes",         "along a border",
                         "on the vertices",   "far from the origin"};
  // The kind is both the index into the names and the case in the switch of the test, so the two
  // must keep the same order. With 25 seeds each this makes 200 rows.
  for (int kind = 0; kind < 8; ++kind)
    for (unsigned seed = 1; seed <= 25; ++seed)
      QTest::addRow("%s %u", kinds[kind], seed) << kind << seed;
}

void TestAirspaceContacts::fastFormGivesThePlainResult()
{
  QFETCH(int, kind);
  QFETCH(unsigned, seed);
  constexpr int extent = 400;
  constexpr int step = 20;
  // The kinds 0 to 7 are far below the factor 7919, so no two rows share a generator seed.
  // Airspaces and route draw from the same generator one after the other: a draw added or moved
  // changes what follows it.
  std::mt19937 rng(seed * 7919u + unsigned(kind));
  ContactFixture::Airspaces airspaces;
  ContactFixture::addLatticeAirspaces(airspaces, rng, 40, extent, step);

  QList<FlightPoint> route;
  switch (kind) {
  case 0:
    route = ContactFixture::latticeWalk(rng, 600, extent, step);
    break;
  case 1: { // a line through vertices and along horizontal borders
    const int y = ContactFixture::pick(rng, 0, extent / step) * step;
    // Steps of 5 from -20 to 420 put a fix on each multiple of 20 and three in between, with both
    // ends of the line one step beyond the extent.
    for (int x = -step; x <= extent + step; x += step / 4)
      route << ContactFixture::latticeFix(rng, QPoint(x, y), int(route.size()));
    break;
  }
  case 2: {
    const QPoint p(ContactFixture::pick(rng, 0, extent / step) * step,
                   ContactFixture::pick(rng, 0, extent / step) * step);
    for (int i = 0; i < 50; ++i)
      route << ContactFixture::latticeFix(rng, p, i);
    break;
  }
  case 3:
    // The copies agree in time and place, so the check meets steps of no length.
    for (const FlightPoint &fix : ContactFixture::latticeWalk(rng, 200, extent, step))
      for (int r = ContactFixture::pick(rng, 1, 4); r > 0; --r)
        route << fix;
    break;
  case 4:
    route = ContactFixture::latticeWalk(rng, ContactFixture::pick(rng, 0, 6), extent, step);
    break;
  case 5:
  case 6:
    for (const Airspace &airspace : airspaces.items) {
      if (kind == 5) {
        route += ContactFixture::alongOutline(rng, airspace.outline);
      } else {
        for (const QPoint &vertex : airspace.outline)
          route << ContactFixture::latticeFix(rng, vertex, int(route.size()));
      }
    }
    break;
  default: { // realistic map coordinates: large values, odd slopes
    ContactFixture::Airspaces far;
    const QPoint offset(1234567, -987654);
    for (Airspace &airspace : airspaces.items) {
      QPolygon outline = airspace.outline;
      // The vertex (20, 40) goes to (1235312, -986174): 37 times as far out, moved by the offset
      // and then by the remainders 5 and 0.
      for (QPoint &p : outline)
        p = p * 37 + offset + QPoint(p.y() % 7, p.x() % 5);
      far.add(airspace.getName(), airspace.getTypeID(), outline, float(airspace.lowerLimit.getFeet()),
              airspace.lowerLimitType, float(airspace.upperLimit.getFeet()), airspace.upperLimitType);
    }
    airspaces.items = far.items;
    // The walk is moved without the remainders, so the vertices are added as fixes further down to
    // have some exactly on the outlines.
    for (FlightPoint fix : ContactFixture::latticeWalk(rng, 600, extent, step)) {
      fix.mapPosition = fix.mapPosition * 37 + offset;
      route << fix;
    }
    for (const Airspace &airspace : airspaces.items)
      for (const QPoint &vertex : airspace.outline)
        route << ContactFixture::latticeFix(rng, vertex, int(route.size()));
    break;
  }
  }

  // QNH 1013, 1023 and 1033, pressure and GNSS altitudes.
  const int qnh = 1013 + int(seed % 3) * 10;
  // Six seeds in a row cover the six pairs of QNH and altitude kind: seed 1 is 1023 with pressure,
  // seed 2 is 1033 with GNSS, seed 4 is 1023 with GNSS.
  const bool gnss = seed % 2 == 0;
  // Both forms write marks into the route they are given, so the plain one works on a copy of its
  // own.
  QList<FlightPoint> plainRoute = route;
  const std::vector<AirspaceIntersection> expected =
    PlainContacts::check(plainRoute, airspaces.list(), qnh, gnss);
  const std::vector<AirspaceIntersection> runs =
    AirspaceContacts(airspaces.list()).check(route, AltitudeReference(qnh, gnss));
  // The text is compared first, for a readable failure. It knows an airspace only by name, so the
  // runs are then compared directly.
  QCOMPARE(describe(runs), describe(expected));
  QVERIFY(runs == expected);
  QCOMPARE(marked(route), marked(plainRoute));
}

TEVRA_TEST_GUILESS_MAIN(TestAirspaceContacts)
#include "tst_airspacecontacts.moc"
