#include "elements/lineelement.h"

#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"

#include <QBrush>
#include <QObject>
#include <QPainter>
#include <QPen>

namespace {

bool isAreaType(int typeID)
{
  switch (MapElementType(typeID)) {
  case MapElementType::Glacier:
  case MapElementType::City:
  case MapElementType::Lake:
  case MapElementType::LakeTemporary:
  case MapElementType::PackIce:
  case MapElementType::Forest:
    return true;
  default:
    return false;
  }
}

} // namespace

LineElement::LineElement() = default;

LineElement::LineElement(const QString &name, int typeID, const QPolygon &outline, bool tileFlag,
                         unsigned short sectionID, const QString &country)
  : BaseMapElement(name, typeID, sectionID, country),
    outline(outline),
    outlineBounds(outline.boundingRect()),
    tileFlag(tileFlag),
    isArea(isAreaType(typeID))
{
}

LineElement::~LineElement() = default;

void LineElement::setProjectedPolygon(const QPolygon &polygon)
{
  outline = polygon;
  outlineBounds = polygon.boundingRect();
}

bool LineElement::getTileFlag() const
{
  return tileFlag;
}

bool LineElement::isVisible() const
{
  // An empty outline has the null rectangle and is never drawn.
  if (outline.isEmpty())
    return false;
  return mapMatrix->isVisible(outlineBounds);
}

bool LineElement::drawMapElement(QPainter *painter)
{
  const int type = getTypeID();
  if (!mapConfig->isBorder(type) || !isVisible())
    return false;

  const QPolygon mapped = mapMatrix->map(outline);

  if (type == int(MapElementType::City)) {
    // Cities are filled without an outline, whatever pen is configured.
    const QBrush brush = mapConfig->getDrawBrush(type);
    painter->setPen(QPen(QBrush(brush.color()), 0, Qt::NoPen, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(brush);
    painter->drawPolygon(mapped, Qt::OddEvenFill);
    return true;
  }

  const QPen pen = mapConfig->getDrawPen(type);
  painter->setPen(pen);

  if (isArea) {
    painter->setBrush(mapConfig->getDrawBrush(type));
    if (type == int(MapElementType::Lake)) {
      // Lakes are always filled solid in the configured colour.
      QBrush solid = painter->brush();
      solid.setStyle(Qt::SolidPattern);
      painter->setBrush(solid);
    }
    painter->drawPolygon(mapped, Qt::OddEvenFill);
  } else {
    painter->drawPolyline(mapped);
    if (type == int(MapElementType::Highway) && pen.widthF() > 4.0) {
      // A thin white centre line on wide highways.
      painter->setPen(QPen(QBrush(Qt::white), 1.0, Qt::SolidLine, Qt::SquareCap,
                           Qt::BevelJoin));
      painter->drawPolyline(mapped);
    }
  }
  return true;
}

void LineElement::printMapElement(QPainter *painter, bool)
{
  const int type = getTypeID();
  if (!mapConfig->isPrintBorder(type))
    return;

  painter->setPen(mapConfig->getPrintPen(type));
  const QPolygon mapped = mapMatrix->print(outline);

  if (isArea) {
    painter->setBrush(mapConfig->getPrintBrush(type));
    painter->drawPolygon(mapped, Qt::OddEvenFill);
  } else {
    painter->drawPolyline(mapped);
  }
}

QString LineElement::getInfoString()
{
  // The name comes from a map file: escaped, so it cannot add markup.
  const QString escapedName = getName().toHtmlEscaped();
  if (getTypeID() == int(MapElementType::City))
    return "<html><b>" + QObject::tr("City") + ":</b> " + escapedName + "</html>";
  return "<html>" + escapedName + "</html>";
}
