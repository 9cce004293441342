/*
 * Finds the first outline of an elevation list that covers a point, using two levels of grids. The
 * first look-up after clear() fills the coarse grid; a look-up then walks only the candidates of
 * one coarse cell and asks each one's own fine grid. Fine cells are classified when a point first
 * falls into them and keep their answer, so clear() must be called whenever the list or its paths
 * change.
 */
#include "mapdata/contourindex.h"

#include "elements/isolist.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Truncates to a cell number and clamps it, so a value on the far edge still has a cell: 100 in a
// grid of 10 cells of size 10 from 0 gives 10, clamped to 9.
int cellIndex(double value, double origin, double size, int count)
{
  return std::clamp(int((value - origin) / size), 0, count - 1);
}

} // namespace

ContourIndex::ContourIndex() = default;
ContourIndex::~ContourIndex() = default;

void ContourIndex::clear()
{
  built = false;
  area = QRectF();
  columns = 0;
  rows = 0;
  offsets.clear();
  candidates.clear();
  entries.clear();
  used.clear();
}

void ContourIndex::build(const IsoList &list)
{
  clear();
  built = true;
  const auto count = size_t(list.size());
  entries.resize(count);
  used.assign(count, false);
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    const IsoListEntry &entry = list.at(qsizetype(i));
    // Skipped entries keep their slot in entries and used, so an index into these is also the list
    // index.
    if (entry.path == nullptr || entry.elevation < 0 || entry.path->isEmpty())
      continue;
    used[i] = true;
    Entry &e = entries[i];
    e.bounds = entry.path->controlPointRect();
    // The tiny minimum keeps cellIndex from dividing by zero for an outline without width or
    // height.
    e.cellWidth = std::max(e.bounds.width() / FineSide, 1e-9);
    e.cellHeight = std::max(e.bounds.height() / FineSide, 1e-9);
    area = any ? area.united(e.bounds) : e.bounds;
    any = true;
  }
  if (!any)
    return;
  // An area 1280 wide and 300 high gets cells of 10, 129 columns and 31 rows.
  cellSize = std::max(std::max(area.width(), area.height()) / GridSide, 1.0);
  columns = std::max(1, int(std::ceil(area.width() / cellSize)) + 1);
  rows = std::max(1, int(std::ceil(area.height() / cellSize)) + 1);

  std::vector<std::uint32_t> perCell(size_t(columns) * size_t(rows) + 1, 0);
  auto forCells = [this](const QRectF &r, auto &&visit) {
    const int c0 = cellIndex(r.left(), area.left(), cellSize, columns);
    const int c1 = cellIndex(r.right(), area.left(), cellSize, columns);
    const int r0 = cellIndex(r.top(), area.top(), cellSize, rows);
    const int r1 = cellIndex(r.bottom(), area.top(), cellSize, rows);
    for (int row = r0; row <= r1; ++row)
      for (int column = c0; column <= c1; ++column)
        visit(size_t(row) * size_t(columns) + size_t(column));
  };
  for (size_t i = 0; i < count; ++i)
    if (used[i])
      forCells(entries[i].bounds, [&perCell](size_t cell) { ++perCell[cell + 1]; });
  // Running sums turn the counts into start positions: counts 2, 0, 3 give offsets 0, 2, 2, 5, so
  // cell 1 is empty.
  offsets.assign(perCell.size(), 0);
  for (size_t cell = 1; cell < perCell.size(); ++cell)
    offsets[cell] = offsets[cell - 1] + perCell[cell];
  candidates.assign(offsets.back(), -1);
  std::vector<std::uint32_t> fill(offsets.begin(), offsets.end() - 1);
  // Going through the entries in ascending order keeps each cell's candidates in list order, which
  // firstContaining relies on.
  for (size_t i = 0; i < count; ++i)
    if (used[i])
      forCells(entries[i].bounds, [&](size_t cell) { candidates[fill[cell]++] = int(i); });
}

bool ContourIndex::contains(Entry &entry, const QPainterPath &path, const QPointF &point) const
{
  if (entry.cells.empty())
    entry.cells.assign(size_t(FineSide) * FineSide, Unknown);
  const int column = cellIndex(point.x(), entry.bounds.left(), entry.cellWidth, FineSide);
  const int row = cellIndex(point.y(), entry.bounds.top(), entry.cellHeight, FineSide);
  State &state = entry.cells[size_t(row) * FineSide + size_t(column)];
  if (state == Unknown) {
    // The cell, widened by a margin: any edge whose bounding box meets it
    // may pass through the cell.
    const double margin = std::max(entry.cellWidth, entry.cellHeight) * 1e-3 + 1e-6;
    const double left = entry.bounds.left() + column * entry.cellWidth - margin;
    const double right = entry.bounds.left() + (column + 1) * entry.cellWidth + margin;
    const double top = entry.bounds.top() + row * entry.cellHeight - margin;
    const double bottom = entry.bounds.top() + (row + 1) * entry.cellHeight + margin;
    // Compares bounding boxes only, so a slanted edge may count as touching without entering the
    // cell; that merely costs a direct test of the point.
    auto touches = [&](const QPointF &a, const QPointF &b) {
      return std::max(a.x(), b.x()) >= left && std::min(a.x(), b.x()) <= right &&
             std::max(a.y(), b.y()) >= top && std::min(a.y(), b.y()) <= bottom;
    };
    bool crossed = false;
    QPointF start;
    QPointF last;
    // Curves never occur in contour outlines; their control points would
    // be taken as corners, which only finds more cells crossed.
    for (int e = 0; e < path.elementCount() && !crossed; ++e) {
      const QPainterPath::Element element = path.elementAt(e);
      const QPointF p(element.x, element.y);
      if (element.isMoveTo()) {
        // A filled path closes each subpath implicitly, so the edge back to its start counts too.
        crossed = e > 0 && touches(last, start);
        start = last = p;
      } else {
        crossed = touches(last, p);
        last = p;
      }
    }
    crossed = crossed || touches(last, start);
    if (crossed) {
      state = Crossed;
    } else {
      const QPointF centre(entry.bounds.left() + (column + 0.5) * entry.cellWidth,
                           entry.bounds.top() + (row + 0.5) * entry.cellHeight);
      state = path.contains(centre) ? Inside : Outside;
    }
  }
  return state == Inside || (state == Crossed && path.contains(point));
}

int ContourIndex::firstContaining(const IsoList &list, const QPointF &point)
{
  if (!built)
    build(list);
  // No columns means that the list had no usable entry.
  if (columns == 0 || !area.contains(point))
    return -1;
  const int column = cellIndex(point.x(), area.left(), cellSize, columns);
  const int row = cellIndex(point.y(), area.top(), cellSize, rows);
  const size_t cell = size_t(row) * size_t(columns) + size_t(column);
  for (std::uint32_t slot = offsets[cell]; slot < offsets[cell + 1]; ++slot) {
    const int i = candidates[slot];
    Entry &entry = entries[size_t(i)];
    if (entry.bounds.contains(point) && contains(entry, *list.at(i).path, point))
      return i;
  }
  return -1;
}
