#include "elements/projectedoutline.h"

#include "geo/mapmatrix.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include <utility>
#include <vector>

namespace {

enum Side : unsigned { Left = 1, Right = 2, Above = 4, Below = 8 };

template <typename Point>
unsigned sides(const Point &p, const QRect &area)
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

// Copies in[0..n) to out without points that repeat the one before; gives
// the number kept. out may be in.
qsizetype copyWithoutRepeats(const QPoint *in, qsizetype n, QPoint *out)
{
  qsizetype kept = 0;
  for (qsizetype i = 0; i < n; ++i)
    if (kept == 0 || in[i] != out[kept - 1])
      out[kept++] = in[i];
  return kept;
}

void appendNew(QPolygon &polygon, const QPoint &p)
{
  if (polygon.isEmpty() || polygon.constLast() != p)
    polygon.append(p);
}

// simplified of p[0..n) into into, with scratch space kept by the thread.
void simplifyInto(const QPoint *p, qsizetype n, QPolygon &into)
{
  if (n < 3) {
    into.resize(n);
    std::copy(p, p + n, into.begin());
    return;
  }
  thread_local std::vector<char> keep;
  thread_local std::vector<std::pair<qsizetype, qsizetype>> spans;
  keep.assign(size_t(n), 0);
  keep.front() = 1;
  keep.back() = 1;
  spans.assign(1, {0, n - 1});
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    // The farthest point from the segment (the first of equals), by its
    // squared distance from the segment.
    const QPoint a = p[first];
    const double dx = p[last].x() - a.x();
    const double dy = p[last].y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double farthest = -1.0;
    qsizetype at = -1;
    for (qsizetype i = first + 1; i < last; ++i) {
      const double px = p[i].x() - a.x();
      const double py = p[i].y() - a.y();
      double t = length2 > 0.0 ? (px * dx + py * dy) / length2 : 0.0;
      t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
      const double ex = px - t * dx;
      const double ey = py - t * dy;
      const double d = ex * ex + ey * ey;
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    if (at < 0 || farthest < 0.25)
      continue;
    keep[size_t(at)] = 1;
    spans.emplace_back(first, at);
    spans.emplace_back(at, last);
  }
  into.resize(std::count(keep.begin(), keep.end(), 1));
  QPoint *out = into.data();
  for (qsizetype i = 0; i < n; ++i)
    if (keep[size_t(i)])
      *out++ = p[i];
}

} // namespace

bool ProjectedOutline::isCurrent(const MapMatrix &matrix, const QPolygon &outline) const
{
  return source == outline.constData() && sourceSize == outline.size() &&
         transform == matrix.getWorldMatrix();
}

