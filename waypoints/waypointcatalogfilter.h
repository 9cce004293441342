#pragma once

#include "geo/wgspoint.h"

#include <QList>

class Waypoint;
class WaypointCatalog;

// Which waypoints of a catalogue its filter fields admit: the type
// switches (unless all types are shown), then the radius or the area test
// its filter mode chose. The geometric test is decided once, when the
// filter is made; make a new one after the fields change.
//
// The one decision for a catalogue: the waypoint list and the map's
// waypoint layer (through Map::setCatalogWaypointSource) both use it.
// MapWaypointFilter, the map's own filter, decides differently and is not
// used for catalogues: it takes the radius test whenever a centre is set,
// whatever the filter mode, counts types 11 to 14 (ultralight, hang-glider,
// parachute and balloon sites) as navaids instead of the radio navigation
// types 16 to 19 and 72, knows no hotspot switch, and a radius of 0 there
// admits only the centre itself instead of switching the radius test off.
class WaypointCatalogFilter
{
public:
  // How many waypoints each part of the filter hides; one that both would
  // hide counts for its type.
  struct Hidden
  {
    int byType = 0;
    int byGeometry = 0; // the radius or the area test
  };

  enum class Geometry { None, Radius, Area };

  // The waypoints of the catalogue that pass, in catalogue order.
  static QList<const Waypoint *> admitted(WaypointCatalog &catalog);
  // The same, and what hides the others.
  static QList<const Waypoint *> admittedWithHidden(WaypointCatalog &catalog, Hidden &hidden);

  // Reads the home site for a catalogue centred on it.
  explicit WaypointCatalogFilter(WaypointCatalog &catalog);

  Geometry geometry() const { return test; }
  // The radius test's limit in km; 0 when there is none.
  double radiusKm() const { return limitKm; }
  bool accepts(const Waypoint &waypoint) const;
  // The type switches alone.
  bool acceptsType(int type) const;
  // The radius or area test alone.
  bool inside(const WGSPoint &position) const;

private:
  bool typeAccepted(int type) const;

  const WaypointCatalog &catalog;
  Geometry test = Geometry::None;
  WGSPoint center;
  double limitKm = 0.0; // 0: no radius test
};
