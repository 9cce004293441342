#pragma once

#include <QBrush>
#include <QList>
#include <QPen>

#include <array>

// The look of one map element in one look editor, levels 1 to 4 at the
// indexes 0 to 3. Every list holds exactly four entries once the editor is
// built; brushes only for area and airspace elements, opacities (percent)
// only for airspaces.
struct ElementLook
{
  QList<QPen> pens;
  QList<QBrush> brushes;
  std::array<bool, 4> borders{true, true, true, true};
  QList<int> opacities;
};
