#include "mapview/map.h"

#include "base/globalsettings.h"
#include "base/layerbands.h"
#include "base/logcategories.h"
#include "base/redrawguard.h"
#include "base/taskgroup.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/lineelement.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "elements/waypoint.h"
#include "tasks/baseflightelement.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "geo/distance.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"
#include "mapview/mapgrid.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"
#include "widgets/whatsthat.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QResizeEvent>
#include <QSaveFile>
#include <QSet>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Interval of the map's redraw timer (ms).
constexpr int RedrawDelay = 500;

// Writes the time of one drawing step to the map's debug output.
class StepTimer
{
public:
  StepTimer() { timer.start(); }
  void mark(const char *step) { qCDebug(lcMap, "Map: %s %lld ms", step, timer.restart()); }

private:
  QElapsedTimer timer;
};

// The flight layer cleared and drawn anew: the current flight, group or
// task. It touches only the flight element and reads the matrix and the map
// configuration, so a worker may draw it beside the bands.
void paintFlightLayer(QImage &layer)
{
  LayerBands::fillRows(layer, layer.rect(), Qt::transparent);
  QPainter painter(&layer);
  QList<BaseMapElement *> scratch;
  globalMapContents->drawList(&painter, MapContents::FlightList, scratch);
}

// The city labels go on the map line layer, at large scales.
bool cityLabelsShown()
{
  return globalMapMatrix->getScale() <= 100.0;
}

} // namespace

bool Map::LayerInputs::operator==(const LayerInputs &other) const
{
  return drawn && other.drawn && world == other.world && size == other.size && bands == other.bands &&
         config == other.config && data == other.data;
}

// The layers over the map picture, handed to the bands once the main thread
// and the flight worker have drawn them: a band whose parts end after that
// composes its rows of the picture at once (a new view ends about a
// millisecond earlier), the rows of the others are composed at the end.
struct Map::OverMap
{
  std::atomic<bool> drawn{false};
  std::vector<const QImage *> layers;
  std::vector<QRect> bands;   // of the map layers drawn again
  std::vector<char> composed; // by band, read after the bands' wait
};

// ---------------------------------------------------------------------------
// Redraw

void Map::slotScheduleRedrawMap()
{
  redrawTimer->start(RedrawDelay);
}

void Map::slotRedrawMap()
{
  redrawMap();
}

void Map::redrawMap()
{
  // A request from an event processed inside the data loading is remembered
  // and runs after this redraw.
  if (redrawBusy) {
    redrawPending = true;
    return;
  }
  const QSize size = this->size();
  if (!globalMapMatrix || !globalMapContents || !globalMapConfig) {
    qWarning("Map::redrawMap(): the map objects do not exist");
    return;
  }
  if (size.isEmpty())
    return;

  redrawBusy = true;
  redrawTimer->stop();
  // A piece of the drawing that fails (out of memory) ends the redraw: the
  // layers keep what was drawn, are drawn anew by the next redraw, and the
  // picture is composed from them.
  try {
    drawLayers(size);
  } catch (const std::exception &error) {
    qWarning("Map::redrawMap(): the map could not be drawn: %s", error.what());
    drawnFrom = {};
    showLayers();
  }

  emit setStatusBarProgress(100);

  if (redrawPending) {
    redrawTimer->start(RedrawDelay);
    redrawPending = false;
  }
  redrawBusy = false;
}

Map::LayerInputs Map::layerInputs(quint64 data) const
{
  return {globalMapMatrix->getWorldMatrix(), layerSize, LayerBands::bandCount(), globalMapConfig->generation(), data,
          true};
}

