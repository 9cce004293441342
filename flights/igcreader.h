#pragma once

#include "tasks/flightheader.h"
#include "records/flightpoint.h"
#include "flights/igcextension.h"
#include "flights/igcfixtimes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <vector>

class ProgressForm;
class QIODevice;
class Waypoint;

// Reads an IGC flight recorder file into its fixes and its header: the
// records A (recorder maker), H (header texts, flight date), I (fix
// extensions), C (declared task) and B (fixes); other records are passed
// over. Every field is read within its line. A bad record is skipped with
// a warning; only a B record that does not have the form of a fix ends the
// read.
//
// Fix times are seconds of UTC: midnight (UTC) of the flight date plus the
// time of day, plus a day for every midnight passed. Fixes whose time stamps
// do not follow the flight are dropped with one warning that counts them;
// IgcFixTimes says which.
//
// A file without pressure altitude (0 in every fix, or a header that names
// no pressure sensor) gives its fixes the GNSS altitude as their altitude,
// and the header's altitudeSource says so.
class IgcReader
{
public:
  enum class Outcome { Read, SyntaxError, Cancelled };

  // fileName names the file in messages; makers maps a maker code to its
  // name (FlightLoader::manufacturers).
  IgcReader(const QString &fileName, const QHash<QString, QString> &makers);
  ~IgcReader();

  // Reads the text of the device; progress may be null. Positions are
  // projected with globalMapMatrix when there is one, terrain elevations come
  // from ElevationFinder.
  Outcome read(QIODevice &device, ProgressForm *progress);

  // The accepted fixes in file order and the header; the declared task
  // points belong to the header.
  QList<FlightPoint> &fixes() { return fixList; }
  FlightHeader &header() { return flightHeader; }
  // The line of the syntax error.
  int errorLine() const { return syntaxErrorLine; }
  // Records skipped or fields ignored with a warning.
  int warningCount() const { return warnings; }

private:
  void readA(const char *line, qsizetype length);
  void readH(const char *line, qsizetype length);
  void readFlightDate(const char *line, qsizetype length);
  void readI(const char *line, qsizetype length);
  void readC(const char *line, qsizetype length);
  void readB(const char *line, qsizetype length);
  int engineNoise(const char *line, qsizetype length);
  // Gives the read fixes their times, dropping those whose time does not
  // follow the flight or does not fit an int.
  void timeFixes();
  // GNSS altitudes for a file without pressure altitude.
  void chooseAltitude();
  void warn(const char *what);
  void warn(const char *what, int line);

  QString fileName;
  const QHash<QString, QString> &makers;

  QList<FlightPoint> fixList;
  FlightHeader flightHeader;
  // The "ENL" entries (any case) of the last I record, in its order, and
  // whether each was reported as lying outside a B record (once each).
  std::vector<IgcExtension> noiseExtensions;
  std::vector<bool> extensionReported;
  int lineNumber = 0;
  int syntaxErrorLine = 0;
  int warnings = 0;

  qint64 dayBase = 0;      // UTC midnight of the flight date
  int dateCount = 0;       // flight dates read so far

  // The time stamp and line of every entry of fixList, until timeFixes.
  std::vector<IgcFixTimes::Stamp> stamps;
  std::vector<int> stampLines;

  int declaredCount = 0;
  int lastZeroIndex = -1;
  const Waypoint *previousDeclared = nullptr; // in the header's task
  // A zero take-off before any point with a position: the first such point
  // is declared twice, as take-off and as start.
  bool takeOffOwed = false;
};
