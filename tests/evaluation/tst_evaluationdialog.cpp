/*
 * Checks that the evaluation window keeps its title, statistics, cursor text, graph and map
 * cursors in step with the current flight and the stretch chosen in it. Some tests connect
 * currentFlightChanged to the window and let the map contents drive it; others call
 * slotShowFlightData themselves after opening a flight. Cursors are given as times, which the
 * window turns into fix indexes before it updates text and statistics and emits showCursor. Spies
 * tell a real update from a call that must change nothing.
 */
#include "evaluation/evaluationdialog.h"

#include "evaluation/evaluationframe.h"
#include "evaluation/evaluationtext.h"
#include "evaluation/evaluationview.h"
#include "evaluationfixture.h"
#include "flights/flightgroup.h"
#include "tasks/flighttask.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QtTest>

class TestEvaluationDialog : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void followsTheCurrentElement();
  void titleWithoutEmptyParts_data();
  void titleWithoutEmptyParts();
  void cursorsMoveTextAndMapCursors();
  void reversedCursorsAreIgnored();
  void statisticsOnlyForNewCursorsOrFlight();
  void geometryIsKept();
  void mapPointerReachesTheGraph();

private:
  std::unique_ptr<EvaluationFixture> fixture;
};

void TestEvaluationDialog::init()
{
  qRegisterMetaType<Flight *>();
  qRegisterMetaType<const FlightPoint *>();
  // A new fixture also clears the global settings, so a window size kept by one test does not
  // reach the next.
  fixture = std::make_unique<EvaluationFixture>();
}

void TestEvaluationDialog::cleanup()
{
  fixture.reset();
}

void TestEvaluationDialog::titleWithoutEmptyParts_data()
{
  QTest::addColumn<QString>("pilot");
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("title");
  QTest::newRow("pilot and date") << "Erika" << "2016-05-04" << "Flight Evaluation: [test.igc] Erika, 2016-05-04";
  QTest::newRow("no pilot") << "" << "2016-05-04" << "Flight Evaluation: [test.igc] 2016-05-04";
  // A pilot of blanks counts as empty, so the title is the same as without one.
  QTest::newRow("blank pilot") << "  " << "2016-05-04" << "Flight Evaluation: [test.igc] 2016-05-04";
  QTest::newRow("no date") << "Erika" << "" << "Flight Evaluation: [test.igc] Erika";
  // With both parts missing the title ends at the bracket, without a trailing blank.
  QTest::newRow("neither") << "" << "" << "Flight Evaluation: [test.igc]";
}

// A part the file leaves empty leaves no comma or blank behind.
void TestEvaluationDialog::titleWithoutEmptyParts()
{
  QFETCH(QString, pilot);
  QFETCH(QString, date);
  QFETCH(QString, title);
  QWidget dock;
  // The dock is the parent: it deletes the window, and it is the dock's title that the window
  // sets.
  auto *window = new EvaluationDialog(&dock);
  // Connected before the flight is opened, because opening it is what triggers the update.
  connect(fixture->contents.get(), &MapContents::currentFlightChanged, window, &EvaluationDialog::slotShowFlightData);
  FlightHeader header = EvaluationFixture::header(pilot);
  header.date = date;
  fixture->open(EvaluationFixture::straightRoute(100), std::move(header));
  QCOMPARE(dock.windowTitle(), title);
}

