/*
 * Draws a landing site on the screen map and on the printed map, and describes it as HTML. Both
 * drawing methods give up on an invisible site and then project the same map position,
 * drawMapElement() with mapMatrix->map() and printMapElement() with mapMatrix->print(). On screen
 * the symbol is a pixmap from mapConfig and its pixel is stored in mapPosition; in print it is
 * built from pen strokes and mapPosition is left alone. Runways and frequencies are read afresh at
 * each call, so direct changes to these fields show the next time.
 */
#include "elements/airfield.h"

#include "base/logcategories.h"
#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"

#include <QDebug>
#include <QFont>
#include <QObject>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygon>
#include <QRect>

namespace {

// Frames of the rotated icon strip: frame k is turned k * 10 degrees.
constexpr int StripFrames = 18;
// Frame of an east-west runway, used when the airfield has none.
constexpr int FrameWithoutRunway = 9;

// The rectangle from (x1, y1) to (x2, y2), both corners inclusive.
QRect corners(int x1, int y1, int x2, int y2)
{
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// Four strokes from 10 to 16 units off the centre, starting at the rim of the airport circle. They
// take the painter's current pen, so the caller runs this once per pen.
void drawTicks(QPainter *painter, int x, int y)
{
  painter->drawLine(x, y - 16, x, y - 10);
  painter->drawLine(x, y + 16, x, y + 10);
  painter->drawLine(x - 16, y, x - 10, y);
  painter->drawLine(x + 16, y, x + 10, y);
}

} // namespace

Airfield::Airfield() = default;

// The base class takes comment before country, the reverse of the order here; both are strings, so
// a swap would compile unnoticed.
Airfield::Airfield(const QString &name, const QString &icao, const QString &shortName,
                   int typeID, const WGSPoint &wgsPosition, const QPoint &position,
                   float elevation, float frequency, const QString &country,
                   const QString &comment, bool winch, bool /*unusedFlag1*/,
                   bool /*unusedFlag2*/, float atisFrequency)
  : SinglePoint(name, shortName, typeID, wgsPosition, position, elevation, comment, country, 0,
                0),
    icao(icao),
    frequency(frequency),
    atisFrequency(atisFrequency),
    winch(winch)
{
}

Airfield::~Airfield() = default;

Runway *Airfield::getRunway(int index)
{
  if (index < 0 || index >= runways.size())
    return nullptr;
  // The pointer leads into the list itself and is good only until runways is resized or replaced.
  // The non-const access first detaches a shared list, so a change does not reach copies of this
  // airfield.
  return &runways[index];
}

bool Airfield::drawMapElement(QPainter *painter)
{
  if (!isVisible()) {
    // Otherwise mapPosition would keep the pixel of an earlier drawing.
    mapPosition = QPoint(NotDrawn, NotDrawn);
    return false;
  }

  mapPosition = mapMatrix->map(position);
  const int x = mapPosition.x();
  const int y = mapPosition.y();
  const int type = getTypeID();

  if (MapConfig::isRotatable(type)) {
    const QPixmap strip = mapConfig->getPixmapRotatable(type, winch);
    // The frames are square and lie side by side, so the strip's height is also the width of one
    // frame.
    const int h = strip.height();
    // Runway designators are tens of degrees; 9 and 27 share a frame.
    const int frame =
      runways.isEmpty() ? FrameWithoutRunway : int(runways.first().heading.first) % StripFrames;
    // With h = 32 and runway 27 the frame is 27 % 18 = 9: the source square starts at 288, and it
    // is centred by starting 16 pixels left of and above the point.
    painter->drawPixmap(QPoint(x - h / 2, y - h / 2), strip, QRect(frame * h, 0, h, h));
    return true;
  }

  const QPixmap icon = mapConfig->getPixmap(type, true);
  const int w = icon.width();
  const int h = icon.height();
  // Outlandings stand on the point, the others are centred.
  const int dy = type == int(MapElementType::Outlanding) ? h : h / 2;
  painter->drawPixmap(QPointF(x - w / 2, y - dy), icon);
  return true;
}

void Airfield::printMapElement(QPainter *painter, bool labels)
{
  if (!isVisible())
    return;

  const QPoint p = mapMatrix->print(position);
  const int x = p.x();
  const int y = p.y();
  const int type = getTypeID();

  const QFont labelFont("helvetica", 10, QFont::Normal);
  painter->setPen(QPen(Qt::black, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  // The painter keeps its state between calls: AmbHeliport below ends with a solid black brush,
  // which would fill the circles of the next symbol.
  painter->setBrush(Qt::NoBrush);
  painter->setFont(labelFont);

  // Drawn beneath black3, the 7 wide white stroke leaves a white rim of (7 - 3) / 2 = 2 units on
  // each side.
  const QPen halo(Qt::white, 7.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  const QPen black3(Qt::black, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  const QPen black1(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);

  // Both corners count, so the box is 20 by 20: for x = 100 it runs from 90 to 109.
  const QRect largeCircle = corners(x - 10, y - 10, x + 9, y + 9);
  const QRect smallCircle = corners(x - 5, y - 5, x + 4, y + 4);

  int labelOffset = 20;
  bool hasLabel = true;

  switch (type) {
  case int(MapElementType::IntAirport):
  case int(MapElementType::Airport):
    // The whole symbol is drawn in white before any of it in black; finishing it part by part
    // would let a later halo cut into black strokes already there.
    for (const QPen &pen : {halo, black3}) {
      painter->setPen(pen);
      drawTicks(painter, x, y);
      painter->drawEllipse(largeCircle);
    }
    break;
  case int(MapElementType::MilAirport):
    painter->setPen(halo);
    painter->drawEllipse(largeCircle);
    painter->drawEllipse(smallCircle);
    painter->setPen(black3);
    painter->drawEllipse(largeCircle);
    painter->setPen(black1);
    painter->drawEllipse(smallCircle);
    break;
  case int(MapElementType::CivMilAirport):
    for (const QPen &pen : {halo, black3}) {
      painter->setPen(pen);
      drawTicks(painter, x, y);
      painter->drawEllipse(largeCircle);
      painter->drawEllipse(smallCircle);
    }
    break;
  case int(MapElementType::Airfield):
    labelOffset = 22;
    for (const QPen &pen : {halo, black3}) {
      painter->setPen(pen);
      painter->drawEllipse(corners(x - 11, y - 11, x + 10, y + 10));
      painter->drawLine(x - 18, y, x + 18, y);
    }
    break;
  case int(MapElementType::ClosedAirfield):
    qCDebug(lcMap) << "ClosedAirfield";
    hasLabel = false;
    break;
  case int(MapElementType::CivHeliport):
    hasLabel = false;
    painter->setPen(QPen(Qt::white, 5.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawEllipse(largeCircle);
    painter->setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawEllipse(largeCircle);
    painter->setFont(QFont("helvetica", 13, QFont::Bold));
    painter->drawText(x - 5, y + 5, "H");
    break;
  case int(MapElementType::MilHeliport):
    hasLabel = false;
    painter->setPen(QPen(Qt::white, 5.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawEllipse(corners(x - 11, y - 11, x + 10, y + 10));
    painter->drawEllipse(corners(x - 5, y - 5, x + 5, y + 5));
    painter->setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawEllipse(corners(x - 11, y - 11, x + 10, y + 10));
    painter->setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawEllipse(corners(x - 7, y - 7, x + 6, y + 6));
    painter->setFont(QFont("helvetica", 9, QFont::Bold));
    painter->drawText(x - 3, y + 3, "H");
    break;
  case int(MapElementType::AmbHeliport):
    hasLabel = false;
    painter->setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Filled squares replace the halo strokes here: 18 by 18 in white under 14 by 14 in black
    // leaves a rim of 2 units.
    painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter->drawRect(corners(x - 9, y - 9, x + 8, y + 8));
    painter->setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter->drawRect(corners(x - 7, y - 7, x + 6, y + 6));
    painter->setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setFont(QFont("helvetica", 13, QFont::Bold));
    painter->drawText(x - 5, y + 5, "H");
    break;
  case int(MapElementType::Gliderfield): {
    hasLabel = false;
    const QPolygon wing({QPoint(x - 20, y + 2), QPoint(x - 10, y - 6), QPoint(x, y + 2),
                         QPoint(x + 10, y - 6), QPoint(x + 20, y + 2)});
    painter->setBrush(Qt::NoBrush);
    for (const QPen &pen : {halo, black3}) {
      painter->setPen(pen);
      painter->drawEllipse(largeCircle);
    }
    // The circle is complete in both pens before the wing begins, so the white rim of the wing
    // interrupts the circle where they cross.
    for (const QPen &pen : {halo, black3}) {
      painter->setPen(pen);
      painter->drawPolyline(wing);
    }
    if (labels) {
      painter->setFont(QFont("helvetica", 10, QFont::Bold));
      painter->drawText(x - 15, y + 24, getName());
      const QString freq = frequency > 0 ? QString("%1").arg(double(frequency), 0, 'f', 3)
                                         : QString();
      painter->drawText(x - 15, y + 34, freq);
    }
    break;
  }
  // Types without a symbol here leave hasLabel true, so their name is still printed when labels
  // are wanted.
  default:
    break;
  }

  if (labels && hasLabel) {
    painter->setPen(black3);
    painter->setFont(labelFont);
    painter->drawText(x - 10, y + labelOffset + 4, getName());
  }
}

QString Airfield::getInfoString()
{
  QString text = infoTitleStart(winch) + infoBracket(icao, getCountry()) + " " +
                 typeIdToText(getTypeID(), QObject::tr("(unknown object)")) + "</b></center>" +
                 "<table cellpadding=5 width=100%>";

  for (const Runway &runway : runways) {
    // Headings are padded to two digits: 9 and 27 read "09/27".
    text += "<tr><td>" + QObject::tr("Runway: ") + "</td><td>" +
            QString("<b>%1/%2</b>")
              .arg(uint(runway.heading.first), 2, 10, QChar('0'))
              .arg(uint(runway.heading.second), 2, 10, QChar('0')) +
            " (" + Runway::surfaceIdToText(runway.surface, QString()) + ")" + "</td><td>" +
            QObject::tr("Length:") + "</td><td><b>" +
            QString("%1 m").arg(double(runway.length), 0, 'g', 6) + "</b></td></tr>";
  }

  text += "<tr><td>" + QObject::tr("Frequency:") + "</td><td>";
  if (frequency > 0)
    text += "<b>" + QString("%1").arg(double(frequency), 0, 'f', 3) + " " + QObject::tr("MHz") +
            "</b></td>";
  else
    text += "<b>" + QObject::tr("unknown") + "</b></td>";

  // Second half of the row that the frequency opened; the row is closed here, so the two parts
  // have to stay together and in this order.
  text += "<td>" + QObject::tr("Elevation:") + "</td><td><b>" + elevationText() +
          "</b></td></tr>";

  if (!comment.isEmpty())
    text += "<tr><td>" + QObject::tr("Comment:") + "</td><td colspan=\"3\">" +
            comment.toHtmlEscaped() + "</td></tr>";

  text += "</table></html>";
  return text;
}
