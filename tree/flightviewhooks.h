#pragma once

#include <ctime>
#include <functional>

// What the tree items of flights ask of the evaluation window, which sits
// above this folder: the main window sets the hook once its evaluation
// window exists. Unset, the items only move the map's cursors.
struct FlightViewHooks
{
  // Shows the current flight in the evaluation window with its cursors at
  // the two fix times (seconds since 1970, UTC).
  static std::function<void(std::time_t, std::time_t)> &evaluationCursors();
};
