#include "flights/fixanalysis.h"

#include "records/flightpoint.h"
#include "geo/mapcalc.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;

int clampToInt(qint64 value)
{
  if (value > std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  return int(value);
}

// Seconds from a to b, at least 1.
int timeStepBetween(const FlightPoint &a, const FlightPoint &b)
{
  const qint64 step = qint64(b.time) - qint64(a.time);
  return step < 1 ? 1 : clampToInt(step);
}

// The shortest leg a fix's bearing is taken over (seconds).
constexpr qint64 legSeconds = 4;
// Circling: more than 65 degrees turned in about 10 seconds.
constexpr double circlingWindowSeconds = 10.0;
constexpr double circlingDegreesPerWindow = 65.0;
// Turn rates above this (degrees per second) are left out of the sums that
// tell left from right.
constexpr double fastestCountedTurn = 22.5;
// Straight flight of this many seconds ends a phase.
constexpr qint64 phaseEndSeconds = 20;
// A phase must last longer than this to be kept.
constexpr qint64 shortestPhaseSeconds = 45;
// Share of the turning in one sense that names the phase left or right.
constexpr double oneSidedShare = 0.8;

} // namespace

namespace FixAnalysis {

double normalizedTurn(double d)
{
  if (d > pi)
    return d - twoPi;
  if (d < -pi)
    return d + twoPi;
  return d;
}

void computeDerivedValues(QList<FlightPoint> &route)
{
  const qsizetype n = route.size();
  if (n == 0)
    return;
  FlightPoint *fix = route.data();
  // The first fix after i at another place; n when there is none.
  const auto nextPlace = [fix, n](qsizetype i) {
    qsizetype j = i + 1;
    while (j < n && fix[j].position == fix[i].position)
      ++j;
    return j;
  };

  // A fix's bearing comes from the legs to the fixes at least legSeconds
  // before and after it: over the metre steps of a log of one fix a
  // second, the noise of the positions would swing the bearing by tens of
  // degrees a fix and set off the turn correction below at every fix. Logs
  // of legSeconds and more take their neighbours, as before.
  //
  // The last fix at least legSeconds before fix i, and the first at least
  // legSeconds after it.
  qsizetype back = -1;
  qsizetype ahead = 0;
  const auto follow = [fix, n, &back, &ahead](qsizetype i) {
    const qint64 time = fix[i].time;
    while (back + 1 < i && qint64(fix[back + 1].time) <= time - legSeconds)
      ++back;
    if (ahead <= i)
      ahead = i + 1;
    while (ahead < n && qint64(fix[ahead].time) < time + legSeconds)
      ++ahead;
  };
  // Where the leg into fix i starts: the last fix at least legSeconds
  // before it at another place, else the fix before it (at another place
  // whenever this is asked).
  const auto legStart = [fix, &back](qsizetype i) {
    qsizetype a = back;
    while (a >= 0 && fix[a].position == fix[i].position)
      --a;
    return a >= 0 ? a : i - 1;
  };
  // Where the leg out of fix i ends: the first fix at least legSeconds
  // after it at another place, else the next place; n when there is none.
  const auto legEnd = [fix, n, &ahead, &nextPlace](qsizetype i) {
    qsizetype b = ahead;
    while (b < n && fix[b].position == fix[i].position)
      ++b;
    return b < n ? b : nextPlace(i);
  };

  fix[0].heightStep = 0;
  fix[0].distanceStep = 0;
  fix[0].bearingChange = 0.0f;
  if (n == 1) {
    fix[0].timeStep = 1;
    fix[0].bearing = 0.0f;
    return;
  }
  fix[0].timeStep = timeStepBetween(fix[0], fix[1]);
  follow(0);
  const qsizetype firstLegEnd = legEnd(0);
  fix[0].bearing = firstLegEnd < n ? computeBearing(fix[0], fix[firstLegEnd]) : computeBearing(fix[0], fix[1]);

  // The two corrections below compare with the previous fix's values as
  // measured, not as corrected: a corrected value compared with the next
  // measured one would look like another jump and turn every following fix
  // of a thermal the wrong way.
  //
  // A step of zero length (a fix recorded again at its place) has no
  // direction: such a fix keeps the bearing of the fix before it, turns by
  // nothing and leaves the corrections alone; the legs around it are those
  // to and from the places before and after it.
  double previousTurn = 0.0;
  double previousChange = 0.0;
  for (qsizetype i = 1; i < n; ++i) {
    FlightPoint &p = fix[i];
    const FlightPoint &before = fix[i - 1];
    follow(i);
    p.heightStep = clampToInt(qint64(p.pressureAltitude) - qint64(before.pressureAltitude));
    p.timeStep = timeStepBetween(before, p);
    // Rounded, not truncated: cutting the fraction of every metre step
    // would take half a metre a fix off every sum (3 % of a glide logged
    // every second).
    p.distanceStep = int(std::lround(haversineDistance(before.position.lat(), before.position.lon(),
                                                       p.position.lat(), p.position.lon()) *
                                     1000.0));

    if (p.position == before.position) {
      p.bearing = before.bearing;
      p.bearingChange = 0.0f;
      continue;
    }

    const double in = computeBearing(fix[legStart(i)], p);
    const qsizetype next = legEnd(i);
    if (next == n) {
      // The last place of the route.
      p.bearing = float(in);
      p.bearingChange = float(normalizedTurn(double(p.bearing) - double(before.bearing)));
      continue;
    }

    const double out = computeBearing(p, fix[next]);
    const double measuredTurn = normalizedTurn(out - in);
    double turn = measuredTurn;
    // A change of turn faster than 20 degrees per second is a turn the
    // other way.
    if (std::fabs(previousTurn - turn) * 9.0 / p.timeStep > pi)
      turn = -turn;

    double bearing = turn < 0.0 ? out + std::fabs(turn) / 2.0 : in + std::fabs(turn) / 2.0;
    if (bearing > twoPi)
      bearing -= twoPi;
    p.bearing = float(bearing);

    const double measuredChange = normalizedTurn(double(p.bearing) - double(before.bearing));
    double change = measuredChange;
    const double jump = (change - previousChange) * 9.0 / p.timeStep;
    if (jump > pi && change > 0.0)
      change -= twoPi;
    else if (jump < -pi && change < 0.0)
      change += twoPi;
    p.bearingChange = float(change);

    previousTurn = measuredTurn;
    previousChange = measuredChange;
  }
}

Extremes findExtremes(const QList<FlightPoint> &route)
{
  Extremes found;
  double bestSpeed = 0.0;
  double bestHeight = 0.0;
  double bestClimb = 0.0;
  double bestSink = 500.0;
  for (qsizetype i = 0; i < route.size(); ++i) {
    const FlightPoint &p = route.at(i);
    const double step = p.timeStep > 0 ? double(p.timeStep) : 1.0;
    const double speed = p.distanceStep / step;
    const double vario = p.heightStep / step;
    if (speed > bestSpeed) {
      bestSpeed = speed;
      found.maxSpeedIndex = int(i);
    }
    if (p.pressureAltitude > bestHeight) {
      bestHeight = p.pressureAltitude;
      found.maxHeightIndex = int(i);
    }
    if (vario > bestClimb) {
      bestClimb = vario;
      found.maxVarioIndex = int(i);
    }
    if (vario < bestSink) {
      bestSink = vario;
      found.minVarioIndex = int(i);
    }
  }
  return found;
}

void detectCircling(QList<FlightPoint> &route)
{
  const qsizetype n = route.size();
  if (n == 0)
    return;
  FlightPoint *fix = route.data();
  // Seconds a fix adds: none for a fix at the second of the one before (its
  // time step of 1 s did not pass).
  const auto seconds = [fix](qsizetype j) {
    if (j > 0 && fix[j].time == fix[j - 1].time)
      return 0;
    return fix[j].timeStep > 0 ? fix[j].timeStep : 1;
  };

  qsizetype phaseStart = -1; // first fix of the open phase
  double signedSum = 0.0;
  double absoluteSum = 0.0;
  // The first straight fix since the last circling fix; -1: the next one.
  qsizetype firstStraight = -1;

  const auto addTurn = [&signedSum, &absoluteSum](const FlightPoint &p) {
    const double step = p.timeStep > 0 ? p.timeStep : 1;
    const double change = p.bearingChange;
    if (std::fabs(change) * 180.0 / (step * pi) < fastestCountedTurn) {
      signedSum += change;
      absoluteSum += std::fabs(change);
    }
  };

  for (qsizetype i = 0; i < n; ++i) {
    FlightPoint &p = fix[i];

    // A fix at the same second takes no part of its own: it keeps the state
    // of the fix before it (the one it follows, or the phase around it) and
    // its turn counts with that fix's.
    if (i > 0 && p.time == fix[i - 1].time) {
      if (phaseStart >= 0 && firstStraight < 0)
        addTurn(p);
      continue;
    }

    double windowSeconds = 0.0;
    double turned = 0.0;
    for (qsizetype j = i; j < n && windowSeconds < circlingWindowSeconds; ++j) {
      windowSeconds += j == i ? (p.timeStep > 0 ? p.timeStep : 1) : seconds(j);
      turned += std::fabs(double(fix[j].bearingChange));
    }
    const double windowRate = turned * 180.0 / pi * circlingWindowSeconds / windowSeconds;

    if (windowRate > circlingDegreesPerWindow) {
      addTurn(p);
      if (phaseStart < 0)
        phaseStart = i;
      firstStraight = -1;
      continue;
    }

    const qsizetype straightFrom = firstStraight < 0 ? i : firstStraight;
    const qint64 straightSeconds = qint64(p.time) - qint64(fix[straightFrom].time);
    if (phaseStart < 0) {
      if (straightSeconds < phaseEndSeconds) {
        firstStraight = straightFrom;
      } else {
        signedSum = 0.0;
        absoluteSum = 0.0;
        firstStraight = i;
      }
      continue;
    }

    if (straightSeconds < phaseEndSeconds) {
      firstStraight = straightFrom;
      continue;
    }

    // The phase ends at the first straight fix after its last circling fix.
    const qint64 phaseSeconds = qint64(fix[straightFrom].time) - qint64(fix[phaseStart].time);
    if (phaseSeconds <= shortestPhaseSeconds) {
      firstStraight = i;
    } else {
      int state = CirclingMixed;
      if (signedSum > oneSidedShare * absoluteSum)
        state = CirclingRight;
      else if (signedSum < -oneSidedShare * absoluteSum)
        state = CirclingLeft;
      for (qsizetype k = phaseStart; k < straightFrom; ++k)
        fix[k].state = state;
      firstStraight = -1;
    }
    phaseStart = -1;
    signedSum = 0.0;
    absoluteSum = 0.0;
  }
}

} // namespace FixAnalysis
