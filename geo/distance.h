#pragma once

#include <QString>

// A length in metres with a valid flag, and the process-wide display unit of
// all lengths with its texts.
class Distance
{
public:
  enum DistanceUnit {
    Meters = 0,
    Feet = 1,
    Kilometers = 2,
    StatuteMiles = 3,
    NauticalMiles = 4
  };

  Distance();
  Distance(int meters);
  Distance(double meters);
  Distance(const Distance &other);
  Distance &operator=(const Distance &other) = default;
  virtual ~Distance();

  double getMeters() const { return _meters; }
  double getFeet() const;
  double getKilometers() const;
  double getMiles() const;
  double getNauticalMiles() const;

  void setMeters(int meters);
  void setMeters(double meters);
  void setFeet(int feet);
  void setFeet(double feet);
  void setKilometers(int kilometers);
  void setKilometers(double kilometers);
  void setMiles(double miles);
  void setNauticalMiles(double miles);

  bool isValid() const { return _isValid; }

  // True only when both are valid and hold the same metres.
  bool operator==(const Distance &other) const;
  // Compares the metres only.
  bool operator!=(const Distance &other) const;
  double operator/(const Distance &other) const;
  friend Distance operator-(const Distance &a, const Distance &b);

  static void setUnit(int unit);
  static int getUnit();

  // Short unit text for labels: "m", "ft", "km", "SM", "NM".
  static QString getUnitText();

  // The value in the display unit with precision decimals; from 10^chopOrder
  // on each power of ten the value reaches costs one decimal.
  QString getText(bool withUnit, unsigned int precision = 2, int chopOrder = 0) const;

  // A metre value in the display unit; a negative precision takes the unit's
  // default, a negative value (unknown) gives the unit text alone or nothing.
  static QString getText(double meters, bool withUnit, int precision = -1);

  // A value in the display unit turned into metres.
  static double convertToMeters(double value);

protected:
  double _meters;
  bool _isValid;

private:
  static int distanceUnit;
};

Distance operator-(const Distance &a, const Distance &b);
