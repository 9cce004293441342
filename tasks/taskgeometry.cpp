/*
 * Computes the angles that decide whether a fix lies in an observation zone, and the outlines of
 * the areas where the third corner of an FAI triangle may lie. The zone angles are taken in the
 * map plane from mapPosition, the areas from geographic positions in radians, converted to map
 * points at the end. faiAreas() runs buildArea() for each wanted side and distance class, which
 * chains iso lines and boundaries into one polygon and then adds the separate distance lines.
 * Nothing is kept between calls; the polygon passed by reference collects the points, so the order
 * of the calls is the order of the outline.
 */
#include "tasks/taskgeometry.h"

#include "elements/basemapelement.h"
#include "elements/lineelement.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"

#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

// The subtraction is done in double, so far apart map points cannot overflow an int.
double mapDirection(const QPoint &from, const QPoint &to)
{
  return polarAngle(double(to.x()) - from.x(), double(to.y()) - from.y());
}

// One area side of the FAI areas below or from 500 km: the closed outline
// and the iso-distance lines every 50 km.
struct AreaKind
{
  // Least and greatest share of a leg in the total, in percent. addFAIBoundary() holds the same
  // limits as fractions, so a change here needs one there.
  double lowShare;
  double highShare;
  bool below500;
  MapElementType type;
  const char *areaName;
  // TaskDrawing recognises the lines by this name and labels them with their distance; elements of
  // other names widen its bounds instead.
  const char *lineName;
};

constexpr AreaKind lowArea{28.0, 44.0, true, MapElementType::FAIAreaLow500, "FAILow500Area",
                           "FAILow500Sector"};
constexpr AreaKind highArea{25.0, 45.0, false, MapElementType::FAIAreaHigh500, "FAIHigh500Area",
                            "FAIHigh500Sector"};
// In percent of the total: the low area's 28 to 44 takes 800 steps, the high area's 25 to 45 takes
// 1000.
constexpr double shareStep = 0.02;
constexpr double totalStep = 1.0;
// Kilometres by which a computed leg may miss a share limit and still count.
constexpr double rangeSlack = 1e-9;

void addSector(std::vector<FaiAreaSector> &sectors, double distance, const char *name,
               MapElementType type, unsigned short sectionID, const QPolygon &polygon)
{
  if (polygon.isEmpty())
    return;
  sectors.emplace_back(distance, std::make_unique<LineElement>(QString::fromLatin1(name), int(type),
                                                               polygon, false, sectionID, QString()));
}

// Walks once round the area: along the lowest total to the short second legs, out to the highest
// total, along it to the long second legs, and back. Another order or flag would make the outline
// cross itself.
void buildArea(std::vector<FaiAreaSector> &sectors, const AreaKind &kind, double lowest,
               double highest, double firstLeg, double backCourse, double latC, double lonC,
               bool rightSide, const MapMatrix &matrix)
{
  QPolygon polygon;
  TaskGeometry::addFAIIsoLine(matrix, firstLeg, backCourse, kind.lowShare, kind.highShare,
                              shareStep, lowest, latC, lonC, polygon, false, rightSide);
  TaskGeometry::addFAIBoundary(matrix, firstLeg, backCourse, lowest, highest, totalStep, latC,
                               lonC, kind.below500, polygon, true, rightSide);
  TaskGeometry::addFAIIsoLine(matrix, firstLeg, backCourse, kind.lowShare, kind.highShare,
                              shareStep, highest, latC, lonC, polygon, true, rightSide);
  TaskGeometry::addFAIBoundary(matrix, firstLeg, backCourse, highest, lowest, totalStep, latC,
                               lonC, kind.below500, polygon, false, rightSide);
  addSector(sectors, lowest, kind.areaName, kind.type, 1, polygon);

  const auto addLine = [&](double total) {
    QPolygon line;
    TaskGeometry::addFAIIsoLine(matrix, firstLeg, backCourse, kind.lowShare, kind.highShare,
                                shareStep, total, latC, lonC, line, true, rightSide);
    addSector(sectors, total, kind.lineName, kind.type, 0, line);
  };
  // A line at the lowest total, then at every multiple of 50 km below the
  // highest total, then at the highest.
  double total = lowest;
  do {
    addLine(total);
    // Moves on to the next multiple of 50. From 510 to 600 km the lines are 510, 550 and 600; the
    // strict comparison leaves 600 to the call after the loop, so it is not added twice.
    total += 50.0 - std::fmod(total, 50.0);
  } while (highest > total);
  addLine(highest);
}

} // namespace

