#include "mapview/mapgrid.h"

#include "base/globalsettings.h"
#include "geo/distance.h"
#include "geo/mapmatrix.h"
#include "mapview/map.h"
#include "paintrecorder.h"
#include "testenv.h"

#include <QPainter>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QSize ViewSize(400, 300);

// A widget whose screen reports a given physical resolution.
class DpiWidget : public QWidget
{
public:
  explicit DpiWidget(int dpi) : dpi(dpi) {}

protected:
  int metric(PaintDeviceMetric m) const override
  {
    if (m == PdmPhysicalDpiX)
      return dpi;
    return QWidget::metric(m);
  }

private:
  int dpi;
};

// The grid of a view centred on a position (degrees) at a scale, recorded.
std::unique_ptr<PaintRecorder> drawnGrid(bool cylindric, double latitude, double longitude, double scale,
                                         const QSize &viewSize)
{
  globalSettings->setValue("/MapData/ProjectionType", cylindric ? 1 : 0);
  MapMatrix matrix;
  matrix.slotInitMatrix();
  matrix.setMapCenter(int(std::lround(latitude * 600000)), int(std::lround(longitude * 600000)));
  matrix.slotSetScale(scale);
  matrix.createMatrix(viewSize);

  auto device = std::make_unique<PaintRecorder>(viewSize);
  QPainter painter(device.get());
  MapGrid::drawGrid(painter, viewSize, matrix);
  painter.end();
  return device;
}

QStringList sorted(QStringList list)
{
  std::sort(list.begin(), list.end());
  return list;
}

} // namespace

class TestMapGrid : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void grid_data();
  void grid();
  void gridAtTheEdges_data();
  void gridAtTheEdges();
  void scaleBar_data();
  void scaleBar();
  void scaleRatioText_data();
  void scaleRatioText();

private:
  int savedUnit = Distance::Kilometers;
};

void TestMapGrid::init()
{
  globalSettings->clear();
  savedUnit = Distance::getUnit();
}

void TestMapGrid::cleanup()
{
  Distance::setUnit(savedUnit);
}

void TestMapGrid::grid_data()
{
  QTest::addColumn<double>("latitude");
  QTest::addColumn<double>("longitude");
  QTest::addColumn<double>("scale");
  QTest::addColumn<QStringList>("parallelLabels");
  QTest::addColumn<QStringList>("meridianLabels");
  QTest::addColumn<int>("dashed");
  QTest::addColumn<int>("dotted");
  QTest::addColumn<bool>("cylindric");
  QTest::addColumn<int>("width");

  // Index 0: five lines between the degrees, the third (30') dashed; of the
  // parallels in view (46 20', 46 30', 46 40') only the half degree has a
  // label. The four meridians each bring their own five.
  QTest::newRow("index 0") << 46.5 << 11.0 << 150.0 << QStringList{"N46.5°"}
                           << QStringList{"E9°", "E10°", "E11°", "E12°"} << 1 + 4 << 2 + 4 * 4 << false << 400;
  // The cone of the default projection opens to the north; far south the
  // cylinder keeps the view as small as in the north.
  QTest::newRow("index 0 south") << -46.5 << 11.0 << 150.0 << QStringList{"S46.5°"}
                                 << QStringList{"E9°", "E10°", "E11°", "E12°"} << 1 + 4 << 2 + 4 * 4 << true << 400;
  QTest::newRow("index 0 below the equator") << -0.5 << 0.0 << 150.0 << QStringList{"S0.5°"}
                                             << QStringList{"W1°", "E0°", "E1°"} << 1 + 3 << 2 + 3 * 4 << false << 400;
  // Index 1: only the half degree between the degrees.
  QTest::newRow("index 1") << 47.25 << 11.0 << 350.0 << QStringList{"N47°", "N47.5°"}
                           << QStringList{"E9°", "E10°", "E11°", "E12°"} << 1 + 4 << 0 << false << 400;
  // Index 2 and 3: 2 and 4 degrees apart, nothing in between.
  QTest::newRow("index 2") << 47.0 << 11.0 << 700.0 << QStringList{"N47°"}
                           << QStringList{"E8°", "E10°", "E12°"} << 0 << 0 << false << 400;
  QTest::newRow("index 3") << 47.0 << 11.0 << 1200.0 << QStringList{"N48°"}
                           << QStringList{"E6°", "E10°", "E14°"} << 0 << 0 << false << 400;
  // Narrower than the sampling step of the parallels: a parallel with one
  // visible sample is neither drawn nor labelled.
  QTest::newRow("one sample per parallel") << 46.5 << 11.0 << 150.0 << QStringList{}
                                           << QStringList{"E9°", "E10°", "E11°", "E12°"} << 4 << 4 * 4 << true << 40;
}

