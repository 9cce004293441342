/*
 * Adds a number of pixels to the row height and remembers measured cell sizes. sizeHint() asks
 * cellSize(), which returns the size the model gives, else one kept under the same Key, else
 * measures through the style and stores the result.
 */
#include "widgets/rowdelegate.h"

#include <QApplication>
#include <QWidget>

RowDelegate::RowDelegate(QObject *parent, int spacing) : QStyledItemDelegate(parent), rowSpacing(spacing) {}

RowDelegate::~RowDelegate() = default;

size_t qHash(const RowDelegate::Key &key, size_t seed)
{
  return qHashMulti(seed, key.text, key.font, key.features, key.displayAlignment, key.decorationPosition,
                    key.decorationAlignment, key.decorationWidth, key.decorationHeight, key.checkState,
                    key.textElideMode, key.direction, key.wrapWidth);
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
  QSize size = cellSize(option, index);
  size.setHeight(size.height() + rowSpacing);
  return size;
}

QSize RowDelegate::cellSize(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
  const QVariant given = index.data(Qt::SizeHintRole);
  if (given.isValid())
    return qvariant_cast<QSize>(given);
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget *widget = option.widget;
  QStyle *style = widget ? widget->style() : QApplication::style();
  // Kept sizes hold for one style only, so a change of style drops them all, as does reaching
  // MaxSizes. The QPointer turns null when its style is destroyed.
  if (style != sizeStyle.data() || sizes.size() >= MaxSizes) {
    sizes.clear();
    sizeStyle = style;
  }
  // The width counts only for wrapped text, so resizing a column does not cause other cells to be
  // measured again.
  const Key key{opt.text,
                opt.font,
                int(opt.features),
                int(opt.displayAlignment),
                int(opt.decorationPosition),
                int(opt.decorationAlignment),
                opt.decorationSize.width(),
                opt.decorationSize.height(),
                int(opt.checkState),
                int(opt.textElideMode),
                int(opt.direction),
                (opt.features & QStyleOptionViewItem::WrapText) ? opt.rect.width() : -1};
  const auto known = sizes.constFind(key);
  if (known != sizes.constEnd())
    return *known;
  const QSize measured = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
  sizes.insert(key, measured);
  return measured;
}
