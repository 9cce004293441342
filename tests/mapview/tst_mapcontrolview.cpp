/*
 * Checks the control panel beside the map: the stepped conversion between slider position and map
 * scale, the readouts, the slider and the nine move buttons. Conversion tests call static
 * functions alone. The others build a MapWidgetFixture before a MapControlView, find the view's
 * child widgets by type, drive them, and read the result from the widgets, from signal spies or
 * from the fixture's matrix.
 */
#include "mapview/mapcontrolview.h"

#include "base/globalsettings.h"
#include "mapwidgetfixture.h"
#include "testenv.h"

#include <QLabel>
#include <QLCDNumber>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

// QtTest runs the private slots as tests; one whose name ends in _data supplies the rows for the
// slot without that suffix, which then runs once per row.
class TestMapControlView : public QObject
{
  Q_OBJECT

private slots:
  void scaleSteps_data();
  void scaleSteps();
  void stepsRoundTrip();
  void showsMapData_data();
  void showsMapData();
  void sliderChoosesScale();
  void sliderKeptInLimits();
  void buttonsMoveMap_data();
  void buttonsMoveMap();
};

void TestMapControlView::scaleSteps_data()
{
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("scale");

  // Rows sit on both sides of each change in step width: 5 up to 200, 10 up to 500, 20 up to 1000,
  // 50 up to 1500, then 100. Position 45 is thus 200 + 5 * 10 = 250.
  QTest::newRow("1") << 1 << 5;
  QTest::newRow("40") << 40 << 200;
  QTest::newRow("41") << 41 << 210;
  QTest::newRow("45") << 45 << 250;
  QTest::newRow("70") << 70 << 500;
  QTest::newRow("71") << 71 << 520;
  QTest::newRow("95") << 95 << 1000;
  QTest::newRow("96") << 96 << 1050;
  QTest::newRow("105") << 105 << 1500;
  QTest::newRow("106, above the offered limits") << 106 << 1600;
}

void TestMapControlView::scaleSteps()
{
  QFETCH(int, position);
  QFETCH(int, scale);
  QCOMPARE(MapControlView::sliderToScale(position), scale);
  QCOMPARE(MapControlView::scaleToSlider(scale), position);
}

// Every position maps to a scale that maps back to it; a scale between two
// steps gives the lower position.
void TestMapControlView::stepsRoundTrip()
{
  for (int position = 1; position <= 130; ++position) {
    const int scale = MapControlView::sliderToScale(position);
    QCOMPARE(MapControlView::scaleToSlider(scale), position);
    // The narrowest step is 5, so adding 0.99 never reaches the next one; rounding up instead of
    // down would fail here.
    QCOMPARE(MapControlView::scaleToSlider(scale + 0.99), position);
    QVERIFY(MapControlView::sliderToScale(position + 1) > scale);
  }
  // 123.4 lies between 120 (position 24) and 125, and 499.9 between 490 (position 69) and 500.
  QCOMPARE(MapControlView::scaleToSlider(123.4), 24);
  QCOMPARE(MapControlView::scaleToSlider(499.9), 69);
}

void TestMapControlView::showsMapData_data()
{
  QTest::addColumn<double>("scale");
  QTest::addColumn<int>("sliderBefore");
  QTest::addColumn<QString>("size");
  QTest::addColumn<int>("slider");
  QTest::addColumn<double>("shown");

  // Sizes are height/width in km: 600 px * 250 m = 150.0 and 800 px * 250 m = 200.0.
  QTest::newRow("250 m per pixel") << 250.0 << 1 << "<html><TT>150.0/200.0</TT></html>" << 45 << 250.0;
  // The slider goes from 1 to 24, and the number shown ends up as that step's scale, 120, not the
  // exact 123.4.
  QTest::newRow("123.4, slider moves") << 123.4 << 1 << "<html><TT>74.0/98.7</TT></html>" << 24 << 120.0;
  // QSlider emits no valueChanged when set to the value it already has, so the exact scale stays
  // on display.
  QTest::newRow("123.4, slider already there") << 123.4 << 24 << "<html><TT>74.0/98.7</TT></html>" << 24 << 123.4;
}

// After a redraw: the height and width of the map in km, the scale and the
// slider's step of it.
void TestMapControlView::showsMapData()
{
  QFETCH(double, scale);
  QFETCH(int, sliderBefore);
  QFETCH(QString, size);
  QFETCH(int, slider);
  QFETCH(double, shown);

  MapWidgetFixture f(QSize(800, 600), scale);
  MapControlView view;
  view.slotSetMinMaxValue(5, 1500);
  auto *control = view.findChild<QSlider *>();
  control->setValue(sliderBefore);
  // Created after the slider is preset, so that only signals from slotShowMapData count.
  QSignalSpy chosen(&view, &MapControlView::scaleChanged);

  view.slotShowMapData(QSize(800, 600));
  // Picks the second label in child order, so adding or reordering labels in the view affects this
  // lookup.
  QCOMPARE(view.findChildren<QLabel *>().at(1)->text(), size);
  QCOMPARE(control->value(), slider);
  QCOMPARE(view.findChild<QLCDNumber *>()->value(), shown);
  // Showing is no choice.
  QCOMPARE(chosen.size(), 0);
}

