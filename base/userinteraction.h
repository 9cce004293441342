#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class ProgressForm;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

// The one seam through which the system asks the user anything: message
// boxes, file and folder choosers and its own modal dialogs. The program
// installs QtUserInteraction (or SilentUserInteraction in batch mode), tests
// install ScriptedUserInteraction. No test and no batch run waits for a person.
class UserInteraction
{
public:
  virtual ~UserInteraction();

  // A modal message box with HTML text; answers the chosen button.
  virtual QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent,
                                              const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) = 0;

  // Runs a modal dialog of the system's own (QDialog::exec); answers its result.
  virtual int execDialog(QDialog &dialog) = 0;

  // Opens a pop-up menu at a screen position and waits for the choice
  // (QMenu::exec): the chosen action has triggered when this returns it;
  // null when the menu was closed without a choice.
  virtual QAction *execMenu(QMenu &menu, const QPoint &globalPosition) = 0;

  // How an open-file chooser lists the files: as the file system gives
  // them, or through a sorting proxy model with dynamic sorting on (the
  // open-flight and open-task choosers).
  enum class FileListing { Plain, Sorted };

  // File and folder choosers; an empty text means cancelled.
  virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) = 0;
  virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                               const QString &filter, FileListing listing = FileListing::Plain) = 0;
  virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter, FileListing listing = FileListing::Plain) = 0;
  virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                               const QString &filter) = 0;

  // The colour chooser, opened on initial; an invalid colour means cancelled.
  virtual QColor color(QWidget *parent, const QColor &initial, const QString &title) = 0;
  // A progress display for long work, range 0 to maximum, with an HTML
  // label; shown until the form is destroyed.
  virtual std::unique_ptr<ProgressForm> progress(QWidget *parent, const QString &title, const QString &label,
                                                 int maximum) = 0;

  // The installed implementation. Before anything is installed this is the
  // silent one, so nothing can block.
  static UserInteraction &instance();
  static void install(std::unique_ptr<UserInteraction> implementation);

  // The window that questions asked from below the application layer are
  // parented to (the main window while it exists; null before and after).
  static void setParentWindow(QWidget *window);
  static QWidget *parentWindow();

  // Short forms of message() in the manner of QMessageBox's statics.
  static QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
  static QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
  static QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
  static QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

  // The safe answer among the offered buttons: cancel, no, abort, close,
  // ignore, then ok; otherwise the first offered button.
  static QMessageBox::StandardButton safeChoice(QMessageBox::StandardButtons buttons);
};
