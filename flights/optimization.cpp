#include "flights/optimization.h"

#include "base/userinteraction.h"
#include "flights/flightpoint.h"
#include "geo/mapcalc.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// km, the sphere of the geo core.
constexpr double earthRadius = 6371.0;
// Slack in km added to every bound and every screen. The chord distances
// below differ from the haversine ones by less than 1e-9 km for fixes less
// than 160 degrees apart, and the haversine distances keep the triangle
// inequality to about 1e-11 km there; the slack covers both many times.
constexpr double hair = 1e-8;
// Fixes per block of the bounds.
constexpr int blockSize = 32;
// Milliseconds between two rounds of event processing.
constexpr qint64 tickMs = 10;
constexpr std::array<double, 7> weights{0.0, 1.0, 1.0, 1.0, 1.0, 0.8, 0.6};
constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

using Rows = std::array<std::vector<double>, 7>;
using Predecessors = std::array<std::vector<int>, 7>;

// Fixes as unit vectors (x toward 0 E on the equator, z toward the north pole).
struct UnitVectors
{
  std::vector<double> x, y, z;

  explicit UnitVectors(const std::vector<const FlightPoint *> &fixes)
  {
    x.reserve(fixes.size());
    y.reserve(fixes.size());
    z.reserve(fixes.size());
    for (const FlightPoint *fix : fixes) {
      const double lat = unitsToRadians(fix->position.lat());
      const double lon = unitsToRadians(fix->position.lon());
      x.push_back(std::cos(lat) * std::cos(lon));
      y.push_back(std::cos(lat) * std::sin(lon));
      z.push_back(std::sin(lat));
    }
  }

  double chord2(int a, int b) const
  {
    const double dx = x[a] - x[b];
    const double dy = y[a] - y[b];
    const double dz = z[a] - z[b];
    return dx * dx + dy * dy + dz * dz;
  }
};

// Great-circle km from the squared chord of two unit vectors, with asin by
// its series up to the 15th power: for half chords up to 0.2 (fixes up to
// 2,550 km apart) the rest of the series is below 1e-13 of the value.
struct SeriesArc
{
  static double km(double chord2)
  {
    const double s2 = 0.25 * chord2;
    const double ratio =
        1.0 + s2 * (1.0 / 6.0 +
                    s2 * (3.0 / 40.0 +
                          s2 * (5.0 / 112.0 +
                                s2 * (35.0 / 1152.0 +
                                      s2 * (63.0 / 2816.0 + s2 * (231.0 / 13312.0 + s2 * (143.0 / 10240.0)))))));
    return 2.0 * earthRadius * std::sqrt(s2) * ratio;
  }
};

// The same through the library's asin, for fixes up to 160 degrees apart.
struct AsinArc
{
  static double km(double chord2)
  {
    return 2.0 * earthRadius * std::asin(std::min(1.0, 0.5 * std::sqrt(chord2)));
  }
};

// One candidate of the recurrence, exactly as the plain form computes it.
inline double candidate(double previous, double weight, const FlightPoint *from, const FlightPoint *to)
{
  return previous + weight * distance(from, to);
}

// Every j below every i: for ranges too widely spread for the bounds.
template <class KeepGoing>
bool searchAllPairs(const std::vector<const FlightPoint *> &fixes, Rows &rows, Predecessors &pred,
                    KeepGoing &&keepGoing)
{
  const int n = int(fixes.size());
  for (int k = 1; k <= 6; ++k) {
    for (int i = 0; i < n; ++i) {
      if (!keepGoing(k, i))
        return false;
      double best = 0.0;
      int bestJ = 0;
      for (int j = 0; j < i; ++j) {
        const double c = candidate(rows[k - 1][j], weights[k], fixes[j], fixes[i]);
        if (c > best) {
          best = c;
          bestJ = j;
        }
      }
      rows[k][i] = best;
      pred[k][i] = bestJ;
    }
  }
  return true;
}

