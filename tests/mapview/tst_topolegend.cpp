/*
 * Tests the elevation legend: its row texts and colours, and how an elevation sent to
 * slotSelectElevation() ends up as one framed row. Levels run from 0, the water row at the bottom,
 * to 50 at the top, and an elevation selects the level whose lower bound it equals. The last case
 * writes tile files and connects the map's elevation signal to the legend, so that mouse moves
 * drive the selection.
 */
#include "mapview/topolegend.h"

#include "mapevents.h"
#include "mapview/map.h"
#include "mapwidgetfixture.h"
#include "testenv.h"
#include "tilewriter.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

constexpr int ViewTile = 3875; // 46 to 48 N, 10 to 12 E

// Reads the selection from the frames instead of selectedLevel(), so a frame left behind on an
// earlier row shows up as a second entry.
QList<int> framedLevels(const TopoLegend &legend)
{
  QList<int> framed;
  for (int level = 0; level < TopoLegend::LevelCount; ++level)
    if (legend.row(level)->frameStyle() == (QFrame::Panel | QFrame::Sunken))
      framed << level;
  return framed;
}

// The row's rectangle is mapped into viewport coordinates, where scrolling shifts it; a partly
// visible row counts as in view.
bool rowInView(const TopoLegend &legend, int level)
{
  const auto *area = legend.findChild<QScrollArea *>();
  const QLabel *row = legend.row(level);
  const QRect inViewport(row->mapTo(area->viewport(), QPoint(0, 0)), row->size());
  return area->viewport()->rect().intersects(inViewport);
}

} // namespace

class TestTopoLegend : public QObject
{
  Q_OBJECT

private slots:
  void rows();
  void selection_data();
  void selection();
  void hiddenLegendSelectsNothing();
  void colourUpdate();
  void levelUnderTheMouse();
};

// One row per level, the highest at the top, each in its level's colour.
void TestTopoLegend::rows()
{
  MapWidgetFixture f;
  TopoLegend legend;
  const QList<QLabel *> labels = legend.findChildren<QLabel *>();
  QCOMPARE(labels.size(), 51);
  QCOMPARE(labels.first()->text(), QString(">= 8750 m"));
  QCOMPARE(labels.at(1)->text(), QString("8500 - 8750 m"));
  QCOMPARE(labels.last()->text(), QString("< 0 m (water)"));
  QCOMPARE(legend.row(1)->text(), QString("0 - 10 m"));
  QCOMPARE(legend.row(9)->text(), QString("250 - 300 m"));
  QCOMPARE(legend.row(19)->text(), QString("1000 - 1250 m"));
  for (int level = 0; level < TopoLegend::LevelCount; ++level) {
    // Labels are found top row first, so the index runs against the level: level 50 is label 0,
    // level 0 is label 50.
    QCOMPARE(legend.row(level), labels.at(50 - level));
    QCOMPARE(legend.row(level)->palette().color(QPalette::Window), f.config->getIsoColor(level));
    QVERIFY(legend.row(level)->autoFillBackground());
  }
  QVERIFY(legend.minimumWidth() >= 180 && legend.maximumWidth() <= 200);
}

void TestTopoLegend::selection_data()
{
  QTest::addColumn<QList<int>>("elevations");
  QTest::addColumn<int>("selected");

  QTest::newRow("250") << QList<int>{250} << 9;
  QTest::newRow("250 then 300") << QList<int>{250, 300} << 10;
  // 260 lies within 250 - 300 but is no lower bound: it neither selects level 9 nor keeps the
  // earlier selection, and level 0 is framed.
  QTest::newRow("not a bound") << QList<int>{250, 260} << 0;
  QTest::newRow("no contour") << QList<int>{1500, -1} << 0;
  QTest::newRow("water bound -1 after 0") << QList<int>{0, -1} << 0;
  QTest::newRow("zero") << QList<int>{0} << 1;
  QTest::newRow("top") << QList<int>{8750} << 50;
  QTest::newRow("same twice") << QList<int>{450, 450} << 13;
  // Cut to 16 bits this would be 250 and select level 9; it has to count as an unknown elevation.
  QTest::newRow("beyond 16 bits") << QList<int>{65536 + 250} << 0;
}