// Moving the slider only shows the scale; letting it go chooses it, once.
void TestMapControlView::sliderChoosesScale()
{
  MapWidgetFixture f;
  MapControlView view;
  QObject::connect(&view, &MapControlView::scaleChanged, f.matrix.get(), &MapMatrix::slotSetScale);
  view.slotSetMinMaxValue(5, 1500);
  auto *slider = view.findChild<QSlider *>();
  QCOMPARE(slider->minimum(), 1);
  QCOMPARE(slider->maximum(), 105);
  QSignalSpy chosen(&view, &MapControlView::scaleChanged);

  // Imitates a drag: while the slider is down, value changes update the display only, and
  // setSliderDown(false) emits sliderReleased.
  slider->setSliderDown(true);
  for (int position : {50, 60, 70})
    slider->setValue(position);
  QCOMPARE(view.findChild<QLCDNumber *>()->value(), 500.0);
  QCOMPARE(chosen.size(), 0);
  QCOMPARE(f.matrix->getScale(), 200.0);
  slider->setSliderDown(false);
  QCOMPARE(chosen.size(), 1);
  QCOMPARE(chosen.first().first().toDouble(), 500.0);
  QCOMPARE(f.matrix->getScale(), 500.0);
}

// A slider range wider than the map's limits cannot show a scale beyond
// them.
void TestMapControlView::sliderKeptInLimits()
{
  MapWidgetFixture f;
  QCOMPARE(f.matrix->getScale(4), 1500.0);
  QCOMPARE(f.matrix->getScale(0), 5.0);
  MapControlView view;
  view.slotSetMinMaxValue(1, 3000);
  auto *slider = view.findChild<QSlider *>();
  // Scale 1 is below the first step of 5, so the range starts at position 0.
  QCOMPARE(slider->minimum(), 0);
  // Position 115 is past 105, the step for the matrix's limit of 1500, so the slider is put back;
  // likewise 0 goes to 1.
  slider->setValue(115);
  QCOMPARE(slider->value(), 105);
  QCOMPARE(view.findChild<QLCDNumber *>()->value(), 1500.0);
  slider->setValue(0);
  QCOMPARE(slider->value(), 1);
  QCOMPARE(view.findChild<QLCDNumber *>()->value(), 5.0);
}

void TestMapControlView::buttonsMoveMap_data()
{
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("north");
  QTest::addColumn<int>("east");

  // Sign of the move of the centre; the home button goes home.
  QTest::newRow("north-west") << 0 << 1 << -1;
  QTest::newRow("north") << 1 << 1 << 0;
  QTest::newRow("north-east") << 2 << 1 << 1;
  QTest::newRow("west") << 3 << 0 << -1;
  // 9 is no sign but a marker that tells the test to compare with the home position.
  QTest::newRow("home") << 4 << 9 << 9;
  QTest::newRow("east") << 5 << 0 << 1;
  QTest::newRow("south-west") << 6 << -1 << -1;
  QTest::newRow("south") << 7 << -1 << 0;
  QTest::newRow("south-east") << 8 << -1 << 1;
}

void TestMapControlView::buttonsMoveMap()
{
  QFETCH(int, button);
  QFETCH(int, north);
  QFETCH(int, east);

  MapWidgetFixture f;
  // Coordinates count 600000 units per degree, so home is 48 N, 9 E.
  globalSettings->setValue("/Homesite/Latitude", 28800000);
  globalSettings->setValue("/Homesite/Longitude", 5400000);
  MapControlView view;
  // The button column indexes this list, so the rows rely on the buttons being found row by row
  // from north-west to south-east.
  const QList<QPushButton *> buttons = view.findChildren<QPushButton *>();
  QCOMPARE(buttons.size(), 9);
  QCOMPARE(buttons.at(4)->toolTip(), QString("Center to Home position"));
  QSignalSpy changed(f.matrix.get(), &MapMatrix::matrixChanged);
  const WGSPoint before = f.matrix->getMapCenter(false);

  QTest::mouseClick(buttons.at(button), Qt::LeftButton);
  QCOMPARE(changed.size(), 1);
  const WGSPoint after = f.matrix->getMapCenter(false);
  if (north == 9) {
    // One unit of tolerance allows for rounding in the conversion to the map and back.
    QVERIFY(std::abs(after.lat() - 28800000) <= 1 && std::abs(after.lon() - 5400000) <= 1);
    return;
  }
  // Shifts of up to 1000 units, 1/600 of a degree, count as no move, so a slight sideways drift on
  // a straight move still gives 0.
  auto sign = [](int v) { return v > 1000 ? 1 : v < -1000 ? -1 : 0; };
  QCOMPARE(sign(after.lat() - before.lat()), north);
  QCOMPARE(sign(after.lon() - before.lon()), east);
}

TEVRA_TEST_MAIN(TestMapControlView)
#include "tst_mapcontrolview.moc"
