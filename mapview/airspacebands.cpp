#include "mapview/airspacebands.h"

#include "elements/airspace.h"

#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr int MaxBands = 8;
// Below this many airspaces the threads cost more than they save.
constexpr int MinAirspaces = 16;

std::atomic<int> chosenBands{0};

QThreadPool &pool()
{
  static QThreadPool threads;
  static const bool sized = [] {
    threads.setMaxThreadCount(MaxBands);
    return true;
  }();
  Q_UNUSED(sized);
  return threads;
}

void drawAll(QPainter &painter, const QList<Airspace *> &airspaces, const QRect &clip)
{
  for (Airspace *airspace : airspaces) {
    painter.save();
    airspace->drawRegion(&painter, clip);
    painter.restore();
  }
}

} // namespace

AirspaceBands::AirspaceBands() = default;

AirspaceBands::~AirspaceBands()
{
  wait();
}

void AirspaceBands::setBandCount(int count)
{
  chosenBands = std::clamp(count, 0, MaxBands);
}

int AirspaceBands::bandCount()
{
  const int chosen = chosenBands;
  return chosen > 0 ? chosen : std::clamp(QThread::idealThreadCount(), 1, MaxBands);
}

void AirspaceBands::wait()
{
  if (done) {
    done->wait();
    done.reset();
  }
}

void AirspaceBands::start(const QList<Airspace *> &list, const QSize &layerSize, const QRect &clipRect)
{
  wait();
  airspaces = list;
  size = layerSize;
  clip = clipRect;
  pictures.clear();
  bands.clear();
  const QRect area = clip.intersected(QRect(QPoint(0, 0), size));
  const int count = std::min(bandCount(), area.height());
  if (count <= 1 || airspaces.size() < MinAirspaces)
    return;

  pictures.resize(size_t(count));
  for (int b = 0; b < count; ++b) {
    const int top = area.top() + area.height() * b / count;
    const int bottom = area.top() + area.height() * (b + 1) / count;
    bands.emplace_back(area.left(), top, area.width(), bottom - top);
  }
  done = std::make_shared<std::latch>(count);
  for (int b = 0; b < count; ++b) {
    pool().start([this, b, latch = done]() {
      // A picture of the whole size, so that every pixel has the place it
      // has on the layer; only the band is cleared and drawn.
      QImage &picture = pictures[size_t(b)];
      picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
      const QRect &band = bands[size_t(b)];
      if (!picture.isNull()) {
        for (int y = band.top(); y <= band.bottom(); ++y)
          std::memset(picture.scanLine(y), 0, size_t(picture.bytesPerLine()));
        QPainter painter(&picture);
        drawAll(painter, airspaces, band);
      }
      latch->count_down();
    });
  }
}

void AirspaceBands::finish(QPainter &painter)
{
  wait();
  // Only a raster picture of the size, drawn on without a transformation,
  // gets the same pixels from the bands.
  const bool raster = painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster &&
                      painter.transform().isIdentity() && !painter.hasClipping() &&
                      QSize(painter.device()->width(), painter.device()->height()) == size;
  if (bands.empty() || !raster) {
    drawAll(painter, airspaces, clip);
  } else {
    for (size_t b = 0; b < bands.size(); ++b) {
      if (pictures[b].isNull()) {
        // No memory for the band's picture: drawn here instead.
        drawAll(painter, airspaces, bands[b]);
        continue;
      }
      painter.save();
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.setOpacity(1.0);
      painter.drawImage(bands[b].topLeft(), pictures[b], bands[b]);
      painter.restore();
    }
  }
  pictures.clear();
  bands.clear();
  airspaces.clear();
}

