#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// Horizontal bands of a picture, for drawing it on several threads at once.
// Each band's painters work straight on the layers' own pixels (Pixels),
// clipped to the band, so the bands never touch the same pixel; a drawing
// that paints every band in the same order gives the pixels of painting it
// once over the whole area.
class LayerBands
{
public:
  // Bands to draw in: 0 (the default) one a core (the bands are cut to
  // about equal cost, and more bands repeat more of the work of the
  // outlines that cross them), at most MaxBands. A band of more than
  // MaxBandRows rows is then cut into bands of equal height within it: Qt's
  // raster engine hands a fill of 96 spans or more (a span a row, for a
  // simple shape) over to its own thread pool and waits for it, whose
  // threads compete with the bands' workers (Qt 6.4; tst_layerbands fails
  // when a Qt version moves that threshold).
  static void setBandCount(int count);
  static int bandCount();
  static constexpr int MaxBands = 64;
  static constexpr int MaxBandRows = 95;

  // The bands of area, the dearest first: with the cost of drawing each row
  // (rowCosts, one entry a row) of about equal cost, else of equal height.
  // One band is the whole area.
  static std::vector<QRect> cut(const QRect &area, const std::vector<double> &rowCosts = {});

  // Adds the cost of drawing an element to rowSteps (one entry a row of
  // view and one more: the change of the cost a row from the row before):
  // its points spread over the rows of reach it covers in view, and its
  // fill, per pixel of those rows, weighed by fillWeight (the cost of a
  // pixel against a point). Does not depend on the rows covered.
  static void addRowCost(std::vector<double> &rowSteps, const QRect &view, const QRect &reach, double points,
                         double fillWeight);
  // The cost of each row from those steps.
  static std::vector<double> rowCostsOfSteps(const std::vector<double> &rowSteps);
  static constexpr double OpaqueFill = 1.0 / 8000.0;
  static constexpr double TranslucentFill = 1.0 / 2000.0;

  // The pixels of a layer, taken on the thread that owns the layer (which
  // detaches it) before the bands start; each band makes its own view().
  class Pixels
  {
  public:
    Pixels() = default;
    explicit Pixels(QImage &image);
    // An image on those pixels, for the painters of one band.
    QImage view() const;

  private:
    uchar *bits = nullptr;
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;
  };
  // Fills the rows of band in view (32 bits a pixel, as the layers) with
  // the pixel value of colour, as QImage::fill gives it.
  static void fillRows(QImage &view, const QRect &band, const QColor &colour);
};
