/*
 * Stores a length in metres with a flag telling whether it was ever set, and converts at the
 * edges. The named getters and setters use fixed units, while the text methods and convertToMeters
 * follow the shared distanceUnit, read at each call. The setters all end in setMeters, which marks
 * the object valid.
 */
#include "geo/distance.h"

#include <QCoreApplication>

#include <cmath>

int Distance::distanceUnit = Distance::Kilometers;

namespace {

constexpr double meterPerFoot = 0.3048;
constexpr double meterPerKilometer = 1000.0;
constexpr double meterPerStatuteMile = 1609.3;
constexpr double meterPerNauticalMile = 1852.0;

// The value in the display unit and the unit text of the read-outs.
double inDisplayUnit(double meters, QString &unitText)
{
  // These unit texts differ from those of getUnitText, for example "Km" here and "km" there, so
  // the two are not interchangeable.
  switch (Distance::getUnit()) {
  case Distance::Feet:
    unitText = QCoreApplication::translate("Distance", "ft");
    return meters / meterPerFoot;
  case Distance::Kilometers:
    unitText = QCoreApplication::translate("Distance", "Km");
    return meters / meterPerKilometer;
  case Distance::StatuteMiles:
    unitText = QCoreApplication::translate("Distance", "M.");
    return meters / meterPerStatuteMile;
  case Distance::NauticalMiles:
    unitText = QCoreApplication::translate("Distance", "nM.");
    return meters / meterPerNauticalMile;
  default:
    unitText = QCoreApplication::translate("Distance", "m");
    return meters;
  }
}

QString numberText(double value, int precision, bool withUnit, const QString &unitText)
{
  QString text = QString::number(value, 'f', precision);
  if (withUnit)
    text += QLatin1Char(' ') + unitText;
  return text;
}

} // namespace

// Holds 0 but is not valid; the getters return that 0 without looking at the flag.
Distance::Distance()
    : _meters(0.0), _isValid(false)
{
}

Distance::Distance(int meters)
    : _meters(meters), _isValid(true)
{
}

Distance::Distance(double meters)
    : _meters(meters), _isValid(true)
{
}

Distance::Distance(const Distance &other) = default;

Distance::~Distance() = default;

double Distance::getFeet() const
{
  return _meters / meterPerFoot;
}

double Distance::getKilometers() const
{
  return _meters / meterPerKilometer;
}

double Distance::getMiles() const
{
  return _meters / meterPerStatuteMile;
}

double Distance::getNauticalMiles() const
{
  return _meters / meterPerNauticalMile;
}

void Distance::setMeters(int meters)
{
  _meters = meters;
  _isValid = true;
}

void Distance::setMeters(double meters)
{
  _meters = meters;
  _isValid = true;
}

void Distance::setFeet(int feet)
{
  // The factor is a double, so the product picks the double overload and keeps its fraction: 1000
  // ft is stored as 304.8 m.
  setMeters(feet * meterPerFoot);
}

void Distance::setFeet(double feet)
{
  setMeters(feet * meterPerFoot);
}

void Distance::setKilometers(int kilometers)
{
  setMeters(kilometers * meterPerKilometer);
}

void Distance::setKilometers(double kilometers)
{
  setMeters(kilometers * meterPerKilometer);
}

void Distance::setMiles(double miles)
{
  setMeters(miles * meterPerStatuteMile);
}

void Distance::setNauticalMiles(double miles)
{
  setMeters(miles * meterPerNauticalMile);
}

bool Distance::operator==(const Distance &other) const
{
  // A distance that was never set equals nothing, not even itself. The comparison is exact, so
  // values reached by different calculations may differ in the last bits.
  return _isValid && other._isValid && _meters == other._meters;
}

bool Distance::operator!=(const Distance &other) const
{
  return _meters != other._meters;
}

double Distance::operator/(const Distance &other) const
{
  // A plain ratio, independent of the display unit: 3000 m over 1500 m is 2.
  return _meters / other._meters;
}

Distance operator-(const Distance &a, const Distance &b)
{
  // Built from a number, so the result is valid even if an operand is not. It may be negative,
  // which the two getText methods show differently.
  return Distance(a._meters - b._meters);
}

void Distance::setUnit(int unit)
{
  // Not checked: a value outside the enum makes the switches fall back to metres.
  distanceUnit = unit;
}

int Distance::getUnit()
{
  return distanceUnit;
}

QString Distance::getUnitText()
{
  switch (distanceUnit) {
  case Feet:
    return QCoreApplication::translate("Distance", "ft");
  case Kilometers:
    return QCoreApplication::translate("Distance", "km");
  case StatuteMiles:
    return QCoreApplication::translate("Distance", "SM");
  case NauticalMiles:
    return QCoreApplication::translate("Distance", "NM");
  default:
    return QCoreApplication::translate("Distance", "m");
  }
}

QString Distance::getText(bool withUnit, unsigned int precision, int chopOrder) const
{
  QString unitText;
  const double value = inDisplayUnit(_meters, unitText);

  // Drops one decimal for each power of ten reached from 10^chopOrder on. With precision 3 and
  // chopOrder 1, 123.456 passes 10 and 100 and is shown as 123.5. The loop stops at 0 because
  // precision is unsigned and would wrap around; a chopOrder of 0 or less turns this off.
  if (chopOrder > 0 && precision > 0) {
    double power = std::pow(10.0, chopOrder);
    while (precision > 0 && value >= power) {
      --precision;
      power *= 10.0;
    }
  }

  return numberText(value, static_cast<int>(precision), withUnit, unitText);
}

QString Distance::getText(double meters, bool withUnit, int precision)
{
  QString unitText;
  const double value = inDisplayUnit(meters, unitText);

  // A negative precision asks for the unit's own default; feet and metres get no decimals.
  if (precision < 0) {
    switch (distanceUnit) {
    case Kilometers:
      precision = 2;
      break;
    case StatuteMiles:
    case NauticalMiles:
      precision = 3;
      break;
    default:
      precision = 0;
      break;
    }
  }

  // A negative length marks an unknown one.
  if (value < 0.0)
    return withUnit ? unitText : QString();

  return numberText(value, precision, withUnit, unitText);
}

double Distance::convertToMeters(double value)
{
  // The inverse of inDisplayUnit, so both must use the same factors: 10 nautical miles become
  // 18520 m.
  switch (distanceUnit) {
  case Feet:
    return value * meterPerFoot;
  case Kilometers:
    return value * meterPerKilometer;
  case StatuteMiles:
    return value * meterPerStatuteMile;
  case NauticalMiles:
    return value * meterPerNauticalMile;
  default:
    return value;
  }
}
