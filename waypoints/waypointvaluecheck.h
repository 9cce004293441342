#pragma once

#include <QStringView>

// Checks of the values the waypoint readers take from files, before they
// become integers or waypoint fields: numbers in the C form (a decimal
// point whatever the locale), finite, and within the range of their kind.
class WaypointValueCheck
{
public:
  // A finite number; false for empty or malformed text, NaN and infinity.
  static bool number(QStringView text, double &value);

  // In 1/600000 degree.
  static bool latitude(double units);
  static bool longitude(double units);
  // Metres; from below the Dead Sea to above every mountain. The one range
  // of every reader and writer.
  static bool elevation(double metres);
  // The elevation when it lies in that range, else 0 (unknown).
  static double elevationOrZero(double metres);
  // MHz.
  static bool frequency(double megahertz);
  // Metres.
  static bool runwayLength(double metres);
};
