// One tick of the map animation on a flight of 36,000 fixes (ten hours at
// one fix a second) on a 1920 by 1080 map centred on the animated fix, at
// fix 100 and at fix 35,000: a tick draws only what its fix adds, so both
// cost the same. At 500 m per pixel (every eighth fix drawn, the flight
// nearly whole in view) and at 100 m per pixel (every fix).
//
// Run by hand: ./build/bench/bench_animation
#include "bench/longflight.h"
#include "flights/flight.h"
#include "geo/mapmatrix.h"
#include "mapview/map.h"


#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize MapSize(1920, 1080);

std::unique_ptr<LongFlight::Scene> scene;
// Owned by the scene.
MapMatrix *matrix = nullptr;
Map *map = nullptr;
Flight *flight = nullptr;

// The animation started in the view, moved on to fix `from`; each
// iteration is one tick. Every 1000 ticks it goes back to `from` untimed.
void animationTick(benchmark::State &state, double scale)
{
  const int from = int(state.range(0));
  matrix->setMapCenter(flight->getPoint(from).position);
  matrix->slotSetScale(scale);
  map->slotRedrawMap();
  map->slotAnimateFlightStart();
  map->slotAnimateFlightPause();
  flight->setAnimationIndex(from);
  map->slotRedrawFlight();
  int ticks = 0;
  for (auto _ : state) {
    map->slotAnimateFlightTimeout();
    if (++ticks == 1000) {
      state.PauseTiming();
      ticks = 0;
      flight->setAnimationIndex(from);
      state.ResumeTiming();
    }
  }
  map->slotAnimateFlightStop();
  state.counters["step"] = matrix->isSwitchScale() ? 1 : 8;
  state.counters["scale"] = matrix->getScale();
  // 1: each tick painted the part of the widget it changed.
  state.counters["shown"] = map->isVisible() ? 1 : 0;
}

} // namespace

BENCHMARK_CAPTURE(animationTick, every8th_500m, 500.0)->Arg(100)->Arg(35000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(animationTick, everyFix_100m, 100.0)->Arg(100)->Arg(35000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
  scene = std::make_unique<LongFlight::Scene>(argc, argv, MapSize);
  if (!scene->isValid())
    return 1;
  matrix = scene->objects.matrix.get();
  map = scene->map.get();
  flight = scene->flight;
  // Shown, so that each tick paints the part it changed.
  map->show();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  scene.reset();
  return 0;
}
