// A flight of 36,000 fixes (ten hours at one fix a second): building it
// (task check, derived values, extremes, circling; no terrain look-ups) and
// its statistics and sections over the whole route.
#include "elements/waypoint.h"
#include "flights/fixanalysis.h"
#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "records/flightsection.h"
#include "tests/flights/syntheticroute.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int fixCount = 36000;

// Glides of five minutes between thermals of three, turning right and left
// in turn, with a heading change after each thermal.
const QList<FlightPoint> &route()
{
  static const QList<FlightPoint> fixes = [] {
    std::vector<SyntheticRoute::Leg> legs;
    int seconds = 0;
    for (int i = 0; seconds < fixCount - 1; ++i) {
      legs.push_back({300, 0.0, -1.0, 30.0});
      legs.push_back({180, i % 2 == 0 ? 12.0 : -12.0, 1.8, 22.0});
      legs.push_back({10, 3.0, -1.0, 30.0});
      seconds += 490;
    }
    legs.push_back({0, 0.0, 0.0});
    QList<FlightPoint> all = SyntheticRoute::fly(legs);
    all.resize(fixCount);
    return all;
  }();
  return fixes;
}

// A declared task through fixes of the route: take-off and begin at the
// first fix, two turn points, end and landing at the last fix.
FlightHeader header()
{
  const QList<FlightPoint> &fixes = route();
  FlightHeader h;
  h.pilot = QStringLiteral("Bench");
  h.gliderType = QStringLiteral("Discus");
  for (int index : {0, 0, 12000, 24000, fixCount - 1, fixCount - 1})
    h.task.push_back(std::make_unique<Waypoint>(QStringLiteral("P%1").arg(index), fixes[index].position));
  return h;
}

void BM_FlightConstruction(benchmark::State &state)
{
  const FlightHeader h = header();
  for (auto _ : state) {
    std::unique_ptr<Flight> flight = Flight::create(QStringLiteral("bench.igc"), route(), h);
    benchmark::DoNotOptimize(flight.get());
  }
}

void BM_FixAnalysisOnly(benchmark::State &state)
{
  for (auto _ : state) {
    QList<FlightPoint> fixes = route();
    FixAnalysis::computeDerivedValues(fixes);
    benchmark::DoNotOptimize(FixAnalysis::findExtremes(fixes));
    FixAnalysis::detectCircling(fixes);
    benchmark::DoNotOptimize(fixes.data());
  }
}

void BM_FlightStatistics(benchmark::State &state)
{
  const std::unique_ptr<Flight> flight = Flight::create(QStringLiteral("bench.igc"), route(), header());
  for (auto _ : state) {
    QStringList texts = flight->getStatistics(0, flight->getEndIndex());
    std::vector<FlightSection> sections = flight->getFlightSections(0, flight->getEndIndex());
    benchmark::DoNotOptimize(texts.data());
    benchmark::DoNotOptimize(sections.data());
  }
}

} // namespace

BENCHMARK(BM_FlightConstruction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixAnalysisOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlightStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