// The raw angle points from the neighbours towards the point, for a turn point along the bisector
// of both directions. An index out of range answers 0 in either form.
double TaskGeometry::sectorAngle(const QList<Waypoint *> &points, int index, bool raw)
{
  const int n = int(points.size());
  if (index < 0 || index >= n)
    return 0.0;

  const QPoint here = points[index]->mapPosition;
  const bool hasPrevious = index > 0;
  const bool hasNext = index + 1 < n;
  double angle = 0.0;
  switch (points[index]->taskPointType) {
  case TaskPointType::RoutePoint:
    if (hasPrevious && hasNext)
      angle = bisectorOfAngles(mapDirection(points[index - 1]->mapPosition, here),
                               mapDirection(points[index + 1]->mapPosition, here));
    break;
  case TaskPointType::EndPoint:
    if (hasPrevious)
      angle = mapDirection(points[index - 1]->mapPosition, here);
    break;
  case TaskPointType::BeginPoint:
    if (hasNext)
      angle = mapDirection(points[index + 1]->mapPosition, here);
    break;
  default:
    break;
  }

  // Turned by half a circle, the angle is comparable with directionToPoint(): a fix beyond the
  // point looks back at it in this direction. A point without the neighbours it needs has the raw
  // angle 0 and so gets pi here.
  if (!raw) {
    angle += pi;
    if (angle > twoPi)
      angle -= twoPi;
  }
  return angle;
}

// Runs from the fix to the point, not the other way; swapped arguments would test the opposite
// side of the point.
double TaskGeometry::directionToPoint(const QPoint &point, const QPoint &fix)
{
  return mapDirection(fix, point);
}

// The shorter way round: 350 and 10 degrees differ by 340, which gives 20. The angles must not
// differ by more than a full turn, or the result is negative and passes every sector test.
double TaskGeometry::angularDistance(double a, double b)
{
  const double d = std::fabs(a - b);
  return std::min(d, twoPi - d);
}

// 45 degrees to either side, limits included. Only the direction is tested; the distance to the
// point is up to the caller.
bool TaskGeometry::inFaiSector(double direction, double sectorAngle)
{
  return angularDistance(direction, sectorAngle) <= pi / 4.0;
}

bool TaskGeometry::inHalfPlane(double direction, double sectorAngle)
{
  return angularDistance(direction, sectorAngle) <= pi / 2.0;
}

std::vector<FaiAreaSector> TaskGeometry::faiAreas(const Waypoint &begin, const Waypoint &turn,
                                                  double firstLeg, int direction,
                                                  const MapMatrix &matrix)
{
  const double latB = unitsToRadians(begin.position.lat());
  // Longitudes change sign for the course functions; lonC is handed on in this form down to
  // destinationPoint().
  const double lonB = -unitsToRadians(begin.position.lon());
  const double latC = unitsToRadians(turn.position.lat());
  const double lonC = -unitsToRadians(turn.position.lon());
  // The initial course from C back to B. The course from B to C turned
  // round is not it off a meridian: the meridians converge by about a degree
  // over a leg of 150 km, which moves the far corners by kilometres.
  const double backCourse = trueCourse(latC, lonC, latB, lonB) - pi;

  const std::array<double, 4> range = FlightTask::FAIRange(firstLeg);
  const double l1 = range[FlightTask::LowestBelow500];
  const double l2 = range[FlightTask::HighestBelow500];
  const double l3 = range[FlightTask::LowestFrom500];
  const double l4 = range[FlightTask::HighestFrom500];
  const double lowLower = l1 < 500.0 ? l1 : l3;

  std::vector<FaiAreaSector> sectors;
  // The direction is a set of bits, so both sides, one or none can be built; with none the result
  // is empty.
  for (const bool rightSide : {false, true}) {
    if (!(direction & (rightSide ? FlightTask::RightSide : FlightTask::LeftSide)))
      continue;
    // An upper limit not above the lower one means the first leg allows no triangle of this class,
    // and the area is skipped.
    if (l2 > l1)
      buildArea(sectors, lowArea, lowLower, l2, firstLeg, backCourse, latC, lonC, rightSide, matrix);
    if (l4 > l3)
      buildArea(sectors, highArea, l3, l4, firstLeg, backCourse, latC, lonC, rightSide, matrix);
  }
  return sectors;
}