void Map::drawLayers(const QSize &size)
{
  StepTimer timer;

  // The layers are only made anew when the size changed.
  if (layerSize != size) {
    layerSize = size;
    for (QImage *layer : {&mapImage, &composedImage, &mapLinesLayer, &airspaceLayer, &flightLayer, &taskLayer,
                          &gridLayer, &aeronauticalLayer, &topographyLayer, &waypointLayer}) {
      *layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
      layer->fill(Qt::transparent);
    }
    cursorOverlay = QPixmap(size);
    drawnFrom = {};
    waypointMarks.clear();
  }

  globalMapMatrix->createMatrix(size);

  emit changed(size);
  emit setStatusBarProgress(0);

  // The cursor overlay keeps its contents; slotDrawCursor refills it.

  // May show questions and run an event loop (see redrawBusy).
  MapContents *contents = globalMapContents;
  contents->proofeSection(false);
  timer.mark("loading");

  // The layers whose inputs changed are drawn again, the others kept.
  const std::array<LayerInputs, LayerCount> now{
    layerInputs(contents->airspaceGeneration()), layerInputs(contents->tileGeneration()),
    layerInputs(contents->tileGeneration()),     layerInputs(contents->pointGeneration()),
    layerInputs(contents->flightGeneration()),   layerInputs(0)};
  std::array<bool, LayerCount> redraw{};
  for (size_t layer = 0; layer < LayerCount; ++layer) {
    redraw[layer] = !(drawnFrom[layer] == now[layer]);
    // Until it is drawn whole, a layer is drawn from nothing.
    if (redraw[layer])
      drawnFrom[layer] = LayerInputs();
  }

  const auto over = std::make_shared<OverMap>();
  {
    // From here the workers read the elements, the matrix and the
    // configuration: what would change them waits for the guard's end.
    const RedrawGuard guard;
    // The flight layer is drawn on a worker.
    TaskGroup flights;
    const LayerBands::Pixels flightPixels(flightLayer);
    if (redraw[FlightLayer])
      flights.run([flightPixels]() {
        QImage view = flightPixels.view();
        paintFlightLayer(view);
      });
    TaskGroup bands;
    const std::vector<Airspace *> shown = startMapLayers(bands, redraw, over);
    timer.mark("map layers started");
    // The flight layer shows the current task; what planning drew is left
    // out, and cleared when it draws again.
    taskLayerBlank = true;
    if (redraw[PointLayer])
      drawPoints();
    if (redraw[GridLayer])
      drawGrid();
    drawWaypoints();
    timer.mark("points, grid, waypoints");
    flights.wait();
    over->layers = layersOverMap();
    over->drawn.store(true, std::memory_order_release);
    if (redraw[AirspaceLayer]) {
      // The pop-up tests these outlines, so they always match the picture.
      // Their pixels were mapped before the bands started, which only read
      // them.
      contents->airspaceRegionList.clear();
      for (Airspace *airspace : shown)
        contents->airspaceRegionList.append({airspace->shownRegion(), airspace});
    }
    bands.wait();
    timer.mark("map layers");
  }
  for (size_t layer = 0; layer < LayerCount; ++layer)
    if (redraw[layer])
      drawnFrom[layer] = now[layer];
  std::vector<QRect> rowsLeft;
  for (size_t b = 0; b < over->bands.size(); ++b)
    if (!over->composed[b])
      rowsLeft.push_back(over->bands[b]);
  composeRowsAndShow(over->bands.empty() ? LayerBands::cut(composedImage.rect()) : rowsLeft);
  timer.mark("composing");
}

