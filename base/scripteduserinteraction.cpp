/*
 * Plays the user for a test: a call notes the question in a public list (existingDirectory does
 * not), then takes the front entry of the matching answer queue. Answers must therefore be queued
 * in the order the questions come. The path choosers share one queue through nextPath, so the
 * order of calls across them counts too. With its queue empty, a call answers as a user who
 * declines: a null action, an empty path, an invalid colour.
 */
#include "base/scripteduserinteraction.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

QMessageBox::StandardButton ScriptedUserInteraction::message(QMessageBox::Icon icon, QWidget *, const QString &title,
                                                             const QString &text,
                                                             QMessageBox::StandardButtons buttons,
                                                             QMessageBox::StandardButton)
{
  asked.append({icon, title, text, buttons});
  // A queued answer is returned as it stands, whether or not buttons offers it; safeChoice only
  // steps in when the queue is empty.
  if (!answers.isEmpty())
    return answers.takeFirst();
  return safeChoice(buttons);
}

int ScriptedUserInteraction::execDialog(QDialog &dialog)
{
  dialogTitles.append(dialog.windowTitle());
  // The handler leaves the queue before it runs, so a dialog opened from inside it gets the next
  // handler.
  if (!dialogs.isEmpty())
    return dialogs.takeFirst()(dialog);
  return QDialog::Rejected;
}

QAction *ScriptedUserInteraction::execMenu(QMenu &menu, const QPoint &)
{
  menuTitles.append(menu.title());
  // The entries are noted before the handler runs, so changes it makes to the menu do not show in
  // the record.
  menuEntries.append(visibleEntries(menu));
  QAction *chosen = menus.isEmpty() ? nullptr : menus.takeFirst()(menu);
  // As in a real menu, only a visible, enabled entry can be chosen, and it
  // has triggered when the menu returns.
  if (!chosen || !chosen->isVisible() || !chosen->isEnabled() || chosen->isSeparator())
    return nullptr;
  chosen->trigger();
  return chosen;
}

namespace {
// An entry's text as shown: "&&" is an "&", a single "&" marks the shortcut.
QString shownText(const QAction &action)
{
  QString text;
  const QString raw = action.text();
  for (int i = 0; i < raw.size(); ++i) {
    // Skips the mark and copies the character after it: "Sa&ve" gives "Save" and "A && B" gives "A
    // & B". A lone "&" at the very end is kept.
    if (raw[i] == QLatin1Char('&') && i + 1 < raw.size())
      ++i;
    text += raw[i];
  }
  return text;
}
} // namespace

QStringList ScriptedUserInteraction::visibleEntries(const QMenu &menu)
{
  QStringList entries;
  for (const QAction *action : menu.actions()) {
    if (!action->isVisible())
      continue;
    QString text = action->isSeparator() ? QStringLiteral("-") : shownText(*action);
    if (!action->isSeparator() && !action->isEnabled())
      text = QLatin1Char('[') + text + QLatin1Char(']');
    entries.append(text);
  }
  return entries;
}

QAction *ScriptedUserInteraction::entry(const QMenu &menu, const QString &text)
{
  // The first match wins. A disabled entry can be found too, but execMenu answers null when a
  // handler chooses it.
  for (QAction *action : menu.actions())
    if (action->isVisible() && !action->isSeparator() && shownText(*action) == text)
      return action;
  return nullptr;
}

QString ScriptedUserInteraction::nextPath()
{
  return paths.isEmpty() ? QString() : paths.takeFirst();
}

QString ScriptedUserInteraction::existingDirectory(QWidget *, const QString &, const QString &)
{
  return nextPath();
}

QString ScriptedUserInteraction::openFileName(QWidget *, const QString &caption, const QString &dir,
                                              const QString &filter, FileListing listing)
{
  openChoosers.append({caption, dir, filter, listing});
  return nextPath();
}

QStringList ScriptedUserInteraction::openFileNames(QWidget *, const QString &caption, const QString &dir,
                                                   const QString &filter, FileListing listing)
{
  openChoosers.append({caption, dir, filter, listing});
  // A queued empty list counts as an answer, a cancelled chooser, and uses up no entry of paths.
  if (!fileLists.isEmpty())
    return fileLists.takeFirst();
  const QString path = nextPath();
  // An empty path becomes an empty list, not a list of one empty string, so it too reads as
  // cancelled.
  return path.isEmpty() ? QStringList() : QStringList{path};
}

QString ScriptedUserInteraction::saveFileName(QWidget *, const QString &, const QString &dir, const QString &)
{
  saveStarts.append(dir);
  return nextPath();
}

std::unique_ptr<ProgressForm> ScriptedUserInteraction::progress(QWidget *, const QString &title,
                                                                const QString &label, int maximum)
{
  // The form writes through this reference while it lives, so this object must outlive the form it
  // returns.
  ScriptedProgressForm::Record &record = progressShown.emplace_back();
  record.title = title;
  record.labels.append(label);
  record.maximum = maximum;
  const int cancelAt = progressCancels.isEmpty() ? -1 : progressCancels.takeFirst();
  return std::make_unique<ScriptedProgressForm>(record, cancelAt);
}

ScriptedUserInteraction *ScriptedUserInteraction::installNew()
{
  auto scripted = std::make_unique<ScriptedUserInteraction>();
  // Taken while scripted still holds the object. The pointer does not own it and is good only as
  // long as the installed object lives.
  ScriptedUserInteraction *raw = scripted.get();
  install(std::move(scripted));
  return raw;
}

QColor ScriptedUserInteraction::color(QWidget *, const QColor &initial, const QString &)
{
  colorsOffered.append(initial);
  return colors.isEmpty() ? QColor() : colors.takeFirst();
}
