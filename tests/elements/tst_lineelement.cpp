/*
 * Tests line and area elements: how the type decides between line and area, the info text, and
 * drawing on screen and on paper. Drawing tests write colours, widths and border flags to the
 * global settings, let the config read them, choose a scale and then sample pixels of a rendered
 * image. The order counts: settings have no effect before slotReadConfig(), and outlines made from
 * pixels fit only the matrix that is current when they are made. Printing uses a matrix and
 * settings of its own, which the last two tests keep apart from the screen's.
 */
#include "elements/lineelement.h"

#include "base/globalsettings.h"
#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"
#include "testenv.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// Side of the view, the page and the images; a column that was not drawn on therefore has exactly
// 200 white pixels.
constexpr int ImageSize = 200;

// One scale inside each of the four scale ranges of the default borders
// (200, 500, 1000 m per pixel).
constexpr double ScaleAt[4] = {100.0, 300.0, 700.0, 1200.0};

const QRgb White = qRgb(255, 255, 255);

} // namespace

// Drawing depends on three shared things: the global settings, the config that reads them and the
// matrix that sets the scale. init() and cleanup() renew all of them, so each test and data row
// starts from the defaults.
class TestLineElement : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void isAreaByType_data();
  void isAreaByType();
  void defaultElement();
  void emptyOutlineIsNeverDrawn();
  void infoString_data();
  void infoString();
  void infoStringEscapesTheName();

  void borderFlagPerScaleIndex_data();
  void borderFlagPerScaleIndex();
  void penColourAtSampledPixels();
  void outsideTheViewIsNotDrawn();
  void lakeIsFilledSolid();
  void cityHasNoOutline();
  void wideHighwayGetsWhiteCentreLine_data();
  void wideHighwayGetsWhiteCentreLine();
  void printDrawsOutsideTheScreenView();
  void printHonoursPrintBorder();

private:
  // Scale index 0 to 3 or -1 for the current one; rebuilds the matrices.
  void setScaleIndex(int index);
  // Map coordinates of a widget pixel at the current matrix.
  QPoint mapPoint(int x, int y) const { return matrix->invertToMap(QPoint(x, y)); }
  QPolygon mapPolygon(const QList<QPoint> &pixels) const;
  QImage render(LineElement &element, bool *drawn = nullptr) const;
  // Pixels of the column x with the given colour, top to bottom.
  static QList<int> rowsOfColour(const QImage &image, int x, QRgb colour);

  std::unique_ptr<MapMatrix> matrix;
  std::unique_ptr<MapConfig> config;
};

// The signals are connected before the matrix is first set up, since a value emitted earlier would
// never reach the config. Settings are cleared first, so slotReadConfig() yields the defaults, and
// scale index 0 is in force when a test begins.
void TestLineElement::init()
{
  globalSettings->clear();
  matrix = std::make_unique<MapMatrix>();
  config = std::make_unique<MapConfig>();
  connect(matrix.get(), &MapMatrix::displayMatrixValues, config.get(),
          &MapConfig::slotSetMatrixValues);
  connect(matrix.get(), &MapMatrix::printMatrixValues, config.get(),
          &MapConfig::slotSetPrintMatrixValues);
  matrix->slotInitMatrix();
  matrix->setMapCenter(WGSPoint(28200000, 4800000));
  config->slotReadConfig();
  BaseMapElement::setMapGlobals(matrix.get(), config.get());
  setScaleIndex(0);
}

// The shared pointers are withdrawn before their objects are destroyed. Clearing the settings
// keeps keys such as a hidden border from leaking into the next test.
void TestLineElement::cleanup()
{
  BaseMapElement::setMapGlobals(nullptr, nullptr);
  config.reset();
  matrix.reset();
  globalSettings->clear();
}

// Takes an index from 0 to 3; index 2, for example, sets 700 m per pixel, between the borders 500
// and 1000. Call it before building outlines with mapPolygon(), because those depend on the new
// matrix. The check confirms that the scale fell into the intended range.
void TestLineElement::setScaleIndex(int index)
{
  matrix->slotSetScale(ScaleAt[index]);
  matrix->createMatrix(QSize(ImageSize, ImageSize));
  QCOMPARE(matrix->getScaleIndex(), index);
}

