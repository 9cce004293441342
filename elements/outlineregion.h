#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygon>

// The region of an outline's widget pixels for the pop-up's tests: the
// closed path of those points, made at its
// first use. Holds the pixels it was made from, so it stays that of the
// picture it came with when the outline is mapped anew.
class OutlineRegion
{
public:
  OutlineRegion() = default;
  explicit OutlineRegion(const QPolygon &pixels);

  const QPainterPath &path() const;
  bool contains(const QPointF &point) const;

private:
  QPolygon pixels;
  mutable QPainterPath made;
  mutable bool isMade = false;
};
