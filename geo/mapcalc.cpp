/*
 * Calculates distances, courses, angles and map tiles on a sphere and turns times and positions
 * into text. Positions come in as integer units and become radians through k; trueCourse and
 * destinationPoint take radians directly. The distance overloads end in haversineDistance, and the
 * wrapping helpers share normalize or its integer counterpart. The functions keep no state of
 * their own, but mapBearing, and bisectorOfBearings through it, read the global map matrix and so
 * depend on the view last built.
 */
#include "geo/mapcalc.h"

#include "geo/rounding.h"

#include "elements/waypoint.h"
#include "records/flightpoint.h"
#include "geo/mapmatrix.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;
constexpr double earthRadius = 6371000.0;
// Position units to radians.
constexpr double k = pi / 108000000.0;
// One arc-minute on the 6371 km sphere, metres.
constexpr double meterPerMinute = 1853.2487774093122;

// Into [0, period); the remainder of fmod is exact, so this equals adding or
// subtracting the period step by step, without looping on huge values.
double normalize(double value, double period)
{
  value = std::fmod(value, period);
  // fmod keeps the sign of its first argument: -90 with period 360 stays -90 and becomes 270 here.
  if (value < 0.0)
    value += period;
  // A tiny negative value plus the period can round to the period itself, which must read 0 to
  // keep the range half open.
  if (value >= period)
    value -= period;
  return value;
}

} // namespace

double haversineDistance(double lat1, double lon1, double lat2, double lon2)
{
  // Half-angle sines keep their precision for close positions, where the cosine of the angle is
  // almost 1. One degree of latitude is 600000 units, or 0.0174533 radians, and gives 111.19 km.
  const double sinLat = std::sin(k * (lat1 - lat2) / 2.0);
  const double sinLon = std::sin(k * (lon1 - lon2) / 2.0);
  const double a = sinLat * sinLat + std::cos(k * lat1) * std::cos(k * lat2) * sinLon * sinLon;
  return earthRadius * 2.0 * std::asin(std::sqrt(a)) / 1000.0;
}

double distance(const Waypoint *wp1, const Waypoint *wp2)
{
  return haversineDistance(wp1->position.lat(), wp1->position.lon(), wp2->position.lat(),
                           wp2->position.lon());
}

double distance(const Waypoint *wp, const FlightPoint *fix)
{
  return haversineDistance(wp->position.lat(), wp->position.lon(), fix->position.lat(),
                           fix->position.lon());
}

double distance(const FlightPoint *fix1, const FlightPoint *fix2)
{
  return haversineDistance(fix1->position.lat(), fix1->position.lon(), fix2->position.lat(),
                           fix2->position.lon());
}

double distance(const WGSPoint *p1, const WGSPoint *p2)
{
  return haversineDistance(p1->lat(), p1->lon(), p2->lat(), p2->lon());
}

double flatDistance(double lat1, double lon1, double lat2, double lon2)
{
  // Pythagoras on two legs in radians; the cosine of the mean latitude shrinks the east-west leg,
  // to half its length at 60 degrees.
  const double angle =
      std::hypot(k * (lat1 - lat2), std::cos(k * (lat1 + lat2) / 2.0) * k * (lon1 - lon2));
  return earthRadius * angle / 1000.0;
}

double cosineLawDistance(double lat1, double lon1, double lat2, double lon2)
{
  const double angle = std::acos(std::sin(k * lat1) * std::sin(k * lat2) +
                                 std::cos(k * lat1) * std::cos(k * lat2) * std::cos(k * (lon1 - lon2)));
  return earthRadius * angle / 1000.0;
}

float computeSpeed(const FlightPoint &fix)
{
  if (fix.timeStep <= 0)
    return 0.0f;
  // The cast forces a floating-point division; 3.6 turns m/s into km/h, so 250 m in 10 s give 90.
  return float(double(fix.distanceStep) / fix.timeStep * 3.6);
}