// Lets a test say where on the image an element should appear: drawing maps the points forward
// again and lands on these pixels, give or take rounding.
QPolygon TestLineElement::mapPolygon(const QList<QPoint> &pixels) const
{
  QPolygon polygon;
  for (const QPoint &p : pixels)
    polygon << mapPoint(p.x(), p.y());
  return polygon;
}

// Draws on white with a plain painter, so pen and brush must come from the element itself. The
// result of drawMapElement() is passed on only if drawn is not null.
QImage TestLineElement::render(LineElement &element, bool *drawn) const
{
  QImage image(ImageSize, ImageSize, QImage::Format_RGB32);
  image.fill(White);
  QPainter painter(&image);
  const bool result = element.drawMapElement(&painter);
  painter.end();
  if (drawn)
    *drawn = result;
  return image;
}

// Used mainly with white: a size equal to the image height means the column was left untouched.
QList<int> TestLineElement::rowsOfColour(const QImage &image, int x, QRgb colour)
{
  QList<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixel(x, y) == colour)
      rows << y;
  }
  return rows;
}

// Only lakes, glaciers, cities, pack ice and forests count as areas here. An airspace class is
// listed as a non-area, although airspaces are closed shapes.
void TestLineElement::isAreaByType_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("area");
  QTest::newRow("road") << int(MapElementType::Road) << false;
  QTest::newRow("river") << int(MapElementType::River) << false;
  QTest::newRow("temporary river") << int(MapElementType::RiverTemporary) << false;
  QTest::newRow("highway") << int(MapElementType::Highway) << false;
  QTest::newRow("isoline") << int(MapElementType::Isoline) << false;
  QTest::newRow("airspace class") << int(MapElementType::AirC) << false;
  QTest::newRow("lake") << int(MapElementType::Lake) << true;
  QTest::newRow("temporary lake") << int(MapElementType::LakeTemporary) << true;
  QTest::newRow("glacier") << int(MapElementType::Glacier) << true;
  QTest::newRow("city") << int(MapElementType::City) << true;
  QTest::newRow("pack ice") << int(MapElementType::PackIce) << true;
  QTest::newRow("forest") << int(MapElementType::Forest) << true;
}

// The three points span x from -4 to 30 and y from -5 to 20, and the bounds must include both
// extremes. The other constructor arguments are checked as well; the country "ch" is stored in
// upper case.
void TestLineElement::isAreaByType()
{
  QFETCH(int, type);
  QFETCH(bool, area);

  const QPolygon outline{QPoint(10, 20), QPoint(30, -5), QPoint(-4, 8)};
  const LineElement element("x", type, outline, true, 17, "ch");
  QCOMPARE(element.isArea, area);
  QCOMPARE(element.outline, outline);
  QCOMPARE(element.outlineBounds, QRect(QPoint(-4, -5), QPoint(30, 20)));
  QVERIFY(element.getTileFlag());
  QCOMPARE(element.getSectionID(), 17);
  QCOMPARE(element.getCountry(), QStringLiteral("CH"));
}

void TestLineElement::defaultElement()
{
  const LineElement element;
  QVERIFY(element.outline.isEmpty());
  // The same corners as a default QRect, so an element without points has null bounds.
  QCOMPARE(element.outlineBounds, QRect(QPoint(0, 0), QPoint(-1, -1)));
  QVERIFY(!element.getTileFlag());
  QVERIFY(!element.isArea);
  QCOMPARE(element.getName(), QStringLiteral("???"));
}

// drawn starts as true, so the false must come from drawMapElement(). The white column through the
// middle confirms that nothing was painted there.
void TestLineElement::emptyOutlineIsNeverDrawn()
{
  LineElement element("empty", int(MapElementType::Road), QPolygon());
  QVERIFY(!element.isVisible());
  bool drawn = true;
  const QImage image = render(element, &drawn);
  QVERIFY(!drawn);
  QCOMPARE(rowsOfColour(image, ImageSize / 2, White).size(), ImageSize);
}

// Only the city type gets a label; other types show the bare name, and an empty name leaves an
// empty body.
void TestLineElement::infoString_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("html");
  QTest::newRow("city") << int(MapElementType::City) << "Bern"
                        << "<html><b>City:</b> Bern</html>";
  QTest::newRow("river") << int(MapElementType::River) << "Aare" << "<html>Aare</html>";
  QTest::newRow("lake without name") << int(MapElementType::Lake) << "" << "<html></html>";
}

