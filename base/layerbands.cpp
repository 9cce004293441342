#include "base/layerbands.h"

#include <QColor>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

std::atomic<int> chosenBands{0};

QThreadPool &pool()
{
  static QThreadPool threads;
  static const bool sized = [] {
    threads.setMaxThreadCount(LayerBands::MaxBands);
    return true;
  }();
  Q_UNUSED(sized);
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

} // namespace

LayerBands::~LayerBands()
{
  wait();
}

void LayerBands::setBandCount(int count)
{
  chosenBands = std::clamp(count, 0, MaxBands);
}

int LayerBands::bandCount()
{
  const int chosen = chosenBands;
  return chosen > 0 ? chosen : std::clamp(QThread::idealThreadCount(), 1, MaxBands);
}

void LayerBands::start(const QRect &area, Job job)
{
  wait();
  if (area.isEmpty())
    return;
  const int count = std::min(bandCount(), area.height());
  if (count <= 1) {
    job(area);
    return;
  }
  done = std::make_shared<std::latch>(count);
  auto shared = std::make_shared<Job>(std::move(job));
  for (const QRect &band : split(area, count)) {
    pool().start([band, shared, latch = done]() {
      (*shared)(band);
      latch->count_down();
    });
  }
}

void LayerBands::wait()
{
  if (done) {
    done->wait();
    done.reset();
  }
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
  for (int y = rows.top(); y <= rows.bottom(); ++y) {
    auto *line = reinterpret_cast<quint32 *>(view.scanLine(y));
    std::fill(line + rows.left(), line + rows.right() + 1, value);
  }
}

void LayerBands::forEachSlice(qsizetype count, const std::function<void(qsizetype, qsizetype)> &each)
{
  if (count <= 0)
    return;
  const int slices = int(std::min<qsizetype>(bandCount(), count));
  if (slices <= 1) {
    each(0, count);
    return;
  }
  std::latch sliced(slices);
  for (int s = 0; s < slices; ++s) {
    const qsizetype first = count * s / slices;
    const qsizetype last = count * (s + 1) / slices;
    pool().start([&each, &sliced, first, last]() {
      each(first, last);
      sliced.count_down();
    });
  }
  sliced.wait();
}
