// The map widget's redraw: one full redraw of a 1920 by 1080 map over 16
// loaded tiles (written by the test tile writer: contours, a few hundred
// elements each), with airspaces, thermals and waypoints on top; and the
// recomposition alone that the flight layer triggers; and one report of a
// mouse move over the map (position and terrain height under the pointer).
//
// Run by hand: ./build/bench/bench_map
#include "../tests/support/tilewriter.h"
#include "benchmapobjects.h"

#include "base/globalsettings.h"
#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"
#include "looks/mapconfig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize MapSize(1920, 1080);
constexpr int TileCount = 16;

// Borrowed from the BenchMapObjects in main; only the map is owned here.
MapMatrix *matrix = nullptr;
MapContents *contents = nullptr;
std::unique_ptr<Map> map;
int loadedTiles = 0;

// Gives a point with the latitude in x and the longitude in y, in units of 1/600000 degree: 64
// degrees north is 38400000.
QPoint degrees(double latitude, double longitude)
{
  return TileWriter::degrees(latitude, longitude);
}

// A closed outline of n + 1 points, the first repeated at the end; n must be at least 1. The
// centre and radius are in degrees.
QList<QPoint> ring(double latitude, double longitude, double radius, int n)
{
  QList<QPoint> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    // Five lobes let the radius swing between 0.85 and 1.15 times its value. Longitudes are
    // stretched by two below, since a degree of longitude is about half as long as one of latitude
    // near 60 degrees north.
    const double wobble = 1.0 + 0.15 * std::sin(5.0 * a);
    points << degrees(latitude + radius * wobble * std::cos(a), longitude + radius * wobble * std::sin(a) * 2.0);
  }
  points << points.first();
  return points;
}

// A random walk whose first point is already one step away from start. Each step is -120 to 119
// units per axis, at most some 22 m of latitude, so a line of 20 points stays within a few hundred
// metres.
QList<QPoint> polyline(QRandomGenerator &random, const QPoint &start, int n)
{
  QList<QPoint> points;
  QPoint p = start;
  for (int i = 0; i < n; ++i) {
    p += QPoint(random.bounded(240) - 120, random.bounded(240) - 120);
    points << p;
  }
  return points;
}

void writeTile(const QString &folder, int tile)
{
  // Tiles are 2 by 2 degrees, 180 to a row, counted eastwards from 180 west and southwards from
  // the row whose south edge is 88 north. Tile 2255 is row 12, column 95: south edge 64, west edge
  // 10.
  const double south = 88.0 - 2.0 * (tile / 180);
  const double west = -180.0 + 2.0 * (tile % 180);
  // Seeded with the tile number, so a tile has the same content in every run while neighbours
  // differ.
  QRandomGenerator random{quint32(tile)};

  static const qint16 levels[] = {250, 500, 750, 1000, 1500, 2000};
  TileWriter g('G', tile);
  // Each hill is a nest of six rings whose radius falls from 0.35 to 0.10 degrees as the level
  // rises from 250 to 2000 m.
  for (int hill = 0; hill < 3; ++hill)
    for (int level = 0; level < 6; ++level)
      g.contour(levels[level], ring(south + 0.4 + 0.6 * hill, west + 0.5 + 0.5 * hill, 0.35 - 0.05 * level, 160));
  g.save(folder + MapContents::tileFileName(tile, 'G'));
  TileWriter t('T', tile);
  // Uses the upper four levels only, 750 to 2000 m.
  for (int level = 0; level < 4; ++level)
    t.contour(levels[level + 2], ring(south + 1.0, west + 1.2, 0.25 - 0.05 * level, 160));
  t.save(folder + MapContents::tileFileName(tile, 'T'));

  TileWriter m('M', tile);
  // A random place in the tile, on a grid of a thousandth of a degree. Each call advances the
  // shared generator, so adding or reordering elements moves all that follow.
  auto somewhere = [&]() {
    return degrees(south + random.bounded(2000) / 1000.0, west + random.bounded(2000) / 1000.0);
  };
  for (int i = 0; i < 100; ++i)
    m.village(QStringLiteral("Village %1").arg(i), somewhere());
  for (int i = 0; i < 50; ++i)
    m.spot(somewhere());
  for (int i = 0; i < 60; ++i)
    m.line(i % 6 == 0 ? 45 : 46, polyline(random, somewhere(), 20));
  for (int i = 0; i < 20; ++i)
    m.line(47, polyline(random, somewhere(), 20));
  for (int i = 0; i < 30; ++i)
    m.river(50, QStringLiteral("River %1").arg(i), polyline(random, somewhere(), 30));
  for (int i = 0; i < 15; ++i) {
    const QPoint p = somewhere();
    // The point is turned back into degrees, since ring takes degrees and not map units.
    m.area(49, QStringLiteral("Lake %1").arg(i), ring(p.x() / 600000.0, p.y() / 600000.0, 0.03, 20));
  }
  for (int i = 0; i < 10; ++i) {
    const QPoint p = somewhere();
    m.area(42, QStringLiteral("City %1").arg(i), ring(p.x() / 600000.0, p.y() / 600000.0, 0.02, 20));
  }
  m.save(folder + MapContents::tileFileName(tile, 'M'));
}

