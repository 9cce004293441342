/*
 * Keeps a task's turn points in flight order and derives roles, leg lengths, task type, distances,
 * sector angles and FAI areas from them. setWaypointList drives this: it settles ownership of the
 * records, then setWaypointTypes stores the leg lengths that checkTaskType and calcFAIArea read
 * back, so that order matters. Positions 0 and n - 1 are take-off and landing, while 1 and n - 2
 * are begin and end of the scored course. checkWaypoints hands a flown route to TaskCheck and
 * stores the credited distance and points, which the text getters format. Planning texts live in
 * static tables filled on first use.
 */
#include "tasks/flighttask.h"

#include "base/globalsettings.h"
#include "elements/lineelement.h"
#include "elements/waypoint.h"
#include "records/flightpoint.h"
#include "tasks/taskcheck.h"
#include "tasks/taskdrawing.h"
#include "tasks/taskgeometry.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"

#include <QHash>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <utility>

QHash<int, QString> FlightTask::planningTypeHash;
QStringList FlightTask::sortedPlanningTypes;

namespace {

// A task entered on a leg may be this much longer than its triangle.
constexpr double faiStartOnLegFactor = 1.3333333333333333;
// With a triangle of 300 km, a start on a leg allows a course of up to 350 km here and up to 400
// km under the FAI factor above.
constexpr double startOnLegFactor = 1.1666666666666667;

} // namespace

FlightTask::FlightTask(const QString &fileName)
  : BaseFlightElement(QStringLiteral("task"), int(MapElementType::Task), fileName)
{
}

FlightTask::FlightTask(const QList<Waypoint *> &wpList, bool declared, const QString &fileName)
  : FlightTask(fileName)
{
  // setWaypointList clears the declared flag and sets modified, so both fields must be assigned
  // after it.
  setWaypointList(wpList);
  this->declared = declared;
  modified = false;
}

FlightTask::FlightTask(const FlightTask &other)
  : BaseFlightElement(other)
{
  copyFrom(other);
}

FlightTask &FlightTask::operator=(const FlightTask &other)
{
  if (this != &other) {
    BaseFlightElement::operator=(other);
    copyFrom(other);
  }
  return *this;
}

// Inside the body and initializer other is an lvalue, so the base part is copied; only the list,
// records and areas are moved, by takeFrom.
FlightTask::FlightTask(FlightTask &&other) noexcept
  : BaseFlightElement(other)
{
  takeFrom(other);
}

FlightTask &FlightTask::operator=(FlightTask &&other) noexcept
{
  if (this != &other) {
    BaseFlightElement::operator=(other);
    takeFrom(other);
  }
  return *this;
}

FlightTask::~FlightTask() = default;

// Builds the new list and records in locals first, so the old records are released only when
// wpList already points to the new ones.
void FlightTask::copyFrom(const FlightTask &other)
{
  // Copy each distinct record once, so positions that shared a record still
  // share one (the repeated triangles are recognised by that).
  QHash<const Waypoint *, Waypoint *> copies;
  std::vector<std::unique_ptr<Waypoint>> records;
  QList<Waypoint *> list;
  list.reserve(other.wpList.size());
  for (const Waypoint *wp : other.wpList) {
    Waypoint *copy = copies.value(wp, nullptr);
    if (!copy) {
      records.push_back(std::make_unique<Waypoint>(*wp));
      // The raw pointer stays valid when the vector grows, because growth moves the unique_ptrs
      // and not the waypoints they hold.
      copy = records.back().get();
      copies.insert(wp, copy);
    }
    list.append(copy);
  }
  wpList = list;
  ownedRecords = std::move(records);
  faiAreaSectors = other.faiAreaSectors;
  copyValues(other);
}

void FlightTask::takeFrom(FlightTask &other)
{
  // Emptying the source list together with its owners keeps other from holding pointers to records
  // that now belong to this task. Its plain values, such as type and distances, are copied and
  // stay as they were.
  wpList = std::exchange(other.wpList, {});
  ownedRecords = std::exchange(other.ownedRecords, {});
  faiAreaSectors = std::exchange(other.faiAreaSectors, {});
  copyValues(other);
}

