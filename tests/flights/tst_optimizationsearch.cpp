// The OLC engine against the plain every-pair search on generated flights,
// degenerate ones included, and both against all choices of seven fixes.
#include "flights/optimization.h"
#include "flightgenerator.h"
#include "geo/mapcalc.h"
#include "plainolc.h"
#include "testenv.h"

#include <QLoggingCategory>

#include <algorithm>
#include <functional>

namespace {

// The -1.0 stands for a run that gave no result; sameAsPlain checks for it before it compares
// anything else.
struct EngineResult
{
  std::array<int, 9> indices{};
  double distance = -1.0;
  double points = 0.0;
};

EngineResult runEngine(const QList<FlightPoint *> &route, int start, int stop)
{
  Optimization engine(0, 0, route);
  engine.setTimes(start, stop);
  EngineResult result;
  if (engine.run())
    result.distance = engine.optimizationResult(result.indices.data(), &result.points);
  return result;
}

// The generated flight of a row.
FlightGenerator makeFlight(const QString &shape, int count, quint32 seed)
{
  // Not each shape uses the seed: meridian and stationary ignore it, so one flight is enough for
  // their rows. In the diagonal row seeds 1 to 3 pass 91, 92 and 93 as the second argument.
  if (shape == "realistic")
    return FlightGenerator::realistic(count, seed);
  if (shape == "meridian")
    return FlightGenerator::straightLine(count, 150.0, 0.0);
  if (shape == "diagonal")
    return FlightGenerator::straightLine(count, 90.0 + seed, 130.0);
  if (shape == "stationary")
    return FlightGenerator::stationary(count);
  if (shape == "standing")
    return FlightGenerator::standingThenFlying(count / 3, count, seed);
  if (shape == "collinear")
    return FlightGenerator::collinear(count, seed);
  if (shape == "repeated")
    return FlightGenerator::repeated(count, seed);
  if (shape == "scattered")
    return FlightGenerator::scattered(count, seed, 0.5);
  if (shape == "grid")
    return FlightGenerator::scattered(count, seed, 0.02, 2000.0);
  if (shape == "loop")
    return FlightGenerator::loop(count, 20.0 + seed, 1.0 + seed % 3);
  if (shape == "zigzag")
    return FlightGenerator::zigzag(count, seed);
  if (shape == "walk")
    return FlightGenerator::randomWalk(count, seed, 30.0);
  if (shape == "dateline")
    return FlightGenerator::randomWalk(count, seed, 200.0, -10.0, 179.99);
  if (shape == "pole")
    return FlightGenerator::randomWalk(count, seed, 100.0, 89.99, 0.0);
  if (shape == "continent")
    return FlightGenerator::scattered(count, seed, 40.0);
  if (shape == "antipode") {
    // A flight with one broken fix on the far side of the earth.
    FlightGenerator g = FlightGenerator::realistic(count - 1, seed);
    // Comes on top of count - 1 fixes, so the flight still has count of them, and the broken fix
    // is the last: 299 + 1 for the row of 300.
    g.add(-51.5 * 600000.0 + 10.0 * seed, -170.0 * 600000.0);
    return g;
  }
  // qFatal ends the program and does not return, so no flight is needed here. A row with a
  // misspelt shape stops the test instead of testing something else.
  qFatal("unknown shape");
}

// Weighted and unweighted length of seven fixes, summed as the search sums.
std::pair<double, double> lengths(const QList<FlightPoint *> &list, const std::array<int, 7> &p)
{
  // weights[k] belongs to the leg from p[k - 1] to p[k]; slot 0 is filler. Six legs of 10 km give
  // 40 + 8 + 6 = 54 weighted and 60 plain.
  const double weights[7] = {0.0, 1.0, 1.0, 1.0, 1.0, 0.8, 0.6};
  double weighted = 0.0, plain = 0.0;
  for (int k = 1; k <= 6; ++k) {
    // Added from the first leg to the last. Floating-point sums depend on their order, and
    // bestOfAllChoices compares this one with the engine's points without tolerance, so another
    // order could fail.
    weighted = weighted + weights[k] * distance(list[p[k - 1]], list[p[k]]);
    plain += distance(list[p[k - 1]], list[p[k]]);
  }
  return {weighted, plain};
}

} // namespace

