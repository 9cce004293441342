#pragma once

#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <memory>
#include <mutex>
#include <vector>

class MapMatrix;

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
  // The closed path of pixels (the pop-up's region of an outline).
  static QPainterPath regionOf(const QPolygon &pixels);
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

  // Whether stroke() serves pen: a solid or dashed pen (of the named
  // dashes) wider than a pixel, which a raster painter draws by filling the
  // outline of its stroke (thinner pens take the cosmetic stroker).
  static bool strokesAsFill(const QPen &pen);
  // The polygon (closed) or line (open) of simplifiedPixels() stroked with
  // pen (see strokesAsFill), cut first to view by the pen's margin
  // (drawable), kept like the pixels for the matrix, the view, closed and
  // the pen's width, style, cap, join, miter limit and dash offset: filled
  // with the pen's brush on a raster picture without a transformation or
  // antialiasing, it sets within view the pixels drawing that polygon or
  // line with the pen sets. Empty where strokeOf is, and for a dashed pen
  // unless all pixels lie within view (draw those as they are). Made at the
  // first call for a matrix, view and pen; from then on calls with them
  // only read.
  const QPainterPath &stroke(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen, const QRect &view,
                             bool closed);
  // Whether stroke() made the stroke for this matrix and pen and a view
  // holding view, and it holds something; a dashed one only for a painter
  // whose device holds that view. Only reads.
  bool hasStroke(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen, const QRect &view, bool closed,
                 const QRect &device) const;
  // That stroke of the closed polygon of points (empty for fewer than three)
  // or of the line through them (empty for fewer than two, or when it ends
  // where it starts: a painter strokes that as a closed one).
  static QPainterPath strokeOf(const QPolygon &points, const QPen &pen, bool closed);
  // A path that fills the same pixels inside view as path (either rule):
  // each run of a subpath's elements whose points, control points
  // included, all lie beyond one side of view by more than margin (at
  // least 2) is cut to a line from its first to its last point, and a
  // subpath wholly beyond a side is left out. The path itself when no point
  // lies beyond.
  static QPainterPath fillable(const QPainterPath &path, const QRect &view, int margin);
  // fillable of the kept stroke (hasStroke() for this matrix and pen),
  // quicker: stretches of the stroke that lie wholly beyond a side are
  // passed over at once. Kept with the stroke for each view and margin, so
  // a band of a redraw at the same matrix takes its cut at once. Threads
  // may call it together for different views; the path given for a view is
  // filled by one thread at a time.
  QPainterPath strokeWithin(const QRect &view, int margin) const;

  // A dashed pen's outline (closed) or line that reaches beyond view: the
  // pixels a raster painter sets drawing simplifiedPixels() with pen on a
  // picture of view's size (its dashes beyond that picture come from a
  // shortcut that a stroke cannot copy). Made for an opaque solid pen
  // colour and an outline of at least MaskVertices points, kept like the
  // stroke, as the runs of pixels of each row; then hasDashMask holds for a
  // device of that size. Made at the first call for a matrix, view and pen,
  // on a picture of the view's size kept for the next masks.
  void keepDashMask(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen, const QRect &view,
                    bool closed);
  bool hasDashMask(const MapMatrix &matrix, const QPolygon &outline, const QPen &pen, const QRect &device,
                   bool closed) const;
  // Sets those pixels within band of a picture of 32-bit pixels to value:
  // with the pen's opaque colour, what the painter sets there. Only reads
  // the outline; threads may fill their bands together.
  void fillDashMask(uchar *bits, qsizetype bytesPerLine, const QRect &band, quint32 value) const;
  static constexpr int MaskVertices = 256;

  // The points without those that lie less than half a pixel from the line
  // between the points kept on either side (Douglas-Peucker): the outline
  // moves by less than half a pixel. The first and last point stay.
  static QPolygon simplified(const QPolygon &points);

private:
  // simplified(points without their repeats) into a polygon kept by the
  // caller, with scratch space kept by the thread.
  static void simplifyInto(const QPolygon &points, QPolygon &into);

  // A stretch of the stroke's elements, within one subpath and after its
  // move, and the bounds of their points.
  struct Stretch
  {
    int begin;
    int end;
    int lastFirst; // the first element of its last vertex
    double left, top, right, bottom;
  };
  bool sameStrokePen(const QPen &pen) const;
  // The stretches and bounds of the kept stroke.
  void indexStroke();
  static QPainterPath cutRuns(const QPainterPath &path, const std::vector<Stretch> *stretches, const QRect &view,
                              int margin);
  // The kept stroke's cuts by view and margin, made with the stroke. A copy
  // of the outline starts without: it cuts its stroke each time.
  struct Cut
  {
    QRect view;
    int margin;
    QPainterPath path;
  };
  struct Cuts
  {
    std::mutex mutex;
    std::vector<Cut> cuts;
  };
  class CutCache
  {
  public:
    CutCache() = default;
    CutCache(const CutCache &) {}
    CutCache &operator=(const CutCache &other)
    {
      if (this != &other)
        cuts.reset();
      return *this;
    }
    CutCache(CutCache &&) = default;
    CutCache &operator=(CutCache &&) = default;
    ~CutCache() = default;
    std::unique_ptr<Cuts> cuts;
  };

  QPolygon mapped;
  QPolygon simple;
  QRect pixelBounds;
  QPainterPath strokePath;
  std::vector<Stretch> strokeStretches;
  QRectF strokeBounds;
  CutCache strokeCuts;
  // The dash mask: the runs [left, end) of the pixels set in each row of
  // its bounds, those of row y from dashRowStarts[y - top].
  struct Run
  {
    int left;
    int end;
  };
  std::vector<Run> dashRuns;
  std::vector<size_t> dashRowStarts;
  bool dashMaskMade = false;
  QSize dashMaskSize;
  QRect dashMaskBounds;
  QPen dashMaskPen;
  bool dashMaskClosed = true;
  QRect strokeView;
  QPen strokePen;
  QTransform transform;
  const QPoint *source = nullptr;
  qsizetype sourceSize = -1;
  bool strokeMade = false;
  bool strokeClosed = true;
};
