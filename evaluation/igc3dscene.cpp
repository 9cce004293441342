/*
 * Does the camera arithmetic of the 3-D view: resetView places the eye, project turns a point into
 * screen coordinates, and projectionKey lets callers tell whether positions they kept still hold.
 * The box bounds must be set before resetView, because the eye distance comes from them.
 */
#include "evaluation/igc3dscene.h"

#include <cmath>
#include <cstring>
#include <algorithm>
#include <numbers>

namespace {

float larger(float a, float b)
{
  return std::fabs(a) >= std::fabs(b) ? a : b;
}

} // namespace

float Igc3DScene::boxRadius() const
{
  const float x = larger(maxX, minX);
  const float y = larger(maxY, minY);
  const float z = larger(maxZ, minZ);
  return std::sqrt(x * x + y * y + z * z);
}

void Igc3DScene::resetView()
{
  alpha = 300.0f;
  beta = 90.0f;
  gamma = 290.0f;
  // The depth shift builds on this offset: bounds of 50 on each axis give a radius of about 86.6,
  // an offset of -86.7 and a shift of -286.7.
  eyeOffset = -boxRadius() - 0.1f;
  depthShift = -200.0f + eyeOffset;
  magnification = resetMagnification;
  altitudeFactor = 33;
  currentPoint = 0;
}

unsigned Igc3DScene::projectionKey() const
{
  const float values[] = {height,          width,         alpha,         beta,       gamma,
                          verticalShift,   depthShift,    horizontalShift, magnification, focalFactor};
  // FNV-1a hash of the raw bytes; a field that project starts to read must join the list above, or
  // kept positions go stale.
  unsigned key = 2166136261u;
  unsigned char bytes[sizeof(values)];
  std::memcpy(bytes, values, sizeof(values));
  for (unsigned char b : bytes)
    key = (key ^ b) * 16777619u;
  return key;
}

Igc3DScene::Projected Igc3DScene::project(float x, float y, float z) const
{
  constexpr float toRadians = std::numbers::pi_v<float> / 180.0f;
  const float sa = std::sin(alpha * toRadians), ca = std::cos(alpha * toRadians);
  const float sb = std::sin(beta * toRadians), cb = std::cos(beta * toRadians);
  const float sg = std::sin(gamma * toRadians), cg = std::cos(gamma * toRadians);
  Projected p{};
  p.vertical = sa * sb * z + (ca * sg + cg * cb * sa) * y + (cg * ca - sa * sg * cb) * x + verticalShift;
  const float q = ca * sb * z - (sg * ca * cb + cg * sa) * x + (ca * cg * cb - sg * sa) * y + depthShift;
  // A point exactly at the eye would divide by zero: keep it a hair in front.
  const float depth = std::max(std::fabs(q), 1e-6f);
  p.depth = -depth;
  p.horizontal = cb * z - sb * cg * y + sb * sg * x + horizontalShift;
  const float scale = focalFactor * magnification;
  // With focal factor 50 and magnification 25, 10 units at depth 250 become 1250 * 10 / 250 = 50
  // pixels.
  p.screenY = (height + 80.0f) / 2.0f + scale * p.vertical / depth;
  p.screenX = width / 2.0f - scale * p.horizontal / depth;
  return p;
}

int Igc3DScene::pixel(float value)
{
  if (!std::isfinite(value))
    return 0;
  // Converting a float beyond the int range is undefined, so the value is limited first.
  return int(std::clamp(value, -1.0e9f, 1.0e9f));
}
