// The OLC engine as the wizard drives it: ranges, refusal of short ranges,
// results, stop, events and progress during a run.
#include "base/scripteduserinteraction.h"
#include "flights/optimization.h"
#include "flightgenerator.h"
#include "geo/mapcalc.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

namespace {

// What is wrong with the engine's result for the range start to stop: a
// finished run, the range's ends around it and seven fixes inside it in
// flight order. Empty when nothing is.
QString resultProblem(Optimization &engine, int start, int stop)
{
  int indices[9];
  double points = 0.0;
  if (engine.optimizationResult(indices, &points) <= 0.0)
    return "no result";
  if (indices[0] != start || indices[8] != stop)
    return QString("range %1 to %2").arg(indices[0]).arg(indices[8]);
  for (int i = 1; i <= 7; ++i) {
    if (indices[i] < start || indices[i] >= stop || (i > 1 && indices[i] < indices[i - 1]))
      return QString("fix %1 at %2").arg(i).arg(indices[i]);
  }
  return {};
}

} // namespace

class TestOptimization : public QObject
{
  Q_OBJECT

private slots:
  void init() { scripted = ScriptedUserInteraction::installNew(); }
  void cleanup() { UserInteraction::install(nullptr); }

  void noResultBeforeRun()
  {
    const FlightGenerator flight = FlightGenerator::realistic(100, 1);
    Optimization engine(0, 0, flight.route());
    int indices[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    double points = 42.0;
    QCOMPARE(engine.optimizationResult(indices, &points), -1.0);
    QCOMPARE(points, 42.0);
    QCOMPARE(indices[0], 7);
    QCOMPARE(indices[8], 7);
  }

  void tenFixRange()
  {
    const FlightGenerator flight = FlightGenerator::realistic(400, 2);
    Optimization engine(0, 0, flight.route());
    engine.setTimes(150, 160);
    QVERIFY(engine.run());
    const QString problem = resultProblem(engine, 150, 160);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(scripted->asked.isEmpty());
  }

  void shortRangeRefused_data()
  {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("fixes");
    QTest::newRow("six fixes") << 20 << 26 << 6;
    QTest::newRow("one fix") << 20 << 21 << 1;
    QTest::newRow("end before start") << 30 << 20 << 0;
    QTest::newRow("start beyond the route") << 500 << 600 << 0;
  }

  void shortRangeRefused()
  {
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(int, fixes);
    const FlightGenerator flight = FlightGenerator::realistic(100, 3);
    QProgressBar bar;
    Optimization engine(0, 0, flight.route(), &bar);
    engine.setTimes(start, stop);
    QVERIFY(!engine.run());
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.at(0).icon, QMessageBox::Warning);
    QVERIFY(scripted->asked.at(0).text.contains(QString::number(fixes) + " fixes"));
    QVERIFY(scripted->asked.at(0).text.contains("at least 7"));
    int indices[9];
    double points = 0.0;
    QCOMPARE(engine.optimizationResult(indices, &points), -1.0);
    QCOMPARE(bar.value(), 0);
  }

  void sevenFixesAccepted()
  {
    const FlightGenerator flight = FlightGenerator::realistic(400, 3);
    Optimization engine(0, 0, flight.route());
    engine.setTimes(240, 247);
    QVERIFY(engine.run());
    int indices[9];
    double points = 0.0;
    QVERIFY(engine.optimizationResult(indices, &points) > 0.0);
    for (int i = 1; i <= 7; ++i)
      QCOMPARE(indices[i], 239 + i);
  }

  // Stationary and collinear stretches leave positions without a positive
  // candidate; their fixes must still come back in range and in order.
  void degenerateRanges_data()
  {
    QTest::addColumn<int>("shape");
    QTest::newRow("stationary, 7 fixes") << 0;
    QTest::newRow("stationary, 200 fixes") << 1;
    QTest::newRow("on the ground, then a straight line") << 2;
  }

  void degenerateRanges()
  {
    QFETCH(int, shape);
    FlightGenerator flight = shape == 0 ? FlightGenerator::stationary(7) : FlightGenerator::stationary(200);
    if (shape == 2)
      for (int i = 1; i <= 3; ++i)
        flight.add(48.0 * 600000.0 + 1000.0 * i, 11.0 * 600000.0);
    Optimization engine(0, 0, flight.route());
    QVERIFY(engine.run());
    int indices[9];
    double points = -1.0;
    const double distance = engine.optimizationResult(indices, &points);
    for (int i = 1; i <= 7; ++i) {
      QVERIFY(indices[i] >= 0 && indices[i] < flight.size());
      QVERIFY(i == 1 || indices[i] >= indices[i - 1]);
    }
    if (shape == 2) {
      // Three legs along the line; the first fix of the flight as start.
      QCOMPARE(indices[1], 0);
      QCOMPARE(indices[7], flight.size() - 1);
      QVERIFY(qAbs(distance - ::distance(flight.route().first(), flight.route().last())) < 1e-9);
    } else {
      QCOMPARE(distance, 0.0);
      QCOMPARE(points, 0.0);
    }
  }

  void pointsAgainstDistance_data()
  {
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("lastLegsFlown");
    QTest::newRow("cross-country flight") << 0 << true;
    QTest::newRow("a walk") << 1 << true;
    QTest::newRow("four legs, then standing still") << 2 << false;
  }

