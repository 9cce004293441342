/*
 * Tests contour lines and the elevation look-up built from them. Each test gets a fresh matrix
 * centred on a known position, and outlines are made by mapping widget pixels back to projected
 * coordinates, so that painting them must hit those same pixels again. draw() runs paintRegion()
 * on a white image for pixel checks, while regionPath() supplies the paths that IsoListEntry owns.
 * The list tests cover falling order and deep copies, and the last one joins both halves: contours
 * go into a sorted list that is searched for a point.
 */
#include "elements/isohypse.h"
#include "elements/isolist.h"

#include "base/globalsettings.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"
#include "testenv.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <memory>

namespace {

// Width and height of both the matrix and the test image, so widget pixels and image pixels are
// the same and the map centre lies near pixel (100, 100).
constexpr int ImageSize = 200;
// Exact colour comparison works because QPainter draws without antialiasing by default, so no
// blended shades arise at the edges.
const QRgb White = qRgb(255, 255, 255);
const QRgb Fill = qRgb(200, 120, 40);

// Map centre 47 N, 8 E in position units.
constexpr int CentreLat = 28200000;
constexpr int CentreLon = 4800000;

// Counting white proves that nothing was painted in any colour: an untouched image has 200 * 200 =
// 40000 white pixels.
int countColour(const QImage &image, QRgb colour)
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      n += image.pixel(x, y) == colour;
  }
  return n;
}

} // namespace

// The matrix and the config live for one test only; init() creates them and cleanup() destroys
// them.
class TestIsohypse : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void contourFields();
  void visibilityIsDecidedPerTile();
  void paintRegionFillsTheOutline();
  void paintRegionKeepsToTheClipRect();
  void tileOutsideTheViewPaintsNothing();
  void emptyContourPaintsNothing();

  void entriesSortByFallingElevation();
  void copyIsDeep();
  void assignmentIsDeep();
  void selfAssignmentKeepsThePath();
  void highestContainingEntryGivesTheElevation();

private:
  unsigned short centreTile() const;
  // A square of widget pixels as a projected outline.
  QPolygon square(int left, int top, int right, int bottom) const;
  // The contour painted with paintRegion on white; painted tells whether
  // it painted.
  QImage draw(const Isohypse &contour, const QRect &clip, bool &painted) const;

  std::unique_ptr<MapMatrix> matrix;
  std::unique_ptr<MapConfig> config;
};

// Centre and scale are set before createMatrix(), so the matrix that square() later inverts is
// built for them. setMapGlobals() receives plain pointers; the unique_ptr members stay the owners.
void TestIsohypse::init()
{
  globalSettings->clear();
  matrix = std::make_unique<MapMatrix>();
  config = std::make_unique<MapConfig>();
  matrix->slotInitMatrix();
  matrix->setMapCenter(WGSPoint(CentreLat, CentreLon));
  matrix->slotSetScale(100.0);
  matrix->createMatrix(QSize(ImageSize, ImageSize));
  BaseMapElement::setMapGlobals(matrix.get(), config.get());
}

void TestIsohypse::cleanup()
{
  // The shared pointers are cleared before the objects go, so that no element is left with a
  // dangling matrix or config.
  BaseMapElement::setMapGlobals(nullptr, nullptr);
  config.reset();
  matrix.reset();
}

unsigned short TestIsohypse::centreTile() const
{
  // tileNumber() is given degrees: 28200000 / 600000 = 47 and 4800000 / 600000 = 8.
  return static_cast<unsigned short>(tileNumber(CentreLat / 600000.0, CentreLon / 600000.0));
}

// The corners run round the square and the first is not repeated, so the outline has four points.
// It fits only the matrix in force at the time of the call.
QPolygon TestIsohypse::square(int left, int top, int right, int bottom) const
{
  return QPolygon{matrix->invertToMap(QPoint(left, top)), matrix->invertToMap(QPoint(right, top)),
                  matrix->invertToMap(QPoint(right, bottom)),
                  matrix->invertToMap(QPoint(left, bottom))};
}

// Pen and brush share one colour, so border and interior need no separate checks. The clip is
// handed to paintRegion() alone and not set on the painter: keeping to it is the contour's job.
QImage TestIsohypse::draw(const Isohypse &contour, const QRect &clip, bool &painted) const
{
  QImage image(ImageSize, ImageSize, QImage::Format_RGB32);
  image.fill(White);
  QPainter painter(&image);
  painter.setPen(QPen(QColor(Fill), 1));
  painter.setBrush(QBrush(QColor(Fill)));
  painted = contour.paintRegion(&painter, clip);
  painter.end();
  return image;
}