void FlightTask::copyValues(const FlightTask &other)
{
  declared = other.declared;
  bBoxTask = other.bBoxTask;
  olcPoints = other.olcPoints;
  taskPoints = other.taskPoints;
  taskType = other.taskType;
  distanceTotal = other.distanceTotal;
  distanceAchieved = other.distanceAchieved;
  distanceTask = other.distanceTask;
  planningType = other.planningType;
  planningDirection = other.planningDirection;
  modified = other.modified;
}

bool FlightTask::drawMapElement(QPainter *painter)
{
  if (wpList.isEmpty())
    return false;
  // Without a map matrix nothing is drawn, yet a task with points still reports true.
  if (mapMatrix)
    TaskDrawing::draw(painter, *this, *mapMatrix, bBoxTask);
  return true;
}

void FlightTask::printMapElement(QPainter *painter, bool)
{
  if (!wpList.isEmpty() && mapMatrix)
    TaskDrawing::print(painter, *this, *mapMatrix);
}

QList<Waypoint *> FlightTask::getWPList()
{
  return wpList;
}

// Sorts the owned records into those wpList still holds and those it does not, then takes over the
// list's new ones. With A and C owned and the list A, B, A, the task ends up owning A and B and
// returns C. wpList must be free of null entries here.
std::vector<std::unique_ptr<Waypoint>> FlightTask::adoptListRecords()
{
  QSet<const Waypoint *> wanted;
  for (const Waypoint *wp : std::as_const(wpList))
    wanted.insert(wp);

  std::vector<std::unique_ptr<Waypoint>> kept;
  std::vector<std::unique_ptr<Waypoint>> dropped;
  QSet<const Waypoint *> owned;
  for (auto &record : ownedRecords) {
    if (wanted.contains(record.get())) {
      owned.insert(record.get());
      kept.push_back(std::move(record));
    } else {
      dropped.push_back(std::move(record));
    }
  }
  for (Waypoint *wp : std::as_const(wpList)) {
    if (!owned.contains(wp)) {
      // Marking the record before taking it stops a second position of the same waypoint from
      // creating a second owner, which would delete it twice.
      owned.insert(wp);
      kept.emplace_back(wp);
    }
  }
  ownedRecords = std::move(kept);
  return dropped;
}

// The records must be heap-allocated and have no other owner, since the task deletes them through
// unique_ptr. Pointers to removed records remain valid for as long as the caller keeps the result.
std::vector<std::unique_ptr<Waypoint>> FlightTask::setWaypointList(const QList<Waypoint *> &newList)
{
  wpList = newList;
  // Null entries must go before adoption, as the later steps dereference every entry.
  wpList.removeAll(nullptr);
  modified = true;
  std::vector<std::unique_ptr<Waypoint>> dropped = adoptListRecords();
  declared = false;
  setWaypointTypes();
  checkTaskType();
  for (int i = 0; i < wpList.size(); ++i)
    calcSectorBisector(i, false);
  if (planningType == FAIArea)
    calcFAIArea();
  return dropped;
}

// Role and leg length are stored in the record, not per position, so a record standing at several
// positions keeps the values of its last one. Position 0 has no leg before it and its legDistance
// is not written. With fewer than four points all stay free points.
void FlightTask::setWaypointTypes()
{
  const int n = int(wpList.size());
  for (int i = 0; i < n; ++i) {
    wpList[i]->taskPointType = TaskPointType::FreePoint;
    if (i > 0)
      wpList[i]->legDistance = distance(wpList[i - 1], wpList[i]);
  }
  if (n < 4)
    return;
  wpList[0]->taskPointType = TaskPointType::TakeOffPoint;
  wpList[1]->taskPointType = TaskPointType::BeginPoint;
  for (int i = 2; i <= n - 3; ++i)
    wpList[i]->taskPointType = TaskPointType::RoutePoint;
  wpList[n - 2]->taskPointType = TaskPointType::EndPoint;
  wpList[n - 1]->taskPointType = TaskPointType::LandingPoint;
}

