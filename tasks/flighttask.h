#pragma once

#include "tasks/baseflightelement.h"
#include "tasks/faiareasector.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class FlightPoint;
class QPainter;
class Waypoint;

// A planned or declared task: the turn points in flight order and what
// follows from them (roles, legs, type, distances, sector angles, FAI areas)
// and, after checkWaypoints, the reached times and the points scored.
//
// The task owns the Waypoint records of its list; one record may stand at
// several positions and is deleted once. Copies copy every record and keep
// which positions share one.
class FlightTask : public BaseFlightElement
{
  Q_DECLARE_TR_FUNCTIONS(FlightTask)

public:
  enum TaskType : int {
    NotSet = 0,
    FreeDistance = 1,
    FreeOutAndReturn = 2,
    FAITriangle = 3,
    Triangle = 4,
    FAITriangleStartOnLeg = 5,
    TriangleStartOnLeg = 6,
    Undetermined = 7,
    Unknown = 8,
    FAITriangleTwoLaps = 9,
    FAITriangleStartOnLegTwoLaps = 10,
    FAITriangleThreeLaps = 11,
    FAITriangleStartOnLegThreeLaps = 12,
    TooLongForTriangle = 13,
    OLCOptimized = 14
  };

  enum PlanningType : int { TraditionalRoute = 0, FAIArea = 1 };

  // Bits of the planning direction: the side of the first leg on which the
  // FAI areas are built.
  enum PlanningDirection : int { LeftSide = 1, RightSide = 2 };

  // Indices into the result of FAIRange.
  enum FAILimit : int { LowestBelow500 = 0, HighestBelow500 = 1, LowestFrom500 = 2, HighestFrom500 = 3 };

  explicit FlightTask(const QString &fileName = QString());
  // Takes the records of the list (see setWaypointList), then sets the
  // declared flag.
  FlightTask(const QList<Waypoint *> &wpList, bool declared, const QString &fileName = QString());
  FlightTask(const FlightTask &other);
  FlightTask &operator=(const FlightTask &other);
  FlightTask(FlightTask &&other) noexcept;
  FlightTask &operator=(FlightTask &&other) noexcept;
  ~FlightTask() override;

  // Zones, legs and FAI areas (see TaskDrawing); false for a task without
  // points. Drawing records the rectangle of getRect.
  bool drawMapElement(QPainter *painter) override;
  // isText is not used.
  void printMapElement(QPainter *painter, bool isText) override;

  // A copy of the list; the records stay owned by the task.
  QList<Waypoint *> getWPList() override;
  const QList<Waypoint *> &waypoints() const { return wpList; }

  // Takes ownership of the records of the new list and returns the records
  // of the previous list that the new one does not hold (each once), so
  // dropping the result deletes them. Clears the declared flag and
  // recomputes roles, legs, type, distances, sector angles and, for FAI-area
  // planning, the FAI areas.
  std::vector<std::unique_ptr<Waypoint>> setWaypointList(const QList<Waypoint *> &newList);
  // Roles and leg distances from the positions in the list.
  void setWaypointTypes();
  // Type, total distance and task distance from the stored legs.
  void checkTaskType();

  // Map positions of the points and the FAI areas under the current projection.
  void reProject() override;

  // Bounding rectangle of the last drawing in widget pixels (top holds the
  // greatest y, bottom the smallest).
  QRect getRect() const;
  void setTaskName(const QString &name);
  bool isDeclared() const;

  // Changed since it was made, read or last saved: points, name or planning.
  bool isModified() const { return modified; }
  void setModified(bool on) { modified = on; }

  int getTaskType() const;
  QString getTaskTypeString() const;
  static QString taskTypeText(int type);

  double getTotalDistance() const;    // km, take-off to landing
  double getTaskDistance() const;     // km, begin to end
  double getAchievedDistance() const; // km, OLC distance or credited by the check
  double getScoredPoints() const;     // points of the last check

  QString getTotalDistanceString() const;
  QString getTaskDistanceString() const;
  QString getFAIDistanceString() const;

  // Totals (km) for which a leg of the given length allows an FAI triangle,
  // indexed by FAILimit.
  static std::array<double, 4> FAIRange(double leg);
  static bool isFAI(double total, double leg1, double leg2, double leg3);

  // Points per km of a task type, from the settings; 0 for types without.
  static double pointFactor(int taskType);
  // The task-type factor times the task distance, truncated.
  int getPoints() const;
  double getOlcPoints() const;
  QString getPointsString() const;
  // Whole points, rounded up from a tenth of .6 on (12.5 is 12, 12.6 is 13).
  static QString pointsText(double points);
  // km/h between the FAI-sector times of begin and end; 0 when not computable.
  double getAverageSpeed() const;

  // Makes the task an OLC result (type 14); the caller sets the points before.
  void setOptimizedTask(double olcPoints, double distance);

  // Checks a flight's route (fixes in time order) against the task: reached
  // times of every point, credited distance and points. The glider type text
  // chooses the handicap index in the settings.
  void checkWaypoints(const QList<FlightPoint *> &route, const QString &gliderType);
  void checkWaypoints(const QList<FlightPoint> &route, const QString &gliderType);

  int getPlanningType() const;
  void setPlanningType(int type);
  int getPlanningDirection() const;
  void setPlanningDirection(int bits);
  QString getPlanningTypeString() const;

  static QString planningTypeText(int id, const QString &defaultText = QString());
  static int planningTypeId(const QString &text);
  static QStringList planningTypeList();
  static void initPlanningTypes();

  // Computes, stores and returns the sector angle of the point at index
  // (radians 0 to 2 pi, pointing into the course); raw leaves out the half
  // turn that points it outwards.
  double calcSectorBisector(int index, bool raw = false);
  // Rebuilds the FAI areas from the first task leg and the planning direction.
  void calcFAIArea();
  const std::vector<FaiAreaSector> &getFAIAreaSectors() const;

private:
  // Takes the records of wpList that are not owned yet; returns the owned
  // ones wpList no longer holds.
  std::vector<std::unique_ptr<Waypoint>> adoptListRecords();
  // Deep copy of the records and areas; the other task is unchanged.
  void copyFrom(const FlightTask &other);
  // Takes the records and areas; the other task is left empty.
  void takeFrom(FlightTask &other);
  // Every field but the records and areas.
  void copyValues(const FlightTask &other);

  bool declared = false;
  // In flight order; a record may stand at several positions. Not owning:
  // the records are owned by ownedRecords.
  QList<Waypoint *> wpList;
  std::vector<std::unique_ptr<Waypoint>> ownedRecords;
  QRect bBoxTask;
  double olcPoints = 0.0;
  double taskPoints = 0.0;
  int taskType = NotSet;
  double distanceTotal = 0.0;
  double distanceAchieved = 0.0;
  double distanceTask = 0.0;
  int planningType = TraditionalRoute;
  std::vector<FaiAreaSector> faiAreaSectors;
  int planningDirection = LeftSide;
  bool modified = false;

  static QHash<int, QString> planningTypeHash;
  static QStringList sortedPlanningTypes;
};
