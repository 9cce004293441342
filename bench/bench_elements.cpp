// Map drawing cost of the element classes: 10,000 line elements and 2,000
// airspace polygons drawn into a 1920 x 1080 image at a middle scale range
// (400 m per pixel, scale index 1), with the built-in map configuration.
//
//   ./bench/bench_elements --benchmark_time_unit=ms

#include "base/globalsettings.h"
#include "elements/airspace.h"
#include "elements/basemapelement.h"
#include "elements/lineelement.h"
#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

const QSize frameSize(1920, 1080);
constexpr double benchScale = 400.0;

// The process-wide objects and the elements of one map view.
struct Scene
{
  // The elements are declared after the matrix and the configuration and so are destroyed before
  // them.
  MapMatrix matrix;
  MapConfig config;
  std::vector<LineElement> lines;
  std::vector<Airspace> airspaces;

  Scene()
  {
    globalMapMatrix = &matrix;
    globalMapConfig = &config;
    // Connected before the matrix is set up, so that any values it emits from here on reach the
    // configuration.
    QObject::connect(&matrix, &MapMatrix::displayMatrixValues, &config,
                     &MapConfig::slotSetMatrixValues);
    config.slotReadConfig();
    matrix.slotInitMatrix();
    BaseMapElement::setMapGlobals(&matrix, &config);
    matrix.createMatrix(frameSize);
    matrix.slotSetScale(benchScale);
    // Repeated for the new scale, before invertToMap() below turns pixels into map coordinates.
    matrix.createMatrix(frameSize);

    // Elements spread over twice the view in each direction, so that some
    // fall outside and are culled as on a real map.
    std::mt19937 random(4711);
    // x runs from -960 to 2880 and y from -540 to 1620, with the frame in the middle: about a
    // quarter of the starting points fall inside it. The fixed seed gives every run of the same
    // build the same elements.
    std::uniform_int_distribution<int> px(-frameSize.width() / 2, frameSize.width() * 3 / 2);
    std::uniform_int_distribution<int> py(-frameSize.height() / 2, frameSize.height() * 3 / 2);
    std::uniform_int_distribution<int> step(-12, 12);

    const int lineTypes[] = {int(MapElementType::Road), int(MapElementType::Highway),
                             int(MapElementType::Railway), int(MapElementType::River),
                             int(MapElementType::Trail), int(MapElementType::Canal)};
    lines.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
      QPolygon outline;
      QPoint pixel(px(random), py(random));
      // A random walk of 20 points: 19 steps of at most 12 pixels on each axis, so a line ends at
      // most 228 pixels from its start on either axis.
      for (int k = 0; k < 20; ++k) {
        outline << matrix.invertToMap(pixel);
        pixel += QPoint(step(random), step(random));
      }
      lines.emplace_back("line", lineTypes[i % 6], outline);
    }

    const int airspaceTypes[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 66, 68, 69};
    std::uniform_int_distribution<int> radius(20, 200);
    airspaces.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
      const QPoint centre(px(random), py(random));
      const int r = radius(random);
      QPolygon outline;
      // A circle as 40 corners, 9 degrees apart. A radius of 20 to 200 pixels is 8 to 80 km at 400
      // m per pixel.
      for (int k = 0; k < 40; ++k) {
        const double a = k * 2.0 * std::numbers::pi / 40.0;
        outline << matrix.invertToMap(
          centre + QPoint(int(r * std::cos(a)), int(r * std::sin(a))));
      }
      // The 16 types take turns, 125 airspaces each. The FL limit runs from 50 to 199 and starts
      // again after every 150 airspaces.
      airspaces.emplace_back("airspace", airspaceTypes[i % 16], outline, float(50 + i % 150),
                             AirspaceLimitType::FL, 0.0f, AirspaceLimitType::GND, i, "DE");
    }
  }

  // The members are destroyed only after this body, so the shared pointers are cleared while their
  // targets still exist.
  ~Scene()
  {
    BaseMapElement::setMapGlobals(nullptr, nullptr);
    globalMapMatrix = nullptr;
    globalMapConfig = nullptr;
  }
};

// Benchmark functions receive only the state, so they reach the scene through this pointer. It is
// set only while the benchmarks run.
Scene *scene = nullptr;

void drawLines(QPainter &painter)
{
  for (LineElement &line : scene->lines)
    line.drawMapElement(&painter);
}

void drawAirspaces(QPainter &painter, const QRect &clip)
{
  for (Airspace &airspace : scene->airspaces)
    airspace.drawRegion(&painter, clip);
  // Whatever clipping drawRegion() left on the painter ends here, so later drawing with it is not
  // cut off.
  painter.setClipping(false);
}

void BM_LineElements(benchmark::State &state)
{
  QImage image(frameSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    // The painter lives for one iteration, so it has finished with the image before the next fill.
    // Fill and painter set-up are part of the measured time.
    QPainter painter(&image);
    drawLines(painter);
  }
  // Counts all the lines, including those outside the frame, so the rate is per element held, not
  // per element visible.
  state.SetItemsProcessed(state.iterations() * int64_t(scene->lines.size()));
}

void BM_Airspaces(benchmark::State &state)
{
  QImage image(frameSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    drawAirspaces(painter, image.rect());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(scene->airspaces.size()));
}

void BM_Frame(benchmark::State &state)
{
  QImage image(frameSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    // Lines first, so that the airspaces lie over them; both share one painter and one fill,
    // unlike in the two separate benchmarks.
    drawLines(painter);
    drawAirspaces(painter, image.rect());
  }
}

BENCHMARK(BM_LineElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Airspaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
  // Run on the offscreen platform with settings in a scratch home, so that
  // the user's own map configuration does not change the figures.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The variables must be set before the application object is created, which reads the platform
  // from them. The directory is declared before the application and so is removed after it is
  // gone.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
  QGuiApplication app(argc, argv);

  benchmark::Initialize(&argc, argv);
  // An unknown option ends the run before the costly scene is built.
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  {
    // The inner block destroys the scene while the application and the scratch home still exist.
    Scene theScene;
    scene = &theScene;
    benchmark::RunSpecifiedBenchmarks();
    scene = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
