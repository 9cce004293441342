#pragma once

// How the route of a flight is coloured. The value is what the setting
// "/Flight/DrawType" stores and what MapConfig::getFlightPen takes.
enum class FlightDrawType : int {
  Altitude = 0,
  Cycling = 1,
  Speed = 2,
  Vario = 3,
  AirspaceViolations = 4,
  Solid = 5
};
