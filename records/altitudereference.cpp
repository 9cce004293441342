/*
 * Converts recorded altitudes to the sea level or the standard pressure scale, correcting just
 * where the recorded scale differs.
 */
#include "records/altitudereference.h"

Altitude AltitudeReference::msl(int recorded) const
{
  Altitude altitude(recorded);
  if (!gnss)
    altitude.pressureToMsl(Altitude(recorded), qnh);
  return altitude;
}

Altitude AltitudeReference::standard(int recorded) const
{
  Altitude altitude(recorded);
  if (gnss)
    altitude.correctForQnh(Altitude(recorded), qnh);
  return altitude;
}

int AltitudeReference::mslCorrection() const
{
  // Converting 0 leaves the bare offset, cut to whole metres.
  return int(msl(0).getMeters());
}
