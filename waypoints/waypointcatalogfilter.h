#pragma once

#include "geo/wgspoint.h"

class Waypoint;
class WaypointCatalog;

// Which waypoints of a catalogue its filter fields admit: the type
// switches (unless all types are shown), then the radius or the area test
// its filter mode chose. The geometric test is decided once, when the
// filter is made; make a new one after the fields change.
class WaypointCatalogFilter
{
public:
  enum class Geometry { None, Radius, Area };

  // Reads the home site for a catalogue centred on it.
  explicit WaypointCatalogFilter(WaypointCatalog &catalog);

  Geometry geometry() const { return test; }
  bool accepts(const Waypoint &waypoint) const;

private:
  bool typeAccepted(int type) const;

  const WaypointCatalog &catalog;
  Geometry test = Geometry::None;
  WGSPoint center;
  double limitKm = 0.0; // 0: no radius test
};
