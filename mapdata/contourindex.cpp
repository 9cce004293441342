#include "mapdata/contourindex.h"

#include "elements/isolist.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

void ContourIndex::clear()
{
  built = false;
  area = QRectF();
  columns = 0;
  rows = 0;
  offsets.clear();
  entries.clear();
  states.clear();
  bounds.clear();
}

int ContourIndex::cellOf(double x, double y, int &column, int &row) const
{
  column = std::clamp(int((x - area.left()) / cellSize), 0, columns - 1);
  row = std::clamp(int((y - area.top()) / cellSize), 0, rows - 1);
  return row * columns + column;
}

void ContourIndex::build(const IsoList &list)
{
  clear();
  built = true;
  const auto count = size_t(list.size());
  bounds.resize(count);
  std::vector<bool> used(count, false);
  for (size_t i = 0; i < count; ++i) {
    const IsoListEntry &entry = list.at(qsizetype(i));
    if (entry.path == nullptr || entry.elevation < 0 || entry.path->isEmpty())
      continue;
    used[i] = true;
    bounds[i] = entry.path->controlPointRect();
    area = area.isNull() ? bounds[i] : area.united(bounds[i]);
  }
  if (std::none_of(used.begin(), used.end(), [](bool u) { return u; }))
    return;
  cellSize = std::max(std::max(area.width(), area.height()) / GridSide, 1.0);
  columns = std::max(1, int(std::ceil(area.width() / cellSize)) + 1);
  rows = std::max(1, int(std::ceil(area.height() / cellSize)) + 1);

  // The cell range of every entry's rectangle.
  struct Range
  {
    int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
  };
  std::vector<Range> ranges(count);
  std::vector<std::uint32_t> perCell(size_t(columns) * size_t(rows) + 1, 0);
  for (size_t i = 0; i < count; ++i) {
    if (!used[i])
      continue;
    Range &r = ranges[i];
    cellOf(bounds[i].left(), bounds[i].top(), r.c0, r.r0);
    cellOf(bounds[i].right(), bounds[i].bottom(), r.c1, r.r1);
    for (int row = r.r0; row <= r.r1; ++row)
      for (int column = r.c0; column <= r.c1; ++column)
        ++perCell[size_t(row) * size_t(columns) + size_t(column) + 1];
  }
  offsets.assign(perCell.size(), 0);
  for (size_t cell = 1; cell < perCell.size(); ++cell)
    offsets[cell] = offsets[cell - 1] + perCell[cell];
  entries.assign(offsets.back(), -1);
  states.assign(offsets.back(), Unknown);
  std::vector<std::uint32_t> fill(offsets.begin(), offsets.end() - 1);

  // Entries in list order; a cell that an edge of the outline touches (its
  // bounding box widened by a margin) is marked crossed.
  std::vector<bool> crossed;
  for (size_t i = 0; i < count; ++i) {
    if (!used[i])
      continue;
    const Range &r = ranges[i];
    const int width = r.c1 - r.c0 + 1;
    crossed.assign(size_t(width) * size_t(r.r1 - r.r0 + 1), false);
    const QPainterPath &path = *list.at(qsizetype(i)).path;
    const double margin = cellSize * 1e-3 + 1e-6;
    QPointF start;
    QPointF last;
    auto mark = [&](const QPointF &a, const QPointF &b) {
      int ca = 0, ra = 0, cb = 0, rb = 0;
      cellOf(std::min(a.x(), b.x()) - margin, std::min(a.y(), b.y()) - margin, ca, ra);
      cellOf(std::max(a.x(), b.x()) + margin, std::max(a.y(), b.y()) + margin, cb, rb);
      for (int row = std::max(ra, r.r0); row <= std::min(rb, r.r1); ++row)
        for (int column = std::max(ca, r.c0); column <= std::min(cb, r.c1); ++column)
          crossed[size_t(row - r.r0) * size_t(width) + size_t(column - r.c0)] = true;
    };
    for (int e = 0; e < path.elementCount(); ++e) {
      const QPainterPath::Element element = path.elementAt(e);
      const QPointF p(element.x, element.y);
      if (element.isMoveTo()) {
        if (e > 0)
          mark(last, start);
        start = last = p;
      } else {
        // Curves never occur in contour outlines; their control points
        // are taken as corners, which only marks more cells.
        mark(last, p);
        last = p;
      }
    }
    mark(last, start);
    for (int row = r.r0; row <= r.r1; ++row)
      for (int column = r.c0; column <= r.c1; ++column) {
        const size_t cell = size_t(row) * size_t(columns) + size_t(column);
        const std::uint32_t slot = fill[cell]++;
        entries[slot] = int(i);
        states[slot] = crossed[size_t(row - r.r0) * size_t(width) + size_t(column - r.c0)] ? Crossed : Unknown;
      }
  }
}

int ContourIndex::firstContaining(const IsoList &list, const QPointF &point)
{
  if (!built)
    build(list);
  if (columns == 0 || !area.contains(point))
    return -1;
  int column = 0;
  int row = 0;
  const auto cell = size_t(cellOf(point.x(), point.y(), column, row));
  for (std::uint32_t slot = offsets[cell]; slot < offsets[cell + 1]; ++slot) {
    const int i = entries[slot];
    if (!bounds[size_t(i)].contains(point))
      continue;
    const QPainterPath &path = *list.at(i).path;
    State &state = states[slot];
    if (state == Unknown) {
      const QPointF centre(area.left() + (column + 0.5) * cellSize, area.top() + (row + 0.5) * cellSize);
      state = path.contains(centre) ? Inside : Outside;
    }
    if (state == Inside || (state == Crossed && path.contains(point)))
      return i;
  }
  return -1;
}
