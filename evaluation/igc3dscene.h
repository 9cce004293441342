#pragma once

// The view state of the 3-D flight view: drawing size, the three rotation
// angles (degrees), shifts, magnification, show flags and the bounding box
// of the track. Owned by the view, shared by pointer with track and solid.
class Igc3DScene
{
public:
  Igc3DScene() = default;

  // The magnification of a reset view.
  static constexpr float resetMagnification = 25.0f;

  // Angles 300, 90, 290; eye offset and depth shift from the box; magnification
  // 25; altitude factor 33; current point 0.
  void resetView();
  // The distance of the farthest box corner from the origin (per axis the
  // bound of larger magnitude).
  float boxRadius() const;

  // Changes of any of these since the last call (angles, shifts,
  // magnification, size): the projection must be computed again.
  unsigned projectionKey() const;

  float height = 0.0f;
  float width = 0.0f;
  float alpha = 300.0f;
  float beta = 90.0f;
  float gamma = 290.0f;
  float verticalShift = 0.0f;
  float depthShift = -300.0f;
  float horizontalShift = 0.0f;
  float eyeOffset = 0.0f;
  float magnification = 25.0f;
  float focalFactor = 50.0f;
  int showBackFaces = 1;
  int showFrontFaces = 1;
  int showTrack = 1;
  int showShadow = 1;
  float maxX = 50.0f, maxY = 50.0f, maxZ = 50.0f;
  float minX = -50.0f, minY = -50.0f, minZ = -50.0f;
  int altitudeFactor = 33;
  int currentPoint = 0;

  // Projects (x, y, z): rotated vertical, folded depth and horizontal
  // coordinates and the screen position.
  struct Projected
  {
    float vertical;
    float depth; // -|Q|
    float horizontal;
    float screenX;
    float screenY;
  };
  Projected project(float x, float y, float z) const;
  // A screen coordinate as a whole pixel, truncated; 0 for one that is not
  // finite.
  static int pixel(float value);
};
