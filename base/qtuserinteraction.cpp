#include "base/qtuserinteraction.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>

QMessageBox::StandardButton QtUserInteraction::message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                                       const QString &text, QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
  QMessageBox box(icon, title, text, buttons, parent);
  box.setTextFormat(Qt::RichText);
  if (defaultButton != QMessageBox::NoButton)
    box.setDefaultButton(defaultButton);
  return QMessageBox::StandardButton(box.exec());
}

int QtUserInteraction::execDialog(QDialog &dialog)
{
  return dialog.exec();
}

QString QtUserInteraction::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
  return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString QtUserInteraction::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                        const QString &filter)
{
  return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QStringList QtUserInteraction::openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                             const QString &filter)
{
  return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString QtUserInteraction::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                        const QString &filter)
{
  return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QColor QtUserInteraction::color(QWidget *parent, const QColor &initial, const QString &title)
{
  return QColorDialog::getColor(initial, parent, title);
}
