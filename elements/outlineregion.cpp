/*
 * Builds the closed path once, on the first call that needs it; contains() answers false for no
 * pixels without building it.
 */
#include "elements/outlineregion.h"

#include <QPolygonF>

OutlineRegion::OutlineRegion(const QPolygon &pixels)
  : pixels(pixels)
{
}

const QPainterPath &OutlineRegion::path() const
{
  if (!isMade) {
    made.addPolygon(QPolygonF(pixels));
    made.closeSubpath();
    isMade = true;
  }
  return made;
}

bool OutlineRegion::contains(const QPointF &point) const
{
  return !pixels.isEmpty() && path().contains(point);
}
