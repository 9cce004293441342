#pragma once

#include "base/userinteraction.h"

// For batch runs: takes the safe answer of every question (no download,
// cancel) and writes the text to the log instead of showing it.
class SilentUserInteraction : public UserInteraction
{
public:
  QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                      const QString &text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override;
  int execDialog(QDialog &dialog) override;
  QAction *execMenu(QMenu &menu, const QPoint &globalPosition) override;
  QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
  QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                       FileListing listing = FileListing::Plain) override;
  QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                            FileListing listing = FileListing::Plain) override;
  QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
  QColor color(QWidget *parent, const QColor &initial, const QString &title) override;
  std::unique_ptr<ProgressForm> progress(QWidget *parent, const QString &title, const QString &label,
                                         int maximum) override;

  // The HTML of a message box as one plain log line.
  static QString plainText(const QString &html);
};
