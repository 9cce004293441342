/*
 * Builds waypoint records from loose values and defines how two of them compare for equality and
 * order.
 */
#include "elements/waypoint.h"

Waypoint::Waypoint() = default;

// Map coordinates arrive as two ints and become one QPoint. Runways and cupStyle have no parameter
// here, so they keep their defaults: an empty list and -1.
Waypoint::Waypoint(const QString &name, WGSPoint position, int type, int taskPointType,
                   const QString &icao, const QString &comment, const QString &country,
                   float elevation, float frequency, int mapX, int mapY, int sector1Time,
                   int sector2Time, int faiSectorTime, double bisector, double legDistance,
                   const QString &description, short importance, int fixTime)
  : name(name),
    position(position),
    mapPosition(mapX, mapY),
    sector1Time(sector1Time),
    sector2Time(sector2Time),
    faiSectorTime(faiSectorTime),
    bisector(bisector),
    type(type),
    taskPointType(taskPointType),
    legDistance(legDistance),
    description(description),
    icao(icao),
    comment(comment),
    country(country),
    elevation(elevation),
    frequency(frequency),
    importance(importance),
    fixTime(fixTime)
{
}

Waypoint::~Waypoint() = default;

bool Waypoint::operator==(const Waypoint &other) const
{
  // Coordinates must match exactly, with no tolerance.
  return name == other.name && type == other.type && description == other.description &&
         position.lat() == other.position.lat() && position.lon() == other.position.lon();
}

bool Waypoint::operator<(const Waypoint &other) const
{
  // Waypoints with equal names are neither less than the other, yet may still differ under
  // operator==.
  return name < other.name;
}
