/*
 * Answers at once without showing anything, so a run with nobody at the screen does not block. A
 * message gets the answer of safeChoice and is logged at a level that follows its icon; dialogs
 * and menus log their title and count as refused. The choosers return, without logging, the empty
 * values a cancelled chooser gives.
 */
#include "base/silentuserinteraction.h"

#include "base/progressform.h"

#include <QDebug>
#include <QDialog>
#include <QMenu>
#include <QTextDocumentFragment>

QString SilentUserInteraction::plainText(const QString &html)
{
  // The parser drops tags and decodes entities; simplified() then folds line breaks and runs of
  // spaces into single blanks, so two paragraphs still make one line.
  return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QMessageBox::StandardButton SilentUserInteraction::message(QMessageBox::Icon icon, QWidget *, const QString &title,
                                                           const QString &text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton)
{
  const QMessageBox::StandardButton answer = safeChoice(buttons);
  // Both texts go into a single arg call, so a "%2" inside the title is not taken for a place
  // marker.
  const QString line = QStringLiteral("%1: %2").arg(plainText(title), plainText(text));
  // noquote keeps QDebug from putting the line in quotes and escaping its special characters.
  if (icon == QMessageBox::Warning || icon == QMessageBox::Critical)
    qWarning().noquote() << line;
  else
    qInfo().noquote() << line;
  return answer;
}

int SilentUserInteraction::execDialog(QDialog &dialog)
{
  qInfo().noquote() << "Dialog not shown:" << dialog.windowTitle();
  return QDialog::Rejected;
}

QAction *SilentUserInteraction::execMenu(QMenu &menu, const QPoint &)
{
  qInfo().noquote() << "Menu not shown:" << menu.title();
  return nullptr;
}

QString SilentUserInteraction::existingDirectory(QWidget *, const QString &, const QString &)
{
  return {};
}

QString SilentUserInteraction::openFileName(QWidget *, const QString &, const QString &, const QString &, FileListing)
{
  return {};
}

QStringList SilentUserInteraction::openFileNames(QWidget *, const QString &, const QString &, const QString &,
                                                FileListing)
{
  return {};
}

QString SilentUserInteraction::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
  return {};
}

QColor SilentUserInteraction::color(QWidget *, const QColor &, const QString &)
{
  return {};
}

std::unique_ptr<ProgressForm> SilentUserInteraction::progress(QWidget *, const QString &, const QString &, int)
{
  return std::make_unique<ProgressForm>();
}
