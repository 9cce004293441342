#include "geo/projectioncylindric.h"

#include <QDataStream>
#include <QtDebug>

#include <cmath>
#include <numbers>

namespace {

constexpr int maxParallel = 54000000; // 90 degrees

// The cosine of the parallel shrinks every longitude. Below this one map unit
// (5 m) along x stands for more than an arc-minute of longitude on the
// equator, and at the poles every longitude maps to x = 0.
constexpr double minCosParallel = 5.0 / 1853.2487774093122;

double toRadians(int units)
{
  return units * std::numbers::pi / 108000000.0;
}

} // namespace

ProjectionCylindric::ProjectionCylindric(int parallel)
{
  // A refused parallel leaves the default.
  apply(defaultParallel);
  setParameters(parallel);
}

ProjectionCylindric::ProjectionCylindric(QDataStream &in)
{
  apply(defaultParallel);
  loadParameters(in);
}

void ProjectionCylindric::apply(int parallel)
{
  _parallelUnits = parallel;
  _parallel = toRadians(parallel);
  _cosParallel = std::cos(_parallel);
}

bool ProjectionCylindric::setParameters(int parallel)
{
  if (parallel < -maxParallel || parallel > maxParallel) {
    const bool changed = _parallel != toRadians(defaultParallel);
    apply(defaultParallel);
    return changed;
  }
  if (!(std::cos(toRadians(parallel)) >= minCosParallel)) {
    qWarning("ProjectionCylindric::setParameters(): parallel %d gives no usable map, keeping %d",
             parallel, _parallelUnits);
    return false;
  }
  const bool changed = parallel != _parallelUnits;
  apply(parallel);
  return changed;
}

double ProjectionCylindric::projX(const double & /*latitude*/, const double &longitude) const
{
  return longitude * _cosParallel;
}

double ProjectionCylindric::projY(const double &latitude, const double & /*longitude*/) const
{
  return -latitude;
}

void ProjectionCylindric::project(const double &latitude, const double &longitude, double &x,
                                  double &y) const
{
  x = longitude * _cosParallel;
  y = -latitude;
}

double ProjectionCylindric::invertLat(const double & /*x*/, const double &y) const
{
  return -y;
}

double ProjectionCylindric::invertLon(const double &x, const double & /*y*/) const
{
  return x / _cosParallel;
}

double ProjectionCylindric::getRotationArc(int /*x*/, int /*y*/) const
{
  return 0.0;
}

int ProjectionCylindric::getTranslationX(int width, int x) const
{
  return width / 2 - x;
}

int ProjectionCylindric::getTranslationY(int height, int y) const
{
  return height / 2 - y;
}

void ProjectionCylindric::saveParameters(QDataStream &out) const
{
  out << qint32(_parallelUnits);
}

bool ProjectionCylindric::loadParameters(QDataStream &in)
{
  qint32 parallel = 0;
  in >> parallel;
  return setParameters(parallel);
}