// Classifies by the number of points once begin and end are found to lie close together. It reads
// the stored legDistance values, so setWaypointTypes must have run for the current list.
void FlightTask::checkTaskType()
{
  distanceTotal = 0.0;
  distanceTask = 0.0;
  const int n = int(wpList.size());
  if (n <= 1) {
    taskType = NotSet;
    return;
  }

  const auto leg = [this](int i) { return wpList[i]->legDistance; };
  const auto dist = [this](int i, int j) { return distance(wpList[i], wpList[j]); };
  // Compares record pointers, not coordinates: a lap counts as repeated only if the same Waypoint
  // objects stand at both places.
  const auto same = [this](int a, int b, int c, int d, int e, int f) {
    return wpList[a] == wpList[d] && wpList[b] == wpList[e] && wpList[c] == wpList[f];
  };

  for (int i = 1; i < n; ++i)
    distanceTotal += leg(i);
  if (n <= 3) {
    taskType = NotSet;
    return;
  }

  // Leaves out the legs from take-off to begin and from end to landing. Legs of 5, 100, 100, 100
  // and 5 km give a total of 310 and a task distance of 300.
  double t = distanceTotal - leg(1) - leg(n - 1);
  distanceTask = t;

  // Begin and end 1 km or more apart make an open course, which is never classed as a triangle or
  // an out and return.
  if (dist(1, n - 2) >= 1.0) {
    taskType = n <= 5 ? FreeDistance : Unknown;
    return;
  }

  switch (n) {
  case 4:
    taskType = NotSet;
    break;
  case 5:
    taskType = FreeOutAndReturn;
    break;
  case 6:
    taskType = isFAI(t, leg(2), leg(3), leg(4)) ? FAITriangle : Triangle;
    break;
  case 7: {
    // Points 2, 3 and 4 are the corners, with begin and end on the side between 4 and 2. The two
    // partial legs are replaced by that side: legs of 40, 100, 100 and 60 km with a side of 98 km
    // give a course of 300 and a perimeter of 298.
    const double closing = dist(2, 4);
    const double perimeter = t - leg(2) - leg(5) + closing;
    if (isFAI(perimeter, closing, leg(3), leg(4))) {
      if (t <= faiStartOnLegFactor * perimeter) {
        taskType = FAITriangleStartOnLeg;
        distanceTask = perimeter;
      } else {
        taskType = TooLongForTriangle;
      }
    } else if (t <= startOnLegFactor * perimeter) {
      taskType = TriangleStartOnLeg;
      distanceTask = perimeter;
    } else {
      taskType = TooLongForTriangle;
    }
    break;
  }
  case 9:
    taskType = Unknown;
    // When positions 1 and 4 share a record, its legDistance is the one written last, from 3 to 4.
    // So leg(1) is the closing side of the lap here, not the way from take-off. A course of 180 km
    // has laps of 90 km and passes the length limit; one of 240 km does not.
    if (t / 2.0 <= 100.0 && same(1, 2, 3, 4, 5, 6) && isFAI(t / 2.0, leg(2), leg(3), leg(1)))
      taskType = FAITriangleTwoLaps;
    break;
  case 10:
    distanceTask = t - leg(2) - leg(5) + 2.0 * dist(2, 4);
    taskType = Unknown;
    if (distanceTask / 2.0 <= 100.0 && same(2, 3, 4, 5, 6, 7) &&
        isFAI(distanceTask / 2.0, dist(2, 4), leg(3), leg(4)))
      taskType = FAITriangleStartOnLegTwoLaps;
    break;
  case 12:
    taskType = Unknown;
    // As with two laps, leg(1) holds the closing side, because positions 1, 4 and 7 share one
    // record.
    if (t / 3.0 <= 100.0 && same(1, 2, 3, 4, 5, 6) && same(1, 2, 3, 7, 8, 9) &&
        isFAI(t / 3.0, leg(2), leg(3), leg(1)))
      taskType = FAITriangleThreeLaps;
    break;
  case 13:
    distanceTask = t - leg(2) - leg(5) + 3.0 * dist(2, 4);
    taskType = Unknown;
    break;
  default:
    taskType = Unknown;
    break;
  }
}

