#pragma once

#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QTransform>

class MapMatrix;

// An outline in projected map coordinates mapped to widget pixels, kept for
// the world matrix it was mapped with: mapped again only when the matrix or
// the outline changed. The drawing and the pop-up's region take the same
// points. Once pixels() was called for a matrix, pixels() and
// simplifiedPixels() only read, so other threads may call them then; the
// region's path is made on its first call.
class ProjectedOutline
{
public:
  // The outline's pixels under the matrix's world matrix, as
  // MapMatrix::map(QPolygon) gives them.
  const QPolygon &pixels(const MapMatrix &matrix, const QPolygon &outline);
  // Those pixels without repeated points, simplified by less than half a
  // pixel (see simplified), kept as the pixels are.
  const QPolygon &simplifiedPixels(const MapMatrix &matrix, const QPolygon &outline);
  // The bounding rectangle of those pixels (null for no points).
  const QRect &bounds(const MapMatrix &matrix, const QPolygon &outline);
  // Those pixels as a closed path.
  const QPainterPath &region(const MapMatrix &matrix, const QPolygon &outline);

  // A polygon that draws the same pixels inside view as the closed polygon
  // of these pixels: repeated points dropped and, with margin >= 0, each run
  // of points that all lie beyond one side of view by more than margin cut
  // to its first and last point. The first and last point stay. The fill
  // (either rule) keeps every pixel of view; a solid pen keeps them too when
  // margin is more than half its width (with round or bevel joins), but a
  // dashed one would lose its phase: pass a margin below 0 to only drop the
  // repeated points.
  static QPolygon drawable(const QPolygon &pixels, const QRect &view, int margin);
  // The margin for drawable of an outline drawn with pen (filled or not):
  // a solid pen wider than a pixel cuts beyond half its width and two pixels
  // more, no pen beyond two pixels; a dashed pen keeps its runs, and so does
  // a pen of a pixel or less, which the cosmetic stroker draws: its pixels
  // next to a clip depend on the points beyond it.
  static int cutMargin(const QPen &pen);

  // The points without those that lie less than half a pixel from the line
  // between the points kept on either side (Douglas-Peucker): the outline
  // moves by less than half a pixel. The first and last point stay.
  static QPolygon simplified(const QPolygon &points);

private:
  bool isCurrent(const MapMatrix &matrix, const QPolygon &outline) const;

  QPolygon mapped;
  QPolygon simple;
  QRect pixelBounds;
  QPainterPath path;
  QTransform transform;
  const QPoint *source = nullptr;
  qsizetype sourceSize = -1;
  bool hasPath = false;
};
