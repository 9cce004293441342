#include "flights/optimization.h"

#include "base/logcategories.h"
#include "base/userinteraction.h"
#include "records/flightpoint.h"
#include "geo/mapcalc.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

  [[gnu::always_inline]] inline double chord2(int a, int b) const
  {
    const double dx = x[a] - x[b];
    const double dy = y[a] - y[b];
    const double dz = z[a] - z[b];
    return dx * dx + dy * dy + dz * dz;
  }
};

// The square root without the library call that errno handling brings.
[[gnu::always_inline]] inline double squareRoot(double value)
{
#if defined(__SSE2__)
  const __m128d v = _mm_set_sd(value);
  return _mm_cvtsd_f64(_mm_sqrt_sd(v, v));
#else
  return std::sqrt(value);
#endif
}

// Great-circle km from the squared chord of two unit vectors, with asin by
// its series up to the 15th power: for half chords up to 0.2 (fixes up to
// 2,550 km apart) the rest of the series is below 1e-13 of the value.
struct SeriesArc
{
  [[gnu::always_inline]] static inline double km(double chord2)
  {
    const double s2 = 0.25 * chord2;
    const double ratio =
        1.0 + s2 * (1.0 / 6.0 +
                    s2 * (3.0 / 40.0 +
                          s2 * (5.0 / 112.0 +
                                s2 * (35.0 / 1152.0 +
                                      s2 * (63.0 / 2816.0 + s2 * (231.0 / 13312.0 + s2 * (143.0 / 10240.0)))))));
    return 2.0 * earthRadius * squareRoot(s2) * ratio;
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

// Hands every j in [from, to) whose candidate D[j] + w d(j, i), by the chord
// distance, lies within the hair of best or above to consider(j), which
// may raise best.
template <class Arc, class Consider>
inline void screen(const UnitVectors &unit, const double *previous, double w, int i, int from, int to,
                   const double &best, Consider &&consider)
{
  int j = from;
#if defined(__SSE2__)
  if constexpr (std::is_same_v<Arc, SeriesArc>) {
    // Two candidates at a time; the same series as SeriesArc::km.
    const __m128d xi = _mm_set1_pd(unit.x[i]);
    const __m128d yi = _mm_set1_pd(unit.y[i]);
    const __m128d zi = _mm_set1_pd(unit.z[i]);
    const __m128d quarter = _mm_set1_pd(0.25);
    const __m128d scale = _mm_set1_pd(2.0 * earthRadius * w);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d c1 = _mm_set1_pd(1.0 / 6.0), c2 = _mm_set1_pd(3.0 / 40.0), c3 = _mm_set1_pd(5.0 / 112.0),
                  c4 = _mm_set1_pd(35.0 / 1152.0), c5 = _mm_set1_pd(63.0 / 2816.0),
                  c6 = _mm_set1_pd(231.0 / 13312.0), c7 = _mm_set1_pd(143.0 / 10240.0);
    const double *x = unit.x.data(), *y = unit.y.data(), *z = unit.z.data();
    for (; j + 1 < to; j += 2) {
      const __m128d dx = _mm_sub_pd(_mm_loadu_pd(x + j), xi);
      const __m128d dy = _mm_sub_pd(_mm_loadu_pd(y + j), yi);
      const __m128d dz = _mm_sub_pd(_mm_loadu_pd(z + j), zi);
      const __m128d s2 =
          _mm_mul_pd(quarter, _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz)));
      __m128d ratio = _mm_add_pd(c6, _mm_mul_pd(s2, c7));
      ratio = _mm_add_pd(c5, _mm_mul_pd(s2, ratio));
      ratio = _mm_add_pd(c4, _mm_mul_pd(s2, ratio));
      ratio = _mm_add_pd(c3, _mm_mul_pd(s2, ratio));
      ratio = _mm_add_pd(c2, _mm_mul_pd(s2, ratio));
      ratio = _mm_add_pd(c1, _mm_mul_pd(s2, ratio));
      ratio = _mm_add_pd(one, _mm_mul_pd(s2, ratio));
      const __m128d value =
          _mm_add_pd(_mm_loadu_pd(previous + j), _mm_mul_pd(scale, _mm_mul_pd(_mm_sqrt_pd(s2), ratio)));
      const int hits = _mm_movemask_pd(_mm_cmpge_pd(value, _mm_set1_pd(best - hair)));
      if (hits & 1)
        consider(j);
      if (hits & 2)
        consider(j + 1);
    }
  }
#endif
  for (; j < to; ++j) {
    if (previous[j] + w * Arc::km(unit.chord2(j, i)) >= best - hair)
      consider(j);
  }
}

// One candidate of the recurrence, exactly as the plain form computes it.
inline double candidate(double previous, double weight, const FlightPoint *from, const FlightPoint *to)
{
  return previous + weight * distance(from, to);
}

