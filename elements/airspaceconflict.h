#pragma once

namespace AirspaceConflicts {

// Result of the vertical conflict test of a fix against an airspace, in
// rising order of closeness. Scoped like AirspaceLimitType, convertible to int.
enum AirspaceConflict : int {
  NoConflict = 0,
  NearAbove = 1,
  NearBelow = 2,
  VeryNearAbove = 3,
  VeryNearBelow = 4,
  Inside = 5
};

} // namespace AirspaceConflicts

using AirspaceConflicts::AirspaceConflict;