double computeVario(const FlightPoint &fix)
{
  if (fix.timeStep <= 0)
    return 0.0;
  return double(fix.heightStep) / fix.timeStep;
}

float computeBearing(const FlightPoint &fix1, const FlightPoint &fix2)
{
  const int dLatUnits = fix2.position.lat() - fix1.position.lat();
  const int dLonUnits = fix2.position.lon() - fix1.position.lon();
  // Equal positions would divide 0 by 0 in the asin below.
  if (dLatUnits == 0 && dLonUnits == 0)
    return 0.0f;

  const float kf = float(k);
  const float meanLat = float((fix1.position.lat() + fix2.position.lat()) * 0.5) * kf;
  // 10000 units are one arc-minute, so both legs come out in metres.
  const float y = float(dLatUnits) * float(meterPerMinute) / 10000.0f;
  const float x = std::cos(meanLat) * float(dLonUnits) * float(meterPerMinute) / 10000.0f;
  // The angle from the north-south axis, 0 to pi/2 without a sign; the signs of the two
  // differences choose the quadrant below.
  const float alpha = std::asin(std::fabs(x) / std::hypot(y, x));

  const float pif = float(pi);
  if (dLonUnits >= 0 && dLatUnits >= 0)
    return alpha;
  if (dLonUnits > 0 && dLatUnits < 0)
    return pif - alpha;
  // Takes due south (pi + 0) and due west (pi + pi/2) as well as the quadrant between them.
  if (dLonUnits <= 0 && dLatUnits <= 0)
    return pif + alpha;
  return 2.0f * pif - alpha;
}

double polarAngle(double a, double b)
{
  // Close to the b axis the quotient b / a would grow without bound, so the answer is given
  // directly; the vector (0, 0) reads pi/2.
  if (a >= -0.001 && a <= 0.001)
    return b < 0.0 ? 1.5 * pi : 0.5 * pi;

  double angle = std::atan(b / a);
  // atan covers the half plane with positive a; the other half lies pi further. (-1, 1) gives
  // -pi/4 + pi = 3 pi/4.
  if (a < 0.0)
    angle += pi;
  if (angle < 0.0)
    angle += twoPi;
  else if (angle > twoPi)
    angle -= twoPi;
  return angle;
}

double courseDegrees(int lat1, int lon1, int lat2, int lon2)
{
  if (lat1 == lat2 && lon1 == lon2)
    return 0.0;
  // Not the angle on the grid of degrees, whose east-west degrees shrink
  // with the cosine of the latitude.
  constexpr double radians = pi / 108000000.0;
  // The arguments are in reverse order of travel: the course starts at the second position and
  // leads to the first.
  const double fromLat = lat2 * radians;
  const double toLat = lat1 * radians;
  const double east = (double(lon1) - lon2) * radians;
  const double course =
      std::atan2(std::sin(east) * std::cos(toLat),
                 std::cos(fromLat) * std::sin(toLat) - std::sin(fromLat) * std::cos(toLat) * std::cos(east));
  double degrees = course * 180.0 / pi;
  if (degrees < 0.0)
    degrees += 360.0;
  // A negative course very close to 0 can round to exactly 360 after the addition and must read 0.
  return degrees >= 360.0 ? 0.0 : degrees;
}

int roundedCourse(double degrees)
{
  // lround has no defined result for NaN or infinity.
  if (!std::isfinite(degrees))
    return 0;
  // fmod comes first so that a huge value fits into long. 359.6 rounds to 360 and ends as 0; -90.4
  // rounds to -90 and ends as 270.
  const long whole = std::lround(std::fmod(degrees, 360.0));
  return int(((whole % 360) + 360) % 360);
}

