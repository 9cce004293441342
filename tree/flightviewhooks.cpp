/*
 * Keeps the one shared hook, created empty on first use.
 */
#include "tree/flightviewhooks.h"

std::function<void(std::time_t, std::time_t)> &FlightViewHooks::evaluationCursors()
{
  static std::function<void(std::time_t, std::time_t)> hook;
  return hook;
}
