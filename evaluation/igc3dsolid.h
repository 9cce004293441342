#pragma once

#include <array>
#include <cstddef>

class Igc3DScene;
class QPainter;

// The box around the track of the 3-D flight view: eight corners, six faces
// whose corner cycles run so that their normals point out of the box, and
// the test which faces turn their outer side to the eye.
class Igc3DSolid
{
public:
  Igc3DSolid(Igc3DScene *scene, int type = 0);

  // The corners of the scene's box.
  void fitToBox();
  void project();
  bool isFrontFace(int face) const;
  void drawBackFaces(QPainter *painter) const;
  void drawFrontFaces(QPainter *painter) const;

  int getType() const { return type; }
  float screenX(int vertex) const { return sx[std::size_t(vertex)]; }
  float screenY(int vertex) const { return sy[std::size_t(vertex)]; }

  static constexpr int vertexCount = 8;
  static constexpr int faceCount = 6;
  static constexpr int bottomFace = 4;

private:
  void drawFaces(QPainter *painter, bool front) const;

  Igc3DScene *scene = nullptr; // not owned
  int type = 0;
  std::array<float, 8> x{}, y{}, z{};
  std::array<float, 8> rotVertical{}, rotDepth{}, rotHorizontal{};
  std::array<float, 8> sx{}, sy{};
};
