/*
 * Scores triangles in three narrowing passes that feed one ranked list. run picks a grid with
 * gridOf, sweeps the route, then searches windows around the entries found with smaller steps.
 * searchTriangles fills distance tables first and hands promising triangles to enter, which keeps
 * the list sorted and free of repeats. The tables belong to the object and change even in const
 * methods, so two threads need an object each.
 */
#include "flights/trianglesearch.h"

#include "records/flightpoint.h"
#include "tasks/flighttask.h"
#include "geo/mapcalc.h"

#include <algorithm>

namespace {

constexpr double WorkLimit = 400000000.0;
constexpr int MaxGrid = 99;

// Sum over c = 3 .. x-1 of c (c + 1) / 2 - 2; 0 for x up to 3. Closed form
// in floating point: exact while it matters (below the work limit).
double work(double x)
{
  // The closed form is not 0 below 3, where the sum is empty. For x = 5 the terms 4 and 8 give 12,
  // as does 20 - 4 - 4.
  if (x <= 3.0)
    return 0.0;
  return (x - 1.0) * x * (x + 1.0) / 6.0 - 4.0 - 2.0 * (x - 3.0);
}

// The fix indices lower, lower + step, ... up to upper.
void lattice(int lower, int upper, int step, std::vector<int> &out)
{
  out.clear();
  // The 64-bit counter cannot overflow near the largest int. An upper below lower leaves the list
  // empty; step must be positive.
  for (long long i = lower; i <= upper; i += step)
    out.push_back(int(i));
}

} // namespace

TriangleSearch::TriangleSearch(const QList<FlightPoint> &fixes)
  : route(fixes), last(int(fixes.size()) - 1)
{
}

double TriangleSearch::gridCost(int fixes, int w)
{
  // The first term falls as w grows, the second rises. For 100 fixes w = 3, 4 and 5 cost 6185,
  // 3488 and 3547, so gridOf takes 4.
  return 1.0 + work(double(fixes / w)) + work(6.0 * (w - 1));
}

int TriangleSearch::gridOf(int fixes)
{
  int best = 0;
  double bestCost = 0.0;
  int cheapest = 1;
  double cheapestCost = -1.0;
  for (int w = 1; w <= MaxGrid && fixes / w > 2; ++w) {
    const double cost = gridCost(fixes, w);
    if (cost < WorkLimit && (best == 0 || cost < bestCost)) {
      best = w;
      bestCost = cost;
    }
    if (cheapestCost < 0.0 || cost < cheapestCost) {
      cheapest = w;
      cheapestCost = cost;
    }
  }
  return best != 0 ? best : cheapest;
}

double TriangleSearch::triangleScore(const FlightPoint &a, const FlightPoint &b,
                                     const FlightPoint &c)
{
  const double d1 = distance(&a, &b);
  const double d2 = distance(&b, &c);
  const double d3 = distance(&a, &c);
  const double perimeter = d1 + d2 + d3;
  return FlightTask::isFAI(perimeter, d1, d2, d3) ? perimeter * 2.0 : perimeter * 1.75;
}

void TriangleSearch::shiftCandidate(BestList &list, int k)
{
  if (k >= 0 && k < ListSize - 1)
    list[size_t(k) + 1] = list[size_t(k)];
}

