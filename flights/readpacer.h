#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

class ProgressForm;

// Paces a flight reader's contact with its progress form: the reader asks
// after every few lines, the form is polled (events processed, cancel
// asked) only when PollInterval has passed since the last poll, and at the
// first request. Progress is the part of the bytes read, 0 to maximum.
class ReadPacer
{
public:
  // form may be null (nothing shown, never cancelled); not owned.
  ReadPacer(ProgressForm *form, qint64 totalBytes, int maximum);

  // False once the user cancelled.
  bool keepGoing(qint64 bytesRead);
  // Shows the end of the reading; a cancel this late changes nothing.
  void finish();

  // Lines between two looks at the clock.
  static constexpr int LinesPerCheck = 64;
  // Milliseconds between two polls; below the 50 ms at which the window
  // would feel stuck.
  static constexpr qint64 PollInterval = 25;

private:
  ProgressForm *form;
  qint64 totalBytes;
  int maximum;
  bool polled = false;
  QElapsedTimer sinceLastPoll;
};
