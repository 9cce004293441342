#include "mapview/map.h"

#include "base/globalsettings.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/lineelement.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "mapview/airspacebands.h"
#include "elements/waypoint.h"
#include "flights/baseflightelement.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "geo/distance.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapview/mapconfig.h"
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

#include <array>
#include <cstdlib>

Map *globalMap = nullptr;

namespace {

// Intervals of the map's timers (ms).
constexpr int RedrawDelay = 500;
constexpr int MapMoveDelay = 500;
constexpr int InfoDelay = 1000;

// How long an information pop-up stays (ms).
constexpr int AutomaticInfoTime = 20000;
constexpr int RequestedInfoTime = 60000;

// Eighths of a degree in one notch of a mouse wheel, and the most notches
// one wheel event may zoom by.
constexpr int WheelNotch = 120;
constexpr int MaxWheelNotches = 10;

// The lists searched for map points, in this order.
constexpr std::array<int, 5> pointLists{MapContents::GliderfieldList, MapContents::AirfieldList,
                                        MapContents::OutLandingList, MapContents::RadioList,
                                        MapContents::HotspotList};

// The first point of the point lists drawn at most within pixels away from
// a widget position, in x and in y; null when none.
SinglePoint *drawnPointNear(const QPoint &pos, int within)
{
  MapContents *contents = globalMapContents;
  for (const int list : pointLists) {
    const int count = contents->getListLength(list);
    for (int i = 0; i < count; ++i) {
      SinglePoint *point = contents->getSinglePoint(list, i);
      if (!point)
        continue;
      const QPoint at = point->getMapPosition();
      if (std::abs(at.x() - pos.x()) <= within && std::abs(at.y() - pos.y()) <= within)
        return point;
    }
  }
  return nullptr;
}

bool showDataUnderMouse()
{
  return globalSettings->value(QStringLiteral("/MapData/ViewDataUnderMouseCursor"), false).toBool();
}

// The map cursor: a cross-hair of 32 by 32 pixels, one bit per pixel, the
// leftmost pixel in the lowest bit; the bitmap is its own mask.
constexpr std::array<uchar, 128> cursorBits{
  0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x01, 0x00,
  0x00, 0x80, 0x01, 0x00, 0x00, 0xc0, 0x03, 0x00, 0x00, 0xf8, 0x1f, 0x00, 0x00, 0x8e, 0x71, 0x00,
  0x00, 0x87, 0xe1, 0x00, 0x80, 0x81, 0x81, 0x01, 0x80, 0x81, 0x81, 0x01, 0xc0, 0x80, 0x01, 0x03,
  0x40, 0x00, 0x00, 0x02, 0x40, 0x00, 0x00, 0x02, 0x60, 0x80, 0x01, 0x06, 0xfe, 0xcf, 0xf3, 0x7f,
  0xfe, 0xcf, 0xf3, 0x7f, 0x60, 0x80, 0x01, 0x06, 0x40, 0x00, 0x00, 0x02, 0x40, 0x00, 0x00, 0x02,
  0xc0, 0x80, 0x01, 0x03, 0x80, 0x81, 0x81, 0x01, 0x80, 0x81, 0x81, 0x01, 0x00, 0x87, 0xe1, 0x00,
  0x00, 0x8e, 0x71, 0x00, 0x00, 0xf8, 0x1f, 0x00, 0x00, 0xc0, 0x03, 0x00, 0x00, 0x80, 0x01, 0x00,
  0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};

// Shared by every map and kept to the end of the program: a QCursor must not
// outlive the application object, so it is never destroyed.
const QCursor &mapCursor()
{
  static const QCursor *cursor = [] {
    const QBitmap bitmap = QBitmap::fromData(QSize(32, 32), cursorBits.data(), QImage::Format_MonoLSB);
    return new QCursor(bitmap, bitmap, 16, 16);
  }();
  return *cursor;
}

// Writes the time of one drawing step to the debug output.
class StepTimer
{
public:
  void mark(const char *step)
  {
    qDebug("Map: %s %lld ms", step, timer.restart());
  }
  void restart()
  {
    timer.restart();
  }

private:
  QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
};

} // namespace

