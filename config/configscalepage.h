#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QLCDNumber;
class QSlider;

// The seven map scales in metres per pixel: the lower and the upper limit,
// the scales of small icons and of waypoint labels, and the three thresholds
// of the four scale ranges. Each is set with a slider of the map control's
// non-linear steps (positions 1 to 105, 5 to 1500 m); the number display
// holds the value Save writes.
class ConfigScalePage : public QWidget
{
  Q_OBJECT

public:
  enum Row { LowerLimit, UpperLimit, SwitchScale, WaypointLabel, Border1, Border2, Border3, RowCount };

  explicit ConfigScalePage(QWidget *parent);
  ~ConfigScalePage() override;

  // Loads the stored scales and announces the thresholds and the upper
  // limit; connect scaleThresholdChanged first.
  void load();

  int value(Row row) const;
  void save();

signals:
  // 0 lower limit, 1 to 3 the thresholds, 4 upper limit; metres per pixel.
  void scaleThresholdChanged(int index, int value);

public slots:
  void slotShowLowerLimit(int position);
  void slotShowUpperLimit(int position);
  void slotShowSwitchScale(int position);
  void slotShowWpLabel(int position);
  void slotShowReduceScaleA(int position);
  void slotShowReduceScaleB(int position);
  void slotShowReduceScaleC(int position);
  void slotDefaultScale();

private:
  void showValue(Row row, int value);

  std::array<QSlider *, RowCount> sliders{};
  std::array<QLCDNumber *, RowCount> displays{};
  std::array<QLabel *, RowCount> ratios{};
};