// Every j below every i: for ranges too widely spread for the bounds.
template <class KeepGoing>
bool searchAllPairs(const std::vector<const FlightPoint *> &fixes, Rows &rows, Predecessors &pred,
                    quint64 &work, KeepGoing &&keepGoing)
{
  const int n = int(fixes.size());
  for (int k = 1; k <= 6; ++k) {
    for (int i = 0; i < n; ++i) {
      if (!keepGoing(k, i))
        return false;
      work += quint64(i) * Optimization::exactDistanceWork;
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
// fixes; each block has three anchors (its last, middle and first fix) and a
// radius around the middle one. For a block J, an anchor a of it and any i,
//
//   max over j in J of D[j] + w d(j, i)  <=  max (D[j] + w d(j, a)) + w d(a, i)
//                                        >=  max (D[j] - w d(j, a)) + w d(a, i)
//
// by the triangle inequality. On a straight glide the anchor nearest to i
// makes the upper form nearly exact, where the middle one would be off by
// the block's length. Per block of positions I the lower form gives a floor
// under the result of every i in I, and the upper form drops the blocks J
// that cannot reach it; the rest is sorted by bound, so for each i the scan
// ends at the first block whose bound is below the best candidate so far.
// Inside a block every j is screened with the chord distance, and only
// candidates within a hair of the best get the exact distance. Ties are
// settled as in the plain form: the greatest value, among equal values the
// smallest j; a value of 0 keeps j = 0.
template <class Arc, class KeepGoing>
bool searchWithBounds(const std::vector<const FlightPoint *> &fixes, const UnitVectors &unit, Rows &rows,
                      Predecessors &pred, quint64 &work, KeepGoing &&keepGoing)
{
  constexpr int anchors = 3;
  const int n = int(fixes.size());
  const int blocks = (n + blockSize - 1) / blockSize;
  std::vector<int> first(blocks + 1);
  std::vector<std::array<int, anchors>> anchor(blocks);
  std::vector<double> radius(blocks, 0.0);
  // Per anchor and fix: the distance from the fix to that anchor of its
  // block, plus the slack.
  std::array<std::vector<double>, anchors> toAnchor;
  for (auto &distances : toAnchor)
    distances.resize(n);
  // The set-up is a few passes over the fixes; events are processed
  // between its steps as well.
  for (int b = 0; b < blocks; ++b) {
    if (!keepGoing(0, 0))
      return false;
    first[b] = b * blockSize;
    const int end = std::min(n, first[b] + blockSize);
    work += quint64(anchors) * (end - first[b]);
    anchor[b] = {end - 1, (first[b] + end - 1) / 2, first[b]};
    for (int j = first[b]; j < end; ++j) {
      for (int m = 0; m < anchors; ++m)
        toAnchor[m][j] = Arc::km(unit.chord2(j, anchor[b][m])) + hair;
      radius[b] = std::max(radius[b], toAnchor[1][j]);
    }
  }
  first[blocks] = n;

  // Fixes at one position form a group. A fix whose group holds an earlier
  // fix with at least its D value can never win: that fix gives at least
  // the same candidate for every later i, and wins ties by its smaller j.
  // Such fixes are left out of the bounds and screens of a row (a logger
  // standing still would otherwise tie thousands of times).
  std::vector<int> group(n);
  {
    std::unordered_map<quint64, int> groups;
    groups.reserve(n);
    for (int j = 0; j < n; ++j) {
      if (j % blockSize == 0) {
        if (!keepGoing(0, 0))
          return false;
        work += blockSize;
      }
      const quint64 key = (quint64(quint32(fixes[j]->position.lat())) << 32) | quint32(fixes[j]->position.lon());
      group[j] = groups.emplace(key, int(groups.size())).first->second;
    }
  }
  std::vector<double> groupBest(n);
  std::vector<double> screened(n);

  std::array<std::vector<double>, anchors> upper, lower;
  for (int m = 0; m < anchors; ++m) {
    upper[m].resize(blocks);
    lower[m].resize(blocks);
  }
  std::vector<double> blockBound(blocks);
  std::vector<int> survivors;
  survivors.reserve(blocks);

  for (int k = 1; k <= 6; ++k) {
    const double w = weights[k];
    const std::vector<double> &previous = rows[k - 1];
    std::vector<double> &row = rows[k];
    std::vector<int> &rowPred = pred[k];

    std::fill(groupBest.begin(), groupBest.end(), minusInfinity);
    for (int j = 0; j < n; ++j) {
      if (j % blockSize == 0) {
        if (!keepGoing(k, 0))
          return false;
        work += blockSize;
      }
      if (previous[j] > groupBest[group[j]]) {
        groupBest[group[j]] = previous[j];
        screened[j] = previous[j];
      } else {
        screened[j] = minusInfinity;
      }
    }

    for (int b = 0; b < blocks; ++b) {
      if (!keepGoing(k, 0))
        return false;
      work += quint64(anchors) * (first[b + 1] - first[b]);
      for (int m = 0; m < anchors; ++m) {
        double up = minusInfinity;
        double low = minusInfinity;
        for (int j = first[b]; j < first[b + 1]; ++j) {
          up = std::max(up, screened[j] + w * toAnchor[m][j]);
          low = std::max(low, screened[j] - w * toAnchor[m][j]);
        }
        upper[m][b] = up + hair;
        lower[m][b] = low - hair;
      }
    }

    for (int blockI = 0; blockI < blocks; ++blockI) {
      if (!keepGoing(k, first[blockI]))
        return false;
      work += quint64(anchors) * blockI;
      const int centreI = anchor[blockI][1];
      const double radiusI = radius[blockI];
      double floor = minusInfinity;
      for (int blockJ = 0; blockJ < blockI; ++blockJ) {
        double bound = std::numeric_limits<double>::infinity();
        for (int m = 0; m < anchors; ++m) {
          const double d = Arc::km(unit.chord2(anchor[blockJ][m], centreI));
          floor = std::max(floor, lower[m][blockJ] + w * (d - hair - radiusI));
          bound = std::min(bound, upper[m][blockJ] + w * (d + hair + radiusI));
        }
        blockBound[blockJ] = bound + hair;
      }
      floor -= hair;
      survivors.clear();
      for (int blockJ = 0; blockJ < blockI; ++blockJ) {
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
        quint64 exact = 1;
        quint64 screenedHere = 0;
        const auto consider = [&](int j) {
          ++exact;
          const double c = candidate(previous[j], w, fixes[j], fixes[i]);
          if (c > best || (c == best && j < bestJ)) {
            best = c;
            bestJ = j;
          }
        };
        for (const int blockJ : survivors) {
          if (blockBound[blockJ] < best)
            break;
          bool reachable = true;
          for (int m = 0; m < anchors && reachable; ++m) {
            ++screenedHere;
            reachable = upper[m][blockJ] + w * (Arc::km(unit.chord2(anchor[blockJ][m], i)) + hair) + hair >= best;
          }
          if (reachable) {
            screenedHere += first[blockJ + 1] - first[blockJ];
            screen<Arc>(unit, screened.data(), w, i, first[blockJ], first[blockJ + 1], best, consider);
          }
        }
        screenedHere += i - first[blockI];
        screen<Arc>(unit, screened.data(), w, i, first[blockI], i, best, consider);
        work += screenedHere + exact * Optimization::exactDistanceWork;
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
  // A range past the route ends with the route, so the indices handed out
  // by optimizationResult stay route indices.
  ++rangeChanges;
  start = first;
  stop = std::min(end, unsigned(route.size()));
  // The list changes, so a result of an earlier run would index a
  // different list.
  optimized = false;
  optimizationList.clear();
  qWarning("Items in list:%d", int(route.size()));
  for (unsigned int i = start; i < stop; ++i)
    optimizationList.append(route.at(i));
  qCDebug(lcFlights, "Number of points for optimization:%d", int(optimizationList.size()));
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
  if (work - workAtRound < workPerRound)
    return true;
  workAtRound = work;
  emit eventRound(work);
  if (progressBar)
    progressBar->setValue(row * (int(fixes.size()) + 1) + position);
  QCoreApplication::processEvents();
  return !stopRequested;
}

void Optimization::endRun(bool finished)
{
  for (auto &row : weightedDistance)
    std::vector<double>().swap(row);
  for (auto &row : predecessor)
    std::vector<int>().swap(row);
  std::vector<const FlightPoint *>().swap(fixes);
  if (progressBar)
    progressBar->setValue(finished ? progressBar->maximum() : 0);
}

bool Optimization::run()
{
  // Events are processed during a run; a second start from one of them
  // would pull the tables from under the first.
  if (running) {
    qWarning("Optimization::run: already running");
    return false;
  }
  const int n = int(optimizationList.size());
  qWarning("Number of points to optimize: %d", n + 1);
  optimized = false;
  work = 0;
  workAtRound = 0;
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

  running = true;
  const unsigned int changesAtStart = rangeChanges;
  const auto tick = [this](int row, int position) { return keepGoing(row, position); };
  const UnitVectors unit(fixes);
  // How far the fixes spread decides which bounds hold.
  double widest = 0.0;
  for (int i = 1; i < n; ++i)
    widest = std::max(widest, AsinArc::km(unit.chord2(0, i)));
  bool finished = false;
  if (widest < 1250.0)
    finished = searchWithBounds<SeriesArc>(fixes, unit, weightedDistance, predecessor, work, tick);
  else if (widest < 80.0 * earthRadius * 3.14159265358979323846 / 180.0)
    finished = searchWithBounds<AsinArc>(fixes, unit, weightedDistance, predecessor, work, tick);
  else
    finished = searchAllPairs(fixes, weightedDistance, predecessor, work, tick);
  running = false;
  if (!finished) {
    endRun();
    return false;
  }
  if (rangeChanges != changesAtStart) {
    // A new range was set while the run was processing events; the result
    // belongs to the old one.
    qWarning("Optimization::run: the range changed during the run, result dropped");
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

  endRun(true);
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
