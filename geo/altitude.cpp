/*
 * Keeps heights in metres and converts only for input and display, by the shared altitudeUnit.
 * Changing that unit alters later texts and conversions but no stored height. The two QNH methods
 * overwrite the object with a shifted copy of another altitude.
 */
#include "geo/altitude.h"

#include <QCoreApplication>

#include <cmath>

int Altitude::altitudeUnit = Altitude::Meters;

namespace {
constexpr double meterPerFoot = 0.3048;
constexpr double meterPerFlightLevel = 30.48;
constexpr double meterPerHectopascal = 9.1437;
constexpr int standardPressure = 1013;
} // namespace

Altitude::Altitude() = default;

Altitude::Altitude(int meters)
    : Distance(meters)
{
}

Altitude::Altitude(double meters)
    : Distance(meters)
{
}

Altitude::Altitude(const Distance &other)
    : Distance(other)
{
}

Altitude::Altitude(const Altitude &other) = default;

Altitude::~Altitude() = default;

double Altitude::convertToMeters(double value)
{
  switch (altitudeUnit) {
  case Feet:
    return value * meterPerFoot;
  case FlightLevel:
    return value * meterPerFlightLevel;
  // A unit value outside the enum is treated as metres, here and in the text methods.
  default:
    return value;
  }
}

QString Altitude::getUnitText()
{
  switch (altitudeUnit) {
  case Feet:
    return QCoreApplication::translate("Altitude", "ft");
  case FlightLevel:
    return QCoreApplication::translate("Altitude", "FL");
  default:
    return QCoreApplication::translate("Altitude", "m");
  }
}

QString Altitude::getText(double meters, bool withUnit, int precision)
{
  double value = meters;
  int defaultPrecision = 0;

  switch (altitudeUnit) {
  case Feet:
    value = meters / meterPerFoot;
    break;
  case FlightLevel:
    // Rounded to a whole level before formatting, so a higher precision brings no fraction back:
    // 1234 m is 40.49 levels and becomes 40.
    value = std::nearbyint(meters / meterPerFlightLevel);
    defaultPrecision = 3;
    break;
  default:
    break;
  }

  if (precision < 0)
    precision = defaultPrecision;

  const QString number = QString::number(value, 'f', precision);
  if (!withUnit)
    return number;
  if (altitudeUnit == FlightLevel)
    return getUnitText() + QLatin1Char(' ') + number;
  return number + QLatin1Char(' ') + getUnitText();
}

QString Altitude::getText(bool withUnit, int precision) const
{
  return getText(_meters, withUnit, precision);
}

void Altitude::correctForQnh(const Altitude &source, int qnh)
{
  // At QNH 1003 the correction is 10 * 9.1437 = 91.437, rounded to 91, so 500 m becomes 591 m. The
  // result is marked valid whatever the source was.
  if (qnh == standardPressure)
    _meters = source._meters;
  else
    _meters = source._meters + std::nearbyint((standardPressure - qnh) * meterPerHectopascal);
  _isValid = true;
}

void Altitude::pressureToMsl(const Altitude &pressureAltitude, int qnh)
{
  // Opposite sign to correctForQnh: at QNH 1003 the correction is -91 and 591 m becomes 500 m
  // again.
  if (qnh == standardPressure)
    _meters = pressureAltitude._meters;
  else
    _meters = pressureAltitude._meters +
              std::nearbyint((qnh - standardPressure) * meterPerHectopascal);
  _isValid = true;
}
