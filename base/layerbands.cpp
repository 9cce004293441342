#include "base/layerbands.h"

#include <QColor>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

std::atomic<int> chosenBands{0};

// The worker threads, started at first use and kept for the run of the
// program; plain threads and standard locks, so that a checker of data
// races sees every hand-over.
class Workers
{
public:
  explicit Workers(int count)
  {
    for (int i = 0; i < count; ++i)
      threads.emplace_back([this] { serve(); });
  }

  ~Workers()
  {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread &thread : threads)
      thread.join();
  }

  Workers(const Workers &) = delete;
  Workers &operator=(const Workers &) = delete;

  size_t size() const { return threads.size(); }

  void post(std::function<void()> task)
  {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      tasks.push_back(std::move(task));
    }
    wake.notify_one();
  }

private:
  void serve()
  {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !tasks.empty(); });
        if (tasks.empty())
          return;
        task = std::move(tasks.front());
        tasks.pop_front();
      }
      task();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;
  std::vector<std::thread> threads;
  bool stopping = false;
};

// One core is left to the thread that starts the bands: it draws beside
// them, then takes pieces in wait(). A worker for every core puts one thread
// more than there are cores on them, and a worker preempted in its band's
// airspaces ends the redraw late.
Workers &workers()
{
  static Workers threads(std::max(QThread::idealThreadCount() - 1, 2));
  return threads;
}

std::vector<QRect> split(const QRect &area, int count)
{
  std::vector<QRect> bands;
  for (int b = 0; b < count; ++b) {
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
  if (!(total > 0.0))
    return split(area, count);
  std::vector<QRect> bands;
  double sum = 0.0;
  int top = 0;
  const int rows = area.height();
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
    const std::vector<QRect> pieces = split(band, (band.height() + maxRows - 1) / maxRows);
    cut.insert(cut.end(), pieces.begin(), pieces.end());
  }
  return cut;
}

// The indexes of costs, the dearest first, equals in their order.
std::vector<size_t> dearestFirst(const std::vector<double> &costs)
{
  std::vector<size_t> order(costs.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&costs](size_t a, size_t b) { return costs[a] > costs[b]; });
  return order;
}

} // namespace

// The pieces of one run: every thread that takes part, the caller of wait()
// included, claims the next piece until none is left.
struct LayerBands::Run
{
  std::function<void(size_t piece)> work;
  size_t pieces = 0;
  std::atomic<size_t> next{0};
  std::atomic<size_t> finished{0};
  std::mutex mutex;
  std::condition_variable allFinished;
  // The first exception a piece threw, given back by finish().
  std::exception_ptr failure;

  void take()
  {
    for (;;) {
      const size_t piece = next.fetch_add(1);
      if (piece >= pieces)
        return;
      try {
        work(piece);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure)
          failure = std::current_exception();
      }
      if (finished.fetch_add(1) + 1 == pieces) {
        const std::lock_guard<std::mutex> lock(mutex);
        allFinished.notify_all();
      }
    }
  }

  void finish()
  {
    take();
    std::unique_lock<std::mutex> lock(mutex);
    allFinished.wait(lock, [this] { return finished.load() == pieces; });
    if (failure)
      std::rethrow_exception(failure);
  }
};

namespace {

// Starts helpers for a run: at most one a worker thread, fewer for few pieces.
void startHelpers(const std::shared_ptr<LayerBands::Run> &run, size_t helpers)
{
  for (size_t h = 0; h < helpers; ++h)
    workers().post([run]() { run->take(); });
}

} // namespace

LayerBands::~LayerBands()
{
  // An exception of the pieces not waited for is dropped.
  try {
    wait();
  } catch (...) {
  }
}

void LayerBands::setBandCount(int count)
{
  chosenBands = std::clamp(count, 0, MaxBands);
}

int LayerBands::bandCount()
{
  const int chosen = chosenBands;
  const int cores = QThread::idealThreadCount();
  return chosen > 0 ? chosen : (cores <= 1 ? 1 : std::min(cores, MaxBands));
}

void LayerBands::start(const QRect &area, Job job, const std::vector<double> &rowCosts)
{
  startParts(area, 1, [job = std::move(job)](const QRect &band, int) { job(band); }, [](const QRect &) {},
             rowCosts);
}

void LayerBands::startParts(const QRect &area, int parts, PartJob part, Job done, const std::vector<double> &rowCosts,
                            std::function<void()> between)
{
  wait();
  if (area.isEmpty() || parts <= 0) {
    if (between)
      between();
    return;
  }
  const int count = std::min(bandCount(), area.height());
  if (count <= 1) {
    part(area, 0);
    if (between)
      between();
    for (int k = 1; k < parts; ++k)
      part(area, k);
    done(area);
    return;
  }
  const bool byCost = rowCosts.size() == size_t(area.height());
  std::vector<QRect> bands =
    withinRows(byCost ? splitByCost(area, count, rowCosts) : split(area, count), MaxBandRows);
  const size_t bandsCut = bands.size();
  // The bands in the order their parts are taken: by cost, the dearest
  // first, where there are more bands than workers.
  std::vector<double> costs(bandsCut, 0.0);
  for (size_t b = 0; byCost && b < bandsCut; ++b)
    for (int y = bands[b].top(); y <= bands[b].bottom(); ++y)
      costs[b] += rowCosts[size_t(y - area.top())];
  std::vector<size_t> order = dearestFirst(costs);
  // The parts of each band still to draw.
  auto left = std::make_shared<std::vector<std::atomic<int>>>(bandsCut);
  for (std::atomic<int> &l : *left)
    l = parts;
  run = std::make_shared<Run>();
  run->pieces = bandsCut * size_t(parts) + (between ? 1 : 0);
  run->work = [bands = std::move(bands), order = std::move(order), left, part = std::move(part),
               done = std::move(done), between = std::move(between)](size_t piece) {
    if (between && piece >= bands.size()) {
      if (piece == bands.size()) {
        between();
        return;
      }
      --piece;
    }
    const size_t band = order[piece % bands.size()];
    part(bands[band], int(piece / bands.size()));
    if ((*left)[band].fetch_sub(1) == 1)
      done(bands[band]);
  };
  startHelpers(run, std::min<size_t>(run->pieces, workers().size()));
}