void TestMapGrid::grid()
{
  QFETCH(double, latitude);
  QFETCH(double, longitude);
  QFETCH(double, scale);
  QFETCH(QStringList, parallelLabels);
  QFETCH(QStringList, meridianLabels);
  QFETCH(int, dashed);
  QFETCH(int, dotted);
  QFETCH(bool, cylindric);
  QFETCH(int, width);
  const QSize viewSize(width, ViewSize.height());

  const std::unique_ptr<PaintRecorder> recorded = drawnGrid(cylindric, latitude, longitude, scale, viewSize);
  const PaintRecorder &device = *recorded;

  // Parallel labels stand at the left edge, meridian labels along the top.
  QStringList left, top;
  for (const PaintRecorder::Text &text : device.texts) {
    if (text.position.x() == 5)
      left << text.text;
    else if (text.position.y() == 15)
      top << text.text;
    else
      QFAIL(qPrintable("label off its place: " + text.text));
  }
  QCOMPARE(sorted(left), sorted(parallelLabels));
  QCOMPARE(sorted(top), sorted(meridianLabels));
  QCOMPARE(device.linesWithStyle(Qt::DashLine).size(), dashed);
  QCOMPARE(device.linesWithStyle(Qt::DotLine).size(), dotted);

  for (const PaintRecorder::Line &line : device.lines) {
    QCOMPARE(line.pen.color(), QColor(Qt::black));
    QCOMPARE(line.pen.width(), 1);
    // Parallels reach both edges of the view.
    if (line.points.size() > 2) {
      QCOMPARE(line.points.first().x(), 0.0);
      QCOMPARE(line.points.last().x(), double(viewSize.width()));
    }
  }
}

// Near the poles the view reaches beyond 90 degrees, and at the date line
// beyond 180: the grid goes on across the date line, its labels name real
// parallels and meridians.
void TestMapGrid::gridAtTheEdges_data()
{
  QTest::addColumn<bool>("cylindric");
  QTest::addColumn<double>("latitude");
  QTest::addColumn<double>("longitude");
  QTest::addColumn<double>("scale");
  QTest::addColumn<QStringList>("parallelLabels");
  QTest::addColumn<QStringList>("meridianLabels");

  // 400 pixels of 150 m are 0.84 degrees of longitude at 50 degrees.
  const QStringList east{"E178°", "E179°", "E180°", "W179°"};
  const QStringList west{"E179°", "W180°", "W179°", "W178°"};
  QTest::newRow("lambert 179.9 E") << false << 50.0 << 179.9 << 150.0 << QStringList{"N50°"} << east;
  QTest::newRow("lambert 179.9 W") << false << 50.0 << -179.9 << 150.0 << QStringList{"N50°"} << west;
  QTest::newRow("cylinder 179.9 E") << true << 50.0 << 179.9 << 150.0 << QStringList{"N50°"} << east;
  QTest::newRow("cylinder 179.9 W") << true << 50.0 << -179.9 << 150.0 << QStringList{"N50°"} << west;
  // 150 pixels of 1000 m reach 1.35 degrees beyond 89.9, past the pole.
  QTest::newRow("cylinder north pole") << true << 89.9 << 0.0 << 1000.0 << QStringList{"N89°"}
                                       << QStringList{"W3°", "W1°", "E1°", "E3°"};
  // At 500 m the half-degree parallels beyond the poles would be labelled.
  const QStringList meridians{"W2°", "W1°", "E0°", "E1°", "E2°"};
  QTest::newRow("cylinder north pole, index 1") << true << 89.9 << 0.0 << 500.0
                                                << QStringList{"N89.5°", "N90°"} << meridians;
  // The cone's apex lies beyond the pole: what lies between has no latitude
  // of its own and counts as the pole. The cone squeezes the meridians there,
  // so the view reaches down to 84 degrees.
  QTest::newRow("lambert north pole")
    << false << 89.9 << 0.0 << 1000.0 << QStringList{"N84°", "N86°", "N88°", "N90°"}
    << QStringList{"W10°", "W8°", "W6°", "W4°", "W2°", "E0°", "E2°", "E4°", "E6°", "E8°", "E10°"};
  QTest::newRow("cylinder south pole, index 1") << true << -89.9 << 0.0 << 500.0
                                                << QStringList{"S90°", "S89.5°"} << meridians;
}

