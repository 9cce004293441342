#pragma once

#include "widgets/tevratreewidget.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPoint;
class QTreeWidgetItem;
class Waypoint;
class WaypointCatalog;
class WaypointDialog;
class WaypointImpFilterDialog;
class WaypointListItem;

// The docked waypoint panel: every open catalogue (owned), the current one
// as a sortable list of its waypoints that pass the catalogue's filter, the
// catalogue operations and the actions on waypoints. The current catalogue
// is announced to the map with waypointCatalogChanged; the pointer stays
// valid until the next announcement.
//
// Rows carry their waypoint record (WaypointListItem), so two waypoints of
// one name are told apart. The list is a TevraTreeWidget named
// "WaypointTreeView": its header state is kept under
// "/TevraTreeWidget/WaypointTreeView-Header" and the middle button opens its
// column menu.
class WaypointTreeView : public QWidget
{
  Q_OBJECT

public:
  explicit WaypointTreeView(QWidget *parent = nullptr);
  ~WaypointTreeView() override;

  // Asks about every modified catalogue before the program ends. False when
  // the program must not end: the user cancelled, or a save failed and the
  // user gave up retrying. Nothing is lost then.
  bool confirmSaveModifiedCatalog();

  // For the main window and for inspection.
  WaypointCatalog *current() const { return currentCatalog; }
  int catalogCount() const { return int(catalogs.size()); }
  WaypointCatalog *catalogAt(int index) const;
  TevraTreeWidget *list() const { return waypointTree; }
  QComboBox *catalogSelector() const { return catalogBox; }
  QLabel *countLine() const { return itemCountLabel; }
  QMenu *menu() const { return waypointMenu; }
  WaypointImpFilterDialog *filter() const { return filterDialog; }

  // The new-waypoint dialog with which the map creates a waypoint; it sends
  // its record to slotAddWaypoint.
  WaypointDialog *createWaypointDialog(QWidget *parent);

signals:
  void waypointCatalogChanged(WaypointCatalog *catalog);
  void centerMap(int latitude, int longitude);
  void copyWaypoint2Task(Waypoint *waypoint);

public slots:
  void slotFillWaypoints();
  void slotSwitchWaypointCatalog(int index);
  void slotNewWaypointCatalog();
  void slotOpenWaypointCatalog();
  void slotOpenDefaultWaypointCatalog();
  void slotSaveWaypointCatalog();
  void slotSaveWaypointCatalogAs();
  void slotCloseWaypointCatalog();
  void slotFilterWaypoints();
  // Takes the catalogue over.
  void slotAddCatalog(WaypointCatalog *catalog);
  void slotSetWaypointCatalogName(const QString &name);

  void slotShowWaypointMenu(QTreeWidgetItem *item, const QPoint &position);
  void slotNewWaypoint();
  // Takes the record over.
  void slotAddWaypoint(Waypoint *waypoint);
  void slotEditWaypoint();
  void slotEditWaypoint(Waypoint *waypoint);
  void slotDeleteWaypoints();
  void slotDeleteWaypoint(Waypoint *waypoint);
  void slotCopy2Catalog(QAction *action);
  void slotMove2Catalog(QAction *action);
  void slotCopyWaypoint2Task();
  void slotCenterMap();
  void slotSetHome();
  void slotImportWaypointCatalog();
  void slotImportWaypointFromMap();

private:
  void buildPanel();
  void buildContextMenu();
  void openCatalogFile(const QString &name);
  void readFilterDialog(WaypointCatalog *catalog);
  void writeFilterDialog();
  void updateItemCounts();
  // What hides waypoints of the current catalogue, with the counts
  // (count line) or without them (the notice); empty when nothing does.
  QString hiddenText(bool withCounts) const;
  void resizeColumns();
  void appendCatalog(std::unique_ptr<WaypointCatalog> catalog);
  // The record of the current row, when it still is in the current catalogue.
  Waypoint *currentRowWaypoint() const;
  // The current catalogue's record a map copy stands for: the equal record,
  // else the first of that name.
  Waypoint *catalogRecordOf(const Waypoint *waypoint) const;
  // The catalogue's records of the selected rows, in row order.
  QList<Waypoint *> selectedWaypoints() const;
  // Edits a record of the current catalogue in a waypoint dialog.
  void editRecord(Waypoint *record);
  // A name free in the current catalogue for a new waypoint.
  QString generatedName() const;
  // The filter list of the file choosers; the first entry differs.
  static QString fileFilter(const QString &allFormats);

  QComboBox *catalogBox = nullptr;
  QLabel *itemCountLabel = nullptr;
  TevraTreeWidget *waypointTree = nullptr;
  QMenu *waypointMenu = nullptr;
  QMenu *copyToCatalogMenu = nullptr;
  QMenu *moveToCatalogMenu = nullptr;
  QAction *actionNewCatalog = nullptr;
  QAction *actionOpenCatalog = nullptr;
  QAction *actionOpenDefaultCatalog = nullptr;
  QAction *actionSaveCatalog = nullptr;
  QAction *actionSaveCatalogAs = nullptr;
  QAction *actionImportFromCatalog = nullptr;
  QAction *actionCloseCatalog = nullptr;
  QAction *actionImportFromMap = nullptr;
  QAction *actionNewWaypoint = nullptr;
  QAction *actionEditWaypoint = nullptr;
  QAction *actionDeleteWaypoints = nullptr;
  QAction *actionCopyToTask = nullptr;
  QAction *actionCenterMap = nullptr;
  QAction *actionSetHome = nullptr;
  std::vector<std::unique_ptr<WaypointCatalog>> catalogs;
  WaypointCatalog *currentCatalog = nullptr;
  WaypointImpFilterDialog *filterDialog = nullptr;
  // The waypoints of the current catalogue that its filter hides, by cause.
  int hiddenByType = 0;
  int hiddenByGeometry = 0;
};