// The arguments are outline, elevation, elevation index, section and tile type. A negative
// elevation must survive, and isArea stays false although paintRegion() can fill the contour.
void TestIsohypse::contourFields()
{
  const QPolygon outline{QPoint(1, 2), QPoint(3, 4), QPoint(5, 0)};
  const Isohypse contour(outline, -12, 0, 4321, 'T');
  QCOMPARE(contour.getElevation(), short(-12));
  QCOMPARE(contour.getElevationIndex(), 0);
  QCOMPARE(contour.getTileType(), 'T');
  QCOMPARE(contour.getName(), QStringLiteral("Isoline"));
  QCOMPARE(contour.getTypeID(), int(MapElementType::Isoline));
  QCOMPARE(contour.getCountry(), QString());
  QCOMPARE(contour.getSectionID(), 4321);
  QVERIFY(!contour.getTileFlag());
  QVERIFY(!contour.isArea);
  QCOMPARE(contour.outline, outline);

  const Isohypse high(outline, 8848, 50, 0, 'G');
  QCOMPARE(high.getElevation(), short(8848));
  QCOMPARE(high.getElevationIndex(), 50);
}

void TestIsohypse::visibilityIsDecidedPerTile()
{
  // A contour far outside the view, but in the visible tile, counts as visible.
  const QPoint far = matrix->wgsToMap(WGSPoint(CentreLat + 500000, CentreLon + 500000));
  // 500000 units are 0.83 degrees, some 90 km to the north, while the view at 100 m per pixel
  // spans just 20 km.
  const Isohypse offView(QPolygon{far, far + QPoint(10, 0), far + QPoint(0, 10)}, 500, 10,
                         centreTile(), 'G');
  QVERIFY(offView.isVisible());

  // The tile to the east lies outside the view.
  const Isohypse nextTile(square(50, 50, 150, 150), 500, 10, centreTile() + 1, 'G');
  // The outline lies in the middle of the view, so it is the tile number alone that makes this
  // contour invisible.
  QVERIFY(!nextTile.isVisible());
}

void TestIsohypse::paintRegionFillsTheOutline()
{
  const QPolygon outline = square(50, 50, 150, 150);
  const Isohypse contour(outline, 1000, 20, centreTile(), 'G');
  bool painted = false;
  const QImage image = draw(contour, QRect(0, 0, ImageSize, ImageSize), painted);

  QVERIFY(painted);
  QCOMPARE(image.pixel(100, 100), Fill);
  QCOMPARE(image.pixel(20, 20), White);
  // Pixels 50 to 150 inclusive make 101 per side. contains() allows a larger reach, which leaves
  // room for the pen width.
  QVERIFY(contour.paintedReach().contains(QRect(50, 50, 101, 101)));
  // The look-up path is closed and in projected map coordinates, not pixels.
  const std::unique_ptr<QPainterPath> path(contour.regionPath());
  // Closing the path repeats the first point: 4 corners give 5 elements. The caller owns the path
  // from regionPath(), hence the unique_ptr.
  QCOMPARE(path->elementCount(), outline.size() + 1);
  QVERIFY(path->contains(QPointF(matrix->invertToMap(QPoint(100, 100)))));
  QVERIFY(!path->contains(QPointF(matrix->invertToMap(QPoint(20, 20)))));
  QVERIFY(!path->contains(QPointF(100, 100)));
}

// The clip covers columns 0 to 99. Both sampled pixels lie inside the contour, but only column 60
// is inside the clip.
void TestIsohypse::paintRegionKeepsToTheClipRect()
{
  const Isohypse contour(square(20, 20, 180, 180), 1000, 20, centreTile(), 'G');
  bool painted = false;
  const QImage image = draw(contour, QRect(0, 0, 100, ImageSize), painted);
  QVERIFY(painted);
  QCOMPARE(image.pixel(60, 100), Fill);
  QCOMPARE(image.pixel(140, 100), White);
}

// The outline is in view and just the tile is not. Painting must stop at the tile check, return
// false and leave a null reach.
void TestIsohypse::tileOutsideTheViewPaintsNothing()
{
  // The tile to the south.
  const Isohypse contour(square(50, 50, 150, 150), 1000, 20, centreTile() + 180, 'G');
  bool painted = true;
  const QImage image = draw(contour, QRect(0, 0, ImageSize, ImageSize), painted);
  QVERIFY(!painted);
  QVERIFY(contour.paintedReach().isNull());
  QCOMPARE(countColour(image, White), ImageSize * ImageSize);
}

// The tile is visible here, so the empty outline is the sole reason for painting nothing.
void TestIsohypse::emptyContourPaintsNothing()
{
  const Isohypse contour(QPolygon(), 1000, 20, centreTile(), 'G');
  bool painted = true;
  const QImage image = draw(contour, QRect(0, 0, ImageSize, ImageSize), painted);
  QVERIFY(!painted);
  QVERIFY(contour.paintedReach().isNull());
  QCOMPARE(countColour(image, White), ImageSize * ImageSize);
}

