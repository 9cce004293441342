#pragma once

#include "elements/lineelement.h"

#include <QPolygon>

class QPainter;
class QPainterPath;
class QRect;

// A terrain contour (type Isoline) of a terrain tile with its elevation. The
// terrain layer fills each contour's area through paintRegion in the colour
// of its elevation index.
class Isohypse : public LineElement
{
public:
  Isohypse(const QPolygon &outline, short elevation, unsigned char elevationIndex,
           unsigned short sectionID, char tileType);
  Isohypse(const Isohypse &) = default;
  Isohypse &operator=(const Isohypse &) = default;
  ~Isohypse() override;

  // The rectangle of the contour's terrain tile meets the view: decided per
  // tile, not per contour.
  bool isVisible() const override;

  // Fills the contour (odd-even) with the painter's pen and brush, clipped
  // to clipRect. After paintedReach it only reads, so the bands of the
  // terrain layer may paint it at once. False for a contour outside the view
  // or without points.
  bool paintRegion(QPainter *painter, const QRect &clipRect) const;
  // The widget pixels paintRegion may paint, mapping the outline first when
  // needed; null when it paints nothing.
  QRect paintedReach() const override;
  // The closed outline in projected map coordinates, owned by the caller,
  // for the elevation look-up list.
  QPainterPath *regionPath() const;

  short getElevation() const { return elevation; }
  unsigned char getElevationIndex() const { return elevationIndex; }
  char getTileType() const { return tileType; }

private:
  short elevation;              // metres
  unsigned char elevationIndex; // 0 to 50, index of MapConfig::getIsoColor
  char tileType;                // 'G' or 'T'
};