// Airspaces of several classes spread over the view, thermals and waypoints.
void writeOverlays(const QString &root, const QRect &border)
{
  // One generator with a fixed seed serves airspaces, thermals and waypoints in turn; changing the
  // number of draws in one block moves the blocks after it.
  QRandomGenerator random(11);
  // In this rectangle x is the longitude and y the latitude, the other way round from the points
  // that degrees returns.
  const double west = border.left() / 600000.0;
  const double east = border.right() / 600000.0;
  const double north = border.top() / 600000.0;
  const double south = border.bottom() / 600000.0;
  // Writes degrees, minutes and seconds, each cut and not rounded, so that no field reaches 60:
  // the longitude 9.8125 becomes 009:48:45 E. The sign goes into the letter alone.
  auto coordinate = [](double value, bool latitude) {
    const double a = std::abs(value);
    const int d = int(a);
    const int m = int((a - d) * 60.0);
    const int s = int(((a - d) * 60.0 - m) * 60.0);
    return QStringLiteral("%1:%2:%3 %4")
      .arg(d, latitude ? 2 : 3, 10, QLatin1Char('0'))
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(s, 2, 10, QLatin1Char('0'))
      .arg(latitude ? (value < 0 ? 'S' : 'N') : (value < 0 ? 'W' : 'E'));
  };

  QString openAir;
  const char *classes[] = {"C", "D", "R", "Q", "CTR"};
  // Twelve airspaces of each class, with upper limits from FL65 to FL124 and outlines of 24 points
  // 15 degrees apart.
  for (int i = 0; i < 60; ++i) {
    const double lat = south + (north - south) * random.bounded(1000) / 1000.0;
    const double lon = west + (east - west) * random.bounded(1000) / 1000.0;
    const double r = 0.1 + random.bounded(300) / 1000.0;
    openAir += QStringLiteral("AC %1\nAN Space %2\nAL GND\nAH FL%3\n")
                 .arg(QLatin1String(classes[i % 5]))
                 .arg(i)
                 .arg(65 + i % 60);
    for (int k = 0; k < 24; ++k) {
      const double a = 2.0 * M_PI * k / 24;
      openAir += QStringLiteral("DP %1 %2\n")
                   .arg(coordinate(lat + r * std::cos(a), true), coordinate(lon + 2.0 * r * std::sin(a), false));
    }
  }
  QFile airspaces(root + QStringLiteral("/airspaces/bench.txt"));
  if (airspaces.open(QIODevice::WriteOnly))
    airspaces.write(openAir.toUtf8());

  QByteArray hotspots = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">\n"
                        "<HOTSPOTS>\n";
  for (int i = 0; i < 300; ++i) {
    const double lat = south + (north - south) * random.bounded(1000) / 1000.0;
    const double lon = west + (east - west) * random.bounded(1000) / 1000.0;
    hotspots += QStringLiteral("<HOTSPOT><NAME>T%1</NAME><GEOLOCATION><LAT>%2</LAT><LON>%3</LON>"
                               "<ELEV UNIT=\"M\">800</ELEV></GEOLOCATION></HOTSPOT>\n")
                  .arg(i)
                  .arg(lat, 0, 'f', 5)
                  .arg(lon, 0, 'f', 5)
                  .toUtf8();
  }
  hotspots += "</HOTSPOTS>\n</OPENAIP>\n";
  QFile points(root + QStringLiteral("/points/bench_hot.aip"));
  if (points.open(QIODevice::WriteOnly))
    points.write(hotspots);

  // Waypoints go straight into the list in contents, not through a file.
  for (int i = 0; i < 200; ++i) {
    const double lat = south + (north - south) * random.bounded(1000) / 1000.0;
    const double lon = west + (east - west) * random.bounded(1000) / 1000.0;
    contents->mapWaypointList.append(
      new Waypoint(QStringLiteral("WP%1").arg(i), WGSPoint(int(lat * 600000), int(lon * 600000))));
  }
}

