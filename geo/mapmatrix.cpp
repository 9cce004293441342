/*
 * Converts between geographic positions, map units of 5 m on the projection plane, and pixels of
 * the view or the printed page. The projection does the first step, an affine matrix the second,
 * and one shared inverse leads back from pixels. Centre and scale are plain state: after a change,
 * createMatrix or createPrintMatrix has to run before matrix, inverse and borders agree with them.
 * slotInitMatrix loads the settings and the projection but builds no matrix. The view slots first
 * ask RedrawGuard, directly or through the function they forward to, and return at once when it
 * defers them.
 */
#include "geo/mapmatrix.h"

#include "base/logcategories.h"
#include "base/redrawguard.h"
#include "geo/homesite.h"
#include "geo/rounding.h"

#include "base/globalsettings.h"
#include "geo/projectionbase.h"
#include "geo/projectioncylindric.h"
#include "geo/projectionlambert.h"

#include <QPainterPath>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

// Null while no matrix is registered; the constructor does not set it. Users such as mapBearing
// test it before use.
MapMatrix *globalMapMatrix = nullptr;

namespace {

constexpr double pi = std::numbers::pi;
// Position units per radian and map units per unit-sphere length (5 m).
constexpr double unitsPerRadian = 108000000.0 / pi;
// 180 degrees are 108000000 units.
constexpr double radiansPerUnit = pi / 108000000.0;

// Scale borders: lower limit, border 1, 2, 3, upper limit, switch scale.
constexpr int defaultScaleBorders[6] = {5, 200, 500, 1000, 1500, 250};

// Metres per pixel: at 200 one pixel covers 40 map units.
constexpr double defaultScale = 200.0;

QPoint roundedMap(const QTransform &matrix, const QPoint &point)
{
  // Mapping as QPointF keeps the fractions, so that roundToInt decides the rounding instead of
  // QTransform's integer overload.
  const QPointF p = matrix.map(QPointF(point));
  return QPoint(roundToInt(p.x()), roundToInt(p.y()));
}

void roundedMap(const QTransform &matrix, const QPolygon &polygon, QPolygon &into)
{
  // Resizing the caller's polygon lets it reuse its storage from one call to the next.
  into.resize(polygon.size());
  // data() detaches a shared polygon once, before the loop, so other copies keep their points.
  QPoint *out = into.data();
  const QPoint *in = polygon.constData();
  for (qsizetype i = 0; i < polygon.size(); ++i)
    out[i] = roundedMap(matrix, in[i]);
}

QPolygon roundedMap(const QTransform &matrix, const QPolygon &polygon)
{
  QPolygon result;
  roundedMap(matrix, polygon, result);
  return result;
}

// Rotation by arc and scaling by s, no translation.
QTransform rotationAndScale(double s, double arc)
{
  // With arc 0 this is plain scaling: s = 5 / 200 = 0.025 takes the map point (4000, 0) to pixel
  // (100, 0).
  return QTransform(s * std::cos(arc), s * std::sin(arc), -s * std::sin(arc), s * std::cos(arc),
                    0.0, 0.0);
}

// The exact inverse of an affine matrix; QTransform::inverted treats very
// small determinants (large scales) as zero.
QTransform invertAffine(const QTransform &m, bool *ok)
{
  // For rotation and scaling by s this is s squared, 0.000625 at 200 m per pixel, so it falls with
  // the square of the scale.
  const double det = m.m11() * m.m22() - m.m12() * m.m21();
  *ok = det != 0.0 && std::isfinite(det) && std::isfinite(m.dx()) && std::isfinite(m.dy());
  // The identity returned here is a placeholder; callers have to look at ok before they use it.
  if (!*ok)
    return QTransform();
  return QTransform(m.m22() / det, -m.m12() / det, -m.m21() / det, m.m11() / det,
                    (m.m21() * m.dy() - m.m22() * m.dx()) / det,
                    (m.m12() * m.dx() - m.m11() * m.dy()) / det);
}

} // namespace