void FlightTask::reProject()
{
  if (mapMatrix) {
    for (Waypoint *wp : std::as_const(wpList))
      wp->mapPosition = mapMatrix->wgsToMap(wp->position);
  }
  // The area outlines are projected points as well: build them again under
  // the new projection.
  if (planningType == FAIArea)
    calcFAIArea();
}

QRect FlightTask::getRect() const
{
  return bBoxTask;
}

void FlightTask::setTaskName(const QString &name)
{
  if (name != getFileName())
    modified = true;
  setFileName(name);
}

bool FlightTask::isDeclared() const
{
  return declared;
}

int FlightTask::getTaskType() const
{
  return taskType;
}

// The lap types and TooLongForTriangle have no text of their own and read as "Unknown".
QString FlightTask::taskTypeText(int type)
{
  switch (type) {
  case NotSet:
    return tr("not set");
  case FreeDistance:
    return tr("Free Distance");
  case FreeOutAndReturn:
    return tr("Free Out and Return Distance");
  case FAITriangle:
    return tr("FAI Triangle");
  case Triangle:
    return tr("Triangle");
  case FAITriangleStartOnLeg:
    return tr("FAI Triangle Start on leg");
  case TriangleStartOnLeg:
    return tr("Triangle Start on leg");
  case Undetermined:
    return tr("???");
  case OLCOptimized:
    return tr("OLC optimized (2003 rules)");
  default:
    return tr("Unknown");
  }
}

QString FlightTask::getTaskTypeString() const
{
  return taskTypeText(taskType);
}

double FlightTask::getTotalDistance() const
{
  return distanceTotal;
}

double FlightTask::getTaskDistance() const
{
  return distanceTask;
}

double FlightTask::getAchievedDistance() const
{
  return distanceAchieved;
}

double FlightTask::getScoredPoints() const
{
  return taskPoints;
}

QString FlightTask::getTotalDistanceString() const
{
  if (taskType == NotSet)
    return QStringLiteral("--");
  // setOptimizedTask stores its distance in distanceAchieved and leaves distanceTotal alone, so an
  // OLC task must be shown from there.
  const double km = taskType == OLCOptimized ? distanceAchieved : distanceTotal;
  return QString::asprintf("%.2f km", km);
}

QString FlightTask::getTaskDistanceString() const
{
  if (taskType == NotSet)
    return QStringLiteral("--");
  if (taskType == OLCOptimized)
    return QString::asprintf("%.2f km", distanceAchieved);
  if (planningType != TraditionalRoute)
    return getFAIDistanceString();
  return QString::asprintf("%.2f km", distanceTask);
}

// Gives the span of triangle totals that the leg from begin to the first turn point allows,
// joining the ranges below and from 500 km. A leg of 100 km gives 227.27 to 357.14, one of 200 km
// gives 454.55 to 800.00.
QString FlightTask::getFAIDistanceString() const
{
  if (wpList.size() < 4)
    return QStringLiteral("0.0 km - 0.0 km");
  const std::array<double, 4> range = FAIRange(wpList[2]->legDistance);
  // A value clamped to exactly 500 means that this range has no limit of its own to offer, so the
  // other range supplies it.
  const double lower =
    range[LowestBelow500] < 500.0 ? range[LowestBelow500] : range[LowestFrom500];
  const double upper =
    range[HighestFrom500] > 500.0 ? range[HighestFrom500] : range[HighestBelow500];
  return QString::asprintf("%.2f km - %.2f km", lower, upper);
}

