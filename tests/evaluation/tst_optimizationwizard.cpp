/*
 * Drives the OLC optimisation wizard as a user would: a route is opened in the fixture, the
 * cursors in its evaluation window mark a stretch of it, and a run over that stretch fills nine
 * fix indices, a distance and points, which appear as HTML or become the task of the flight. The
 * wizard is built after the route is opened, since it starts from the current flight. Runs are
 * called directly and return when finished or stopped. A negative distance means there is no
 * result.
 */
#include "evaluation/optimizationwizard.h"

#include "evaluation/evaluationdialog.h"
#include "evaluation/evaluationframe.h"
#include "evaluation/evaluationview.h"
#include "evaluationfixture.h"
#include "tasks/flighttask.h"
#include "plainolc.h"
#include "testenv.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestOptimizationWizard : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void openingShowsTheCursorsAndTheStartText();
  void runsTheEngineBetweenTheCursors();
  void heightDifference_data();
  void heightDifference();
  void stopDuringARun();
  void finishMakesTheResultTheTask();
  void withoutAFlight();
  void graphFillsItsArea();

private:
  std::unique_ptr<EvaluationFixture> fixture;
};

void TestOptimizationWizard::init()
{
  fixture = std::make_unique<EvaluationFixture>();
}

void TestOptimizationWizard::cleanup()
{
  fixture.reset();
}

void TestOptimizationWizard::openingShowsTheCursorsAndTheStartText()
{
  Flight *flight = fixture->open(EvaluationFixture::mixedRoute());
  OptimizationWizard wizard;
  const FlightPoint last = flight->getPoint(flight->getRouteLength() - 1);
  QCOMPARE(wizard.startTimeText(), QStringLiteral("10:00:00 1000m"));
  QCOMPARE(wizard.endTimeText(), formatTime(last.time, true, true) + QStringLiteral(" %1m").arg(last.pressureAltitude));
  QVERIFY(wizard.resultHtml().contains(QLatin1String("The task has not been optimized for the OLC, yet!")));
  QVERIFY(wizard.startButton()->isEnabled());
  QVERIFY(!wizard.stopButton()->isEnabled());
  double points = 0.0;
  std::array<int, 9> indices{};
  QVERIFY(wizard.optimizationResult(indices.data(), &points) < 0.0);
}

void TestOptimizationWizard::runsTheEngineBetweenTheCursors()
{
  Flight *flight = fixture->open(EvaluationFixture::mixedRoute());
  OptimizationWizard wizard;
  const int start = flight->getStartTime();
  wizard.evaluationWindow()->slotSetCursors(start + 200, start + 1400);
  // The cursor times reach the wizard through this slot: 200 s after 10:00:00 is 10:03:20.
  wizard.slotSetTimes();
  QCOMPARE(wizard.startTimeText().left(8), QStringLiteral("10:03:20"));
  wizard.slotStartOptimization();

  std::array<int, 9> indices{};
  double points = 0.0;
  const double distance = wizard.optimizationResult(indices.data(), &points);
  QVERIFY(distance > 0.0);
  // Fixes are one second apart, so seconds after the start and fix indices are the same number.
  // The end cursor is reported as index 8 although the search stops one fix before it.
  QCOMPARE(indices[0], 200);
  QCOMPARE(indices[8], 1400);
  for (int k = 1; k < 8; ++k)
    QVERIFY(indices[size_t(k)] >= 200 && indices[size_t(k)] < 1400);

  // The same as the plain search over the fixes between the cursors.
  std::vector<FlightPoint> copies;
  for (int i = 200; i < 1400; ++i)
    copies.push_back(flight->getPoint(i));
  // Pointers are taken after the vector is full, because a push_back that reallocates would leave
  // earlier ones dangling.
  QList<FlightPoint *> list;
  for (FlightPoint &fix : copies)
    list << &fix;
  const PlainOlcResult plain = plainOlc(list);
  QCOMPARE(points, plain.points);
  QCOMPARE(distance, plain.distance);

  const QString html = wizard.resultHtml();
  // Nine rows, one for each index: the six legs between the seven searched points carry a
  // distance, the other three rows leave the cell empty.
  QCOMPARE(html.count(QLatin1String("<tr><td>")), 9);
  QCOMPARE(html.count(QLatin1String("km</td></tr>")), 6);
  QCOMPARE(html.count(QLatin1String("<td></td></tr>")), 3);
  QVERIFY(html.contains(QStringLiteral("Distance: %1 km").arg(distance, 0, 'f', 2)));
  QVERIFY(html.contains(QLatin1String("<tr><td>Begin of Soaring</td><td>10:03:20</td>")));
  QVERIFY(!html.contains(QLatin1String("WARNING")));
  QVERIFY(wizard.startButton()->isEnabled());
  QVERIFY(!wizard.stopButton()->isEnabled());
  // The run is done, and the bar says so.
  const QProgressBar *bar = wizard.findChild<QProgressBar *>();
  QVERIFY(bar);
  // A bar with an empty range would also have its value equal to its maximum.
  QVERIFY(bar->maximum() > 0);
  QCOMPARE(bar->value(), bar->maximum());
  QCOMPARE(bar->text(), QStringLiteral("100%"));
}

