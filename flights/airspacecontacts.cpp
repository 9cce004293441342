/*
 * Finds the stretches of a route that lie inside airspaces. The constructor turns each usable
 * outline into edges sorted into horizontal bands and enters its bounding box into a grid; both
 * indexes are an offset array plus an item array. For each fix, check calls insideAt, which looks
 * up one grid cell, tests the outlines there with contains and then asks the airspace for the
 * vertical test. check joins the answers of successive fixes into runs. An airspace is known
 * throughout by its index in the list, so the order of that list must hold everywhere.
 */
#include "flights/airspacecontacts.h"

#include "elements/airspace.h"
#include "elements/airspacewarningdistance.h"
#include "elements/altitudecollection.h"
#include "elements/basemapelement.h"
#include "records/flightpoint.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// Half a micrometre of map units: far above the rounding of the crossing
// abscissa, far below a map unit. A fix this close to an edge is decided by
// the outline path itself.
constexpr double NearEdge = 1e-6;

// Maps a value to a cell index from 0 to count - 1; values outside go to the nearest end cell.
// With origin 10, width 5 and count 4, 25 gives 3, and 30, on the far border, also gives 3. The
// negated comparison sends NaN to 0, and the range is tested before the cast because an oversized
// double does not convert to int. A larger value never gets a smaller index, which the bands and
// the grid rely on.
int slot(double value, double origin, double width, int count)
{
  const double position = (value - origin) / width;
  if (!(position > 0.0))
    return 0;
  if (position >= double(count))
    return count - 1;
  return std::min(int(position), count - 1);
}

} // namespace

// One outline prepared for the point test.
struct AirspaceContacts::Outline
{
  // An edge that is not horizontal, its ends ordered by rising y.
  struct Edge
  {
    double x1 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double slope = 0.0; // dx / dy
    int direction = 1;  // +1 when the path runs towards rising y
  };

  // Points into the airspace itself, not at a copy.
  const QPainterPath *path = nullptr;
  bool active = false;   // takes part: no FIR, and the box is not flat
  bool pathOnly = false; // curves: the path itself answers
  bool evenOdd = true;
  // The control point rectangle of the path, as its own containment test reads it.
  double left = 0.0;
  double right = 0.0;
  double top = 0.0;
  double bottom = 0.0;

  std::vector<Edge> edges;
  // Horizontal bands between top and bottom; band b lists the edges whose
  // y range meets it.
  int bands = 1;
  double bandHeight = 1.0;
  // Band b owns the entries of bandItems from bandStart[b] up to, but not including, bandStart[b +
  // 1].
  std::vector<int> bandStart;
  std::vector<int> bandItems;

  // Stores an edge with its lower y first and remembers the original sense. From (4, 6) to (0, 2)
  // it becomes x1 = 0, y1 = 2, y2 = 6 with slope 1 and direction -1. Dropping edges of equal y
  // also keeps the slope from dividing by zero.
  void addEdge(const QPointF &p1, const QPointF &p2)
  {
    double x1 = p1.x();
    double y1 = p1.y();
    double x2 = p2.x();
    double y2 = p2.y();
    // Horizontal edges do not count, as in the path's scan conversion rule.
    if (qFuzzyCompare(y1, y2))
      return;
    int direction = 1;
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      direction = -1;
    }
    edges.push_back(Edge{x1, y1, y2, (x2 - x1) / (y2 - y1), direction});
  }

  void build(const QPainterPath &outlinePath)
  {
    path = &outlinePath;
    const QRectF box = outlinePath.controlPointRect();
    left = right = box.x();
    (box.width() < 0 ? left : right) += box.width();
    top = bottom = box.y();
    (box.height() < 0 ? top : bottom) += box.height();
    // The outline stays inactive, so the constructor keeps it out of the grid.
    if (left == right || top == bottom)
      return; // a flat box holds no point
    active = true;
    evenOdd = outlinePath.fillRule() == Qt::OddEvenFill;

    QPointF last;
    QPointF start;
    for (int i = 0; i < outlinePath.elementCount(); ++i) {
      const QPainterPath::Element e = outlinePath.elementAt(i);
      const QPointF point(e.x, e.y);
      switch (e.type) {
      case QPainterPath::MoveToElement:
        // If the subpath already ended at its start, this edge has equal y values and addEdge
        // drops it.
        if (i > 0)
          addEdge(last, start); // every subpath is closed
        start = last = point;
        break;
      case QPainterPath::LineToElement:
        addEdge(last, point);
        last = point;
        break;
      default:
        // The bands are not built in this case, so contains must ask for pathOnly before it reads
        // bandStart.
        pathOnly = true;
        edges.clear();
        return;
      }
    }
    // No further move follows the last subpath, so it is closed here.
    addEdge(last, start);

    // About four edges per band: 100 edges give 25 bands, fewer than 8 give one. The lower bound
    // also keeps the division below from being by zero.
    bands = std::clamp(int(edges.size() / 4), 1, 1024);
    bandHeight = (bottom - top) / bands;
    // Counts are kept one place up so that the running sum turns them into start offsets. With
    // edge A in band 0 and edge B in bands 0 and 1, the counts 0, 2, 1 become 0, 2, 3.
    std::vector<int> counts(size_t(bands) + 1, 0);
    for (const Edge &edge : edges)
      for (int b = band(edge.y1); b <= band(edge.y2); ++b)
        ++counts[size_t(b) + 1];
    for (int b = 0; b < bands; ++b)
      counts[size_t(b) + 1] += counts[size_t(b)];
    // Copied before the fill below, which advances the entries of counts as write positions.
    bandStart = counts;
    bandItems.resize(size_t(counts.back()));
    for (int i = 0; i < int(edges.size()); ++i)
      for (int b = band(edges[size_t(i)].y1); b <= band(edges[size_t(i)].y2); ++b)
        bandItems[size_t(counts[size_t(b)]++)] = i;
  }

  int band(double y) const { return slot(y, top, bandHeight, bands); }

  // The borders belong to the box. The test of active is needed because an unused outline has a
  // box of zeros that would accept the origin.
  bool inBox(double x, double y) const
  {
    return active && x >= left && x <= right && y >= top && y <= bottom;
  }
};

