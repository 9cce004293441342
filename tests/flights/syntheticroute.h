#pragma once

#include "records/flightpoint.h"

#include <QList>

#include <cmath>
#include <numbers>
#include <vector>

// Routes flown in the test: legs of constant turn rate, speed and climb,
// integrated second by second on a flat earth from 48 N 8 E, 1000 m, heading
// north, 10:00:00. A fix is written every `interval` seconds, with the
// recorded fields only (position to time), as a reader hands them over.
namespace SyntheticRoute {

struct Leg
{
  int seconds = 0;
  double turnRate = 0.0; // degrees per second, positive to the right
  double climb = 0.0;    // metres per second
  double speed = 25.0;   // metres per second
};

constexpr int startTime = 36000;
constexpr double startLatitude = 48.0;
constexpr double startLongitude = 8.0;
// Metres of one 1/600000 degree of latitude on the 6371 km sphere.
constexpr double metresPerUnit = 6371000.0 * std::numbers::pi / 180.0 / 600000.0;

inline QList<FlightPoint> fly(const std::vector<Leg> &legs, int interval = 1, double heading = 0.0)
{
  double lat = startLatitude * 600000.0;
  double lon = startLongitude * 600000.0;
  double altitude = 1000.0;
  int time = startTime;
  int second = 0;
  QList<FlightPoint> route;
  auto record = [&]() {
    FlightPoint fix;
    fix.position.setPos(int(std::lround(lat)), int(std::lround(lon)));
    fix.pressureAltitude = int(std::lround(altitude));
    fix.gnssAltitude = fix.pressureAltitude + 20;
    fix.time = time;
    route.append(fix);
  };
  record();
  for (const Leg &leg : legs) {
    for (int s = 0; s < leg.seconds; ++s) {
      heading += leg.turnRate;
      const double h = heading * std::numbers::pi / 180.0;
      const double cosLat = std::cos(lat / 600000.0 * std::numbers::pi / 180.0);
      lat += leg.speed * std::cos(h) / metresPerUnit;
      lon += leg.speed * std::sin(h) / metresPerUnit / cosLat;
      altitude += leg.climb;
      ++time;
      if (++second % interval == 0)
        record();
    }
  }
  return route;
}

// Fixes at the given times, 100 m apart on a line to the north.
inline QList<FlightPoint> atTimes(const std::vector<int> &times)
{
  QList<FlightPoint> route;
  int i = 0;
  for (int time : times) {
    FlightPoint fix;
    fix.position.setPos(int(startLatitude * 600000) + i++ * 540, int(startLongitude * 600000));
    fix.pressureAltitude = 1000;
    fix.time = time;
    route.append(fix);
  }
  return route;
}

} // namespace SyntheticRoute
