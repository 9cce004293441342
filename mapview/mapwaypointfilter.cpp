/*
 * Decides whether the map shows a waypoint: its type is checked first, then its position against
 * the radius or area that kind() picks.
 */
#include "mapview/mapwaypointfilter.h"

#include "elements/waypoint.h"
#include "geo/distance.h"
#include "geo/mapcalc.h"

MapWaypointFilter::Kind MapWaypointFilter::kind() const
{
  // A centre outranks an area, even when both are set.
  if (center.lat() != 0 || center.lon() != 0)
    return Kind::Radius;
  if (latMax != 0 && lonMax != 0)
    return Kind::Area;
  return Kind::None;
}

bool MapWaypointFilter::typeAccepted(int type) const
{
  if (type >= 1 && type <= 5)
    return showAirfields;
  if (type == 10)
    return showGliderfields;
  if (type >= 11 && type <= 14)
    return showNavaids;
  if (type == 15)
    return showOutlandings;
  if (type == 34)
    return showObstacles;
  if (type == 44)
    return showLandmarks;
  // Types without a flag, such as 20, are shown whatever the flags say.
  return true;
}

bool MapWaypointFilter::accepts(const Waypoint &waypoint) const
{
  // showAll lifts only the type check; radius and area still apply.
  if (!showAll && !typeAccepted(waypoint.type))
    return false;

  const int lat = waypoint.position.lat();
  const int lon = waypoint.position.lon();
  switch (kind()) {
  case Kind::Area:
    return latMin <= lat && lat <= latMax && lonMin <= lon && lon <= lonMax;
  case Kind::Radius:
    return haversineDistance(center.lat(), center.lon(), lat, lon) <=
           Distance::convertToMeters(radius) / 1000.0;
  case Kind::None:
    break;
  }
  return true;
}
