// The OLC search over generated cross-country flights recorded every second:
// the engine at 10,000 and 38,675 fixes, and the plain every-pair form at
// 10,000 fixes beside it, so that one run shows the ratio; and the time
// between two rounds of event processing during a run (the engine counts
// work, this shows what a round of it costs).
#include "flights/optimization.h"
#include "bench/quietbenchmarkmain.h"
#include "tests/support/flightgenerator.h"
#include "tests/support/plainolc.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <map>

namespace {

constexpr quint32 seed = 2003;

// Realistic flights; with standing > 0 the logger first stood that many
// seconds at the take-off position.
const FlightGenerator &flight(int fixes, int standing = 0)
{
  static std::map<std::pair<int, int>, FlightGenerator> flights;
  const std::pair<int, int> key(fixes, standing);
  auto found = flights.find(key);
  if (found == flights.end())
    found = flights
                .emplace(key, standing > 0 ? FlightGenerator::standingThenFlying(standing, fixes, seed)
                                           : FlightGenerator::realistic(fixes, seed))
                .first;
  return found->second;
}

void BM_OlcEngine(benchmark::State &state)
{
  const FlightGenerator &generated = flight(int(state.range(0)), int(state.range(1)));
  int indices[9] = {};
  double points = 0.0;
  double distance = 0.0;
  for (auto _ : state) {
    Optimization engine(0, 0, generated.route());
    engine.run();
    distance = engine.optimizationResult(indices, &points);
    benchmark::DoNotOptimize(distance);
  }
  state.counters["km"] = distance;
  state.counters["points"] = points;
}

void BM_OlcPlain(benchmark::State &state)
{
  const FlightGenerator &generated = flight(int(state.range(0)));
  PlainOlcResult result;
  for (auto _ : state) {
    result = plainOlc(generated.route());
    benchmark::DoNotOptimize(result);
  }
  state.counters["km"] = result.distance;
  state.counters["points"] = result.points;
}

// The spread shape is wide enough for the every-pair form.
void BM_OlcRounds(benchmark::State &state)
{
  const bool spread = state.range(1) != 0;
  const int fixes = int(state.range(0));
  const FlightGenerator generated =
      spread ? FlightGenerator::scattered(fixes, seed, 100.0, 0.0, 0.0, 0.0) : FlightGenerator::realistic(fixes, seed);
  double longest = 0.0;
  double rounds = 0.0;
  for (auto _ : state) {
    Optimization engine(0, 0, generated.route());
    QElapsedTimer clock;
    qint64 last = 0;
    int count = 0;
    QObject::connect(&engine, &Optimization::eventRound, [&] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, double(now - last) / 1e6);
      last = now;
      ++count;
    });
    clock.start();
    engine.run();
    longest = std::max(longest, double(clock.nsecsElapsed() - last) / 1e6);
    rounds = count;
  }
  state.counters["longest ms without events"] = longest;
  state.counters["rounds"] = rounds;
}

} // namespace

BENCHMARK(BM_OlcRounds)
    ->ArgNames({"fixes", "spread"})
    ->Args({38675, 0})
    ->Args({1500, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_OlcEngine)
    ->ArgNames({"fixes", "standing"})
    ->Args({10000, 0})
    ->Args({38675, 0})
    ->Args({38675, 1800})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OlcPlain)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
  return runQuietBenchmarks(argc, argv);
}
