/*
 * Keeps one position in the settings as two separate integers. Reading falls back to the default
 * for each coordinate on its own, so one stored value is enough to replace one default.
 */
#include "geo/homesite.h"

#include "base/globalsettings.h"

namespace {

const QString latitudeKey = QStringLiteral("/Homesite/Latitude");
const QString longitudeKey = QStringLiteral("/Homesite/Longitude");

} // namespace

WGSPoint HomeSite::position()
{
  return WGSPoint(globalSettings->value(latitudeKey, DefaultLatitude).toInt(),
                  globalSettings->value(longitudeKey, DefaultLongitude).toInt());
}

void HomeSite::setPosition(const WGSPoint &position)
{
  globalSettings->setValue(latitudeKey, position.lat());
  globalSettings->setValue(longitudeKey, position.lon());
}
