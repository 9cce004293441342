#include "elements/outlineregion.h"

#include "elements/projectedoutline.h"

OutlineRegion::OutlineRegion(const QPolygon &pixels)
  : pixels(pixels)
{
}

const QPainterPath &OutlineRegion::path() const
{
  if (!isMade) {
    made = ProjectedOutline::regionOf(pixels);
    isMade = true;
  }
  return made;
}

bool OutlineRegion::contains(const QPointF &point) const
{
  return !pixels.isEmpty() && path().contains(point);
}
