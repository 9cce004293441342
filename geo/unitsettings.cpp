/*
 * Copies the stored display units into static state, so WGSPoint::positionText() follows the new
 * format from the next call on.
 */
#include "geo/unitsettings.h"

#include "base/globalsettings.h"
#include "geo/altitude.h"
#include "geo/distance.h"
#include "geo/wgspoint.h"

void UnitSettings::read()
{
  Altitude::altitudeUnit = globalSettings->value(QStringLiteral("/Units/Altitude"), 0).toInt();
  Distance::setUnit(globalSettings->value(QStringLiteral("/Units/Distance"), 2).toInt());
  WGSPoint::coordinateFormat = globalSettings->value(QStringLiteral("/Units/Position"), 0).toInt();
}
