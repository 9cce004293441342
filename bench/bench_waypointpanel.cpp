// The waypoint panel with a catalogue of 20,000 waypoints: opening the
// catalogue file into the panel (reading, filtering, building and sorting
// the rows), refilling the list after a change of the filter, and adding
// waypoints without names, each of which searches a free generated name.
// The fill should stay below 200 ms.
#include "base/globalsettings.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointtreeview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace {

constexpr int waypointCount = 20000;

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

QString catalogPath;

// Points on a grid over the Alps around 47 N 11 E, a fifth of them
// airfields with a runway.
bool writeCatalogue(const QString &path)
{
  WaypointCatalog catalog(path);
  for (int i = 0; i < waypointCount; ++i) {
    auto *wp = new Waypoint(QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0')),
                            WGSPoint(27600000 + (i % 200) * 3000 - 300000, 6600000 + (i / 200) * 5000 - 250000),
                            i % 5 == 0 ? 5 : 44);
    wp->description = QStringLiteral("Waypoint number %1").arg(i);
    wp->country = QStringLiteral("DE");
    wp->elevation = float(200 + i % 3000);
    if (i % 5 == 0) {
      wp->frequency = 122.5f;
      wp->runways.append(Runway(800.0f, 9, 27, RunwaySurface::Grass, true, true, 30.0f));
    }
    catalog.insertWaypoint(wp);
  }
  return catalog.writeXml();
}

void openIntoPanel(benchmark::State &state)
{
  for (auto _ : state) {
    WaypointTreeView panel;
    panel.slotSetWaypointCatalogName(catalogPath);
    if (panel.list()->topLevelItemCount() != waypointCount)
      state.SkipWithError("not every waypoint listed");
  }
}

// The fill alone: a catalogue read beforehand adopted by a new panel.
void fillNewPanel(benchmark::State &state)
{
  for (auto _ : state) {
    state.PauseTiming();
    auto catalog = std::make_unique<WaypointCatalog>(QStringLiteral("fill.tevrawp"));
    catalog->load(catalogPath);
    auto panel = std::make_unique<WaypointTreeView>();
    state.ResumeTiming();
    panel->slotAddCatalog(catalog.release());
    benchmark::DoNotOptimize(panel->list()->topLevelItemCount());
    state.PauseTiming();
    panel.reset();
    state.ResumeTiming();
  }
}

void changeFilter(benchmark::State &state)
{
  WaypointTreeView panel;
  panel.slotSetWaypointCatalogName(catalogPath);
  WaypointCatalog &catalog = *panel.current();
  catalog.filterMode = 1;
  catalog.centerKind = WaypointCatalog::PositionCenter;
  catalog.setCenterPoint(WGSPoint(27600000, 6600000));
  bool small = false;
  for (auto _ : state) {
    // 50 km and no radius test, in turn: about a third of the points, then all.
    catalog.radius = small ? 0.0 : 50.0;
    small = !small;
    panel.slotFillWaypoints();
    benchmark::DoNotOptimize(panel.list()->topLevelItemCount());
  }
}

void addUnnamed(benchmark::State &state)
{
  for (auto _ : state) {
    state.PauseTiming();
    auto panel = std::make_unique<WaypointTreeView>();
    panel->slotSetWaypointCatalogName(catalogPath);
    // The list is not what is measured here.
    panel->current()->filterMode = 2;
    panel->current()->latMin = panel->current()->latMax = 1;
    panel->current()->lonMin = panel->current()->lonMax = 1;
    state.ResumeTiming();
    for (int i = 0; i < 200; ++i)
      panel->slotAddWaypoint(new Waypoint);
    state.PauseTiming();
    panel.reset();
    state.ResumeTiming();
  }
}

} // namespace

BENCHMARK(openIntoPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(fillNewPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(changeFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(addUnnamed)->Unit(benchmark::kMillisecond);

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
  globalSettings->setValue("/Path/DefaultWaypointDirectory", home.path());

  catalogPath = home.path() + "/bench.tevrawp";
  if (!writeCatalogue(catalogPath))
    return 1;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
