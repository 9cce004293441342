#pragma once

#include "geo/projectionbase.h"

// The cylindrical projection with one standard parallel (position units).
class ProjectionCylindric : public ProjectionBase
{
public:
  explicit ProjectionCylindric(int parallel);
  explicit ProjectionCylindric(QDataStream &in);
  ~ProjectionCylindric() override = default;

  int projectionType() const override { return Cylindric; }

  double projX(const double &latitude, const double &longitude) const override;
  double projY(const double &latitude, const double &longitude) const override;
  void project(const double &latitude, const double &longitude, double &x,
               double &y) const override;
  double invertLat(const double &x, const double &y) const override;
  double invertLon(const double &x, const double &y) const override;

  double getRotationArc(int x, int y) const override;
  int getTranslationX(int width, int x) const override;
  int getTranslationY(int height, int y) const override;

  void saveParameters(QDataStream &out) const override;
  bool loadParameters(QDataStream &in) override;

  // A parallel beyond +-90 degrees becomes 45 degrees; one so near a pole
  // that the map loses its width is refused (the previous one stays). True
  // when it changed.
  bool setParameters(int parallel);

  int getStandardParallel() const { return _parallelUnits; }

  static constexpr int defaultParallel = 27000000;

private:
  void apply(int parallel);

  double _parallel = 0.0;
  int _parallelUnits = 0;
  double _cosParallel = 1.0;
};
