/*
 * Keeps the eight corners of the track's box and draws its edges face by face. fitToBox takes the
 * corners from the scene and project turns them into eye and screen coordinates. The face test and
 * the drawing read those results, so project must run again after a change of box or view.
 */
#include "evaluation/igc3dsolid.h"

#include "evaluation/igc3dscene.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Signs of the corners: + takes the box maximum, - the minimum.
constexpr int corner[8][3] = {{1, 1, 1},    {-1, 1, 1},  {-1, -1, 1}, {1, -1, 1},
                              {-1, -1, -1}, {1, -1, -1}, {1, 1, -1},  {-1, 1, -1}};
// The order within a row decides its normal: in row 4, the bottom, 4 to 7 runs along +y and 7 to 6
// along +x, whose cross product points to -z, out of the box.
constexpr int faces[6][4] = {{0, 1, 2, 3}, {0, 3, 5, 6}, {0, 6, 7, 1},
                             {1, 7, 4, 2}, {4, 7, 6, 5}, {2, 4, 5, 3}};

} // namespace

Igc3DSolid::Igc3DSolid(Igc3DScene *owner, int solidType) : scene(owner), type(solidType)
{
  for (size_t v = 0; v < 8; ++v) {
    x[v] = 40.0f * float(corner[v][0]);
    y[v] = 40.0f * float(corner[v][1]);
    z[v] = 40.0f * float(corner[v][2]);
  }
}

void Igc3DSolid::fitToBox()
{
  for (size_t v = 0; v < 8; ++v) {
    x[v] = corner[v][0] > 0 ? scene->maxX : scene->minX;
    y[v] = corner[v][1] > 0 ? scene->maxY : scene->minY;
    z[v] = corner[v][2] > 0 ? scene->maxZ : scene->minZ;
  }
}

void Igc3DSolid::project()
{
  for (size_t v = 0; v < 8; ++v) {
    const Igc3DScene::Projected p = scene->project(x[v], y[v], z[v]);
    rotVertical[v] = p.vertical;
    rotDepth[v] = p.depth;
    rotHorizontal[v] = p.horizontal;
    sx[v] = p.screenX;
    sy[v] = p.screenY;
  }
}

bool Igc3DSolid::isFrontFace(int face) const
{
  const int *f = faces[std::clamp(face, 0, faceCount - 1)];
  auto at = [this](int v) {
    return std::array<float, 3>{rotVertical[size_t(v)], rotDepth[size_t(v)], rotHorizontal[size_t(v)]};
  };
  const auto p0 = at(f[0]);
  const auto p1 = at(f[1]);
  const auto p2 = at(f[2]);
  const std::array<float, 3> a{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const std::array<float, 3> b{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const std::array<float, 3> n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  // The eye is the origin of the rotated coordinates, so a negative product of corner and outward
  // normal means that the face turns towards it.
  return p1[0] * n[0] + p1[1] * n[1] + p1[2] * n[2] < 0.0f;
}

void Igc3DSolid::drawFaces(QPainter *painter, bool front) const
{
  painter->setPen(front ? QColor(0, 0, 255) : QColor(100, 100, 255));
  for (int face = 0; face < faceCount; ++face) {
    if (isFrontFace(face) != front)
      continue;
    for (int k = 0; k < 4; ++k) {
      const size_t a = size_t(faces[face][k]);
      // The remainder closes the cycle from the fourth corner to the first. An edge between a
      // front and a back face belongs to both passes.
      const size_t b = size_t(faces[face][(k + 1) % 4]);
      painter->drawLine(Igc3DScene::pixel(sx[a]), Igc3DScene::pixel(sy[a]), Igc3DScene::pixel(sx[b]), Igc3DScene::pixel(sy[b]));
    }
  }
}

void Igc3DSolid::drawBackFaces(QPainter *painter) const
{
  drawFaces(painter, false);
}

void Igc3DSolid::drawFrontFaces(QPainter *painter) const
{
  drawFaces(painter, true);
}
