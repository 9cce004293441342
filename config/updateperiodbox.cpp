/*
 * Spin box whose suffix follows its number and whose enabled state follows a check box.
 */
#include "config/updateperiodbox.h"

UpdatePeriodBox::UpdatePeriodBox(QWidget *parent) : QSpinBox(parent)
{
  setRange(1, 365);
  setSingleStep(1);
  setButtonSymbols(QAbstractSpinBox::PlusMinus);
  // The range has already lifted the value to 1, hence the singular.
  setSuffix(tr(" day"));
  setEnabled(false);
  connect(this, &QSpinBox::valueChanged, this, &UpdatePeriodBox::slotPeriodChanged);
}

UpdatePeriodBox::~UpdatePeriodBox() = default;

void UpdatePeriodBox::slotUpdateStateChanged(int state)
{
  setEnabled(state == Qt::Checked);
}

void UpdatePeriodBox::slotPeriodChanged(int value)
{
  setSuffix(value == 1 ? tr(" day") : tr(" days"));
}
