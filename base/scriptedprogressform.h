#pragma once

#include "base/progressform.h"

#include <QList>
#include <QStringList>

// The progress form of the scripted interaction: records what the work
// showed and cancels at the poll the test chose.
class ScriptedProgressForm : public ProgressForm
{
public:
  // What one form showed; kept by the scripted interaction.
  struct Record
  {
    QString title;
    QStringList labels;   // the first label, then every replacement
    QList<int> values;    // every polled value
    int maximum = 0;
  };

  // Cancels at poll number cancelAt (0 the first); never when negative.
  ScriptedProgressForm(Record &record, int cancelAt);

  bool poll(int value) override;
  void setLabelText(const QString &text) override;

private:
  Record &record;
  int cancelAt;
};
