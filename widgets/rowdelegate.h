#pragma once

#include <QStyledItemDelegate>

// An item delegate that makes every row taller by a number of pixels.
class RowDelegate : public QStyledItemDelegate
{
  Q_OBJECT

public:
  explicit RowDelegate(QObject *parent = nullptr, int rowSpacing = 0);

  void setRowSpacing(int spacing) { rowSpacing = spacing; }
  int getRowSpacing() const { return rowSpacing; }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
  int rowSpacing;
};
