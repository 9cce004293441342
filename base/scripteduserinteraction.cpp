#include "base/scripteduserinteraction.h"

#include <QDialog>

QMessageBox::StandardButton ScriptedUserInteraction::message(QMessageBox::Icon icon, QWidget *, const QString &title,
                                                             const QString &text,
                                                             QMessageBox::StandardButtons buttons,
                                                             QMessageBox::StandardButton)
{
  asked.append({icon, title, text, buttons});
  if (!answers.isEmpty())
    return answers.takeFirst();
  return safeChoice(buttons);
}

int ScriptedUserInteraction::execDialog(QDialog &dialog)
{
  dialogTitles.append(dialog.windowTitle());
  if (!dialogs.isEmpty())
    return dialogs.takeFirst()(dialog);
  return QDialog::Rejected;
}

QString ScriptedUserInteraction::nextPath()
{
  return paths.isEmpty() ? QString() : paths.takeFirst();
}

QString ScriptedUserInteraction::existingDirectory(QWidget *, const QString &, const QString &)
{
  return nextPath();
}

QString ScriptedUserInteraction::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
  return nextPath();
}

QStringList ScriptedUserInteraction::openFileNames(QWidget *, const QString &, const QString &, const QString &)
{
  if (!fileLists.isEmpty())
    return fileLists.takeFirst();
  const QString path = nextPath();
  return path.isEmpty() ? QStringList() : QStringList{path};
}

QString ScriptedUserInteraction::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
  return nextPath();
}

std::unique_ptr<ProgressForm> ScriptedUserInteraction::progress(QWidget *, const QString &title,
                                                                const QString &label, int maximum)
{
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
  ScriptedUserInteraction *raw = scripted.get();
  install(std::move(scripted));
  return raw;
}