void TestLineElement::infoString()
{
  QFETCH(int, type);
  QFETCH(QString, name);
  QFETCH(QString, html);

  LineElement element(name, type, QPolygon{QPoint(0, 0), QPoint(1, 1)});
  QCOMPARE(element.getInfoString(), html);

  QTextDocument document;
  document.setHtml(element.getInfoString());
  // The plain text after parsing must match as well, so the markup adds nothing visible beyond the
  // city label.
  QCOMPARE(document.toPlainText(),
           type == int(MapElementType::City) ? "City: " + name : name);
}

// The name contains an image tag, a bare ampersand, a closing tag that would end the label's bold
// early and an opening one. The raw string is checked first, then what QTextDocument makes of it.
void TestLineElement::infoStringEscapesTheName()
{
  const QString name = "<img src=\"/etc/passwd\">A & B</b><i>x";
  LineElement city(name, int(MapElementType::City), QPolygon{QPoint(0, 0)});
  const QString html = city.getInfoString();

  QVERIFY(!html.contains("<img"));
  QVERIFY(!html.contains("<i>"));
  QTextDocument document;
  document.setHtml(html);
  // The name comes out as the text it is, nothing is interpreted.
  QCOMPARE(document.toPlainText(), "City: " + name);
  // toHtml() writes the parsed document out again, so a real image would reappear as a tag, while
  // escaped text stays escaped.
  QVERIFY(!document.toHtml().contains("<img"));

  LineElement river(name, int(MapElementType::River), QPolygon{QPoint(0, 0)});
  document.setHtml(river.getInfoString());
  QCOMPARE(document.toPlainText(), name);
}

// One row for each scale index, so each border flag is switched off once while the other three
// stay on.
void TestLineElement::borderFlagPerScaleIndex_data()
{
  QTest::addColumn<int>("hiddenAt");
  for (int i = 0; i < 4; ++i)
    QTest::addRow("switched off at index %d", i) << i;
}

void TestLineElement::borderFlagPerScaleIndex()
{
  QFETCH(int, hiddenAt);

  // Setting keys count from 1 and scale indexes from 0: hiddenAt 2 switches off Border3.
  globalSettings->setValue(QStringLiteral("/Map/Road/Border%1").arg(hiddenAt + 1), false);
  for (int level = 1; level <= 4; ++level) {
    // All four levels get the same colour and width, so the border flag is the only thing that can
    // make a difference between the scales.
    globalSettings->setValue(QStringLiteral("/Map/Road/Color%1").arg(level), "#123456");
    globalSettings->setValue(QStringLiteral("/Map/Road/PenSize%1").arg(level), 3);
  }
  config->slotReadConfig();

  for (int index = 0; index < 4; ++index) {
    setScaleIndex(index);
    // Built anew for each index, because the map coordinates of pixel (100, 10) change with the
    // scale.
    LineElement road("", int(MapElementType::Road),
                     mapPolygon({QPoint(100, 10), QPoint(100, 190)}));
    bool drawn = false;
    const QImage image = render(road, &drawn);
    const bool expected = index != hiddenAt;
    QCOMPARE(drawn, expected);
    // Return value and pixel must agree: a hidden road returns false and leaves its column white.
    QCOMPARE(image.pixel(100, 100) == qRgb(0x12, 0x34, 0x56), expected);
    if (!expected)
      QCOMPARE(rowsOfColour(image, 100, White).size(), ImageSize);
  }
}

void TestLineElement::penColourAtSampledPixels()
{
  // A different colour at each scale index: the pen of the current index is
  // the one drawn.
  const QStringList colours{"#ff0000", "#00ff00", "#0000ff", "#804020"};
  for (int level = 1; level <= 4; ++level) {
    // Level 1 belongs to scale index 0, so the list is read at level - 1; the loop below expects
    // colours[index] at the same scale.
    globalSettings->setValue(QStringLiteral("/Map/Rail/Color%1").arg(level),
                             colours[level - 1]);
    globalSettings->setValue(QStringLiteral("/Map/Rail/PenSize%1").arg(level), 3);
    globalSettings->setValue(QStringLiteral("/Map/Rail/PenStyle%1").arg(level),
                             int(Qt::SolidLine));
  }
  config->slotReadConfig();

  for (int index = 0; index < 4; ++index) {
    setScaleIndex(index);
    LineElement rail("", int(MapElementType::Railway),
                     mapPolygon({QPoint(20, 100), QPoint(180, 100)}));
    const QImage image = render(rail);
    const QRgb colour = QColor::fromString(colours[index]).rgb();
    for (int x : {40, 100, 160}) {
      const QList<QRgb> column{image.pixel(x, 99), image.pixel(x, 100), image.pixel(x, 101)};
      QVERIFY2(column.count(colour) >= 2,
               qPrintable(QStringLiteral("index %1, x %2").arg(index).arg(x)));
    }
    // Away from the line nothing is drawn.
    QCOMPARE(image.pixel(100, 20), White);
    QCOMPARE(image.pixel(100, 180), White);
  }
}

