// The OLC engine as the wizard drives it: ranges, refusal of short ranges,
// results, stop, events and progress during a run.
#include "base/scripteduserinteraction.h"
#include "flights/optimization.h"
#include "flightgenerator.h"
#include "geo/mapcalc.h"
#include "testenv.h"

#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace {

// What is wrong with the engine's result for the range start to stop: a
// finished run, the range's ends around it and seven fixes inside it in
// flight order. Empty when nothing is.
QString resultProblem(Optimization &engine, int start, int stop)
{
  int indices[9];
  double points = 0.0;
  // A distance of zero counts as no result here, so this helper suits flights that moved; a
  // stationary one ends its run with 0.0, see degenerateRanges.
  if (engine.optimizationResult(indices, &points) <= 0.0)
    return "no result";
  // Slot 8 holds stop itself, one past the last fix: the range 150 to 160 must come back as 150
  // and 160, though its last fix is 159.
  if (indices[0] != start || indices[8] != stop)
    return QString("range %1 to %2").arg(indices[0]).arg(indices[8]);
  for (int i = 1; i <= 7; ++i) {
    // Two neighbours may name the same fix; going back is the error.
    if (indices[i] < start || indices[i] >= stop || (i > 1 && indices[i] < indices[i - 1]))
      return QString("fix %1 at %2").arg(i).arg(indices[i]);
  }
  return {};
}

} // namespace

// Each test makes its own flight and engine and goes through setTimes, run and optimizationResult.
// Without setTimes the engine takes the whole route.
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
    // The 7s and the 42.0 are marks: a call without a result must return -1.0 and leave the
    // caller's variables as they were.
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
    // The expected count is stop minus start, cut to the route and never negative: 26 - 20 = 6,
    // one short of the limit, while 30 to 20 gives 0 rather than -10. The last row starts past a
    // route of 100 fixes, so nothing is left of it.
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
    // A new QProgressBar stands at -1, so the 0 also shows that the engine has set the bar.
    QCOMPARE(bar.value(), 0);
  }

  void sevenFixesAccepted()
  {
    const FlightGenerator flight = FlightGenerator::realistic(400, 3);
    Optimization engine(0, 0, flight.route());
    // Positions 240 to 246 are exactly seven fixes, the smallest range that runs. Each has to be
    // used once: slot 1 holds 240 and slot 7 holds 246.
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
    // Three more fixes, each 1000 units further north. With 600000 units to a degree that is a
    // tenth of a minute of latitude, about 185 m a step.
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
    // The fifth leg counts 0.8 and the sixth 0.6, so points fall behind distance by 0.2 and 0.4 of
    // them: legs of 10 km and 5 km cost 2 + 2 = 4 points.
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
    // Setting a range must drop the old result at once, before the next run; otherwise the fixes
    // of the old range would be read as those of the new one.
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
    // A stop past the end is cut to the 300 fixes, and slot 8 reports 300, not 100000. A start
    // past the end is refused instead, see shortRangeRefused.
    engine.setTimes(250, 100000);
    QVERIFY(engine.run());
    const QString problem = resultProblem(engine, 250, 300);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  // A stop pressed while the run processes events ends it at once: no
  // further work after that round.
  void stopDuringRun()
  {
    const FlightGenerator flight = FlightGenerator::realistic(38675, 7);
    QProgressBar bar;
    Optimization engine(0, 0, flight.route(), &bar);
    int rounds = 0;
    quint64 stoppedAt = 0;
    connect(&engine, &Optimization::eventRound, this, [&](quint64 work) {
      if (++rounds == 3) {
        stoppedAt = work;
        // The queued call waits in the event queue like a button press. It is posted from the
        // round's own signal, so the third round itself has to deliver it.
        QMetaObject::invokeMethod(&engine, &Optimization::stopRun, Qt::QueuedConnection);
      }
    });
    engine.enableRun();
    QVERIFY(!engine.run());
    QCOMPARE(rounds, 3);
    QVERIFY(stoppedAt > 0);
    // No unit of work may be counted after the round that delivered the stop, and the bar has to
    // stand at 0 again.
    QCOMPARE(engine.workDone(), stoppedAt);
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
    bool changed = false;
    connect(&engine, &Optimization::eventRound, this, [&] {
      // Posts the change in the first round only. The flag stays set, so the second run below is
      // not disturbed by its own rounds.
      if (std::exchange(changed, true))
        return;
      QMetaObject::invokeMethod(
          this,
          [&] {
            // Both calls happen inside the outer run. Starting a second run must give false; the
            // new range then ends the first run, as its result would belong to the old range.
            nestedRun = engine.run();
            engine.setTimes(0, 1000);
          },
          Qt::QueuedConnection);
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

  void eventsAndProgressDuringRun_data()
  {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("fixes");
    QTest::newRow("a flight, searched with bounds") << "realistic" << 20000;
    QTest::newRow("spread over 140 degrees, every pair") << "spread" << 1500;
  }

  // Events run at least every workPerRound units of work plus one step (a
  // step is one fix of one row: at most its candidates screened, the
  // anchors of the blocks before it and the exact distances), from the
  // start of the run to its end, and the progress bar moves on.
  void eventsAndProgressDuringRun()
  {
    QFETCH(QString, shape);
    QFETCH(int, fixes);
    const FlightGenerator flight = shape == "realistic" ? FlightGenerator::realistic(fixes, 8)
                                                        : FlightGenerator::scattered(fixes, 8, 100.0, 0.0, 0.0, 0.0);
    QProgressBar bar;
    // Read before the engine gets the bar and widens it; the test expects this width plus 45
    // afterwards.
    const int width = bar.sizeHint().width();
    Optimization engine(0, 0, flight.route(), &bar);
    QList<int> values;
    connect(&bar, &QProgressBar::valueChanged, this, [&](int value) { values.append(value); });
    QList<quint64> rounds;
    int delivered = 0;
    connect(&engine, &Optimization::eventRound, this, [&](quint64 work) {
      rounds.append(work);
      // Delivered only if this round processes events.
      QMetaObject::invokeMethod(this, [&] { ++delivered; }, Qt::QueuedConnection);
    });
    QVERIFY(engine.run());
    // Taken before the extra processEvents, which would deliver calls still waiting and so hide
    // rounds that ran no events. That call also empties the queue while the locals the posted
    // calls refer to still exist.
    const int deliveredDuringRun = delivered;
    QCoreApplication::processEvents();

    QCOMPARE(bar.maximum(), 7 * (fixes + 1));
    QCOMPARE(bar.minimumWidth(), width + 45);
    QVERIFY2(rounds.size() >= 10, QByteArray::number(rounds.size()));
    QCOMPARE(deliveredDuringRun, rounds.size());
    const quint64 step = 18 * quint64(fixes);
    // The start of the run and its end are added as rounds, so the stretches before the first and
    // after the last one are measured too.
    rounds.prepend(0);
    rounds.append(engine.workDone());
    for (qsizetype i = 1; i < rounds.size(); ++i) {
      QVERIFY2(rounds[i] > rounds[i - 1], QByteArray::number(i));
      QVERIFY2(rounds[i] - rounds[i - 1] < Optimization::workPerRound + step,
               QByteArray::number(rounds[i] - rounds[i - 1]) + " units without events");
    }

    QVERIFY(values.size() >= 3);
    // A finished run leaves the bar full.
    QCOMPARE(values.last(), bar.maximum());
    // The full value is taken off; the values before it must rise and stay below the maximum. At
    // least three were asked for, so two are left to compare.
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
