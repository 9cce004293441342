#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

class IsoList;

// A grid over the outlines of an elevation list, so that the look-up of
// the highest contour at a point tests few outlines, and most of them
// without walking their edges. It answers exactly what a walk through the
// whole list (highest first) with QPainterPath::contains answers:
//
// - only entries whose bounding rectangle touches the point's cell are
//   looked at, in list order;
// - a cell that no edge of an entry's outline touches lies wholly inside
//   or wholly outside that outline, so one test of its centre (made on the
//   first look-up there and kept) answers for every point in it; only in
//   cells that an edge touches is the point itself tested.
//
// Built on the first look-up after the list changed (the elevation list is
// rebuilt at every redraw, looked up only now and then).
class ContourIndex
{
public:
  // Cells along the longer side of the area the outlines cover.
  static constexpr int GridSide = 1024;

  // Forgets the list; the next look-up indexes it anew.
  void clear();

  // Index of the first entry of the list (in its order) with an elevation
  // of 0 or more whose outline contains the point; -1 for none. The list
  // must not change between clear() calls.
  int firstContaining(const IsoList &list, const QPointF &point);

private:
  enum State : std::uint8_t { Unknown, Inside, Outside, Crossed };

  void build(const IsoList &list);
  int cellOf(double x, double y, int &column, int &row) const;

  bool built = false;
  QRectF area;
  double cellSize = 1.0;
  int columns = 0;
  int rows = 0;
  // Per cell, from offsets[cell] to offsets[cell + 1]: the entries whose
  // rectangles touch the cell, in list order, with the cell's state for
  // each.
  std::vector<std::uint32_t> offsets;
  std::vector<int> entries;
  std::vector<State> states;
  std::vector<QRectF> bounds; // of each list entry
};
