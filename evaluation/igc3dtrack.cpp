/*
 * Turns the fixes of a flight into a centred track in kilometres and draws it with its shadow and
 * a marker. The order is readFlight, convertToKm, applyAltitudeFactor, then project and
 * projectShadow before drawing. The box lives in the shared scene, so measuring the track here
 * also changes what the solid and the eye distance are based on.
 */
#include "evaluation/igc3dtrack.h"

#include "elements/basemapelement.h"
#include "evaluation/igc3dscene.h"
#include "flights/flight.h"
#include "records/flightpoint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float earthRadius = 6371.0f;

// arccos of a cosine that rounding may have pushed just beyond [-1, 1].
double safeAcos(double value)
{
  return std::acos(std::clamp(value, -1.0, 1.0));
}

} // namespace

Igc3DTrack::Igc3DTrack(Igc3DScene *owner) : scene(owner) {}

void Igc3DTrack::pointsChanged()
{
  // An unset key equals no hash, so the next projection runs even if the scene is unchanged.
  projectedKey.reset();
  shadowKey.reset();
}

void Igc3DTrack::clear()
{
  points.clear();
  loaded = false;
  pointsChanged();
}

void Igc3DTrack::readFlight(BaseFlightElement *element)
{
  clear();
  if (element == nullptr || element->getTypeID() != int(MapElementType::Flight))
    return;
  auto *flight = static_cast<Flight *>(element);
  const int n = flight->getRouteLength();
  FlightPoint fix;
  // Five fixes give 1, 2 and 3; fewer than three leave the list empty, though the track still
  // counts as loaded.
  for (int i = 1; i + 1 < n; ++i) {
    flight->searchGetNextPoint(i - 1, fix);
    Point p;
    p.x = float(fix.position.lon()) / 600000.0f;
    p.y = float(fix.position.lat()) / 600000.0f;
    p.z = float(fix.pressureAltitude) / 1000.0f;
    p.altitude = float(fix.pressureAltitude);
    points.push_back(p);
  }
  loaded = true;
}

void Igc3DTrack::convertToKm()
{
  // The box holds degrees here and its middle becomes the reference; a second call would take
  // kilometres for degrees.
  calcBoundingBox();
  // In double precision: the cosine of a few kilometres differs from 1 by
  // less than the float steps near 1, so in float every point within about
  // 3 km of the centre would fall onto it (a thermal there onto one point).
  constexpr double radians = std::numbers::pi / 180.0;
  const double lat0 = (double(scene->minY) + double(scene->maxY)) / 2.0 * radians;
  const double lon0 = (double(scene->minX) + double(scene->maxX)) / 2.0 * radians;
  const double c0 = std::cos(lat0);
  const double s0 = std::sin(lat0);
  for (Point &p : points) {
    const double lon = double(p.x) * radians;
    const double lat = double(p.y) * radians;
    // Great-circle distances from the centre: x for the longitude at the centre's latitude, y
    // along the meridian. One degree of latitude gives 6371 * pi / 180, about 111.2 km.
    double x = double(earthRadius) * safeAcos(std::cos(lon - lon0) * c0 * c0 + s0 * s0);
    double y = double(earthRadius) * safeAcos(std::cos(lat) * c0 + std::sin(lat) * s0);
    // An arccos is never negative, so the sign for west and south has to be put back.
    if (lon < lon0)
      x = -x;
    if (lat < lat0)
      y = -y;
    p.x = float(x);
    p.y = float(y);
  }
  pointsChanged();
}

void Igc3DTrack::applyAltitudeFactor()
{
  if (!loaded)
    return;
  // Starts from the stored altitude, not from z, so repeated calls do not multiply up: factor 33
  // turns 1500 m into 49.5.
  for (Point &p : points)
    p.z = float(scene->altitudeFactor) * p.altitude / 1000.0f;
  // Centring reads the box but does not move it, so the box is measured before and after.
  calcBoundingBox();
  centreInBox();
  calcBoundingBox();
  pointsChanged();
}

