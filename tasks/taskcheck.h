#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class FlightPoint;
class FlightTask;
class Waypoint;

// The check of a recorded flight against a task: when the route reached the
// observation zones of each point, how far along the task it got, and the
// credited distance and points with handicap, sector malus, cancel credit
// and the malus of an undeclared task.
class TaskCheck
{
  Q_DECLARE_TR_FUNCTIONS(TaskCheck)

public:
  struct Result
  {
    // False when the check stopped at a missed begin or first turn point;
    // the task keeps its distance and points then.
    bool scored = false;
    double achievedDistance = 0.0; // km
    double points = 0.0;
    // The recording has a gap and warnings are on: warnRecordingGap once the
    // result is stored.
    bool warnGap = false;
  };

  // Longest time between two fixes of a valid recording, seconds.
  static constexpr int maxFixInterval = 70;

  // Writes the reached times into the task's points (times already set are
  // kept) and answers distance and points; the task stores them.
  static Result check(FlightTask &task, const QList<FlightPoint *> &route,
                      const QString &gliderType);

  // Tells the pilot that the recording cannot be scored for its gaps.
  static void warnRecordingGap();

  // The settings key of the glider's handicap index; path separators in the
  // type text do not open settings groups.
  static QString handicapKey(const QString &gliderType);
  // The handicap index of the glider type, 100 for an empty type.
  static int handicapIndex(const QString &gliderType);

  // Two consecutive fixes lie more than maxFixInterval apart.
  static bool hasRecordingGap(const QList<FlightPoint *> &route);

  // Searches the route after fix start for the zones of the point and
  // writes the times still 0; answers the start of the next point's search.
  static int searchZones(Waypoint &point, const QList<FlightPoint *> &route, int start);
};
