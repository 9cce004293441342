// One tick of the map animation on a flight of 36,000 fixes (ten hours at
// one fix a second) on a 1920 by 1080 map centred on the animated fix, at
// fix 100 and at fix 35,000: a tick draws only what its fix adds, so both
// cost the same. At 500 m per pixel (every eighth fix drawn, the flight
// nearly whole in view) and at 100 m per pixel (every fix).
//
// Run by hand: ./build/bench/bench_animation
#include "base/globalsettings.h"
#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "flights/flightheader.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"
#include "mapview/mapconfig.h"
#include "tests/flights/syntheticroute.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const QSize MapSize(1920, 1080);
constexpr int FixCount = 36000;

std::unique_ptr<MapMatrix> matrix;
std::unique_ptr<MapConfig> config;
std::unique_ptr<MapContents> contents;
std::unique_ptr<Map> map;
Flight *flight = nullptr;

// Three legs of glides (five minutes) and thermals (three minutes of six
// whole circles, right and left in turn), with a turn of 120 degrees at each
// corner.
QList<FlightPoint> route()
{
  std::vector<SyntheticRoute::Leg> legs;
  int seconds = 0;
  for (int corner = 0; corner < 3; ++corner) {
    for (int i = 0; i < 25 && seconds < FixCount; ++i) {
      legs.push_back({300, 0.0, -1.0, 30.0});
      legs.push_back({180, i % 2 == 0 ? 12.0 : -12.0, 1.8, 22.0});
      seconds += 480;
    }
    legs.push_back({10, 12.0, -1.0, 30.0});
    seconds += 10;
  }
  QList<FlightPoint> fixes = SyntheticRoute::fly(legs, 1, 30.0);
  fixes.resize(FixCount);
  for (FlightPoint &fix : fixes)
    fix.mapPosition = matrix->wgsToMap(fix.position);
  return fixes;
}

// Take-off and begin at the first fix, the two corners, end and landing at
// the last fix.
FlightHeader header(const QList<FlightPoint> &fixes)
{
  FlightHeader h;
  h.pilot = QStringLiteral("Bench");
  h.gliderType = QStringLiteral("Discus");
  for (int index : {0, 0, 12000, 24010, FixCount - 1, FixCount - 1}) {
    auto point = std::make_unique<Waypoint>(QStringLiteral("P%1").arg(index), fixes[index].position);
    point->mapPosition = fixes[index].mapPosition;
    h.task.push_back(std::move(point));
  }
  return h;
}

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
}

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

BENCHMARK_CAPTURE(animationTick, every8th_500m, 500.0)->Arg(100)->Arg(35000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(animationTick, everyFix_100m, 100.0)->Arg(100)->Arg(35000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
  QTemporaryDir home;
  if (!home.isValid())
    return 1;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qInstallMessageHandler(dropMessages);

  matrix = std::make_unique<MapMatrix>();
  config = std::make_unique<MapConfig>();
  globalMapMatrix = matrix.get();
  globalMapConfig = config.get();
  QObject::connect(matrix.get(), &MapMatrix::displayMatrixValues, config.get(),
                   &MapConfig::slotSetMatrixValues);
  config->slotReadConfig();
  matrix->slotInitMatrix();
  BaseMapElement::setMapGlobals(matrix.get(), config.get());
  contents = std::make_unique<MapContents>();
  globalMapContents = contents.get();
  globalSettings->setValue("/Internet/AutomaticMapDownload", 2);

  const QList<FlightPoint> fixes = route();
  matrix->setMapCenter(fixes.first().position);
  flight = contents->appendFlight(Flight::create(QStringLiteral("bench.igc"), fixes, header(fixes)));
  if (flight == nullptr)
    return 1;

  map = std::make_unique<Map>();
  map->resize(MapSize);
  // Shown, so that each tick paints the part it changed.
  map->show();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  map.reset();
  contents.reset();
  globalMapContents = nullptr;
  return 0;
}