// Sorting puts the highest first, which the look-up depends on. An entry without a path is sorted
// by its elevation like the others.
void TestIsohypse::entriesSortByFallingElevation()
{
  IsoList list;
  list.append(IsoListEntry(new QPainterPath, 500));
  list.append(IsoListEntry(new QPainterPath, 1500));
  list.append(IsoListEntry(nullptr, 1000));
  list.append(IsoListEntry(new QPainterPath, -10));
  list.sort();
  QList<int> elevations;
  for (const IsoListEntry &entry : list)
    elevations << entry.elevation;
  QCOMPARE(elevations, (QList<int>{1500, 1000, 500, -10}));

  // The operator is reversed: the higher entry counts as less. Equal elevations must compare false
  // both ways, as sorting needs a strict order.
  QVERIFY(IsoListEntry(nullptr, 2000) < IsoListEntry(nullptr, 1000));
  QVERIFY(!(IsoListEntry(nullptr, 1000) < IsoListEntry(nullptr, 1000)));
}

// The entry takes over the raw path it is given, so a copy needs a path of its own; sharing one
// would free it twice. A null path is copied as null.
void TestIsohypse::copyIsDeep()
{
  auto *path = new QPainterPath;
  path->addRect(0, 0, 10, 10);
  auto source = std::make_unique<IsoListEntry>(path, 700);
  const IsoListEntry copy(*source);
  QVERIFY(copy.path);
  QVERIFY(copy.path != source->path);
  source.reset();
  // The copy's path survives the source (a sanitizer run checks the memory).
  QCOMPARE(copy.path->boundingRect(), QRectF(0, 0, 10, 10));
  QCOMPARE(copy.elevation, 700);

  const IsoListEntry empty(nullptr, 5);
  const IsoListEntry emptyCopy(empty);
  QVERIFY(!emptyCopy.path);
}

// The source dies at the end of the inner block, before the target's path is read. Assigning an
// entry without a path must also drop the path held before.
void TestIsohypse::assignmentIsDeep()
{
  auto *path = new QPainterPath;
  path->addRect(1, 2, 3, 4);
  IsoListEntry target(new QPainterPath, 1);
  {
    const IsoListEntry source(path, 300);
    target = source;
    QVERIFY(target.path != source.path);
  }
  QCOMPARE(target.path->boundingRect(), QRectF(1, 2, 3, 4));
  QCOMPARE(target.elevation, 300);

  target = IsoListEntry(nullptr, 9);
  QVERIFY(!target.path);
  QCOMPARE(target.elevation, 9);
}

// Comparing the pointer itself shows that the path was neither freed nor replaced; an assignment
// that released its old path first would lose it here.
void TestIsohypse::selfAssignmentKeepsThePath()
{
  auto *path = new QPainterPath;
  path->addRect(0, 0, 5, 5);
  IsoListEntry entry(path, 42);
  IsoListEntry &same = entry;
  entry = same;
  QCOMPARE(entry.path.get(), path);
  QCOMPARE(entry.path->boundingRect(), QRectF(0, 0, 5, 5));
  QCOMPARE(entry.elevation, 42);
}

void TestIsohypse::highestContainingEntryGivesTheElevation()
{
  // The list as the terrain layer builds it: the nested contours collected,
  // then sorted; the first entry holding a point gives its height.
  const unsigned short tile = centreTile();
  const Isohypse low(square(10, 10, 190, 190), 500, 10, tile, 'G');
  const Isohypse mid(square(40, 40, 160, 160), 1000, 20, tile, 'G');
  const Isohypse top(square(80, 80, 120, 120), 1500, 25, tile, 'G');

  IsoList list;
  // Added out of order on purpose: 1000, 1500, 500. Without the sort, the point in the centre
  // would find 1000 first.
  for (const Isohypse *contour : {&mid, &top, &low})
    list.append(IsoListEntry(contour->regionPath(), contour->getElevation()));
  list.sort();

  // Returns the first hit, or -1 if no contour holds the point. Pixel (60, 100) is outside the top
  // square (80 to 120) but inside the middle one (40 to 160), so it gives 1000 even though the
  // lowest contour holds it too.
  auto elevationAt = [&](int x, int y) {
    const QPointF point(matrix->invertToMap(QPoint(x, y)));
    for (const IsoListEntry &entry : list) {
      if (entry.path && entry.path->contains(point))
        return entry.elevation;
    }
    return -1;
  };
  QCOMPARE(elevationAt(100, 100), 1500);
  QCOMPARE(elevationAt(60, 100), 1000);
  QCOMPARE(elevationAt(20, 100), 500);
  QCOMPARE(elevationAt(2, 2), -1);
}

TEVRA_TEST_MAIN(TestIsohypse)
#include "tst_isohypse.moc"
