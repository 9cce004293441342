#pragma once

#include <QString>

#include <cstdint>

class Flight;
class FlightPoint;
class QPainter;
class Waypoint;

// The one-page analysis sheet of a flight: header, take-off, landing and the
// four extremes, the declared task and, once optimised, the optimised task.
// The constructor does the whole print (dialog included); the flight is not
// kept.
class FlightDataPrint
{
public:
  explicit FlightDataPrint(Flight *flight);
  virtual ~FlightDataPrint();

  // Draws the sheet; the painter is active on a device of screen resolution.
  void printSheet(QPainter *painter, Flight *flight);

private:
  void printFlightPoint(QPainter *painter, const FlightPoint &fix, int y, const QString &label, bool withVario,
                        bool withSpeed);
  void printWaypoint(QPainter *painter, const Waypoint *point, int y);

  std::uint32_t currentTime = 0; // time column of the row being drawn, seconds
  std::uint32_t lastTime = 0;    // time of the previous row
};
