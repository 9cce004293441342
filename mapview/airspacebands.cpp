#include "mapview/airspacebands.h"

#include "elements/airspace.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <latch>
#include <vector>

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

void AirspaceBands::setBandCount(int count)
{
  chosenBands = std::clamp(count, 0, MaxBands);
}

int AirspaceBands::bandCount()
{
  const int chosen = chosenBands;
  return chosen > 0 ? chosen : std::clamp(QThread::idealThreadCount(), 1, MaxBands);
}

void AirspaceBands::draw(QPainter &painter, const QList<Airspace *> &airspaces, const QRect &clip)
{
  const QRect area =
    clip.intersected(QRect(QPoint(0, 0), QSize(painter.device()->width(), painter.device()->height())));
  // Only a raster picture drawn on without a transformation gets the same
  // pixels from a band of its own.
  const bool raster = painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster &&
                      painter.transform().isIdentity() && !painter.hasClipping();
  const int bands = std::min(bandCount(), area.height());
  if (bands <= 1 || !raster || airspaces.size() < MinAirspaces) {
    drawAll(painter, airspaces, clip);
    return;
  }

  const QSize size(painter.device()->width(), painter.device()->height());
  std::vector<QImage> pictures(static_cast<size_t>(bands));
  std::vector<QRect> rects(static_cast<size_t>(bands));
  std::latch done(bands);
  for (int b = 0; b < bands; ++b) {
    const int top = area.top() + area.height() * b / bands;
    const int bottom = area.top() + area.height() * (b + 1) / bands;
    rects[size_t(b)] = QRect(area.left(), top, area.width(), bottom - top);
    pool().start([&, b]() {
      // A picture of the whole size, so that every pixel has the place it
      // has on the layer; only the band is cleared and drawn.
      QImage &picture = pictures[size_t(b)];
      picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
      const QRect &band = rects[size_t(b)];
      if (!picture.isNull()) {
        for (int y = band.top(); y <= band.bottom(); ++y)
          std::memset(picture.scanLine(y), 0, size_t(picture.bytesPerLine()));
        QPainter bandPainter(&picture);
        drawAll(bandPainter, airspaces, band);
      }
      done.count_down();
    });
  }
  done.wait();

  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setOpacity(1.0);
  for (int b = 0; b < bands; ++b) {
    if (pictures[size_t(b)].isNull()) {
      // No memory for the band's picture: drawn here instead.
      painter.restore();
      painter.save();
      drawAll(painter, airspaces, rects[size_t(b)]);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      continue;
    }
    painter.drawImage(rects[size_t(b)].topLeft(), pictures[size_t(b)], rects[size_t(b)]);
  }
  painter.restore();
}
