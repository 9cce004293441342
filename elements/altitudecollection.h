#pragma once

#include "geo/altitude.h"
#include "geo/distance.h"

// The altitudes of one flight fix as the airspace conflict test reads them.
struct AltitudeCollection
{
  Altitude gnssAltitude;      // not read by the conflict test
  Altitude standardAltitude;  // compared with FL and STD limits
  Altitude mslAltitude;       // compared with MSL limits
  Altitude heightAboveGround; // compared with GND limits
  // For GND limits: added to the height for the lower limit, subtracted for
  // the upper one.
  Distance groundAllowance;
};
