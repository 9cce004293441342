#include "elements/projectedoutline.h"

#include "geo/mapmatrix.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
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

// A vertex of a path: the element (or, for a curve, the three elements)
// arriving at a point.
struct Vertex
{
  int first;
  int last;
};

Vertex vertexAt(const QPainterPath &path, int i)
{
  if (path.elementAt(i).type == QPainterPath::CurveToElement)
    return {i, std::min(i + 2, path.elementCount() - 1)};
  return {i, i};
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
    // Into the storage of the last matrix's pixels, where it is their own.
    matrix.map(outline, mapped);
    // Made at once, so that for this matrix the outline is only read.
    simplifyInto(mapped, simple);
    pixelBounds = mapped.boundingRect();
    transform = matrix.getWorldMatrix();
    source = outline.constData();
    sourceSize = outline.size();
    strokeMade = false;
    strokePath = QPainterPath();
    strokeCuts.cuts.reset();
    dashMaskMade = false;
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

QPainterPath ProjectedOutline::regionOf(const QPolygon &pixels)
{
  QPainterPath region;
  region.addPolygon(QPolygonF(pixels));
  region.closeSubpath();
  return region;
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

bool ProjectedOutline::strokesAsFill(const QPen &pen)
{
  return pen.style() >= Qt::SolidLine && pen.style() <= Qt::DashDotDotLine && !pen.isCosmetic() &&
         pen.widthF() > 1.0;
}

const QPainterPath &ProjectedOutline::stroke(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen,
                                             const QRect &view, bool closed)
{
  pixels(matrix, outline);
  if (!strokeMade || !sameStrokePen(pen) || strokeView != view || strokeClosed != closed) {
    // A painter dashes the parts of a line beyond its picture in a shorter
    // way, which can shift the dashes after them: a dashed stroke is made
    // only for outlines wholly within view.
    const bool dashed = pen.style() != Qt::SolidLine;
    strokePath = dashed && !view.contains(pixelBounds) ? QPainterPath()
                                                       : strokeOf(drawable(simple, view, cutMargin(pen)), pen, closed);
    strokeView = view;
    strokeClosed = closed;
    indexStroke();
    strokeCuts.cuts = std::make_unique<Cuts>();
    strokePen = pen;
    strokeMade = true;
  }
  return strokePath;
}

void ProjectedOutline::indexStroke()
{
  strokeStretches.clear();
  strokeBounds = QRectF();
  // Stretches of 16 vertices, each within a subpath after its move.
  constexpr int StretchVertices = 16;
  const int n = strokePath.elementCount();
  Stretch current{-1, -1, -1, 0.0, 0.0, 0.0, 0.0};
  int vertices = 0;
  auto close = [&](int end) {
    if (current.begin >= 0) {
      current.end = end;
      strokeStretches.push_back(current);
    }
    current.begin = -1;
    vertices = 0;
  };
  double left = 0.0, top = 0.0, right = -1.0, bottom = -1.0;
  for (int i = 0; i < n;) {
    const QPainterPath::Element &e = strokePath.elementAt(i);
    if (i == 0 || e.x < left)
      left = e.x;
    if (i == 0 || e.x > right)
      right = e.x;
    if (i == 0 || e.y < top)
      top = e.y;
    if (i == 0 || e.y > bottom)
      bottom = e.y;
    if (e.isMoveTo()) {
      close(i);
      ++i;
      continue;
    }
    const Vertex v = vertexAt(strokePath, i);
    if (current.begin < 0) {
      current.begin = i;
      current.left = current.right = e.x;
      current.top = current.bottom = e.y;
    }
    for (int k = v.first; k <= v.last; ++k) {
      const QPainterPath::Element &p = strokePath.elementAt(k);
      current.left = std::min(current.left, p.x);
      current.right = std::max(current.right, p.x);
      current.top = std::min(current.top, p.y);
      current.bottom = std::max(current.bottom, p.y);
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    current.lastFirst = v.first;
    i = v.last + 1;
    if (++vertices == StretchVertices)
      close(i);
  }
  close(n);
  if (n > 0)
    strokeBounds = QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool ProjectedOutline::sameStrokePen(const QPen &pen) const
{
  return strokePen.widthF() == pen.widthF() && strokePen.style() == pen.style() &&
         strokePen.capStyle() == pen.capStyle() && strokePen.joinStyle() == pen.joinStyle() &&
         strokePen.miterLimit() == pen.miterLimit() && strokePen.dashOffset() == pen.dashOffset();
}

bool ProjectedOutline::hasStroke(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen,
                                 const QRect &view, bool closed, const QRect &device) const
{
  return strokeMade && strokeClosed == closed && isCurrent(matrix, outline) && strokeView.contains(view) &&
         sameStrokePen(pen) && (pen.style() == Qt::SolidLine || device.contains(strokeView)) &&
         !strokePath.isEmpty();
}

namespace {

// Pictures of a view's size on which dash masks are drawn, clear between
// masks: one for each mask drawn at the same time, kept for the next ones,
// so that drawing a mask costs no new pages. A picture of 32-bit pixels,
// as the raster engine fills those quickest.
class DashScratch
{
public:
  explicit DashScratch(const QSize &size)
  {
    {
      const std::lock_guard<std::mutex> lock(mutex());
      std::vector<QImage> &kept = pictures();
      if (!kept.empty() && kept.back().size() != size)
        kept.clear();
      if (!kept.empty()) {
        picture = std::move(kept.back());
        kept.pop_back();
      }
    }
    if (picture.isNull()) {
      picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
      picture.fill(0);
    }
  }
  ~DashScratch()
  {
    const std::lock_guard<std::mutex> lock(mutex());
    std::vector<QImage> &kept = pictures();
    if (kept.empty() || kept.back().size() == picture.size())
      kept.push_back(std::move(picture));
  }
  DashScratch(const DashScratch &) = delete;
  DashScratch &operator=(const DashScratch &) = delete;

  QImage picture;

private:
  static std::mutex &mutex()
  {
    static std::mutex m;
    return m;
  }
  static std::vector<QImage> &pictures()
  {
    static std::vector<QImage> kept;
    return kept;
  }
};

// The areas of bounds, in tiles of TileSize pixels, within reach of the
// line through points (closed: back to the first): for each row of tiles,
// the runs of touched tiles from left to right, the rows from the top.
std::vector<QRect> reachedTiles(const QPolygon &points, bool closed, int reach, const QRect &bounds)
{
  constexpr int TileSize = 16;
  std::vector<QRect> areas;
  if (bounds.isEmpty() || points.isEmpty())
    return areas;
  const int columns = (bounds.width() + TileSize - 1) / TileSize;
  const int rows = (bounds.height() + TileSize - 1) / TileSize;
  std::vector<char> touched(size_t(columns) * size_t(rows), 0);
  auto mark = [&](double x0, double y0, double x1, double y1) {
    const int left = std::max(int(std::floor((std::min(x0, x1) - reach - bounds.left()) / TileSize)), 0);
    const int right = std::min(int(std::floor((std::max(x0, x1) + reach - bounds.left()) / TileSize)), columns - 1);
    const int top = std::max(int(std::floor((std::min(y0, y1) - reach - bounds.top()) / TileSize)), 0);
    const int bottom = std::min(int(std::floor((std::max(y0, y1) + reach - bounds.top()) / TileSize)), rows - 1);
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        touched[size_t(r) * size_t(columns) + size_t(c)] = 1;
  };
  // Each segment cut to the bounds widened by the reach (beyond them it
  // touches no tile), then in steps of at most a tile, so that a diagonal
  // marks only the tiles along it.
  const double left = bounds.left() - reach, right = bounds.right() + 1.0 + reach;
  const double top = bounds.top() - reach, bottom = bounds.bottom() + 1.0 + reach;
  const qsizetype n = points.size();
  const qsizetype segments = closed || n == 1 ? n : n - 1;
  for (qsizetype i = 0; i < segments; ++i) {
    const QPointF a = points.at(i);
    const QPointF b = points.at((i + 1) % n);
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    auto cut = [&t0, &t1](double p, double q) {
      // The part of the segment with p * t <= q.
      if (p == 0.0)
        return q >= 0.0;
      const double t = q / p;
      if (p < 0.0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      return t0 <= t1;
    };
    if (!cut(-dx, a.x() - left) || !cut(dx, right - a.x()) || !cut(-dy, a.y() - top) || !cut(dy, bottom - a.y()))
      continue;
    const double length = std::max(std::abs(dx), std::abs(dy)) * (t1 - t0);
    const int steps = std::max(1, int(std::ceil(length / TileSize)));
    for (int k = 0; k < steps; ++k) {
      const double u0 = t0 + (t1 - t0) * k / steps, u1 = t0 + (t1 - t0) * (k + 1) / steps;
      mark(a.x() + dx * u0, a.y() + dy * u0, a.x() + dx * u1, a.y() + dy * u1);
    }
  }
  for (int r = 0; r < rows; ++r) {
    const int top = bounds.top() + r * TileSize;
    const int height = std::min(TileSize, bounds.bottom() + 1 - top);
    for (int c = 0; c < columns;) {
      if (!touched[size_t(r) * size_t(columns) + size_t(c)]) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < columns && touched[size_t(r) * size_t(columns) + size_t(c)])
        ++c;
      const int left = bounds.left() + first * TileSize;
      const int right = std::min(bounds.left() + c * TileSize, bounds.right() + 1);
      areas.emplace_back(left, top, right - left, height);
    }
  }
  return areas;
}

} // namespace

void ProjectedOutline::keepDashMask(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen,
                                    const QRect &view, bool closed)
{
  pixels(matrix, outline);
  if (dashMaskMade && dashMaskSize == view.size() && dashMaskClosed == closed && dashMaskPen == pen)
    return;
  dashMaskMade = false;
  if (pen.style() == Qt::SolidLine || !strokesAsFill(pen) || pen.brush().style() != Qt::SolidPattern ||
      pen.color().alpha() != 255 || view.topLeft() != QPoint(0, 0) || view.contains(pixelBounds) ||
      simple.size() < MaskVertices)
    return;
  // As the band draws it: every point but the repeats, on a picture of the
  // view's size, where only the pixels' coverage counts.
  const QPolygon points = drawable(simple, view, cutMargin(pen));
  const int reach = reachOf(pen);
  dashMaskBounds = pixelBounds.adjusted(-reach, -reach, reach, reach).intersected(view);
  dashRuns.clear();
  dashRowStarts.assign(size_t(std::max(dashMaskBounds.height(), 0)) + 1, 0);
  dashMaskMade = true;
  dashMaskSize = view.size();
  dashMaskPen = pen;
  dashMaskClosed = closed;
  if (dashMaskBounds.isEmpty())
    return;
  DashScratch scratch(view.size());
  QImage &mask = scratch.picture;
  {
    QPainter painter(&mask);
    // The dashes stay those of the whole picture (a clip leaves them as they
    // are), and nothing lands beyond the bounds read back.
    painter.setClipRect(dashMaskBounds);
    QPen opaque = pen;
    opaque.setColor(Qt::black);
    painter.setPen(opaque);
    painter.setBrush(Qt::NoBrush);
    if (closed)
      painter.drawPolygon(points, Qt::OddEvenFill);
    else
      painter.drawPolyline(points);
  }
  // The runs of set pixels of each row, the picture cleared behind them.
  // Only the tiles the line's reach touches can hold any.
  const std::vector<QRect> areas = reachedTiles(points, closed, reach + 1, dashMaskBounds);
  size_t area = 0;
  for (int y = dashMaskBounds.top(); y <= dashMaskBounds.bottom(); ++y) {
    while (area < areas.size() && areas[area].bottom() < y)
      ++area;
    auto *coverage = reinterpret_cast<quint32 *>(mask.scanLine(y));
    for (size_t a = area; a < areas.size() && areas[a].top() <= y; ++a) {
      const int end = areas[a].right() + 1;
      int x = areas[a].left();
      while (x < end) {
        if (x + 4 <= end && (coverage[x] | coverage[x + 1] | coverage[x + 2] | coverage[x + 3]) == 0) {
          x += 4;
          continue;
        }
        if (coverage[x] == 0) {
          ++x;
          continue;
        }
        const int left = x;
        while (x < end && coverage[x] != 0)
          coverage[x++] = 0;
        dashRuns.push_back({left, x});
      }
    }
    dashRowStarts[size_t(y - dashMaskBounds.top()) + 1] = dashRuns.size();
  }
}

bool ProjectedOutline::hasDashMask(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen,
                                   const QRect &device, bool closed) const
{
  return dashMaskMade && isCurrent(matrix, outline) && device.topLeft() == QPoint(0, 0) &&
         dashMaskSize == device.size() && dashMaskClosed == closed && dashMaskPen == pen;
}

void ProjectedOutline::fillDashMask(uchar *bits, qsizetype bytesPerLine, const QRect &band, quint32 value) const
{
  const QRect area = band.intersected(dashMaskBounds);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto *line = reinterpret_cast<quint32 *>(bits + y * bytesPerLine);
    const size_t row = size_t(y - dashMaskBounds.top());
    for (size_t i = dashRowStarts[row]; i < dashRowStarts[row + 1]; ++i) {
      const int left = std::max(dashRuns[i].left, area.left());
      const int end = std::min(dashRuns[i].end, area.right() + 1);
      if (left < end)
        std::fill(line + left, line + end, value);
    }
  }
}

QPainterPath ProjectedOutline::strokeOf(const QPolygon &points, const QPen &pen, bool closed)
{
  if (points.size() < (closed ? 3 : 2) || (!closed && points.first() == points.last()))
    return QPainterPath();
  // The points as the raster engine strokes them: a polygon to the last
  // point and back to the first.
  QPainterPath line;
  line.reserve(int(points.size()) + 1);
  line.moveTo(points.first());
  for (qsizetype i = 1; i < points.size(); ++i)
    line.lineTo(points.at(i));
  if (closed)
    line.lineTo(points.first());
  return QPainterPathStroker(pen).createStroke(line);
}

QPainterPath ProjectedOutline::fillable(const QPainterPath &path, const QRect &view, int margin)
{
  return cutRuns(path, nullptr, view, margin);
}

QPainterPath ProjectedOutline::strokeWithin(const QRect &view, int margin) const
{
  if (strokePath.isEmpty())
    return QPainterPath();
  Cuts *cuts = strokeCuts.cuts.get();
  if (cuts) {
    const std::lock_guard<std::mutex> lock(cuts->mutex);
    for (const Cut &cut : cuts->cuts)
      if (cut.view == view && cut.margin == margin)
        return cut.path;
  }
  QPainterPath within;
  const QRect area = view.adjusted(-margin, -margin, margin, margin);
  if (strokeBounds.left() >= area.left() && strokeBounds.right() <= area.right() &&
      strokeBounds.top() >= area.top() && strokeBounds.bottom() <= area.bottom()) {
    // No point beyond. A copy of its own: filling a path keeps data in it,
    // and other threads may fill the kept one or other cuts at the same
    // time.
    within = strokePath;
    // Setting another rule detaches the copy.
    within.setFillRule(strokePath.fillRule() == Qt::WindingFill ? Qt::OddEvenFill : Qt::WindingFill);
    within.setFillRule(strokePath.fillRule());
  } else {
    within = cutRuns(strokePath, &strokeStretches, view, margin);
  }
  if (cuts) {
    // A few redraws' bands at most; another layout of bands starts anew.
    constexpr size_t MaxCuts = 64;
    const std::lock_guard<std::mutex> lock(cuts->mutex);
    if (cuts->cuts.size() >= MaxCuts)
      cuts->cuts.clear();
    cuts->cuts.push_back({view, margin, within});
  }
  return within;
}

namespace {

// The sides that all points of the vertex lie beyond.
unsigned vertexCode(const QPainterPath &path, const Vertex &v, const QRect &area)
{
  unsigned code = sides(QPointF(path.elementAt(v.last)), area);
  for (int k = v.first; k < v.last; ++k)
    code &= sides(QPointF(path.elementAt(k)), area);
  return code;
}

// The sides that all points of a stretch lie beyond.
unsigned stretchCode(double left, double top, double right, double bottom, const QRect &area)
{
  unsigned code = 0;
  if (right < area.left())
    code |= Left;
  else if (left > area.right())
    code |= Right;
  if (bottom < area.top())
    code |= Above;
  else if (top > area.bottom())
    code |= Below;
  return code;
}

// Runs of vertices beyond a side, cut to their first and last vertex.
class RunCutter
{
public:
  RunCutter(const QPainterPath &path, QPainterPath &result) : path(path), result(result) {}

  void startSubpath(const Vertex &move, unsigned code)
  {
    start = move;
    previous = move;
    common = code;
    wholeSubpath = true;
  }

  // Whether the vertices with these sides all beyond continue the run.
  bool continues(unsigned code) const { return (common & code) != 0; }

  // Adds a vertex, or a stretch of vertices ending in last whose points
  // together lie beyond code's sides, when continues(code).
  void extend(const Vertex &last, unsigned code)
  {
    common &= code;
    previous = last;
  }

  // Ends the run and starts one at v.
  void restart(const Vertex &v, unsigned code)
  {
    wholeSubpath = false;
    finish();
    start = v;
    previous = v;
    common = code;
  }

  void finish()
  {
    // A subpath wholly beyond a side adds nothing to the fill within.
    if (wholeSubpath && common != 0)
      return;
    emitVertex(start);
    if (previous.last != start.last) {
      // The run's last vertex: as it came when it follows the first, else
      // straight from the first.
      if (previous.first == start.last + 1)
        emitVertex(previous);
      else
        result.lineTo(QPointF(path.elementAt(previous.last)));
    }
  }

private:
  void emitVertex(const Vertex &v)
  {
    const QPainterPath::Element &e = path.elementAt(v.last);
    if (e.isMoveTo())
      result.moveTo(e.x, e.y);
    else if (v.first < v.last)
      result.cubicTo(QPointF(path.elementAt(v.first)), QPointF(path.elementAt(v.first + 1)), QPointF(e));
    else
      result.lineTo(e.x, e.y);
  }

  const QPainterPath &path;
  QPainterPath &result;
  Vertex start{0, 0};
  Vertex previous{0, 0};
  unsigned common = 0;
  bool wholeSubpath = true;
};

} // namespace

QPainterPath ProjectedOutline::cutRuns(const QPainterPath &path, const std::vector<Stretch> *stretches,
                                       const QRect &view, int margin)
{
  const QRect area = view.adjusted(-margin, -margin, margin, margin);
  const int n = path.elementCount();
  if (!stretches) {
    bool beyond = false;
    for (int i = 0; i < n && !beyond; ++i)
      beyond = sides(QPointF(path.elementAt(i)), area) != 0;
    if (!beyond)
      return path;
  }

  QPainterPath result;
  result.setFillRule(path.fillRule());
  result.reserve(n);
  RunCutter cutter(path, result);
  size_t stretch = 0;
  int i = 0;
  while (i < n) {
    // A subpath: from its move to the next move.
    const Vertex move{i, i};
    cutter.startSubpath(move, vertexCode(path, move, area));
    int j = i + 1;
    while (j < n && !path.elementAt(j).isMoveTo()) {
      if (stretches) {
        while (stretch < stretches->size() && (*stretches)[stretch].begin < j)
          ++stretch;
        if (stretch < stretches->size() && (*stretches)[stretch].begin == j) {
          const Stretch &s = (*stretches)[stretch];
          const unsigned code = stretchCode(s.left, s.top, s.right, s.bottom, area);
          if (cutter.continues(code)) {
            // Each of its vertices would continue the run.
            cutter.extend({s.lastFirst, s.end - 1}, code);
            j = s.end;
            continue;
          }
        }
      }
      const Vertex v = vertexAt(path, j);
      const unsigned code = vertexCode(path, v, area);
      if (cutter.continues(code))
        cutter.extend(v, code);
      else
        cutter.restart(v, code);
      j = v.last + 1;
    }
    cutter.finish();
    i = j;
  }
  return result;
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

namespace {

// The points kept by simplifying p[0..n), n >= 3, marked in keep; spans is
// scratch space.
void markSimplified(const QPoint *p, qsizetype n, std::vector<char> &keep,
                    std::vector<std::pair<qsizetype, qsizetype>> &spans)
{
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
}

// The points of p[0..n) that keep marks, into into.
void keptPoints(const QPoint *p, qsizetype n, const std::vector<char> &keep, QPolygon &into)
{
  qsizetype count = 0;
  for (const char k : keep)
    count += k;
  into.resize(count);
  QPoint *out = into.data();
  for (qsizetype i = 0; i < n; ++i)
    if (keep[size_t(i)])
      *out++ = p[i];
}

struct SimplifyScratch
{
  std::vector<QPoint> distinct;
  std::vector<char> keep;
  std::vector<std::pair<qsizetype, qsizetype>> spans;
};

} // namespace

QPolygon ProjectedOutline::simplified(const QPolygon &points)
{
  const qsizetype n = points.size();
  if (n < 3)
    return points;
  std::vector<char> keep;
  std::vector<std::pair<qsizetype, qsizetype>> spans;
  markSimplified(points.constData(), n, keep, spans);
  QPolygon result;
  keptPoints(points.constData(), n, keep, result);
  return result;
}

void ProjectedOutline::simplifyInto(const QPolygon &points, QPolygon &into)
{
  thread_local SimplifyScratch scratch;
  // The repeated points go first, as drawable(points, QRect(), -1) drops them.
  std::vector<QPoint> &distinct = scratch.distinct;
  distinct.resize(size_t(points.size()));
  const qsizetype n = copyWithoutRepeats(points.constData(), points.size(), distinct.data());
  distinct.resize(size_t(n));
  if (n < 3) {
    into.resize(n);
    std::copy(distinct.begin(), distinct.end(), into.begin());
    return;
  }
  markSimplified(distinct.data(), n, scratch.keep, scratch.spans);
  keptPoints(distinct.data(), n, scratch.keep, into);
}