void TestMapGrid::gridAtTheEdges()
{
  QFETCH(bool, cylindric);
  QFETCH(double, latitude);
  QFETCH(double, longitude);
  QFETCH(double, scale);
  QFETCH(QStringList, parallelLabels);
  QFETCH(QStringList, meridianLabels);

  const std::unique_ptr<PaintRecorder> recorded = drawnGrid(cylindric, latitude, longitude, scale, ViewSize);
  const PaintRecorder &device = *recorded;

  QStringList left, top;
  for (const PaintRecorder::Text &text : device.texts)
    (text.position.x() == 5 ? left : top) << text.text;
  QCOMPARE(sorted(left), sorted(parallelLabels));
  QCOMPARE(sorted(top), sorted(meridianLabels));

  // Every labelled parallel is drawn across the view.
  int parallels = 0;
  for (const PaintRecorder::Line &line : device.linesWithStyle(Qt::SolidLine))
    parallels += line.points.size() > 2 ? 1 : 0;
  QVERIFY(parallels >= 1);
}

void TestMapGrid::scaleBar_data()
{
  QTest::addColumn<int>("unit");
  QTest::addColumn<double>("scale");
  QTest::addColumn<QString>("label");
  QTest::addColumn<int>("length");

  QTest::newRow("km 19") << int(Distance::Kilometers) << 19.0 << "1 Km" << 53;
  // Metres and feet show kilometre bars in their own unit.
  QTest::newRow("ft 19") << int(Distance::Feet) << 19.0 << "3281 ft" << 53;
  QTest::newRow("m 240") << int(Distance::Meters) << 240.0 << "25000 m" << 104;
  QTest::newRow("km 474.9") << int(Distance::Kilometers) << 474.9 << "25 Km" << 53;
  QTest::newRow("km 475") << int(Distance::Kilometers) << 475.0 << "50 Km" << 105;
  QTest::newRow("km 1000") << int(Distance::Kilometers) << 1000.0 << "100 Km" << 100;
  QTest::newRow("SM 29.9") << int(Distance::StatuteMiles) << 29.9 << "1 M." << 54;
  QTest::newRow("SM 1000") << int(Distance::StatuteMiles) << 1000.0 << "60 M." << 97;
  QTest::newRow("NM 54") << int(Distance::NauticalMiles) << 54.0 << "1 nM." << 34;
  QTest::newRow("NM 1000") << int(Distance::NauticalMiles) << 1000.0 << "50 nM." << 93;
}

void TestMapGrid::scaleBar()
{
  QFETCH(int, unit);
  QFETCH(double, scale);
  QFETCH(QString, label);
  QFETCH(int, length);

  Distance::setUnit(unit);
  PaintRecorder device(ViewSize);
  {
    QPainter painter(&device);
    MapGrid::drawScale(painter, ViewSize, scale);
  }

  const int h = ViewSize.height();
  QCOMPARE(device.textList(), QStringList{label});
  QCOMPARE(device.lines.size(), 3);
  const QPolygonF bar = device.lines.first().points;
  QCOMPARE(bar, (QPolygonF{QPointF(5, h - 5), QPointF(length + 5, h - 5)}));
  QCOMPARE(device.lines.at(2).points, (QPolygonF{QPointF(length + 5, h - 9), QPointF(length + 5, h - 1)}));
  QCOMPARE(device.lines.first().pen.width(), 3);
  // The label stands above the ticks.
  QVERIFY(device.texts.first().position.y() < h - 9);
}

void TestMapGrid::scaleRatioText_data()
{
  QTest::addColumn<int>("dpi");
  QTest::addColumn<int>("scale");
  QTest::addColumn<QString>("text");

  QTest::newRow("200 m at 96 dpi") << 96 << 200 << "1:755906";
  QTest::newRow("100 m at 72 dpi") << 72 << 100 << "1:283465";
  QTest::newRow("5 m at 96 dpi") << 96 << 5 << "1:18898";
  QTest::newRow("large scale") << 96 << 3000000 << "1:11338582677";
  QTest::newRow("1 dpi") << 1 << 1 << "1:39";
  QTest::newRow("no resolution") << 0 << 200 << "";
  QTest::newRow("negative resolution") << -96 << 200 << "";
}

void TestMapGrid::scaleRatioText()
{
  QFETCH(int, dpi);
  QFETCH(int, scale);
  QFETCH(QString, text);

  DpiWidget widget(dpi);
  QCOMPARE(Map::scaleRatioText(&widget, scale), text);
  QCOMPARE(Map::scaleRatioText(nullptr, scale), QString());
}

TEVRA_TEST_MAIN(TestMapGrid)
#include "tst_mapgrid.moc"
