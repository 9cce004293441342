#pragma once

#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <utility>
#include <vector>

class MapMatrix;
class QPainter;

// An outline in projected map coordinates mapped to widget pixels, kept for
// the world matrix it was mapped with: mapped again only when the matrix or
// the outline changed. The drawing and the pop-up's region take the same
// points. Once pixels() was called for a matrix, pixels() and
// simplifiedPixels() only read, so other threads may call them then.
class ProjectedOutline
{
public:
  // Whether the pixels are those of this matrix (pixels() would not map
  // them again).
  bool isCurrent(const MapMatrix &matrix, const QPolygon &outline) const;
  // The outline's pixels under the matrix's world matrix, as
  // MapMatrix::map(QPolygon) gives them.
  const QPolygon &pixels(const MapMatrix &matrix, const QPolygon &outline);
  // Those pixels without repeated points, simplified by less than half a
  // pixel (see simplified), kept as the pixels are.
  const QPolygon &simplifiedPixels(const MapMatrix &matrix, const QPolygon &outline);
  // The bounding rectangle of those pixels (null for no points).
  const QRect &bounds(const MapMatrix &matrix, const QPolygon &outline);
  // How far beyond its points a line drawn with pen may paint: its caps
  // and joins, the miter limit of a wide pen included.
  static int reachOf(const QPen &pen);

  // A polygon that draws the same pixels inside view as the closed polygon
  // of these pixels: repeated points dropped and, with margin >= 0, each run
  // of points that all lie beyond one side of view by more than margin cut
  // to its first and last point. The first and last point stay. The fill
  // (either rule) keeps every pixel of view; a solid pen keeps them too when
  // margin is its reach (reachOf), but a dashed one would lose its phase:
  // pass a margin below 0 to only drop the repeated points.
  static QPolygon drawable(const QPolygon &pixels, const QRect &view, int margin);
  // The margin for drawable of an outline drawn with pen (filled or not):
  // no pen and a solid pen wider than a pixel cut beyond their reach; a
  // dashed pen keeps its runs, and so does
  // a pen of a pixel or less, which the cosmetic stroker draws: its pixels
  // next to a clip depend on the points beyond it.
  static int cutMargin(const QPen &pen);

  // Whether a raster painter draws pen from the outline's dashes
  // (makeDashes): a dashed pen wider than a pixel. A thinner one, which the
  // cosmetic stroker draws, takes every point.
  static bool dashesAsPath(const QPen &pen);
  // The dashes of the polygon (closed) or line of simplifiedPixels() drawn
  // with pen (see dashesAsPath) within view: those points cut to view by the
  // pen's reach and stroked with its dashes (QPainterPathStroker), kept in
  // pieces with their bounds for the matrix, pen, view and closed. Made at
  // the first call for them; from then on hasDashes holds and the outline
  // is only read, so the bands may fill the dashes at once.
  void makeDashes(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen, const QRect &view,
                  bool closed);
  bool hasDashes(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen, const QRect &view,
                 bool closed) const;
  // Fills the dashes that meet band with the pen's brush (after hasDashes):
  // within band the pixels of filling them all.
  void fillDashes(QPainter *painter, const QRect &band) const;

  // The points without those that lie less than half a pixel from the line
  // between the points kept on either side (Douglas-Peucker): the outline
  // moves by less than half a pixel. The first and last point stay.
  static QPolygon simplified(const QPolygon &points);

private:
  struct Dashes
  {
    QPen pen;
    QRect view;
    bool closed = true;
    bool made = false;
    std::vector<std::pair<QRectF, QPainterPath>> pieces;
  };

  QPolygon mapped;
  QPolygon simple;
  QRect pixelBounds;
  Dashes dashes;
  QTransform transform;
  const QPoint *source = nullptr;
  qsizetype sourceSize = -1;
};