MapMatrix::MapMatrix(QObject *parent)
    : QObject(parent),
      mapBorder(QPoint(5349456, 29126344), QPoint(5379397, 29124144)),
      printBorder(mapBorder)
{
  // Gives the limits usable values until slotInitMatrix reads the settings.
  std::copy(std::begin(defaultScaleBorders), std::end(defaultScaleBorders), scaleBorders);
  // A projection exists from the start, so positions can be converted before slotInitMatrix runs
  // and that slot has a type to compare with.
  currentProjection = new ProjectionLambert(ProjectionLambert::defaultParallel1,
                                            ProjectionLambert::defaultParallel2, 0);
}

MapMatrix::~MapMatrix()
{
  delete currentProjection;
  // Another matrix may have been registered in the meantime; its pointer must stay.
  if (globalMapMatrix == this)
    globalMapMatrix = nullptr;
}

QPoint MapMatrix::wgsToMap(int latitude, int longitude) const
{
  const double lat = latitude * radiansPerUnit;
  const double lon = longitude * radiansPerUnit;
  double x = 0.0;
  double y = 0.0;
  currentProjection->project(lat, lon, x, y);
  // The projection works on a unit sphere: x = 0.001 is 6371 m, or 1274 map units after rounding.
  return QPoint(roundToInt(x * 6371000.0 / 5.0), roundToInt(y * 6371000.0 / 5.0));
}

QPoint MapMatrix::wgsToMap(const WGSPoint &position) const
{
  return wgsToMap(position.lat(), position.lon());
}

QRect MapMatrix::wgsToMap(const QRect &rect) const
{
  // Expects x = latitude and y = longitude, as areaAroundPoint delivers it, the opposite of
  // getViewBorder. Just two corners are projected, so bent edges between them are not followed.
  return QRect(wgsToMap(rect.left(), rect.top()), wgsToMap(rect.right(), rect.bottom()));
}

QPoint MapMatrix::mapToWgs(const QPoint &point) const
{
  const double x = point.x() * 5.0 / 6371000.0;
  const double y = point.y() * 5.0 / 6371000.0;
  const int lat = roundToInt(currentProjection->invertLat(x, y) * unitsPerRadian);
  const int lon = roundToInt(currentProjection->invertLon(x, y) * unitsPerRadian);
  // Longitude is x and latitude is y, the reverse of the argument order of wgsToMap.
  return QPoint(lon, lat);
}

QPoint MapMatrix::invertToMap(const QPoint &pixel) const
{
  // The inverse belongs to whichever of createMatrix and createPrintMatrix ran last, so pixel
  // means a view pixel or a page pixel accordingly.
  return roundedMap(invertMatrix, pixel);
}

QPoint MapMatrix::invertToWgs(const QPoint &pixel) const
{
  return mapToWgs(invertToMap(pixel));
}

QPoint MapMatrix::map(const QPoint &point) const
{
  return roundedMap(worldMatrix, point);
}

QPolygon MapMatrix::map(const QPolygon &polygon) const
{
  return roundedMap(worldMatrix, polygon);
}

void MapMatrix::map(const QPolygon &polygon, QPolygon &into) const
{
  roundedMap(worldMatrix, polygon, into);
}

QPainterPath MapMatrix::map(const QPainterPath &path) const
{
  // Paths keep fractional coordinates, unlike points and polygons, which are rounded to whole
  // pixels.
  return worldMatrix.map(path);
}

QPoint MapMatrix::print(const QPoint &point) const
{
  return roundedMap(printMatrix, point);
}

QPolygon MapMatrix::print(const QPolygon &polygon) const
{
  return roundedMap(printMatrix, polygon);
}

QPainterPath MapMatrix::print(const QPainterPath &path) const
{
  return printMatrix.map(path);
}

QPoint MapMatrix::wgsToPrintMap(int latitude, int longitude, double dX, double dY) const
{
  const double lat = latitude * radiansPerUnit;
  const double lon = (longitude - mapCenterLon) * radiansPerUnit;
  // Pixels per metre, doubled as soon as an offset is given: at a print scale of 100 it is 0.01
  // without an offset and 0.02 with one.
  const double f = (dX == 0.0 && dY == 0.0) ? 1.0 / printScale : 2.0 / printScale;
  return QPoint(truncToInt(currentProjection->projX(lat, lon) * 6371000.0 * f + dX),
                truncToInt(currentProjection->projY(lat, lon) * 6371000.0 * f + dY));
}