double angleFromSides(double a, double b, double c)
{
  const double arcA = a / 6371.0;
  const double arcB = b / 6371.0;
  const double arcC = c / 6371.0;
  const double sinA = std::sin(arcA);
  const double sinB = std::sin(arcB);
  // A side of length 0 (or half the circumference) leaves the angle open.
  if (std::fabs(sinA) < 1e-12 || std::fabs(sinB) < 1e-12)
    return 0.0;

  // The spherical law of cosines solved for the angle opposite side c, with the sides as arcs on
  // the sphere.
  const double x = (std::cos(arcC) - std::cos(arcA) * std::cos(arcB)) / sinA / sinB;
  // True for NaN alone, which clamp would pass on to acos.
  if (!(x == x))
    return 0.0;
  // Rounding can push x slightly past 1, where acos gives NaN. Short sides that cannot close also
  // end here: 1, 1 and 5 km clamp to -1 and give pi.
  return std::acos(std::clamp(x, -1.0, 1.0));
}

double trueCourse(double lat1, double lon1, double lat2, double lon2)
{
  const double theta =
      std::atan2(std::sin(lon1 - lon2) * std::cos(lat2),
                 std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(lon1 - lon2));
  // atan2 stays within pi on either side, so the sum lies between 0 and 2 pi. A second position
  // due north has theta 0 and returns pi.
  return std::fmod(theta, twoPi) + pi;
}

WGSPoint destinationPoint(double lat, double lon, double course, double distance)
{
  const double d = distance * 1000.0 / earthRadius;
  // The sine of the new latitude; it is used again below for the change of longitude.
  const double s = std::sin(lat) * std::cos(d) + std::cos(lat) * std::sin(d) * std::cos(course);
  const double lat2 = std::asin(std::clamp(s, -1.0, 1.0));
  const double delta =
      std::atan2(std::sin(course) * std::sin(d) * std::cos(lat), std::cos(d) - std::sin(lat) * s);
  // Changes the sign to east positive: lon 0 and delta 0.1 give pi - (pi - 0.1) = 0.1.
  const double lon2 = pi - std::fmod(lon - delta + pi, twoPi);
  return WGSPoint(truncToInt(lat2 * 108000000.0 / pi), truncToInt(lon2 * 108000000.0 / pi));
}

float mapBearing(int lat1, int lon1, int lat2, int lon2)
{
  if (globalMapMatrix == nullptr) {
    qWarning("mapBearing(): no map matrix");
    return 0.0f;
  }
  // Both positions become whole pixels first, so the bearing is coarse for close positions and
  // includes the rotation of the map.
  const QPoint p1 = globalMapMatrix->map(globalMapMatrix->wgsToMap(lat1, lon1));
  const QPoint p2 = globalMapMatrix->map(globalMapMatrix->wgsToMap(lat2, lon2));
  const double dx = p2.x() - p1.x();
  const double dy = p2.y() - p1.y();

  // No vertical difference: 3 pi/2 to the left, pi/2 to the right. Two positions on the same pixel
  // also read pi/2.
  if (dy >= -0.001 && dy <= 0.001)
    return dx < 0.0 ? 4.712389f : 1.5707964f;

  // Screen y grows downward, hence the minus sign. 10 pixels right and 10 down give -pi/4, plus pi
  // is 3 pi/4.
  double angle = std::atan(dx / -dy);
  if (dy > 0.0)
    angle += pi;
  if (angle < 0.0)
    angle += twoPi;
  else if (angle > twoPi)
    angle -= twoPi;
  return float(angle);
}

double bisectorOfBearings(int lat0, int lon0, int lat1, int lon1, int lat2, int lon2)
{
  return bisectorOfAngles(mapBearing(lat0, lon0, lat1, lon1), mapBearing(lat0, lon0, lat2, lon2));
}

double bisectorOfAngles(double a, double b)
{
  const double m = normalize((a + b) / 2.0, twoPi);
  const double p = normalize((a + b) / 2.0 + pi, twoPi);
  // The mean or its opposite, whichever lies within a quarter turn of the smaller angle. For 0.1
  // and 6.1 the mean 3.1 is 3.0 away, so 3.1 + pi = 6.24 is taken.
  return (m - std::min(a, b) < pi / 2.0) ? m : p;
}