// The level of the bound under the mouse is framed, one row at a time, and
// scrolled into view.
void TestTopoLegend::selection()
{
  QFETCH(QList<int>, elevations);
  QFETCH(int, selected);

  MapWidgetFixture f;
  TopoLegend legend;
  // 51 rows can't all fit into 200 pixels, so a selected row may need scrolling to come into view.
  legend.resize(190, 200);
  legend.show();
  QVERIFY(QTest::qWaitForWindowExposed(&legend));
  // -1 stands for no selection yet, as 0 is a real level.
  QCOMPARE(legend.selectedLevel(), -1);
  QVERIFY(framedLevels(legend).isEmpty());

  for (int elevation : elevations)
    legend.slotSelectElevation(elevation);
  QCOMPARE(legend.selectedLevel(), selected);
  QCOMPARE(framedLevels(legend), QList<int>{selected});
  QVERIFY(rowInView(legend, selected));
}

void TestTopoLegend::hiddenLegendSelectsNothing()
{
  MapWidgetFixture f;
  TopoLegend legend;
  legend.show();
  legend.slotSelectElevation(250);
  legend.hide();
  // Would move the selection to level 10 if the legend were visible.
  legend.slotSelectElevation(300);
  QCOMPARE(legend.selectedLevel(), 9);
  QCOMPARE(framedLevels(legend), QList<int>{9});
}

void TestTopoLegend::colourUpdate()
{
  MapWidgetFixture f;
  TopoLegend legend;
  // getIsoColor() hands out a reference, so this changes the configuration itself; the rows keep
  // their old colours until the slot runs.
  f.config->getIsoColor(50) = QColor(1, 2, 3);
  f.config->getIsoColor(7) = QColor(4, 5, 6);
  QVERIFY(legend.row(50)->palette().color(QPalette::Window) != QColor(1, 2, 3));
  legend.slotUpdateElevationColors();
  for (int level = 0; level < TopoLegend::LevelCount; ++level)
    QCOMPARE(legend.row(level)->palette().color(QPalette::Window), f.config->getIsoColor(level));
  QCOMPARE(legend.row(50)->palette().color(QPalette::Window), QColor(1, 2, 3));
}

// The map reports the contour under the pointer, the legend frames its
// level.
void TestTopoLegend::levelUnderTheMouse()
{
  MapWidgetFixture f;
  const QString landscape = QStringLiteral("landscape/");
  QVERIFY(MapWidgetFixture::writeFile(
    landscape + MapContents::tileFileName(ViewTile, 'G'),
    TileWriter('G', ViewTile)
      .contour(450, TileWriter::square(TileWriter::degrees(47.0, 11.0), 0.4))
      .contour(1250, TileWriter::square(TileWriter::degrees(47.0, 11.0), 0.1))
      .bytes()));
  QVERIFY(MapWidgetFixture::writeFile(landscape + MapContents::tileFileName(ViewTile, 'T'),
                                      TileWriter('T', ViewTile).bytes()));
  QVERIFY(MapWidgetFixture::writeFile(landscape + MapContents::tileFileName(ViewTile, 'M'),
                                      TileWriter('M', ViewTile).bytes()));
  f.map->slotRedrawMap();
  TopoLegend legend;
  legend.show();
  QObject::connect(f.map.get(), &Map::elevation, &legend, &TopoLegend::slotSelectElevation);

  MapEvents::move(f.map.get(), QPoint(200, 150));
  // Both squares cover this pixel and the higher contour wins: 1250 is the lower bound of level
  // 20.
  QCOMPARE(legend.selectedLevel(), 20);
  MapEvents::move(f.map.get(), QPoint(200 + 60, 150));
  // 60 pixels to the right is past the small square but still within the large one, so 450 gives
  // level 13.
  QCOMPARE(legend.selectedLevel(), 13);
  MapEvents::move(f.map.get(), QPoint(5, 5));
  QCOMPARE(legend.selectedLevel(), 0);
}

TEVRA_TEST_MAIN(TestTopoLegend)
#include "tst_topolegend.moc"
