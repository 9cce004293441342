#pragma once

#include "geo/wgspoint.h"

// The pilot's home site in the settings: "/Homesite/Latitude" and
// "/Homesite/Longitude" (1/600000 degree), 48°32.52'N 8°56.45'E until the
// pilot sets one.
class HomeSite
{
public:
  static constexpr int DefaultLatitude = 29125200;
  static constexpr int DefaultLongitude = 5364500;

  static WGSPoint position();
  static void setPosition(const WGSPoint &position);
};
