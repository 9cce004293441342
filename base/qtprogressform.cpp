/*
 * Wraps a QProgressDialog and runs pending events by hand, since the work itself occupies the GUI
 * thread.
 */
#include "base/qtprogressform.h"

#include <QCoreApplication>
#include <QProgressDialog>

QtProgressForm::QtProgressForm(QWidget *parent, const QString &title, const QString &label, int maximum)
  : dialog(std::make_unique<QProgressDialog>(parent))
{
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setWindowTitle(title);
  dialog->setLabelText(label);
  dialog->setRange(0, maximum);
  // Zero switches off the delay QProgressDialog otherwise waits before it appears.
  dialog->setMinimumDuration(0);
  dialog->setMinimumWidth(dialog->sizeHint().width() + 45);
  dialog->setValue(0);
  dialog->show();
  QCoreApplication::processEvents();
}

QtProgressForm::~QtProgressForm() = default;

bool QtProgressForm::poll(int value)
{
  // With a maximum of 100, poll(120) leaves the bar alone but still runs events and reads the
  // cancel state.
  if (value != dialog->value() && value <= dialog->maximum())
    dialog->setValue(value);
  QCoreApplication::processEvents();
  return dialog->wasCanceled();
}

void QtProgressForm::setLabelText(const QString &text)
{
  dialog->setLabelText(text);
  dialog->repaint();
  QCoreApplication::processEvents();
}
