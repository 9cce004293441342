#include "widgets/rowdelegate.h"

RowDelegate::RowDelegate(QObject *parent)
  : QStyledItemDelegate(parent)
{
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(size.height() + rowSpacing);
  return size;
}
