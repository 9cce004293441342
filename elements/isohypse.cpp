#include "elements/isohypse.h"

#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QRegion>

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

QPainterPath *Isohypse::drawRegion(QPainter *painter, const QRect &clipRect, bool draw,
                                   bool outline) const
{
  // An empty contour gives no path either way.
  if (this->outline.isEmpty() || !isVisible())
    return nullptr;

  if (draw) {
    const QPolygon mapped = mapMatrix->map(this->outline);
    if (mapped.boundingRect().isNull())
      return nullptr;

    painter->setClipRegion(QRegion(clipRect));
    painter->drawPolygon(mapped, Qt::OddEvenFill);
    if (outline)
      painter->drawPolyline(mapped);
  }

  auto *path = new QPainterPath;
  path->addPolygon(QPolygonF(this->outline));
  path->closeSubpath();
  return path;
}