void LayerBands::startOne(std::function<void()> task)
{
  startPieces(1, [task = std::move(task)](size_t) { task(); });
}

void LayerBands::startPieces(size_t count, std::function<void(size_t)> work)
{
  wait();
  if (count == 0)
    return;
  if (bandCount() <= 1) {
    for (size_t piece = 0; piece < count; ++piece)
      work(piece);
    return;
  }
  run = std::make_shared<Run>();
  run->pieces = count;
  run->work = std::move(work);
  startHelpers(run, std::min<size_t>(count, workers().size()));
}

void LayerBands::wait()
{
  if (run) {
    const std::shared_ptr<Run> finishing = std::move(run);
    finishing->finish();
  }
}

void LayerBands::addRowCost(std::vector<double> &rowSteps, const QRect &view, const QRect &reach, double points,
                            double fillWeight)
{
  const QRect shown = reach.intersected(view);
  if (shown.isEmpty() || rowSteps.size() != size_t(view.height()) + 1)
    return;
  const double perRow = points / double(std::max(reach.height(), 1)) + fillWeight * shown.width();
  rowSteps[size_t(shown.top() - view.top())] += perRow;
  rowSteps[size_t(shown.bottom() + 1 - view.top())] -= perRow;
}

std::vector<double> LayerBands::rowCostsOfSteps(const std::vector<double> &rowSteps)
{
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
  return QImage(bits, width, height, bytesPerLine, format);
}

void LayerBands::fillRows(QImage &view, const QRect &band, const QColor &colour)
{
  if (view.isNull())
    return;
  QImage one(1, 1, view.format());
  one.fill(colour);
  const QRect rows = band.intersected(view.rect());
  if (view.depth() != 32) {
    for (int y = rows.top(); y <= rows.bottom(); ++y)
      for (int x = rows.left(); x <= rows.right(); ++x)
        view.setPixel(x, y, one.pixel(0, 0));
    return;
  }
  const quint32 value = *reinterpret_cast<const quint32 *>(one.constScanLine(0));
  if (value == 0 && rows.left() == 0 && rows.width() == view.width() && !rows.isEmpty() &&
      view.bytesPerLine() == qsizetype(view.width()) * 4) {
    // Whole rows of one block, as zero bytes.
    std::memset(view.scanLine(rows.top()), 0, size_t(view.bytesPerLine()) * size_t(rows.height()));
    return;
  }
  for (int y = rows.top(); y <= rows.bottom(); ++y) {
    auto *line = reinterpret_cast<quint32 *>(view.scanLine(y));
    std::fill(line + rows.left(), line + rows.right() + 1, value);
  }
}

void LayerBands::forEachItem(qsizetype count, const std::function<double(qsizetype)> &cost,
                             const std::function<void(qsizetype)> &each)
{
  LayerBands items;
  items.startItems(count, cost, each);
  items.wait();
}

void LayerBands::startItems(qsizetype count, const std::function<double(qsizetype)> &cost,
                            std::function<void(qsizetype)> each)
{
  wait();
  if (count <= 0)
    return;
  if (bandCount() <= 1) {
    for (qsizetype i = 0; i < count; ++i)
      each(i);
    return;
  }
  std::vector<double> costs(static_cast<size_t>(count));
  for (qsizetype i = 0; i < count; ++i)
    costs[size_t(i)] = cost(i);
  std::vector<size_t> order = dearestFirst(costs);
  // Pieces claimed one after the other: the dearest items go first, each a
  // piece of its own (one of them can cost what a thread's share does), the
  // rest dealt out in turn over a few pieces each, the cheap ones filling in
  // at the end. The caller of wait() takes pieces too: with little work it
  // is done before a helper wakes, and a late helper finds nothing left.
  const size_t singles = std::min<size_t>(size_t(count), size_t(bandCount()) * 2);
  const size_t dealt = std::min<size_t>(size_t(count) - singles, size_t(bandCount()) * 8);
  const size_t pieces = singles + dealt;
  run = std::make_shared<Run>();
  run->pieces = pieces;
  run->work = [order = std::move(order), each = std::move(each), count, singles, dealt](size_t piece) {
    if (piece < singles) {
      each(qsizetype(order[piece]));
      return;
    }
    // Dealt piece j (piece singles + j) takes items singles + j, then every
    // dealt-th after it.
    for (size_t k = piece; k < size_t(count); k += dealt)
      each(qsizetype(order[k]));
  };
  startHelpers(run, std::min<size_t>(pieces, workers().size()) - 1);
}
