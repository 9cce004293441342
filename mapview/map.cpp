/*
 * Sets up the map widget, passes the waypoints of the current catalogue to the map contents and
 * writes the map as a PNG file. Drawing ends in composedImage; the export brings that picture to
 * the wanted size, captions a copy of it and then restores the widget's size. The contents and the
 * projection matrix are shared through global pointers that can be null, so the code here tests
 * them before use. Pixel positions depend on the matrix, which is why the export matches it to the
 * image size before centring.
 */
#include "mapview/map.h"

#include "base/globalsettings.h"
#include "base/redrawguard.h"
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

#include <array>
#include <cstdlib>

// Starts as null, and the constructor below does not set it, so users have to test it.
Map *globalMap = nullptr;

namespace {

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
  // Built at the first call rather than at program start, because a QBitmap needs the application
  // object to exist.
  static const QCursor *cursor = [] {
    // A row of 32 pixels takes 4 bytes, so 32 rows use the 128 bytes of the array exactly. The
    // format has to match the bit order of the array, or each group of eight pixels would be
    // mirrored.
    const QBitmap bitmap = QBitmap::fromData(QSize(32, 32), cursorBits.data(), QImage::Format_MonoLSB);
    // With the bitmap as its own mask, set bits show black and clear bits are transparent. The hot
    // spot 16, 16 lies at the centre of the cross-hair.
    return new QCursor(bitmap, bitmap, 16, 16);
  }();
  return *cursor;
}

} // namespace