void TestEvaluationDialog::followsTheCurrentElement()
{
  QWidget dock;
  auto *window = new EvaluationDialog(&dock);
  connect(fixture->contents.get(), &MapContents::currentFlightChanged, window, &EvaluationDialog::slotShowFlightData);
  QSignalSpy flights(window, &EvaluationDialog::flightChanged);
  QSignalSpy texts(window, &EvaluationDialog::textChanged);
  QSignalSpy cursors(window, &EvaluationDialog::showCursor);

  Flight *flight = fixture->open(EvaluationFixture::mixedRoute(),
                                 EvaluationFixture::header(QStringLiteral("Erika <Muster>")));
  QVERIFY(flight);
  QCOMPARE(window->getFlight(), flight);
  // A window title is plain text, so the angle brackets stay as they are and are not escaped as in
  // HTML.
  QCOMPARE(dock.windowTitle(), QStringLiteral("Flight Evaluation: [test.igc] Erika <Muster>, 26.12.2026"));
  QCOMPARE(flights.last().at(0).value<Flight *>(), flight);
  QVERIFY(texts.last().at(0).toString().contains(QLatin1String("Time=10:00:00")));
  QVERIFY(window->statisticsHtml().contains(QLatin1String("Flight sections")));
  QCOMPARE(cursors.size(), 1);
  // A newly shown flight is evaluated as a whole, so the second cursor sits on the last fix, at
  // index getRouteLength() - 1.
  QCOMPARE(cursors.last().at(1).toPoint(), flight->getPoint(flight->getRouteLength() - 1).mapPosition);
  QCOMPARE(window->getFrame()->getView()->shownFlight(), flight);

  struct Case
  {
    BaseFlightElement *element;
    QString html;
  };
  FlightTask *task = fixture->contents->appendFlight(std::make_unique<FlightTask>(QStringLiteral("TASK001")));
  FlightGroup *group =
    fixture->contents->appendFlight(std::make_unique<FlightGroup>(QList<Flight *>{flight}, QStringLiteral("G")));
  const Case cases[] = {{task, QStringLiteral("<DIV ALIGN=CENTER>Cannot evaluate task</DIV>")},
                        {group, QStringLiteral("<DIV ALIGN=CENTER>Cannot (yet) evaluate a flight group</DIV>")}};
  // An element that is not a flight resets the window: general title, an explanation in place of
  // the statistics, empty cursor text and a null flight for listeners and graph.
  for (const Case &c : cases) {
    fixture->contents->slotSetFlight(c.element);
    QCOMPARE(dock.windowTitle(), QStringLiteral("Flight Evaluation"));
    QCOMPARE(window->statisticsHtml(), c.html);
    QCOMPARE(texts.last().at(0).toString(), QString());
    QCOMPARE(flights.last().at(0).value<Flight *>(), nullptr);
    QCOMPARE(window->getFrame()->getView()->shownFlight(), nullptr);
  }
  // Still the one signal from the flight: showing a task or a group must not move the cursors on
  // the map.
  QCOMPARE(cursors.size(), 1);

  // Closing everything empties the window.
  while (fixture->contents->getFlight() != nullptr)
    fixture->contents->slotCloseFlight();
  // The loop closes the current element until none is left, so this is the state without any
  // element, where even the explanation is gone.
  QCOMPARE(window->getFlight(), nullptr);
  QCOMPARE(window->statisticsHtml(), QString());
  QCOMPARE(texts.last().at(0).toString(), QString());
}

void TestEvaluationDialog::cursorsMoveTextAndMapCursors()
{
  Flight *flight = fixture->open(EvaluationFixture::mixedRoute());
  EvaluationDialog window;
  // Nothing is connected to this window, so it is filled by hand. The spies come after it and see
  // only the cursor move.
  window.slotShowFlightData();
  QSignalSpy cursors(&window, &EvaluationDialog::showCursor);
  QSignalSpy texts(&window, &EvaluationDialog::textChanged);

  const int start = flight->getStartTime();
  // Fixes are one second apart, so start + 100 is the fix with index 100 and start + 400 the one
  // with index 400. From 10:00:00 that gives the times 10:01:40 and 10:06:40 expected below.
  window.slotSetCursors(start + 100, start + 400);
  QCOMPARE(cursors.size(), 1);
  QCOMPARE(cursors.last().at(0).toPoint(), flight->getPoint(100).mapPosition);
  QCOMPARE(cursors.last().at(1).toPoint(), flight->getPoint(400).mapPosition);
  QVERIFY(texts.last().at(0).toString().contains(QLatin1String("Time=10:01:40")));
  QVERIFY(texts.last().at(0).toString().contains(QLatin1String("Time=10:06:40")));
  QCOMPARE(window.getFrame()->cursorText(), texts.last().at(0).toString());
  QCOMPARE(window.statisticsHtml(), EvaluationText::fullText(*flight, 100, 400));
  // The chosen stretch is also written back to the flight, so other readers of the flight see the
  // same limits as this window.
  QCOMPARE(flight->getTaskBeginIndex(), 100);
  QCOMPARE(flight->getTaskEndIndex(), 400);
  QCOMPARE(window.getFrame()->getTaskStart(), 100);
  QCOMPARE(window.getFrame()->getTaskEnd(), 400);
}