// Pixels 1000 to 1100 are far beyond the 200 pixel view, so the element must report that it is
// invisible and refuse to draw.
void TestLineElement::outsideTheViewIsNotDrawn()
{
  LineElement road("", int(MapElementType::Road),
                   mapPolygon({QPoint(1000, 1000), QPoint(1100, 1100)}));
  QVERIFY(!road.isVisible());
  bool drawn = true;
  render(road, &drawn);
  QVERIFY(!drawn);
}

void TestLineElement::lakeIsFilledSolid()
{
  // Lakes take their colours from the river settings. The configured brush is a diagonal hatch,
  // and the check after reading confirms that the config really returns it; a solid lake is
  // therefore the element's own doing.
  globalSettings->setValue("/Map/River/BrushColor1", "#2040c0");
  globalSettings->setValue("/Map/River/BrushStyle1", int(Qt::BDiagPattern));
  globalSettings->setValue("/Map/River/Color1", "#2040c0");
  config->slotReadConfig();
  QCOMPARE(config->getDrawBrush(int(MapElementType::Lake)).style(), Qt::BDiagPattern);

  LineElement lake("Lake", int(MapElementType::Lake),
                   mapPolygon({QPoint(40, 40), QPoint(160, 40), QPoint(160, 160),
                               QPoint(40, 160)}));
  bool drawn = false;
  const QImage image = render(lake, &drawn);
  QVERIFY(drawn);
  const QRgb blue = qRgb(0x20, 0x40, 0xc0);
  // Samples 12 by 12 points from 60 to 137, well inside the outline. A hatch would leave white
  // pixels among them.
  for (int y = 60; y <= 140; y += 7) {
    for (int x = 60; x <= 140; x += 7)
      QCOMPARE(image.pixel(x, y), blue);
  }
  QCOMPARE(image.pixel(10, 10), White);
}

// Pen and brush get different colours, so that a stroked outline can be told from the fill. The
// wide red pen is configured but must not be used for a city.
void TestLineElement::cityHasNoOutline()
{
  globalSettings->setValue("/Map/City/Color1", "#ff0000");
  globalSettings->setValue("/Map/City/PenSize1", 9);
  globalSettings->setValue("/Map/City/BrushColor1", "#ffff00");
  globalSettings->setValue("/Map/City/BrushStyle1", int(Qt::SolidPattern));
  config->slotReadConfig();

  LineElement city("Bern", int(MapElementType::City),
                   mapPolygon({QPoint(50, 50), QPoint(150, 50), QPoint(150, 150),
                               QPoint(50, 150)}));
  const QImage image = render(city);
  const QRgb red = qRgb(255, 0, 0);
  const QRgb yellow = qRgb(255, 255, 0);
  QCOMPARE(image.pixel(100, 100), yellow);
  // A 9-pixel pen would paint red around the edges: no red anywhere.
  for (int y = 0; y < ImageSize; ++y) {
    for (int x = 0; x < ImageSize; ++x) {
      if (image.pixel(x, y) == red)
        QFAIL(qPrintable(QStringLiteral("red outline pixel at %1, %2").arg(x).arg(y)));
    }
  }
  // Outside the area (beyond where a wide pen would reach) stays white.
  QCOMPARE(image.pixel(100, 45), White);
  // A 9 pixel pen centred on the edge at 50 reaches about 4 pixels outwards, to 46, so 45 is white
  // in either case.
  QCOMPARE(image.pixel(45, 100), White);
}

// The limit lies between 4 and 5 pixels: a highway has to be wider than 4 to get the centre line.
void TestLineElement::wideHighwayGetsWhiteCentreLine_data()
{
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("centreLine");
  QTest::newRow("5 pixels") << 5 << true;
  QTest::newRow("8 pixels") << 8 << true;
  QTest::newRow("exactly 4 pixels") << 4 << false;
  QTest::newRow("2 pixels") << 2 << false;
}

