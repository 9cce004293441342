// Great-circle distance and projection to map coordinates over a million
// positions; the counter "per_call" is the time of one call.
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "geo/wgspoint.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int pointCount = 1000000;

// Positions over Europe (35 to 70 N, 10 W to 30 E), fixed seed.
const std::vector<WGSPoint> &positions()
{
  static const std::vector<WGSPoint> points = [] {
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> lat(35 * 600000, 70 * 600000);
    std::uniform_int_distribution<int> lon(-10 * 600000, 30 * 600000);
    std::vector<WGSPoint> result;
    result.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i)
      result.emplace_back(lat(random), lon(random));
    return result;
  }();
  return points;
}

void perCall(benchmark::State &state)
{
  state.counters["per_call"] = benchmark::Counter(
      pointCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Distance(benchmark::State &state)
{
  const auto &points = positions();
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 1; i < pointCount; ++i)
      sum += distance(&points[i - 1], &points[i]);
    sum += distance(&points[pointCount - 1], &points[0]);
    benchmark::DoNotOptimize(sum);
  }
  perCall(state);
}

void BM_WgsToMap(benchmark::State &state)
{
  const auto &points = positions();
  // The default conic projection; no settings are read.
  const MapMatrix matrix;
  for (auto _ : state) {
    long long sum = 0;
    for (const WGSPoint &p : points) {
      const QPoint m = matrix.wgsToMap(p);
      sum += m.x() + m.y();
    }
    benchmark::DoNotOptimize(sum);
  }
  perCall(state);
}

// Flight-like input: consecutive fixes repeat a latitude or longitude, which
// the conic projection remembers.
void BM_WgsToMapTrack(benchmark::State &state)
{
  const MapMatrix matrix;
  std::vector<WGSPoint> track;
  track.reserve(pointCount);
  for (int i = 0; i < pointCount; ++i)
    track.emplace_back(29125200 + (i / 2) * 7, 5364500 + ((i + 1) / 2) * 11);
  for (auto _ : state) {
    long long sum = 0;
    for (const WGSPoint &p : track) {
      const QPoint m = matrix.wgsToMap(p);
      sum += m.x() + m.y();
    }
    benchmark::DoNotOptimize(sum);
  }
  perCall(state);
}

} // namespace

BENCHMARK(BM_Distance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WgsToMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WgsToMapTrack)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
