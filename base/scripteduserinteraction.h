#pragma once

#include "base/scriptedprogressform.h"
#include "base/userinteraction.h"

#include <QList>

#include <deque>
#include <functional>

// For tests: answers from queues filled by the test and a record of every
// question asked. When a queue is empty it answers as the silent one does.
class ScriptedUserInteraction : public UserInteraction
{
public:
  struct Asked
  {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
  };

  QList<QMessageBox::StandardButton> answers;        // next message() answers
  QStringList paths;                                  // next chooser answers
  QList<QColor> colors;                               // next colour chooser answers
  QList<QStringList> fileLists;                       // next openFileNames answers, before paths
  QList<std::function<int(QDialog &)>> dialogs;       // next execDialog() handlers
  // Next execMenu() handlers: each sees the menu as it would open and names
  // the entry to choose (null: closed without a choice).
  QList<std::function<QAction *(QMenu &)>> menus;
  QList<Asked> asked;                                 // every message shown
  QStringList dialogTitles;                           // every dialog run
  QStringList saveStarts;                             // the proposed path of every save chooser
  struct OpenChooser
  {
    QString caption;
    QString dir;
    QString filter;
    FileListing listing;
  };
  QList<OpenChooser> openChoosers;                    // every open-file chooser shown
  QStringList menuTitles;                             // every menu opened
  QList<QStringList> menuEntries;                     // its visible entries, in order
  QList<QColor> colorsOffered;                        // initial colour of every colour chooser
  // For the next progress forms: the poll at which each cancels (-1 never).
  QList<int> progressCancels;
  // Every progress form shown (a deque keeps the records in place).
  std::deque<ScriptedProgressForm::Record> progressShown;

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

  // The visible entries of a menu: the text of each action as shown
  // (without the shortcut marks), "-" for a separator, a disabled entry in
  // brackets.
  static QStringList visibleEntries(const QMenu &menu);
  // The visible action of a menu whose text as shown is the given one.
  static QAction *entry(const QMenu &menu, const QString &text);
  std::unique_ptr<ProgressForm> progress(QWidget *parent, const QString &title, const QString &label,
                                         int maximum) override;

  // Installs a fresh scripted implementation and answers it for the test to fill.
  static ScriptedUserInteraction *installNew();

private:
  QString nextPath();
};
