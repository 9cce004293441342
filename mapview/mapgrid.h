#pragma once

#include <QSize>

class Distance;
class MapMatrix;
class QPainter;

// The latitude/longitude grid with its degree labels and the scale bar, drawn
// on any painter for a view of the given size through the current world
// matrix. The grid follows the projection: parallels are polylines sampled
// every tenth of a degree, meridians straight lines between the view's north
// and south bounds.
class MapGrid
{
public:
  // Grid lines and labels; the density follows the scale index.
  static void drawGrid(QPainter &painter, const QSize &size, const MapMatrix &matrix);

  // The scale bar in the bottom-left corner.
  static void drawScale(QPainter &painter, const QSize &size, double scale);

  // The length the scale bar stands for at a scale (metres per pixel) in the
  // display unit distanceUnit.
  static Distance scaleBarDistance(int distanceUnit, double scale);
};
