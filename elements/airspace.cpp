/*
 * Holds an airspace's outline and vertical limits, draws and describes it, and grades how close a
 * flight is to it vertically. The constructors take feet or flight levels and store metres; the
 * type kept beside each limit later selects both its wording and the flight altitude it is
 * compared with. Painting starts from look(): paintedReach() is to run first and keep the dashes,
 * then drawRegion() paints with the same pen. The outline itself stays in map coordinates and is
 * projected with the shared mapMatrix when shownRegion() is asked for.
 */
#include "elements/airspace.h"

#include "elements/airspacewarningdistance.h"
#include "elements/altitudecollection.h"
#include "geo/mapmatrix.h"
#include "geo/rounding.h"
#include "looks/mapconfig.h"

#include <QBrush>
#include <QObject>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRect>

#include <cmath>

namespace {

// Upper limit of an unlimited airspace, in metres.
constexpr double UnlimitedMeters = 99999.0;

// A limit value in feet (flight level number for FL) turned into metres.
double limitToMeters(float value, int type)
{
  // Feet become metres at 0.3048: 3500 ft give 1066.8 m, and FL 65 gives 65 * 100 * 0.3048 =
  // 1981.2 m. Unlimited ignores the value, and a type not listed gives 0 m.
  switch (type) {
  case AirspaceLimitType::MSL:
  case AirspaceLimitType::GND:
  case AirspaceLimitType::STD:
    return double(value) * 0.3048;
  case AirspaceLimitType::FL:
    return double(value) * 100.0 * 0.3048;
  case AirspaceLimitType::Unlimited:
    return UnlimitedMeters;
  default:
    return 0.0;
  }
}

// A length rounded to whole units, ties to even; limits beyond the int range
// (a damaged file) stop at its ends.
int roundEven(double value)
{
  return roundToInt(value);
}

// Whether the opaque outline overwrites every pixel of the same outline drawn
// translucently before it: an opaque solid pen, aliased, composed over a
// raster picture. The translucent fill can then leave the outline out: the
// same pixels with half the stroking.
bool outlineHidesItself(const QPainter *painter, const QPen &pen)
{
  return pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern &&
         pen.color().alpha() == 255 && !painter->testRenderHint(QPainter::Antialiasing) &&
         painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter->paintEngine() != nullptr &&
         painter->paintEngine()->type() == QPaintEngine::Raster;
}

} // namespace

Airspace::Airspace()
{
  isArea = true;
}

Airspace::Airspace(const QString &name, int typeID, const QPolygon &outline, float upperValue,
                   int upperType, float lowerValue, int lowerType, int airspaceId,
                   const QString &country)
  : LineElement(name, typeID, outline, false, 0, country),
    lowerLimitType(lowerType),
    upperLimitType(upperType),
    airspaceId(airspaceId)
{
  isArea = true;
  lowerLimit.setMeters(limitToMeters(lowerValue, lowerType));
  upperLimit.setMeters(limitToMeters(upperValue, upperType));
  outlinePath.addPolygon(QPolygonF(outline));
  // addPolygon() leaves the subpath open; without this the edge from the last point back to the
  // first would be missing from outlines that do not repeat their first point.
  outlinePath.closeSubpath();
}

// The constructor called here converts from feet again, so an FL limit has to arrive as its level
// number: 65 ft comes out as FL 65, 1981.2 m. A limit of type NotSet comes out as 0 m.
Airspace::Airspace(const Airspace *other)
  : Airspace(other->getName(), other->getTypeID(), other->outline,
             float(other->upperLimit.getFeet()), other->upperLimitType,
             float(other->lowerLimit.getFeet()), other->lowerLimitType, other->airspaceId,
             other->getCountry())
{
}

Airspace::~Airspace() = default;

QString Airspace::getTypeName(int typeID)
{
  switch (typeID) {
  case int(MapElementType::AirA):
    return QObject::tr("AS-A");
  case int(MapElementType::AirB):
    return QObject::tr("AS-B");
  case int(MapElementType::AirC):
    return QObject::tr("AS-C");
  case int(MapElementType::AirD):
    return QObject::tr("AS-D");
  case int(MapElementType::AirELow):
    return QObject::tr("AS-E (low)");
  case int(MapElementType::AirE):
    return QObject::tr("AS-E");
  case int(MapElementType::AirF):
    return QObject::tr("AS-F");
  case int(MapElementType::AirG):
    return QObject::tr("AS-G");
  case int(MapElementType::ControlC):
    return QObject::tr("CTR-C");
  case int(MapElementType::ControlD):
    return QObject::tr("CTR-D");
  case int(MapElementType::Danger):
    return QObject::tr("Danger");
  case int(MapElementType::LowFlight):
    return QObject::tr("Low Flight");
  case int(MapElementType::Restricted):
    return QObject::tr("Restricted");
  case int(MapElementType::Tmz):
    return QObject::tr("TMZ");
  case int(MapElementType::GliderSector):
    return QObject::tr("Glider Sector");
  case int(MapElementType::Prohibited):
    return QObject::tr("Prohibited");
  case int(MapElementType::WaveWindow):
    return QObject::tr("Wave Window");
  case int(MapElementType::AirFIR):
    return QObject::tr("AS-FIR");
  case int(MapElementType::Rmz):
    return QObject::tr("RMZ");
  default:
    // Unlike the other names this one is markup, so getInfoText() must not escape the type name.
    return "<B><EM>" + QObject::tr("unknown AS") + "</EM></B>";
  }
}

