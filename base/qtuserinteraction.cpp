/*
 * Puts each question to the user through a real Qt dialog, menu or chooser and hands back what Qt
 * returns. Every method of the class first closes visible splash screens, then blocks until the
 * user answers; progress is the exception, as it returns a form that the caller goes on to poll.
 * The two open-file methods branch on the listing: a sorted one goes through sortedChooser,
 * otherwise Qt's static chooser functions do the work.
 */
#include "base/qtuserinteraction.h"

#include "base/qtprogressform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QSplashScreen>

namespace {

// A start-up splash screen stays on top with many window managers, over the
// question asked while it is up (the first redraw may ask for downloads
// before the splash has finished), so it is closed before anything is asked.
void closeSplashScreens()
{
  // The list is a copy, so closing a window inside the loop leaves the iteration intact.
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget *window : windows) {
    if (auto *splash = qobject_cast<QSplashScreen *>(window); splash && splash->isVisible())
      splash->close();
  }
}

// An open-file chooser whose list goes through a sorting proxy model with
// dynamic sorting on. A proxy model takes effect in Qt's own dialog only.
QStringList sortedChooser(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                          QFileDialog::FileMode mode)
{
  QFileDialog dialog(parent, caption, dir, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(mode);
  // The proxy is a child of the dialog and is deleted with it when this function returns.
  auto *proxy = new QSortFilterProxyModel(&dialog);
  proxy->setDynamicSortFilter(true);
  dialog.setProxyModel(proxy);
  // Cancelling gives an empty list, which openFileName turns into an empty string.
  if (dialog.exec() != QDialog::Accepted)
    return {};
  return dialog.selectedFiles();
}

} // namespace

QMessageBox::StandardButton QtUserInteraction::message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                                       const QString &text, QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
  closeSplashScreens();
  QMessageBox box(icon, title, text, buttons, parent);
  // The format is set so that Qt does not guess it from the text: a bare newline shows as a space,
  // and a line break needs its HTML tag.
  box.setTextFormat(Qt::RichText);
  // NoButton leaves the choice of the default button to QMessageBox.
  if (defaultButton != QMessageBox::NoButton)
    box.setDefaultButton(defaultButton);
  return QMessageBox::StandardButton(box.exec());
}

int QtUserInteraction::execDialog(QDialog &dialog)
{
  closeSplashScreens();
  return dialog.exec();
}

QAction *QtUserInteraction::execMenu(QMenu &menu, const QPoint &globalPosition)
{
  closeSplashScreens();
  return menu.exec(globalPosition);
}

QString QtUserInteraction::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
  closeSplashScreens();
  return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString QtUserInteraction::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                        const QString &filter, FileListing listing)
{
  closeSplashScreens();
  // value(0) answers an empty string for the empty list of a cancelled chooser, where plain
  // indexing would be out of range.
  if (listing == FileListing::Sorted)
    return sortedChooser(parent, caption, dir, filter, QFileDialog::ExistingFile).value(0);
  return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QStringList QtUserInteraction::openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                             const QString &filter, FileListing listing)
{
  closeSplashScreens();
  if (listing == FileListing::Sorted)
    return sortedChooser(parent, caption, dir, filter, QFileDialog::ExistingFiles);
  return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString QtUserInteraction::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                        const QString &filter)
{
  closeSplashScreens();
  return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QColor QtUserInteraction::color(QWidget *parent, const QColor &initial, const QString &title)
{
  closeSplashScreens();
  // A cancelled chooser gives an invalid colour, so the caller tests isValid() before using it.
  return QColorDialog::getColor(initial, parent, title);
}

std::unique_ptr<ProgressForm> QtUserInteraction::progress(QWidget *parent, const QString &title,
                                                          const QString &label, int maximum)
{
  closeSplashScreens();
  // The form's constructor already shows the dialog and runs pending events, so slots may run
  // before the caller holds the form.
  return std::make_unique<QtProgressForm>(parent, title, label, maximum);
}
