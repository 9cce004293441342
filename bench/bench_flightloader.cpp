// Loading a generated IGC file of 36,000 fixes (ten hours at one fix a
// second, five extensions) into a finished Flight: read, projected, terrain
// looked up, analysed. Without terrain (an empty elevation list) and with
// the contours of 64 tiles drawn.
//
// Run by hand: ./build/bench/bench_flightloader
#include "benchmapobjects.h"
#include "benchtiles.h"

#include "base/globalsettings.h"
#include "elements/basemapelement.h"
#include "flights/flight.h"
#include "flights/igcreader.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The generator writes this many B records and the two load benchmarks compare the route length
// with it, so a reader that drops a single fix is reported as an error.
constexpr int FixCount = 36000;
const QSize ImageSize(1920, 1080);
const QPoint Centre = BenchTiles::degrees(64.0, 10.0);

// Borrowed from the BenchMapObjects in main, which outlives the benchmark runs.
MapContents *contents = nullptr;

// Laps of a circle of 60 km around the centre at 30 m/s, with a thermal of
// two minutes every ten minutes; extensions FXA SIU ENL TAS GSP.
QByteArray igcFile()
{
  QByteArray text = "AFIL01460\r\nHFDTE120105\r\nHFPLTPILOT:Bench\r\nHFGTYGLIDERTYPE:Discus\r\n"
                    "I053638FXA3940SIU4143ENL4446TAS4749GSP\r\n";
  double lat = 64.0 - 60.0 / 111.2;
  double lon = 10.0;
  double heading = 90.0;
  double altitude = 1500.0;
  for (int i = 0; i < FixCount; ++i) {
    // In each cycle of 600 fixes the last 120 circle at 12 degrees a second. That makes four whole
    // turns, so the glide goes on with the heading it had. The height loses 192 m gliding and
    // gains 180 m circling, which keeps it between about 600 and 1500 m for the whole flight.
    const bool circling = i % 600 >= 480;
    heading += circling ? 12.0 : 360.0 * 30.0 / (2.0 * std::numbers::pi * 60000.0);
    const double speed = circling ? 22.0 : 30.0;
    altitude += circling ? 1.5 : -0.4;
    lat += speed * std::cos(heading * std::numbers::pi / 180.0) / 111200.0;
    // A degree of longitude shrinks with the cosine of the latitude, so the step is divided by it;
    // lat has already been advanced here.
    lon += speed * std::sin(heading * std::numbers::pi / 180.0) / (111200.0 * std::cos(lat * std::numbers::pi / 180.0));
    // The clock runs from 08:20:00 to 18:19:59, so no fix crosses midnight.
    const int t = 30000 + i;
    // Minutes go out as thousandths cut to an integer, at most 59999, which fits the five digits.
    // The letters N and E are fixed, so the track has to stay north and east of zero.
    const double latMinutes = (lat - std::floor(lat)) * 60.0;
    const double lonMinutes = (lon - std::floor(lon)) * 60.0;
    text += QString::asprintf("B%02d%02d%02d%02d%05dN%03d%05dEA%05d%05d%03d%02d%03d%03d%03d\r\n", t / 3600,
                              t / 60 % 60, t % 60, int(lat), int(latMinutes * 1000), int(lon),
                              int(lonMinutes * 1000), int(altitude), int(altitude) + 30, 12, 7, 20 + i % 5,
                              int(speed * 3.6), int(speed * 3.6))
              .toLatin1();
  }
  return text;
}

const QByteArray &file()
{
  // Built on the first call and then kept, so the benchmarks all read the same bytes.
  static const QByteArray bytes = igcFile();
  return bytes;
}

std::unique_ptr<Flight> load()
{
  static const QHash<QString, QString> makers;
  // QBuffer wants a pointer to a non-const array; this copy shares its data with the static one.
  QByteArray bytes = file();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  IgcReader reader(QStringLiteral("bench.igc"), makers);
  reader.read(buffer, nullptr);
  // The reader is local and gives up its fixes here, which saves a copy of the list where the
  // callee can take it over.
  return Flight::create(QStringLiteral("bench.igc"), std::move(reader.fixes()), reader.header());
}

// The picture is thrown away. What counts is the elevation list that drawTerrain leaves in
// contents, in which the load looks up the terrain under the fixes.
void drawElevationList()
{
  QImage image(ImageSize, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  contents->drawTerrain(&painter, QRect(QPoint(0, 0), ImageSize));
}

void BM_LoadWithoutTerrain(benchmark::State &state)
{
  // Without the proofeSection call that BM_LoadWithContours makes here, the drawing has no tiles
  // to take contours from.
  contents->slotReloadMapData();
  drawElevationList();
  for (auto _ : state) {
    std::unique_ptr<Flight> flight = load();
    if (!flight || flight->getRouteLength() != FixCount)
      state.SkipWithError("flight not read");
    benchmark::DoNotOptimize(flight.get());
  }
  state.SetItemsProcessed(state.iterations() * FixCount);
}

// The reading alone, without the flight's analysis.
void BM_ReadWithoutTerrain(benchmark::State &state)
{
  contents->slotReloadMapData();
  drawElevationList();
  static const QHash<QString, QString> makers;
  for (auto _ : state) {
    QByteArray bytes = file();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    IgcReader reader(QStringLiteral("bench.igc"), makers);
    reader.read(buffer, nullptr);
    benchmark::DoNotOptimize(reader.fixes().data());
  }
  state.SetItemsProcessed(state.iterations() * FixCount);
}

void BM_LoadWithContours(benchmark::State &state)
{
  contents->slotReloadMapData();
  contents->proofeSection(false);
  drawElevationList();
  int withTerrain = 0;
  for (auto _ : state) {
    // A fresh elevation list, as after a redraw: its search structure is
    // built and filled by the load.
    state.PauseTiming();
    drawElevationList();
    state.ResumeTiming();
    std::unique_ptr<Flight> flight = load();
    if (!flight || flight->getRouteLength() != FixCount)
      state.SkipWithError("flight not read");
    // Reset for each load, so that the counter describes the last one and does not grow with the
    // iterations.
    withTerrain = 0;
    for (int i = 0; i < FixCount; i += 100)
      withTerrain += flight->getPoint(i).terrainElevation > 0 ? 1 : 0;
    benchmark::DoNotOptimize(flight.get());
  }
  state.counters["tiles"] = double(contents->loadedTileCount());
  // Every 100th fix is sampled, 360 in all: 180 of them over terrain give 50 percent.
  state.counters["fixes over terrain (%)"] = withTerrain * 100.0 / (FixCount / 100);
  state.SetItemsProcessed(state.iterations() * FixCount);
}

} // namespace

BENCHMARK(BM_LoadWithoutTerrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWithoutTerrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWithContours)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
  BenchMapObjects objects(argc, argv);
  if (!objects.isValid())
    return 1;
  contents = objects.contents.get();
  // Sets the view first, as the border read below decides which tiles are written. They must be on
  // disk before the benchmarks load them.
  objects.showTiles(Centre, ImageSize, 64);
  const QString folder = MapContents::getMapRootDirectory() + QStringLiteral("/landscape/");
  QDir().mkpath(folder);
  for (int tile : MapContents::tilesOfBorder(objects.matrix->getViewBorder()))
    BenchTiles::writeTile(folder, tile);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
