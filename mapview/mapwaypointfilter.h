#pragma once

#include "geo/wgspoint.h"

class Waypoint;

// The filter through which the map shows the waypoints of a catalogue: the
// type flags (unless everything is shown), then either a radius around a
// centre or, without a centre, a latitude/longitude area. A waypoint
// catalogue does not go through it: WaypointCatalogFilter decides for the
// map's catalogue layer and the waypoint list alike, and names how the two
// differ.
class MapWaypointFilter
{
public:
  enum class Kind { None, Area, Radius };

  // Radius when a centre is set; area when both maxima are set and there is
  // no centre; otherwise none.
  Kind kind() const;

  bool accepts(const Waypoint &waypoint) const;

  bool showAll = true;
  bool showAirfields = false;
  bool showGliderfields = false;
  bool showNavaids = false;
  bool showObstacles = false;
  bool showLandmarks = false;
  bool showOutlandings = false;

  // Area bounds in 1/600000 degree.
  int latMin = 0;
  int latMax = 0;
  int lonMin = 0;
  int lonMax = 0;

  // Centre of the radius filter; (0, 0) means none. The radius is in the
  // display distance unit.
  WGSPoint center;
  double radius = 0.0;

private:
  bool typeAccepted(int type) const;
};