// The lower limits treat the leg as the longest side (44 or 45 percent of the total), the upper
// ones as the shortest (28 or 25 percent). Each result is clamped at 500 km to its own side of the
// boundary.
std::array<double, 4> FlightTask::FAIRange(double leg)
{
  std::array<double, 4> range{};
  range[LowestBelow500] = leg + leg / 44.0 * 56.0;
  if (range[LowestBelow500] >= 500.0)
    range[LowestBelow500] = 500.0;
  range[HighestBelow500] = leg + leg / 28.0 * 72.0;
  if (range[HighestBelow500] >= 500.0)
    range[HighestBelow500] = 500.0;
  range[LowestFrom500] = leg + leg / 45.0 * 55.0;
  if (range[LowestFrom500] < 500.0)
    range[LowestFrom500] = 500.0;
  range[HighestFrom500] = 4.0 * leg;
  if (range[HighestFrom500] < 500.0)
    range[HighestFrom500] = 500.0;
  return range;
}

bool FlightTask::isFAI(double total, double leg1, double leg2, double leg3)
{
  // Compared as percent, so a leg of exactly the limit share is on the
  // limit: 0.28 * 300 is slightly above 84 in binary floating point.
  const auto atLeast = [total](double leg, double percent) { return leg * 100.0 >= percent * total; };
  const auto above = [total](double leg, double percent) { return leg * 100.0 > percent * total; };
  if (total < 500.0)
    return atLeast(leg1, 28.0) && atLeast(leg2, 28.0) && atLeast(leg3, 28.0);
  // From 500 km on, a side of exactly 25 percent fails while one of exactly 45 percent passes: at
  // 600 km, 150 is too short and 270 is still allowed.
  return above(leg1, 25.0) && above(leg2, 25.0) && above(leg3, 25.0) && !above(leg1, 45.0) &&
         !above(leg2, 45.0) && !above(leg3, 45.0);
}

double FlightTask::pointFactor(int type)
{
  switch (type) {
  case FreeDistance:
    return globalSettings->value(QStringLiteral("/FlightPoints/ZielSPoint"), 1.5).toDouble();
  case FreeOutAndReturn:
  case Triangle:
  case TriangleStartOnLeg:
    return globalSettings->value(QStringLiteral("/FlightPoints/NormalPoint"), 1.75).toDouble();
  case FAITriangle:
  case FAITriangleStartOnLeg:
    return globalSettings->value(QStringLiteral("/FlightPoints/FAIPoint"), 2.0).toDouble();
  default:
    return 0.0;
  }
}

int FlightTask::getPoints() const
{
  // Uses the planned task distance, not the flown one; getScoredPoints returns the result of the
  // last check.
  return int(pointFactor(taskType) * distanceTask);
}

double FlightTask::getOlcPoints() const
{
  return olcPoints;
}

QString FlightTask::getPointsString() const
{
  if (taskType == NotSet)
    return QStringLiteral("--");
  if (taskType == OLCOptimized)
    return QString::asprintf("%.2f", olcPoints);
  return pointsText(taskPoints);
}

QString FlightTask::pointsText(double points)
{
  const int whole = int(points);
  // The tenth from the scaled value: (12.6 - 12) * 10 is 5.99... in binary.
  const int tenth = int(points * 10.0) - whole * 10;
  return QString::number(tenth >= 6 ? whole + 1 : whole);
}

double FlightTask::getAverageSpeed() const
{
  const int n = int(wpList.size());
  if (n < 2)
    return 0.0;
  // An end that was not reached has time 0, which gives a negative span after a reached begin and
  // so a speed of 0. For 300 km in 10800 seconds the result is 100 km/h.
  const int seconds = wpList[n - 2]->faiSectorTime - wpList[1]->faiSectorTime;
  // Begin and end reached at the same second (or not in order): no speed.
  if (seconds <= 0)
    return 0.0;
  return distanceAchieved / seconds * 3600.0;
}

void FlightTask::setOptimizedTask(double points, double distance)
{
  olcPoints = points;
  distanceAchieved = distance;
  // This type lasts until checkTaskType runs again, for example through setWaypointList, and
  // replaces it.
  taskType = OLCOptimized;
}

