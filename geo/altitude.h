#pragma once

#include "geo/distance.h"

// A height in metres and the process-wide display unit of all heights.
class Altitude : public Distance
{
public:
  enum AltitudeUnit {
    Meters = 0,
    Feet = 1,
    FlightLevel = 2
  };

  Altitude();
  Altitude(int meters);
  Altitude(double meters);
  Altitude(const Distance &other);
  Altitude(const Altitude &other);
  Altitude &operator=(const Altitude &other) = default;
  ~Altitude() override;

  // A value in the altitude display unit turned into metres.
  static double convertToMeters(double value);

  // "m", "ft" or "FL".
  static QString getUnitText();

  // A metre value in the display unit: "1234 m", "4049 ft", "FL 40"; a
  // negative precision takes the unit's default.
  static QString getText(double meters, bool withUnit, int precision = -1);
  QString getText(bool withUnit, int precision = -1) const;

  // This object becomes source corrected by (1013 - qnh) * 9.1437 m, the
  // correction rounded to whole metres.
  void correctForQnh(const Altitude &source, int qnh);

  // This object becomes the altitude above mean sea level of a pressure
  // altitude (referenced to 1013 hPa) under the given QNH: source corrected
  // by (qnh - 1013) * 9.1437 m, the correction rounded to whole metres.
  void pressureToMsl(const Altitude &pressureAltitude, int qnh);

  // The process-wide AltitudeUnit; 0 (metres) at start.
  static int altitudeUnit;
};
