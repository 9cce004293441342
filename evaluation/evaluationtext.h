#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class Flight;
class FlightPoint;
class FlightSection;

// The HTML of the evaluation window: the cursor line of two fixes, the
// circling and straight statistics of a stretch and the table of its flight
// sections. Units are always metres, km, km/h and m/s; numbers use a point.
class EvaluationText
{
public:
  // "Time=... MSL=...m Vario=...m/s Speed=...km/h" of one fix.
  static QString fixText(const FlightPoint &fix);
  // Both fix texts, green left and red right.
  static QString cursorLine(const FlightPoint &first, const FlightPoint &second);
  // The table of the thirty statistics texts of Flight::getStatistics.
  static QString statisticsTable(const QStringList &statistics);
  static QString sectionsTable(const std::vector<FlightSection> &sections);
  // Both tables of the fixes first .. second of the flight.
  static QString fullText(const Flight &flight, int first, int second);
  // The glide-ratio cell of a straight section.
  static QString glideRatioText(const FlightSection &section);
};
