/*
 * Turns mouse, wheel, key and drop events into moves and zooms of the map, pop-ups and signals. A
 * press chooses the gesture and records it in flags (zoomArmed and zoomActive for the drag zoom,
 * mapMoveActive for dragging the map); moves follow it, and the release ends it and applies the
 * result. Gestures that shift or frame the view change globalMapMatrix first and call redrawMap()
 * after, since the redraw draws from the matrix. Two timers wait for the pointer to rest, one for
 * the pop-up and one for the map drag.
 */
#include "mapview/map.h"

#include "base/globalsettings.h"
#include "base/logcategories.h"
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

namespace {

// Intervals of the map's timers (ms).
constexpr int MapMoveDelay = 500;
constexpr int InfoDelay = 1000;

// Eighths of a degree in one notch of a mouse wheel, and the most notches
// one wheel event may zoom by.
constexpr int WheelNotch = 120;
// Compared after an integer division, so a delta of 1319 still passes and 1320 is ignored.
constexpr int MaxWheelNotches = 10;

bool showDataUnderMouse()
{
  return globalSettings->value(QStringLiteral("/MapData/ViewDataUnderMouseCursor"), false).toBool();
}

} // namespace

// ---------------------------------------------------------------------------
// Mouse, wheel, keyboard and drops

void Map::mousePressEvent(QMouseEvent *event)
{
  infoTimer->stop();
  const QPoint pos = event->position().toPoint();
  const Qt::KeyboardModifiers modifiers = event->modifiers();

  // Tested before the buttons, so that a press while the zoom is armed cannot start a map drag or
  // open the menu. With a button other than the left one, the release ends the zoom without
  // zooming.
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
    setZoomCursor();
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

// The side with the larger share of the widget is kept and the other computed from it, with the
// sign of its own direction. In a widget of 800 by 600 a drag of (200, -30) has shares 0.25 and
// 0.05, so the frame is (200, -150).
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

  // infoPos is where the pop-up's timer was last started. Moves of up to 4 pixels from there do
  // not restart it, so a slightly trembling hand still gets the pop-up.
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

  // showFlightPointNear() announces the fix itself, so the plain position is sent only when it
  // found none. While the animation timer runs, neither is sent.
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
      // The inner block ends this painter before repaint() runs the paint event at once.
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
    endZoom();

    const int dx = pos.x() - zoomStart.x();
    const int dy = pos.y() - zoomStart.y();
    // A drag of 10 pixels or less in either direction, say 200 by 8, does not zoom; update() then
    // only removes the frame from the screen.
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

    // Points from the release back to the start: dragging 50 pixels to the right in an 800 by 600
    // widget makes (350, 300) the new centre, so the map moves right with the pointer.
    const QPoint shift = mapMoveStart - pos;
    if (shift.manhattanLength() > 10) {
      globalMapMatrix->centerToPoint(QPoint(width() / 2, height() / 2) + shift);
      redrawMap();
    }
  }
  event->accept();
}

// Moves the map while the button is still down. Taking the current position as the new start
// leaves only the rest for the release: after 100 pixels, a pause and 30 more, the release shifts
// by 30. A rest within 20 pixels keeps the old start, so small shifts are not lost.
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
  setZoomCursor();
  zoomArmed = true;
  // Escape reaches the map and cancels.
  setFocus(Qt::OtherFocusReason);
  emit setStatusBarMsg(tr("Drag zooming activated"));
}

// Override cursors form a stack, and endZoom() takes off one. The flag keeps a second
// slotZoomRect() from pushing another that would stay behind.
void Map::setZoomCursor()
{
  if (zoomCursorSet)
    return;
  QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  zoomCursorSet = true;
}

// Leaves zoomStart alone, because mouseReleaseEvent() still computes the frame from it after this
// call.
void Map::endZoom()
{
  if (zoomCursorSet) {
    QApplication::restoreOverrideCursor();
    zoomCursorSet = false;
  }
  zoomArmed = false;
  zoomActive = false;
  zoomFrameOverlay = QPixmap();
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
  // Deltas of 50, 50 and 50 make 150: one notch, with 30 kept. The division truncates towards
  // zero, so -200 likewise gives -1 and keeps -80.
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

void Map::keyPressEvent(QKeyEvent *event)
{
  // Clearing the flags in the middle of a drag also makes the later release do nothing. Without a
  // zoom, Escape goes to the base class.
  if (event->key() == Qt::Key_Escape && (zoomArmed || zoomActive)) {
    endZoom();
    emit setStatusBarMsg(tr("Ready."));
    update();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Map::keyReleaseEvent(QKeyEvent *event)
{
  qCDebug(lcMap, "Map::keyReleaseEvent()");
  if (event->modifiers() == Qt::ShiftModifier) {
    showLayers();
  } else {
    QWidget::keyReleaseEvent(event);
  }
}

void Map::leaveEvent(QEvent *event)
{
  infoTimer->stop();
  // Far from any widget position, so the first move after the pointer returns counts as a new one
  // even at the old spot.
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

void Map::slotMapInfoTimeout()
{
  // Asked again because the setting may have been switched off while the timer ran.
  if (showDataUnderMouse())
    showMapInfo(infoPos, true);
}