QString Airspace::lowerLimitText() const
{
  const QString value = lowerLimit.getText(true, 0);
  switch (lowerLimitType) {
  case AirspaceLimitType::MSL:
    return value + " MSL";
  case AirspaceLimitType::GND:
    return lowerLimit.getMeters() == 0.0 ? QString("GND") : value + " GND";
  case AirspaceLimitType::FL:
    // The level is won back from metres: 1981.2 m are 6500 ft, and 6500 / 100 gives FL 65.
    // Rounding absorbs what the conversion there and back loses.
    return QString("FL %1 (%2)").arg(roundEven(lowerLimit.getFeet() / 100.0)).arg(value);
  case AirspaceLimitType::STD:
    return value + " STD";
  case AirspaceLimitType::Unlimited:
    return QObject::tr("Unlimited");
  default:
    return QString();
  }
}

QString Airspace::upperLimitText() const
{
  const QString value = upperLimit.getText(true, 0);
  switch (upperLimitType) {
  case AirspaceLimitType::MSL:
    if (upperLimit.getMeters() >= UnlimitedMeters)
      return QObject::tr("Unlimited");
    return value + " MSL";
  case AirspaceLimitType::GND:
    return value + " GND";
  case AirspaceLimitType::FL:
    return QString("FL %1 (%2)").arg(roundEven(upperLimit.getFeet() / 100.0)).arg(value);
  case AirspaceLimitType::STD:
    return value + " STD";
  case AirspaceLimitType::Unlimited:
    return QObject::tr("Unlimited");
  default:
    return QString();
  }
}

QString Airspace::getInfoText(bool longForm) const
{
  const QString limits = lowerLimitText() + " / " + upperLimitText();
  if (!longForm)
    return limits;

  // The name comes from an airspace file: escaped, so it cannot add markup.
  return getTypeName(getTypeID()) + " " + getName().toHtmlEscaped() + "<BR>" +
         "<FONT SIZE=-1>" + limits + "</FONT>";
}

Airspace::Look Airspace::look() const
{
  const int type = getTypeID();
  Look look{mapConfig->getDrawPen(type), mapConfig->getDrawBrush(type), 1.0};
  look.pen.setJoinStyle(Qt::RoundJoin);
  if (look.fill.style() != Qt::SolidPattern)
    return look;
  const int opacity = mapConfig->getAsOpacity(type);
  // Only a limit given as a flight level can count as high; 25000 ft MSL does not. Rounding keeps
  // FL 200 high even if its 6096 m convert back to a hair under 20000 ft.
  const bool high = upperLimitType == AirspaceLimitType::FL && roundEven(upperLimit.getFeet() / 100.0) >= 200;
  if (high || opacity <= 0 || opacity > 100)
    look.fill = QBrush(Qt::NoBrush);
  else
    look.fillOpacity = opacity / 100.0;
  return look;
}

QRect Airspace::paintedReach() const
{
  const QPen pen = look().pen;
  const QRect reach = penReach(pen);
  if (!reach.isNull())
    keepDashes(pen, true);
  return reach;
}

void Airspace::drawRegion(QPainter *painter, const QRect &clipRect)
{
  if (!mapConfig->isBorder(getTypeID()) || !isVisible())
    return;
  const Look look = this->look();
  // An outline whose pen stays beyond the clip paints nothing in it.
  if (!penReach(look.pen).intersects(clipRect))
    return;
  // Clip and brush are not put back at the end; whoever paints next with this painter has to set
  // its own.
  painter->setClipRect(clipRect, Qt::ReplaceClip);
  const QRect clip = clipRect.intersected(deviceRect(painter));
  if (look.fill.style() == Qt::SolidPattern) {
    // The translucent fill under the opaque outline; an outline that
    // overwrites itself is left out of it.
    painter->setOpacity(look.fillOpacity);
    painter->setBrush(look.fill);
    drawOutline(painter, outlineHidesItself(painter, look.pen) ? QPen(Qt::NoPen) : look.pen, clip, true);
    // Opacity and brush stay on the painter until changed; the outline drawn last has to be opaque
    // and must not fill the area a second time.
    painter->setOpacity(1.0);
    painter->setBrush(Qt::NoBrush);
  } else {
    painter->setBrush(look.fill);
  }
  drawOutline(painter, look.pen, clip, true);
}