Map::Map(QWidget *parent)
  : QWidget(parent)
{
  crossPixmap = QPixmap(40, 40);
  crossPixmap.fill(Qt::transparent);
  {
    QPainter painter(&crossPixmap);
    QPen pen(QColor(255, 0, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawLine(0, 0, 40, 40);
    painter.drawLine(0, 40, 40, 0);
    pen.setWidth(3);
    painter.setPen(pen);
    painter.drawEllipse(QRect(QPoint(10, 10), QPoint(29, 29)));
  }

  greenFlag = PictureCache::get(QStringLiteral("flag_green.png"));
  redFlag = PictureCache::get(QStringLiteral("flag_red.png"));
  gliderIcons = PictureCache::get(QStringLiteral("gliders.png"));

  setCursor(mapCursor());

  setMouseTracking(true);
  QPalette pal = palette();
  pal.setColor(backgroundRole(), Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  setAcceptDrops(true);
  taskLayer.fill(Qt::transparent);

  setWhatsThis(tr(
    "<html><b>The map help</b><br><br>Map zooming in or out can be done:<ul><li>With the slider of the "
    "<i>Map Control</i> window.<li>With the \"+\" or \"-\" button of the <i>Toolbar</i>.<li>With the "
    "shortcut keys \"&lt;Ctrl&gt;&lt;+&gt;\" and \"&lt;Ctrl&gt;&lt;-&gt;\".<li>With the mouse "
    "wheel.</ul>Map moving can be done:<ul><li>With the buttons of the <i>Map Control</i> "
    "window.<li>With the <i>cursor</i> keys and the keys on the <i>NumPad</i> if <i>NumLock</i> is "
    "switched on. The key 5 is the center point and the other number keys around are moving the "
    "map.<li>With pressing the <i>left</i> mouse button down and mouse moving.</ul>Supported mouse "
    "actions at the map:<ul><li>Moving the mouse pointer at a map item will display the item data "
    "after a short delay, if the <i>Show map data touched by Mouse</i> menu option is "
    "enabled.<li>Pressing the <i>right</i> mouse button opens the <i>Map</i> menu with different "
    "possible actions.<li>Pressing the <i>middle</i> mouse button centers the map to the mouse "
    "point.<li>Pressing the <i>left</i> mouse button you can move the map so long the left mouse "
    "button is pressed during move.<li>Pressing the <i>Shift</i> key + <i>left</i> mouse button "
    "together opens the task menu, if graphical task planning is activated.<li>Pressing the "
    "<i>Control</i> key and the <i>left</i> mouse button and hold both down during drag will draw a "
    "frame at the map. Release the mouse button to zoom the map into the frame.<li>Turning the mouse "
    "<i>wheel</i> will zoom into or out the map.</ul><P>Open the menu page <i>Settings-&gt;Tevra "
    "Setup-&gt;Map Elements</i> to configure, which elements should be displayed at which scale at "
    "the map.</P></html>"));

  createPopupMenus();

  animationTimer = new QTimer(this);
  connect(animationTimer, &QTimer::timeout, this, &Map::slotAnimateFlightTimeout);

  infoTimer = new QTimer(this);
  infoTimer->setSingleShot(true);
  connect(infoTimer, &QTimer::timeout, this, &Map::slotMapInfoTimeout);

  redrawTimer = new QTimer(this);
  redrawTimer->setSingleShot(true);
  connect(redrawTimer, &QTimer::timeout, this, &Map::slotRedrawMap);

  mapMoveTimer = new QTimer(this);
  mapMoveTimer->setSingleShot(true);
  connect(mapMoveTimer, &QTimer::timeout, this, &Map::slotMapMoveTimeout);
}

Map::~Map() = default;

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
  StepTimer timer;

  // The layers are only made anew when the size changed.
  if (layerSize != size) {
    layerSize = size;
    composedPixmap = QPixmap(size);
    composedPixmap.fill(Qt::transparent);
    for (QPixmap *layer : {&mapLinesLayer, &airspaceLayer, &flightLayer, &taskLayer, &gridLayer,
                           &aeronauticalLayer, &topographyLayer, &waypointLayer, &cursorOverlay})
      *layer = QPixmap(size);
  }

  globalMapMatrix->createMatrix(size);

  emit changed(size);
  emit setStatusBarProgress(0);

  // The cursor overlay keeps its contents; slotDrawCursor refills it.
  for (QPixmap *layer : {&aeronauticalLayer, &airspaceLayer, &gridLayer, &mapLinesLayer, &topographyLayer,
                         &flightLayer, &taskLayer, &waypointLayer})
    layer->fill(Qt::transparent);

  // May show questions and run an event loop (see redrawBusy).
  globalMapContents->proofeSection(false);
  timer.mark("loading");

  drawMapLayers();
  timer.restart();
  drawFlights();
  timer.mark("flights");
  drawWaypoints();
  timer.mark("waypoints");

  showLayers();
  timer.mark("composing");

  emit setStatusBarProgress(100);

  if (redrawPending) {
    redrawTimer->start(RedrawDelay);
    redrawPending = false;
  }
  redrawBusy = false;
}

void Map::drawMapLayers()
{
  StepTimer timer;
  QList<BaseMapElement *> scratch;
  const QSize size = layerSize;
  MapContents *contents = globalMapContents;

  drawnCities.clear();

  // The airspaces are drawn on other threads meanwhile; they only read the
  // airspaces, the matrix and the map configuration.
  AirspaceBands airspaces;
  startAirspaces(airspaces, size);

  // Terrain: the water colour below the contours.
  topographyLayer.fill(globalMapConfig->getIsoColor(0));
  {
    QPainter terrain(&topographyLayer);
    contents->drawIsoList(&terrain, QRect(QPoint(0, 0), size));
  }
  emit setStatusBarProgress(10);
  timer.mark("terrain");

  QPainter points(&aeronauticalLayer);
  {
    // Map lines, lowest first: areas, then waters, roads, railways and the
    // small points on top.
    QPainter lines(&mapLinesLayer);
    contents->drawList(&lines, MapContents::TopoList, scratch);
    contents->drawList(&lines, MapContents::CityList, drawnCities);
    contents->drawList(&lines, MapContents::RiverList, scratch);
    contents->drawList(&lines, MapContents::LakeList, scratch);
    emit setStatusBarProgress(15);
    contents->drawList(&lines, MapContents::RoadList, scratch);
    contents->drawList(&lines, MapContents::HighwayList, scratch);
    emit setStatusBarProgress(25);
    contents->drawList(&lines, MapContents::RailList, scratch);
    emit setStatusBarProgress(35);
    contents->drawList(&lines, MapContents::VillageList, scratch);
    emit setStatusBarProgress(45);
    contents->drawList(&lines, MapContents::LandmarkList, scratch);
    emit setStatusBarProgress(50);
    contents->drawList(&lines, MapContents::SpotList, scratch);
    emit setStatusBarProgress(55);

    contents->drawList(&points, MapContents::ReservedList, scratch);
    emit setStatusBarProgress(60);
  }
  timer.mark("map lines");

  if (globalMapMatrix->getScale() <= 100.0)
    drawCityLabels(&mapLinesLayer);
  emit setStatusBarProgress(65);
  timer.mark("city labels");

  drawAirspaces(airspaces);
  emit setStatusBarProgress(70);
  timer.mark("airspaces");

  // Points, the most important last.
  contents->drawList(&points, MapContents::HotspotList, scratch);
  contents->drawList(&points, MapContents::RadioList, scratch);
  emit setStatusBarProgress(75);
  contents->drawList(&points, MapContents::AirfieldList, scratch);
  emit setStatusBarProgress(80);
  contents->drawList(&points, MapContents::GliderfieldList, scratch);
  emit setStatusBarProgress(90);
  contents->drawList(&points, MapContents::OutLandingList, scratch);
  emit setStatusBarProgress(95);
  points.end();
  timer.mark("points");

  drawGrid();
  timer.mark("grid");
}

void Map::drawAirspaces(AirspaceBands &bands)
{
  QPainter painter(&airspaceLayer);
  // The layer is transparent here.
  bands.finish(painter);
}

void Map::startAirspaces(AirspaceBands &bands, const QSize &size)
{
  MapContents *contents = globalMapContents;
  // The pop-up tests these outlines, so they always match the last picture.
  contents->airspaceRegionList.clear();
  const int count = contents->getListLength(MapContents::AirspaceList);
  QList<Airspace *> shown;
  for (int i = 0; i < count; ++i) {
    Airspace *airspace = contents->getAirspace(i);
    if (!airspace || !globalMapConfig->isBorder(airspace->getTypeID()) || !airspace->isVisible())
      continue;
    contents->airspaceRegionList.append({airspace->createRegion(), airspace});
    shown.append(airspace);
  }
  bands.start(shown, size, QRect(QPoint(0, 0), size));
}

void Map::drawCityLabels(QPaintDevice *device)
{
  if (drawnCities.isEmpty())
    return;
  QPainter painter(device);
  paintCityLabels(painter);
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
  flightLayer.fill(Qt::transparent);
  QPainter painter(&flightLayer);
  QList<BaseMapElement *> scratch;
  globalMapContents->drawList(&painter, MapContents::FlightList, scratch);
}

void Map::drawWaypoints()
{
  QPainter painter(&waypointLayer);
  paintWaypoints(painter, layerSize);
}

void Map::paintWaypoints(QPainter &painter, const QSize &size)
{
  QFont font = painter.font();
  font.setPointSize(10);
  painter.setFont(font);
  painter.setBrush(Qt::NoBrush);
  const QPen pen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter.setPen(pen);

  // Squares a little outside the view still show their visible part.
  const QRect accepted(QPoint(-10, -10), QPoint(size.width() + 9, size.height() + 9));
  const bool labels = globalSettings->value(QStringLiteral("/MapData/ViewWaypointLabels"), true).toBool() &&
                      globalMapConfig->drawWpLabels();
  const int labelOffset = globalMapConfig->useSmallIcons() ? 9 : 18;
  const int centerLongitude = globalMapMatrix->getMapCenter(false).lon();

  for (Waypoint *waypoint : std::as_const(globalMapContents->mapWaypointList)) {
    waypoint->mapPosition = globalMapMatrix->wgsToMap(waypoint->position);
    const QPoint p = globalMapMatrix->map(waypoint->mapPosition);
    if (!accepted.contains(p))
      continue;

    painter.drawRect(QRect(QPoint(p.x() - 4, p.y() - 4), QPoint(p.x() + 3, p.y() + 3)));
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
    painter.restore();
  }
}

void Map::drawGrid()
{
  {
    QPainter painter(&gridLayer);
    MapGrid::drawGrid(painter, layerSize, *globalMapMatrix);
  }
  drawScale(&gridLayer);
}

void Map::drawScale(QPaintDevice *device)
{
  QPainter painter(device);
  MapGrid::drawScale(painter, size(), globalMapMatrix->getScale());
}

void Map::showLayers()
{
  if (topographyLayer.isNull())
    return;

  // Bottom to top; the flags, the cross and the zoom frame come in
  // paintEvent.
  composedPixmap = topographyLayer;
  {
    QPainter painter(&composedPixmap);
    for (const QPixmap *layer : {&mapLinesLayer, &airspaceLayer, &flightLayer, &taskLayer, &aeronauticalLayer,
                                 &waypointLayer, &gridLayer})
      painter.drawPixmap(0, 0, *layer);
  }
  // The gliders of a running or paused animation stay on the picture.
  if (animationTimer->isActive() || animationPaused) {
    const QList<Flight *> flights = flightsToAnimate();
    for (Flight *flight : flights)
      drawGlider(flight);
  }
  slotDrawCursor(cursor1Pos, cursor2Pos);
  update();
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
    if (!cursorOverlay.isNull())
      cursorOverlay.fill(Qt::transparent);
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
  if (composedPixmap.isNull())
    return;

  QPainter painter(this);
  const QRect r = event->rect();
  painter.drawPixmap(r, composedPixmap, r);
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

// ---------------------------------------------------------------------------
// Waypoints of the current catalogue

void Map::slotWaypointCatalogChanged(WaypointCatalog *catalog)
{
  if (!globalMapContents)
    return;
  qDeleteAll(globalMapContents->mapWaypointList);
  globalMapContents->mapWaypointList.clear();
  if (catalog)
    appendCatalogWaypoints(*catalog);
  emit changed(size());
  redrawMap();
}

namespace {

Map::CatalogWaypointSource &catalogWaypointSource()
{
  static Map::CatalogWaypointSource source;
  return source;
}

Map::WaypointDialogFactory &waypointDialogFactory()
{
  static Map::WaypointDialogFactory factory;
  return factory;
}

} // namespace

void Map::setCatalogWaypointSource(CatalogWaypointSource source)
{
  catalogWaypointSource() = std::move(source);
}

void Map::appendCatalogWaypoints(WaypointCatalog &catalog)
{
  const CatalogWaypointSource &source = catalogWaypointSource();
  if (!source)
    return;
  for (const Waypoint *waypoint : source(catalog))
    globalMapContents->mapWaypointList.append(new Waypoint(*waypoint));
}

// ---------------------------------------------------------------------------
// Image export

QString Map::scaleRatioText(QWidget *widget, int scale)
{
  if (!widget)
    return QString();
  const int dpi = widget->physicalDpiX();
  if (dpi < 1)
    return QString();
  const double mmPerPixel = 25.4 / dpi;
  if (!(mmPerPixel > 0.0))
    return QString();
  return QStringLiteral("1:%1").arg(QString::number(double(qint64(scale) * 1000) / mmPerPixel, 'f', 0));
}

void Map::slotSavePixmap(const QUrl &url, int width, int height)
{
  exportImage(url, width, height);
}

bool Map::exportImage(const QUrl &url, int width, int height)
{
  if (!url.isValid() || url.scheme() != QLatin1String("file")) {
    qWarning() << "Map::exportImage(): not a local file:" << url.toDisplayString();
    return false;
  }
  const QString path = url.toLocalFile();
  if (path.isEmpty()) {
    qWarning() << "Map::exportImage(): no file name in" << url.toDisplayString();
    return false;
  }

  // The image always gets the size asked for: the map is redrawn for it
  // whatever the current element is.
  const bool resized = width > 0 && height > 0;
  const QSize previousSize = size();
  if (resized)
    resize(width, height);
  const QSize imageSize = size();

  // The centring measures the route against a matrix of the image size.
  if (globalMapMatrix && globalMapMatrix->getViewSize() != imageSize)
    globalMapMatrix->createMatrix(imageSize);
  centerToRoute();
  if (composedPixmap.isNull() || composedPixmap.size() != imageSize)
    redrawMap();
  repaint();

  bool written = false;
  QPixmap image = composedPixmap;
  if (!image.isNull() && image.size() == imageSize) {
    {
      QPainter painter(&image);
      painter.setPen(Qt::magenta);
      QFont font;
      font.setWeight(QFont::Bold);
      font.setPointSize(10);
      font.setItalic(true);
      font.setStyleHint(QFont::SansSerif);
      painter.setFont(font);
      const QString caption = tr("Created with Tevra %1").arg(QStringLiteral(TEVRA_VERSION));
      painter.drawText(10, 30, caption);
      const QString flightLine = flightCaption();
      if (!flightLine.isEmpty())
        painter.drawText(painter.fontMetrics().horizontalAdvance(caption) + 30, 30, flightLine);
    }

    QSaveFile file(path);
    written = file.open(QIODevice::WriteOnly) && image.toImage().save(&file, "PNG") && file.commit();
  } else {
    qWarning("Map::exportImage(): no map picture of %dx%d pixels", imageSize.width(), imageSize.height());
  }

  if (resized) {
    resize(previousSize);
    centerToRoute();
  }

  if (!written) {
    qWarning() << "Map::exportImage(): could not write" << path;
    UserInteraction::warning(this, tr("Save map as image"),
                             tr("<html>The map image could not be written to<BR><B>%1</B></html>")
                               .arg(path.toHtmlEscaped()));
  }
  return written;
}

QString Map::flightCaption() const
{
  const MapContents *contents = MapContents::instance();
  const auto *flight = contents ? dynamic_cast<const Flight *>(contents->getFlight()) : nullptr;
  if (flight == nullptr)
    return QString();
  const FlightHeaderTexts &texts = flight->getHeaderTexts();
  return tr("%1 with %2 (%3) on %4").arg(texts.pilot, texts.gliderType, texts.gliderId, texts.date);
}

QRect Map::routeRect(const Flight &flight)
{
  QRect rect;
  if (!globalMapMatrix)
    return rect;
  const int count = flight.getRouteLength();
  for (int i = 0; i < count; ++i) {
    const QPoint pixel = globalMapMatrix->map(flight.getPoint(i).mapPosition);
    rect = rect.isNull() ? QRect(pixel, QSize(1, 1)) : rect.united(QRect(pixel, QSize(1, 1)));
  }
  return rect;
}

// ---------------------------------------------------------------------------
// Mouse, wheel, keyboard and drops

void Map::mousePressEvent(QMouseEvent *event)
{
  infoTimer->stop();
  const QPoint pos = event->position().toPoint();
  const Qt::KeyboardModifiers modifiers = event->modifiers();

  if (zoomArmed) {
    // Armed by slotZoomRect: any button starts the frame.
    emit setStatusBarMsg(tr("Drag zooming on"));
    zoomActive = true;
    zoomStart = pos;
    zoomSize = QSize(0, 0);
  } else if (event->button() == Qt::MiddleButton) {
    globalMapMatrix->centerToPoint(pos);
    redrawMap();
  } else if (event->button() == Qt::LeftButton && modifiers == Qt::ControlModifier) {
    emit setStatusBarMsg(tr("Drag zooming on"));
    zoomArmed = true;
    zoomActive = true;
    zoomStart = pos;
    zoomSize = QSize(0, 0);
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  } else if (event->button() == Qt::LeftButton && modifiers == Qt::NoModifier) {
    emit setStatusBarMsg(tr("Map move on"));
    mapMoveActive = true;
    mapMoveStart = pos;
    QApplication::setOverrideCursor(QCursor(Qt::SizeAllCursor));
  } else if (event->button() == Qt::LeftButton && modifiers == Qt::ShiftModifier) {
    if (planningState == PlanningOn)
      planTask(pos);
  } else if (event->button() == Qt::RightButton) {
    popupPos = pos;
    showMapMenu();
  }
  event->accept();
}

QSize Map::zoomFrameSize(const QPoint &pos) const
{
  const int dx = pos.x() - zoomStart.x();
  const int dy = pos.y() - zoomStart.y();
  const double rx = std::abs(double(dx) / width());
  const double ry = std::abs(double(dy) / height());
  if (rx > ry) {
    const double fh = rx * height();
    return QSize(dx, int(pos.y() < zoomStart.y() ? -fh : fh));
  }
  const double fw = ry * width();
  return QSize(int(pos.x() < zoomStart.x() ? -fw : fw), dy);
}

void Map::mouseMoveEvent(QMouseEvent *event)
{
  const QPoint pos = event->position().toPoint();

  if (mapMoveActive) {
    // The map follows once the pointer rests.
    mapMoveTimer->start(MapMoveDelay);
    event->accept();
    return;
  }

  if ((pos - infoPos).manhattanLength() > 4) {
    if (planningState == PlanningOn || zoomArmed) {
      infoTimer->stop();
    } else if (showDataUnderMouse()) {
      infoTimer->start(InfoDelay);
      infoPos = pos;
    } else {
      infoTimer->stop();
    }
  }

  if (!animationTimer->isActive() && !showFlightPointNear(pos))
    emit showPoint(globalMapMatrix->invertToWgs(pos));

  emit elevation(globalMapContents->findElevation(globalMapMatrix->invertToMap(pos)));

  if (zoomActive) {
    infoTimer->stop();
    if (zoomFrameOverlay.isNull() || zoomFrameOverlay.size() != size())
      zoomFrameOverlay = QPixmap(size());
    zoomFrameOverlay.fill(Qt::transparent);
    const QSize frame = zoomFrameSize(pos);
    {
      QPainter painter(&zoomFrameOverlay);
      painter.setPen(QPen(QColor(100, 100, 100), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRect(zoomStart, QPoint(zoomStart.x() + frame.width() - 1, zoomStart.y() + frame.height() - 1)));
    }
    repaint();
    zoomSize = frame;
  }
  event->accept();
}

void Map::mouseReleaseEvent(QMouseEvent *event)
{
  const QPoint pos = event->position().toPoint();

  if (zoomActive) {
    emit setStatusBarMsg(tr("Ready."));
    QApplication::restoreOverrideCursor();
    zoomArmed = false;
    zoomActive = false;
    zoomFrameOverlay = QPixmap();

    const int dx = pos.x() - zoomStart.x();
    const int dy = pos.y() - zoomStart.y();
    if (std::abs(dx) <= 10 || std::abs(dy) <= 10 || event->button() != Qt::LeftButton) {
      update();
    } else {
      const QSize frame = zoomFrameSize(pos);
      const QPoint end = zoomStart + QPoint(frame.width(), frame.height());
      const QRect rect = frame.width() < 0 && frame.height() < 0 ? QRect(end, zoomStart) : QRect(zoomStart, end);
      globalMapMatrix->centerToRect(rect, QSize(0, 0), false);
      redrawMap();
    }
  } else if (mapMoveActive) {
    mapMoveTimer->stop();
    emit setStatusBarMsg(tr("Ready."));
    QApplication::restoreOverrideCursor();
    mapMoveActive = false;

    const QPoint shift = mapMoveStart - pos;
    if (shift.manhattanLength() > 10) {
      globalMapMatrix->centerToPoint(QPoint(width() / 2, height() / 2) + shift);
      redrawMap();
    }
  }
  event->accept();
}

void Map::slotMapMoveTimeout()
{
  if (!mapMoveActive)
    return;
  const QPoint current = mapFromGlobal(QCursor::pos());
  const QPoint shift = mapMoveStart - current;
  if (shift.manhattanLength() > 20) {
    mapMoveStart = current;
    globalMapMatrix->centerToPoint(QPoint(width() / 2, height() / 2) + shift);
    redrawMap();
  }
}

void Map::slotZoomRect()
{
  QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  zoomArmed = true;
  emit setStatusBarMsg(tr("Drag zooming activated"));
}

void Map::wheelEvent(QWheelEvent *event)
{
  const int delta = event->angleDelta().y();
  // More than ten notches at once is no turn of a hand: ignored.
  if (delta == 0 || std::abs(delta) / WheelNotch > MaxWheelNotches) {
    event->ignore();
    return;
  }
  zoomByWheel(delta);
  event->accept();
}

void Map::zoomByWheel(int delta)
{
  // Touchpads and fine wheels send parts of a notch: they add up until they
  // make whole notches. A turn the other way starts afresh.
  if ((wheelRemainder < 0 && delta > 0) || (wheelRemainder > 0 && delta < 0))
    wheelRemainder = 0;
  wheelRemainder += delta;
  const int notches = wheelRemainder / WheelNotch;
  if (notches == 0)
    return;
  wheelRemainder -= notches * WheelNotch;
  if (notches > 0)
    globalMapMatrix->slotZoomIn(double(notches));
  else
    globalMapMatrix->slotZoomOut(double(-notches));
}

void Map::keyReleaseEvent(QKeyEvent *event)
{
  qDebug("Map::keyReleaseEvent()");
  if (event->modifiers() == Qt::ShiftModifier) {
    qDebug("Map::keyReleaseEvent()");
    showLayers();
  } else {
    QWidget::keyReleaseEvent(event);
  }
}

void Map::leaveEvent(QEvent *event)
{
  infoTimer->stop();
  infoPos = QPoint(-999, -999);
  event->accept();
}

void Map::dragEnterEvent(QDragEnterEvent *event)
{
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void Map::dropEvent(QDropEvent *event)
{
  // Only files of this machine: a dropped web or network address is not
  // fetched.
  const QList<QUrl> urls = event->mimeData()->urls();
  for (const QUrl &url : urls) {
    if (url.isLocalFile())
      emit openFile(url);
    else
      qWarning() << "Map::dropEvent(): not a local file:" << url.toDisplayString();
  }
}

// ---------------------------------------------------------------------------
// Information pop-ups

void Map::showMapInfo(const QPoint &pos, bool automatic)
{
  const int displayTime = automatic ? AutomaticInfoTime : RequestedInfoTime;
  auto show = [&](const QString &text) {
    auto *popup = new WhatsThat(this, text, displayTime, mapToGlobal(pos));
    popup->show();
  };
  MapContents *contents = globalMapContents;

  if (SinglePoint *point = drawnPointNear(pos, 15)) {
    show(point->getInfoString());
    return;
  }

  // The points of the current flight's task, with the times the flight
  // reached them.
  BaseFlightElement *flight = contents->getFlight();
  if (flight && flight->getTypeID() == int(MapElementType::Flight)) {
    const QString text = taskPointInfoText(flight->getWPList(), pos);
    if (!text.isEmpty()) {
      show(text);
      return;
    }
  }

  if (const Waypoint *waypoint = findCatalogWaypoint(pos)) {
    show(waypointInfoText(waypoint));
    return;
  }

  const QPoint mapPoint = globalMapMatrix->invertToMap(pos);
  for (BaseMapElement *element : std::as_const(drawnCities)) {
    const auto *city = dynamic_cast<LineElement *>(element);
    if (city && city->getProjectedPolygon().containsPoint(mapPoint, Qt::OddEvenFill)) {
      show(element->getInfoString());
      return;
    }
  }

  showAirspaceInfo(pos, automatic);
}

QString Map::taskPointInfoText(const QList<Waypoint *> &taskPoints, const QPoint &pos)
{
  QString text = QStringLiteral("<HTML><B>") + tr("Waypoint:") + QStringLiteral("</B><UL>");
  bool found = false;
  for (const Waypoint *point : taskPoints) {
    const QPoint at = globalMapMatrix->map(point->mapPosition);
    if (std::abs(at.x() - pos.x()) > 24 || std::abs(at.y() - pos.y()) > 24)
      continue;
    found = true;
    QString time;
    QString label;
    if (point->sector1Time != 0) {
      time = formatTime(point->sector1Time, false, true);
      label = tr("Sector 1");
    } else if (point->sector2Time != 0) {
      time = formatTime(point->sector2Time, false, true);
      label = tr("Sector 2");
    } else if (point->faiSectorTime != 0) {
      time = formatTime(point->faiSectorTime, false, true);
      label = tr("FAI-Sector");
    } else {
      time = QStringLiteral("&nbsp;") + tr("not reached");
    }
    switch (point->taskPointType) {
    case TaskPointTypes::TakeOffPoint: label = tr("Take Off"); break;
    case TaskPointTypes::BeginPoint: label = tr("Begin of task"); break;
    case TaskPointTypes::EndPoint: label = tr("End of task"); break;
    case TaskPointTypes::LandingPoint: label = tr("Landing"); break;
    default: break;
    }
    text += QStringLiteral("<LI><B>") + point->name.toHtmlEscaped() + QStringLiteral("</B>  &nbsp;") + time +
            QStringLiteral(" / ") + label + QStringLiteral("<BR>") +
            WGSPoint::positionText(point->position.lat(), true) + QStringLiteral(" / ") +
            WGSPoint::positionText(point->position.lon(), false) + QStringLiteral("</LI>");
  }
  return found ? text + QStringLiteral("</UL></HTML>") : QString();
}

void Map::showAirspaceInfo(const QPoint &pos, bool automatic)
{
  QString text = QStringLiteral("<html><table border=1><tr><th align=left>") + tr("Airspace&nbsp;Structure") +
                 QStringLiteral("</th></tr>");
  bool found = false;
  // The outlines of the last redraw, in drawing order.
  for (const auto &[region, airspace] : std::as_const(globalMapContents->airspaceRegionList)) {
    if (!airspace || !region.contains(QPointF(pos)))
      continue;
    text += QStringLiteral("<tr><td align=left>") + airspace->getInfoText(true) + QStringLiteral("</td></tr>");
    found = true;
  }
  if (!found)
    return;
  text += QStringLiteral("</table></html>");
  auto *popup = new WhatsThat(this, text, automatic ? AutomaticInfoTime : RequestedInfoTime, mapToGlobal(pos));
  popup->show();
}

QString Map::waypointInfoText(const Waypoint *w)
{
  QString text = QStringLiteral("<HTML><TABLE BORDER=0><TR>");
  // The picture always comes from the program's own icons.
  const QString pixmap = w->type < 0 || w->type == int(MapElementType::Landmark)
                           ? QString()
                           : MapConfig::getPixmapName(w->type, false, false);
  if (!pixmap.isEmpty())
    text += QStringLiteral("<TD><IMG SRC= %1/%2></TD>").arg(MapConfig::getIconPath(), pixmap);
  else
    text += QStringLiteral("<TD></TD>");

  text += QStringLiteral("<TD>") + tr("Waypoint:") + QLatin1Char(' ') + w->name.toHtmlEscaped();
  if (!w->icao.isEmpty())
    text += QStringLiteral(" (%1)").arg(w->icao.toHtmlEscaped());
  text += QStringLiteral("</TD></TR>");

  if (w->type >= 0)
    text += QStringLiteral("<TR><TD></TD><TD>") + BaseMapElement::typeIdToText(w->type, tr("unknown")) +
            QStringLiteral("</TD></TR>");

  text += QStringLiteral("<TR><TD></TD><TD><FONT SIZE=-1> %1 m").arg(QString::number(w->elevation));
  if (w->frequency > 0)
    text += QStringLiteral("<BR>%1").arg(QString::number(w->frequency, 'f', 3));
  text += QStringLiteral("<BR>") + WGSPoint::positionText(w->position.lat(), true) + QStringLiteral("<BR>") +
          WGSPoint::positionText(w->position.lon(), false) + QStringLiteral("</FONT></TD></TR></TABLE></HTML>");
  return text;
}

Waypoint *Map::findCatalogWaypoint(const QPoint &pos)
{
  for (Waypoint *waypoint : std::as_const(globalMapContents->mapWaypointList)) {
    const QPoint at = globalMapMatrix->map(waypoint->mapPosition);
    if (std::abs(at.x() - pos.x()) < 8 && std::abs(at.y() - pos.y()) < 8)
      return waypoint;
  }
  return nullptr;
}

bool Map::findMapPoint(int radius, const QPoint &pos, Waypoint *out)
{
  // Closer than radius.
  const SinglePoint *point = drawnPointNear(pos, radius - 1);
  if (!point)
    return false;

  out->name = point->getName().remove(QLatin1Char(' ')).left(8).toUpper();
  out->description = point->getName();
  out->country = point->getCountry();
  out->type = point->getTypeID();
  out->position = point->getWGSPosition();
  out->mapPosition = point->getPosition();
  out->elevation = point->getElevation();
  out->comment = point->getComment();
  if (const auto *airfield = dynamic_cast<const Airfield *>(point)) {
    out->icao = airfield->icao;
    out->frequency = airfield->frequency;
    out->runways = airfield->runways;
  } else if (const auto *radio = dynamic_cast<const RadioPoint *>(point)) {
    out->icao = radio->icao;
    out->frequency = radio->frequency;
    out->comment = radio->getRadioDescription();
    out->runways.clear();
  } else {
    out->icao.clear();
    out->frequency = 0.0f;
    out->runways.clear();
  }
  return true;
}

void Map::slotMapInfoTimeout()
{
  if (showDataUnderMouse())
    showMapInfo(infoPos, true);
}

// ---------------------------------------------------------------------------
// The context menu

void Map::createPopupMenus()
{
  mapMenu = new QMenu(this);
  mapMenu->setTitle(tr("Map Menu"));

  QAction *title = mapMenu->addAction(tr("Map Menu"));
  title->setData(-1);
  title->setEnabled(false);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  title->setFont(titleFont);
  mapMenu->addSeparator();

  auto add = [this](const char *icon, const QString &text, void (Map::*slot)()) {
    QAction *action = mapMenu->addAction(PictureCache::get(QLatin1String(icon)), text);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };

  mpShowItemInfoAction = add("std_info_16.png", tr("Show item info"), &Map::slotMpShowMapItemInfo);
  mpShowAirspaceInfoAction = add("std_info_16.png", tr("Show airspace info"), &Map::slotMpShowAirspaceInfo);
  mapMenu->addSeparator();
  mpAddAsWaypointAction = add("std_filenew_16.png", tr("Add %1 as waypoint"), &Map::slotMpAddAsWaypoint);
  mpAddAsWaypointAction->setVisible(false);
  mpNewWaypointAction = add("std_filenew_16.png", tr("New waypoint here"), &Map::slotMpNewWaypoint);
  mpEditWaypointAction = add("std_wizard_16.png", tr("Edit waypoint %1"), &Map::slotMpEditWaypoint);
  mpEditWaypointAction->setVisible(false);
  mpDeleteWaypointAction = add("std_editdelete_16.png", tr("Delete waypoint %1"), &Map::slotMpDeleteWaypoint);
  mpDeleteWaypointAction->setVisible(false);
  mapMenu->addSeparator();
  mpNewTaskAction = mapMenu->addAction(PictureCache::get(QStringLiteral("std_filenew_16.png")), tr("New task"));
  connect(mpNewTaskAction, &QAction::triggered, this, &Map::newTask);
  mapMenu->addSeparator();
  mpCenterMapAction = add("centerto_22.png", tr("Center map"), &Map::slotMpCenterMap);
  mpZoomInAction = mapMenu->addAction(PictureCache::get(QStringLiteral("std_viewmag+_16.png")), tr("Zoom In"));
  connect(mpZoomInAction, &QAction::triggered, this, [] { globalMapMatrix->slotZoomIn(1.0); });
  mpZoomOutAction = mapMenu->addAction(PictureCache::get(QStringLiteral("std_viewmag-_16.png")), tr("Zoom Out"));
  connect(mpZoomOutAction, &QAction::triggered, this, [] { globalMapMatrix->slotZoomOut(1.0); });
}

void Map::showMapMenu()
{
  if (const Waypoint *waypoint = findCatalogWaypoint(popupPos)) {
    mpNewWaypointAction->setVisible(false);
    mpAddAsWaypointAction->setVisible(false);
    // "&" in a name from a file would make a shortcut of the next letter.
    QString name = waypoint->name;
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    mpEditWaypointAction->setText(tr("Edit waypoint %1").arg(name));
    mpDeleteWaypointAction->setText(tr("Delete waypoint %1").arg(name));
    mpEditWaypointAction->setVisible(true);
    mpDeleteWaypointAction->setVisible(true);
  } else {
    mpEditWaypointAction->setVisible(false);
    mpDeleteWaypointAction->setVisible(false);
    Waypoint found;
    if (findMapPoint(16, popupPos, &found)) {
      mpAddAsWaypointAction->setText(tr("Add %1 as waypoint").arg(found.name.replace(QLatin1Char('&'), QLatin1String("&&"))));
      mpAddAsWaypointAction->setVisible(true);
      mpNewWaypointAction->setVisible(false);
    } else {
      mpAddAsWaypointAction->setVisible(false);
      mpNewWaypointAction->setVisible(true);
    }
  }
  UserInteraction::instance().execMenu(*mapMenu, mapToGlobal(popupPos));
}

void Map::slotMpShowMapItemInfo()
{
  infoTimer->stop();
  showMapInfo(popupPos, false);
}

void Map::slotMpShowAirspaceInfo()
{
  infoTimer->stop();
  showAirspaceInfo(popupPos, false);
}

void Map::slotMpAddAsWaypoint()
{
  auto waypoint = std::make_unique<Waypoint>();
  // The receiver takes the waypoint.
  if (findMapPoint(16, popupPos, waypoint.get()))
    emit waypointSelected(waypoint.release());
}

void Map::slotMpEditWaypoint()
{
  if (Waypoint *waypoint = findCatalogWaypoint(popupPos))
    emit waypointEdited(waypoint);
}

void Map::slotMpDeleteWaypoint()
{
  if (Waypoint *waypoint = findCatalogWaypoint(popupPos))
    emit waypointDeleted(waypoint);
}

void Map::slotMpNewWaypoint()
{
  std::unique_ptr<QDialog> dialog(createWaypointDialog(popupPos));
  if (dialog)
    UserInteraction::instance().execDialog(*dialog);
  // The waypoint panel took the waypoint; the copy is not needed here.
  sentWaypoint.reset();
}

void Map::setWaypointDialogFactory(WaypointDialogFactory factory)
{
  waypointDialogFactory() = std::move(factory);
}

QDialog *Map::createWaypointDialog(const QPoint &pos)
{
  const WaypointDialogFactory &factory = waypointDialogFactory();
  QDialog *dialog = factory ? factory(this) : nullptr;
  if (dialog == nullptr)
    return nullptr;

  const QMetaObject *meta = dialog->metaObject();
  if (meta->indexOfMethod("enableApplyButton(bool)") >= 0)
    QMetaObject::invokeMethod(dialog, "enableApplyButton", Q_ARG(bool, false));
  // Connected before anyone else hears of the dialog: the copy is taken
  // while the waypoint certainly exists.
  sentWaypoint.reset();
  const int sent = meta->indexOfSignal("addWaypoint(Waypoint*)");
  const int keep = staticMetaObject.indexOfSlot("slotKeepSentWaypoint(Waypoint*)");
  if (sent >= 0 && keep >= 0)
    connect(dialog, meta->method(sent), this, staticMetaObject.method(keep));
  emit regWaypointDialog(dialog);

  dialog->setWindowTitle(tr("Create a new Waypoint"));
  const QPoint lonLat = globalMapMatrix->invertToWgs(pos);
  if (auto *longitude = dialog->findChild<LongEdit *>())
    longitude->setCoordinate(lonLat.x());
  if (auto *latitude = dialog->findChild<LatEdit *>())
    latitude->setCoordinate(lonLat.y());
  Distance errorBand;
  const int height = globalMapContents->findElevation(globalMapMatrix->invertToMap(pos), &errorBand);
  if (height != -1 && meta->indexOfMethod("setElevation(double)") >= 0)
    QMetaObject::invokeMethod(dialog, "setElevation", Q_ARG(double, double(height)));
  return dialog;
}

void Map::slotKeepSentWaypoint(Waypoint *waypoint)
{
  if (waypoint != nullptr)
    sentWaypoint = std::make_unique<Waypoint>(*waypoint);
}

void Map::slotMpCenterMap()
{
  globalMapMatrix->centerToPoint(popupPos);
  redrawMap();
}