std::vector<Airspace *> Map::startMapLayers(TaskGroup &bands, const std::array<bool, LayerCount> &redraw,
                                            const std::shared_ptr<OverMap> &over)
{
  const QSize size = layerSize;
  MapContents *contents = globalMapContents;
  const bool tiles = redraw[TerrainLayer] || redraw[MapLineLayer];

  // What the bands draw is mapped here, once for all of them; from then on
  // they only read the elements, the matrix and the map configuration.
  struct Shown
  {
    Airspace *airspace;
    QRect reach;
  };
  std::vector<Shown> shown;
  for (int i = 0; redraw[AirspaceLayer] && i < contents->getListLength(MapContents::AirspaceList); ++i) {
    Airspace *airspace = contents->getAirspace(i);
    if (airspace && globalMapConfig->isBorder(airspace->getTypeID()) && airspace->isVisible())
      shown.push_back({airspace, QRect()});
  }
  // The airspaces are mapped with the contours and lines, the dearest first.
  std::vector<std::pair<const LineElement *, QRect *>> airspaceReaches;
  airspaceReaches.reserve(shown.size());
  for (Shown &s : shown)
    airspaceReaches.emplace_back(s.airspace, &s.reach);
  const QList<BaseMapElement *> cities = contents->prepareMapLayers(tiles, airspaceReaches);
  if (tiles)
    drawnCities = cities;
  emit setStatusBarProgress(10);

  // The bands are cut to about equal cost of their airspaces: those parts
  // start together, one on each worker, and the slowest of them ends the
  // redraw, while the map lines and the terrain go to whichever worker
  // comes free. So those weigh a quarter of their cost, enough to cut the
  // bands by them where the airspaces cost little.
  const QRect view(QPoint(0, 0), size);
  constexpr double LaterPartsWeight = 0.25;
  std::vector<double> rowSteps(size_t(size.height()) + 1, 0.0);
  if (tiles)
    contents->addRowCosts(rowSteps, view);
  for (double &step : rowSteps)
    step *= LaterPartsWeight;
  for (const Shown &s : shown)
    LayerBands::addRowCost(rowSteps, view, s.reach, double(s.airspace->outline.size()), LayerBands::TranslucentFill);
  const auto cut = std::make_shared<const std::vector<QRect>>(LayerBands::cut(view, LayerBands::rowCostsOfSteps(rowSteps)));

  // Terrain (the water colour below the contours), the map lines from the
  // areas up to the landmarks, the spots and city labels over them, and the
  // airspaces; each layer of a band drawn apart.
  const LayerBands::Pixels terrain(topographyLayer);
  const LayerBands::Pixels lines(mapLinesLayer);
  const LayerBands::Pixels airspaces(airspaceLayer);
  const QColor water = globalMapConfig->getIsoColor(0);
  const bool labels = cityLabelsShown();
  auto drawPart = [=, this](const QRect &band, int layer) {
    switch (layer) {
    case AirspaceLayer: {
      QImage airspaceView = airspaces.view();
      LayerBands::fillRows(airspaceView, band, Qt::transparent);
      QPainter painter(&airspaceView);
      for (const Shown &s : shown) {
        if (!s.reach.intersects(band))
          continue;
        painter.save();
        s.airspace->drawRegion(&painter, band);
        painter.restore();
      }
      break;
    }
    case MapLineLayer: {
      QImage linesView = lines.view();
      LayerBands::fillRows(linesView, band, Qt::transparent);
      // Each with a painter of its own, as drawList gives them.
      for (int step = 0; step < (labels ? 3 : 2); ++step) {
        QPainter painter(&linesView);
        painter.setClipRect(band);
        if (step == 0)
          contents->paintMapLines(&painter);
        else if (step == 1)
          contents->paintSpots(&painter);
        else
          paintCityLabels(painter);
      }
      break;
    }
    default: {
      QImage terrainView = terrain.view();
      LayerBands::fillRows(terrainView, band, water);
      QPainter painter(&terrainView);
      contents->paintTerrain(&painter, band);
      break;
    }
    }
  };
  // The parts of each band, each taken by whichever worker comes free: the
  // airspaces of every band first, then the map lines, then the terrain,
  // each layer's bands the dearest first. A band composes its rows of the
  // map picture once its last part is done.
  std::vector<int> parts;
  for (const int layer : {AirspaceLayer, MapLineLayer, TerrainLayer})
    if (redraw[size_t(layer)])
      parts.push_back(layer);
  const auto draw = std::make_shared<const decltype(drawPart)>(std::move(drawPart));
  auto partsLeft = std::make_shared<std::vector<std::atomic<int>>>(cut->size());
  for (std::atomic<int> &left : *partsLeft)
    left = int(parts.size());
  if (!parts.empty()) {
    over->bands = *cut;
    over->composed.assign(cut->size(), 0);
  }
  const LayerBands::Pixels map(mapImage);
  const LayerBands::Pixels picture(composedImage);
  for (size_t k = 0; k < parts.size(); ++k) {
    // The elevation look-up list, once every band's first layer is under
    // way: taken before them it keeps a worker from the last band's, and
    // after the other parts it would be the last thing done.
    if (k == 1 || (tiles && parts.size() == 1))
      bands.run([contents]() { contents->rebuildIsoList(); });
    for (size_t b = 0; b < cut->size(); ++b)
      bands.run([this, cut, partsLeft, b, layer = parts[k], draw, map, picture, over]() {
        const QRect &band = (*cut)[b];
        (*draw)(band, layer);
        if ((*partsLeft)[b].fetch_sub(1) != 1)
          return;
        QImage rows = map.view();
        composeRows(rows, band, topographyLayer, {&mapLinesLayer, &airspaceLayer});
        if (over->drawn.load(std::memory_order_acquire)) {
          QImage pictureRows = picture.view();
          composeRows(pictureRows, band, rows, over->layers);
          over->composed[b] = 1;
        }
      });
  }
  emit setStatusBarProgress(50);

  // The airspaces' regions make their paths when the pop-up first tests them.
  std::vector<Airspace *> regions;
  regions.reserve(shown.size());
  for (const Shown &s : shown)
    regions.push_back(s.airspace);
  return regions;
}

