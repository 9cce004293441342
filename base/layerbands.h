#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

// Runs a drawing in horizontal bands, each on a worker thread, while the
// caller goes on. Each band's painters work straight on the layers' own
// pixels (sharedView), clipped to the band, so the bands never touch the
// same pixel; a drawing that paints every band in the same order gives the
// pixels of painting it once over the whole area.
class LayerBands
{
public:
  using Job = std::function<void(const QRect &band)>;

  LayerBands() = default;
  // Waits for the bands still running.
  ~LayerBands();
  LayerBands(const LayerBands &) = delete;
  LayerBands &operator=(const LayerBands &) = delete;

  // Bands to draw in: 0 (the default) one a core (the bands are cut to
  // about equal cost, and more bands repeat more of the work of the
  // outlines that cross them), at most MaxBands; 1 runs every job at once
  // on the calling thread, over the whole area. A band of more than
  // MaxBandRows rows is then cut into bands of equal height within it: Qt's
  // raster engine hands a fill of 96 spans or more (a span a row, for a
  // simple shape) over to its own thread pool and waits for it, whose
  // threads compete with the bands' workers.
  static void setBandCount(int count);
  static int bandCount();
  static constexpr int MaxBands = 64;
  static constexpr int MaxBandRows = 95;

  // Splits area into bands and starts job for each; with one band runs it
  // here. With the cost of drawing each row of area (rowCosts, one entry a
  // row) the bands are of about equal cost, else of equal height. What the
  // job reads must not change until wait().
  void start(const QRect &area, Job job, const std::vector<double> &rowCosts = {});
  // As start, with the job of each band in parts that draw apart (each on
  // layers of its own): part(band, k) for k in [0, parts), each taken by
  // the next free worker, part 0 of every band first, then part 1, and so
  // on, so that the dearest parts should come first; with rowCosts the
  // bands' parts of one number are taken by the band's cost, the dearest
  // first. done(band) runs once all parts of the band are drawn, on the
  // thread that drew the last. Given between, that piece of work of its own
  // is taken right after part 0 of every band (here with one band, after
  // part 0).
  using PartJob = std::function<void(const QRect &band, int part)>;
  void startParts(const QRect &area, int parts, PartJob part, Job done, const std::vector<double> &rowCosts = {},
                  std::function<void()> between = {});
  // Starts one piece of work on a worker (here with one band), without
  // bands: for a layer drawn as a whole beside the banded ones.
  void startOne(std::function<void()> task);
  // Starts work(0) to work(count - 1) on the workers (here with one band):
  // pieces of work of their own beside the bands, taken when a worker is
  // free.
  void startPieces(size_t count, std::function<void(size_t piece)> work);
  // Does the pieces no worker has taken yet, then waits for the others.
  void wait();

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
  // Fills the rows of band in image with the pixel value of colour, as
  // QImage::fill gives it.
  static void fillRows(QImage &view, const QRect &band, const QColor &colour);

  // Calls each(i) for every i of [0, count) on the workers and here (only
  // here with one band), and waits: the dearest items (by cost) first, dealt
  // out in turn, so that the threads finish about together.
  static void forEachItem(qsizetype count, const std::function<double(qsizetype)> &cost,
                          const std::function<void(qsizetype)> &each);
  // As forEachItem, but returns at once (with one band after the items):
  // the caller goes on and takes the pieces left in wait(). What each
  // touches must stay until then.
  void startItems(qsizetype count, const std::function<double(qsizetype)> &cost,
                  std::function<void(qsizetype)> each);

  struct Run;

private:
  std::shared_ptr<Run> run;
};