// Skipped airspaces still keep an inactive entry in outlines, so one index serves both vectors.
AirspaceContacts::AirspaceContacts(const std::vector<Airspace *> &list)
  : airspaces(list), outlines(list.size())
{
  bool any = false;
  double minX = 0.0;
  double maxX = 0.0;
  double minY = 0.0;
  double maxY = 0.0;
  int active = 0;
  for (size_t a = 0; a < airspaces.size(); ++a) {
    const Airspace *airspace = airspaces[a];
    if (airspace == nullptr || airspace->getTypeID() == int(MapElementType::AirFIR) ||
        airspace->outlinePath.isEmpty())
      continue;
    Outline &outline = outlines[a];
    outline.build(airspace->outlinePath);
    if (!outline.active)
      continue;
    ++active;
    if (!any) {
      minX = outline.left;
      maxX = outline.right;
      minY = outline.top;
      maxY = outline.bottom;
      any = true;
    } else {
      minX = std::min(minX, outline.left);
      maxX = std::max(maxX, outline.right);
      minY = std::min(minY, outline.top);
      maxY = std::max(maxY, outline.bottom);
    }
  }
  // columns stays 0, which tells insideAt that there is nothing to search.
  if (!any)
    return;

  // Roughly four cells per active outline: 25 outlines give a grid of 10 by 10.
  columns = rows = std::clamp(int(2.0 * std::sqrt(double(active))), 1, 256);
  gridX = minX;
  gridY = minY;
  cellWidth = std::max((maxX - minX) / columns, 1.0);
  cellHeight = std::max((maxY - minY) / rows, 1.0);

  std::vector<int> counts(size_t(columns) * size_t(rows) + 1, 0);
  // Visits every cell the box meets. Counting and filling both go through it, since the offsets
  // hold only if both passes visit the same cells.
  auto eachCell = [this](const Outline &outline, auto &&visit) {
    const int x0 = slot(outline.left, gridX, cellWidth, columns);
    const int x1 = slot(outline.right, gridX, cellWidth, columns);
    const int y0 = slot(outline.top, gridY, cellHeight, rows);
    const int y1 = slot(outline.bottom, gridY, cellHeight, rows);
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx)
        visit(size_t(cy) * size_t(columns) + size_t(cx));
  };
  for (const Outline &outline : outlines)
    if (outline.active)
      eachCell(outline, [&counts](size_t cell) { ++counts[cell + 1]; });
  for (size_t c = 1; c < counts.size(); ++c)
    counts[c] += counts[c - 1];
  cellStart = counts;
  cellItems.resize(size_t(counts.back()));
  // Rising a puts the airspaces of each cell in list order, on which the sorted result of insideAt
  // depends.
  for (size_t a = 0; a < outlines.size(); ++a)
    if (outlines[a].active)
      eachCell(outlines[a], [&](size_t cell) { cellItems[size_t(counts[cell]++)] = int(a); });
}

// Defined here because destroying the vector of outlines needs the complete Outline type, which
// the header only declares.
AirspaceContacts::~AirspaceContacts() = default;

AltitudeCollection AirspaceContacts::altitudesOf(const FlightPoint &fix, const AltitudeReference &reference)
{
  AltitudeCollection altitudes;
  altitudes.gnssAltitude = Altitude(fix.gnssAltitude);
  altitudes.standardAltitude = reference.standard(fix.pressureAltitude);
  altitudes.mslAltitude = reference.msl(fix.pressureAltitude);
  // Uses the altitude set just above: 1200 m over terrain of 450 m gives 750 m. Below the terrain
  // value the height is negative.
  altitudes.heightAboveGround =
      Altitude(altitudes.mslAltitude.getMeters() - fix.terrainElevation);
  altitudes.groundAllowance = Distance(0);
  return altitudes;
}

