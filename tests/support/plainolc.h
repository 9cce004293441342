#pragma once

// The OLC search in its plain form, every j for every i (about 3 n^2
// distances), kept beside the tests and the benchmark as the reference
// that Optimization must match exactly.

#include "records/flightpoint.h"
#include "geo/mapcalc.h"

#include <QList>

#include <array>
#include <vector>

struct PlainOlcResult
{
  // Positions of the seven chosen fixes in the given list.
  std::array<int, 7> positions{};
  double distance = 0.0;
  double points = 0.0;
};

// The list must hold at least seven fixes.
inline PlainOlcResult plainOlc(const QList<FlightPoint *> &list)
{
  const int n = int(list.size());
  const double weights[7] = {0.0, 1.0, 1.0, 1.0, 1.0, 0.8, 0.6};
  // A position none of whose candidates is positive keeps predecessor 0.
  std::vector<std::vector<double>> d(7, std::vector<double>(n + 2, 0.0));
  std::vector<std::vector<int>> p(7, std::vector<int>(n + 2, 0));
  for (int k = 1; k <= 6; ++k) {
    const double w = weights[k];
    for (int i = 0; i < n; ++i) {
      d[k][i] = 0.0;
      for (int j = 0; j < i; ++j) {
        const double c = d[k - 1][j] + w * distance(list[j], list[i]);
        if (c > d[k][i]) {
          d[k][i] = c;
          p[k][i] = j;
        }
      }
    }
  }
  PlainOlcResult result;
  for (int i = 0; i < n; ++i) {
    if (d[6][i] > result.points) {
      result.points = d[6][i];
      result.positions[6] = i;
    }
  }
  for (int k = 5; k >= 0; --k)
    result.positions[k] = p[k + 1][result.positions[k + 1]];
  for (int k = 0; k < 6; ++k)
    result.distance += distance(list[result.positions[k]], list[result.positions[k + 1]]);
  return result;
}
