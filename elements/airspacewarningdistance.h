#pragma once

#include "geo/distance.h"

// Warning distances of the airspace conflict test. The first two are kept for
// the horizontal test and not read by the vertical one.
struct AirspaceWarningDistance
{
  Distance nearDistance;
  Distance veryNearDistance;
  Distance aboveNear;
  Distance aboveVeryNear;
  Distance belowNear;
  Distance belowVeryNear;
};
