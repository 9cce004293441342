#pragma once

namespace AirspaceLimitTypes {

// The reference of an airspace's vertical limit. An unscoped enumeration kept
// in its own namespace: AirspaceLimitType::FL works, and the values convert to
// the int fields of Airspace, without putting FL or GND into the global scope.
enum AirspaceLimitType : int {
  NotSet = 0,
  MSL = 1,       // above mean sea level
  GND = 2,       // above ground
  FL = 3,        // flight level
  STD = 4,       // standard pressure altitude
  Unlimited = 5
};

} // namespace AirspaceLimitTypes

using AirspaceLimitTypes::AirspaceLimitType;
