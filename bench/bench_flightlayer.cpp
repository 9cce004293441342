// The map's flight layer with a flight of 36,000 fixes (ten hours at one fix
// a second, a triangle of about 650 km with its declared task) on a 1920 by
// 1080 map: the redraw of the layer and the recomposition that it triggers
// (Map::slotRedrawFlight), with the view fitted to the flight as the map
// centres on it, and at a scale above and one below the switch scale (every
// eighth fix drawn, every fix drawn); and the drawing of the flight alone.
//
// Run by hand: ./build/bench/bench_flightlayer
// A look at it: ./build/bench/bench_flightlayer --write-png FILE [--scale M]
// [--draw-type T] (the fitted view or its centre at M metres per pixel,
// composed as the map shows it, the route coloured by the FlightDrawType T).
#include "bench/longflight.h"
#include "flights/flight.h"
#include "geo/mapmatrix.h"
#include "mapview/map.h"

#include <QPainter>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

const QSize MapSize(1920, 1080);

std::unique_ptr<LongFlight::Scene> scene;
// Owned by the scene.
MapMatrix *matrix = nullptr;
Map *map = nullptr;
Flight *flight = nullptr;
// The view that centring on the flight gives.
WGSPoint fittedCentre;
double fittedScale = 0.0;

// The fitted view, or its centre at another scale.
void setView(double scale)
{
  matrix->setMapCenter(fittedCentre);
  matrix->slotSetScale(scale > 0.0 ? scale : fittedScale);
  map->slotRedrawMap();
}

void redrawFlightLayer(benchmark::State &state, double scale)
{
  setView(scale);
  for (auto _ : state)
    map->slotRedrawFlight();
  state.counters["scale"] = matrix->getScale();
  state.counters["step"] = matrix->isSwitchScale() ? 1 : 8;
}

void drawFlightOnly(benchmark::State &state, double scale)
{
  setView(scale);
  QPixmap layer(MapSize);
  for (auto _ : state) {
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    flight->drawMapElement(&painter);
  }
  state.counters["scale"] = matrix->getScale();
}

} // namespace

BENCHMARK_CAPTURE(redrawFlightLayer, fitted, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redrawFlightLayer, every8th_500m, 500.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redrawFlightLayer, everyFix_100m, 100.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFlightOnly, fitted, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFlightOnly, every8th_500m, 500.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFlightOnly, everyFix_100m, 100.0)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
  QString pngPath;
  double pngScale = 0.0;
  int drawType = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--write-png") == 0)
      pngPath = QString::fromLocal8Bit(argv[i + 1]);
    else if (std::strcmp(argv[i], "--scale") == 0)
      pngScale = QByteArray(argv[i + 1]).toDouble();
    else if (std::strcmp(argv[i], "--draw-type") == 0)
      drawType = QByteArray(argv[i + 1]).toInt();
  }

  scene = std::make_unique<LongFlight::Scene>(argc, argv, MapSize);
  if (!scene->isValid())
    return 1;
  matrix = scene->objects.matrix.get();
  map = scene->map.get();
  flight = scene->flight;
  // The flight's rectangle as the map centres on it: drawn once at the
  // scale at hand.
  map->slotRedrawMap();
  fittedScale = matrix->centerToRect(flight->getFlightRect(), QSize(0, 0), true);
  fittedCentre = matrix->getMapCenter(false);

  if (!pngPath.isEmpty()) {
    flight->setDrawType(drawType);
    setView(pngScale);
    return map->exportImage(QUrl::fromLocalFile(pngPath), MapSize.width(), MapSize.height()) ? 0 : 1;
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  scene.reset();
  return 0;
}