// Sums the directions of the edges that cross the height y at or left of the point. In a square
// from (0, 0) to (10, 10), the point (3, 5) has only the left edge on that side, so the sum is 1
// or -1 and the point is inside.
bool AirspaceContacts::contains(const Outline &outline, double x, double y) const
{
  if (!outline.inBox(x, y))
    return false;
  if (outline.pathOnly)
    return outline.path->contains(QPointF(x, y));
  const int b = outline.band(y);
  int winding = 0;
  for (int k = outline.bandStart[size_t(b)]; k < outline.bandStart[size_t(b) + 1]; ++k) {
    const Outline::Edge &edge = outline.edges[size_t(outline.bandItems[size_t(k)])];
    // The upper end is left out, so a corner shared by two rising edges counts once.
    if (y >= edge.y1 && y < edge.y2) {
      const double crossing = edge.x1 + edge.slope * (y - edge.y1);
      if (std::abs(crossing - x) <= NearEdge)
        return outline.path->contains(QPointF(x, y));
      if (crossing <= x)
        winding += edge.direction;
    }
  }
  // The sum may be negative and -1 % 2 is -1, hence the comparison with zero.
  return outline.evenOdd ? (winding % 2) != 0 : winding != 0;
}

void AirspaceContacts::insideAt(const FlightPoint &fix, const AltitudeReference &reference,
                                std::vector<int> &inside) const
{
  if (columns == 0)
    return;
  const double x = fix.mapPosition.x();
  const double y = fix.mapPosition.y();
  // A fix beyond the grid lands in a border cell; the box test in contains then rejects it.
  const size_t cell = size_t(slot(y, gridY, cellHeight, rows)) * size_t(columns) +
                      size_t(slot(x, gridX, cellWidth, columns));
  bool haveAltitudes = false;
  AltitudeCollection altitudes;
  const AirspaceWarningDistance distances;
  for (int k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
    const int a = cellItems[size_t(k)];
    if (!contains(outlines[size_t(a)], x, y))
      continue;
    // The altitudes are the same for all airspaces, so they are worked out once, and only if some
    // outline holds the fix.
    if (!haveAltitudes) {
      altitudes = altitudesOf(fix, reference);
      haveAltitudes = true;
    }
    if (airspaces[size_t(a)]->checkConflict(altitudes, distances) == AirspaceConflict::Inside)
      inside.push_back(a);
  }
}

// Keeps one open run per airspace. If an airspace holds fixes 3 to 5 but not 6, its run opens at
// 3, is extended to 5 and closes at 6 as 3 to 5; a later entry opens a new run.
std::vector<AirspaceIntersection> AirspaceContacts::check(QList<FlightPoint> &route,
                                                          const AltitudeReference &reference) const
{
  struct OpenRun
  {
    int airspace;
    int first;
    int last;
  };
  std::vector<AirspaceIntersection> runs;
  std::vector<OpenRun> open; // in the order they opened
  std::vector<int> inside;
  std::vector<int> affected;
  const auto closed = [this](const OpenRun &run) {
    return AirspaceIntersection{airspaces[size_t(run.airspace)], int(AirspaceConflict::Inside),
                                run.first, run.last};
  };

  for (int i = 0; i < int(route.size()); ++i) {
    FlightPoint &fix = route[i];
    inside.clear();
    insideAt(fix, reference, inside);
    fix.insideAirspace = !inside.empty();
    if (inside.empty() && open.empty())
      continue;

    // Every airspace that holds the fix or has a run open, in list order.
    affected = inside;
    for (const OpenRun &run : open)
      affected.push_back(run.airspace);
    // An airspace that goes on holding the fix is in the list twice, from inside and from open,
    // and must be handled once. The binary search below works because insideAt fills inside in
    // rising order.
    std::sort(affected.begin(), affected.end());
    affected.erase(std::unique(affected.begin(), affected.end()), affected.end());

    for (const int a : affected) {
      const auto run = std::find_if(open.begin(), open.end(),
                                    [a](const OpenRun &r) { return r.airspace == a; });
      if (std::binary_search(inside.begin(), inside.end(), a)) {
        if (run != open.end())
          run->last = i;
        else
          open.push_back(OpenRun{a, i, i});
      } else if (run != open.end()) {
        runs.push_back(closed(*run));
        open.erase(run);
      }
    }
  }

  // For an empty route this is -1, but then no run is open and it goes unused.
  const int last = int(route.size()) - 1;
  for (auto run = open.rbegin(); run != open.rend(); ++run) {
    run->last = last;
    runs.push_back(closed(*run));
  }
  return runs;
}
