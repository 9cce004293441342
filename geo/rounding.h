#pragma once

#include <cmath>

// Conversions from floating point to int: to the nearest integer with ties
// to even (the default rounding mode), clamped to the int range; NaN gives 0.
inline int roundToInt(double value)
{
  const double r = std::nearbyint(value);
  if (!(r == r))
    return 0;
  if (r >= 2147483647.0)
    return 2147483647;
  if (r <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(r);
}

// The same, truncated toward zero.
inline int truncToInt(double value)
{
  return roundToInt(std::trunc(value));
}
