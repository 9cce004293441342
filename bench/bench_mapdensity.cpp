// The map at the density of real airspace files: about 1,400 airspaces of
// about 140,000 vertices over the area of six countries (large FIR and
// control area outlines of hundreds to thousands of vertices, many control
// zones, restricted and danger areas of 50 to 150 vertices; the classes of
// the real files, some high ones drawn as outlines only), read from an
// OpenAir and an openAIP file as the program reads them; 16 loaded tiles,
// 300 waypoints and a flight of 36,000 fixes. A 1920 by 1080 map at 200,
// 500, 1000 and 1500 metres per pixel: one full redraw with the same view,
// a zoom step (a wheel notch in, then out, each followed by the redraw it
// asks for), and a drag release (the map moved by a drag from the view,
// redrawn on the release), and a redraw after the waypoint labels were
// switched off or on.
//
// Run by hand: ./build/bench/bench_mapdensity
// A look at it: ./build/bench/bench_mapdensity --write-png FILE [--scale M] [--redraws N]
#include "bench/benchtiles.h"
#include "bench/longflight.h"

#include "base/globalsettings.h"
#include "elements/airspace.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "geo/mapmatrix.h"
#include "base/layerbands.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QWheelEvent>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

const QSize MapSize(1920, 1080);
constexpr int TileCount = 16;
constexpr int WaypointCount = 300;
// The view: southern Germany, where the flight is.
constexpr double CentreLatitude = 48.8;
constexpr double CentreLongitude = 9.5;

MapMatrix *matrix = nullptr;
MapContents *contents = nullptr;
std::unique_ptr<Map> map;
int airspaceCount = 0;
qsizetype vertexCount = 0;

// A country's box in degrees.
struct Country
{
  const char *code;
  double south, west, north, east;
  bool openAip; // Austria and Switzerland come as openAIP files
};

const Country countries[] = {
  {"DE", 47.3, 5.9, 55.0, 15.0, false}, {"CZ", 48.6, 12.1, 51.0, 18.8, false},
  {"NL", 50.8, 3.4, 53.5, 7.2, false},  {"SK", 47.7, 16.8, 49.6, 22.5, false},
  {"AT", 46.4, 9.5, 49.0, 17.1, true},  {"CH", 45.8, 6.0, 47.8, 10.5, true},
};

// Kinds of airspace as the real files hold them: how many, their vertices,
// their radius (km), their classes (OpenAir, openAIP) and upper limits.
struct Kind
{
  int count;
  int minVertices, maxVertices;
  double minRadius, maxRadius;
  const char *openAir[3];
  const char *openAip[3];
  const char *upper[3]; // OpenAir upper limits
};

const Kind kinds[] = {
  // Control areas: large outlines, the upper ones outline only.
  {50, 300, 1000, 25.0, 70.0, {"C", "D", "C"}, {"C", "D", "C"}, {"FL100", "FL195", "FL245"}},
  {12, 300, 1000, 40.0, 90.0, {"C", "C", "C"}, {"C", "C", "C"}, {"FL660", "FL245", "FL285"}},
  // Control zones.
  {130, 50, 150, 8.0, 16.0, {"CTR", "CTR", "D"}, {"CTR", "CTR", "D"}, {"3500ft MSL", "4500ft MSL", "FL65"}},
  // Restricted, danger and prohibited areas.
  {450, 50, 100, 2.0, 10.0, {"R", "Q", "P"}, {"RESTRICTED", "DANGER", "PROHIBITED"}, {"FL100", "5000ft MSL", "FL195"}},
  // Transponder and radio mandatory zones.
  {200, 40, 80, 10.0, 25.0, {"TMZ", "RMZ", "TMZ"}, {"TMZ", "TMZ", "TMZ"}, {"FL100", "5000ft MSL", "4500ft MSL"}},
  // Wave windows and glider sectors.
  {150, 30, 70, 5.0, 20.0, {"W", "GS", "W"}, {"WAVE", "GLIDING", "WAVE"}, {"FL195", "FL100", "FL130"}},
  // Class E and F.
  {180, 40, 80, 10.0, 30.0, {"E", "F", "E"}, {"E", "F", "E"}, {"FL100", "2500ft GND", "FL65"}},
  // Small class D.
  {233, 20, 60, 5.0, 15.0, {"D", "D", "D"}, {"D", "D", "D"}, {"FL65", "4500ft MSL", "FL100"}},
};

