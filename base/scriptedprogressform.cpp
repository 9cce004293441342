/*
 * Logs calls into a record owned elsewhere; the number of polls logged decides about cancelling.
 */
#include "base/scriptedprogressform.h"

ScriptedProgressForm::ScriptedProgressForm(Record &record, int cancelAt)
  : record(record)
  , cancelAt(cancelAt)
{
}

bool ScriptedProgressForm::poll(int value)
{
  record.values.append(value);
  // With cancelAt 2, the first two polls pass and the third cancels, as do later ones.
  return cancelAt >= 0 && record.values.size() > cancelAt;
}

void ScriptedProgressForm::setLabelText(const QString &text)
{
  record.labels.append(text);
}
