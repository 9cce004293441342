#pragma once

// The process-wide display units and the coordinate format, read from the
// settings at start.
namespace UnitSettings {

// "/Units/Altitude" (default 0) into Altitude::altitudeUnit, "/Units/Distance"
// (default 2) through Distance::setUnit and "/Units/Position" (default 0)
// into WGSPoint::coordinateFormat.
void read();

} // namespace UnitSettings