// Degrees to "DD:MM:SS N".
QString coordinate(double value, bool latitude)
{
  const double a = std::abs(value);
  const int total = int(std::lround(a * 3600.0));
  const int d = total / 3600;
  const int m = (total / 60) % 60;
  const int s = total % 60;
  return QStringLiteral("%1:%2:%3 %4")
    .arg(d, latitude ? 2 : 3, 10, QLatin1Char('0'))
    .arg(m, 2, 10, QLatin1Char('0'))
    .arg(s, 2, 10, QLatin1Char('0'))
    .arg(QLatin1Char(latitude ? (value < 0 ? 'S' : 'N') : (value < 0 ? 'W' : 'E')));
}

// An irregular ring of n points around a centre (degrees); radius in km.
QList<QPointF> outlineAround(QRandomGenerator &random, double lat, double lon, double radius, int n)
{
  QList<QPointF> points; // (lat, lon)
  const double phase = random.bounded(628) / 100.0;
  const int lobes = 2 + random.bounded(5);
  const double kmLat = 1.0 / 111.2;
  const double kmLon = kmLat / std::cos(qDegreesToRadians(lat));
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    const double r = radius * (1.0 + 0.25 * std::sin(lobes * a + phase) + 0.04 * std::sin(23.0 * a));
    points << QPointF(lat + r * std::cos(a) * kmLat, lon + r * std::sin(a) * kmLon);
  }
  return points;
}

// A country's border: its box, wobbling, with n points.
QList<QPointF> border(const Country &c, int n)
{
  QList<QPointF> points;
  const double lat = (c.south + c.north) / 2.0;
  const double lon = (c.west + c.east) / 2.0;
  const double hLat = (c.north - c.south) / 2.0;
  const double hLon = (c.east - c.west) / 2.0;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    // A rounded box: the superellipse of degree 4.
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const double x = std::copysign(std::pow(std::abs(ca), 0.5), ca);
    const double y = std::copysign(std::pow(std::abs(sa), 0.5), sa);
    const double w = 1.0 + 0.03 * std::sin(37.0 * a) + 0.01 * std::sin(211.0 * a);
    points << QPointF(lat + hLat * x * w, lon + hLon * y * w);
  }
  return points;
}

struct Writers
{
  QString openAir;
  QByteArray openAip;
  int id = 1;

