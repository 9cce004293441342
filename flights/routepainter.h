#pragma once

#include "looks/mapconfig.h"

#include <QLine>
#include <QRect>
#include <QVarLengthArray>

#include <optional>

class QPainter;

// Draws a route segment by segment, each with its own flight pen, and leaves
// exactly the pixels that drawing every segment with QPainter::drawLine in
// turn leaves, for less: a pen is made only where the look changes, opaque
// lines of one look go to the painter together, a segment that cannot touch
// the image is left out, and of a run of segments of no length on one pixel
// only the last is drawn, where it covers the others completely.
class RoutePainter
{
public:
  // Leaving out what lies outside needs the device's pixels to be the
  // painter's: onDevice asks for it, and it is done only for an image or a
  // pixmap drawn without a transform (not for a page or a picture).
  RoutePainter(QPainter *painter, bool onDevice);
  ~RoutePainter();
  RoutePainter(const RoutePainter &) = delete;
  RoutePainter &operator=(const RoutePainter &) = delete;

  void add(const QLine &segment, const MapConfig::FlightPenLook &look);
  // Draws what is still held back. Called by the destructor as well.
  void finish();

private:
  struct Segment
  {
    QLine line;
    MapConfig::FlightPenLook look;
  };

  static bool opaque(const MapConfig::FlightPenLook &look);
  bool outside(const Segment &segment) const;
  void draw(const Segment &segment);
  void flush();

  QPainter *painter;
  std::optional<QRect> deviceRect;
  // An opaque segment paints over what it overlaps (source-over, no
  // antialiasing, no scaling).
  bool overwrites = false;
  // A segment of no length, held back in case the next one covers it.
  std::optional<Segment> pointSegment;
  std::optional<MapConfig::FlightPenLook> batchLook;
  QVarLengthArray<QLine, 256> batch;
};
