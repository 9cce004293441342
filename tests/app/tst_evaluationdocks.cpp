/*
 * Opens synthetic flights in a real main window and checks what the evaluation and data docks, the
 * 3-D view, the status bar and the optimization wizard show. A flight enters through
 * globalMapContents->appendFlight(), and the docks are then read without being handed it, so the
 * main window has to pass it on. The window must be built first because it creates
 * globalMapContents. Settings and user interaction are process-wide, so they are replaced around
 * each test.
 */
#include "app/mainwindow.h"

#include "../flights/qnhflight.h"
#include "../flights/syntheticroute.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "evaluation/dataview.h"
#include "evaluation/evaluationdialog.h"
#include "evaluation/igc3ddialog.h"
#include "evaluation/igc3dtrack.h"
#include "evaluation/igc3dview.h"
#include "evaluation/evaluationframe.h"
#include "evaluation/optimizationwizard.h"
#include "geo/altitude.h"
#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "mapdata/mapcontents.h"
#include "testenv.h"

#include <QDockWidget>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

class TestEvaluationDocks : public QObject
{
  Q_OBJECT

private slots:
  void init()
  {
    globalSettings->clear();
    ScriptedUserInteraction::installNew();
  }

  void cleanup()
  {
    UserInteraction::install(nullptr);
    GlobalSettings::reset();
  }

  void docksFollowTheOpenedFlight()
  {
    MainWindow window;
    auto *evaluationDock = window.findChild<QDockWidget *>(QStringLiteral("EvaluationWindow"));
    auto *dataDock = window.findChild<QDockWidget *>(QStringLiteral("FlightDataViewWindow"));
    // QVERIFY leaves the function on failure, so a missing dock is reported here instead of being
    // dereferenced below.
    QVERIFY(evaluationDock && dataDock);
    auto *evaluation = qobject_cast<EvaluationDialog *>(evaluationDock->widget());
    auto *data = qobject_cast<DataView *>(dataDock->widget());
    QVERIFY(evaluation && data);

    FlightHeader header;
    header.pilot = QStringLiteral("Erika");
    header.date = QStringLiteral("26.12.2026");
    Flight *flight = globalMapContents->appendFlight(
      Flight::create(QStringLiteral("/f/one.igc"), SyntheticRoute::fly({{600, 3.0, 1.0}}), header));
    QCOMPARE(evaluation->getFlight(), flight);
    QCOMPARE(evaluationDock->windowTitle(), QStringLiteral("Flight Evaluation: [one.igc] Erika, 26.12.2026"));
    QVERIFY(data->html().contains(QLatin1String("<TD>File:</TD><TD>one.igc</TD>")));

    // The 3-D view opens on the current flight and follows the next one.
    window.slotFlightViewIgc3D();
    auto *view3d = window.findChild<Igc3DDialog *>();
    QVERIFY(view3d);
    // The count is one below the length given to fly(): 600 gives 599 here and 100 gives 99 below,
    // so the number tells which flight the view holds.
    QCOMPARE(view3d->getView()->getTrack()->count(), 599);
    globalMapContents->appendFlight(
      Flight::create(QStringLiteral("/f/two.igc"), SyntheticRoute::fly({{100, 0.0, 0.0}}), header));
    QCOMPARE(view3d->getView()->getTrack()->count(), 99);
    QVERIFY(evaluationDock->windowTitle().contains(QLatin1String("[two.igc]")));
    view3d->close();
  }

  // Qt Test runs this first and then the test once per row. The rows have to fill the columns
  // gnss, qnh and correction, which QFETCH reads by name and type.
  void mslAltitudesShown_data() { QnhFlight::addCases(); }

  // The status bar, the evaluation window's cursor line and the OLC wizard
  // show the MSL altitude of the fix.
  void mslAltitudesShown()
  {
    QFETCH(bool, gnss);
    QFETCH(int, qnh);
    QFETCH(int, correction);
    MainWindow window;
    auto *evaluation =
      qobject_cast<EvaluationDialog *>(window.findChild<QDockWidget *>(QStringLiteral("EvaluationWindow"))->widget());
    QVERIFY(evaluation);
    // A climb from 1000 m to 1600 m as recorded.
    const QString file = TestEnv::home() + QStringLiteral("/flights/%1.igc").arg(QTest::currentDataTag());
    Flight *flight = globalMapContents->appendFlight(
      QnhFlight::open(file, SyntheticRoute::fly({{600, 0.0, 1.0}}), FlightHeader(), gnss, qnh));
    QVERIFY(flight);
    QCOMPARE(evaluation->getFlight(), flight);

    // The comparison below pins this fix to 1600 m as recorded, the base of the expected texts.
    const FlightPoint top = flight->getPoint(-2);
    QCOMPARE(top.pressureAltitude, 1600);
    window.slotSetPointInfo(top.position, top);
    QStringList shown;
    for (const QLabel *label : window.statusBar()->findChildren<QLabel *>())
      if (label->text().endsWith(QLatin1String(" MSL")))
        shown << label->text();
    // Comparing the whole list demands exactly one MSL label. With a correction of 8, it would
    // have to show 1608 m.
    QCOMPARE(shown, QStringList{" " + Altitude::getText(1600 + correction, true, 0) + " MSL"});

    // One cursor at each end puts both the lowest and the highest altitude into the same text.
    evaluation->slotSetCursors(flight->getStartTime(), flight->getEndTime());
    const QString cursors = evaluation->getFrame()->cursorText();
    QVERIFY2(cursors.contains(QStringLiteral("MSL=%1m").arg(1000 + correction)) &&
               cursors.contains(QStringLiteral("MSL=%1m").arg(1600 + correction)),
             qPrintable(cursors));

    // The wizard is handed no flight, yet must show the one appended above. Its 600 seconds run
    // from 10:00:00 to 10:10:00.
    OptimizationWizard wizard;
    QCOMPARE(wizard.startTimeText(), QStringLiteral("10:00:00 %1m").arg(1000 + correction));
    QCOMPARE(wizard.endTimeText(), QStringLiteral("10:10:00 %1m").arg(1600 + correction));
  }
};

TEVRA_TEST_MAIN(TestEvaluationDocks)
#include "tst_evaluationdocks.moc"
