/*
 * Turns a catalogue's filter fields into one geometric test, then puts each waypoint first to its
 * type switch and then to that test. The static methods build a filter on the spot, walk the
 * catalogue's list once and hand back pointers to its own records. A filter keeps a reference to
 * the catalogue, which must outlive it.
 */
#include "waypoints/waypointcatalogfilter.h"

#include "elements/waypoint.h"
#include "geo/distance.h"
#include "geo/mapcalc.h"
#include "waypoints/waypointcatalog.h"

WaypointCatalogFilter::WaypointCatalogFilter(WaypointCatalog &catalog) : catalog(catalog)
{
  if (catalog.filterMode == 1) {
    center = catalog.getCenterPoint();
    // A centre of 0/0 counts as unset: the test stays None and inside() admits every position.
    if (center.lat() != 0 || center.lon() != 0) {
      test = Geometry::Radius;
      if (catalog.radius > 0.0)
        limitKm = Distance::convertToMeters(catalog.radius) / 1000.0;
    }
  } else if (catalog.filterMode == 2 && catalog.latMax != 0 && catalog.lonMax != 0) {
    test = Geometry::Area;
  }
}

// Types without a switch pass: 11 reaches the default and is accepted whatever the switches say.
bool WaypointCatalogFilter::typeAccepted(int type) const
{
  if (type >= 1 && type <= 5)
    return catalog.airfields;
  switch (type) {
  case 10:
    return catalog.gliderfields;
  case 16:
  case 17:
  case 18:
  case 19:
  case 72:
    return catalog.navaids;
  case 15:
    return catalog.outlandings;
  case 34:
    return catalog.obstacles;
  case 44:
    return catalog.landmarks;
  case 62:
    return catalog.hotspots;
  default:
    return true;
  }
}

bool WaypointCatalogFilter::acceptsType(int type) const
{
  return catalog.showAll || typeAccepted(type);
}

bool WaypointCatalogFilter::accepts(const Waypoint &waypoint) const
{
  return acceptsType(waypoint.type) && inside(waypoint.position);
}

bool WaypointCatalogFilter::inside(const WGSPoint &position) const
{
  const int lat = position.lat();
  const int lon = position.lon();
  switch (test) {
  case Geometry::Area:
    return catalog.latMin <= lat && lat <= catalog.latMax && catalog.lonMin <= lon && lon <= catalog.lonMax;
  case Geometry::Radius:
    // The limit is looked at first, so a radius of 0 costs no distance calculation.
    return limitKm <= 0.0 || haversineDistance(center.lat(), center.lon(), lat, lon) <= limitKm;
  case Geometry::None:
    break;
  }
  return true;
}

QList<const Waypoint *> WaypointCatalogFilter::admitted(WaypointCatalog &catalog)
{
  Hidden hidden;
  return admittedWithHidden(catalog, hidden);
}

QList<const Waypoint *> WaypointCatalogFilter::admittedWithHidden(WaypointCatalog &catalog, Hidden &hidden)
{
  const WaypointCatalogFilter filter(catalog);
  QList<const Waypoint *> result;
  result.reserve(catalog.getWaypointList().size());
  // Starts from 0 even if the caller reuses the struct; the result's size and the two counts then
  // add up to the catalogue's size.
  hidden = Hidden();
  for (const Waypoint *waypoint : catalog.getWaypointList()) {
    if (!filter.acceptsType(waypoint->type))
      ++hidden.byType;
    else if (!filter.inside(waypoint->position))
      ++hidden.byGeometry;
    else
      result.append(waypoint);
  }
  return result;
}
