#pragma once

#include "tasks/faiareasector.h"

#include <QList>
#include <QPoint>

#include <vector>

class MapMatrix;
class QPolygon;
class Waypoint;

// The geometry a task shares between its drawing and the flight check:
// sector angles, observation zones and the FAI areas over the first leg.
// Angles are directions in the projected map plane (x east, y south): 0 is
// +x and the angle grows toward +y.
class TaskGeometry
{
public:
  // Radii of the observation zones, km.
  static constexpr double cylinderRadius = 0.5;
  static constexpr double sectorRadius = 3.0;

  // Sector angle of the point at index from its role and its neighbours' map
  // positions; raw leaves out the half turn that points it into the course.
  static double sectorAngle(const QList<Waypoint *> &points, int index, bool raw);

  // Direction from the fix to the point, in the map plane.
  static double directionToPoint(const QPoint &point, const QPoint &fix);
  // The smaller angle between two directions, 0 to pi.
  static double angularDistance(double a, double b);
  // Direction from a fix to the point lies within the 90-degree sector of
  // the sector angle, or within its half plane.
  static bool inFaiSector(double direction, double sectorAngle);
  static bool inHalfPlane(double direction, double sectorAngle);

  // The FAI areas and iso-distance lines for a first leg from begin to turn
  // of firstLeg km, on the sides the planning direction bits choose.
  static std::vector<FaiAreaSector> faiAreas(const Waypoint &begin, const Waypoint &turn,
                                             double firstLeg, int direction,
                                             const MapMatrix &matrix);

  // Appends the map points of the iso-distance line of total km: the corners
  // whose second leg takes lowShare to highShare percent of the total in
  // steps of shareStep. latC and lonC are the turn point in radians, the
  // longitude positive west.
  static void addFAIIsoLine(const MapMatrix &matrix, double firstLeg, double backCourse,
                            double lowShare, double highShare, double shareStep, double total,
                            double latC, double lonC, QPolygon &polygon, bool ascending,
                            bool rightSide);
  // Appends the map points of one side boundary of an area, totals from
  // firstTotal to lastTotal in steps of totalStep km.
  static void addFAIBoundary(const MapMatrix &matrix, double firstLeg, double backCourse,
                             double firstTotal, double lastTotal, double totalStep, double latC,
                             double lonC, bool below500, QPolygon &polygon, bool ascending,
                             bool rightSide);
};