void Map::drawPoints()
{
  QList<BaseMapElement *> scratch;
  MapContents *contents = globalMapContents;
  // Points, the most important last.
  constexpr std::array<int, 6> pointLists{MapContents::ReservedList,    MapContents::HotspotList,
                                          MapContents::RadioList,       MapContents::AirfieldList,
                                          MapContents::GliderfieldList, MapContents::OutLandingList};
  aeronauticalLayerBlank = std::all_of(pointLists.begin(), pointLists.end(),
                                       [contents](int list) { return contents->getListLength(list) == 0; });
  if (aeronauticalLayerBlank)
    return;
  LayerBands::fillRows(aeronauticalLayer, aeronauticalLayer.rect(), Qt::transparent);
  QPainter points(&aeronauticalLayer);
  for (const int list : pointLists)
    contents->drawList(&points, list, scratch);
}

void Map::paintCityLabels(QPainter &painter)
{
  QFont font = painter.font();
  font.setPointSize(6);
  painter.setFont(font);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 2, Qt::SolidLine));

  // A city that lies in several tiles is labelled once.
  QSet<QString> written;
  for (BaseMapElement *element : std::as_const(drawnCities)) {
    const auto *city = dynamic_cast<const LineElement *>(element);
    if (!city)
      continue;
    const QString name = city->getName();
    if (written.contains(name))
      continue;
    const QRect area = globalMapMatrix->map(city->getProjectedPolygon()).boundingRect();
    // The text starts at the centre of the area.
    painter.drawText(area.left() + (area.right() - area.left() + 1) / 2,
                     area.top() + (area.bottom() - area.top() + 1) / 2 + 3, name);
    written.insert(name);
  }
}

void Map::drawFlights()
{
  if (flightLayer.isNull())
    return;
  paintFlightLayer(flightLayer);
  drawnFrom[FlightLayer] = layerInputs(globalMapContents->flightGeneration());
}