void FlightTask::checkWaypoints(const QList<FlightPoint *> &route, const QString &gliderType)
{
  const TaskCheck::Result result = TaskCheck::check(*this, route, gliderType);
  // An unscored check leaves the distance and points of an earlier one in place.
  if (!result.scored)
    return;
  distanceAchieved = result.achievedDistance;
  taskPoints = result.points;
  if (result.warnGap)
    TaskCheck::warnRecordingGap();
}

void FlightTask::checkWaypoints(const QList<FlightPoint> &route, const QString &gliderType)
{
  QList<FlightPoint *> pointers;
  pointers.reserve(route.size());
  // The check only reads the fixes.
  for (const FlightPoint &fix : route)
    pointers.append(const_cast<FlightPoint *>(&fix));
  // The pointers refer to elements of the caller's list and are needed only during this call.
  checkWaypoints(pointers, gliderType);
}

int FlightTask::getPlanningType() const
{
  return planningType;
}

void FlightTask::setPlanningType(int type)
{
  if (planningType != type)
    modified = true;
  planningType = type;
  // Refreshes roles and leg lengths before the areas are built from them; task type and distances
  // are not recomputed here.
  setWaypointTypes();
  if (planningType == FAIArea)
    calcFAIArea();
}

int FlightTask::getPlanningDirection() const
{
  return planningDirection;
}

void FlightTask::setPlanningDirection(int bits)
{
  if (planningDirection != bits)
    modified = true;
  planningDirection = bits;
  if (planningType == FAIArea)
    calcFAIArea();
}

QString FlightTask::getPlanningTypeString() const
{
  return planningTypeText(planningType);
}

void FlightTask::initPlanningTypes()
{
  // The tables are filled once, so the texts keep the language that was active at the first call.
  if (!planningTypeHash.isEmpty())
    return;
  planningTypeHash.insert(TraditionalRoute, tr("Traditional Route"));
  planningTypeHash.insert(FAIArea, tr("FAI Area"));
  // QHash returns its values in no fixed order, hence the sort. A position in the sorted list is
  // therefore not a planning type id; planningTypeId converts a text back.
  sortedPlanningTypes = planningTypeHash.values();
  std::sort(sortedPlanningTypes.begin(), sortedPlanningTypes.end());
}

QString FlightTask::planningTypeText(int id, const QString &defaultText)
{
  initPlanningTypes();
  return planningTypeHash.value(id, defaultText);
}

int FlightTask::planningTypeId(const QString &text)
{
  initPlanningTypes();
  for (auto it = planningTypeHash.cbegin(); it != planningTypeHash.cend(); ++it) {
    if (it.value() == text)
      return it.key();
  }
  // An unknown text gives the same value as TraditionalRoute, so callers cannot tell the two
  // apart.
  return 0;
}

QStringList FlightTask::planningTypeList()
{
  initPlanningTypes();
  return sortedPlanningTypes;
}

double FlightTask::calcSectorBisector(int index, bool raw)
{
  // An index outside the list yields 0.0 and stores nothing.
  if (index < 0 || index >= wpList.size())
    return 0.0;
  const double angle = TaskGeometry::sectorAngle(wpList, index, raw);
  // The raw angle is stored as well and replaces the outward one until the next call;
  // TaskCheck::check therefore recomputes it before searching each point's zones.
  wpList[index]->bisector = angle;
  return angle;
}

void FlightTask::calcFAIArea()
{
  if (wpList.size() < 3)
    return;
  if (!mapMatrix) {
    qWarning("FlightTask::calcFAIArea: no map matrix, no FAI areas");
    // The outlines are projected points and cannot be built without a matrix, so earlier ones are
    // discarded.
    faiAreaSectors.clear();
    return;
  }
  faiAreaSectors = TaskGeometry::faiAreas(*wpList[1], *wpList[2], wpList[2]->legDistance,
                                          planningDirection, *mapMatrix);
}

const std::vector<FaiAreaSector> &FlightTask::getFAIAreaSectors() const
{
  return faiAreaSectors;
}
