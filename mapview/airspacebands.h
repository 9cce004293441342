#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <latch>
#include <memory>
#include <vector>

class Airspace;
class QPainter;

// Draws the airspace layer in horizontal bands, each on a worker thread into
// a picture of its own, while the caller goes on with other layers; then
// copies the bands into the layer. The pixels are those of drawing the
// airspaces one after the other on the layer, since each band draws every
// airspace in the same order, clipped to the band.
class AirspaceBands
{
public:
  AirspaceBands();
  // Waits for the bands still being drawn.
  ~AirspaceBands();
  AirspaceBands(const AirspaceBands &) = delete;
  AirspaceBands &operator=(const AirspaceBands &) = delete;

  // Bands to draw in: 0 (the default) one a core, at most 8; 1 draws on the
  // calling thread straight onto the layer.
  static void setBandCount(int count);
  static int bandCount();

  // Starts drawing the airspaces in list order within clip, for a layer of
  // that size. Their outlines must be projected for the current matrix
  // (Airspace::createRegion does it), so that the threads only read them;
  // neither they nor the matrix and the map configuration may change until
  // finish.
  void start(const QList<Airspace *> &airspaces, const QSize &size, const QRect &clip);
  // Waits for the bands and puts them onto the painter's picture, which must
  // be transparent within the clip; or draws the airspaces there when no
  // bands were started or the picture is no raster picture of that size.
  void finish(QPainter &painter);

private:
  void wait();

  QList<Airspace *> airspaces;
  QSize size;
  QRect clip;
  std::vector<QImage> pictures;
  std::vector<QRect> bands;
  // Shared with the tasks, so that it outlives the last one to count down.
  std::shared_ptr<std::latch> done;
};
