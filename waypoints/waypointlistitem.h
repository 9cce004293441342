#pragma once

#include <QIcon>
#include <QStringList>
#include <QTreeWidgetItem>

#include <memory>

class Waypoint;

// One row of the waypoint list: the texts of the fourteen columns of a
// waypoint, and the record itself, so that an action on the row reaches
// that record even when another waypoint has the same name. The record
// stays the catalogue's; rows are rebuilt whenever the list is filled. The
// texts are made when a cell is first asked for: of a long list only the
// rows shown and measured need them.
class WaypointListItem : public QTreeWidgetItem
{
public:
  enum Column {
    ColName = 0,
    ColDescription = 1,
    ColCountry = 2,
    ColIcao = 3,
    ColType = 4,
    ColLatitude = 5,
    ColLongitude = 6,
    ColElevation = 7,
    ColFrequency = 8,
    ColLandable = 9,
    ColRunway = 10,
    ColLength = 11,
    ColSurface = 12,
    ColComment = 13,
    ColumnCount = 14
  };

  // The item type of these rows.
  static constexpr int Type = QTreeWidgetItem::UserType + 1;

  // The texts every row of one fill shares, looked up once; the rows of
  // one fill share one of them.
  struct Units
  {
    Units();
    bool feet;
    QString altitudeUnit;
    QString yes;
    QString unknown;
  };

  explicit WaypointListItem(Waypoint *waypoint);
  // With the icon of the waypoint's type and the units, made once per fill
  // by the caller and shared by its rows.
  WaypointListItem(Waypoint *waypoint, const QIcon &icon, std::shared_ptr<const Units> units);
  // The row's place in its fill's name order: rows of equal names share the
  // place of the first. Rows of one fill then compare by name through their
  // places, as long as the record keeps the name it had.
  void setNameRank(int rank);
  ~WaypointListItem() override;

  // By name without going through the item's variants (the list is sorted
  // by name at every fill); position, elevation, frequency and length by
  // their values; other columns as any item.
  bool operator<(const QTreeWidgetItem &other) const override;

  Waypoint *waypoint() const { return record; }

  // The texts are held in one list and the alignment of a cell is that of
  // its column: a row costs no variant per cell.
  QVariant data(int column, int role) const override;
  static Qt::Alignment columnAlignment(int column);

  // The column texts of a waypoint in the display units of the moment.
  static QStringList columnTexts(const Waypoint &waypoint, const Units &units = Units());
  // The header labels, translated.
  static QStringList headerLabels();

private:
  const QStringList &cellTexts() const;

  Waypoint *record;
  std::shared_ptr<const Units> units;
  // The icon of the name column, answered by data() unless one is set.
  QIcon nameIcon;
  int nameRank = -1;
  QString rankedName; // the name the rank was given for
  mutable QStringList texts;
  mutable bool textsMade = false;
};