// The recurrence with bounds. The fixes are cut into blocks of consecutive
// fixes, each with a centre fix and a radius. For a block J and any i,
//
//   max over j in J of D[j] + w d(j, i)  <=  max (D[j] + w d(j, c)) + w d(c, i)
//                                        >=  max (D[j] - w d(j, c)) + w d(c, i)
//
// (c the centre of J). Per block of positions I the lower form gives a floor
// under the result of every i in I and the upper form drops the blocks J that
// cannot reach it; the rest is sorted by bound, so for each i the scan ends
// at the first block whose bound is below the best candidate found so far.
// Inside a block every j is screened with the chord distance, and only
// candidates within a hair of the best get the exact distance. Ties are
// settled as in the plain form: the greatest value, among equal values the
// smallest j; a value of 0 keeps j = 0.
template <class Arc, class KeepGoing>
bool searchWithBounds(const std::vector<const FlightPoint *> &fixes, const UnitVectors &unit, Rows &rows,
                      Predecessors &pred, KeepGoing &&keepGoing)
{
  const int n = int(fixes.size());
  const int blocks = (n + blockSize - 1) / blockSize;
  std::vector<int> first(blocks + 1);
  std::vector<int> centre(blocks);
  std::vector<double> radius(blocks, 0.0);
  // Per fix: the distance to its block's centre, plus the slack.
  std::vector<double> toCentre(n);
  for (int b = 0; b < blocks; ++b) {
    first[b] = b * blockSize;
    const int end = std::min(n, first[b] + blockSize);
    centre[b] = (first[b] + end - 1) / 2;
    for (int j = first[b]; j < end; ++j) {
      toCentre[j] = Arc::km(unit.chord2(j, centre[b])) + hair;
      radius[b] = std::max(radius[b], toCentre[j]);
    }
  }
  first[blocks] = n;

  std::vector<double> upper(blocks), lower(blocks), centreDistance(blocks), blockBound(blocks);
  std::vector<int> survivors;
  survivors.reserve(blocks);

  for (int k = 1; k <= 6; ++k) {
    const double w = weights[k];
    const std::vector<double> &previous = rows[k - 1];
    std::vector<double> &row = rows[k];
    std::vector<int> &rowPred = pred[k];

    for (int b = 0; b < blocks; ++b) {
      double up = minusInfinity;
      double low = minusInfinity;
      for (int j = first[b]; j < first[b + 1]; ++j) {
        up = std::max(up, previous[j] + w * toCentre[j]);
        low = std::max(low, previous[j] - w * toCentre[j]);
      }
      upper[b] = up + hair;
      lower[b] = low - hair;
    }

    for (int blockI = 0; blockI < blocks; ++blockI) {
      const int centreI = centre[blockI];
      const double radiusI = radius[blockI];
      double floor = minusInfinity;
      for (int blockJ = 0; blockJ < blockI; ++blockJ) {
        centreDistance[blockJ] = Arc::km(unit.chord2(centre[blockJ], centreI));
        floor = std::max(floor, lower[blockJ] + w * (centreDistance[blockJ] - hair - radiusI));
      }
      floor -= hair;
      survivors.clear();
      for (int blockJ = 0; blockJ < blockI; ++blockJ) {
        blockBound[blockJ] = upper[blockJ] + w * (centreDistance[blockJ] + hair + radiusI) + hair;
        if (blockBound[blockJ] >= floor)
          survivors.push_back(blockJ);
      }
      std::sort(survivors.begin(), survivors.end(),
                [&](int a, int b) { return blockBound[a] > blockBound[b]; });

      for (int i = first[blockI]; i < first[blockI + 1]; ++i) {
        if (!keepGoing(k, i))
          return false;
        if (i == 0) {
          row[0] = 0.0;
          rowPred[0] = 0;
          continue;
        }
        // The predecessor of the fix before is a good first guess.
        int bestJ = rowPred[i - 1];
        double best = candidate(previous[bestJ], w, fixes[bestJ], fixes[i]);
        const auto scan = [&](int from, int to) {
          for (int j = from; j < to; ++j) {
            const double screen = previous[j] + w * Arc::km(unit.chord2(j, i));
            if (screen + hair < best)
              continue;
            const double c = candidate(previous[j], w, fixes[j], fixes[i]);
            if (c > best || (c == best && j < bestJ)) {
              best = c;
              bestJ = j;
            }
          }
        };
        for (const int blockJ : survivors) {
          if (blockBound[blockJ] < best)
            break;
          if (upper[blockJ] + w * (Arc::km(unit.chord2(centre[blockJ], i)) + hair) + hair < best)
            continue;
          scan(first[blockJ], first[blockJ + 1]);
        }
        scan(first[blockI], i);
        row[i] = best;
        rowPred[i] = bestJ;
      }
    }
  }
  return true;
}

} // namespace

Optimization::Optimization(unsigned int, unsigned int, const QList<FlightPoint *> &route,
                           QProgressBar *progressBar)
    : route(route), progressBar(progressBar)
{
  setTimes(0, route.size());
  optimized = false;
  stopRequested = false;
}

Optimization::~Optimization() = default;

void Optimization::setTimes(unsigned int first, unsigned int end)
{
  start = first;
  stop = end;
  // The list changes, so a result of an earlier run would index a
  // different list.
  optimized = false;
  optimizationList.clear();
  qWarning("Items in list:%d", int(route.size()));
  const qsizetype last = std::min<qsizetype>(end, route.size());
  for (qsizetype i = first; i < last; ++i)
    optimizationList.append(route.at(i));
  qDebug("Number of points for optimization:%d", int(optimizationList.size()));
}