  void pointsAgainstDistance()
  {
    QFETCH(int, shape);
    QFETCH(bool, lastLegsFlown);
    FlightGenerator flight = shape == 0 ? FlightGenerator::realistic(2000, 4)
                                        : FlightGenerator::randomWalk(shape == 1 ? 300 : 0, 4, 50.0);
    if (shape == 2) {
      // Five corners of a zig-zag, the last one recorded three times.
      const int corners[7][2] = {{0, 0}, {20000, 0}, {20000, 20000}, {40000, 20000}, {40000, 40000},
                                 {40000, 40000}, {40000, 40000}};
      for (const auto &c : corners)
        flight.add(47.0 * 600000.0 + c[0], 9.0 * 600000.0 + c[1]);
    }
    Optimization engine(0, 0, flight.route());
    QVERIFY(engine.run());
    int indices[9];
    double points = 0.0;
    const double distance = engine.optimizationResult(indices, &points);
    const QList<FlightPoint *> &route = flight.route();
    const double leg5 = ::distance(route[indices[5]], route[indices[6]]);
    const double leg6 = ::distance(route[indices[6]], route[indices[7]]);
    QCOMPARE(leg5 + leg6 > 0.0, lastLegsFlown);
    if (lastLegsFlown)
      QVERIFY(points < distance);
    else
      QCOMPARE(points, distance);
    QVERIFY(qAbs(distance - points - 0.2 * leg5 - 0.4 * leg6) < 1e-9);
  }

  void newRangeDropsResult()
  {
    const FlightGenerator flight = FlightGenerator::realistic(600, 5);
    Optimization engine(0, 0, flight.route());
    QVERIFY(engine.run());
    int indices[9];
    double points = 0.0;
    QVERIFY(engine.optimizationResult(indices, &points) > 0.0);
    engine.setTimes(100, 200);
    QCOMPARE(engine.optimizationResult(indices, &points), -1.0);
    QVERIFY(engine.run());
    const QString problem = resultProblem(engine, 100, 200);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void rangeClampedToRoute()
  {
    const FlightGenerator flight = FlightGenerator::realistic(300, 6);
    Optimization engine(0, 0, flight.route());
    engine.setTimes(250, 100000);
    QVERIFY(engine.run());
    const QString problem = resultProblem(engine, 250, 300);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void stopDuringRun()
  {
    const FlightGenerator flight = FlightGenerator::realistic(38675, 7);
    QProgressBar bar;
    Optimization engine(0, 0, flight.route(), &bar);
    QElapsedTimer clock;
    qint64 stoppedAt = -1;
    QTimer::singleShot(40, [&] {
      stoppedAt = clock.elapsed();
      engine.stopRun();
    });
    clock.start();
    engine.enableRun();
    QVERIFY(!engine.run());
    const qint64 returnedAt = clock.elapsed();
    QVERIFY(stoppedAt >= 0);
    QVERIFY2(returnedAt - stoppedAt < 100, QByteArray::number(returnedAt - stoppedAt) + " ms");
    QCOMPARE(bar.value(), 0);
    int indices[9];
    double points = 0.0;
    QCOMPARE(engine.optimizationResult(indices, &points), -1.0);

    // A new start after enableRun runs to the end.
    engine.setTimes(1000, 3000);
    engine.enableRun();
    QVERIFY(engine.run());
    const QString problem = resultProblem(engine, 1000, 3000);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  // The wizard's page with "Set Times" stays usable during a run.
  void rangeChangedDuringRun()
  {
    const FlightGenerator flight = FlightGenerator::realistic(38675, 9);
    Optimization engine(0, 0, flight.route());
    bool nestedRun = true;
    QTimer::singleShot(20, [&] {
      nestedRun = engine.run();
      engine.setTimes(0, 1000);
    });
    QVERIFY(!engine.run());
    QVERIFY(!nestedRun);
    int indices[9];
    double points = 0.0;
    QCOMPARE(engine.optimizationResult(indices, &points), -1.0);
    QVERIFY(scripted->asked.isEmpty());
    QVERIFY(engine.run());
    const QString problem = resultProblem(engine, 0, 1000);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void eventsAndProgressDuringRun()
  {
    const FlightGenerator flight = FlightGenerator::realistic(20000, 8);
    QProgressBar bar;
    // The first size hint loads the fonts; that is not the engine's time.
    const int width = bar.sizeHint().width();
    Optimization engine(0, 0, flight.route(), &bar);
    QList<int> values;
    connect(&bar, &QProgressBar::valueChanged, this, [&](int value) { values.append(value); });
    QElapsedTimer clock;
    QList<qint64> seen;
    QTimer timer;
    timer.setInterval(2);
    connect(&timer, &QTimer::timeout, this, [&] { seen.append(clock.elapsed()); });
    timer.start();
    clock.start();
    QVERIFY(engine.run());
    const qint64 end = clock.elapsed();
    timer.stop();

    QCOMPARE(bar.maximum(), 7 * (20000 + 1));
    QCOMPARE(bar.minimumWidth(), width + 45);
    QVERIFY(!seen.isEmpty());
    seen.prepend(0);
    seen.append(end);
    qint64 longest = 0;
    for (qsizetype i = 1; i < seen.size(); ++i)
      longest = std::max(longest, seen[i] - seen[i - 1]);
    QVERIFY2(longest <= 50, QByteArray::number(longest) + " ms without events");

    QVERIFY(values.size() >= 3);
    // A finished run leaves the bar full.
    QCOMPARE(values.last(), bar.maximum());
    values.removeLast();
    QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
    QVERIFY(values.last() > values.first());
    QVERIFY(values.last() < bar.maximum());
  }

private:
  ScriptedUserInteraction *scripted = nullptr;
};

TEVRA_TEST_MAIN(TestOptimization)
#include "tst_optimization.moc"