// The highway runs straight down at column 100, and row 100 is about halfway along it, away from
// the line ends.
void TestLineElement::wideHighwayGetsWhiteCentreLine()
{
  QFETCH(int, width);
  QFETCH(bool, centreLine);

  globalSettings->setValue("/Map/Highway/Color1", "#c00000");
  globalSettings->setValue("/Map/Highway/PenSize1", width);
  globalSettings->setValue("/Map/Highway/PenStyle1", int(Qt::SolidLine));
  config->slotReadConfig();

  LineElement highway("", int(MapElementType::Highway),
                      mapPolygon({QPoint(100, 10), QPoint(100, 190)}));
  const QImage image = render(highway);
  const QRgb red = qRgb(0xc0, 0, 0);

  // Along a row across the vertical line: red pixels, and with the centre
  // line a white one between them.
  QList<int> redColumns;
  for (int x = 80; x <= 120; ++x) {
    if (image.pixel(x, 100) == red)
      redColumns << x;
  }
  QVERIFY(!redColumns.isEmpty());
  bool whiteBetween = false;
  // Looks only between the outermost red columns, so the white background on both sides is not
  // mistaken for the centre line. With a single red column the loop does not run and the result
  // stays false.
  for (int x = redColumns.first() + 1; x < redColumns.last(); ++x) {
    if (image.pixel(x, 100) == White)
      whiteBetween = true;
  }
  QCOMPARE(whiteBetween, centreLine);
}

// Print colour, width and style have their own keys, so a green pixel also shows that the screen
// pen was not used.
void TestLineElement::printDrawsOutsideTheScreenView()
{
  globalSettings->setValue("/Map/Road/PrintColor1", "#008000");
  globalSettings->setValue("/Map/Road/PrintPenSize1", 3);
  globalSettings->setValue("/Map/Road/PrintPenStyle1", int(Qt::SolidLine));
  config->slotReadConfig();

  // A small screen view and a large page at the same scale: the road lies on
  // the page but outside the view.
  matrix->slotSetScale(50.0);
  // The view is 40 pixels wide and the page 200 at the same scale, so the page covers five times
  // the distance in each direction. The offset of 800 is in projected map units, not pixels.
  matrix->createMatrix(QSize(40, 40));
  const QPoint centre = matrix->invertToMap(QPoint(20, 20));
  matrix->createPrintMatrix(50.0, QSize(ImageSize, ImageSize));
  const QPolygon outline{centre + QPoint(800, -1000), centre + QPoint(800, 1000)};
  LineElement road("", int(MapElementType::Road), outline);
  // Confirms the premise: printing must not depend on isVisible(), which judges by the screen
  // view.
  QVERIFY(!road.isVisible());

  QImage page(ImageSize, ImageSize, QImage::Format_RGB32);
  page.fill(White);
  QPainter painter(&page);
  road.printMapElement(&painter, false);
  painter.end();

  const QPolygon printed = matrix->print(outline);
  const QPoint middle = (printed.at(0) + printed.at(1)) / 2;
  // The expected spot is computed with the print matrix. It has to lie on the page before it is
  // read, since QImage::pixel() gives no valid colour outside the image.
  QVERIFY(QRect(0, 0, ImageSize, ImageSize).contains(middle));
  QCOMPARE(page.pixel(middle), qRgb(0, 0x80, 0));
}

void TestLineElement::printHonoursPrintBorder()
{
  // The print border is a separate key from the screen's Border1, which keeps its default here.
  globalSettings->setValue("/Map/Road/PrintBorder1", false);
  config->slotReadConfig();
  matrix->createPrintMatrix(50.0, QSize(ImageSize, ImageSize));

  // The inverse print matrix places the road on page column 100, in plain sight, so only the
  // border setting can keep it off the paper.
  LineElement road("", int(MapElementType::Road),
                   matrix->getPrintMatrix().inverted().map(
                       QPolygon{QPoint(100, 10), QPoint(100, 190)}));
  QImage page(ImageSize, ImageSize, QImage::Format_RGB32);
  page.fill(White);
  QPainter painter(&page);
  road.printMapElement(&painter, false);
  painter.end();
  QCOMPARE(rowsOfColour(page, 100, White).size(), ImageSize);
}

TEVRA_TEST_MAIN(TestLineElement)
#include "tst_lineelement.moc"
