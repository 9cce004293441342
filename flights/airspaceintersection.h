#pragma once

class Airspace;

// One contact of a flight with an airspace: a run of consecutive fixes that
// lie inside it, laterally and vertically.
struct AirspaceIntersection
{
  // Owned by MapContents, which reruns the contacts whenever it replaces
  // its airspaces.
  Airspace *airspace = nullptr;
  // The level of Airspace::checkConflict; always 5 (inside) in a flight's list.
  int conflictLevel = 0;
  // Indices of the first and the last fix of the run.
  int firstIndex = 0;
  int lastIndex = 0;

  bool operator==(const AirspaceIntersection &other) const = default;
};