// The map contents should exist before a map is constructed: the connection that clears the flight
// layer's inputs is made here once, and skipped when globalMapContents is null.
Map::Map(QWidget *parent)
  : QWidget(parent)
{
  crossPixmap = QPixmap(40, 40);
  // A new pixmap has undefined content, so it is cleared before the cross is drawn on it.
  crossPixmap.fill(Qt::transparent);
  {
    QPainter painter(&crossPixmap);
    QPen pen(QColor(255, 0, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawLine(0, 0, 40, 40);
    painter.drawLine(0, 40, 40, 0);
    pen.setWidth(3);
    // The painter holds a copy of the pen, so the new width counts only after the pen is set
    // again.
    painter.setPen(pen);
    // A QRect made of two points includes both corners: 10 to 29 is 20 pixels, which centres the
    // circle in the 40 pixel picture.
    painter.drawEllipse(QRect(QPoint(10, 10), QPoint(29, 29)));
  }

  greenFlag = PictureCache::get(QStringLiteral("flag_green.png"));
  redFlag = PictureCache::get(QStringLiteral("flag_red.png"));
  gliderIcons = PictureCache::get(QStringLiteral("gliders.png"));

  setCursor(mapCursor());

  // Without tracking, move events arrive only while a button is pressed, and resting the pointer
  // on a map item could not be noticed.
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

  // Unlike the three timers below, this one is not single-shot: once started it keeps firing until
  // it is stopped.
  animationTimer = new QTimer(this);
  connect(animationTimer, &QTimer::timeout, this, &Map::slotAnimateFlightTimeout);

  infoTimer = new QTimer(this);
  infoTimer->setSingleShot(true);
  connect(infoTimer, &QTimer::timeout, this, &Map::slotMapInfoTimeout);

  redrawTimer = new QTimer(this);
  // Starting a running timer again puts its timeout off, so a burst of starts ends in a single
  // redraw.
  redrawTimer->setSingleShot(true);
  connect(redrawTimer, &QTimer::timeout, this, &Map::slotRedrawMap);
  // A current element changed inside (a group's flights) is drawn anew.
  if (globalMapContents)
    connect(globalMapContents, &MapContents::currentFlightChanged, this,
            [this]() { drawnFrom[FlightLayer] = LayerInputs(); });

  mapMoveTimer = new QTimer(this);
  mapMoveTimer->setSingleShot(true);
  connect(mapMoveTimer, &QTimer::timeout, this, &Map::slotMapMoveTimeout);
}

Map::~Map()
{
  endZoom();
}

// ---------------------------------------------------------------------------
// Waypoints of the current catalogue

namespace {

Map::CatalogWaypointSource &catalogWaypointSource()
{
  // Created on first use and shared by all maps, so the source can be set before any map exists.
  static Map::CatalogWaypointSource source;
  return source;
}

} // namespace

void Map::slotWaypointCatalogChanged(WaypointCatalog *catalog)
{
  if (!globalMapContents)
    return;
  const CatalogWaypointSource &source = catalogWaypointSource();
  // Without a catalogue or a source an empty list is handed over instead of skipping the call, so
  // that waypoints of an earlier catalogue do not stay on the map.
  globalMapContents->setMapWaypoints(catalog && source ? source(*catalog) : QList<const Waypoint *>());
  emit changed(size());
  redrawMap();
}

void Map::setCatalogWaypointSource(CatalogWaypointSource source)
{
  // Setting the source does not refresh the map; it is used from the next
  // slotWaypointCatalogChanged on.
  catalogWaypointSource() = std::move(source);
}

// ---------------------------------------------------------------------------
// Image export

QString Map::scaleRatioText(QWidget *widget, int scale)
{
  if (!widget)
    return QString();
  const int dpi = widget->physicalDpiX();
  // Keeps the division below from a zero or negative resolution.
  if (dpi < 1)
    return QString();
  const double mmPerPixel = 25.4 / dpi;
  if (!(mmPerPixel > 0.0))
    return QString();
  // The scale counts metres per pixel, and the factor 1000 turns them into millimetres. At 96 dpi
  // a pixel is about 0.2646 mm, so scale 100 gives 100000 / 0.2646, shown as "1:377953". The cast
  // to qint64 comes before the product so that a large scale cannot overflow an int.
  return QStringLiteral("1:%1").arg(QString::number(double(qint64(scale) * 1000) / mmPerPixel, 'f', 0));
}

void Map::slotSavePixmap(const QUrl &url, int width, int height)
{
  // A slot has no use for the result; a failed write is shown to the user by exportImage itself.
  exportImage(url, width, height);
}

// Refusals before the drawing starts are just logged, while a failure after it also shows a
// message. A width or height of 0 or less exports the map at its present size.
bool Map::exportImage(const QUrl &url, int width, int height)
{
  // Its redraw at another size would change the matrix under the bands.
  if (RedrawGuard::isHeld()) {
    qWarning("Map::exportImage(): refused while the map is drawn");
    return false;
  }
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
  // Read back instead of taken from the arguments, because a widget's minimum or maximum size can
  // change what resize sets. The later checks compare with this size.
  const QSize imageSize = size();

  // The centring measures the route against a matrix of the image size.
  if (globalMapMatrix && globalMapMatrix->getViewSize() != imageSize)
    globalMapMatrix->createMatrix(imageSize);
  centerToRoute();
  // Redraws only if no composed picture of the image size exists by now.
  if (composedImage.isNull() || composedImage.size() != imageSize)
    redrawMap();
  repaint();

  bool written = false;
  // The copy shares its pixels until it is painted on; from then on it has its own, so the caption
  // never gets into the map's picture.
  QImage image = composedImage;
  if (!image.isNull() && image.size() == imageSize) {
    {
      // The inner block ends the painter before the image is saved.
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
      // The first caption starts at 10, so an offset of its width plus 30 leaves a gap of 20
      // pixels between the two texts.
      if (!flightLine.isEmpty())
        painter.drawText(painter.fontMetrics().horizontalAdvance(caption) + 30, 30, flightLine);
    }

    // QSaveFile writes to a temporary file and replaces the target at commit. The chain stops at
    // the first failure, so a picture that could not be encoded is not committed and an existing
    // file stays intact.
    QSaveFile file(path);
    written = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
  } else {
    qWarning("Map::exportImage(): no map picture of %dx%d pixels", imageSize.width(), imageSize.height());
  }

  if (resized) {
    // Undone before the message below appears, whether or not the file was written. The centring
    // is repeated because the earlier one was measured for the image size.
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
  // The cast gives null for a current element that is not a single flight, and so does a missing
  // contents object; both lead to an empty caption.
  const auto *flight = contents ? dynamic_cast<const Flight *>(contents->getFlight()) : nullptr;
  if (flight == nullptr)
    return QString();
  return flightCaption(flight->getHeaderTexts());
}

QString Map::flightCaption(const FlightHeaderTexts &texts)
{
  const QString pilot = texts.pilot.trimmed();
  const QString type = texts.gliderType.trimmed();
  const QString id = texts.gliderId.trimmed();
  const QString date = texts.date.trimmed();
  // If one of the two is empty, type + id is simply the other, or empty when both are. Passing
  // both texts to a single arg call keeps a "%2" inside the type from being replaced.
  const QString glider = type.isEmpty() || id.isEmpty() ? type + id : tr("%1 (%2)").arg(type, id);
  QString caption = pilot;
  if (!glider.isEmpty())
    caption = caption.isEmpty() ? glider : tr("%1 with %2").arg(caption, glider);
  if (!date.isEmpty())
    caption = caption.isEmpty() ? date : tr("%1 on %2").arg(caption, date);
  return caption;
}

// Encloses the route's points in pixels of the current matrix, so the result is outdated once the
// matrix changes. It is a null rectangle without a matrix or without points.
QRect Map::routeRect(const Flight &flight)
{
  QRect rect;
  if (!globalMapMatrix)
    return rect;
  const int count = flight.getRouteLength();
  for (int i = 0; i < count; ++i) {
    const QPoint pixel = globalMapMatrix->map(flight.getPoint(i).mapPosition);
    // Each point counts as one pixel, since a rectangle without size would be null and be ignored
    // by united. A null rect therefore means that no point has been added yet. Points (10, 20) and
    // (15, 18) give left 10, top 18, width 6 and height 3.
    rect = rect.isNull() ? QRect(pixel, QSize(1, 1)) : rect.united(QRect(pixel, QSize(1, 1)));
  }
  return rect;
}