double MapMatrix::addRotation(double angle) const
{
  // The sum is not wrapped and can leave the range 0 to 2 pi. The arc is that of the last
  // createMatrix.
  return angle + rotationArc;
}

double MapMatrix::addPrintRotation(double angle) const
{
  return angle + printArc;
}

bool MapMatrix::isVisible(const QPoint &point) const
{
  // Takes map units, not pixels. The border is a bounding box, so on a rotated map a point
  // slightly outside the window can still count as visible.
  return viewBorder.contains(point);
}

bool MapMatrix::isVisible(const QRect &rect) const
{
  // Also rejects a rectangle that would measure 30000 pixels or more on a side; at 200 m per pixel
  // that is 1200000 map units.
  return viewBorder.intersects(rect) && rect.width() * 5.0 / cScale < 30000.0 &&
         rect.height() * 5.0 / cScale < 30000.0;
}

int MapMatrix::getScaleIndex() const
{
  // Borders belong to the finer class: with the defaults 200 gives 0, 350 gives 1, 1000 gives 2
  // and 1001 gives 3.
  if (cScale <= scaleBorders[1])
    return 0;
  if (cScale <= scaleBorders[2])
    return 1;
  if (cScale <= scaleBorders[3])
    return 2;
  return 3;
}

bool MapMatrix::isSwitchScale() const
{
  return cScale <= scaleBorders[5];
}

double MapMatrix::getScale(int index) const
{
  // Indices 0 to 5 select a scale border and 6 the current scale. A larger index ends the program,
  // while a negative one is answered with the current scale.
  if (index > 6)
    qFatal("MapMatrix::getScale(): Value too large!");
  if (index < 0) {
    qWarning("MapMatrix::getScale(): Negative index %d, giving the current scale", index);
    return cScale;
  }
  if (index == 6)
    return cScale;
  return scaleBorders[index];
}

QRect MapMatrix::getViewBorder() const
{
  // The geographic border with x = longitude, not viewBorder, which is in map units.
  return mapBorder;
}

QRect MapMatrix::getPrintBorder() const
{
  return printBorder;
}

WGSPoint MapMatrix::getMapCenter(bool isPrint) const
{
  // The print centre is the copy made by createPrintMatrix and does not follow later moves of the
  // map.
  if (isPrint)
    return WGSPoint(printCenterLat, printCenterLon);
  return WGSPoint(mapCenterLat, mapCenterLon);
}

WGSPoint MapMatrix::getHomeCoord() const
{
  return HomeSite::position();
}

void MapMatrix::setMapCenter(const WGSPoint &center)
{
  setMapCenter(center.lat(), center.lon());
}

void MapMatrix::setMapCenter(int latitude, int longitude)
{
  // Stores the centre alone; matrix and borders keep their old state until createMatrix.
  mapCenterLat = latitude;
  mapCenterLon = longitude;
}

void MapMatrix::centerToPoint(const QPoint &pixel)
{
  // Goes through the current inverse, so the pixel has to belong to the matrix built last.
  const QPoint position = invertToWgs(pixel);
  mapCenterLat = position.y();
  mapCenterLon = position.x();
}

