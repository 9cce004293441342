#pragma once

#include <QTreeWidgetItem>

class Waypoint;

// One row of the waypoint list: the texts of the fourteen columns of a
// waypoint, and the record itself, so that an action on the row reaches
// that record even when another waypoint has the same name. The record
// stays the catalogue's; rows are rebuilt whenever the list is filled.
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

  explicit WaypointListItem(Waypoint *waypoint);
  ~WaypointListItem() override;

  Waypoint *waypoint() const { return record; }

  // The column texts of a waypoint in the display units of the moment.
  static QStringList columnTexts(const Waypoint &waypoint);
  // The header labels, translated.
  static QStringList headerLabels();

private:
  Waypoint *record;
};