bool TriangleSearch::sameTriangle(const Candidate &a, const Candidate &b)
{
  // Sorts copies, so the candidates keep their vertex order: (3, 9, 20) equals (9, 3, 20).
  std::array<int, 3> x{a.first, a.second, a.third};
  std::array<int, 3> y{b.first, b.second, b.third};
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

void TriangleSearch::enter(BestList &list, const Candidate &candidate)
{
  // The negated test also turns away a NaN score. Passing it means the last entry scores less,
  // which ends the search for a place below without a bounds check.
  if (!(candidate.score > list.back().score))
    return;
  // The windows of the refinements overlap: the same fixes come again.
  for (const Candidate &entry : list)
    if (sameTriangle(entry, candidate))
      return;
  int place = 0;
  while (list[size_t(place)].score >= candidate.score)
    ++place;
  // Runs from the back so that no entry is overwritten before it is copied; the last one drops
  // out.
  for (int k = ListSize - 2; k >= place; --k)
    shiftCandidate(list, k);
  list[size_t(place)] = candidate;
}

TriangleSearch::Window TriangleSearch::setSearchWindow(const BestList &list, int k, int a) const
{
  const Candidate &c = list[size_t(k)];
  const int n = last + 1;
  Window window;
  // The outer windows slide inward at the route's ends instead of shrinking: with a = 12, first =
  // 5 gives 0 to 24, and with n = 100, third = 95 gives 76 to 99. The middle one is simply cut.
  window.lower[0] = c.first < a ? 0 : c.first - a;
  window.upper[0] = window.lower[0] + 2 * a;
  window.lower[1] = c.second - a;
  window.upper[1] = c.second + a;
  window.lower[2] = std::min(c.third + a, n) - 2 * a;
  window.upper[2] = std::min(window.lower[2] + 2 * a, n - 1);
  for (int &lower : window.lower)
    lower = std::max(lower, 0);
  return window;
}

double TriangleSearch::distanceOf(int a, int b) const
{
  return distance(&route[a], &route[b]);
}

int TriangleSearch::searchTriangles(const Window &window, int step, BestList &list,
                                    bool chained) const
{
  const int end0 = std::min(window.upper[0], last);
  const int end1 = std::min(window.upper[1], last);
  const int end2 = std::min(window.upper[2], last);
  int scored = 0;
  // Scores one triangle from its three distances, each taken from the earlier
  // vertex of the pair to the later one as triangleScore takes them.
  const auto score = [&list, &scored](int i, int j, int k, double d1, double d2, double d3) {
    // Counted before the bound is tested, so the returned number does not depend on what the list
    // holds.
    ++scored;
    const double perimeter = d1 + d2 + d3;
    // No score above twice the perimeter: most triangles end here.
    if (!(perimeter * 2.0 > list.back().score))
      return;
    const double s =
      FlightTask::isFAI(perimeter, d1, d2, d3) ? perimeter * 2.0 : perimeter * 1.75;
    enter(list, Candidate{i, j, k, s});
  };

  if (chained) {
    // Every vertex lies on the lattice lower[0] + t * step.
    std::vector<int> points;
    // One lattice serves all three vertices, so one table is enough; only its half with a < b is
    // filled and read.
    lattice(window.lower[0], std::max({end0, end1, end2}), step, points);
    const size_t m = points.size();
    table01.assign(m * m, 0.0);
    for (size_t a = 0; a < m; ++a)
      for (size_t b = a + 1; b < m; ++b)
        table01[a * m + b] = distanceOf(points[a], points[b]);
    for (size_t a = 0; a < m && points[a] <= end0; ++a)
      for (size_t b = a + 1; b < m && points[b] <= end1; ++b)
        for (size_t c = b + 1; c < m && points[c] <= end2; ++c)
          score(points[a], points[b], points[c], table01[a * m + b], table01[b * m + c],
                table01[a * m + c]);
    return scored;
  }

  std::vector<int> first;
  std::vector<int> second;
  std::vector<int> third;
  lattice(window.lower[0], end0, step, first);
  lattice(window.lower[1], end1, step, second);
  lattice(window.lower[2], end2, step, third);
  const size_t n0 = first.size();
  const size_t n1 = second.size();
  const size_t n2 = third.size();
  // resize may leave values of an earlier pass, but the loops below write each cell before it is
  // read.
  table01.resize(n0 * n1);
  table12.resize(n1 * n2);
  table02.resize(n0 * n2);
  for (size_t a = 0; a < n0; ++a)
    for (size_t b = 0; b < n1; ++b)
      table01[a * n1 + b] = distanceOf(first[a], second[b]);
  for (size_t b = 0; b < n1; ++b)
    for (size_t c = 0; c < n2; ++c)
      table12[b * n2 + c] = distanceOf(second[b], third[c]);
  for (size_t a = 0; a < n0; ++a)
    for (size_t c = 0; c < n2; ++c)
      table02[a * n2 + c] = distanceOf(first[a], third[c]);
  for (size_t a = 0; a < n0; ++a)
    for (size_t b = 0; b < n1; ++b) {
      const double d1 = table01[a * n1 + b];
      for (size_t c = 0; c < n2; ++c)
        score(first[a], second[b], third[c], d1, table12[b * n2 + c], table02[a * n2 + c]);
    }
  return scored;
}

TriangleSearch::BestList TriangleSearch::run() const
{
  BestList list{};
  const int n = last + 1;
  if (n <= TooFewFixes)
    return list;
  const int w = gridOf(n);

  Window coarse;
  coarse.lower = {0, w - 1, 2 * w - 1};
  coarse.upper = {n - 2 * w, n - w, n};
  searchTriangles(coarse, 3 * w, list, true);

  // Step of the second pass and radius of the third, so the last pass covers the gaps the second
  // leaves. For w = 4 the coarse step is 12 and r is 4.
  const int r = std::max(3 * w / 6, 4);
  // The windows come from a snapshot, because each search may reorder the list while the loop
  // walks through it.
  BestList copy = list;
  for (int k = 0; k < ListSize; ++k)
    searchTriangles(setSearchWindow(copy, k, 3 * w), r, list, false);

  copy = list;
  for (int k = 0; k < 12; ++k)
    searchTriangles(setSearchWindow(copy, k, r), 1, list, false);
  return list;
}
