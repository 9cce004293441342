#include "flights/routepainter.h"

#include <QPaintDevice>
#include <QPainter>

RoutePainter::RoutePainter(QPainter *painter, bool onDevice) : painter(painter)
{
  const QPaintDevice *device = painter->device();
  if (onDevice && device != nullptr &&
      (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap) &&
      painter->combinedTransform().isIdentity())
    deviceRect = QRect(0, 0, device->width(), device->height());
  // A scaled pen of less than a pixel is drawn see-through; only unscaled
  // opaque lines cover what they overlap.
  overwrites = painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
               painter->opacity() == 1.0 && !painter->testRenderHint(QPainter::Antialiasing) &&
               painter->combinedTransform().type() <= QTransform::TxTranslate;
}

RoutePainter::~RoutePainter()
{
  finish();
}

bool RoutePainter::opaque(const MapConfig::FlightPenLook &look)
{
  return qAlpha(look.color) == 255;
}

bool RoutePainter::outside(const Segment &segment) const
{
  if (!deviceRect)
    return false;
  // A stroke with square caps stays within half a width times the square
  // root of 2 of its line; a pixel more for the rounding.
  const int margin = segment.look.width + 2;
  const QPoint a = segment.line.p1();
  const QPoint b = segment.line.p2();
  const QRect &r = *deviceRect;
  return (a.x() < r.left() - margin && b.x() < r.left() - margin) ||
         (a.x() > r.right() + margin && b.x() > r.right() + margin) ||
         (a.y() < r.top() - margin && b.y() < r.top() - margin) ||
         (a.y() > r.bottom() + margin && b.y() > r.bottom() + margin);
}

void RoutePainter::add(const QLine &line, const MapConfig::FlightPenLook &look)
{
  const Segment segment{line, look};
  if (outside(segment))
    return;
  const bool point = line.p1() == line.p2();
  // A line of no length draws the square of its width around its point: the
  // same square again, opaque, covers the held one.
  if (pointSegment && point && overwrites && line.p1() == pointSegment->line.p1() &&
      look.width == pointSegment->look.width && opaque(look)) {
    pointSegment = segment;
    return;
  }
  if (pointSegment) {
    draw(*pointSegment);
    pointSegment.reset();
  }
  if (point)
    pointSegment = segment;
  else
    draw(segment);
}

void RoutePainter::draw(const Segment &segment)
{
  // One call strokes the lines of a wide pen one after the other, as it
  // strokes a single line; a pen of a pixel leaves out the pixel that two
  // lines of one call share.
  if (segment.look != batchLook || !overwrites || !opaque(segment.look) ||
      segment.look.width < 2) {
    flush();
    painter->setPen(MapConfig::flightPen(segment.look));
    batchLook = segment.look;
  }
  batch.append(segment.line);
}

void RoutePainter::flush()
{
  // The raster engine strokes the lines of one call one after the other, as
  // it strokes single lines.
  if (!batch.isEmpty())
    painter->drawLines(batch.constData(), int(batch.size()));
  batch.clear();
}

void RoutePainter::finish()
{
  if (pointSegment) {
    draw(*pointSegment);
    pointSegment.reset();
  }
  flush();
}
