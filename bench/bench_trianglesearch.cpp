// The triangle search of a flight of 36,000 fixes (ten hours at one fix a
// second, grid 78): the program's form beside the plain form of the tests,
// which computes the three distances of every triangle it scores.
#include "records/flightpoint.h"
#include "flights/trianglesearch.h"
#include "tests/flights/plaintrianglesearch.h"
#include "tests/flights/syntheticroute.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int fixCount = 36000;

// A 700 km triangle: three legs of glides and thermals, turning 120 degrees
// at each corner.
const QList<FlightPoint> &route()
{
  static const QList<FlightPoint> fixes = [] {
    std::vector<SyntheticRoute::Leg> legs;
    for (int corner = 0; corner < 3; ++corner) {
      for (int i = 0; i < 25; ++i) {
        legs.push_back({380, 0.0, -1.0, 30.0});
        legs.push_back({100, i % 2 == 0 ? 12.0 : -12.0, 2.5, 22.0});
      }
      legs.push_back({12, 10.0, 0.0, 25.0});
    }
    QList<FlightPoint> all = SyntheticRoute::fly(legs);
    all.resize(fixCount);
    return all;
  }();
  return fixes;
}

void BM_TriangleSearch(benchmark::State &state)
{
  TriangleSearch::BestList best{};
  for (auto _ : state) {
    best = TriangleSearch(route()).run();
    benchmark::DoNotOptimize(best.data());
  }
  state.counters["score"] = best[0].score;
}
BENCHMARK(BM_TriangleSearch)->Unit(benchmark::kMillisecond);

void BM_TriangleSearchPlain(benchmark::State &state)
{
  TriangleSearch::BestList best{};
  for (auto _ : state) {
    best = PlainTriangleSearch::run(route());
    benchmark::DoNotOptimize(best.data());
  }
  state.counters["score"] = best[0].score;
}
BENCHMARK(BM_TriangleSearchPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
