/*
 * Keeps a RecorderDialog blocked for the lifetime of one object, which the dialog must outlive.
 */
#include "recorder/recorderbusyguard.h"

#include "recorder/recorderdialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

RecorderBusyGuard::RecorderBusyGuard(RecorderDialog &dialog, const QString &status)
  : dialog(dialog)
{
  dialog.busy = true;
  dialog.slotDisablePages();
  dialog.recorderPage->setEnabled(false);
  dialog.closeButton->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  dialog.statusLabel->setText(status);
  // Comes last, so that clicks delivered here already meet the busy flag and the disabled widgets.
  QCoreApplication::processEvents();
}

RecorderBusyGuard::~RecorderBusyGuard()
{
  restoreCursor();
  dialog.statusLabel->clear();
  // Must be cleared before slotEnablePages(), which leaves the pages disabled while busy is set.
  dialog.busy = false;
  dialog.recorderPage->setEnabled(true);
  dialog.closeButton->setEnabled(true);
  dialog.slotEnablePages();
}

void RecorderBusyGuard::restoreCursor()
{
  // The flag keeps the destructor from popping a second cursor after an early call.
  if (cursorSet) {
    QApplication::restoreOverrideCursor();
    cursorSet = false;
  }
}
