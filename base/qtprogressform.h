#pragma once

#include "base/progressform.h"

#include <memory>

class QProgressDialog;
class QWidget;

// The interactive progress form: a window-modal progress dialog with a
// cancel button, shown at once. Each poll lets pending events run, so the
// window repaints and the cancel button is answered.
class QtProgressForm : public ProgressForm
{
public:
  QtProgressForm(QWidget *parent, const QString &title, const QString &label, int maximum);
  ~QtProgressForm() override;

  bool poll(int value) override;
  void setLabelText(const QString &text) override;

private:
  std::unique_ptr<QProgressDialog> dialog;
};