void TestOptimizationWizard::heightDifference_data()
{
  QTest::addColumn<int>("drop");
  QTest::addColumn<bool>("warned");
  // The limit itself is allowed: 1000 m passes and 1001 m already brings the warning.
  QTest::newRow("1000 m below") << 1000 << false;
  QTest::newRow("1001 m below") << 1001 << true;
}

void TestOptimizationWizard::heightDifference()
{
  QFETCH(int, drop);
  QFETCH(bool, warned);
  QList<FlightPoint> route = EvaluationFixture::straightRoute(200, 0.0);
  // The height difference is taken between the fixes at the two cursors, which start at the ends
  // of the route, so changing the last fix is enough.
  route.last().pressureAltitude = route.first().pressureAltitude - drop;
  fixture->open(route);
  OptimizationWizard wizard;
  const QColor colour = wizard.heightDifferenceLabel()->palette().color(wizard.heightDifferenceLabel()->foregroundRole());
  QCOMPARE(colour, warned ? QColor(255, 0, 0) : QColor(0, 128, 0));
  QCOMPARE(wizard.heightDifferenceLabel()->text(), QStringLiteral("-%1m").arg(drop));
  wizard.slotStartOptimization();
  QCOMPARE(wizard.resultHtml().contains(QLatin1String("WARNING! THE HEIGHT DIFFERENCE IS TOO LARGE!")), warned);
}

void TestOptimizationWizard::stopDuringARun()
{
  // The route is long so that the run is still going when the engine lets events through.
  fixture->open(EvaluationFixture::straightRoute(6000));
  OptimizationWizard wizard;
  const QString before = wizard.resultHtml();
  bool pressedWhileRunning = false;
  // Pressed from inside the run, where the engine processes events.
  QTimer::singleShot(0, &wizard, [&] {
    // The zero timer cannot fire before slotStartOptimization() is running, as no events are
    // processed in between. The button states are noted here and checked after the run, when they
    // have changed back.
    pressedWhileRunning = wizard.stopButton()->isEnabled() && !wizard.startButton()->isEnabled();
    emit wizard.stopButton()->pressed();
  });
  wizard.slotStartOptimization();
  QVERIFY(pressedWhileRunning);
  QVERIFY(wizard.startButton()->isEnabled());
  QVERIFY(!wizard.stopButton()->isEnabled());
  QCOMPARE(wizard.resultHtml(), before);
  // A stopped run is not done.
  QCOMPARE(wizard.findChild<QProgressBar *>()->value(), 0);
  double points = 0.0;
  std::array<int, 9> indices{};
  QVERIFY(wizard.optimizationResult(indices.data(), &points) < 0.0);
}

