#pragma once

#include <QStyledItemDelegate>

// An item delegate that makes every row higher by a number of pixels.
class RowDelegate : public QStyledItemDelegate
{
  Q_OBJECT

public:
  explicit RowDelegate(QObject *parent = nullptr);

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

  int rowSpacing = 0; // pixels added to the natural row height
};
