/*
 * Fills terrain contours in two steps: paintedReach() maps the outline for the current matrix,
 * then paintRegion() reads the kept pixels. Both begin with the same tests, so a contour skipped
 * by one is skipped by the other.
 */
#include "elements/isohypse.h"

#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QRegion>

// Isoline is no area type, so isArea stays false; paintRegion() draws a closed polygon regardless.
Isohypse::Isohypse(const QPolygon &outline, short elevation, unsigned char elevationIndex,
                   unsigned short sectionID, char tileType)
  : LineElement(QStringLiteral("Isoline"), int(MapElementType::Isoline), outline, false,
                sectionID, QString()),
    elevation(elevation),
    elevationIndex(elevationIndex),
    tileType(tileType)
{
}

Isohypse::~Isohypse() = default;

bool Isohypse::isVisible() const
{
  return tileRect(getSectionID()).intersects(mapMatrix->getViewBorder());
}

QRect Isohypse::paintedReach() const
{
  if (this->outline.isEmpty() || !isVisible())
    return QRect();
  const QRect &bounds = projection.bounds(*mapMatrix, this->outline);
  // The fill and the one-pixel line.
  const int reach = ProjectedOutline::reachOf(QPen(QBrush(), 1.0));
  // A null rectangle must stay null: widened by the reach of 3 pixels it would become 6 by 6.
  return bounds.isNull() ? QRect() : bounds.adjusted(-reach, -reach, reach, reach);
}

bool Isohypse::paintRegion(QPainter *painter, const QRect &clipRect) const
{
  if (this->outline.isEmpty() || !isVisible())
    return false;
  const QPolygon &mapped = projection.pixels(*mapMatrix, this->outline);
  if (projection.bounds(*mapMatrix, this->outline).isNull())
    return false;
  // Replaces any clip the painter had and leaves the new one set.
  painter->setClipRegion(QRegion(clipRect));
  painter->drawPolygon(mapped, Qt::OddEvenFill);
  return true;
}

QPainterPath *Isohypse::regionPath() const
{
  auto *path = new QPainterPath;
  path->addPolygon(QPolygonF(this->outline));
  path->closeSubpath();
  return path;
}