// Appends the third corners of all triangles with this total, one per share of the second leg. The
// flag sets the order of the shares, so that buildArea() can join the pieces.
void TaskGeometry::addFAIIsoLine(const MapMatrix &matrix, double firstLeg, double backCourse,
                                 double lowShare, double highShare, double shareStep,
                                 double total, double latC, double lonC, QPolygon &polygon,
                                 bool ascending, bool rightSide)
{
  if (!(shareStep > 0.0) || highShare < lowShare)
    return;
  // The line at the lowest total of an area is a single corner on the limit
  // of both shares; a rounding step must not lose it.
  const double minLeg = lowShare * total / 100.0 - rangeSlack;
  const double maxLeg = highShare * total / 100.0 + rangeSlack;
  // Counted in whole steps, so the shares do not drift and both ends are met.
  const int steps = int(std::floor((highShare - lowShare) / shareStep + 1e-9));
  for (int k = 0; k <= steps; ++k) {
    const double share = ascending ? lowShare + k * shareStep : highShare - k * shareStep;
    const double secondLeg = total * share / 100.0;
    const double thirdLeg = total - firstLeg - secondLeg;
    // The second leg keeps its limits through the loop, so only the third needs a test. With a
    // first leg of 150 and a total of 450 km in the low area, a share of 30 gives legs of 135 and
    // 165, inside 126 to 198; a share of 44 leaves 102 and is skipped.
    if (thirdLeg < minLeg || thirdLeg > maxLeg)
      continue;
    const double angle = angleFromSides(firstLeg, secondLeg, thirdLeg);
    const double course = rightSide ? backCourse - angle : backCourse + angle;
    polygon.append(matrix.wgsToMap(destinationPoint(latC, lonC, course, secondLeg)));
  }
}

// Follows the edge on which a leg sits at its share limit while the total changes. Ascending takes
// the short second leg, descending the long one, so the flag picks the edge as well as the
// direction and must agree with the order of the two totals.
void TaskGeometry::addFAIBoundary(const MapMatrix &matrix, double firstLeg, double backCourse,
                                  double firstTotal, double lastTotal, double totalStep,
                                  double latC, double lonC, bool below500, QPolygon &polygon,
                                  bool ascending, bool rightSide)
{
  if (!(totalStep > 0.0))
    return;
  const double minShare = below500 ? 0.28 : 0.25;
  const double maxShare = below500 ? 0.44 : 0.45;

  const auto addCorner = [&](double total) {
    // x is the shortest leg the limits allow beside the first, y the rest. From 500 km, a first
    // leg of 150 and a total of 600 give x = 330 - 150 = 180 and y = 270, just the 45 percent
    // allowed.
    const double minLeg = minShare * total;
    double x;
    if (below500)
      x = firstLeg <= minLeg ? 0.56 * total - firstLeg : minLeg;
    else
      x = firstLeg <= 0.3 * total ? 0.55 * total - firstLeg : minLeg;
    const double y = total - firstLeg - x;
    if (y < minLeg - rangeSlack || y > maxShare * total + rangeSlack)
      return;
    // Swapping x and y mirrors the triangle: the corner then lies y instead of x away from C, and
    // the angle at C changes with it.
    const double angle = ascending ? angleFromSides(firstLeg, x, y) : angleFromSides(firstLeg, y, x);
    const double course = rightSide ? backCourse - angle : backCourse + angle;
    polygon.append(matrix.wgsToMap(destinationPoint(latC, lonC, course, ascending ? x : y)));
  };

  // Whole steps from the first total, then the last total itself.
  const double span = std::fabs(lastTotal - firstTotal);
  // A span of 2.5 km gives three steps (0, 1, 2) before the last total. The small deduction keeps
  // a whole span from gaining a step by rounding, which would put a corner almost on the last one.
  const int steps = int(std::ceil(span / totalStep - 1e-9));
  for (int k = 0; k < steps; ++k)
    addCorner(ascending ? firstTotal + k * totalStep : firstTotal - k * totalStep);
  addCorner(lastTotal);
}
