/*
 * Draws and prints airspaces, airfields, radio points and single points into images and checks the
 * pixels. A test writes settings if it needs them, lets the fixture's config read them, sets the
 * scale index, builds an element from view pixels turned into map coordinates, draws it and
 * compares the image with one painted directly or with counted colours. The fixture is shared by
 * the helpers and built anew for each row, so no scale or setting carries over. Several tests
 * first make sure that the pictures they compare could differ at all, since two blank images would
 * match as well.
 */
#include "base/globalsettings.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/radiopoint.h"
#include "elements/runway.h"
#include "elements/singlepoint.h"
#include "mapfixture.h"
#include "testenv.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>

#include <memory>
#include <optional>

namespace {

const QSize viewSize(400, 300);
const QPoint centre(200, 150);
// The geographic position the constructors ask for. The tests place their elements by the map
// point that goes with it, so one value serves them all.
const WGSPoint anywhere(29125200, 5364500);

// QRect's bottom() and right() are the last row and column inside the rectangle, hence the <= in
// both loops. The colour is compared with its alpha, so an opaque qRgb() value does not match a
// translucent pixel.
int countPixels(const QImage &image, const QRect &area, QRgb color)
{
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) == color)
        ++count;
  return count;
}

bool hasPixelsOtherThan(const QImage &image, QRgb background)
{
  return countPixels(image, image.rect(), background) != image.width() * image.height();
}

} // namespace

class TestElementDrawing : public QObject
{
  Q_OBJECT

  std::unique_ptr<MapFixture> map;

  // Draws one element into a white image of the view.
  QImage drawn(BaseMapElement &element, bool *result = nullptr)
  {
    // The image must come from the fixture after the scale index is set and the element is built;
    // drawing then stores the element's view position, which the callers read to work out where
    // the picture should be.
    QImage image = map->blankImage();
    QPainter painter(&image);
    const bool wasDrawn = element.drawMapElement(&painter);
    if (result)
      *result = wasDrawn;
    return image;
  }

  // An image of the view with a picture drawn at a widget point.
  QImage expected(const QPixmap &picture, const QPoint &topLeft,
                  const std::optional<QRect> &source = std::nullopt)
  {
    QImage image = map->blankImage();
    QPainter painter(&image);
    if (source)
      painter.drawPixmap(topLeft, picture, *source);
    else
      painter.drawPixmap(topLeft, picture);
    return image;
  }

  // mapPoint() goes back from a view pixel to map coordinates at the scale in force, so the scale
  // index must be set before this is called. The site has no runway; tests that need one append
  // it.
  Airfield airfieldAt(int type, const QPoint &pixel)
  {
    return Airfield("Field", "", "", type, anywhere, map->mapPoint(pixel), 0.0f, 0.0f, "DE", "",
                    false, false, true, 0.0f);
  }

