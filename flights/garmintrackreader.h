#pragma once

#include "records/flightpoint.h"

#include <QList>
#include <QString>

class ProgressForm;
class QIODevice;

// Reads a Garmin track saved as text (".gdn", ".trk"): one fixed-column
// line per track point, beginning with "T ". Degrees and minutes stand
// with a blank between them (gardown) or without one (the PCX5 layout):
//
//   T  N47 30.5000 E011 22.1234 12-JAN-05 10:00:01   512
//   T  N4730.50000 E01122.12340 12-JAN-05 10:00:01   512
//
// Every other line is passed over. A track line whose position, date or
// time does not read gives no fix and a warning; an altitude that does not
// read keeps the one of the line before (0 before the first). The one
// altitude is both the pressure and the GNSS altitude; every line carries
// its own date.
class GarminTrackReader
{
public:
  enum class Outcome { Read, Cancelled };

  explicit GarminTrackReader(const QString &fileName);

  // Reads the text of the device; progress may be null.
  Outcome read(QIODevice &device, ProgressForm *progress);

  QList<FlightPoint> &fixes() { return fixList; }
  // Track lines passed over with a warning.
  int warningCount() const { return warnings; }

private:
  void readTrackLine(const char *line, qsizetype length);
  void warn(const char *what);

  QString fileName;
  QList<FlightPoint> fixList;
  int lineNumber = 0;
  int warnings = 0;
  // Kept from one line to the next.
  int altitude = 0;
};
