#include "elements/projectedoutline.h"

#include "geo/mapmatrix.h"

#include <QPolygonF>

namespace {

bool sameMatrix(const QTransform &a, const QTransform &b)
{
  return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() &&
         a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() &&
         a.m33() == b.m33();
}

enum Side : unsigned { Left = 1, Right = 2, Above = 4, Below = 8 };

unsigned sides(const QPoint &p, const QRect &area)
{
  unsigned code = 0;
  if (p.x() < area.left())
    code |= Left;
  else if (p.x() > area.right())
    code |= Right;
  if (p.y() < area.top())
    code |= Above;
  else if (p.y() > area.bottom())
    code |= Below;
  return code;
}

void appendNew(QPolygon &polygon, const QPoint &p)
{
  if (polygon.isEmpty() || polygon.constLast() != p)
    polygon.append(p);
}

} // namespace

bool ProjectedOutline::isCurrent(const MapMatrix &matrix, const QPolygon &outline) const
{
  return source == outline.constData() && sourceSize == outline.size() &&
         sameMatrix(transform, matrix.getWorldMatrix());
}

const QPolygon &ProjectedOutline::pixels(const MapMatrix &matrix, const QPolygon &outline)
{
  if (!isCurrent(matrix, outline)) {
    mapped = matrix.map(outline);
    transform = matrix.getWorldMatrix();
    source = outline.constData();
    sourceSize = outline.size();
    hasPath = false;
    path = QPainterPath();
  }
  return mapped;
}

const QPainterPath &ProjectedOutline::region(const MapMatrix &matrix, const QPolygon &outline)
{
  pixels(matrix, outline);
  if (!hasPath) {
    path = QPainterPath();
    path.addPolygon(QPolygonF(mapped));
    path.closeSubpath();
    hasPath = true;
  }
  return path;
}

QPolygon ProjectedOutline::drawable(const QPolygon &pixels, const QRect &view, int margin)
{
  QPolygon result;
  const qsizetype n = pixels.size();
  if (n == 0)
    return result;
  result.reserve(n);
  if (margin < 0) {
    for (const QPoint &p : pixels)
      appendNew(result, p);
    return result;
  }

  // A chain of points all beyond one side lies in that half-plane, and so
  // does the line from its first to its last point: the two together cross
  // any line into the view an even number of times and their strokes stay
  // beyond the margin.
  const QRect area = view.adjusted(-margin, -margin, margin, margin);
  qsizetype start = 0;
  unsigned common = sides(pixels.at(0), area);
  for (qsizetype i = 1; i <= n; ++i) {
    const unsigned code = i < n ? sides(pixels.at(i), area) : 0;
    if (i < n && (common & code) != 0) {
      common &= code;
      continue;
    }
    appendNew(result, pixels.at(start));
    appendNew(result, pixels.at(i - 1));
    start = i;
    common = code;
  }
  return result;
}

