#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// Puts the fixes of an IGC file in time. A B record holds only the time of
// day; the fix's flight date is the last date record before it. Within one
// flight date the time of day is taken the short way round the clock from
// the flight's time so far (at most 12 hours back or ahead), so a time of
// day that falls back by more than 12 hours passes midnight.
//
// Recorders write bad stamps now and then: a fix hours ahead or behind the
// others, or 00:00:00 while the receiver has no time yet. The fixes kept are
// the longest run, in file order, whose times follow each other (each at or
// after the one before); among runs of equal length the one of the earlier
// fixes. Two kinds of fix are dropped before the run is chosen, because a
// run at the end of the flight cannot tell them apart:
// - a fix stamped 00:00:00 whose nearest fixes with another time are all
//   far from midnight: the receiver had no time;
// - the first fix of a date, or a fix more than ten minutes ahead of the
//   flight (a midnight passed included), after which fewer than half of
//   the next eight fixes go on from it.
class IgcFixTimes
{
public:
  struct Stamp
  {
    int secondsOfDay = 0; // 0 .. 86399
    qint64 dayBase = 0;   // time value of the flight date's midnight (UTC)
    int dateCount = 0;    // date records read before the fix
  };

  // The time of each fix (its day base, its time of day and a day for
  // every midnight passed), or nothing for a fix dropped.
  static std::vector<std::optional<qint64>> place(const std::vector<Stamp> &stamps);

  // Which of the times belong to the longest run, in their order, of times
  // each at or after the one before; among runs of equal length the one of
  // the earlier entries. O(n log n).
  static std::vector<bool> longestRun(const std::vector<qint64> &times);

  // A step ahead of more than this must be confirmed by the fixes after it.
  static constexpr int JumpSeconds = 600;
  // How many of the next fixes judge a step ahead.
  static constexpr int JudgingFixes = 8;
  // A stamp of 00:00:00 is a time of its own only this close to midnight.
  static constexpr int MidnightReach = 600;
};
