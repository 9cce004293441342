#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;

// The panel of the "Terrain Profile" dock: one row per terrain level in the
// level's colour, the highest at the top, water at the bottom. The row of
// the level under the mouse on the map is framed and scrolled into view.
class TopoLegend : public QWidget
{
  Q_OBJECT

public:
  // Terrain levels: index 0 water (below 0 m) up to 50 (8750 m and more).
  static constexpr int LevelCount = 51;

  explicit TopoLegend(QWidget *parent = nullptr);
  ~TopoLegend() override;

  // The lower bound of a level in metres (-1 for water).
  static int levelBound(int level);
  // The text of a level's row.
  static QString levelText(int level);

  // The framed level, -1 when none; the row of a level.
  int selectedLevel() const { return selected; }
  QLabel *row(int level) const;

public slots:
  // The elevation under the mouse: a level's lower bound frames that
  // level's row; anything else, -1 (no contour) included, the water row.
  // Nothing while the legend is hidden.
  void slotSelectElevation(int elevation);
  // Gives every row the current colour of its level.
  void slotUpdateElevationColors();

private:
  int selected = -1;
  // Top to bottom: entry k is the row of level 50 - k.
  QList<QLabel *> rows;
  QScrollArea *scrollArea = nullptr;
  QHash<short, short> levelOfBound;
};