void TestOptimizationWizard::finishMakesTheResultTheTask()
{
  Flight *flight = fixture->open(EvaluationFixture::mixedRoute());
  ScriptedUserInteraction *asker = ScriptedUserInteraction::installNew();
  // Cancel leaves the task alone.
  asker->dialogs << [](QDialog &) { return int(QDialog::Rejected); };
  // Each handler put in dialogs answers the next dialog, so the modal wizard returns without a
  // user.
  QVERIFY(!OptimizationWizard::optimizeTaskOLC(flight, nullptr));
  QVERIFY(!flight->isOptimized());
  // Finish without a run leaves it alone too.
  asker->dialogs << [](QDialog &) { return int(QDialog::Accepted); };
  QVERIFY(!OptimizationWizard::optimizeTaskOLC(flight, nullptr));
  QVERIFY(!flight->isOptimized());
  // A run, then Finish.
  asker->dialogs << [](QDialog &dialog) {
    // The dialog handed in is the wizard that optimizeTaskOLC() built, so the cast holds, and the
    // run ends before Accepted is returned.
    static_cast<OptimizationWizard &>(dialog).slotStartOptimization();
    return int(QDialog::Accepted);
  };
  QVERIFY(OptimizationWizard::optimizeTaskOLC(flight, nullptr));
  QVERIFY(flight->isOptimized());
  FlightTask *task = flight->getTask();
  QCOMPARE(task->getTaskType(), int(FlightTask::OLCOptimized));
  const QList<Waypoint *> points = task->getWPList();
  // The nine points of the result, plus take-off at the front and landing at the back, so "OLC 1"
  // at index 3 is the third of the nine.
  QCOMPARE(points.size(), 11);
  QCOMPARE(points.first()->name, QStringLiteral("Take-Off"));
  QCOMPARE(points.at(3)->name, QStringLiteral("OLC 1"));
  QCOMPARE(points.last()->name, QStringLiteral("Landing"));
  QCOMPARE(points.first()->fixTime, flight->getStartTime());
  QCOMPARE(points.last()->fixTime, flight->getEndTime());
  // A second optimisation replaces the first.
  asker->dialogs << [](QDialog &dialog) {
    static_cast<OptimizationWizard &>(dialog).slotStartOptimization();
    return int(QDialog::Accepted);
  };
  QVERIFY(OptimizationWizard::optimizeTaskOLC(flight, nullptr));
  QCOMPARE(flight->getTask()->getWPList().size(), 11);

  // A result that does not fit the route changes nothing.
  const QString before = flight->getTask()->getWPList().at(3)->name + flight->getTotalDistanceString();
  // The route length is one past the last valid index. The next call has valid indices but
  // negative points. Both must be refused without a change, which the name and distance kept above
  // show.
  QVERIFY(!flight->setOlcResult({0, 1, 2, 3, 4, 5, 6, 7, flight->getRouteLength()}, 10.0, 50.0));
  QVERIFY(!flight->setOlcResult({0, 1, 2, 3, 4, 5, 6, 7, 8}, 10.0, -1.0));
  QCOMPARE(flight->getTask()->getWPList().at(3)->name + flight->getTotalDistanceString(), before);
}

void TestOptimizationWizard::withoutAFlight()
{
  fixture->contents->appendFlight(std::make_unique<FlightTask>(QStringLiteral("TASK001")));
  OptimizationWizard wizard;
  // With a task as the current element there are no fixes to read, and both slots have to return
  // without a result.
  wizard.slotSetTimes();
  wizard.slotStartOptimization();
  double points = 0.0;
  std::array<int, 9> indices{};
  QVERIFY(wizard.optimizationResult(indices.data(), &points) < 0.0);
}

// The wizard builds its graph before it is shown: once laid out, and after
// every resize, the graph is as high as its area.
void TestOptimizationWizard::graphFillsItsArea()
{
  fixture->open(EvaluationFixture::mixedRoute());
  OptimizationWizard wizard;
  wizard.show();
  QVERIFY(QTest::qWaitForWindowExposed(&wizard));
  QCoreApplication::processEvents();
  EvaluationFrame *frame = wizard.evaluationWindow()->getFrame();
  QScrollArea *area = frame->getScrollArea();
  // A lower bound on the height, so that two equally collapsed widgets cannot pass the comparison
  // below.
  QVERIFY(area->viewport()->height() > 150);
  QCOMPARE(frame->getView()->height(), area->viewport()->height());
  wizard.resize(wizard.width() + 100, wizard.height() + 200);
  QCoreApplication::processEvents();
  QCOMPARE(frame->getView()->height(), area->viewport()->height());
}

TEVRA_TEST_MAIN(TestOptimizationWizard)
#include "tst_optimizationwizard.moc"