void Igc3DTrack::calcBoundingBox()
{
  // Without points the old bounds stay, and only the eye offset is worked out again.
  if (loaded && !points.empty()) {
    scene->maxX = scene->minX = points.front().x;
    scene->maxY = scene->minY = points.front().y;
    scene->maxZ = scene->minZ = points.front().z;
    for (const Point &p : points) {
      scene->maxX = std::max(scene->maxX, p.x);
      scene->minX = std::min(scene->minX, p.x);
      scene->maxY = std::max(scene->maxY, p.y);
      scene->minY = std::min(scene->minY, p.y);
      scene->maxZ = std::max(scene->maxZ, p.z);
      scene->minZ = std::min(scene->minZ, p.z);
    }
  }
  scene->eyeOffset = -scene->boxRadius() - 0.1f;
}

void Igc3DTrack::centreInBox()
{
  if (!loaded)
    return;
  const float cx = (scene->maxX + scene->minX) / 2.0f;
  const float cy = (scene->maxY + scene->minY) / 2.0f;
  const float cz = (scene->maxZ + scene->minZ) / 2.0f;
  for (Point &p : points) {
    p.x -= cx;
    p.y -= cy;
    p.z -= cz;
    // The bottom of the box after the shift: heights from 16.5 to 49.5 have their middle at 33, so
    // the shadow lies at -16.5.
    p.shadowZ = scene->minZ - cz;
  }
  pointsChanged();
}

void Igc3DTrack::project()
{
  if (!loaded)
    return;
  const unsigned key = scene->projectionKey();
  if (projectedKey == key)
    return;
  for (Point &p : points) {
    const Igc3DScene::Projected s = scene->project(p.x, p.y, p.z);
    p.screenX = s.screenX;
    p.screenY = s.screenY;
  }
  projectedKey = key;
  ++projectionCount;
}

void Igc3DTrack::projectShadow()
{
  if (!loaded)
    return;
  const unsigned key = scene->projectionKey();
  if (shadowKey == key)
    return;
  // Points 0, 3, 6 and so on get a shadow position; drawShadow must use the same step, and
  // drawMarker searches for the flag set here.
  for (size_t k = 0; k < points.size(); k += 3) {
    Point &p = points[k];
    const Igc3DScene::Projected s = scene->project(p.x, p.y, p.shadowZ);
    p.shadowScreenX = s.screenX;
    p.shadowScreenY = s.screenY;
    p.shadowProjected = 1;
  }
  shadowKey = key;
}

void Igc3DTrack::drawTrack(QPainter *painter) const
{
  if (points.size() < 2)
    return;
  painter->setPen(QColor(255, 0, 0));
  for (size_t i = 0; i + 1 < points.size(); ++i)
    painter->drawLine(Igc3DScene::pixel(points[i].screenX), Igc3DScene::pixel(points[i].screenY), Igc3DScene::pixel(points[i + 1].screenX),
                      Igc3DScene::pixel(points[i + 1].screenY));
}

void Igc3DTrack::drawShadow(QPainter *painter) const
{
  painter->setPen(QColor(10, 10, 10));
  // Adding 3 on the left avoids subtracting from an unsigned size, which would wrap for a short
  // track.
  for (size_t k = 0; k + 3 < points.size(); k += 3)
    painter->drawLine(Igc3DScene::pixel(points[k].shadowScreenX), Igc3DScene::pixel(points[k].shadowScreenY),
                      Igc3DScene::pixel(points[k + 3].shadowScreenX), Igc3DScene::pixel(points[k + 3].shadowScreenY));
}

void Igc3DTrack::drawMarker(QPainter *painter) const
{
  if (points.empty() || !scene->showTrack)
    return;
  const size_t current = size_t(std::clamp(scene->currentPoint, 0, int(points.size()) - 1));
  const Point &p = points[current];
  painter->setPen(QColor(15, 125, 55));
  const int x = Igc3DScene::pixel(p.screenX);
  const int y = Igc3DScene::pixel(p.screenY);
  if (scene->showShadow) {
    // The line runs to the first shadowed point at or after the current one: from point 4 to the
    // shadow of point 6.
    for (size_t k = current; k < points.size(); ++k) {
      if (points[k].shadowProjected) {
        painter->drawLine(x, y, Igc3DScene::pixel(points[k].shadowScreenX), Igc3DScene::pixel(points[k].shadowScreenY));
        return;
      }
    }
    return;
  }
  painter->drawLine(x, y - 15, x, y + 15);
  painter->drawLine(x - 15, y, x + 15, y);
}
