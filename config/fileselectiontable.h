#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>

// The table of the files of a map data folder from which the user picks the
// ones to load. Row 0, "Check/Uncheck all", stands for every file of the
// folder (stored as the list "All"); while it is checked the file rows are
// frozen. The items are only enabled: their check states change through
// toggle() alone. Empty until load() runs, so a page never shown stores
// nothing.
class FileSelectionTable : public QTableWidget
{
  Q_OBJECT

public:
  // settingsKey holds the stored selection; nameFilters pick the files;
  // headerText is followed by the folder in the column header.
  FileSelectionTable(const QString &settingsKey, const QStringList &nameFilters, const QString &headerText,
                     QWidget *parent);
  ~FileSelectionTable() override;

  // Refills the table from the folder and the stored selection; unsaved
  // ticks are dropped.
  void load(const QString &folder);

  // A click on a cell: toggles it; row 0 passes its new state to every file.
  void toggle(int row, int column);

  // The selection as stored: "All" alone, or the ticked names in table order.
  QStringList selection() const;

  // Stores the selection (nothing while the table was never loaded);
  // true when it differs from the stored one.
  bool store();

private:
  QTableWidgetItem *newItem(const QString &text) const;

  QString key;
  QStringList filters;
  QString header;
};