// Redraws the view that main set up. The first redraw there has already read the files, so this
// measures drawing, not loading.
void fullRedraw(benchmark::State &state)
{
  for (auto _ : state)
    map->slotRedrawMap();
  state.counters["tiles"] = double(loadedTiles);
  state.counters["scale"] = matrix->getScale();
}

void recompose(benchmark::State &state)
{
  // A full redraw outside the timing brings the layers up to date for the recompositions that
  // follow.
  map->slotRedrawMap();
  for (auto _ : state)
    map->slotRedrawFlight();
}

// The pointer wanders over the map as a hand moves it; each move is one
// event the map answers with the position and the terrain height.
void mouseMoveReport(benchmark::State &state)
{
  map->slotRedrawMap();
  // The path is made before the timing starts: 4096 positions, each up to 10 pixels from the last
  // per axis and clamped to the map, so no event falls outside the widget.
  QList<QPoint> path;
  QRandomGenerator random(7);
  QPoint pixel(MapSize.width() / 2, MapSize.height() / 2);
  for (int i = 0; i < 4096; ++i) {
    pixel += QPoint(random.bounded(21) - 10, random.bounded(21) - 10);
    pixel.setX(qBound(0, pixel.x(), MapSize.width() - 1));
    pixel.setY(qBound(0, pixel.y(), MapSize.height() - 1));
    path << pixel;
  }
  int heights = 0;
  // Counts the reports with a height of zero or more; negative values are left out.
  const QMetaObject::Connection counting = QObject::connect(map.get(), &Map::elevation, map.get(), [&heights](int metres) {
    if (metres >= 0)
      ++heights;
  });
  qsizetype i = 0;
  for (auto _ : state) {
    const QPointF at(path[i]);
    QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent runs the handler before it returns, so its work falls inside the timed loop and
    // the event can live on the stack.
    QCoreApplication::sendEvent(map.get(), &event);
    i = (i + 1) % path.size();
  }
  // The lambda holds a reference to the local heights while the map lives on, and the library may
  // call this function several times. A connection left behind would write to a dead variable.
  QObject::disconnect(counting);
  state.SetItemsProcessed(state.iterations());
  state.counters["tiles"] = double(loadedTiles);
  // A share from 0 to 1 of the moves that reported a height.
  state.counters["on terrain"] = benchmark::Counter(double(heights) / double(state.iterations()));
}

} // namespace

BENCHMARK(fullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(recompose)->Unit(benchmark::kMillisecond);
BENCHMARK(mouseMoveReport)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
  BenchMapObjects objects(argc, argv);
  if (!objects.isValid())
    return 1;
  matrix = objects.matrix.get();
  contents = objects.contents.get();

  // At 64 degrees north a 16:9 view covers whole rows of 2 by 8 tiles: the
  // largest scale whose view touches at most 16.
  const QPoint centre = degrees(64.0, 10.0);
  // The view must be set before the next lines: its border decides which tiles are written and
  // where the overlays are spread.
  objects.showTiles(centre, MapSize, TileCount);
  const QList<int> tiles = MapContents::tilesOfBorder(matrix->getViewBorder());
  const QString root = MapContents::getMapRootDirectory();
  for (int tile : tiles)
    writeTile(root + QStringLiteral("/landscape/"), tile);
  writeOverlays(root, matrix->getViewBorder());

  // Created only after the files are written and the waypoints added, so that its first redraw
  // finds them.
  map = std::make_unique<Map>();
  map->resize(MapSize);
  map->slotRedrawMap(); // reads the tiles, airspaces and points
  loadedTiles = contents->loadedTileCount();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // A widget has to go before the application object does. Left to static destruction, the map
  // would outlive main and the objects in it.
  map.reset();
  return 0;
}