void Optimization::stopRun()
{
  stopRequested = true;
}

void Optimization::enableRun()
{
  stopRequested = false;
}

bool Optimization::keepGoing(int row, int position)
{
  if (stopRequested)
    return false;
  const qint64 now = clock.elapsed();
  if (now - lastTick < tickMs)
    return true;
  lastTick = now;
  if (progressBar)
    progressBar->setValue(row * (int(fixes.size()) + 1) + position);
  QCoreApplication::processEvents();
  return !stopRequested;
}

void Optimization::endRun()
{
  for (auto &row : weightedDistance)
    std::vector<double>().swap(row);
  for (auto &row : predecessor)
    std::vector<int>().swap(row);
  std::vector<const FlightPoint *>().swap(fixes);
  if (progressBar)
    progressBar->setValue(0);
}

bool Optimization::run()
{
  const int n = int(optimizationList.size());
  qWarning("Number of points to optimize: %d", n + 1);
  optimized = false;
  if (progressBar) {
    progressBar->setMinimumWidth(progressBar->sizeHint().width() + 45);
    progressBar->setRange(0, 7 * (n + 1));
    progressBar->setValue(0);
  }
  if (n < minimumFixes) {
    qWarning("Optimization::run: %d fixes are too few, %d are needed", n, minimumFixes);
    UserInteraction::warning(UserInteraction::parentWindow(), tr("Optimization"),
                             tr("The selected part of the flight holds %1 fixes, but the OLC optimization "
                                "needs at least %2.<br>Please move the start and end points further apart.")
                                 .arg(n)
                                 .arg(minimumFixes));
    endRun();
    return false;
  }

  for (int k = 0; k < 7; ++k) {
    weightedDistance[k].assign(n + 2, 0.0);
    predecessor[k].assign(n + 2, 0);
  }
  fixes.assign(optimizationList.cbegin(), optimizationList.cend());

  clock.start();
  lastTick = 0;
  const auto tick = [this](int row, int position) { return keepGoing(row, position); };
  const UnitVectors unit(fixes);
  // How far the fixes spread decides which bounds hold.
  double widest = 0.0;
  for (int i = 1; i < n; ++i)
    widest = std::max(widest, AsinArc::km(unit.chord2(0, i)));
  bool finished = false;
  if (widest < 1250.0)
    finished = searchWithBounds<SeriesArc>(fixes, unit, weightedDistance, predecessor, tick);
  else if (widest < 80.0 * earthRadius * 3.14159265358979323846 / 180.0)
    finished = searchWithBounds<AsinArc>(fixes, unit, weightedDistance, predecessor, tick);
  else
    finished = searchAllPairs(fixes, weightedDistance, predecessor, tick);
  if (!finished) {
    endRun();
    return false;
  }

  // The first greatest value of the last row; all 0 keeps the first fix.
  points = 0.0;
  pointList.fill(0);
  const std::vector<double> &last = weightedDistance[6];
  for (int i = 0; i < n; ++i) {
    if (last[i] > points) {
      points = last[i];
      pointList[6] = i;
    }
  }
  for (int k = 5; k >= 0; --k) {
    qWarning("  k:%d\tpointList[k+1]:%d", k, pointList[k + 1]);
    pointList[k] = predecessor[k + 1][pointList[k + 1]];
    qWarning("->k:%d\tpointList[k]:%d", k, pointList[k]);
  }
  distance = 0.0;
  for (int k = 0; k < 6; ++k)
    distance += ::distance(fixes[pointList[k]], fixes[pointList[k + 1]]);
  qWarning("Distance:%f\nPoints:%f", distance, points);

  endRun();
  optimized = true;
  return true;
}

double Optimization::optimizationResult(int *indices, double *pointsOut)
{
  if (!optimized)
    return -1.0;
  indices[0] = int(start);
  for (int i = 1; i <= 7; ++i) {
    const int position = pointList[i - 1];
    if (position < 0 || position >= optimizationList.size()) {
      qWarning("Optimization::optimizationResult: position %d outside the %d fixes", position,
               int(optimizationList.size()));
      UserInteraction::warning(UserInteraction::parentWindow(), tr("Optimization fault"),
                               tr("An optimization fault occurred: a chosen fix lies outside the "
                                  "optimized part of the flight.<br>Please report this fault together "
                                  "with the IGC file of the flight."));
      return -1.0;
    }
    indices[i] = int(route.indexOf(optimizationList.at(position)));
  }
  indices[8] = int(stop);
  *pointsOut = points;
  return distance;
}
