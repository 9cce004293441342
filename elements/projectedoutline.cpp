#include "elements/projectedoutline.h"

#include "geo/mapmatrix.h"

#include <QPolygonF>

#include <cmath>

#include <utility>
#include <vector>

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

// Squared distance of p from the segment from a to b.
double segmentDistance2(const QPoint &p, const QPoint &a, const QPoint &b)
{
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double px = p.x() - a.x();
  const double py = p.y() - a.y();
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? (px * dx + py * dy) / length2 : 0.0;
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  const double ex = px - t * dx;
  const double ey = py - t * dy;
  return ex * ex + ey * ey;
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
    // Made at once, so that for this matrix the outline is only read.
    simple = simplified(drawable(mapped, QRect(), -1));
    pixelBounds = mapped.boundingRect();
    transform = matrix.getWorldMatrix();
    source = outline.constData();
    sourceSize = outline.size();
    hasPath = false;
    path = QPainterPath();
  }
  return mapped;
}

const QPolygon &ProjectedOutline::simplifiedPixels(const MapMatrix &matrix, const QPolygon &outline)
{
  pixels(matrix, outline);
  return simple;
}

const QRect &ProjectedOutline::bounds(const MapMatrix &matrix, const QPolygon &outline)
{
  pixels(matrix, outline);
  return pixelBounds;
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

int ProjectedOutline::cutMargin(const QPen &pen)
{
  if (pen.style() == Qt::NoPen)
    return 2;
  if (pen.style() == Qt::SolidLine && pen.widthF() > 1.0)
    return int(std::ceil(pen.widthF() / 2.0)) + 2;
  return -1;
}

QPolygon ProjectedOutline::simplified(const QPolygon &points)
{
  const qsizetype n = points.size();
  if (n < 3)
    return points;
  std::vector<bool> keep(size_t(n), false);
  keep.front() = true;
  keep.back() = true;
  std::vector<std::pair<qsizetype, qsizetype>> spans{{0, n - 1}};
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    double farthest = -1.0;
    qsizetype at = -1;
    for (qsizetype i = first + 1; i < last; ++i) {
      const double d = segmentDistance2(points.at(i), points.at(first), points.at(last));
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    if (at < 0 || farthest < 0.25)
      continue;
    keep[size_t(at)] = true;
    spans.emplace_back(first, at);
    spans.emplace_back(at, last);
  }
  QPolygon result;
  result.reserve(n);
  for (qsizetype i = 0; i < n; ++i)
    if (keep[size_t(i)])
      result.append(points.at(i));
  return result;
}