double normalizeRadians(double angle)
{
  return normalize(angle, twoPi);
}

int normalizeDegrees(int angle)
{
  // The remainder of a negative angle is negative, so a turn is added before the second remainder:
  // -90 gives 270.
  return ((angle % 360) + 360) % 360;
}

int degreesDifference(int a, int b)
{
  // From 350 to 10 the difference is -340, which wraps to 20. Exactly opposite angles keep the
  // sign of the subtraction, 180 or -180.
  int d = normalizeDegrees(b) - normalizeDegrees(a);
  if (d > 180)
    d -= 360;
  else if (d < -180)
    d += 360;
  return d;
}

double radiansDifference(double a, double b)
{
  double d = normalizeRadians(b) - normalizeRadians(a);
  if (d > pi)
    d -= twoPi;
  else if (d < -pi)
    d += twoPi;
  return d;
}

double unitsToRadians(int value)
{
  return value * pi / 108000000.0;
}

double radiansToUnits(double radians)
{
  return std::trunc(radians * 108000000.0 / pi);
}

QRect tileRect(unsigned short tile)
{
  // 90 rows of 180 tiles: 0 to 16199.
  if (tile >= 16200) {
    qWarning("Tile %d is out of range", int(tile));
    return QRect();
  }
  const int row = tile / 180;
  const int column = tile % 180;
  const int x1 = column * 1200000 - 108000000;
  const int y1 = 54000000 - row * 1200000;
  // QRect corners are inclusive and y runs southward here, so the height is negative: -1200000 for
  // a width of 1200000. Normalise the rectangle before relying on top being below bottom.
  return QRect(QPoint(x1, y1), QPoint(x1 + 1199999, y1 - 1200001));
}

int tileNumber(double latitude, double longitude)
{
  if (!std::isfinite(latitude) || !std::isfinite(longitude))
    return -1;
  // The tile whose rectangle, in the normalised form the intersection tests
  // use, holds the position: a tile covers its south edge, not its north edge.
  const double lat = std::nearbyint(std::clamp(latitude, -90.0, 90.0) * 600000.0);
  const double lon = std::nearbyint(std::clamp(longitude, -180.0, 180.0) * 600000.0);
  // The 1 taken off puts a tile's north edge into the tile above it. 48.5 N, 8.9 E falls in row 20
  // and column 94, number 3694; the clamp keeps the north pole in row 0.
  const double row = std::clamp(std::floor((54000000.0 - 1.0 - lat) / 1200000.0), 0.0, 89.0);
  const double column = std::clamp(std::floor((lon + 108000000.0) / 1200000.0), 0.0, 179.0);
  return int(row) * 180 + int(column);
}

QRect areaAroundPoint(int latitude, int longitude, double radius)
{
  // Near a pole the width has no bound: the corners are computed in double
  // precision (exact for every corner within the int range) and stop at the
  // int range.
  const auto corner = [](int centre, double offset) {
    return roundToInt(double(centre) + offset);
  };
  const double h = std::nearbyint(radius * 250.0 / 0.02949537037037037);
  // Meridians converge, so the same radius spans more longitude: twice as many units at 60 degrees
  // as at the equator.
  const double w = std::nearbyint(radius * 250.0 / (std::cos(k * latitude) * 0.02949537037037037));
  // Corners are inclusive; ending one unit early makes the sides exactly 2h and 2w unless the int
  // range cuts them.
  return QRect(QPoint(corner(latitude, -h), corner(longitude, -w)),
               QPoint(corner(latitude, h - 1.0), corner(longitude, w - 1.0)));
}

