#pragma once

#include <QList>
#include <QRect>

class Airspace;
class QPainter;

// Draws the airspace layer in horizontal bands at once, each on a worker
// thread into a picture of its own, and copies the bands into the layer: the
// pixels that drawing the airspaces one after the other gives, since each
// band draws every airspace in the same order, clipped to the band.
class AirspaceBands
{
public:
  // Bands to draw in: 0 (the default) one a core, at most 8; 1 draws on the
  // calling thread straight onto the layer.
  static void setBandCount(int count);
  static int bandCount();

  // Draws the airspaces in list order within clip onto the painter's
  // picture, which must be transparent within clip. Their outlines must be
  // projected for the current matrix (Airspace::createRegion does it), so
  // that the threads only read them.
  static void draw(QPainter &painter, const QList<Airspace *> &airspaces, const QRect &clip);
};