QPainterPath Airspace::createRegion() const
{
  return shownRegion().path();
}

OutlineRegion Airspace::shownRegion() const
{
  return OutlineRegion(projection.pixels(*mapMatrix, outline));
}

// Each limit is compared with the altitude its own type refers to, so a and c can be different
// measures, such as a height above ground and a standard altitude.
AirspaceConflict Airspace::checkConflict(const AltitudeCollection &altitudes,
                                         const AirspaceWarningDistance &distances) const
{
  const double lower = lowerLimit.getMeters();
  const double upper = upperLimit.getMeters();

  // a: the flight's altitude against the lower limit.
  double a = 0.0;
  switch (lowerLimitType) {
  case AirspaceLimitType::NotSet:
    a = 0.0;
    break;
  case AirspaceLimitType::MSL:
    a = altitudes.mslAltitude.getMeters();
    break;
  // The ground allowance is added here and subtracted for an upper GND limit, which widens the
  // airspace both ways: at 280 m above ground with an allowance of 30 m, a is 310 and a lower
  // limit of 300 m is met.
  case AirspaceLimitType::GND:
    // On the ground counts as above a ground-based limit.
    a = lower == 0.0 ? 1.0
                     : altitudes.heightAboveGround.getMeters() +
                         altitudes.groundAllowance.getMeters();
    break;
  case AirspaceLimitType::FL:
  case AirspaceLimitType::STD:
    a = altitudes.standardAltitude.getMeters();
    break;
  case AirspaceLimitType::Unlimited:
    return AirspaceConflict::NoConflict;
  default:
    a = 0.0;
    break;
  }

  // c: the flight's altitude against the upper limit.
  double c = 0.0;
  switch (upperLimitType) {
  case AirspaceLimitType::NotSet:
    // With the 0 m the constructor stores for an unset upper limit, the flight counts as 100 km
    // above it: NoConflict, unless a warning distance reaches that far.
    c = 100000.0;
    break;
  case AirspaceLimitType::MSL:
    c = altitudes.mslAltitude.getMeters();
    break;
  case AirspaceLimitType::GND:
    c = altitudes.heightAboveGround.getMeters() - altitudes.groundAllowance.getMeters();
    break;
  case AirspaceLimitType::FL:
  case AirspaceLimitType::STD:
    c = altitudes.standardAltitude.getMeters();
    break;
  case AirspaceLimitType::Unlimited:
    c = upper - 1.0;
    break;
  default:
    c = 0.0;
    break;
  }

  const double aboveNear = distances.aboveNear.getMeters();
  const double aboveVeryNear = distances.aboveVeryNear.getMeters();
  const double belowNear = distances.belowNear.getMeters();
  const double belowVeryNear = distances.belowVeryNear.getMeters();

  if (a >= lower && c <= upper)
    return AirspaceConflict::Inside;
  // The bands widen from test to test, so their order matters. With limits of 1000 and 2000 m and
  // distances below of 100 and 200 m, 950 m is VeryNearBelow, 850 m is NearBelow and 790 m is
  // NoConflict.
  if (a >= lower - belowVeryNear && c <= upper + aboveVeryNear)
    return a < lower ? AirspaceConflict::VeryNearBelow : AirspaceConflict::VeryNearAbove;
  // The outer upper edge is exclusive, unlike the others: with an upper limit of 2000 m and
  // aboveNear at 200 m, exactly 2200 m no longer counts as near.
  if (a >= lower - belowNear && c < upper + aboveNear)
    return a < lower - belowVeryNear ? AirspaceConflict::NearBelow : AirspaceConflict::NearAbove;
  return AirspaceConflict::NoConflict;
}

AirspaceConflict Airspace::checkConflict(const AltitudeCollection *altitudes,
                                         const AirspaceWarningDistance *distances) const
{
  if (!altitudes || !distances)
    return AirspaceConflict::NoConflict;
  return checkConflict(*altitudes, *distances);
}

bool Airspace::operator<(const Airspace &other) const
{
  // Whole metres decide: 999.8 and 1000.2 both round to 1000, so the lower limits settle the
  // order. Rounding each side first keeps the ordering consistent for sorting, which a tolerance
  // on the difference would not.
  const int u = roundEven(upperLimit.getMeters());
  const int o = roundEven(other.upperLimit.getMeters());
  if (u != o)
    return u < o;
  return roundEven(lowerLimit.getMeters()) < roundEven(other.lowerLimit.getMeters());
}

bool Airspace::operator==(const Airspace &other) const
{
  // Limits and outline do not count: two sectors of the same name and type are equal, though
  // operator< may still order them.
  return getName() == other.getName() && getTypeID() == other.getTypeID();
}
