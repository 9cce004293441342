#pragma once

#include <QString>

// A coordinate as degrees and decimal minutes with three decimals, the form
// of the comma-separated waypoint files: "5107.830N" or, with a separator,
// "51:07.830N". Minutes that round to 60.000 carry into the degrees.
class DegreeMinuteText
{
public:
  // value in 1/600000 degree; a negative one gives S or W.
  static QString format(int value, bool isLatitude, const QString &separator = QString());
};
