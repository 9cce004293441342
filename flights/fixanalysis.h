#pragma once

#include <QList>

class FlightPoint;

// The passes over the fixes of a route (in time order) that give every fix
// its derived values and flight state, and find the fixes of the extremes.
// A flight runs them once when it is built: derived values, extremes,
// circling.
namespace FixAnalysis {

// Fix indices of the extremes; 0 where no fix beats the start value.
struct Extremes
{
  int maxSpeedIndex = 0;
  int maxHeightIndex = 0;
  int minVarioIndex = 0;
  int maxVarioIndex = 0;
};

// Height, time and distance steps, the smoothed direction of flight and its
// change. Time steps are at least 1 s.
void computeDerivedValues(QList<FlightPoint> &route);

// Highest speed, altitude and climb, strongest sink; ties keep the earlier
// fix. Needs the derived values.
Extremes findExtremes(const QList<FlightPoint> &route);

// Marks the fixes of thermalling phases longer than 45 s as circling left,
// right or mixed; all others stay straight. Needs the derived values.
void detectCircling(QList<FlightPoint> &route);

// d - 2 pi when d > pi, d + 2 pi when d < -pi (one correction only).
double normalizedTurn(double d);

} // namespace FixAnalysis