void Map::drawWaypoints()
{
  // Cleared where the last drawing painted: the rest stays clear.
  for (const QRect &mark : std::as_const(waypointMarks))
    LayerBands::fillRows(waypointLayer, mark, Qt::transparent);
  waypointMarks.clear();
  QPainter painter(&waypointLayer);
  QFont font = painter.font();
  font.setPointSize(10);
  painter.setFont(font);
  painter.setBrush(Qt::NoBrush);
  const QPen pen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter.setPen(pen);

  // Squares a little outside the view still show their visible part.
  const QRect accepted(QPoint(-10, -10), QPoint(layerSize.width() + 9, layerSize.height() + 9));
  // What the pen of 2 pixels paints of a rectangle.
  auto mark = [this](const QRect &r) { waypointMarks.push_back(r.adjusted(-3, -3, 3, 3)); };
  const bool labels = globalSettings->value(QStringLiteral("/MapData/ViewWaypointLabels"), true).toBool() &&
                      globalMapConfig->drawWpLabels();
  const int labelOffset = globalMapConfig->useSmallIcons() ? 9 : 18;
  const int centerLongitude = globalMapMatrix->getMapCenter(false).lon();

  for (Waypoint *waypoint : std::as_const(globalMapContents->mapWaypointList)) {
    waypoint->mapPosition = globalMapMatrix->wgsToMap(waypoint->position);
    const QPoint p = globalMapMatrix->map(waypoint->mapPosition);
    if (!accepted.contains(p))
      continue;

    const QRect square(QPoint(p.x() - 4, p.y() - 4), QPoint(p.x() + 3, p.y() + 3));
    painter.drawRect(square);
    mark(square);
    if (!labels)
      continue;

    painter.save();
    const QRect text = painter.fontMetrics().boundingRect(QRect(0, 0, 400, 400), Qt::AlignCenter, waypoint->name);
    const int boxWidth = text.width() + 8;
    const int boxHeight = text.height();
    // Labels east of the centre go to the left, towards the middle.
    const int left = waypoint->position.lon() >= centerLongitude ? p.x() - boxWidth - labelOffset
                                                                  : p.x() + labelOffset;
    const QRect box(left, p.y() - boxHeight / 2, boxWidth, boxHeight);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, waypoint->name);
    mark(box.united(text.translated(box.center() - text.center())));
    painter.restore();
  }
}

void Map::drawGrid()
{
  LayerBands::fillRows(gridLayer, gridLayer.rect(), Qt::transparent);
  QPainter painter(&gridLayer);
  painter.save();
  MapGrid::drawGrid(painter, layerSize, *globalMapMatrix);
  painter.restore();
  MapGrid::drawScale(painter, layerSize, globalMapMatrix->getScale());
}

void Map::showLayers()
{
  composeRowsAndShow(LayerBands::cut(composedImage.rect()));
}

void Map::composeRowsAndShow(const std::vector<QRect> &rows)
{
  if (mapImage.isNull())
    return;

  // Bottom to top, in bands; the flags, the cross and the zoom frame come in
  // paintEvent.
  const LayerBands::Pixels composed(composedImage);
  const std::vector<const QImage *> layers = layersOverMap();
  TaskGroup bands;
  for (const QRect &band : rows)
    bands.run([this, composed, &layers, band]() {
      QImage target = composed.view();
      composeRows(target, band, mapImage, layers);
    });
  bands.wait();
  showComposed();
}

void Map::composeRows(QImage &target, const QRect &band, const QImage &base,
                      const std::vector<const QImage *> &layers)
{
  // The pixels of band in base, 32 bits each as in every layer.
  const size_t offset = size_t(band.left()) * 4;
  const size_t bytes = size_t(band.width()) * 4;
  QPainter painter(&target);
  // A few rows at a time, all layers over them while they are in the
  // cache: each pixel is blended as over the whole band.
  constexpr int StripRows = 8;
  for (int top = band.top(); top <= band.bottom(); top += StripRows) {
    const QRect strip(band.left(), top, band.width(), std::min(StripRows, band.bottom() + 1 - top));
    for (int y = strip.top(); y <= strip.bottom(); ++y)
      std::memcpy(target.scanLine(y) + offset, base.constScanLine(y) + offset, bytes);
    for (const QImage *layer : layers)
      painter.drawImage(strip.topLeft(), *layer, strip);
  }
}

