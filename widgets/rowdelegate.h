#pragma once

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>

// An item delegate that makes every row taller by a number of pixels. It
// keeps the cell sizes it measured: a list filled again, or measured for its
// column widths, asks for the same cells again.
class RowDelegate : public QStyledItemDelegate
{
  Q_OBJECT

public:
  explicit RowDelegate(QObject *parent = nullptr, int rowSpacing = 0);
  ~RowDelegate() override;

  void setRowSpacing(int spacing) { rowSpacing = spacing; }
  int getRowSpacing() const { return rowSpacing; }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

  // What decides a cell's size with one style.
  struct Key
  {
    QString text;
    QFont font;
    int features;
    int displayAlignment;
    int decorationPosition;
    int decorationAlignment;
    int decorationWidth;
    int decorationHeight;
    int checkState;
    int textElideMode;
    int direction;
    int wrapWidth; // -1 unless the text wraps
    bool operator==(const Key &) const = default;
  };

private:
  // QStyledItemDelegate::sizeHint, from the sizes kept where it can.
  QSize cellSize(const QStyleOptionViewItem &option, const QModelIndex &index) const;

  static constexpr qsizetype MaxSizes = 50000;

  int rowSpacing;
  mutable QHash<Key, QSize> sizes;
  mutable QPointer<QStyle> sizeStyle; // the style the sizes were measured with
};

size_t qHash(const RowDelegate::Key &key, size_t seed = 0);
