/*
 * Places a point on the map, paints it and builds the texts of its pop-up. Drawing has two steps:
 * placeOnMap turns the projected position into a widget position and stores it, then paintPlaced
 * and iconTopLeft read that stored position, so placing must come first. Villages and landmarks
 * are painted as rings, copied from ready pictures where the painter allows it, and the other
 * types as icons. Printing works from the projected position and leaves the stored widget position
 * alone. The text helpers return HTML fragments that the callers join and close.
 */
#include "elements/singlepoint.h"

#include "geo/altitude.h"
#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"

#include <QObject>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRect>

SinglePoint::SinglePoint() = default;

// Until the first placing, mapPosition holds the projected position and not widget pixels.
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
    // Overwrites the position of an earlier redraw, which would otherwise still look like a drawn
    // point.
    mapPosition = QPoint(NotDrawn, NotDrawn);
    return false;
  }
  mapPosition = mapMatrix->map(position);
  return true;
}

// Must name the same two types as the test in paintPlaced, where those return before icon() is
// called.
bool SinglePoint::paintsWithoutIcon() const
{
  return getTypeID() == int(MapElementType::Village) || getTypeID() == int(MapElementType::Landmark);
}

namespace {

// The ring of a village or landmark: 10 pixels across, both corners
// inclusive, around (x, y).
QRect ringAround(int x, int y)
{
  return QRect(QPoint(x - 5, y - 5), QPoint(x + 4, y + 4));
}

QPen ringPen(int type, int landmarkType)
{
  if (type == int(MapElementType::Village))
    return QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  // Landmark types 1 to 17 get a grey ring; any other value, 0 and 18 included, gets a white one.
  const QColor color =
    (landmarkType >= 1 && landmarkType <= 17) ? QColor(100, 100, 100) : QColor(255, 255, 255);
  return QPen(color, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The three rings drawn once into pictures of their own, their centre at
// (RingCentre, RingCentre). Their pens are opaque and not antialiased, so a
// picture put over a raster picture at a whole pixel sets the same pixels as
// drawing the ring there. Made at first use, by whichever thread comes
// first.
constexpr int RingCentre = 12;

struct RingPictures
{
  QImage village;
  QImage darkLandmark;
  QImage lightLandmark;
};

QImage drawnRing(const QPen &pen)
{
  // 24 pixels square: the ring's rectangle covers 7 to 16, which leaves room around it for the
  // outer half of the pen.
  QImage picture(2 * RingCentre, 2 * RingCentre, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined content; the clear pixels let the map show through around and
  // inside the ring.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(ringAround(RingCentre, RingCentre));
  return picture;
}

const RingPictures &ringPictures()
{
  // Landmark types 1 and 0 are samples, one from each side of the colour choice in ringPen. C++
  // initialises a local static once, even when several threads arrive together.
  static const RingPictures pictures{drawnRing(ringPen(int(MapElementType::Village), 0)),
                                     drawnRing(ringPen(int(MapElementType::Landmark), 1)),
                                     drawnRing(ringPen(int(MapElementType::Landmark), 0))};
  return pictures;
}

} // namespace

// Does not test visibility itself: call it only after placeOnMap returned true for the current
// matrix.
void SinglePoint::paintPlaced(QPainter *painter) const
{
  const int x = mapPosition.x();
  const int y = mapPosition.y();
  const int type = getTypeID();

  if (type == int(MapElementType::Village) || type == int(MapElementType::Landmark)) {
    // The picture replaces the drawn ring only if it lands pixel for pixel. A transform could
    // scale or shift it, antialiasing would give the drawn ring other edges, and opacity or
    // another composition mode would change how it blends. In all these cases the ring is drawn
    // directly.
    const bool pictureServes = painter->paintEngine() != nullptr &&
                               painter->paintEngine()->type() == QPaintEngine::Raster &&
                               painter->transform().isIdentity() && painter->opacity() == 1.0 &&
                               painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                               !painter->testRenderHint(QPainter::Antialiasing);
    const QPen pen = ringPen(type, landmarkType);
    if (pictureServes) {
      const RingPictures &rings = ringPictures();
      // Picks the landmark picture by the pen's colour, so the range of landmark types is written
      // only in ringPen. A change of the white there must be made here too.
      const QImage &picture = type == int(MapElementType::Village)
                                ? rings.village
                                : (pen.color() == QColor(255, 255, 255) ? rings.lightLandmark : rings.darkLandmark);
      // Puts the picture's centre on the point: for x = 100 it starts at 88, and its ring covers
      // 95 to 104 as ringAround(100, y) does.
      painter->drawImage(QPoint(x - RingCentre, y - RingCentre), picture);
    } else {
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      painter->drawEllipse(ringAround(x, y));
    }
    return;
  }

  const QPixmap picture = icon();
  painter->drawPixmap(iconTopLeft(picture.size()), picture);
}

QPixmap SinglePoint::icon() const
{
  return mapConfig->getPixmap(getTypeID(), true);
}

QPointF SinglePoint::iconTopLeft(const QSize &iconSize) const
{
  const int type = getTypeID();
  const int w = iconSize.width();
  const int h = iconSize.height();
  // Turnpoints and thermals stand on the point, the others are centred.
  const bool standing = type == int(MapElementType::Turnpoint) || type == int(MapElementType::Thermal);
  // A 16 by 16 icon at (100, 100) starts at (92, 92) when centred and at (92, 84) when standing,
  // its lower edge at the point. Halves are whole numbers, so a width of 15 shifts by 7.
  const int dy = standing ? h : h / 2;
  return QPointF(mapPosition.x() - w / 2, mapPosition.y() - dy);
}

void SinglePoint::printMapElement(QPainter *painter, bool /*labels*/)
{
  if (!isVisible())
    return;

  // Visibility is judged by the map view, but the position comes from the matrix's print mapping.
  // The ring is the same for every type that does not override this method.
  const QPoint p = mapMatrix->print(position);
  painter->setPen(QPen(QColor(0, 50, 50), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter->setBrush(Qt::NoBrush);
  painter->drawEllipse(QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + 4, p.y() + 4)));
}

QString SinglePoint::elevationText() const
{
  // The unit is static state, switched here to get both texts and then set back; leaving in
  // between would keep the wrong unit for later altitude texts.
  const int saved = Altitude::altitudeUnit;
  Altitude::altitudeUnit = Altitude::Meters;
  const QString meters = Altitude::getText(elevation, true, 0);
  Altitude::altitudeUnit = Altitude::Feet;
  const QString feet = Altitude::getText(elevation, true, 0);
  Altitude::altitudeUnit = saved;

  // Flight level counts as a feet unit here; every other unit puts metres first.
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

// The opening bracket comes from whichever part is first: "AB" and "DE" give " (AB, DE)", a
// country alone " (DE)", a code alone " (AB)".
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
