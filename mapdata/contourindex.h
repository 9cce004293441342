#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

class IsoList;
class QPainterPath;

// A search structure over the outlines of an elevation list, so that the
// look-up of the highest contour at a point tests few outlines, and most of
// them without walking their edges. It answers exactly what a walk through
// the whole list (highest first) with QPainterPath::contains answers:
//
// - a coarse grid over all outlines names, per cell, the entries whose
//   bounding rectangles touch it, in list order;
// - every entry has a fine grid over its own rectangle. A fine cell that no
//   edge of the outline touches lies wholly inside or wholly outside it, so
//   one test of its centre answers for every point in it; only in cells
//   that an edge touches is the point itself tested. The fine cells are
//   classified on the first look-up that reaches them and kept.
//
// The coarse grid is built on the first look-up after the list changed (the
// elevation list is rebuilt at every redraw and looked up only now and
// then); building it costs little.
class ContourIndex
{
public:
  // Coarse cells along the longer side of the area the outlines cover.
  static constexpr int GridSide = 128;
  // Fine cells along each side of an entry's rectangle.
  static constexpr int FineSide = 32;

  ContourIndex();
  ~ContourIndex();

  // Forgets the list; the next look-up indexes it anew.
  void clear();

  // Index of the first entry of the list (in its order) with an elevation
  // of 0 or more whose outline contains the point; -1 for none. The list
  // must not change between clear() calls.
  int firstContaining(const IsoList &list, const QPointF &point);

private:
  enum State : std::uint8_t { Unknown, Inside, Outside, Crossed };

  struct Entry
  {
    QRectF bounds;
    double cellWidth = 1.0;
    double cellHeight = 1.0;
    std::vector<State> cells; // FineSide x FineSide once first reached
  };

  void build(const IsoList &list);
  bool contains(Entry &entry, const QPainterPath &path, const QPointF &point) const;

  bool built = false;
  QRectF area;
  double cellSize = 1.0;
  int columns = 0;
  int rows = 0;
  // Per coarse cell, from offsets[cell] to offsets[cell + 1], the entries
  // whose rectangles touch the cell, in list order.
  std::vector<std::uint32_t> offsets;
  std::vector<int> candidates;
  std::vector<Entry> entries; // of each list entry; empty bounds when unused
  std::vector<bool> used;
};
