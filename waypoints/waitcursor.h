#pragma once

// Shows the wait cursor as the application's override cursor for its
// lifetime. Does nothing without a GUI application (tests, fuzzers).
class WaitCursor
{
public:
  WaitCursor();
  ~WaitCursor();

  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;

private:
  bool active = false;
};