const QPolygon &ProjectedOutline::pixels(const MapMatrix &matrix, const QPolygon &outline)
{
  if (!isCurrent(matrix, outline)) {
    // Into the storage of the last matrix's pixels, where it is their own.
    matrix.map(outline, mapped);
    // Made at once, so that for this matrix the outline is only read; the
    // repeated points go first, as drawable(mapped, QRect(), -1) drops them.
    thread_local std::vector<QPoint> distinct;
    distinct.resize(size_t(mapped.size()));
    const qsizetype n = copyWithoutRepeats(mapped.constData(), mapped.size(), distinct.data());
    simplifyInto(distinct.data(), n, simple);
    pixelBounds = mapped.boundingRect();
    transform = matrix.getWorldMatrix();
    source = outline.constData();
    sourceSize = outline.size();
    dashes = Dashes();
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

int ProjectedOutline::reachOf(const QPen &pen)
{
  // Half the width times the farthest a cap (a square one, by the square
  // root of 2) or a join (a miter: its limit, in widths) reaches, and two
  // pixels for the rounding of the points and the rasterisation.
  const double halfWidth = pen.style() == Qt::NoPen ? 0.0 : std::max(pen.widthF(), 1.0) / 2.0;
  const bool miter = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
  const double factor = miter ? std::max(2.0 * pen.miterLimit(), M_SQRT2) : M_SQRT2;
  return int(std::ceil(halfWidth * factor)) + 2;
}

bool ProjectedOutline::dashesAsPath(const QPen &pen)
{
  return pen.style() > Qt::SolidLine && pen.style() <= Qt::DashDotDotLine && !pen.isCosmetic() &&
         pen.widthF() > 1.0;
}

void ProjectedOutline::makeDashes(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen,
                                  const QRect &view, bool closed)
{
  pixels(matrix, outline);
  if (hasDashes(matrix, outline, pen, view, closed))
    return;
  dashes = Dashes{pen, view, closed, true, {}};
  // Only the stretches of the line that come within the pen's reach of the
  // view are dashed, each from the length of line before it, so their dashes
  // fall where they fall along the whole line.
  const QRect area = view.adjusted(-reachOf(pen), -reachOf(pen), reachOf(pen), reachOf(pen));
  QPolygon points = simple;
  if (closed && points.size() > 2 && points.first() != points.last())
    points.append(points.first());
  const qsizetype n = points.size();
  auto needed = [&points, &area](qsizetype i) {
    return QRect(points.at(i), points.at(i + 1)).normalized().intersects(area);
  };
  QPainterPath stroke;
  double length = 0.0;
  for (qsizetype i = 0; i + 1 < n;) {
    if (!needed(i)) {
      length += QLineF(points.at(i), points.at(i + 1)).length();
      ++i;
      continue;
    }
    QPainterPath stretch;
    stretch.moveTo(points.at(i));
    const double start = length;
    for (; i + 1 < n && needed(i); ++i) {
      stretch.lineTo(points.at(i + 1));
      length += QLineF(points.at(i), points.at(i + 1)).length();
    }
    QPainterPathStroker stroker(pen);
    stroker.setDashOffset(pen.dashOffset() + start / pen.widthF());
    stroke.addPath(stroker.createStroke(stretch));
  }
  // Pieces of whole subpaths, flattened here once for all bands: filled
  // alone, a subpath sets nothing beyond its bounds, so a band fills only
  // the pieces that meet it.
  constexpr int PiecePoints = 128;
  QPainterPath piece;
  QRectF bounds;
  auto keep = [&]() {
    if (!piece.isEmpty())
      dashes.pieces.push_back({bounds.adjusted(-1.0, -1.0, 1.0, 1.0), piece});
    piece = QPainterPath();
    piece.setFillRule(Qt::WindingFill);
  };
  keep();
  for (const QPolygonF &dash : stroke.toSubpathPolygons()) {
    if (piece.elementCount() >= PiecePoints)
      keep();
    // The bounds of the points, of no width or height too.
    const QRectF box = dash.boundingRect();
    bounds = piece.isEmpty() ? box
                             : QRectF(QPointF(std::min(bounds.left(), box.left()), std::min(bounds.top(), box.top())),
                                      QPointF(std::max(bounds.right(), box.right()),
                                              std::max(bounds.bottom(), box.bottom())));
    piece.addPolygon(dash);
  }
  keep();
}

bool ProjectedOutline::hasDashes(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen,
                                 const QRect &view, bool closed) const
{
  return dashes.made && isCurrent(matrix, outline) && dashes.view == view && dashes.closed == closed &&
         dashes.pen == pen;
}

void ProjectedOutline::fillDashes(QPainter *painter, const QRect &band) const
{
  QPainterPath within;
  within.setFillRule(Qt::WindingFill);
  const QRectF rows(band);
  for (const auto &[bounds, piece] : dashes.pieces)
    if (bounds.intersects(rows))
      within.addPath(piece);
  if (!within.isEmpty())
    painter->fillPath(within, dashes.pen.brush());
}

QPolygon ProjectedOutline::drawable(const QPolygon &pixels, const QRect &view, int margin)
{
  QPolygon result;
  const qsizetype n = pixels.size();
  if (n == 0)
    return result;
  if (margin < 0) {
    // Only the repeated points go.
    result.resize(n);
    result.resize(copyWithoutRepeats(pixels.constData(), n, result.data()));
    return result;
  }
  result.reserve(n);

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
  if (pen.style() == Qt::NoPen || (pen.style() == Qt::SolidLine && pen.widthF() > 1.0))
    return reachOf(pen);
  return -1;
}

QPolygon ProjectedOutline::simplified(const QPolygon &points)
{
  QPolygon result;
  simplifyInto(points.constData(), points.size(), result);
  return result;
}
