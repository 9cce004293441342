#include "app/mainwindow.h"

#include "../flights/syntheticroute.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "evaluation/dataview.h"
#include "evaluation/evaluationdialog.h"
#include "evaluation/igc3ddialog.h"
#include "evaluation/igc3dtrack.h"
#include "evaluation/igc3dview.h"
#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "mapdata/mapcontents.h"
#include "testenv.h"

#include <QDockWidget>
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
    QCOMPARE(view3d->getView()->getTrack()->count(), 599);
    globalMapContents->appendFlight(
      Flight::create(QStringLiteral("/f/two.igc"), SyntheticRoute::fly({{100, 0.0, 0.0}}), header));
    QCOMPARE(view3d->getView()->getTrack()->count(), 99);
    QVERIFY(evaluationDock->windowTitle().contains(QLatin1String("[two.igc]")));
    view3d->close();
  }
};

TEVRA_TEST_MAIN(TestEvaluationDocks)
#include "tst_evaluationdocks.moc"
