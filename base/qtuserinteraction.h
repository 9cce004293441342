/*
 * Turns the calls of the interaction interface into Qt dialogs that block, so the caller gets the
 * user's answer as a plain return value. The class keeps no state, and its calls need no set
 * order. A cancelled chooser comes back as an empty path, an empty list or an invalid colour. The
 * progress form belongs to the caller, and its dialog goes when the form is destroyed.
 */
#pragma once

#include "base/userinteraction.h"

// The interactive implementation: real Qt message boxes and file dialogs. A
// splash screen still on screen is closed before anything is asked.
class QtUserInteraction : public UserInteraction
{
public:
  QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                      const QString &text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override;
  int execDialog(QDialog &dialog) override;
  QAction *execMenu(QMenu &menu, const QPoint &globalPosition) override;
  QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
  // A default argument is taken from the static type of the call, so it is repeated here for calls
  // made through this class.
  QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                       FileListing listing = FileListing::Plain) override;
  QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                            FileListing listing = FileListing::Plain) override;
  QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
  QColor color(QWidget *parent, const QColor &initial, const QString &title) override;
  std::unique_ptr<ProgressForm> progress(QWidget *parent, const QString &title, const QString &label,
                                         int maximum) override;
};
