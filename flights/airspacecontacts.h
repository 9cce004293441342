#pragma once

#include "flights/airspaceintersection.h"
#include "records/altitudereference.h"

#include <QList>

#include <vector>

class Airspace;
class FlightPoint;
struct AltitudeCollection;

// Where a route flew inside airspaces: marks every fix inside an airspace
// (outline and limits) and lists each contact as one run of fixes per
// airspace.
//
// The result is that of testing every fix against every airspace in list
// order: FIRs are left out, a fix is inside when the projected outline holds
// its map position (the outline path's own fill rule and edge rule) and the
// vertical test says inside. The list holds the closed runs in the order in
// which they closed (by fix, then by airspace list order), then the runs that
// lasted to the last fix, the last opened first.
//
// The work is cut by indexes built once per list: a grid over the map plane
// names the airspaces whose bounding box meets each cell, and each outline
// keeps its edges in horizontal bands, so a fix meets only the few edges at
// its own height. Near an edge (where rounding could tip the answer) the
// outline path itself decides.
class AirspaceContacts
{
public:
  // The airspaces in list order; they must outlive this object and stay
  // unchanged while it is used.
  explicit AirspaceContacts(const std::vector<Airspace *> &airspaces);
  ~AirspaceContacts();
  AirspaceContacts(const AirspaceContacts &) = delete;
  AirspaceContacts &operator=(const AirspaceContacts &) = delete;

  // Sets insideAirspace of every fix and returns the runs, for the fixes'
  // altitude under the flight's QNH.
  std::vector<AirspaceIntersection> check(QList<FlightPoint> &route,
                                          const AltitudeReference &reference) const;

  // The altitudes of a fix as the vertical test reads them: GNSS, the
  // pressure altitude (1013 hPa), the altitude above mean sea level, the
  // height of that above the ground, no ground allowance.
  static AltitudeCollection altitudesOf(const FlightPoint &fix, const AltitudeReference &reference);

private:
  struct Outline;

  // Whether the outline of airspace a holds the point.
  bool contains(const Outline &outline, double x, double y) const;
  // Appends the indices of the airspaces that hold the fix, in list order.
  void insideAt(const FlightPoint &fix, const AltitudeReference &reference,
                std::vector<int> &inside) const;

  std::vector<Airspace *> airspaces;
  std::vector<Outline> outlines; // one per airspace, same order

  // Grid over the bounding boxes of the outlines: cell (cx, cy) lists, in
  // list order, the outlines whose box meets it.
  double gridX = 0.0;
  double gridY = 0.0;
  double cellWidth = 1.0;
  double cellHeight = 1.0;
  int columns = 0;
  int rows = 0;
  std::vector<int> cellStart; // rows * columns + 1 offsets into cellItems
  std::vector<int> cellItems;
};
