#include "tasks/taskcheck.h"

#include "base/globalsettings.h"
#include "base/userinteraction.h"
#include "elements/waypoint.h"
#include "records/flightpoint.h"
#include "tasks/flighttask.h"
#include "tasks/taskgeometry.h"
#include "geo/mapcalc.h"

#include <QtDebug>

#include <cmath>

namespace {

// Kilometres of one position unit along a meridian of the 6371 km sphere.
constexpr double kmPerUnit = 6371.0 * 3.14159265358979323846 / 108000000.0;
// A fix whose latitude alone puts it this far from the point lies outside
// every radius (the great-circle distance is at least the meridian arc); the
// margin keeps rounding of the exact distance out of the decision.
constexpr double nearLimit = TaskGeometry::sectorRadius * 1.001;

double setting(const char *key, double defaultValue)
{
  return globalSettings->value(QString::fromLatin1(key), defaultValue).toDouble();
}

void setIfUnset(int &time, int value)
{
  if (time == 0)
    time = value;
}

void showNotReachedFirst()
{
  UserInteraction::information(UserInteraction::parentWindow(),
                               TaskCheck::tr("Not reached first waypoint"),
                               TaskCheck::tr("You have not reached the first waypoint of your task."));
}

} // namespace

QString TaskCheck::handicapKey(const QString &gliderType)
{
  QString type = gliderType;
  type.replace(QLatin1Char('/'), QLatin1Char('_'));
  type.replace(QLatin1Char('\\'), QLatin1Char('_'));
  return QStringLiteral("/GliderTypes/") + type;
}

int TaskCheck::handicapIndex(const QString &gliderType)
{
  if (gliderType.isEmpty())
    return 100;
  return globalSettings->value(handicapKey(gliderType), 100).toInt();
}

bool TaskCheck::hasRecordingGap(const QList<FlightPoint *> &route)
{
  for (qsizetype i = 1; i < route.size(); ++i) {
    if (qint64(route[i]->time) - route[i - 1]->time > maxFixInterval)
      return true;
  }
  return false;
}

int TaskCheck::searchZones(Waypoint &point, const QList<FlightPoint *> &route, int start)
{
  const double angle = point.bisector;
  const double axisX = std::cos(angle);
  const double axisY = std::sin(angle);
  const double latitude = point.position.lat();
  bool hit = false;
  // The cylinder was reached in this search: a later fix right on the point
  // (a landing roll over the home field) must not move the next start past
  // the rest of the flight.
  bool reached = false;
  for (qsizetype i = qsizetype(start) + 1; i < route.size(); ++i) {
    const FlightPoint &fix = *route[i];
    const int time = fix.time;
    if (fix.mapPosition == point.mapPosition) {
      setIfUnset(point.sector1Time, time);
      setIfUnset(point.sector2Time, time);
      setIfUnset(point.faiSectorTime, time);
      return reached ? start : int(i);
    }

    const bool near = std::fabs(fix.position.lat() - latitude) * kmPerUnit <= nearLimit;
    const double dist = near ? distance(&point, &fix) : nearLimit;
    if (dist <= TaskGeometry::cylinderRadius) {
      setIfUnset(point.sector1Time, time);
      setIfUnset(point.sector2Time, time);
      reached = true;
      if (!hit) {
        hit = true;
        start = int(i);
      }
    }

    // A fix clearly behind the half plane (by more than a micro-radian) is
    // in no sector; that spares the angle of most fixes.
    const double vx = double(point.mapPosition.x()) - fix.mapPosition.x();
    const double vy = double(point.mapPosition.y()) - fix.mapPosition.y();
    const double dot = vx * axisX + vy * axisY;
    if (dot < 0.0 && dot * dot > 1e-12 * (vx * vx + vy * vy))
      continue;

    const double direction = TaskGeometry::directionToPoint(point.mapPosition, fix.mapPosition);
    if (TaskGeometry::inFaiSector(direction, angle)) {
      setIfUnset(point.faiSectorTime, time);
      if (dist <= TaskGeometry::sectorRadius && point.sector1Time == 0) {
        point.sector1Time = time;
        return int(i);
      }
    } else if (TaskGeometry::inHalfPlane(direction, angle)) {
      setIfUnset(point.sector2Time, time);
      if (!hit) {
        hit = true;
        start = int(i);
      }
    }

    // With every time set and the next start taken, only a fix right on the
    // point can still change the outcome, and not once the cylinder was reached.
    if (hit && point.sector1Time != 0 && point.sector2Time != 0 && point.faiSectorTime != 0) {
      if (reached)
        break;
      for (++i; i < route.size(); ++i) {
        if (route[i]->mapPosition == point.mapPosition)
          return int(i);
      }
      break;
    }
  }
  return start;
}

