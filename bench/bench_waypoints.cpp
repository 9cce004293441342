// Waypoint catalogue files: a generated catalogue of 20,000 waypoints written
// to and read from a SeeYou CUP file, the native XML file and the binary
// point file, each through the catalogue (file on disk, name index,
// atomic save). Reading the CUP file should stay well below 100 ms.
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "waypoints/waypointcatalog.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdlib>
#include <memory>

namespace {

// Times the writing and reading of one generated catalogue in three file formats. The benchmark
// functions only pair a file name with a catalogue method; write(), writeOwn() and read() do the
// work through the member pointer they are given. The files share one temporary folder, and each
// of the three helpers runs setUp() on its first call, before it touches a file.
constexpr int waypointCount = 20000;

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// Made on first use and removed with its files when the program ends, so the paths stay valid for
// all benchmarks of a run.
QTemporaryDir &folder()
{
  static QTemporaryDir dir;
  return dir;
}

QString pathOf(const char *name)
{
  return folder().path() + QLatin1Char('/') + QLatin1String(name);
}

// Returns a value only so that it can initialise a local static. The three helpers have a static
// each, so it can run up to three times, setting the same values again.
bool setUp()
{
  qInstallMessageHandler(dropMessages);
  ::setenv("HOME", qPrintable(folder().path()), 1);
  ::setenv("XDG_CONFIG_HOME", qPrintable(folder().path()), 1);
  return true;
}

// Points on a grid over the Alps, names unique in their first 8 characters
// and a fifth of them airfields with a runway.
std::unique_ptr<WaypointCatalog> generated(const QString &path)
{
  auto catalog = std::make_unique<WaypointCatalog>(path);
  for (int i = 0; i < waypointCount; ++i) {
    // 200 points to a column of latitudes, then the next longitude: i = 201 gives W000201 at
    // 27003000, 3005000.
    auto *wp = new Waypoint(QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0')),
                            WGSPoint(27000000 + (i % 200) * 3000, 3000000 + (i / 200) * 5000), i % 5 == 0 ? 5 : 44);
    // The comma here and the quotation marks in the comment below are special characters in the
    // comma-separated CUP format, so its writer and reader have to handle them.
    wp->description = QStringLiteral("Waypoint number %1, %2").arg(i).arg(i % 7 == 0 ? "hill" : "field");
    wp->country = QStringLiteral("DE");
    wp->elevation = float(200 + i % 3000);
    if (i % 5 == 0) {
      wp->frequency = 122.5f + float(i % 40) * 0.025f;
      wp->comment = QStringLiteral("Tower \"%1\"").arg(i);
      wp->runways.append(Runway(600.0f + float(i % 1000), 9, 27, RunwaySurface::Grass, true, true, 30.0f));
    }
    catalog->insertWaypoint(wp);
  }
  return catalog;
}

void write(benchmark::State &state, const char *name, bool (WaypointCatalog::*writer)(const QString &))
{
  static const bool ready = setUp();
  (void)ready;
  // The catalogue is generated before the loop, so the passes time the writing alone, over the
  // same file each time.
  const QString path = pathOf(name);
  const auto catalog = generated(path);
  for (auto _ : state) {
    if (!(catalog.get()->*writer)(path))
      state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * waypointCount);
}

// For writers without a path argument: the target is the path the catalogue was constructed with.
void writeOwn(benchmark::State &state, const char *name, bool (WaypointCatalog::*writer)())
{
  static const bool ready = setUp();
  (void)ready;
  const auto catalog = generated(pathOf(name));
  for (auto _ : state) {
    if (!(catalog.get()->*writer)())
      state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * waypointCount);
}

void read(benchmark::State &state, const char *name, bool (WaypointCatalog::*reader)(const QString &))
{
  static const bool ready = setUp();
  (void)ready;
  const QString path = pathOf(name);
  const auto source = generated(path);
  source->onDisk = true;
  // One save() makes the source for all three readers; only the ending of the path differs. An
  // error set before the loop keeps its body from running.
  if (!source->save(false))
    state.SkipWithError("no file to read");
  for (auto _ : state) {
    // Each pass reads into an empty catalogue, so the count must be exactly 20,000 and cannot add
    // up over passes.
    auto catalog = std::make_unique<WaypointCatalog>(pathOf("target.tevrawp"));
    if (!(catalog.get()->*reader)(path) || catalog->count() != waypointCount)
      state.SkipWithError("read failed");
    // Deleting 20,000 waypoints is not part of the reading.
    state.PauseTiming();
    catalog.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * waypointCount);
}

void BM_CupWrite(benchmark::State &state)
{
  write(state, "generated.cup", &WaypointCatalog::writeCup);
}

void BM_CupRead(benchmark::State &state)
{
  read(state, "generated.cup", &WaypointCatalog::readCupFile);
}

void BM_XmlWrite(benchmark::State &state)
{
  writeOwn(state, "generated.tevrawp", &WaypointCatalog::writeXml);
}

void BM_XmlRead(benchmark::State &state)
{
  read(state, "generated.tevrawp", &WaypointCatalog::readXml);
}

void BM_BinaryWrite(benchmark::State &state)
{
  writeOwn(state, "generated.pmw", &WaypointCatalog::writeBinary);
}

void BM_BinaryRead(benchmark::State &state)
{
  read(state, "generated.pmw", &WaypointCatalog::readBinary);
}

// The order is free: a read benchmark writes its own source file, so it also works when a filter
// selects it alone.
BENCHMARK(BM_CupWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CupRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
