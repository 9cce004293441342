#include "widgets/rowdelegate.h"

RowDelegate::RowDelegate(QObject *parent, int spacing) : QStyledItemDelegate(parent), rowSpacing(spacing) {}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(size.height() + rowSpacing);
  return size;
}
