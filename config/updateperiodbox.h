#pragma once

#include <QSpinBox>

// The number of days after which map data is checked for updates: 1 to 365,
// " day" or " days" behind the number, enabled only while updates are on.
class UpdatePeriodBox : public QSpinBox
{
  Q_OBJECT

public:
  explicit UpdatePeriodBox(QWidget *parent);
  ~UpdatePeriodBox() override;

public slots:
  // A check box state: enabled exactly when checked.
  void slotUpdateStateChanged(int state);
  void slotPeriodChanged(int value);
};
