#pragma once

#include <optional>
#include <vector>

class BaseFlightElement;
class Igc3DScene;
class QPainter;

// The track of the 3-D flight view: the fixes of a flight (without the first
// and the last) as points in kilometres around the centre of their box,
// heights exaggerated by the scene's altitude factor, with their shadow on
// the bottom of the box. Points are projected again only when the scene's
// angles, shifts, magnification or size, or the points themselves changed.
class Igc3DTrack
{
public:
  struct Point
  {
    int shadowProjected = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float shadowZ = 0.0f;
    float screenX = 0.0f, screenY = 0.0f;
    float shadowScreenX = 0.0f, shadowScreenY = 0.0f;
    float altitude = 0.0f; // pressure altitude, metres
  };

  explicit Igc3DTrack(Igc3DScene *scene);

  // Clears the track; for a flight (type 52) takes the fixes 1 .. n - 2:
  // x longitude and y latitude in degrees, z the altitude in km.
  void readFlight(BaseFlightElement *element);
  // Degrees to km around the centre of the box.
  void convertToKm();
  void applyAltitudeFactor();
  void calcBoundingBox();
  void centreInBox();
  void project();
  void projectShadow();
  // The track as an open line from the first point to the last.
  void drawTrack(QPainter *painter) const;
  void drawMarker(QPainter *painter) const;
  void drawShadow(QPainter *painter) const;
  void clear();

  bool isLoaded() const { return loaded; }
  int count() const { return int(points.size()); }
  const std::vector<Point> &trackPoints() const { return points; }
  // How often the points were projected (for the tests of the cache).
  int projections() const { return projectionCount; }

private:
  void pointsChanged();

  Igc3DScene *scene = nullptr; // not owned
  std::vector<Point> points;
  bool loaded = false;
  std::optional<unsigned> projectedKey;
  std::optional<unsigned> shadowKey;
  int projectionCount = 0;
};
