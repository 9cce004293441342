/*
 * Cuts an area into full-width horizontal bands and offers the helpers to weigh and fill them.
 * Costs flow in one direction: addRowCost() records where a cost starts and stops,
 * rowCostsOfSteps() sums these steps into a cost for each row, and cut() uses the sums to place
 * and order the bands. Pixels and fillRows() serve the drawing, on memory that belongs to the
 * caller's image.
 */
#include "base/layerbands.h"

#include "base/taskgroup.h"

#include <QColor>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

// 0 means that bandCount() derives the number from the processor cores.
std::atomic<int> chosenBands{0};

std::vector<QRect> split(const QRect &area, int count)
{
  std::vector<QRect> bands;
  for (int b = 0; b < count; ++b) {
    // Each band ends where the next begins, so rounding leaves no gap: 10 rows in 3 bands give
    // heights 3, 3 and 4.
    const int top = area.top() + area.height() * b / count;
    const int bottom = area.top() + area.height() * (b + 1) / count;
    bands.emplace_back(area.left(), top, area.width(), bottom - top);
  }
  return bands;
}

// Bands of about equal cost: rowCosts holds the cost of each row of area.
std::vector<QRect> splitByCost(const QRect &area, int count, const std::vector<double> &rowCosts)
{
  double total = 0.0;
  for (double cost : rowCosts)
    total += cost;
  // Written as a negation so that a NaN total also falls back to equal heights.
  if (!(total > 0.0))
    return split(area, count);
  std::vector<QRect> bands;
  double sum = 0.0;
  int top = 0;
  const int rows = area.height();
  // The last band is left to the code after the loop. With costs 6, 1, 1, 1, 1 and two bands, the
  // first row already passes half of 10, so the bands have 1 and 4 rows.
  for (int y = 0; y < rows && int(bands.size()) < count - 1; ++y) {
    sum += rowCosts[size_t(y)];
    // The band ends where its share is reached, leaving a row for each
    // band still to come.
    if (sum >= total * double(bands.size() + 1) / count && rows - (y + 1) >= count - int(bands.size()) - 1) {
      bands.emplace_back(area.left(), area.top() + top, area.width(), y + 1 - top);
      top = y + 1;
    }
  }
  if (top < rows)
    bands.emplace_back(area.left(), area.top() + top, area.width(), rows - top);
  return bands;
}

// The bands, each of more than maxRows rows cut into bands of equal height.
std::vector<QRect> withinRows(const std::vector<QRect> &bands, int maxRows)
{
  std::vector<QRect> cut;
  cut.reserve(bands.size());
  for (const QRect &band : bands) {
    // The division rounds up: 1000 rows with a limit of 400 make 3 pieces, of 333, 333 and 334
    // rows.
    const std::vector<QRect> pieces = split(band, (band.height() + maxRows - 1) / maxRows);
    cut.insert(cut.end(), pieces.begin(), pieces.end());
  }
  return cut;
}

} // namespace

void LayerBands::setBandCount(int count)
{
  chosenBands = std::clamp(count, 0, MaxBands);
}

int LayerBands::bandCount()
{
  // Read once, so that the test and the result use the same value even if another thread changes
  // it.
  const int chosen = chosenBands;
  const int cores = QThread::idealThreadCount();
  return chosen > 0 ? chosen : (cores <= 1 ? 1 : std::min(cores, MaxBands));
}

std::vector<QRect> LayerBands::cut(const QRect &area, const std::vector<double> &rowCosts)
{
  if (area.isEmpty())
    return {};
  const int count = std::min(bandCount(), area.height());
  if (count <= 1)
    return {area};
  // Costs of any other length, such as an empty list, are ignored; the bands then have equal
  // heights and run from top to bottom.
  const bool byCost = rowCosts.size() == size_t(area.height());
  std::vector<QRect> bands =
    withinRows(byCost ? splitByCost(area, count, rowCosts) : split(area, count), MaxBandRows);
  if (!byCost)
    return bands;
  std::vector<double> costs(bands.size(), 0.0);
  for (size_t b = 0; b < bands.size(); ++b)
    for (int y = bands[b].top(); y <= bands[b].bottom(); ++y)
      costs[b] += rowCosts[size_t(y - area.top())];
  std::vector<QRect> ordered;
  ordered.reserve(bands.size());
  // With costs the bands come in the order of dearestFirst(), so a caller cannot rely on their
  // running from top to bottom.
  for (const size_t b : TaskGroup::dearestFirst(costs))
    ordered.push_back(bands[b]);
  return ordered;
}

void LayerBands::addRowCost(std::vector<double> &rowSteps, const QRect &view, const QRect &reach, double points,
                            double fillWeight)
{
  const QRect shown = reach.intersected(view);
  if (shown.isEmpty() || rowSteps.size() != size_t(view.height()) + 1)
    return;
  // The points are spread over the full height of reach, so a shape partly outside the view is
  // charged only for its visible rows. For 30 points on rows 2 to 4 and no fill weight, 10 is
  // added at step 2 and taken off at step 5, which is why rowSteps has one entry more than the
  // view has rows.
  const double perRow = points / double(std::max(reach.height(), 1)) + fillWeight * shown.width();
  rowSteps[size_t(shown.top() - view.top())] += perRow;
  rowSteps[size_t(shown.bottom() + 1 - view.top())] -= perRow;
}

std::vector<double> LayerBands::rowCostsOfSteps(const std::vector<double> &rowSteps)
{
  // The test for empty keeps the unsigned size from wrapping round at 0 - 1.
  std::vector<double> costs(rowSteps.empty() ? 0 : rowSteps.size() - 1);
  double cost = 0.0;
  for (size_t y = 0; y < costs.size(); ++y) {
    cost += rowSteps[y];
    // Rounding leaves no negative cost.
    costs[y] = std::max(cost, 0.0);
  }
  return costs;
}

LayerBands::Pixels::Pixels(QImage &image)
  : bits(image.isNull() ? nullptr : image.bits()), // detaches
    width(image.width()),
    height(image.height()),
    bytesPerLine(image.bytesPerLine()),
    format(image.format())
{
}

QImage LayerBands::Pixels::view() const
{
  if (!bits)
    return QImage();
  // The result borrows the pixels without copying them, so the image given to the constructor must
  // outlive it and keep its buffer.
  return QImage(bits, width, height, bytesPerLine, format);
}

void LayerBands::fillRows(QImage &view, const QRect &band, const QColor &colour)
{
  if (view.isNull())
    return;
  // Filling a single pixel lets Qt convert the colour to the view's format. The value is then read
  // and written as 32 bits, so the format must have 4 bytes a pixel.
  QImage one(1, 1, view.format());
  one.fill(colour);
  const quint32 value = *reinterpret_cast<const quint32 *>(one.constScanLine(0));
  const QRect rows = band.intersected(view.rect());
  if (value == 0 && !rows.isEmpty() && rows.width() == view.width() && view.bytesPerLine() == qsizetype(view.width()) * 4) {
    // Whole rows of one block, as zero bytes.
    std::memset(view.scanLine(rows.top()), 0, size_t(view.bytesPerLine()) * size_t(rows.height()));
    return;
  }
  for (int y = rows.top(); y <= rows.bottom(); ++y) {
    auto *line = reinterpret_cast<quint32 *>(view.scanLine(y));
    std::fill(line + rows.left(), line + rows.right() + 1, value);
  }
}
