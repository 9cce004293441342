/*
 * Collects the input widgets of a ConfigMapElement editor from its titled group boxes, so that
 * tests can set and read them by row index, row 0 being level 1. The lists are filled once, in the
 * constructor, and hold plain pointers, so the editor must outlive the probe.
 */
#pragma once

#include "config/configmapelement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

// The widgets of one look editor by row, as the user sees them.
struct LookEditorProbe
{
  explicit LookEditorProbe(ConfigMapElement &editor)
  {
    for (QGroupBox *group : editor.findChildren<QGroupBox *>()) {
      if (group->title() == "Draw up to")
        rowBoxes = group->findChildren<QCheckBox *>();
      else if (group->title() == "Pen") {
        penColors = group->findChildren<QPushButton *>();
        widths = group->findChildren<QSpinBox *>();
        penStyles = group->findChildren<QComboBox *>();
      } else if (group->title() == "Brush") {
        brushColors = group->findChildren<QPushButton *>();
        brushStyles = group->findChildren<QComboBox *>();
        opacities = group->findChildren<QSpinBox *>();
      } else if (group->title() == "Copy") {
        copyButtons = group->findChildren<QPushButton *>();
      }
    }
  }

  // findData() gives -1 for a value without an entry, which leaves the box with nothing selected.
  static void selectData(QComboBox *box, int data) { box->setCurrentIndex(box->findData(data)); }

  QList<QCheckBox *> rowBoxes;
  QList<QPushButton *> penColors;
  QList<QSpinBox *> widths;
  QList<QComboBox *> penStyles;
  QList<QPushButton *> brushColors;
  QList<QComboBox *> brushStyles;
  QList<QSpinBox *> opacities;
  QList<QPushButton *> copyButtons;
};
