/*
 * Builds a MainWindow in each test and finds the two panels through the object names of their
 * docks. The map is then driven through globalMap and globalMapMatrix, and the panels' widgets are
 * read back. Settings are cleared before a test, and the scale limits are written before the
 * window is built.
 */
#include "app/mainwindow.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "geo/mapmatrix.h"
#include "mapview/map.h"
#include "mapview/mapcontrolview.h"
#include "mapview/topolegend.h"
#include "testenv.h"

#include <QDockWidget>
#include <QLCDNumber>
#include <QSlider>
#include <QtTest>

// The map control panel and the terrain legend in their docks, wired to
// the map and its matrix.
class TestMainWindowPanels : public QObject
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

  void panelsInTheirDocks()
  {
    MainWindow window;
    auto *control = window.findChild<QDockWidget *>("MapControlWindow")->widget();
    auto *terrain = window.findChild<QDockWidget *>("TerrainProfileWindow")->widget();
    QVERIFY(qobject_cast<MapControlView *>(control));
    QVERIFY(qobject_cast<TopoLegend *>(terrain));
  }

  void scaleLimitsAndMapData()
  {
    globalSettings->setValue("/Scale/LowerLimit", 10);
    globalSettings->setValue("/Scale/UpperLimit", 1000);
    MainWindow window;
    auto *control = qobject_cast<MapControlView *>(window.findChild<QDockWidget *>("MapControlWindow")->widget());
    auto *slider = control->findChild<QSlider *>();
    // Slider positions are not scales, nor proportional to them: 250 sits at 45, 500 at 70 and
    // 1000 at 95, so 25 steps cover 250 units first and 500 after that.
    QCOMPARE(slider->minimum(), 2);
    QCOMPARE(slider->maximum(), 95);

    // A redraw of the map shows its scale; the slider chooses another.
    globalMapMatrix->slotSetScale(250.0);
    emit globalMap->changed(QSize(800, 600));
    QCOMPARE(control->findChild<QLCDNumber *>()->value(), 250.0);
    QCOMPARE(slider->value(), 45);
    // Pressing and releasing the slider in code emits sliderPressed and sliderReleased as a mouse
    // would. The scale is compared after the release.
    slider->setSliderDown(true);
    slider->setValue(70);
    slider->setSliderDown(false);
    QCOMPARE(globalMapMatrix->getScale(), 500.0);
  }

  void legendFollowsTheMap()
  {
    MainWindow window;
    auto *dock = window.findChild<QDockWidget *>("TerrainProfileWindow");
    auto *legend = qobject_cast<TopoLegend *>(dock->widget());
    window.show();
    dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    emit globalMap->elevation(1000);
    QCOMPARE(legend->selectedLevel(), 19);
  }
};

TEVRA_TEST_MAIN(TestMainWindowPanels)
#include "tst_mainwindowpanels.moc"
