#pragma once

#include <functional>

// Held by the map while worker threads draw from its elements, matrix and
// configuration. Whatever would change those (a reload of the lists, a zoom
// or move, the configuration read again) asks deferred() first: while the
// guard is held the call is kept and runs on the guard's release, in the
// order asked, so an event loop run on the main thread inside the redraw (a
// progress form's) changes nothing under the workers. Main thread only.
class RedrawGuard
{
public:
  RedrawGuard();
  // Runs the calls kept meanwhile.
  ~RedrawGuard();
  RedrawGuard(const RedrawGuard &) = delete;
  RedrawGuard &operator=(const RedrawGuard &) = delete;

  static bool isHeld();
  // True (call kept) while a guard is held; false, call dropped, otherwise:
  // the caller goes on at once.
  static bool deferred(std::function<void()> call);
};
