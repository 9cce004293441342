#include "elements/singlepoint.h"

#include "geo/altitude.h"
#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"

#include <QObject>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRect>

SinglePoint::SinglePoint() = default;

SinglePoint::SinglePoint(const QString &name, const QString &shortName, int typeID,
                         const WGSPoint &wgsPosition, const QPoint &position, float elevation,
                         const QString &comment, const QString &country,
                         unsigned short sectionID, int landmarkType)
  : BaseMapElement(name, typeID, sectionID, country),
    wgsPosition(wgsPosition),
    position(position),
    shortName(shortName),
    mapPosition(position),
    elevation(elevation),
    landmarkType(landmarkType),
    comment(comment)
{
}

SinglePoint::~SinglePoint() = default;

bool SinglePoint::isVisible() const
{
  return mapMatrix->isVisible(position);
}

bool SinglePoint::drawMapElement(QPainter *painter)
{
  if (!placeOnMap())
    return false;
  paintPlaced(painter);
  return true;
}

bool SinglePoint::placeOnMap()
{
  if (!isVisible()) {
    mapPosition = QPoint(NotDrawn, NotDrawn);
    return false;
  }
  mapPosition = mapMatrix->map(position);
  return true;
}

bool SinglePoint::paintsWithoutIcon() const
{
  return getTypeID() == int(MapElementType::Village) || getTypeID() == int(MapElementType::Landmark);
}

void SinglePoint::paintPlaced(QPainter *painter) const
{
  const int x = mapPosition.x();
  const int y = mapPosition.y();

  painter->setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

  // A ring 10 pixels across, both corners inclusive.
  const QRect ring(QPoint(x - 5, y - 5), QPoint(x + 4, y + 4));

  switch (getTypeID()) {
  case int(MapElementType::Village):
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ring);
    break;
  case int(MapElementType::Landmark): {
    const QColor color =
      (landmarkType >= 1 && landmarkType <= 17) ? QColor(100, 100, 100) : QColor(255, 255, 255);
    painter->setPen(QPen(color, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ring);
    break;
  }
  default: {
    const QPixmap icon = mapConfig->getPixmap(getTypeID(), true);
    const int w = icon.width();
    const int h = icon.height();
    // Turnpoints and thermals stand on the point, the others are centred.
    const bool standing = getTypeID() == int(MapElementType::Turnpoint) ||
                          getTypeID() == int(MapElementType::Thermal);
    const int dy = standing ? h : h / 2;
    painter->drawPixmap(QPointF(x - w / 2, y - dy), icon);
    break;
  }
  }
}

void SinglePoint::printMapElement(QPainter *painter, bool /*labels*/)
{
  if (!isVisible())
    return;

  const QPoint p = mapMatrix->print(position);
  painter->setPen(QPen(QColor(0, 50, 50), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter->setBrush(Qt::NoBrush);
  painter->drawEllipse(QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + 4, p.y() + 4)));
}

QString SinglePoint::elevationText() const
{
  const int saved = Altitude::altitudeUnit;
  Altitude::altitudeUnit = Altitude::Meters;
  const QString meters = Altitude::getText(elevation, true, 0);
  Altitude::altitudeUnit = Altitude::Feet;
  const QString feet = Altitude::getText(elevation, true, 0);
  Altitude::altitudeUnit = saved;

  if (saved == Altitude::Feet || saved == Altitude::FlightLevel)
    return feet + " / " + meters;
  return meters + " / " + feet;
}

QString SinglePoint::infoTitleStart(bool hasWinch) const
{
  // Names come from downloaded files: escaped, so that they cannot add
  // markup or pictures to the pop-up.
  return "<html><center><b><IMG SRC=" + MapConfig::getIconPath() + "/" +
         MapConfig::getPixmapName(getTypeID(), hasWinch, false) + "> " +
         getName().toHtmlEscaped();
}

QString SinglePoint::infoBracket(const QString &code, const QString &country)
{
  QString text;
  if (!code.isEmpty())
    text += " (" + code.toHtmlEscaped();
  if (!country.isEmpty()) {
    text += code.isEmpty() ? " (" : ", ";
    text += country.toHtmlEscaped() + ")";
  } else if (!code.isEmpty()) {
    text += ")";
  }
  return text;
}

QString SinglePoint::getInfoString()
{
  return infoTitleStart(false) + infoBracket(QString(), getCountry()) + " " +
         typeIdToText(getTypeID(), QObject::tr("(unknown object)")) + "</b></center>" +
         "<table cellpadding=5 width=100%>" + "<tr><td>" + QObject::tr("Elevation:") +
         "</td><td><b>" + elevationText() + "</b></td></tr>" + "</table></html>";
}
