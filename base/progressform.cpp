/*
 * Supplies the do-nothing defaults: poll ignores its value and never cancels.
 */
#include "base/progressform.h"

ProgressForm::~ProgressForm() = default;

bool ProgressForm::poll(int)
{
  return false;
}

void ProgressForm::setLabelText(const QString &)
{
}