class TestOptimizationSearch : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // Each run writes its diagnostics; hundreds of runs would drown the log.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.warning=false"));
  }

  void sameAsPlain_data()
  {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("count");
    // The number of seeds tried, from 1 upwards. Long routes get few, since the plain search looks
    // at every pair: 4000 fixes have about 8 million.
    QTest::addColumn<int>("flights");
    QTest::newRow("realistic, 7 fixes") << "realistic" << 7 << 20;
    QTest::newRow("realistic, 8 fixes") << "realistic" << 8 << 20;
    QTest::newRow("realistic, 60 fixes") << "realistic" << 60 << 20;
    QTest::newRow("realistic, 400 fixes") << "realistic" << 400 << 10;
    QTest::newRow("realistic, 1500 fixes") << "realistic" << 1500 << 4;
    QTest::newRow("realistic, 4000 fixes") << "realistic" << 4000 << 1;
    QTest::newRow("straight along a meridian") << "meridian" << 700 << 1;
    QTest::newRow("straight, diagonal") << "diagonal" << 500 << 3;
    QTest::newRow("stationary, 7 fixes") << "stationary" << 7 << 1;
    QTest::newRow("stationary") << "stationary" << 300 << 1;
    QTest::newRow("standing, then flying") << "standing" << 1500 << 3;
    QTest::newRow("collinear with repeats") << "collinear" << 300 << 6;
    QTest::newRow("repeated identical fixes") << "repeated" << 800 << 4;
    QTest::newRow("exactly seven fixes") << "scattered" << 7 << 30;
    QTest::newRow("ties on a coarse grid") << "grid" << 200 << 6;
    QTest::newRow("loop") << "loop" << 600 << 4;
    QTest::newRow("zig-zag") << "zigzag" << 800 << 4;
    QTest::newRow("random walk") << "walk" << 1000 << 4;
    QTest::newRow("across the date line") << "dateline" << 600 << 3;
    QTest::newRow("at the pole") << "pole" << 600 << 3;
    QTest::newRow("spread over a continent") << "continent" << 300 << 3;
    QTest::newRow("one fix at the antipode") << "antipode" << 300 << 2;
  }

  void sameAsPlain()
  {
    QFETCH(QString, shape);
    QFETCH(int, count);
    QFETCH(int, flights);
    for (int seed = 1; seed <= flights; ++seed) {
      const FlightGenerator flight = makeFlight(shape, count, quint32(seed));
      const QList<FlightPoint *> &route = flight.route();
      const PlainOlcResult plain = plainOlc(route);
      const EngineResult fast = runEngine(route, 0, int(route.size()));
      const QByteArray where = QByteArray("seed ") + QByteArray::number(seed);
      QVERIFY2(fast.distance >= 0.0, where);
      // Positions have to agree even where choices tie, so the engine must settle ties as the
      // plain search does; the grid, stationary and repeated rows are there for them. Slot k + 1
      // of the engine is position k of the plain result.
      for (int k = 0; k < 7; ++k)
        QVERIFY2(fast.indices[k + 1] == plain.positions[k], where + " fix " + QByteArray::number(k));
      // Bit for bit: the same candidates summed in the same order.
      QVERIFY2(fast.points == plain.points, where);
      QVERIFY2(fast.distance == plain.distance, where);
    }
  }

  // A range inside the flight: positions count from its start.
  void sameAsPlainInRange()
  {
    const FlightGenerator flight = FlightGenerator::realistic(3000, 77);
    const QList<FlightPoint *> &route = flight.route();
    const int start = 700, stop = 2300;
    // The plain search sees a list cut to 1600 fixes that begins at 0, so its position 5 is fix
    // 705 of the route; the engine reports positions in the whole route.
    const PlainOlcResult plain = plainOlc(route.mid(start, stop - start));
    const EngineResult fast = runEngine(route, start, stop);
    QCOMPARE(fast.indices[0], start);
    QCOMPARE(fast.indices[8], stop);
    for (int k = 0; k < 7; ++k)
      QCOMPARE(fast.indices[k + 1], start + plain.positions[k]);
    QVERIFY(fast.points == plain.points);
    QVERIFY(fast.distance == plain.distance);
  }

  // Every choice of seven fixes in flight order, for short flights.
  void bestOfAllChoices_data()
  {
    QTest::addColumn<QString>("shape");
    QTest::newRow("scattered") << "scattered";
    QTest::newRow("ties on a coarse grid") << "grid";
    QTest::newRow("collinear") << "collinear";
    QTest::newRow("repeated") << "repeated";
    QTest::newRow("realistic") << "realistic";
  }

  // Tries each rising choice of seven among n fixes: 1 for n = 7, 3432 for n = 14. The count grows
  // fast, which is a reason to keep n small.
  void bestOfAllChoices()
  {
    QFETCH(QString, shape);
    for (int n = 7; n <= 14; ++n) {
      for (quint32 seed = 1; seed <= 3; ++seed) {
        const FlightGenerator flight = makeFlight(shape, n, seed);
        const QList<FlightPoint *> &route = flight.route();
        double best = 0.0;
        std::array<int, 7> choice{};
        std::function<void(int, int)> choose = [&](int k, int from) {
          if (k == 7) {
            best = std::max(best, lengths(route, choice).first);
            return;
          }
          // Leaves room for the fixes still to come: with n = 14 and k = 0, j stops at 7, so that
          // 8 to 13 remain for the other six.
          for (int j = from; j <= n - (7 - k); ++j) {
            choice[k] = j;
            choose(k + 1, j + 1);
          }
        };
        choose(0, 0);

        const EngineResult fast = runEngine(route, 0, n);
        const PlainOlcResult plain = plainOlc(route);
        const QByteArray where = QByteArray::number(n) + " fixes, seed " + QByteArray::number(seed);
        // A tolerance here, since the engine may take one fix twice while the loop above never
        // does; equally good choices can then differ in the last bits of their sums.
        QVERIFY2(qAbs(fast.points - best) <= 1e-9, where);
        QVERIFY2(fast.points == plain.points, where);
        // The seven fixes returned are in flight order and score the points.
        std::array<int, 7> chosen{};
        for (int k = 0; k < 7; ++k) {
          chosen[k] = fast.indices[k + 1];
          QVERIFY2(chosen[k] >= 0 && chosen[k] < n, where);
          QVERIFY2(k == 0 || chosen[k] >= chosen[k - 1], where);
        }
        const auto [weighted, unweighted] = lengths(route, chosen);
        // The points must be those of the returned fixes exactly, not just a matching number; for
        // the plain distance a rounding error of 1e-12 is allowed.
        QVERIFY2(weighted == fast.points, where);
        QVERIFY2(qAbs(unweighted - fast.distance) <= 1e-12, where);
      }
    }
  }
};

TEVRA_TEST_GUILESS_MAIN(TestOptimizationSearch)
#include "tst_optimizationsearch.moc"
