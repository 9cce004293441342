/*
 * Finds the 25 best triangles of a route by trying index triples in three passes: the first over
 * the whole route, the other two around the best triangles so far. run drives the passes, search
 * walks a window of indices, score rates a triple and enter sorts it into the shared list. The
 * list stays in falling order of score, which enter relies on and window uses as ranks.
 */
#pragma once

#include "records/flightpoint.h"
#include "tasks/flighttask.h"
#include "flights/trianglesearch.h"
#include "geo/mapcalc.h"

#include <QList>

#include <algorithm>
#include <array>

// The triangle search in its plain form: every triangle of a pass scored
// with its own three great-circle distances. The reference the fast form
// in the program is compared with.
namespace PlainTriangleSearch {

using BestList = TriangleSearch::BestList;
using Window = TriangleSearch::Window;

inline double score(const FlightPoint &a, const FlightPoint &b, const FlightPoint &c)
{
  const double d1 = distance(&a, &b);
  const double d2 = distance(&b, &c);
  const double d3 = distance(&a, &c);
  const double p = d1 + d2 + d3;
  return FlightTask::isFAI(p, d1, d2, d3) ? p * 2.0 : p * 1.75;
}

inline void enter(BestList &list, int i, int j, int k, double s)
{
  // The last place holds the lowest score, so a triple that only equals it is refused, and the
  // scan for a place below must stop by place 24.
  if (!(s > list[24].score))
    return;
  const TriangleSearch::Candidate candidate{i, j, k, s};
  // Compared as sorted indices, because unchained windows can give the same fixes in another
  // order.
  for (const TriangleSearch::Candidate &entry : list) {
    std::array<int, 3> a{entry.first, entry.second, entry.third};
    std::array<int, 3> b{i, j, k};
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a == b)
      return;
  }
  int place = 0;
  while (list[size_t(place)].score >= s)
    ++place;
  for (int m = 23; m >= place; --m)
    list[size_t(m) + 1] = list[size_t(m)];
  list[size_t(place)] = candidate;
}

inline int search(const QList<FlightPoint> &route, const Window &w, int step, BestList &list, bool chained)
{
  const int last = int(route.size()) - 1;
  int scored = 0;
  for (int i = w.lower[0]; i <= std::min(w.upper[0], last); i += step)
    for (int j = chained ? i + step : w.lower[1]; j <= std::min(w.upper[1], last); j += step)
      for (int k = chained ? j + step : w.lower[2]; k <= std::min(w.upper[2], last); k += step) {
        ++scored;
        enter(list, i, j, k, score(route[i], route[j], route[k]));
      }
  return scored;
}

inline Window window(int n, const BestList &list, int k, int a)
{
  const TriangleSearch::Candidate &c = list[size_t(k)];
  Window w;
  // Near an end of the route the window is shifted inwards: with n = 100 and a = 10 a third corner
  // at 95 gives 80 to 99, a first corner at 3 gives 0 to 20.
  w.lower = {c.first < a ? 0 : c.first - a, c.second - a, std::min(c.third + a, n) - 2 * a};
  w.upper = {w.lower[0] + 2 * a, c.second + a, std::min(w.lower[2] + 2 * a, n - 1)};
  for (int &lower : w.lower)
    lower = std::max(lower, 0);
  return w;
}

inline BestList run(const QList<FlightPoint> &route)
{
  BestList list{};
  const int n = int(route.size());
  const int w = TriangleSearch::gridOf(n);
  Window coarse;
  coarse.lower = {0, w - 1, 2 * w - 1};
  coarse.upper = {n - 2 * w, n - w, n};
  search(route, coarse, 3 * w, list, true);
  const int r = std::max(3 * w / 6, 4);
  // search changes the list while the windows are taken from it, so the ranks are read from a
  // copy.
  BestList copy = list;
  for (int k = 0; k < 25; ++k)
    search(route, window(n, copy, k, 3 * w), r, list, false);
  copy = list;
  for (int k = 0; k < 12; ++k)
    search(route, window(n, copy, k, r), 1, list, false);
  return list;
}

} // namespace PlainTriangleSearch
