#pragma once

#include <QtGlobal>

// The fixed part of an IGC B record (a fix): characters 0 to 34 of the line,
//
//   B HHMMSS DDMMmmm N DDDMMmmm E V PPPPP GGGGG
//
// time of day (UTC), latitude and longitude as degrees and minutes times
// 1000, validity "A" or "V", pressure and GNSS altitude in metres. What
// follows is extensions, placed by the file's I record.
class IgcBRecord
{
public:
  // Length of the fixed part.
  static constexpr int FixedLength = 35;

  // True when the line begins with what the B record pattern
  //   ^B[0-2][0-9][0-6][0-9][0-6][0-9][0-9][0-9][0-6][0-9][0-9][0-9][0-9][NS]
  //    [0-1][0-9][0-9][0-6][0-9][0-9][0-9][0-9][EW][AV][0-9,-][0-9][0-9][0-9][0-9]
  //    [0-9,-][0-9][0-9][0-9][0-9]
  // accepts (anything may follow), checked character by character.
  static bool matches(const char *line, qsizetype length);

  // The fields of a line that matches().
  static IgcBRecord read(const char *line);

  // Whether the time of day and the position can be real: the pattern
  // admits hours 24 to 29, minutes and seconds 60 to 69, minutes of
  // position 60 to 69 and latitudes above 90 or longitudes above 180
  // degrees.
  bool isPlausible() const;

  // Seconds since 00:00:00 of the day.
  int secondsOfDay() const { return hour * 3600 + minute * 60 + second; }

  int hour = 0;
  int minute = 0;
  int second = 0;
  int latitudeDegrees = 0;
  int latitudeMinutes = 0;  // minutes times 1000
  int longitudeDegrees = 0;
  int longitudeMinutes = 0; // minutes times 1000
  bool south = false;
  bool west = false;
  bool valid = false;       // validity "A"; "V" is a fix without a position
  int pressureAltitude = 0; // metres; a field that is no number gives 0
  int gnssAltitude = 0;

  // 1/600000 degree, south and west negative.
  int latitude() const;
  int longitude() const;
};
