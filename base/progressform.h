#pragma once

#include <QString>

// A progress display for long work in the GUI thread, made by the user
// interaction seam (UserInteraction::progress). This base form shows
// nothing and is never cancelled: the silent form of batch runs. The work
// calls poll() now and then (not for every record); the interactive form
// lets pending events run there and answers whether the user cancelled.
class ProgressForm
{
public:
  ProgressForm() = default;
  ProgressForm(const ProgressForm &) = delete;
  ProgressForm &operator=(const ProgressForm &) = delete;
  virtual ~ProgressForm();

  // Shows value (within the range the form was made with) and answers true
  // once the user has asked to cancel.
  virtual bool poll(int value);
  // Replaces the label (HTML).
  virtual void setLabelText(const QString &text);
};
