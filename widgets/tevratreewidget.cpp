#include "widgets/tevratreewidget.h"

#include "base/globalsettings.h"
#include "widgets/rowdelegate.h"

#include <QHeaderView>

TevraTreeWidget::TevraTreeWidget(const QString &name, QWidget *parent)
  : QTreeWidget(parent)
{
  setObjectName(name);
}

TevraTreeWidget::~TevraTreeWidget()
{
  if (!objectName().isEmpty() && header()->count() > 0)
    globalSettings->setValue(settingsKey(), header()->saveState());
}

QString TevraTreeWidget::settingsKey() const
{
  return "/TevraTreeWidget/" + objectName() + "-Header";
}

void TevraTreeWidget::loadConfig()
{
  const QByteArray state = globalSettings->value(settingsKey()).toByteArray();
  if (!state.isEmpty())
    header()->restoreState(state);
}

void TevraTreeWidget::addRowSpacing(int pixels)
{
  if (rowDelegate == nullptr) {
    rowDelegate = new RowDelegate(this, pixels);
    setItemDelegate(rowDelegate);
  }
  rowDelegate->setRowSpacing(pixels);
}

void TevraTreeWidget::slotResizeColumns2Content()
{
  for (int column = 0; column < columnCount(); ++column)
    resizeColumnToContents(column);
}
