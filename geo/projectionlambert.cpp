#include "geo/projectionlambert.h"

#include <QDataStream>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int maxParallel = 54000000; // 90 degrees

double toRadians(int units)
{
  return units * std::numbers::pi / 108000000.0;
}

// Largest radius of the map plane in map units (5 m on the unit sphere's
// 6371 km), so that coordinates and their differences stay within an int.
constexpr double maxMapRadius = 536870912.0; // 2^29
constexpr double mapUnitsPerRadian = 6371000.0 / 5.0;

// The sum of the sines is twice the cone constant n; the radii grow as 1 / n,
// so near 0 the plane no longer fits the map coordinates (at 0 the formulas
// divide by zero).
bool degenerate(double sinPhi1, double sinPhi2)
{
  const double s = sinPhi1 + sinPhi2;
  const double cos2Phi1 = 1.0 - sinPhi1 * sinPhi1;
  // The radius is largest at the pole the cone opens toward.
  const double widest = std::max((sinPhi1 - 1.0) * s, (sinPhi1 + 1.0) * s) + cos2Phi1;
  const double radius = std::fabs(2.0 / s) * std::sqrt(std::max(widest, 0.0));
  return !(radius * mapUnitsPerRadian < maxMapRadius);
}

} // namespace

ProjectionLambert::ProjectionLambert(int parallel1, int parallel2, int origin)
{
  // Refused parallels leave the defaults.
  applyParallels(defaultParallel1, defaultParallel2);
  setParameters(parallel1, parallel2, origin);
}

ProjectionLambert::ProjectionLambert(QDataStream &in)
{
  applyParallels(defaultParallel1, defaultParallel2);
  loadParameters(in);
}

void ProjectionLambert::applyParallels(int parallel1, int parallel2)
{
  _parallel1Units = parallel1;
  _parallel2Units = parallel2;
  _parallel1 = toRadians(parallel1);
  _parallel2 = toRadians(parallel2);

  _sinPhi1 = std::sin(_parallel1);
  _sinPhi2 = std::sin(_parallel2);
  _cosPhi1 = std::cos(_parallel1);
  _cosPhi2 = std::cos(_parallel2);
  _sin2Phi1 = _sinPhi1 * _sinPhi1;
  _sin2Phi2 = _sinPhi2 * _sinPhi2;
  _cos2Phi1 = _cosPhi1 * _cosPhi1;

  _s = _sinPhi1 + _sinPhi2;
  _v = -(1.0 + _sinPhi1 * _sinPhi2) / _s;
  _n = _s / 4.0;
  _u = 2.0 / _s;
}

bool ProjectionLambert::setParameters(int parallel1, int parallel2, int origin)
{
  bool changed = false;

  if (parallel1 < -maxParallel || parallel1 > maxParallel || parallel2 < -maxParallel ||
      parallel2 > maxParallel) {
    changed = _parallel1 != toRadians(defaultParallel1) || _parallel2 != toRadians(defaultParallel2);
    applyParallels(defaultParallel1, defaultParallel2);
  } else if (degenerate(std::sin(toRadians(parallel1)), std::sin(toRadians(parallel2)))) {
    qWarning("ProjectionLambert::setParameters(): parallels %d and %d give no cone, "
             "keeping %d and %d",
             parallel1, parallel2, _parallel1Units, _parallel2Units);
  } else {
    changed = parallel1 != _parallel1Units || parallel2 != _parallel2Units;
    applyParallels(parallel1, parallel2);
  }

  if (!changed)
    changed = origin != _originUnits;
  _originUnits = origin;
  _origin = toRadians(origin);

  _rhoValid = false;
  _thetaValid = false;
  return changed;
}

double ProjectionLambert::rho(double latitude) const
{
  if (!_rhoValid || latitude != _lastLatitude) {
    _lastRho = _u * std::sqrt((_sinPhi1 - std::sin(latitude)) * _s + _cos2Phi1);
    _lastLatitude = latitude;
    _rhoValid = true;
  }
  return _lastRho;
}

double ProjectionLambert::theta(double longitude) const
{
  if (!_thetaValid || longitude != _lastLongitude) {
    _lastTheta = 2.0 * _n * (longitude - _origin);
    _lastLongitude = longitude;
    _thetaValid = true;
  }
  return _lastTheta;
}

double ProjectionLambert::projX(const double &latitude, const double &longitude) const
{
  return rho(latitude) * std::sin(theta(longitude));
}

double ProjectionLambert::projY(const double &latitude, const double &longitude) const
{
  return rho(latitude) * std::cos(theta(longitude));
}

void ProjectionLambert::project(const double &latitude, const double &longitude, double &x,
                                double &y) const
{
  // One radius and one angle for both coordinates.
  const double r = rho(latitude);
  const double t = theta(longitude);
  x = r * std::sin(t);
  y = r * std::cos(t);
}

double ProjectionLambert::invertLat(const double &x, const double &y) const
{
  // Between the apex and the pole's circle the plane has no latitude: such
  // points count as the pole.
  return -std::asin(std::clamp((x * x + y * y) * _n + _v, -1.0, 1.0));
}

double ProjectionLambert::coneAngle(double x, double y) const
{
  // Beyond a right angle from the origin meridian a one-argument arc tangent
  // lands in the wrong quadrant; a southern cone (n < 0) has negative radii.
  return _s < 0.0 ? std::atan2(-x, -y) : std::atan2(x, y);
}

double ProjectionLambert::invertLon(const double &x, const double &y) const
{
  return 2.0 * coneAngle(x, y) / _s + _origin;
}

double ProjectionLambert::getRotationArc(int x, int y) const
{
  return coneAngle(double(x), double(y));
}

int ProjectionLambert::getTranslationX(int width, int /*x*/) const
{
  // The rotation has put the centre on the vertical axis.
  return width / 2;
}

int ProjectionLambert::getTranslationY(int height, int y) const
{
  return height / 2 - y;
}

void ProjectionLambert::saveParameters(QDataStream &out) const
{
  out << qint32(_parallel1Units) << qint32(_parallel2Units) << qint32(_originUnits);
}

bool ProjectionLambert::loadParameters(QDataStream &in)
{
  qint32 parallel1 = 0;
  qint32 parallel2 = 0;
  qint32 origin = 0;
  in >> parallel1 >> parallel2 >> origin;
  return setParameters(parallel1, parallel2, origin);
}