  // The corners are the outermost pixels of the rectangle: QRect(100, 100, 200, 100) gives x from
  // 100 to 299 and y from 100 to 199. As with airfields, the scale index has to be set first.
  Airspace airspaceOver(const QRect &pixels, int type, float upper, int upperType)
  {
    return Airspace("AS", type,
                    map->mapPolygon(QPolygon({pixels.topLeft(), pixels.topRight(),
                                              pixels.bottomRight(), pixels.bottomLeft()})),
                    upper, upperType, 0.0f, AirspaceLimitType::GND, 1, "DE");
  }

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.map, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.map.debug=true"));
  }
  // Runs before every data row, not just once per test. The settings are emptied before the
  // fixture is built, so it cannot pick up what an earlier row has written.
  void init()
  {
    GlobalSettings::get().clear();
    map = std::make_unique<MapFixture>(viewSize);
  }

  // Runs after a failed row too, so a failure does not leave its fixture to the next one.
  void cleanup()
  {
    map.reset();
  }

  // Whether an airspace type is drawn follows its border flag at the current
  // scale index.
  void airspaceFollowsBorderFlag_data()
  {
    QTest::addColumn<int>("scaleIndex");
    QTest::addColumn<bool>("shown");
    QTest::newRow("index 0, shown") << 0 << true;
    QTest::newRow("index 1, hidden") << 1 << false;
    QTest::newRow("index 2, shown") << 2 << true;
    QTest::newRow("index 3, hidden") << 3 << false;
  }

  void airspaceFollowsBorderFlag()
  {
    QFETCH(int, scaleIndex);
    QFETCH(bool, shown);

    // The keys count from 1 and the scale indexes from 0: Border1 belongs to index 0 and Border4
    // to index 3. The flags alternate, so a lookup that is off by one gives the wrong answer in
    // every row.
    globalSettings->setValue("/Map/Airspace-C/Border1", true);
    globalSettings->setValue("/Map/Airspace-C/Border2", false);
    globalSettings->setValue("/Map/Airspace-C/Border3", true);
    globalSettings->setValue("/Map/Airspace-C/Border4", false);
    // The fixture was built before these values were written, so the config has to read the
    // settings again or it would go on with the old ones.
    map->config.slotReadConfig();
    map->setScaleIndex(scaleIndex);
    // Makes sure that the matrix took the index asked for; otherwise the row would test the flag
    // of another scale.
    QCOMPARE(map->matrix.getScaleIndex(), scaleIndex);

    Airspace airspace = airspaceOver(QRect(100, 100, 200, 100), int(MapElementType::AirC), 100.0f,
                                     AirspaceLimitType::FL);
    QImage image = map->blankImage();
    {
      // The inner block ends the painter before the pixels are looked at.
      QPainter painter(&image);
      airspace.drawRegion(&painter, image.rect());
    }
    QCOMPARE(hasPixelsOtherThan(image, qRgb(255, 255, 255)), shown);
  }

  // The fill of a solid airspace brush: translucent by the configured
  // opacity, left out from FL 200 up and at 0 %; a pattern is drawn as it is.
  void airspaceFill_data()
  {
    QTest::addColumn<int>("brushStyle");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<float>("upper");
    QTest::addColumn<int>("upperType");
    QTest::addColumn<QString>("fill");

    // Plain ints, because a value streamed into a row must have exactly the type of its column; an
    // enumerator would be refused.
    const int solid = Qt::SolidPattern;
    const int fl = AirspaceLimitType::FL;
    // The rows with this limit type carry 10000, far above the 200 of the flight level rule, and
    // at 100 % are still filled. The number alone therefore does not decide; its type counts as
    // well.
    const int msl = AirspaceLimitType::MSL;
    QTest::newRow("FL 195, 50 %") << solid << 50 << 195.0f << fl << "translucent";
    QTest::newRow("FL 200, outline only") << solid << 50 << 200.0f << fl << "none";
    QTest::newRow("FL 199.5 rounds to 200") << solid << 50 << 199.5f << fl << "none";
    QTest::newRow("0 %, outline only") << solid << 0 << 10000.0f << msl << "none";
    QTest::newRow("100 %, opaque") << solid << 100 << 10000.0f << msl << "opaque";
    QTest::newRow("pattern at full strength") << int(Qt::CrossPattern) << 50 << 10000.0f << msl
                                              << "pattern";
  }

  void airspaceFill()
  {
    QFETCH(int, brushStyle);
    QFETCH(int, opacity);
    QFETCH(float, upper);
    QFETCH(int, upperType);
    QFETCH(QString, fill);

    globalSettings->setValue("/Map/Airspace-D/Color1", "#ff0000");
    // A pen 3 wide still covers the pixel sampled on the upper edge if the way to map coordinates
    // and back shifts the outline by one.
    globalSettings->setValue("/Map/Airspace-D/PenSize1", 3);
    globalSettings->setValue("/Map/Airspace-D/BrushColor1", "#0000ff");
    globalSettings->setValue("/Map/Airspace-D/BrushStyle1", brushStyle);
    globalSettings->setValue("/Map/Airspace-D/Opacity1", opacity);
    map->config.slotReadConfig();
    map->setScaleIndex(0);

    const QRect area(100, 100, 200, 100);
    Airspace airspace = airspaceOver(area, int(MapElementType::AirD), upper, upperType);
    QImage image = map->blankImage();
    {
      QPainter painter(&image);
      airspace.drawRegion(&painter, image.rect());
      // The fill needs a lower opacity for a while; it must be back at 1.0 here, or whatever is
      // drawn next with this painter would be translucent too.
      QCOMPARE(painter.opacity(), 1.0);
    }

    // The outline is always drawn opaque.
    QCOMPARE(QColor(image.pixel(area.left() + 100, area.top())), QColor(Qt::red));

    // Pulled in by 20 on each side to leave the outline out of the counts. The area spans 100 to
    // 299 by 100 to 199, so 120 to 279 by 120 to 179 remain: 160 * 60 = 9600 pixels.
    const QRect inside = area.adjusted(20, 20, -20, -20);
    const int all = inside.width() * inside.height();
    const int white = countPixels(image, inside, qRgb(255, 255, 255));
    const int blue = countPixels(image, inside, qRgb(0, 0, 255));
    if (fill == "none") {
      QCOMPARE(white, all);
    } else if (fill == "opaque") {
      QCOMPARE(blue, all);
    } else if (fill == "translucent") {
      const QColor mixed(image.pixel(inside.center()));
      // Blue at 50 % over white: red falls from 255 to about 127, while blue is 255 in both
      // colours and stays. The margin of 2 allows for rounding in the blending.
      QVERIFY2(qAbs(mixed.red() - 127) <= 2 && mixed.blue() == 255,
               qPrintable(mixed.name()));
      // All pixels inside must have the colour of the middle one, so the fill is even and nothing
      // was painted twice.
      QCOMPARE(countPixels(image, inside, mixed.rgb()), all);
    } else {
      // Pure blue and pure white must add up to the whole area. A single mixed pixel would show
      // that the 50 % of this row had been applied to the pattern.
      QVERIFY(blue > 0 && white > 0 && blue + white == all);
    }
  }

  // The translucent fill and the opaque outline give the same pixels as
  // drawing the polygon with pen and brush translucent, then the pen opaque
  // over it, whatever the pen and the render hints.
  void airspaceTwoPassPixels_data()
  {
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<int>("penAlpha");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<int>("opacity");

    QTest::newRow("wide solid pen") << false << 255 << 5 << int(Qt::SolidLine) << 40;
    QTest::newRow("thin pen") << false << 255 << 1 << int(Qt::SolidLine) << 40;
    QTest::newRow("dashed pen") << false << 255 << 3 << int(Qt::DashDotLine) << 40;
    QTest::newRow("opaque fill") << false << 255 << 4 << int(Qt::SolidLine) << 100;
    // With this pen both strokes show. Alpha 128 is about 0.5, so the first pass at 40 % covers
    // about 0.2 and the second 0.5, together 1 - 0.8 * 0.5 = 0.6. Leaving out the first stroke
    // would give 0.5; under an opaque pen the difference would be hidden.
    QTest::newRow("translucent pen") << false << 128 << 5 << int(Qt::SolidLine) << 40;
    // Edge pixels are only partly covered here, so even an opaque pen lets the first pass show
    // through at the rim.
    QTest::newRow("antialiased") << true << 255 << 5 << int(Qt::SolidLine) << 40;
  }

  void airspaceTwoPassPixels()
  {
    QFETCH(bool, antialiased);
    QFETCH(int, penAlpha);
    QFETCH(int, penWidth);
    QFETCH(int, penStyle);
    QFETCH(int, opacity);

    // Stored as a QColor, which keeps the alpha; a "#rrggbb" name as in the test above would lose
    // it.
    globalSettings->setValue("/Map/Airspace-D/Color1", QColor(200, 0, 0, penAlpha));
    globalSettings->setValue("/Map/Airspace-D/PenSize1", penWidth);
    globalSettings->setValue("/Map/Airspace-D/PenStyle1", penStyle);
    globalSettings->setValue("/Map/Airspace-D/BrushColor1", "#0000ff");
    globalSettings->setValue("/Map/Airspace-D/BrushStyle1", int(Qt::SolidPattern));
    globalSettings->setValue("/Map/Airspace-D/Opacity1", opacity);
    map->config.slotReadConfig();
    map->setScaleIndex(0);

    // An uneven outline with sharp and flat corners, partly outside the clip.
    const QPolygon pixels({QPoint(60, 40), QPoint(330, 70), QPoint(250, 120), QPoint(390, 280),
                           QPoint(120, 230), QPoint(150, 150), QPoint(20, 200)});
    Airspace airspace("AS", int(MapElementType::AirD), map->mapPolygon(pixels), 100.0f,
                      AirspaceLimitType::FL, 0.0f, AirspaceLimitType::GND, 1, "DE");
    // Covers x from 30 to 369 and y from 30 to 269, so the corners (390, 280) and (20, 200) are
    // cut off. The reference has to use the same rectangle.
    const QRect clip(30, 30, 340, 240);

    // On white, a blue fill leaves the blue channel at 255. On this colour all three channels
    // change, so an error in the blending shows in any of them.
    QImage image = map->blankImage(QColor(240, 230, 200));
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, antialiased);
      airspace.drawRegion(&painter, clip);
    }

    QImage reference = map->blankImage(QColor(240, 230, 200));
    {
      QPainter painter(&reference);
      painter.setRenderHint(QPainter::Antialiasing, antialiased);
      // Taken from the airspace's own outline and not from the pixels above: the way to map
      // coordinates and back may move a corner by one, which would spoil an exact comparison.
      const QPolygon mapped = map->matrix.map(airspace.outline);
      QPen pen = map->config.getDrawPen(int(MapElementType::AirD));
      // The joins must be round here as in the drawn airspace; the sharp corners of the outline
      // would differ otherwise.
      pen.setJoinStyle(Qt::RoundJoin);
      painter.setPen(pen);
      painter.setBrush(map->config.getDrawBrush(int(MapElementType::AirD)));
      painter.setClipRect(clip);
      // First pass: pen and brush both at the configured opacity. The second, without a brush and
      // at full opacity, only strengthens the line. Swapping them would tint the finished outline
      // with the fill.
      painter.setOpacity(opacity / 100.0);
      painter.drawPolygon(mapped, Qt::OddEvenFill);
      painter.setBrush(Qt::NoBrush);
      painter.setOpacity(1.0);
      painter.drawPolygon(mapped, Qt::OddEvenFill);
    }
    // Guards the comparison below: if neither painter had drawn anything, the two images would be
    // equal.
    QVERIFY(image != map->blankImage(QColor(240, 230, 200)));
    QCOMPARE(image, reference);
  }

  void airspaceRegionIsOutlineOnScreen()
  {
    map->setScaleIndex(1);
    const Airspace airspace = airspaceOver(QRect(100, 100, 200, 100), int(MapElementType::AirC),
                                           100.0f, AirspaceLimitType::FL);
    const QPainterPath region = airspace.createRegion();
    QVERIFY(region.contains(QPointF(200, 150)));
    QVERIFY(!region.contains(QPointF(50, 150)));
    const QRectF bounds = region.boundingRect();
    // The rectangle's last column is 299, not 300, and mapping rounds as well, hence the margin of
    // 1.
    QVERIFY(qAbs(bounds.left() - 100) <= 1 && qAbs(bounds.right() - 300) <= 1);
    QVERIFY(qAbs(bounds.top() - 100) <= 1 && qAbs(bounds.bottom() - 200) <= 1);

    // The region kept for the pop-up stays that of the picture it came with
    // when the outline is mapped for another scale before its first test.
    const OutlineRegion shown = airspace.shownRegion();
    map->setScaleIndex(2);
    // A new region follows the new scale, which proves that the outline has really moved; without
    // that the next check would hold for any implementation.
    QVERIFY(airspace.createRegion() != region);
    QVERIFY(shown.path() == region);
    QVERIFY(shown.contains(QPointF(200, 150)));
    QVERIFY(!shown.contains(QPointF(50, 150)));
    // A default-built region has no outline and contains no point, so it can be asked without a
    // check beforehand.
    QVERIFY(!OutlineRegion().contains(QPointF(200, 150)));
  }

  // Frame k of the strip shows the runway turned k * 10 degrees; designators
  // give the frame modulo 18.
  void airfieldDrawsRunwayFrame_data()
  {
    QTest::addColumn<int>("scaleIndex");
    QTest::addColumn<int>("heading1");
    QTest::addColumn<int>("heading2");
    QTest::addColumn<int>("frame");
    QTest::newRow("04/22") << 0 << 4 << 22 << 4;
    // Either end of the runway leads to the same frame: 22 % 18 = 4, just as 4 % 18 = 4.
    QTest::newRow("22/04") << 0 << 22 << 4 << 4;
    QTest::newRow("36/18") << 0 << 36 << 18 << 0;
    QTest::newRow("09/27") << 0 << 9 << 27 << 9;
    // -1 means that no runway is appended. The symbol then falls back to frame 9, the one for 90
    // degrees, the same as for 09/27.
    QTest::newRow("no runway") << 0 << -1 << -1 << 9;
    QTest::newRow("04/22 small") << 1 << 4 << 22 << 4;
    QTest::newRow("36/18 small") << 2 << 36 << 18 << 0;
    QTest::newRow("no runway small") << 3 << -1 << -1 << 9;
  }

  void airfieldDrawsRunwayFrame()
  {
    QFETCH(int, scaleIndex);
    QFETCH(int, heading1);
    QFETCH(int, heading2);
    QFETCH(int, frame);

    map->setScaleIndex(scaleIndex);
    const int type = int(MapElementType::Gliderfield);
    Airfield site = airfieldAt(type, centre);
    if (heading1 >= 0)
      site.runways.append(Runway(800.0f, {ushort(heading1), ushort(heading2)},
                                 RunwaySurface::Grass, true, true, 30.0f));

    const QPixmap strip = map->config.getPixmapRotatable(type, false);
    // The frames are square, so the height of the strip is also the width of one frame. At index 0
    // the strip is 18 * 32 = 576 pixels wide, at the others 18 * 16 = 288.
    const int h = strip.height();
    QCOMPARE(h, scaleIndex == 0 ? 32 : 16);
    QCOMPARE(strip.width(), 18 * h);

    // The frames must differ, or the comparison below shows nothing.
    const QImage frame0 = strip.copy(0, 0, h, h).toImage();
    const QImage frame4 = strip.copy(4 * h, 0, h, h).toImage();
    const QImage frame9 = strip.copy(9 * h, 0, h, h).toImage();
    QVERIFY(frame0 != frame4 && frame4 != frame9 && frame0 != frame9);

    bool result = false;
    const QImage image = drawn(site, &result);
    QVERIFY(result);
    // Read after drawing, which is what stores the view position. It may lie up to 2 off the
    // centre through rounding, so the expected image is built from this value and not from the
    // centre.
    const QPoint at = site.getMapPosition();
    QVERIFY((at - centre).manhattanLength() <= 2);
    // The frame is cut out at frame * h and centred on the point: frame 4 of the large strip
    // starts at x = 128 and lands 16 pixels left of and above the position.
    QCOMPARE(image, expected(strip, at - QPoint(h / 2, h / 2), QRect(frame * h, 0, h, h)));
  }

  void gliderfieldWithWinch()
  {
    map->setScaleIndex(0);
    const int type = int(MapElementType::Gliderfield);
    Airfield site = airfieldAt(type, centre);
    site.winch = true;
    site.runways.append(Runway(800.0f, {4, 22}, RunwaySurface::Grass, true, true, 30.0f));
    const QPixmap winchStrip = map->config.getPixmapRotatable(type, true);
    // If both strips looked the same, the test would pass with the wrong one drawn.
    QVERIFY(winchStrip.toImage() != map->config.getPixmapRotatable(type, false).toImage());
    const QImage image = drawn(site);
    QCOMPARE(image,
             expected(winchStrip, site.getMapPosition() - QPoint(16, 16), QRect(4 * 32, 0, 32, 32)));
  }

  // Outlandings, turnpoints and thermals stand on the point with the middle of
  // their lower edge; other icons are centred.
  void iconPlacement_data()
  {
    QTest::addColumn<int>("scaleIndex");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("standing");
    QTest::addColumn<bool>("airfield");
    QTest::newRow("outlanding") << 0 << int(MapElementType::Outlanding) << true << true;
    QTest::newRow("military airport") << 0 << int(MapElementType::MilAirport) << false << true;
    QTest::newRow("heliport, small") << 1 << int(MapElementType::CivHeliport) << false << true;
    QTest::newRow("thermal") << 0 << int(MapElementType::Thermal) << true << false;
    QTest::newRow("turnpoint, small") << 2 << int(MapElementType::Turnpoint) << true << false;
    QTest::newRow("obstacle") << 0 << int(MapElementType::Obstacle) << false << false;
    QTest::newRow("VOR") << 0 << int(MapElementType::Vor) << false << false;
  }

  void iconPlacement()
  {
    // A 32 pixel icon for a point at (200, 150) has its top left at (184, 134) when centred and at
    // (184, 118) when standing, as its lower edge then touches the point.
    QFETCH(int, scaleIndex);
    QFETCH(int, type);
    QFETCH(bool, standing);
    QFETCH(bool, airfield);

    map->setScaleIndex(scaleIndex);
    std::unique_ptr<SinglePoint> point;
    if (airfield)
      point = std::make_unique<Airfield>(airfieldAt(type, centre));
    else
      point = std::make_unique<SinglePoint>("P", "", type, anywhere, map->mapPoint(centre));

    const QPixmap icon = map->config.getPixmap(type, true);
    QCOMPARE(icon.height(), scaleIndex == 0 ? 32 : 16);
    // A fully transparent icon would leave both images white and make them equal without testing
    // the placement.
    QVERIFY(hasPixelsOtherThan(icon.toImage(), qRgba(0, 0, 0, 0)));

    const QImage image = drawn(*point);
    const QPoint at = point->getMapPosition();
    const QPoint topLeft(at.x() - icon.width() / 2,
                         at.y() - (standing ? icon.height() : icon.height() / 2));
    QCOMPARE(image, expected(icon, topLeft));
  }

  // Villages are black rings; landmarks white rings with a 3 pixel pen, grey
  // for the landmark kinds 1 to 17.
  void rings_data()
  {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("landmarkType");
    QTest::addColumn<QColor>("color");
    QTest::newRow("village") << int(MapElementType::Village) << 0 << QColor(Qt::black);
    // Kinds 0 and 18 are the neighbours just outside the grey range and 1 and 17 its ends, so a
    // limit that is off by one fails a row.
    QTest::newRow("landmark 0") << int(MapElementType::Landmark) << 0 << QColor(Qt::white);
    QTest::newRow("landmark 1") << int(MapElementType::Landmark) << 1 << QColor(100, 100, 100);
    QTest::newRow("landmark 17") << int(MapElementType::Landmark) << 17 << QColor(100, 100, 100);
    QTest::newRow("landmark 18") << int(MapElementType::Landmark) << 18 << QColor(Qt::white);
  }

  void rings()
  {
    QFETCH(int, type);
    QFETCH(int, landmarkType);
    QFETCH(QColor, color);

    map->setScaleIndex(0);
    SinglePoint point("P", "", type, anywhere, map->mapPoint(centre), 0.0f, "", "", 0,
                      landmarkType);
    // A green ground tells black, white and grey rings apart and shows whether the middle was left
    // unfilled.
    QImage image = map->blankImage(QColor(0, 128, 0));
    {
      QPainter painter(&image);
      QVERIFY(point.drawMapElement(&painter));
    }
    const QPoint at = point.getMapPosition();
    // Left and right side of the ring through (x-5, y-5)..(x+4, y+4).
    QCOMPARE(QColor(image.pixel(at.x() - 5, at.y())), color);
    QCOMPARE(QColor(image.pixel(at.x() + 4, at.y())), color);
    // The middle is not filled.
    QCOMPARE(QColor(image.pixel(at)), QColor(0, 128, 0));
    // A 3 pixel pen covers one pixel more than a 2 pixel one.
    const bool wide = QColor(image.pixel(at.x() - 4, at.y())) == color;
    QCOMPARE(wide, type == int(MapElementType::Landmark));
  }

  // The rings are put on a raster picture from pictures drawn once: the
  // pixels are those of drawing each ring there, at every place of a map of
  // 2000 by 1200 pixels and partly beyond its edges.
  void ringsFromPicturesAreTheDrawnRings()
  {
    const QSize size(2000, 1200);
    // -1 picks the village here; 0 and 5 are landmark kinds, one white and one grey.
    for (const int landmarkType : {-1, 0, 5}) {
      const bool village = landmarkType < 0;
      const QPen pen = village ? QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
                               : QPen(landmarkType == 0 ? QColor(255, 255, 255) : QColor(100, 100, 100), 3.0,
                                      Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
      SinglePoint point("P", "", int(village ? MapElementType::Village : MapElementType::Landmark), anywhere,
                        QPoint(), 0.0f, "", "", 0, std::max(landmarkType, 0));
      QImage plain(size, QImage::Format_ARGB32_Premultiplied);
      // Half transparent, so that the alpha of the result has to match too and not just its
      // colours. The copy is made after this fill, so both images start out alike.
      plain.fill(QColor(0, 128, 0, 128));
      QImage fast = plain;
      QPainter direct(&plain);
      direct.setPen(pen);
      direct.setBrush(Qt::NoBrush);
      QPainter placed(&fast);
      // Every remainder of the position by 17 (the spacing keeps the rings
      // apart), and the edges.
      for (int y = -6; y < size.height() + 6; y += 17)
        for (int x = -6 + (y / 17) % 17; x < size.width() + 6; x += 17) {
          // The start moves one pixel to the right from row to row, by (y / 17) % 17: the row at y
          // = 28 begins at x = -5, the one at y = 45 at x = -4. The 72 rows are enough to go
          // through all 17 offsets.
          direct.drawEllipse(QRect(QPoint(x - 5, y - 5), QPoint(x + 4, y + 4)));
          // Sets the view pixel directly, without a projection, so both images get the ring at
          // exactly the same place.
          point.setMapPosition(QPoint(x, y));
          point.paintPlaced(&placed);
        }
      direct.end();
      placed.end();
      QCOMPARE(fast, plain);
    }
  }

  // A point outside the view draws nothing, leaves the painter alone and
  // remembers (-5000, -5000).
  void pointOutsideView_data()
  {
    QTest::addColumn<int>("kind");
    QTest::newRow("single point") << 0;
    QTest::newRow("airfield") << 1;
    QTest::newRow("radio point") << 2;
  }

  void pointOutsideView()
  {
    QFETCH(int, kind);
    map->setScaleIndex(0);
    const QPoint outside = map->mapPoint(QPoint(-100, 150));

    std::unique_ptr<SinglePoint> point;
    if (kind == 0)
      point = std::make_unique<SinglePoint>("P", "", int(MapElementType::Village), anywhere,
                                            outside);
    else if (kind == 1)
      point = std::make_unique<Airfield>(airfieldAt(int(MapElementType::Airport), QPoint(-100, 150)));
    else
      point = std::make_unique<RadioPoint>("R", "RRR", "", int(MapElementType::Ndb), anywhere,
                                           outside, 0.4f, "", 0.0f, "", 0.0f, 0.0f, false);
    QVERIFY(!point->isVisible());

    QImage image = map->blankImage();
    QPainter painter(&image);
    // An unusual pen and brush, so that any change made by the drawing code would be noticed
    // afterwards.
    const QPen pen(Qt::green, 7.0, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::Dense4Pattern);
    QVERIFY(!point->drawMapElement(&painter));
    // The fixed far-off position replaces the one from an earlier drawing, so a point that has
    // left the view is not taken to be where it was last seen.
    QCOMPARE(point->getMapPosition(), QPoint(-5000, -5000));
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush().style(), Qt::Dense4Pattern);
    painter.end();
    QVERIFY(!hasPixelsOtherThan(image, qRgb(255, 255, 255)));
  }

  void pointOnViewEdgeIsVisible()
  {
    map->setScaleIndex(0);
    const QRect view = map->mapPolygon(QPolygon({QPoint(0, 0), QPoint(399, 299)})).boundingRect();
    QVERIFY(!view.isEmpty());
    SinglePoint point("P", "", int(MapElementType::Village), anywhere, QPoint());
    // The middle, then the first and the last pixel column of a view 400 wide. The same point is
    // moved, so isVisible() has to judge by the current position.
    for (const QPoint &p : {QPoint(200, 150), QPoint(0, 150), QPoint(399, 150)}) {
      point.setPosition(map->mapPoint(p));
      QVERIFY(point.isVisible());
    }
  }

  // Printing: points print a small ring, radio points nothing; airfields
  // their symbol, and their name only where the type has a label.
  void printing_data()
  {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("printsSymbol");
    QTest::addColumn<bool>("printsLabel");
    QTest::newRow("village") << 0 << int(MapElementType::Village) << true << false;
    QTest::newRow("NDB") << 2 << int(MapElementType::Ndb) << false << false;
    QTest::newRow("airport") << 1 << int(MapElementType::Airport) << true << true;
    QTest::newRow("military airport") << 1 << int(MapElementType::MilAirport) << true << true;
    QTest::newRow("airfield") << 1 << int(MapElementType::Airfield) << true << true;
    QTest::newRow("civil heliport") << 1 << int(MapElementType::CivHeliport) << true << false;
    QTest::newRow("military heliport") << 1 << int(MapElementType::MilHeliport) << true << false;
    QTest::newRow("ambulance heliport") << 1 << int(MapElementType::AmbHeliport) << true << false;
    QTest::newRow("gliding site") << 1 << int(MapElementType::Gliderfield) << true << true;
    QTest::newRow("ultralight") << 1 << int(MapElementType::UltraLight) << false << true;
  }

  void printing()
  {
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(bool, printsSymbol);
    QFETCH(bool, printsLabel);

    map->setScaleIndex(0);
    map->matrix.createPrintMatrix(100.0, viewSize);
    // Printing has its own matrix, not the one of the screen. Its inverse gives the map point that
    // lands in the middle of the page; it must be taken after createPrintMatrix().
    const QPoint mapCentre = map->matrix.getPrintMatrix().inverted().map(centre);

    std::unique_ptr<SinglePoint> point;
    if (kind == 0)
      point = std::make_unique<SinglePoint>("Name", "", type, anywhere, mapCentre);
    else if (kind == 1)
      point = std::make_unique<Airfield>("Name", "", "", type, anywhere, mapCentre, 0.0f, 0.0f,
                                         "DE", "", false, false, true, 0.0f);
    else
      point = std::make_unique<RadioPoint>("Name", "", "", type, anywhere, mapCentre, 0.4f, "",
                                           0.0f, "", 0.0f, 0.0f, false);
    // Kept to show that printing does not touch the position stored for the screen.
    const QPoint before = point->getMapPosition();

    QImage plain = map->blankImage();
    QImage labelled = map->blankImage();
    {
      QPainter painter(&plain);
      point->printMapElement(&painter, false);
    }
    {
      QPainter painter(&labelled);
      point->printMapElement(&painter, true);
    }
    QCOMPARE(hasPixelsOtherThan(plain, qRgb(255, 255, 255)), printsSymbol);
    // The same element is printed twice, with the label flag as the only difference, so any
    // differing pixel comes from the name. This works for an ultralight too, which prints a name
    // but no symbol.
    QCOMPARE(plain != labelled, printsLabel);
    QCOMPARE(point->getMapPosition(), before);
  }

  void closedAirfieldIsNotPrinted()
  {
    map->setScaleIndex(0);
    map->matrix.createPrintMatrix(100.0, viewSize);
    const QPoint mapCentre = map->matrix.getPrintMatrix().inverted().map(centre);
    Airfield closed("Closed", "", "", int(MapElementType::ClosedAirfield), anywhere, mapCentre,
                    0.0f, 0.0f, "DE", "", false, false, true, 0.0f);
    QImage image = map->blankImage();
    QPainter painter(&image);
    // An announced message that does not arrive fails the test. It is a debug line, so it depends
    // on the filter rule set in initTestCase().
    QTest::ignoreMessage(QtDebugMsg, "ClosedAirfield");
    closed.printMapElement(&painter, true);
    painter.end();
    QVERIFY(!hasPixelsOtherThan(image, qRgb(255, 255, 255)));
  }
};

// The tests use QPixmap, which needs a QGuiApplication.
TEVRA_TEST_MAIN(TestElementDrawing)
#include "tst_elementdrawing.moc"
