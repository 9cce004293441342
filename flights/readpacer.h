#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

class FlightFileLines;
class ProgressForm;

// Paces a flight reader's contact with its progress form: before every
// line the reader asks keepGoing(); every LinesPerCheck lines the clock is
// looked at, and the form is polled (events processed, cancel asked) when
// PollInterval has passed since the last poll, and before the first line.
// Progress is the part of the text read, 0 to maximum.
class ReadPacer
{
public:
  // form may be null (nothing shown, never cancelled); neither is owned.
  ReadPacer(ProgressForm *form, const FlightFileLines &lines, int maximum);

  // False once the user cancelled.
  bool keepGoing();
  bool wasCancelled() const { return cancelled; }
  // Shows the end of the reading; a cancel this late changes nothing.
  void finish();

  // Lines between two looks at the clock.
  static constexpr int LinesPerCheck = 64;
  // Milliseconds between two polls; below the 50 ms at which the window
  // would feel stuck.
  static constexpr qint64 PollInterval = 25;

private:
  ProgressForm *form;
  const FlightFileLines &lines;
  int maximum;
  bool polled = false;
  bool cancelled = false;
  QElapsedTimer sinceLastPoll;
};
