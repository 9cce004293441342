#include "flights/igcfixtimes.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr int Day = 86400;
constexpr int HalfDay = Day / 2;

// The step from time of day a to time of day b, the short way round the
// clock: from 12 hours back up to just under 12 hours ahead.
int clockStep(int a, int b)
{
  int step = ((b - a) % Day + Day) % Day;
  if (step >= HalfDay)
    step -= Day;
  return step;
}

bool nearMidnight(int secondsOfDay)
{
  return secondsOfDay <= IgcFixTimes::MidnightReach || secondsOfDay >= Day - IgcFixTimes::MidnightReach;
}

using Stamps = std::vector<IgcFixTimes::Stamp>;

// Drops the stamps of 00:00:00 that stand for no time: those whose nearest
// fixes before and after with another time are far from midnight. One with
// no such fix at all keeps its time.
void dropEmptyTimes(const Stamps &stamps, std::vector<bool> &open)
{
  const size_t n = stamps.size();
  std::vector<int> before(n, -1);
  int last = -1;
  for (size_t i = 0; i < n; ++i) {
    before[i] = last;
    if (stamps[i].secondsOfDay != 0)
      last = stamps[i].secondsOfDay;
  }
  int after = -1;
  for (size_t i = n; i-- > 0;) {
    const int seconds = stamps[i].secondsOfDay;
    if (seconds != 0) {
      after = seconds;
      continue;
    }
    const bool known = before[i] >= 0 || after >= 0;
    const bool near = (before[i] >= 0 && nearMidnight(before[i])) || (after >= 0 && nearMidnight(after));
    if (known && !near)
      open[i] = false;
  }
}

// Whether most of the next fixes of the date (up to JudgingFixes of them)
// go on from fix k: each at or after the last one that did. True when no
// fix follows.
bool goesOn(const Stamps &stamps, const std::vector<bool> &open, size_t k, size_t end)
{
  int running = stamps[k].secondsOfDay;
  int on = 0;
  int judged = 0;
  for (size_t j = k + 1; j < end && judged < IgcFixTimes::JudgingFixes; ++j) {
    if (!open[j])
      continue;
    ++judged;
    if (clockStep(running, stamps[j].secondsOfDay) >= 0) {
      ++on;
      running = stamps[j].secondsOfDay;
    }
  }
  return 2 * on >= judged;
}

// The time of every open fix of the dates, each placed from the time the
// flight has reached; a step ahead the next fixes do not confirm closes the
// fix.
void placeByDate(const Stamps &stamps, std::vector<bool> &open, std::vector<qint64> &time)
{
  const size_t n = stamps.size();
  for (size_t begin = 0; begin < n;) {
    size_t end = begin;
    while (end < n && stamps[end].dateCount == stamps[begin].dateCount)
      ++end;
    bool reached = false;
    int reachedClock = 0;
    qint64 reachedTime = 0; // seconds since the date's midnight
    for (size_t k = begin; k < end; ++k) {
      if (!open[k])
        continue;
      const int seconds = stamps[k].secondsOfDay;
      const int step = reached ? clockStep(reachedClock, seconds) : 0;
      if ((!reached || step > IgcFixTimes::JumpSeconds) && !goesOn(stamps, open, k, end)) {
        open[k] = false;
        continue;
      }
      const qint64 sinceMidnight = reached ? reachedTime + step : seconds;
      time[k] = stamps[k].dayBase + sinceMidnight;
      // A fix behind the flight leaves its time where it was.
      if (!reached || step >= 0) {
        reached = true;
        reachedClock = seconds;
        reachedTime = sinceMidnight;
      }
    }
    begin = end;
  }
}

} // namespace

std::vector<std::optional<qint64>> IgcFixTimes::place(const std::vector<Stamp> &stamps)
{
  const size_t n = stamps.size();
  std::vector<bool> open(n, true);
  dropEmptyTimes(stamps, open);
  std::vector<qint64> time(n, 0);
  placeByDate(stamps, open, time);
  std::vector<size_t> index;
  std::vector<qint64> openTimes;
  for (size_t i = 0; i < n; ++i) {
    if (open[i]) {
      index.push_back(i);
      openTimes.push_back(time[i]);
    }
  }
  const std::vector<bool> run = longestRun(openTimes);
  std::vector<std::optional<qint64>> placed(n);
  for (size_t k = 0; k < index.size(); ++k)
    if (run[k])
      placed[index[k]] = openTimes[k];
  return placed;
}

std::vector<bool> IgcFixTimes::longestRun(const std::vector<qint64> &times)
{
  const size_t m = times.size();
  // The length of the longest run starting at each entry: from the end,
  // the longest run of falling times ending there. tails[l] is the latest
  // time a falling run of length l + 1 can end at (falling along tails).
  std::vector<size_t> longestFrom(m);
  std::vector<qint64> tails;
  for (size_t k = m; k-- > 0;) {
    const qint64 value = times[k];
    const auto at = std::upper_bound(tails.begin(), tails.end(), value, std::greater<qint64>());
    longestFrom[k] = size_t(at - tails.begin()) + 1;
    if (at == tails.end())
      tails.push_back(value);
    else
      *at = value;
  }
  // The earliest entry that starts a run of the length still needed.
  std::vector<bool> run(m, false);
  size_t needed = tails.size();
  qint64 previous = std::numeric_limits<qint64>::min();
  for (size_t k = 0; k < m && needed > 0; ++k) {
    if (longestFrom[k] == needed && times[k] >= previous) {
      run[k] = true;
      previous = times[k];
      --needed;
    }
  }
  return run;
}
