/*
 * Draws lines and areas on the screen and on a page. For the screen, drawMapElement() takes pen
 * and brush from look(), drops an element whose reach misses the clip and lets drawOutline()
 * choose between kept dashes, the outline cut to the clip and all points. paintedReach() runs
 * beforehand where bands draw at once: it fills the projection cache with the same pen, so drawing
 * then only reads. Printing maps the outline afresh with print pens and leaves the cache alone.
 */
#include "elements/lineelement.h"

#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"

#include <QBrush>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QObject>
#include <QPainter>
#include <QPen>

namespace {

bool isAreaType(int typeID)
{
  // A type not listed is treated as an open line without a brush.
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

// Cutting and kept dashes work in device pixels, which equal the painter's coordinates only
// without a transformation.
bool LineElement::drawsRaster(const QPainter *painter)
{
  return painter->paintEngine() != nullptr && painter->paintEngine()->type() == QPaintEngine::Raster &&
         painter->transform().isIdentity();
}

QRect LineElement::deviceRect(const QPainter *painter)
{
  return QRect(QPoint(0, 0), QSize(painter->device()->width(), painter->device()->height()));
}

QRect LineElement::paintedArea(const QPainter *painter)
{
  // Aligned outwards, so partly covered pixels still count.
  return painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect() : deviceRect(painter);
}

QPolygon LineElement::drawnOutline(const QPainter *painter, const QRect &clip, bool forFill) const
{
  if (!drawsRaster(painter))
    return projection.pixels(*mapMatrix, outline);
  const QRect view = clip.intersected(deviceRect(painter));
  // The pen must be set before the call, as its style and width decide the cut: a solid,
  // bevel-joined pen 3 wide gets a margin of 5 pixels, while a dashed one gets -1, which drops
  // only repeated points.
  const QPen pen = painter->pen();
  // The simplification comes first, so that every clip draws the same lines.
  const int margin = pen.style() == Qt::NoPen && !forFill ? -1 : ProjectedOutline::cutMargin(pen);
  QPolygon drawn = ProjectedOutline::drawable(projection.simplifiedPixels(*mapMatrix, outline), view, margin);
  // A line of one point repeated still draws its cap.
  if (drawn.size() == 1 && outline.size() > 1)
    drawn.append(drawn.first());
  return drawn;
}

bool LineElement::isDrawn() const
{
  return mapConfig->isBorder(getTypeID()) && isVisible();
}

QRect LineElement::penReach(const QPen &pen) const
{
  // A pen 5 wide with bevel joins reaches 2.5 times the square root of 2, rounded up to 4, plus 2:
  // 6 pixels on each side.
  const QRect &bounds = projection.bounds(*mapMatrix, outline);
  if (bounds.isNull())
    return QRect();
  // Wide enough also for the white centre line of highways.
  const int reach = ProjectedOutline::reachOf(pen);
  return bounds.adjusted(-reach, -reach, reach, reach);
}

void LineElement::keepDashes(const QPen &pen, bool closed) const
{
  // Kept for the whole view; drawOutline() reuses them only when the painter's device has that
  // same size.
  if (ProjectedOutline::dashesAsPath(pen))
    projection.makeDashes(*mapMatrix, outline, pen, QRect(QPoint(0, 0), mapMatrix->getViewSize()), closed);
}

void LineElement::drawOutline(QPainter *painter, const QPen &pen, const QRect &clip, bool closed) const
{
  painter->setPen(pen);
  const QRect device = deviceRect(painter);
  if (drawsRaster(painter) && !painter->testRenderHint(QPainter::Antialiasing) &&
      ProjectedOutline::dashesAsPath(pen)) {
    // Made here when no redraw kept them: a drawing on one thread.
    if (!projection.hasDashes(*mapMatrix, outline, pen, device, closed))
      projection.makeDashes(*mapMatrix, outline, pen, device, closed);
    // Fill first without a pen, so that the dashes lie on top of the area.
    if (closed && painter->brush().style() != Qt::NoBrush) {
      painter->setPen(Qt::NoPen);
      painter->drawPolygon(drawnOutline(painter, clip, true), Qt::OddEvenFill);
      painter->setPen(pen);
    }
    // Fills with the brush of the pen kept with the dashes, not with the painter's.
    projection.fillDashes(painter, clip.intersected(device));
    return;
  }
  if (closed)
    painter->drawPolygon(drawnOutline(painter, clip, true), Qt::OddEvenFill);
  else
    painter->drawPolyline(drawnOutline(painter, clip, false));
}

QRect LineElement::paintedReach() const
{
  // Pen and closed flag must be those drawMapElement() uses, because hasDashes() compares both.
  const Look look = this->look();
  const QRect reach = penReach(look.pen);
  if (!reach.isNull())
    keepDashes(look.pen, isArea);
  return reach;
}

LineElement::Look LineElement::look() const
{
  const int type = getTypeID();
  // Only areas have a brush: lines are not asked for one.
  if (type == int(MapElementType::City)) {
    const QBrush brush = mapConfig->getDrawBrush(type);
    return {QPen(QBrush(brush.color()), 0, Qt::NoPen, Qt::SquareCap, Qt::BevelJoin), brush, false};
  }
  Look look{mapConfig->getDrawPen(type), isArea ? mapConfig->getDrawBrush(type) : QBrush(Qt::NoBrush), false};
  if (type == int(MapElementType::Lake))
    look.brush.setStyle(Qt::SolidPattern);
  // A pen of exactly 4 pixels gets none.
  look.centreLine = type == int(MapElementType::Highway) && look.pen.widthF() > 4.0;
  return look;
}

QPen LineElement::centreLinePen()
{
  return QPen(QBrush(Qt::white), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

bool LineElement::drawMapElement(QPainter *painter)
{
  if (!isDrawn())
    return false;

  const QRect clip = paintedArea(painter);
  // Nothing of an element whose line stays beyond the clip lands in it.
  const Look look = this->look();
  // Answers true although nothing is painted: the result says that the element is shown, not that
  // it met the clip.
  if (painter->hasClipping() && !penReach(look.pen).intersects(clip))
    return true;

  // Set before drawOutline(), which fills a closed outline with the painter's brush.
  painter->setBrush(look.brush);
  drawOutline(painter, look.pen, clip, isArea);
  if (look.centreLine)
    drawOutline(painter, centreLinePen(), clip, false);
  return true;
}

void LineElement::printMapElement(QPainter *painter, bool)
{
  const int type = getTypeID();
  if (!mapConfig->isPrintBorder(type))
    return;

  painter->setPen(mapConfig->getPrintPen(type));
  const QPolygon mapped = mapMatrix->print(outline);

  // Only the polygon needs a brush; drawPolyline fills nothing.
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
