#pragma once

#include "geo/wgspoint.h"

#include <QPoint>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <optional>

// Flight state of a fix, set by the circling detection.
enum FlightState {
  Straight = 0,
  CirclingLeft = 1,
  CirclingRight = 2,
  CirclingMixed = 3
};

// One fix of a flight, a plain value record. A default-constructed fix is
// the empty fix: all zero, with no engine-noise level and no terrain
// elevation (-1).
class FlightPoint
{
public:
  // Position of the fix.
  WGSPoint position;
  // Projected map coordinates of position.
  QPoint mapPosition;
  // Barometric altitude as recorded, metres.
  int pressureAltitude = 0;
  // Satellite altitude as recorded, metres.
  int gnssAltitude = 0;
  // Metres that turn pressureAltitude into the altitude above mean sea level
  // under the flight's QNH (AltitudeReference::mslCorrection); the flight
  // sets it, 0 elsewhere.
  int mslCorrection = 0;
  // Engine-noise level; -1 when the recording carries none.
  int engineNoise = -1;
  // Terrain elevation under the fix, metres; -1 when missing.
  int terrainElevation = -1;
  // Seconds: the time value of the flight date's midnight plus the time of day.
  int time = 0;
  // pressureAltitude minus that of the previous fix (0 for the first fix).
  int heightStep = 0;
  // Seconds since the previous fix (the readers keep it at least 1).
  int timeStep = 0;
  // Metres from the previous fix (0 for the first fix).
  int distanceStep = 0;
  // Direction of flight, radians 0 to 2 pi.
  float bearing = 0.0f;
  // Change of bearing against the previous fix, radians -pi to pi.
  float bearingChange = 0.0f;
  // A FlightState.
  int state = Straight;
  // The fix lies inside an airspace.
  bool insideAirspace = false;

  // The altitude above mean sea level, metres: what every view shows as MSL.
  int mslAltitude() const
  {
    const qint64 sum = qint64(pressureAltitude) + mslCorrection;
    return int(std::clamp<qint64>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }

  // The time of a fix as the readers build it: the time value of the flight
  // date's midnight, plus the recorded seconds of the day, plus 86400 for
  // every midnight passed since, worked out in 64 bits. Nothing when the sum
  // does not fit the 32 bits of time.
  static std::optional<int> fixTime(qint64 midnight, qint64 secondsOfDay, qint64 midnightsPassed)
  {
    qint64 days = 0;
    qint64 sum = 0;
    if (__builtin_mul_overflow(midnightsPassed, qint64(86400), &days) ||
        __builtin_add_overflow(midnight, secondsOfDay, &sum) ||
        __builtin_add_overflow(sum, days, &sum))
      return std::nullopt;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max())
      return std::nullopt;
    return int(sum);
  }
};
