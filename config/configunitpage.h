#pragma once

#include <QWidget>

class QComboBox;

// How altitudes, distances and positions are shown throughout the program.
class ConfigUnitPage : public QWidget
{
  Q_OBJECT

public:
  explicit ConfigUnitPage(QWidget *parent);
  ~ConfigUnitPage() override;

  // Writes the three unit keys and sets the process-wide units at once.
  void save();

private:
  QComboBox *altitudeBox = nullptr;
  QComboBox *distanceBox = nullptr;
  QComboBox *positionBox = nullptr;
};
