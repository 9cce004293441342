#include "mapview/map.h"

#include "base/globalsettings.h"
#include "base/userinteraction.h"
#include "elements/airspace.h"
#include "elements/lineelement.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapview/mapconfig.h"
#include "mapview/mapgrid.h"

#include <QBitmap>
#include <QCursor>
#include <QDebug>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QResizeEvent>
#include <QSaveFile>
#include <QSet>
#include <QTimer>

#include <array>

Map *globalMap = nullptr;

namespace {

// Intervals of the map's timers (ms).
constexpr int RedrawDelay = 500;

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

// A compiled-in picture below ":/pics/". The map view sits below the main
// window, so it reads the resources itself.
QPixmap picture(const QString &name)
{
  const QString path = QStringLiteral(":/pics/") + name;
  QPixmap pixmap(path);
  if (pixmap.isNull())
    qWarning("Could not load Pixmap file '%s'. Maybe it was not installed?", qPrintable(path));
  return pixmap;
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

  greenFlag = picture(QStringLiteral("flag_green.png"));
  redFlag = picture(QStringLiteral("flag_red.png"));
  gliderIcons = picture(QStringLiteral("gliders.png"));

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

  createMenu();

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

  drawAirspaces();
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

void Map::drawAirspaces()
{
  QPainter painter(&airspaceLayer);
  paintAirspaces(painter, layerSize);
}

void Map::paintAirspaces(QPainter &painter, const QSize &size)
{
  MapContents *contents = globalMapContents;
  // The pop-up tests these outlines, so they always match the last picture.
  contents->airspaceRegionList.clear();
  const QRect view(QPoint(0, 0), size);
  const int count = contents->getListLength(MapContents::AirspaceList);
  for (int i = 0; i < count; ++i) {
    Airspace *airspace = contents->getAirspace(i);
    if (!airspace || !globalMapConfig->isBorder(airspace->getTypeID()) || !airspace->isVisible())
      continue;
    contents->airspaceRegionList.append({airspace->createRegion(), airspace});
    painter.save();
    airspace->drawRegion(&painter, view);
    painter.restore();
  }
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

void Map::appendCatalogWaypoints(const WaypointCatalog &)
{
  // The catalogue class comes with the waypoint catalogues; it hands its
  // flags, bounds, centre and radius to a MapWaypointFilter and appends a
  // copy of every waypoint the filter accepts.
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
  slotCenterToFlight();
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
    slotCenterToFlight();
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
// Filled in by the map's input handling, pop-ups, flight cursor and task
// planning.

void Map::createMenu()
{
}

void Map::showFlightPointNear(const QPoint &)
{
}

void Map::slotCenterToFlight()
{
  MapContents *contents = MapContents::instance();
  BaseFlightElement *element = contents ? contents->getFlight() : nullptr;
  QRect rect;
  if (const auto *flight = dynamic_cast<const Flight *>(element)) {
    rect = routeRect(*flight);
  } else if (const auto *group = dynamic_cast<const FlightGroup *>(element)) {
    for (const Flight *member : group->getFlightList())
      rect = rect.united(routeRect(*member));
  } else {
    return;
  }
  if (!rect.isNull() && globalMapMatrix) {
    globalMapMatrix->centerToRect(rect, QSize(0, 0), true);
    redrawMap();
  }
  emit changed(size());
}

void Map::slotCenterToTask()
{
}

void Map::slotCenterToWaypoint(int)
{
}

void Map::slotAnimateFlightTimeout()
{
}

void Map::slotAnimateFlightStart()
{
}

void Map::slotAnimateFlightPause()
{
}

void Map::slotAnimateFlightStop()
{
}

void Map::slotFlightNext()
{
}

void Map::slotFlightPrev()
{
}

void Map::slotFlightStepNext()
{
}

void Map::slotFlightStepPrev()
{
}

void Map::slotFlightHome()
{
}

void Map::slotFlightEnd()
{
}

void Map::slotActivatePlanning()
{
}

void Map::slotShowCurrentFlight()
{
}

void Map::slotAppendWaypoint2Task(Waypoint *)
{
}

void Map::slotZoomRect()
{
}

void Map::slotMpCenterMap()
{
}

void Map::slotMpNewWaypoint()
{
}

void Map::slotMpAddAsWaypoint()
{
}

void Map::slotMpEditWaypoint()
{
}

void Map::slotMpDeleteWaypoint()
{
}

void Map::slotMpShowMapItemInfo()
{
}

void Map::slotMpShowAirspaceInfo()
{
}

void Map::slotMapInfoTimeout()
{
}

void Map::slotMapMoveTimeout()
{
}
