#pragma once

#include "geo/projectionbase.h"

// The equal-area conic projection with two standard parallels and an origin
// meridian, on the unit sphere with the apex of the cone as the origin.
// Parameters are in position units (1/600000 degree).
class ProjectionLambert : public ProjectionBase
{
public:
  ProjectionLambert(int parallel1, int parallel2, int origin);
  explicit ProjectionLambert(QDataStream &in);
  ~ProjectionLambert() override = default;

  int projectionType() const override { return Lambert; }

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

  // Parallels beyond +-90 degrees become the defaults 54 and 50 degrees;
  // parallels whose sines add up to about 0 (a cone too flat for the map
  // coordinates) are refused, the previous ones stay. True when anything
  // changed.
  bool setParameters(int parallel1, int parallel2, int origin);

  int getStandardParallel1() const { return _parallel1Units; }
  int getStandardParallel2() const { return _parallel2Units; }
  int getOrigin() const { return _originUnits; }

  static constexpr int defaultParallel1 = 32400000;
  static constexpr int defaultParallel2 = 30000000;

private:
  void applyParallels(int parallel1, int parallel2);
  // The angle theta of a point of the plane, the inverse of theta().
  double coneAngle(double x, double y) const;
  double rho(double latitude) const;
  double theta(double longitude) const;

  double _parallel1 = 0.0;
  int _parallel1Units = 0;
  double _parallel2 = 0.0;
  int _parallel2Units = 0;
  double _s = 0.0;
  double _v = 0.0;
  double _n = 0.0;
  double _u = 0.0;
  double _sinPhi1 = 0.0;
  double _sinPhi2 = 0.0;
  double _cosPhi1 = 0.0;
  double _cosPhi2 = 0.0;
  double _sin2Phi1 = 0.0;
  double _sin2Phi2 = 0.0;
  double _cos2Phi1 = 0.0;

  // rho of the last latitude and theta of the last longitude given to projX
  // or projY; consecutive calls mostly repeat one of them.
  mutable bool _rhoValid = false;
  mutable double _lastRho = 0.0;
  mutable double _lastLatitude = 0.0;
  mutable bool _thetaValid = false;
  mutable double _lastTheta = 0.0;
  mutable double _lastLongitude = 0.0;

  double _origin = 0.0;
  int _originUnits = 0;
};
