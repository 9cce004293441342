#pragma once

#include "records/flightpoint.h"

#include <QList>
#include <QString>

class ProgressForm;
class QIODevice;

// Reads a Garmin track saved as text by gardown (".gdn", ".trk"): one
// fixed-column line per track point, beginning with "T ":
//
//   T  N47 30.5000 E011 22.1234 12-JAN-05 10:00:01   512
//
// Every other line is passed over. A field that does not read keeps the
// value of the line before; before the first line every field has a
// defined start value (N and E, 0 degrees and minutes, 1 January 1970,
// 00:00:00, 0 m). The one altitude is both the pressure and the GNSS
// altitude; every line carries its own date.
class GarminTrackReader
{
public:
  enum class Outcome { Read, Cancelled };

  explicit GarminTrackReader(const QString &fileName);

  // Reads the text of the device; progress may be null.
  Outcome read(QIODevice &device, ProgressForm *progress);

  QList<FlightPoint> &fixes() { return fixList; }

private:
  void readTrackLine(const char *line, qsizetype length);

  QString fileName;
  QList<FlightPoint> fixList;

  // The fields, kept from one line to the next.
  char latitudeLetter = 'N';
  char longitudeLetter = 'E';
  int latitudeDegrees = 0;
  int longitudeDegrees = 0;
  int day = 1;
  int year = 1970;        // full year
  QByteArray month = "Jan";
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int altitude = 0;
};
