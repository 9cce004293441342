/*
 * A tree widget that stores its header layout in the global settings and lets the user hide
 * columns. The owner sets the columns first and then calls loadConfig(); the destructor saves the
 * layout again. The column menu is built on first use, and its entries carry the column number as
 * data, which slotMenuActionTriggered() reads to show or hide the column.
 */
#include "widgets/tevratreewidget.h"

#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/userinteraction.h"
#include "widgets/rowdelegate.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QDebug>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

TevraTreeWidget::TevraTreeWidget(const char *name, QWidget *parent)
  : QTreeWidget(parent)
  , widgetName(QString::fromUtf8(name ? name : ""))
{
  setObjectName(QStringLiteral("TevraTreeWidget"));
  header()->setSectionResizeMode(QHeaderView::Interactive);
}

TevraTreeWidget::~TevraTreeWidget()
{
  if (!widgetName.isEmpty())
    saveConfig();
}

QString TevraTreeWidget::settingsKey() const
{
  return QStringLiteral("/TevraTreeWidget/") + widgetName + QStringLiteral("-Header");
}

void TevraTreeWidget::loadConfig()
{
  if (widgetName.isEmpty() || header()->count() == 0)
    return;
  // With nothing stored yet the state is empty and restoreState() fails, so the header simply
  // stays as the owner set it up.
  const QByteArray state = globalSettings->value(settingsKey()).toByteArray();
  if (!header()->restoreState(state))
    qCDebug(lcApp).nospace().noquote() << "TevraTreeWidget::loadConfig(): Could not restore header of \"" << widgetName << "\"";
}

void TevraTreeWidget::saveConfig()
{
  // Saving a header without columns would overwrite a layout stored earlier.
  if (widgetName.isEmpty() || header()->count() == 0)
    return;
  globalSettings->setValue(settingsKey(), header()->saveState());
}

void TevraTreeWidget::addRowSpacing(int pixels)
{
  if (!rowDelegate) {
    rowDelegate = new RowDelegate(this);
    setItemDelegate(rowDelegate);
  }
  rowDelegate->setRowSpacing(pixels);
}

void TevraTreeWidget::slotResizeColumns2Content()
{
  for (int column = 0; column < columnCount(); ++column)
    resizeColumnToContents(column);
}

void TevraTreeWidget::createColumnMenu()
{
  // Built once: labels and check marks are taken now, so columns and layout must be in place.
  // Without columns nothing is made and a later call tries again.
  if (header()->count() == 0 || colMenu)
    return;
  colMenu = new QMenu(tr("Toggle columns"), this);
  colMenu->setToolTip(tr("Toggle visibility of table columns"));
  colMenu->setToolTipsVisible(true);
  colGroup = new QActionGroup(this);
  // Several columns can be visible at once, so the check marks must not exclude each other.
  colGroup->setExclusive(false);

  QAction *all = colMenu->addAction(tr("Show all columns"));
  // No column has the number -1, so it can mark this entry.
  all->setData(-1);
  colGroup->addAction(all);
  colMenu->addSeparator();

  for (int column = 0; column < header()->count(); ++column) {
    QAction *action = colMenu->addAction(headerItem()->text(column));
    action->setCheckable(true);
    action->setChecked(!isColumnHidden(column));
    action->setData(column);
    colGroup->addAction(action);
  }
  connect(colGroup, &QActionGroup::triggered, this, &TevraTreeWidget::slotMenuActionTriggered);
}

void TevraTreeWidget::slotShowColMenu()
{
  createColumnMenu();
  if (!colMenu)
    return;
  // The chosen entry has triggered when the menu returns.
  UserInteraction::instance().execMenu(*colMenu, QCursor::pos());
}

void TevraTreeWidget::slotMenuActionTriggered(QAction *action)
{
  const int column = action->data().toInt();
  if (column == -1) {
    for (QAction *entry : colGroup->actions()) {
      const int other = entry->data().toInt();
      if (other == -1)
        continue;
      showColumn(other);
      // setChecked() does not emit triggered, so this slot is not entered again.
      entry->setChecked(true);
    }
  } else {
    // A checkable action has already switched when it triggers, so isChecked() is the state the
    // user wants.
    setColumnHidden(column, !action->isChecked());
  }
  slotResizeColumns2Content();
}

void TevraTreeWidget::mousePressEvent(QMouseEvent *event)
{
  if (event->button() == Qt::RightButton) {
    const QPoint pos = event->position().toPoint();
    // The item is null when the click hits no row, so receivers must allow for that.
    emit rightButtonPressed(itemAt(pos), pos);
    return;
  }
  if (event->button() == Qt::MiddleButton) {
    slotShowColMenu();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}
