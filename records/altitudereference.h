#pragma once

#include "geo/altitude.h"

// How the recorded altitude of a flight's fixes stands to sea level and to
// the standard pressure. A pressure altitude is referenced to 1013 hPa: it
// is on the flight level scale as it stands, and the flight's QNH turns it
// into an altitude above mean sea level. A GNSS altitude (a file without
// pressure altitude) is above mean sea level as it stands, and the QNH turns
// it into a pressure altitude (the reverse correction). QNH 1013, which a
// flight has while none is set, changes neither.
class AltitudeReference
{
public:
  AltitudeReference() = default;
  AltitudeReference(int qnh, bool gnss) : qnh(qnh), gnss(gnss) {}

  // The altitude above mean sea level of a recorded altitude.
  Altitude msl(int recorded) const;
  // The pressure altitude (1013 hPa) of a recorded altitude, as FL and STD
  // limits are compared with it.
  Altitude standard(int recorded) const;
  // Metres that turn a recorded altitude into msl(): 0 for a GNSS altitude
  // and at QNH 1013.
  int mslCorrection() const;

  int qnh = 1013; // hPa
  bool gnss = false;
};