QString formatTime(std::time_t time, bool zeroPad, bool withSeconds)
{
  // Time of day in UTC.
  long long secs = static_cast<long long>(time) % 86400;
  // Times before 1970 leave a negative remainder: -1 becomes 86399, shown as 23:59:59.
  if (secs < 0)
    secs += 86400;
  const int hours = int(secs / 3600);
  const int minutes = int(secs % 3600 / 60);
  const int seconds = int(secs % 60);

  if (zeroPad)
    return withSeconds ? QString::asprintf("%02d:%02d:%02d", hours, minutes, seconds)
                       : QString::asprintf("%02d:%02d", hours, minutes);
  return withSeconds ? QString::asprintf("%2d:%2d:%2d", hours, minutes, seconds)
                     : QString::asprintf("%2d:%2d", hours, minutes);
}

QString formatDuration(int seconds, bool zeroPad, bool withSeconds, bool hourBlank)
{
  // Hours do not wrap at a day: 90000 seconds show as 25:00.
  const int hours = seconds / 3600;
  const int minutes = seconds % 3600 / 60;
  const int secs = seconds % 60;

  // Takes precedence over zeroPad; 3723 seconds with seconds shown give " 1:02:03".
  if (hourBlank)
    return withSeconds ? QString::asprintf("%2d:%02d:%02d", hours, minutes, secs)
                       : QString::asprintf("%2d:%02d", hours, minutes);
  if (zeroPad)
    return withSeconds ? QString::asprintf("%02d:%02d:%02d", hours, minutes, secs)
                       : QString::asprintf("%02d:%02d", hours, minutes);
  return withSeconds ? QString::asprintf("%2d:%2d:%2d", hours, minutes, secs)
                     : QString::asprintf("%2d:%2d", hours, minutes);
}

std::time_t dateToTime(int year, int month, int day, const char *monthName)
{
  if (monthName != nullptr) {
    static const char *const names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Set before the search, so that a name without a match does not keep the number passed in.
    // The whole name is compared: "March" is not found.
    month = 1;
    const QString name = QString::fromLatin1(monthName);
    for (int i = 0; i < 12; ++i) {
      if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
        month = i + 1;
        break;
      }
    }
  }

  // Midnight UTC, so that a fix's time of day plus this value is shown by
  // formatTime as recorded, whatever the local zone. Months and days out of
  // range carry over as mktime would.
  long long y = year + (month - 1 >= 0 ? (month - 1) / 12 : -((12 - month) / 12));
  // Month 14 of 2023 becomes month 2 of 2024, and month 0 becomes December of the year before.
  const long long m = ((month - 1) % 12 + 12) % 12 + 1;
  // Days since 1970-01-01 of the civil date (proleptic Gregorian).
  y -= m <= 2 ? 1 : 0;
  // Years start in March here, which puts the leap day at the end; an era is 400 years or 146097
  // days.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0. The day is simply added, so day 0 is
  // the last day of the month before.
  const long long days = era * 146097 + doe - 719468 + (day - 1);
  return static_cast<std::time_t>(days * 86400);
}

QString formatPosition(int value, bool isLatitude)
{
  // The parts lose their sign here and the letter carries it. 29125200 splits into 48 degrees, 32
  // minutes and 31 seconds (5200 * 60 / 10000, truncated).
  const int degrees = std::abs(value / 600000);
  const int minutes = std::abs(value % 600000 / 10000);
  const int seconds = std::abs(value % 600000 % 10000 * 60 / 10000);

  QString text = isLatitude ? QString::asprintf("%02d", degrees) : QString::asprintf("%03d", degrees);
  text += QChar(0x00B0);
  text += QString::asprintf(" %02d'", minutes);
  text += QString::asprintf(" %02d\"", seconds);
  if (isLatitude)
    text += value < 0 ? QStringLiteral(" S") : QStringLiteral(" N");
  else
    text += value < 0 ? QStringLiteral(" W") : QStringLiteral(" E");
  return text;
}
