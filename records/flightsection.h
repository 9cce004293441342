#pragma once

#include "records/flightpoint.h"

// One run of fixes of equal flight state, with its figures. A figure that
// cannot be computed (no time, no altitude difference) is 0.
class FlightSection
{
public:
  int state = Straight;  // a FlightState
  int startTime = 0;     // time of the first fix
  int endTime = 0;       // time of the fix that ends the section
  int duration = 0;      // seconds: the time steps of the section's fixes
  float distanceKm = 0.0f;
  float speed = 0.0f;     // km/h
  float glideRatio = 0.0f;
  float circles = 0.0f;   // full turns
  float vario = 0.0f;     // m/s
  int altitudeGain = 0;   // metres
  int altitudeLoss = 0;   // metres, 0 or below
};
