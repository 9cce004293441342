/*
 * Shows the files of a folder as check rows below one row for all of them, and keeps the choice in
 * one global setting. load() builds the rows from the folder and the setting, toggle() changes the
 * ticks, and store() writes what selection() reads from them. While row 0 is checked, selection()
 * does not look at the file rows.
 */
#include "config/fileselectiontable.h"

#include "base/globalsettings.h"

#include <QDir>
#include <QHeaderView>

namespace {
const QString all = QStringLiteral("All");
} // namespace

FileSelectionTable::FileSelectionTable(const QString &settingsKey, const QStringList &nameFilters,
                                       const QString &headerText, QWidget *parent)
    : QTableWidget(0, 1, parent), key(settingsKey), filters(nameFilters), header(headerText)
{
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(true);
  horizontalHeader()->setStretchLastSection(true);
  connect(this, &QTableWidget::cellClicked, this, &FileSelectionTable::toggle);
}

FileSelectionTable::~FileSelectionTable() = default;

QTableWidgetItem *FileSelectionTable::newItem(const QString &text) const
{
  auto *item = new QTableWidgetItem(text);
  // Without ItemIsUserCheckable Qt does not flip the box on a click itself, which would cancel out
  // the change made by toggle().
  item->setFlags(Qt::ItemIsEnabled);
  item->setCheckState(Qt::Unchecked);
  return item;
}

void FileSelectionTable::load(const QString &folder)
{
  // clear() also drops the header item but keeps the row count, so the header is set anew and the
  // rows restart at one.
  clear();
  setHorizontalHeaderItem(0, new QTableWidgetItem(header + folder));

  const QStringList files =
      QDir(folder).entryList(filters, QDir::Files | QDir::Readable, QDir::Name);
  setRowCount(1);
  setItem(0, 0, newItem(tr("Check/Uncheck all")));
  for (const QString &file : files) {
    setRowCount(rowCount() + 1);
    setItem(rowCount() - 1, 0, newItem(file));
  }

  // A missing key ticks everything, a stored empty list nothing. Stored names that have no file in
  // the folder get no row, so the next store() drops them.
  const QStringList stored = globalSettings->value(key, QStringList(all)).toStringList();
  if (!stored.isEmpty()) {
    const bool everything = stored.first() == all;
    item(0, 0)->setCheckState(everything ? Qt::Checked : Qt::Unchecked);
    for (int row = 1; row < rowCount(); ++row)
      item(row, 0)->setCheckState(everything || stored.contains(item(row, 0)->text()) ? Qt::Checked
                                                                                      : Qt::Unchecked);
  }
  resizeColumnToContents(0);
}

void FileSelectionTable::toggle(int row, int column)
{
  QTableWidgetItem *clicked = item(row, column);
  QTableWidgetItem *allRow = item(0, 0);
  if (!clicked || !allRow)
    return;
  if (row > 0 && allRow->checkState() == Qt::Checked)
    return;
  clicked->setCheckState(clicked->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  if (row == 0 && column == 0)
    for (int i = rowCount() - 1; i > 0; --i)
      item(i, 0)->setCheckState(allRow->checkState());
}

QStringList FileSelectionTable::selection() const
{
  if (item(0, 0)->checkState() == Qt::Checked)
    return {all};
  QStringList names;
  for (int row = 1; row < rowCount(); ++row)
    if (item(row, 0)->checkState() == Qt::Checked)
      names << item(row, 0)->text();
  return names;
}

bool FileSelectionTable::store()
{
  if (!item(0, 0))
    return false;
  const QStringList chosen = selection();
  // The old value must be read before setValue() replaces it. The two are compared as lists, so
  // order counts too.
  const QStringList stored = globalSettings->value(key, QStringList(all)).toStringList();
  globalSettings->setValue(key, chosen);
  return chosen != stored;
}