  void add(const Country &c, const QString &name, const char *airClass, const char *aipClass,
           const QString &upper, bool upperFlightLevel, int upperValue, const QList<QPointF> &points)
  {
    ++airspaceCount;
    vertexCount += points.size();
    if (!c.openAip) {
      openAir += QStringLiteral("AC %1\nAN %2\nAL GND\nAH %3\n").arg(QLatin1String(airClass), name, upper);
      for (const QPointF &p : points)
        openAir += QStringLiteral("DP %1 %2\n").arg(coordinate(p.x(), true), coordinate(p.y(), false));
      return;
    }
    openAip += "<ASP CATEGORY=\"" + QByteArray(aipClass) + "\"><ID>" + QByteArray::number(id++) +
               "</ID><COUNTRY>" + c.code + "</COUNTRY><NAME>" + name.toUtf8() + "</NAME>\n";
    openAip += upperFlightLevel
                 ? "<ALTLIMIT_TOP REFERENCE=\"STD\"><ALT UNIT=\"FL\">" + QByteArray::number(upperValue) +
                     "</ALT></ALTLIMIT_TOP>\n"
                 : "<ALTLIMIT_TOP REFERENCE=\"MSL\"><ALT UNIT=\"F\">" + QByteArray::number(upperValue) +
                     "</ALT></ALTLIMIT_TOP>\n";
    openAip += "<ALTLIMIT_BOTTOM REFERENCE=\"GND\"><ALT UNIT=\"F\">0</ALT></ALTLIMIT_BOTTOM>\n<GEOMETRY><POLYGON>";
    for (qsizetype i = 0; i <= points.size(); ++i) {
      const QPointF &p = points[i % points.size()];
      if (i > 0)
        openAip += ", ";
      openAip += QByteArray::number(p.y(), 'f', 5) + ' ' + QByteArray::number(p.x(), 'f', 5);
    }
    openAip += "</POLYGON></GEOMETRY>\n</ASP>\n";
  }
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeAirspaces(const QString &folder)
{
  QRandomGenerator random(28);
  Writers w;
  // The FIRs: one a country, Germany's the longest.
  for (const Country &c : countries) {
    const int n = std::strcmp(c.code, "DE") == 0 ? 5000 : 3000;
    w.add(c, QStringLiteral("FIR %1").arg(QLatin1String(c.code)), "FIR", "FIR", QStringLiteral("FL660"), true, 660,
          border(c, n));
  }
  // The rest spread over the countries by their area.
  double area[std::size(countries)];
  double total = 0.0;
  for (size_t i = 0; i < std::size(countries); ++i) {
    const Country &c = countries[i];
    area[i] = (c.north - c.south) * (c.east - c.west);
    total += area[i];
  }
  int serial = 0;
  for (const Kind &kind : kinds) {
    for (int i = 0; i < kind.count; ++i) {
      double pick = random.bounded(total);
      size_t ci = 0;
      while (ci + 1 < std::size(countries) && pick >= area[ci])
        pick -= area[ci++];
      const Country &c = countries[ci];
      const double lat = c.south + (c.north - c.south) * random.generateDouble();
      const double lon = c.west + (c.east - c.west) * random.generateDouble();
      const double radius = kind.minRadius + (kind.maxRadius - kind.minRadius) * random.generateDouble();
      const int n = kind.minVertices + random.bounded(kind.maxVertices - kind.minVertices + 1);
      const int variant = random.bounded(3);
      const QString upper = QLatin1String(kind.upper[variant]);
      const bool fl = upper.startsWith(QLatin1String("FL"));
      const int upperValue = fl ? upper.mid(2).toInt() : upper.section(QLatin1String("ft"), 0, 0).toInt();
      w.add(c, QStringLiteral("%1 %2 %3").arg(QLatin1String(kind.openAir[variant]), QLatin1String(c.code)).arg(++serial),
            kind.openAir[variant], kind.openAip[variant], upper, fl, upperValue,
            outlineAround(random, lat, lon, radius, n));
    }
  }
  // The classes the OpenAir table does not name, as a user maps them.
  const QByteArray mappings = "FIR = AirFIR\nRMZ = Tmz\nGS = GliderSector\n";
  const QByteArray aip = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">"
                         "<AIRSPACES>\n" +
                         w.openAip + "</AIRSPACES></OPENAIP>\n";
  return writeFile(folder + QStringLiteral("/de_cz_nl_sk.txt"), w.openAir.toUtf8()) &&
         writeFile(folder + QStringLiteral("/de_cz_nl_sk_mappings.conf"), mappings) &&
         writeFile(folder + QStringLiteral("/at_ch_asp.aip"), aip);
}

// The 16 tiles nearest the view's centre (of those the view touches at 500
// metres per pixel).
void writeTiles(const QString &folder)
{
  matrix->slotSetScale(500.0);
  QList<int> tiles = MapContents::tilesOfBorder(matrix->getViewBorder());
  const int centre = (44 - int(CentreLatitude) / 2) * 180 + 90 + int(CentreLongitude) / 2;
  std::sort(tiles.begin(), tiles.end(), [centre](int a, int b) {
    auto distance = [centre](int t) {
      return std::abs(t / 180 - centre / 180) * 4 + std::abs(t % 180 - centre % 180);
    };
    return distance(a) < distance(b);
  });
  tiles.resize(std::min<qsizetype>(tiles.size(), TileCount));
  for (int tile : std::as_const(tiles))
    BenchTiles::writeTile(folder, tile);
}

void addWaypoints()
{
  QRandomGenerator random(300);
  for (int i = 0; i < WaypointCount; ++i) {
    const double lat = 46.5 + 6.0 * random.generateDouble();
    const double lon = 5.0 + 12.0 * random.generateDouble();
    contents->mapWaypointList.append(
      new Waypoint(QStringLiteral("WP%1").arg(i), WGSPoint(int(lat * 600000), int(lon * 600000))));
  }
}

void setView(double scale)
{
  matrix->setMapCenter(int(CentreLatitude * 600000), int(CentreLongitude * 600000));
  matrix->slotSetScale(scale);
  map->slotRedrawMap();
}

void counters(benchmark::State &state)
{
  state.counters["scale"] = matrix->getScale();
  state.counters["airspaces"] = double(airspaceCount);
  state.counters["vertices"] = double(vertexCount);
  state.counters["drawn"] = double(contents->airspaceRegionList.size());
  state.counters["tiles"] = double(contents->loadedTileCount());
  state.counters["lat"] = matrix->getMapCenter().lat() / 600000.0;
  state.counters["lon"] = matrix->getMapCenter().lon() / 600000.0;
}

void fullRedraw(benchmark::State &state)
{
  setView(double(state.range(0)));
  for (auto _ : state)
    map->slotRedrawMap();
  counters(state);
}

// The airspace layer alone, as the redraw paints it: each shown airspace's
// region and drawing.
void airspaceLayer(benchmark::State &state)
{
  setView(double(state.range(0)));
  QImage layer(MapSize, QImage::Format_ARGB32_Premultiplied);
  const QRect view(QPoint(0, 0), MapSize);
  for (auto _ : state) {
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    for (int i = 0; i < contents->getListLength(MapContents::AirspaceList); ++i) {
      Airspace *airspace = contents->getAirspace(i);
      if (!airspace->isVisible())
        continue;
      benchmark::DoNotOptimize(airspace->shownRegion());
      painter.save();
      airspace->drawRegion(&painter, view);
      painter.restore();
    }
  }
  counters(state);
}

// A redraw after a change that leaves the map layers alone: the waypoint
// labels switched off and on.
void waypointLabels(benchmark::State &state)
{
  setView(double(state.range(0)));
  bool labels = true;
  for (auto _ : state) {
    labels = !labels;
    globalSettings->setValue(QStringLiteral("/MapData/ViewWaypointLabels"), labels);
    map->slotRedrawMap();
  }
  globalSettings->setValue(QStringLiteral("/MapData/ViewWaypointLabels"), true);
  counters(state);
}

// One notch of the wheel, in and then out: the event and the redraw that the
// changed matrix asks for (the main window schedules it).
void zoomStep(benchmark::State &state)
{
  setView(double(state.range(0)));
  const QPointF at(MapSize.width() / 2, MapSize.height() / 2);
  int notch = 120;
  for (auto _ : state) {
    QWheelEvent event(at, map->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(map.get(), &event);
    map->slotRedrawMap();
    notch = -notch;
  }
  counters(state);
}

// A drag of 300 pixels from the view, east and west in turn: the release
// moves the map and redraws. Each drag starts from the view drawn anew, as
// a drag back would not return to it: on the conic projection a straight
// line across the screen is no parallel, so the centre would wander south.
void dragRelease(benchmark::State &state)
{
  const QPointF start(MapSize.width() / 2, MapSize.height() / 2);
  int shift = 300;
  for (auto _ : state) {
    state.PauseTiming();
    setView(double(state.range(0)));
    const QPointF end = start + QPointF(shift, 0);
    QMouseEvent press(QEvent::MouseButtonPress, start, map->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(map.get(), &press);
    QMouseEvent move(QEvent::MouseMove, end, map->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(map.get(), &move);
    state.ResumeTiming();
    QMouseEvent release(QEvent::MouseButtonRelease, end, map->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(map.get(), &release);
    shift = -shift;
  }
  counters(state);
}

} // namespace

BENCHMARK(fullRedraw)->Arg(200)->Arg(500)->Arg(1000)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(airspaceLayer)->Arg(200)->Arg(500)->Arg(1000)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(waypointLabels)->Arg(200)->Arg(500)->Arg(1000)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(zoomStep)->Arg(200)->Arg(500)->Arg(1000)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(dragRelease)->Arg(200)->Arg(500)->Arg(1000)->Arg(1500)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
  QString pngPath;
  double pngScale = 500.0;
  // Redraws of the view before its picture is taken: from the second on,
  // with what a redraw at the same matrix keeps.
  int pngRedraws = 1;
  for (int i = 1; i + 1 < argc; ++i) {
    const QByteArray value(argv[i + 1]);
    if (std::strcmp(argv[i], "--write-png") == 0)
      pngPath = QString::fromLocal8Bit(value);
    else if (std::strcmp(argv[i], "--scale") == 0)
      pngScale = value.toDouble();
    else if (std::strcmp(argv[i], "--bands") == 0)
      LayerBands::setBandCount(value.toInt());
    else if (std::strcmp(argv[i], "--redraws") == 0)
      pngRedraws = std::max(value.toInt(), 1);
  }

  BenchMapObjects objects(argc, argv);
  if (!objects.isValid())
    return 1;
  matrix = objects.matrix.get();
  contents = objects.contents.get();

  const QString root = MapContents::getMapRootDirectory();
  matrix->setMapCenter(int(CentreLatitude * 600000), int(CentreLongitude * 600000));
  matrix->slotSetScale(200.0);
  matrix->createMatrix(MapSize);
  QDir().mkpath(root + QStringLiteral("/airspaces"));
  if (!writeAirspaces(root + QStringLiteral("/airspaces")))
    return 1;
  writeTiles(root + QStringLiteral("/landscape/"));
  // A pilot's landscape folder was written long before: its missing tiles
  // are remembered from the first redraw on, not only two seconds after
  // the folder last changed.
  std::error_code ignored;
  std::filesystem::last_write_time((root + QStringLiteral("/landscape")).toStdString(),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1), ignored);
  addWaypoints();
  const QList<FlightPoint> fixes = LongFlight::route(*matrix);
  contents->appendFlight(Flight::create(QStringLiteral("bench.igc"), fixes, LongFlight::header(fixes)));

  map = std::make_unique<Map>();
  map->resize(MapSize);
  map->slotRedrawMap(); // reads the tiles and the airspaces

  if (!pngPath.isEmpty()) {
    setView(pngScale);
    for (int redraw = 1; redraw < pngRedraws; ++redraw)
      map->slotRedrawMap();
    const bool saved = map->grab().save(pngPath);
    map.reset();
    return saved ? 0 : 1;
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  map.reset();
  return 0;
}
