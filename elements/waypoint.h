#pragma once

#include "elements/runway.h"
#include "geo/wgspoint.h"

#include <QList>
#include <QPoint>
#include <QString>

namespace TaskPointTypes {

// Role of a waypoint in a task; 0 when none is assigned. Unscoped in its own
// namespace: TaskPointType::RoutePoint works and converts to int.
enum TaskPointType : int {
  NotSet = 0,
  TakeOffPoint = 1,
  BeginPoint = 2,
  RoutePoint = 4,
  EndPoint = 8,
  FreePoint = 16,  // every point of a task with at most three points
  LandingPoint = 32
};

} // namespace TaskPointTypes

using TaskPointTypes::TaskPointType;

// The plain record of one named point, shared by catalogues, tasks, flights,
// the map's waypoint layer and the recorder. Owners hold it by pointer and
// delete it; copies copy every field.
class Waypoint
{
public:
  Waypoint();
  Waypoint(const QString &name, WGSPoint position, int type = -1, int taskPointType = 0,
           const QString &icao = QString(), const QString &comment = QString(),
           const QString &country = QString(), float elevation = 0.0f,
           float frequency = 0.0f, int mapX = 0, int mapY = 0, int sector1Time = 0,
           int sector2Time = 0, int faiSectorTime = 0, double bisector = 0.0,
           double legDistance = 0.0, const QString &description = QString(),
           short importance = 2, int fixTime = 0);
  Waypoint(const Waypoint &) = default;
  Waypoint &operator=(const Waypoint &) = default;
  virtual ~Waypoint();

  // Same name, type, description, latitude and longitude.
  bool operator==(const Waypoint &other) const;
  // By name in the plain QString order.
  bool operator<(const Waypoint &other) const;

  QString name;
  WGSPoint position;
  QPoint mapPosition;       // projected map coordinates
  int sector1Time = 0;      // fix time of the first contact with sector 1; 0 = none
  int sector2Time = 0;
  int faiSectorTime = 0;
  double bisector = 0.0;    // sector bisector, radians in the map plane
  int type = -1;            // a MapElementType id; -1 = not set
  int taskPointType = 0;    // a TaskPointType; 0 = none
  double legDistance = 0.0; // kilometres from the previous task point
  QString description;
  QString icao;
  QString comment;
  QString country;
  QList<Runway> runways;
  float elevation = 0.0f;   // metres
  float frequency = 0.0f;   // MHz
  short importance = 2;
  int fixTime = 0;          // time of the fix the point was made from; 0 = none
  // The SeeYou style the point was read with (several styles share a type;
  // a CUP writer keeps it while the type is the one it was read as); -1 =
  // none.
  short cupStyle = -1;
};
