#pragma once

#include <QList>

#include <array>
#include <vector>

class FlightPoint;

// The search of a route for the triangle of three fixes with the highest
// score (perimeter times 2.0 for an FAI triangle, else 1.75): a coarse pass
// over a grid of every 3w-th fix, then a refinement around each of the 25
// best triangles and a fix-by-fix refinement around the 12 best.
//
// The passes score triangles in a fixed order into a best list of 25, so the
// result depends on that order on ties; it is kept. Each pass computes the
// distances between the fixes of its grid once and scores the triangles
// from that table.
class TriangleSearch
{
public:
  struct Candidate
  {
    int first = 0;
    int second = 0;
    int third = 0;
    double score = 0.0;

    bool operator==(const Candidate &other) const = default;
  };

  // Falling score; empty entries are (0, 0, 0) with score 0.
  static constexpr int ListSize = 25;
  using BestList = std::array<Candidate, ListSize>;

  // Three index ranges, one per vertex.
  struct Window
  {
    std::array<int, 3> lower{};
    std::array<int, 3> upper{};
  };

  // Routes of up to this many fixes are not searched.
  static constexpr int TooFewFixes = 9;

  // The route must outlive the search.
  explicit TriangleSearch(const QList<FlightPoint> &route);

  // The grid w of a route of n fixes: of w = 1 .. 99 while n / w > 2, the one
  // of the smallest estimated work below 4e8, the first on ties. Where none
  // is below (128,700 fixes and more) the one of the smallest work, which is
  // never 0.
  static int gridOf(int fixes);
  // The work estimate of grid w for n fixes.
  static double gridCost(int fixes, int w);

  static double triangleScore(const FlightPoint &a, const FlightPoint &b, const FlightPoint &c);

  // Enters a triangle when it scores strictly more than the 25th and its
  // three fixes (in any order) are not in the list yet: below every entry of
  // an equal or higher score, above every lower one.
  static void enter(BestList &list, const Candidate &candidate);
  // The same three fixes, in any order.
  static bool sameTriangle(const Candidate &a, const Candidate &b);
  // Copies entry k (k at most 23) to place k + 1.
  static void shiftCandidate(BestList &list, int k);

  // The window of the given radius around entry k of the list; kept inside
  // the route at its start and its end.
  Window setSearchWindow(const BestList &list, int k, int radius) const;

  // One pass over the window in steps of step; chained passes run the second
  // vertex from the first + step and the third from the second + step.
  // Returns the number of triangles scored.
  int searchTriangles(const Window &window, int step, BestList &list, bool chained) const;

  // The three passes; the best list they leave. Needs more than 9 fixes.
  BestList run() const;

private:
  double distanceOf(int a, int b) const;

  const QList<FlightPoint> &route;
  int last = 0;
  // Scratch tables of one pass.
  mutable std::vector<double> table01;
  mutable std::vector<double> table12;
  mutable std::vector<double> table02;
};
