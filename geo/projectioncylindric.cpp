#include "geo/projectioncylindric.h"

#include <QDataStream>

#include <cmath>
#include <numbers>

namespace {

constexpr int maxParallel = 54000000; // 90 degrees

double toRadians(int units)
{
  return units * std::numbers::pi / 108000000.0;
}

} // namespace

ProjectionCylindric::ProjectionCylindric(int parallel)
{
  setParameters(parallel);
}

ProjectionCylindric::ProjectionCylindric(QDataStream &in)
{
  loadParameters(in);
}

bool ProjectionCylindric::setParameters(int parallel)
{
  bool changed;
  if (parallel < -maxParallel || parallel > maxParallel) {
    changed = _parallel != toRadians(defaultParallel);
    parallel = defaultParallel;
  } else {
    changed = parallel != _parallelUnits;
  }
  _parallelUnits = parallel;
  _parallel = toRadians(parallel);
  _cosParallel = std::cos(_parallel);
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