double MapMatrix::centerToRect(const QRect &rect, const QSize &size, bool addBorder)
{
  // The rectangle is in pixels of the current matrix, since its centre goes to centerToPoint.
  const QPoint center((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);

  double width = double(rect.right()) - rect.left() + 1.0;
  double height = double(rect.bottom()) - rect.top() + 1.0;
  if (addBorder) {
    // 10 km in pixels, shared by both sides: at 200 m per pixel 50 are added, 25 at each edge.
    width = std::fabs(width) + 10000.0 / cScale;
    height = std::fabs(height) + 10000.0 / cScale;
  }

  // A size of 0 by 0 stands for the view size of the last createMatrix.
  const QSize reference = (size.width() != 0 || size.height() != 0) ? size : viewSize;

  // Only a positive side of the reference gives a ratio; without one (an
  // unset view) the scale stays.
  double ratio = -1.0;
  if (reference.height() > 0)
    ratio = height / reference.height();
  // The larger ratio makes both sides fit: 1600 x 600 pixels in an 800 x 600 view give 2, so a
  // scale of 200 becomes 400.
  if (reference.width() > 0)
    ratio = std::max(ratio, width / reference.width());

  if (reference.width() > 0 || reference.height() > 0) {
    // Within the scale range of the map: what does not fit at the largest
    // scale is shown at it, and the wheel gets back to every fitted view.
    double newScale = cScale * ratio;
    // Written as a negation so that NaN also ends at the lower limit.
    if (!(newScale >= scaleBorders[0]))
      newScale = scaleBorders[0];
    newScale = std::min<double>(newScale, scaleBorders[4]);
    const double change = newScale / cScale;
    // Changes of up to 5 percent are dropped, which keeps the scale steady when almost the same
    // rectangle is fitted again.
    if (change > 1.05 || change < 0.95)
      cScale = newScale;
  } else {
    qWarning("MapMatrix::centerToRect(): no view size, keeping the scale");
  }

  // Uses the inverse of the old scale, in which the rectangle was measured, so createMatrix must
  // not run before this. The caller runs it afterwards to make the new centre and scale take
  // effect.
  centerToPoint(center);
  return cScale;
}

QRect MapMatrix::borderFromCorners(const QSize &size) const
{
  // Where parallels curve upward to the sides, as on a northern Lambert map, the top edge reaches
  // furthest north in its middle and the bottom edge furthest south at a corner.
  const int north = invertToWgs(QPoint(size.width() / 2, 0)).y();
  const int west = invertToWgs(QPoint(0, 0)).x();
  const int east = invertToWgs(QPoint(size.width(), 0)).x();
  const int south = std::min(invertToWgs(QPoint(0, size.height())).y(),
                             invertToWgs(QPoint(size.width(), size.height())).y());
  // Top is north and so the larger number, which makes the height negative; __moveMap relies on
  // top being north.
  return QRect(QPoint(west, north), QPoint(east, south));
}

void MapMatrix::createMatrix(const QSize &newSize)
{
  // Remembered for the zoom and move slots, which rebuild the matrix without being given a size.
  viewSize = newSize;

  const QPoint center = wgsToMap(mapCenterLat, mapCenterLon);
  const double s = 5.0 / cScale;

  // The rotation depends on where the centre lies in the projection, so the centre is projected
  // first.
  rotationArc = currentProjection->getRotationArc(center.x(), center.y());
  worldMatrix = rotationAndScale(s, rotationArc);

  // Maps the centre without a translation; the projection derives from this pixel and the window
  // size how far to shift.
  const QPoint p = roundedMap(worldMatrix, center);
  // Multiplying from the right applies the shift after rotation and scaling, so it counts in
  // pixels.
  worldMatrix *= QTransform::fromTranslate(currentProjection->getTranslationX(newSize.width(), p.x()),
                                           currentProjection->getTranslationY(newSize.height(), p.y()));

  bool invertible = false;
  invertMatrix = invertAffine(worldMatrix, &invertible);
  if (!invertible)
    qFatal("Tevra: Cannot invert worldMatrix! File=%s, Line=%d", __FILE__, __LINE__);

  // Has to follow the new inverse, through which the corners are converted.
  mapBorder = borderFromCorners(newSize);

  // The view in map coordinates: the bounding box of the four corners.
  const QPoint corners[4] = {invertToMap(QPoint(0, 0)),
                             invertToMap(QPoint(newSize.width() - 1, 0)),
                             invertToMap(QPoint(0, newSize.height() - 1)),
                             invertToMap(QPoint(newSize.width() - 1, newSize.height() - 1))};
  // On a rotated map any corner can hold an extreme, so all four are compared.
  int left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
  for (const QPoint &c : corners) {
    left = std::min(left, c.x());
    right = std::max(right, c.x());
    top = std::min(top, c.y());
    bottom = std::max(bottom, c.y());
  }
  viewBorder = QRect(QPoint(left, top), QPoint(right, bottom));

  // Sent last, when matrix, inverse and borders already fit together.
  emit displayMatrixValues(getScaleIndex(), isSwitchScale());
}

void MapMatrix::createPrintMatrix(double newPrintScale, const QSize &pageSize, int dX, int dY,
                                  bool rotate)
{
  printScale = newPrintScale;
  // The print centre is frozen here, so the page stays put when the map is moved later.
  printCenterLat = mapCenterLat;
  printCenterLon = mapCenterLon;

  // Receivers get this before the print matrix is rebuilt and must not map through it yet.
  emit printMatrixValues(printScale > 88.19444444444444 ? 1 : 0);

  const QPoint center = wgsToMap(printCenterLat, printCenterLon);
  const double s = 5.0 / printScale;

  printArc = currentProjection->getRotationArc(center.x(), center.y());
  printMatrix = rotationAndScale(s, printArc);
  // The quarter turn comes after scaling and before the shift, so that the centre below is
  // measured on the turned page.
  if (rotate)
    printMatrix *= QTransform().rotate(90.0);

  // Two zero offsets ask for the position worked out by the projection; any other pair is used as
  // the shift in pixels.
  if (dX == 0 && dY == 0) {
    const QPoint p = roundedMap(printMatrix, center);
    dX = currentProjection->getTranslationX(pageSize.width(), p.x());
    dY = currentProjection->getTranslationY(pageSize.height(), p.y());
  }
  printMatrix *= QTransform::fromTranslate(dX, dY);

  // The page's inverse takes the place of the view's until the next
  // createMatrix.
  bool invertible = false;
  invertMatrix = invertAffine(printMatrix, &invertible);
  if (!invertible)
    qFatal("Tevra: Cannot invert printMatrix! File=%s, Line=%d", __FILE__, __LINE__);

  // Reads the corners through the page's inverse set just above. mapBorder is left alone, so
  // moving the map still starts from the view.
  printBorder = borderFromCorners(pageSize);
}

QRect MapMatrix::calcPrintBorder(double x1, double y1, double x2, double y2, double x3, double y3,
                                 double x4, double y4) const
{
  // Page pixels to unit-sphere length: 100 pixels at a print scale of 100 are 10000 m, or about
  // 0.00157.
  const double f = printScale / 6371000.0;
  const double centerLon = printCenterLon * radiansPerUnit;

  // Each pair of coordinates supplies one side, in the order north, south, east, west; the other
  // coordinate of each point is dropped.
  const int north = roundToInt(currentProjection->invertLat(x1 * f, y1 * f) * unitsPerRadian);
  const int south = roundToInt(currentProjection->invertLat(x2 * f, y2 * f) * unitsPerRadian);
  // Longitudes are measured from the print centre here, so its longitude is added back.
  const int east =
      roundToInt((currentProjection->invertLon(x3 * f, y3 * f) + centerLon) * unitsPerRadian);
  const int west =
      roundToInt((currentProjection->invertLon(x4 * f, y4 * f) + centerLon) * unitsPerRadian);

  return QRect(QPoint(west, north), QPoint(east, south));
}

void MapMatrix::writeMatrixOptions()
{
  // slotInitMatrix reads these three keys back while no scale is set yet.
  globalSettings->setValue(QStringLiteral("/MapData/CenterLatitude"), mapCenterLat);
  globalSettings->setValue(QStringLiteral("/MapData/CenterLongitude"), mapCenterLon);
  globalSettings->setValue(QStringLiteral("/MapData/MapScale"), cScale);
}

void MapMatrix::readScaleBorders()
{
  // Read in the order lower limit, borders 1 to 3, switch scale, upper limit.
  const int lower = globalSettings->value(QStringLiteral("/Scale/LowerLimit"), defaultScaleBorders[0]).toInt();
  // Text that is no number becomes 0 in toInt, which the check below catches for each of the six
  // values.
  const int border1 = globalSettings->value(QStringLiteral("/Scale/Border1"), defaultScaleBorders[1]).toInt();
  const int border2 = globalSettings->value(QStringLiteral("/Scale/Border2"), defaultScaleBorders[2]).toInt();
  const int border3 = globalSettings->value(QStringLiteral("/Scale/Border3"), defaultScaleBorders[3]).toInt();
  const int switchScale = globalSettings->value(QStringLiteral("/Scale/SwitchScale"), defaultScaleBorders[5]).toInt();
  const int upper = globalSettings->value(QStringLiteral("/Scale/UpperLimit"), defaultScaleBorders[4]).toInt();

  // A damaged settings file must not leave a scale of 0 or limits that
  // contradict each other.
  if (lower <= 0 || switchScale <= 0 || lower > border1 || border1 > border2 ||
      border2 > border3 || border3 > upper) {
    qWarning("MapMatrix::slotInitMatrix(): invalid scale settings %d, %d, %d, %d, %d, %d; "
             "using the defaults",
             lower, border1, border2, border3, switchScale, upper);
    // One bad value replaces all six, since mixing stored values with defaults could break the
    // ascending order. Equal neighbours pass, and the switch scale just has to be positive.
    std::copy(std::begin(defaultScaleBorders), std::end(defaultScaleBorders), scaleBorders);
    return;
  }

  scaleBorders[0] = lower;
  scaleBorders[1] = border1;
  scaleBorders[2] = border2;
  scaleBorders[3] = border3;
  scaleBorders[4] = upper;
  scaleBorders[5] = switchScale;
}

void MapMatrix::slotInitMatrix()
{
  if (RedrawGuard::deferred([=, this] { slotInitMatrix(); }))
    return;
  // Holds until a scale is set, so later calls keep the centre and scale on screen while
  // projection and limits are read again. The negation includes NaN.
  if (!(cScale > 0.0)) {
    // A first start shows the default home site.
    mapCenterLat = globalSettings->value(QStringLiteral("/MapData/CenterLatitude"), HomeSite::DefaultLatitude).toInt();
    mapCenterLon = globalSettings->value(QStringLiteral("/MapData/CenterLongitude"), HomeSite::DefaultLongitude).toInt();
    cScale = globalSettings->value(QStringLiteral("/MapData/MapScale"), defaultScale).toDouble();
    // Infinity and NaN cannot be brought into range sensibly; zero and negative values are left to
    // the clamp further down.
    if (!std::isfinite(cScale))
      cScale = defaultScale;
  }

  const int projectionType =
      globalSettings->value(QStringLiteral("/MapData/ProjectionType"), int(ProjectionBase::Lambert)).toInt();
  const int lambertParallel1 = globalSettings->value(QStringLiteral("/LambertProjection/Parallel1"),
                                                     ProjectionLambert::defaultParallel1).toInt();
  const int lambertParallel2 = globalSettings->value(QStringLiteral("/LambertProjection/Parallel2"),
                                                     ProjectionLambert::defaultParallel2).toInt();
  const int lambertOrigin = globalSettings->value(QStringLiteral("/LambertProjection/Origin"), 0).toInt();
  const int cylinderParallel = globalSettings->value(QStringLiteral("/CylindricalProjection/Parallel"),
                                                     ProjectionCylindric::defaultParallel).toInt();

  bool changed = false;
  // Any stored number other than Lambert selects the cylindrical projection.
  const int wantedType = projectionType == ProjectionBase::Lambert ? ProjectionBase::Lambert
                                                                   : ProjectionBase::Cylindric;
  if (wantedType != currentProjection->projectionType()) {
    // This class owns the projection; pointers to the old object kept elsewhere become invalid
    // here.
    delete currentProjection;
    if (wantedType == ProjectionBase::Cylindric) {
      currentProjection = new ProjectionCylindric(cylinderParallel);
      qCDebug(lcMap, "Map projection changed to Cylinder");
    } else {
      currentProjection = new ProjectionLambert(lambertParallel1, lambertParallel2, lambertOrigin);
      qCDebug(lcMap, "Map projection changed to Lambert");
    }
    changed = true;
  }

  // Has to come before the clamp, which needs the new limits. A scale of 2000 with the default
  // limits ends at 1500.
  readScaleBorders();
  cScale = std::max<double>(scaleBorders[0], std::min<double>(scaleBorders[4], cScale));

  if (currentProjection->projectionType() == ProjectionBase::Cylindric) {
    // The cast is valid because the type was checked just before. An unchanged type can still
    // bring new parallels, so the parameters are passed on in either case.
    if (static_cast<ProjectionCylindric *>(currentProjection)->setParameters(cylinderParallel))
      changed = true;
  } else {
    if (static_cast<ProjectionLambert *>(currentProjection)
            ->setParameters(lambertParallel1, lambertParallel2, lambertOrigin))
      changed = true;
  }

  // One signal covers a new type and new parameters together. The matrices still belong to the old
  // projection until createMatrix is called.
  if (changed)
    emit projectionChanged();
}

void MapMatrix::slotZoomIn(double factor)
{
  // The lambda copies factor, so a deferred call does not depend on the caller's variable.
  if (RedrawGuard::deferred([=, this] { slotZoomIn(factor); }))
    return;
  // Zero would divide by zero below and a negative factor would turn the scale around; NaN fails
  // the test too.
  if (!(factor > 0.0) || scaleBorders[0] >= cScale)
    return;
  // A step with factor 1 takes 200 to 160, and zooming out takes 160 back to 200 unless a limit
  // cuts a step short.
  cScale = std::max<double>(scaleBorders[0], cScale / (factor * 1.25));
  createMatrix(viewSize);
  emit matrixChanged();
}

void MapMatrix::slotZoomIn()
{
  slotZoomIn(1.0);
}

void MapMatrix::slotZoomOut(double factor)
{
  if (RedrawGuard::deferred([=, this] { slotZoomOut(factor); }))
    return;
  if (!(factor > 0.0) || cScale >= scaleBorders[4])
    return;
  // Factor 2 takes 200 to 500, and the upper limit stops the growth.
  cScale = std::min<double>(scaleBorders[4], cScale * 1.25 * factor);
  createMatrix(viewSize);
  emit matrixChanged();
}

void MapMatrix::slotZoomOut()
{
  slotZoomOut(1.0);
}

void MapMatrix::slotSetScale(double scale)
{
  if (RedrawGuard::deferred([=, this] { slotSetScale(scale); }))
    return;
  // Infinity has to be refused here, as the clamp would turn it into the upper limit.
  if (!(scale > 0.0) || !std::isfinite(scale))
    return;
  // Within the limits the world matrix can always be inverted; far beyond
  // them its determinant underflows.
  cScale = std::clamp<double>(scale, scaleBorders[0], scaleBorders[4]);
  createMatrix(viewSize);
  emit matrixChanged();
}

void MapMatrix::slotCenterTo(int latitude, int longitude)
{
  if (RedrawGuard::deferred([=, this] { slotCenterTo(latitude, longitude); }))
    return;
  setMapCenter(latitude, longitude);
  emit matrixChanged();
}

void MapMatrix::__moveMap(int direction)
{
  if (RedrawGuard::deferred([=, this] { __moveMap(direction); }))
    return;
  // The numbers are sums of north 1, west 2, east 4 and south 8; 16 is home. The new centre lies
  // on the edge of the old view, so a move shifts the map by about half a window.
  switch (direction) {
  case 1:
    mapCenterLat = mapBorder.top();
    break;
  case 2:
    mapCenterLon = mapBorder.left();
    break;
  case 4:
    mapCenterLon = mapBorder.right();
    break;
  case 8:
    mapCenterLat = mapBorder.bottom();
    break;
  case 3:
    mapCenterLat = mapBorder.top();
    mapCenterLon = mapBorder.left();
    break;
  case 5:
    mapCenterLat = mapBorder.top();
    mapCenterLon = mapBorder.right();
    break;
  case 10:
    mapCenterLat = mapBorder.bottom();
    mapCenterLon = mapBorder.left();
    break;
  case 12:
    mapCenterLat = mapBorder.bottom();
    mapCenterLon = mapBorder.right();
    break;
  case 16: {
    const WGSPoint home = getHomeCoord();
    mapCenterLat = home.lat();
    mapCenterLon = home.lon();
    break;
  }
  // An unknown direction leaves the centre as it is, yet the matrix is rebuilt and announced all
  // the same.
  default:
    break;
  }
  createMatrix(viewSize);
  emit matrixChanged();
}

void MapMatrix::slotCenterToHome()
{
  // Going through __moveMap gives this slot the same deferral, rebuild and signal as the moves.
  __moveMap(16);
}

void MapMatrix::slotMoveMapNW()
{
  __moveMap(3);
}

void MapMatrix::slotMoveMapN()
{
  __moveMap(1);
}

void MapMatrix::slotMoveMapNE()
{
  __moveMap(5);
}

void MapMatrix::slotMoveMapW()
{
  __moveMap(2);
}

void MapMatrix::slotMoveMapE()
{
  __moveMap(4);
}

void MapMatrix::slotMoveMapSW()
{
  __moveMap(10);
}

void MapMatrix::slotMoveMapS()
{
  __moveMap(8);
}

void MapMatrix::slotMoveMapSE()
{
  // South 8 plus east 4.
  __moveMap(12);
}
