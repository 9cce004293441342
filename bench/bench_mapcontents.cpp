// Loading and drawing the visible section of the map: sections of about 1,
// 16 and 64 tiles, written by the test tile writer with a few thousand
// contour points and a few hundred elements per tile, drawn into a 1920 by
// 1080 image; and the elevation look-up on the drawn contours.
//
// Run by hand: ./build/bench/bench_mapcontents
#include "benchmapobjects.h"
#include "benchtiles.h"

#include "base/globalsettings.h"
#include "elements/basemapelement.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

const QSize ImageSize(1920, 1080);
// A section: a view centre and a scale. The one-tile view is centred in a
// tile; the larger ones on a tile corner at 64 degrees north, where a 16:9
// view covers whole rows of 2 by 8 and 4 by 16 tiles.
struct Section
{
  QPoint centre; // latitude, longitude
  double scale = 0;
  QList<int> tiles;
};

MapMatrix *matrix = nullptr;
MapContents *contents = nullptr;
QMap<int, Section> sections; // by the tile count asked for

using BenchTiles::degrees;

void setView(const QPoint &centre, double scale)
{
  matrix->setMapCenter(centre.x(), centre.y());
  matrix->slotSetScale(scale);
  matrix->createMatrix(ImageSize);
}

void setView(const Section &section)
{
  setView(section.centre, section.scale);
}

void redraw(QImage &image)
{
  QPainter painter(&image);
  contents->drawTerrain(&painter, QRect(QPoint(0, 0), ImageSize));
  painter.setClipping(false);
  QList<BaseMapElement *> cities;
  for (int list : {17, 8, 15, 16, 12, 11, 13, 9, 10, 6, 7, 14, 4, 1, 2, 3, 20})
    contents->drawList(&painter, list, cities);
}

void loadAndDraw(benchmark::State &state)
{
  const Section &section = sections[int(state.range(0))];
  setView(section);
  QImage image(ImageSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    contents->slotReloadMapData();
    contents->proofeSection(false);
    image.fill(Qt::white);
    redraw(image);
    benchmark::DoNotOptimize(image.bits());
  }
  state.counters["tiles"] = double(section.tiles.size());
  state.counters["scale"] = section.scale;
}

void redrawLoaded(benchmark::State &state)
{
  const Section &section = sections[int(state.range(0))];
  setView(section);
  contents->slotReloadMapData();
  contents->proofeSection(false);
  QImage image(ImageSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    contents->proofeSection(false);
    image.fill(Qt::white);
    redraw(image);
    benchmark::DoNotOptimize(image.bits());
  }
  state.counters["tiles"] = double(section.tiles.size());
}

void elevationLookUp(benchmark::State &state)
{
  const Section &section = sections[int(state.range(0))];
  setView(section);
  contents->slotReloadMapData();
  contents->proofeSection(false);
  QImage image(ImageSize, QImage::Format_ARGB32_Premultiplied);
  redraw(image);

  // Points under a mouse moving across the map.
  QList<QPoint> points;
  QRandomGenerator random(7);
  QPoint pixel(960, 540);
  for (int i = 0; i < 4096; ++i) {
    pixel += QPoint(random.bounded(21) - 10, random.bounded(21) - 10);
    pixel.setX(qBound(0, pixel.x(), ImageSize.width() - 1));
    pixel.setY(qBound(0, pixel.y(), ImageSize.height() - 1));
    points << matrix->invertToMap(pixel);
  }
  qsizetype i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(contents->findElevation(points[i]));
    i = (i + 1) % points.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["tiles"] = double(section.tiles.size());
}

} // namespace

BENCHMARK(loadAndDraw)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(redrawLoaded)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(elevationLookUp)->Arg(1)->Arg(16)->Arg(64);

int main(int argc, char **argv)
{
  BenchMapObjects objects(argc, argv);
  if (!objects.isValid())
    return 1;
  matrix = objects.matrix.get();
  contents = objects.contents.get();

  // For each section the largest scale whose view touches at most that many
  // tiles (the counter "tiles" gives the number reached).
  const QString folder = MapContents::getMapRootDirectory() + QStringLiteral("/landscape/");
  for (const int count : {1, 16, 64}) {
    const QPoint centre = count == 1 ? degrees(47.0, 11.0) : degrees(64.0, 10.0);
    const double scale = objects.showTiles(centre, ImageSize, count);
    sections[count] = {centre, scale, MapContents::tilesOfBorder(matrix->getViewBorder())};
    for (int tile : sections[count].tiles)
      if (!QFile::exists(folder + MapContents::tileFileName(tile, 'M')))
        BenchTiles::writeTile(folder, tile);
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