void TestEvaluationDialog::reversedCursorsAreIgnored()
{
  Flight *flight = fixture->open(EvaluationFixture::mixedRoute());
  EvaluationDialog window;
  window.slotShowFlightData();
  const QString before = window.statisticsHtml();
  QSignalSpy cursors(&window, &EvaluationDialog::showCursor);
  // The first cursor lies after the second. The call is dropped as a whole: no signal, and the
  // statistics stay as they were.
  window.slotSetCursors(flight->getStartTime() + 400, flight->getStartTime() + 100);
  QCOMPARE(cursors.size(), 0);
  QCOMPARE(window.statisticsHtml(), before);
}

void TestEvaluationDialog::statisticsOnlyForNewCursorsOrFlight()
{
  Flight *flight = fixture->open(EvaluationFixture::mixedRoute());
  EvaluationDialog window;
  window.show();
  // Showing the window is enough to fill it: slotShowFlightData has not been called yet.
  QVERIFY(window.statisticsHtml().contains(QLatin1String("Flight sections")));
  window.slotSetCursors(flight->getStartTime() + 100, flight->getStartTime() + 400);
  const QString stretch = window.statisticsHtml();
  QSignalSpy cursors(&window, &EvaluationDialog::showCursor);

  // Resizing, hiding and showing keep the stretch: nothing is computed again.
  window.resize(900, 700);
  // Delivers the pending resize and paint events, so that a recalculation they set off would
  // happen before the checks.
  QCoreApplication::processEvents();
  window.hide();
  window.show();
  QCoreApplication::processEvents();
  QCOMPARE(window.statisticsHtml(), stretch);
  QCOMPARE(cursors.size(), 0);
  // The view keeps its cursors as std::time_t, and QCOMPARE needs the same type on both sides.
  QCOMPARE(window.getFrame()->getView()->getFirstCursor(), std::time_t(flight->getStartTime() + 100));

  // An explicit refresh (the flight was changed) takes the whole flight again.
  window.slotShowFlightData();
  // The limits 0 and getRouteLength() - 1 show that the refresh drops the chosen stretch of 100 to
  // 400.
  QCOMPARE(window.statisticsHtml(), EvaluationText::fullText(*flight, 0, flight->getRouteLength() - 1));
  QCOMPARE(cursors.size(), 1);
}

void TestEvaluationDialog::geometryIsKept()
{
  {
    // The inner block destroys this window before the next one is built, so the new size has to
    // outlive the object that had it.
    EvaluationDialog window;
    // The default size, since the fixture has just cleared the settings.
    QCOMPARE(window.size(), QSize(800, 600));
    window.resize(700, 450);
  }
  EvaluationDialog again;
  QCOMPARE(again.size(), QSize(700, 450));
}

void TestEvaluationDialog::mapPointerReachesTheGraph()
{
  Flight *flight = fixture->open(EvaluationFixture::mixedRoute());
  EvaluationDialog window;
  window.show();
  QSignalSpy pointers(&window, &EvaluationDialog::showFlightPoint);
  const FlightPoint fix = flight->getPoint(200);
  window.slotShowFlightPoint(QPoint(5, 5), fix);
  // Compares addresses: the signal carries a pointer to the caller's own fix and not to a copy, so
  // a receiver must not keep it beyond the life of that fix.
  QCOMPARE(pointers.last().at(0).value<const FlightPoint *>(), &fix);
  window.slotRemoveFlightPoint();
  // A null pointer tells receivers that there is no longer a point to mark.
  QCOMPARE(pointers.last().at(0).value<const FlightPoint *>(), nullptr);
}

TEVRA_TEST_MAIN(TestEvaluationDialog)
#include "tst_evaluationdialog.moc"