void Map::showComposed()
{
  // The gliders of a running or paused animation stay on the picture.
  if (animationTimer->isActive() || animationPaused) {
    const QList<Flight *> flights = flightsToAnimate();
    for (Flight *flight : flights)
      drawGlider(flight);
  }
  slotDrawCursor(cursor1Pos, cursor2Pos);
  update();
}

std::vector<const QImage *> Map::layersOverMap() const
{
  std::vector<const QImage *> layers{&flightLayer};
  if (!taskLayerBlank)
    layers.push_back(&taskLayer);
  if (!aeronauticalLayerBlank)
    layers.push_back(&aeronauticalLayer);
  layers.push_back(&waypointLayer);
  layers.push_back(&gridLayer);
  return layers;
}

void Map::slotRedrawFlight()
{
  drawFlights();
  showLayers();
}

// ---------------------------------------------------------------------------
// Evaluation cursors

void Map::slotDrawCursor(const QPoint &p1, const QPoint &p2)
{
  const QPoint none(-100, -100);
  if (p1 == none && p2 == none) {
    // Not shown, so its pixels need no clearing: a cursor drawn later
    // clears them first.
    cursorOverlayShown = false;
    return;
  }
  if (!globalMapMatrix)
    return;

  const QPoint a = globalMapMatrix->map(p1);
  const QPoint b = globalMapMatrix->map(p2);

  if (p1 != cursor1Pos)
    showFlightPointNear(a);
  else if (p1 != p2)
    showFlightPointNear(b);

  cursor1Pos = p1;
  cursor2Pos = p2;

  if (cursorOverlay.isNull())
    cursorOverlay = QPixmap(size());
  if (cursorOverlay.isNull())
    return; // no size yet
  cursorOverlay.fill(Qt::transparent);
  {
    QPainter painter(&cursorOverlay);
    auto near = [this](const QPoint &p) {
      return p.x() >= -49 && p.x() <= width() + 49 && p.y() >= -49 && p.y() <= height() + 49;
    };
    // The green flag's pole at its right edge, the red flag's at its left.
    if (near(a))
      painter.drawPixmap(a.x() - 32, a.y() - 32, greenFlag);
    if (near(b))
      painter.drawPixmap(b.x(), b.y() - 32, redFlag);
  }
  cursorOverlayShown = true;
  update();
}

void Map::slotClearCursor()
{
  cursor1Pos = QPoint(-100, -100);
  cursor2Pos = QPoint(-100, -100);
  cursorOverlayShown = false;
}

// ---------------------------------------------------------------------------
// Painting

void Map::paintEvent(QPaintEvent *event)
{
  // While the bands compose the picture the redraw's end shows it.
  if (composedImage.isNull() || RedrawGuard::isHeld())
    return;

  QPainter painter(this);
  const QRect r = event->rect();
  painter.drawImage(r, composedImage, r);
  if (cursorOverlayShown && !cursorOverlay.isNull())
    painter.drawPixmap(r, cursorOverlay, r);
  if (crossPending && !crossPixmap.isNull()) {
    // Shown until the next paint.
    painter.drawPixmap(crossPos.x() - 20, crossPos.y() - 20, crossPixmap);
    crossPending = false;
  }
  if (zoomActive && !zoomFrameOverlay.isNull())
    painter.drawPixmap(r, zoomFrameOverlay, r);
}

void Map::resizeEvent(QResizeEvent *event)
{
  QWidget::resizeEvent(event);
  // Redraw once control is back in the event loop.
  if (event->size().width() > 0 && event->size().height() > 0)
    QTimer::singleShot(0, this, &Map::slotRedrawMap);
}
