#pragma once

class QString;
class RecorderDialog;

// Marks a driver call of the recorder dialog in progress: blocks re-entry,
// disables the pages and buttons, sets the wait cursor and the status text
// and processes pending events once, so they show during the blocking call.
// Its end undoes all of it, and the pages follow the driver's connection and
// capabilities again (a driver that lost its connection disables them).
class RecorderBusyGuard
{
public:
  RecorderBusyGuard(RecorderDialog &dialog, const QString &status);
  ~RecorderBusyGuard();
  RecorderBusyGuard(const RecorderBusyGuard &) = delete;
  RecorderBusyGuard &operator=(const RecorderBusyGuard &) = delete;

  // Before a result box: the wait cursor goes.
  void restoreCursor();

private:
  RecorderDialog &dialog;
  bool cursorSet = true;
};