TaskCheck::Result TaskCheck::check(FlightTask &task, const QList<FlightPoint *> &route,
                                   const QString &gliderType)
{
  Result result;
  const QList<Waypoint *> &points = task.waypoints();
  const int n = int(points.size());
  // Fewer than four points have no begin, end and landing to score.
  if (task.getTaskType() == FlightTask::NotSet || n < 4 || route.isEmpty() ||
      route.contains(nullptr))
    return result;

  const bool showWarnings =
    globalSettings->value(QStringLiteral("/GeneralOptions/ShowWaypointWarnings"), true).toBool();
  const double cancelFactor = setting("/FlightPoints/CancelPoint", 1.0);
  const double malusValue = setting("/FlightPoints/MalusValue", 15.0);
  const double sectorMalus = setting("/FlightPoints/SectorMalus", -0.1);
  const int handicap = handicapIndex(gliderType);

  const bool gap = hasRecordingGap(route);

  int start = 0;
  for (int k = 0; k < n; ++k) {
    task.calcSectorBisector(k, false);
    const int next = searchZones(*points[k], route, start);
    // A take-off on the begin point (a declaration without a take-off gets
    // one) need not be where the flight left from: the flight may first reach
    // its zones after crossing the start, which would hide the start from the
    // begin search.
    if (k != 0 || points[0]->mapPosition != points[1]->mapPosition)
      start = next;
  }

  if (points[1]->sector1Time == 0 && showWarnings) {
    showNotReachedFirst();
    return result;
  }

  double sectorFactor = 1.0;
  int reached = 0;
  for (int j = 1; j <= n - 3; ++j) {
    if (points[j]->sector1Time != 0) {
      ++reached;
    } else if (points[j]->sector2Time != 0) {
      ++reached;
      sectorFactor += sectorMalus;
    } else {
      if (j == 2 && showWarnings) {
        showNotReachedFirst();
        return result;
      }
      break;
    }
  }

  const auto legsUpTo = [&points](int last) {
    double sum = 0.0;
    for (int i = 1; i <= last; ++i)
      sum += points[i]->legDistance;
    return sum;
  };

  const Waypoint *end = points[n - 2];
  double base = 0.0;
  double cancel = 0.0;
  if (end->sector1Time != 0 && reached == n - 3) {
    result.achievedDistance = task.getTaskDistance();
    base = task.getTaskDistance() * FlightTask::pointFactor(task.getTaskType());
  } else if (end->sector1Time != 0) {
    result.achievedDistance = distance(end, points[reached + 1]) + legsUpTo(reached + 1);
    base = result.achievedDistance;
  } else {
    if (showWarnings)
      UserInteraction::warning(UserInteraction::parentWindow(), tr("Not reached last waypoint"),
                               tr("You have not reached the last point of your task."));
    const double toLastFix = distance(points[reached + 1], route.last());
    cancel = toLastFix >= 1.0 ? toLastFix : 0.0;
    result.achievedDistance = legsUpTo(reached + 1);
    base = result.achievedDistance;
  }

  if (handicap > 0) {
    result.points = 100.0 * sectorFactor * base / handicap + 100.0 * cancelFactor * cancel / handicap;
    if (!task.isDeclared())
      result.points -= result.points * malusValue / 100.0;
  } else {
    // An index of 0 (or below) in the settings cannot divide: no points.
    qWarning().noquote() << "TaskCheck::check: handicap index" << handicap << "of" << gliderType
               << "is not usable";
  }
  result.scored = true;

  result.warnGap = gap && showWarnings;
  return result;
}

void TaskCheck::warnRecordingGap()
{
  UserInteraction::warning(
    UserInteraction::parentWindow(), tr("Incorrect time interval"),
    QStringLiteral("<qt>") +
      tr("The time interval between two points of the flight is more than 70 sec.!<BR>Due to "
         "Code Sportif 3, Nr. 1.9.2.1, the flight can not be valued!") +
      QStringLiteral("</qt>"));
}
