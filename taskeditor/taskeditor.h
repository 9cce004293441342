#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class FlightTask;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QShowEvent;
class QTreeWidgetItem;
class TevraTreeWidget;
class Waypoint;

// The modal editor of one task: its name, planning type and FAI side, and its
// points, which come from a list of selectable points (the current
// catalogue's waypoints, the airfields and gliding sites, the outlandings,
// the hotspots or the navaids of the map contents) and are removed,
// duplicated, moved and inverted here.
//
// Every change of the points, the planning type and the side is handed to
// the task at once, so the list shows the roles, legs and type the task
// computes; Cancel keeps them. Only the name waits for Ok.
//
// The selectable rows keep copies of what they show and hand on, never
// pointers into the map contents: a reload of the point data while the
// dialog is open leaves them usable.
class TaskEditor : public QDialog
{
  Q_OBJECT

public:
  // Copies of the waypoints the current catalogue shows (its filter
  // applied), asked each time the editor fills its "Waypoints" source. The
  // pointers need only live until the call returns.
  using CatalogSource = std::function<QList<const Waypoint *>()>;

  explicit TaskEditor(QWidget *parent = nullptr);
  ~TaskEditor() override;

  // Takes the task to edit (not owned); called once, before exec. Without a
  // task the editor works on a fresh one of its own.
  void setTask(FlightTask *task);

  // Opens the editor on a task and runs it through the interaction seam;
  // answers QDialog::Accepted or Rejected. The task carries the point,
  // planning type and side changes in both cases, the new name only when
  // accepted: callers refresh what shows the task either way.
  static int editTask(FlightTask *task, QWidget *parent);

  // Where the "Waypoints" source comes from. The waypoint panel sets it to
  // its current catalogue; without one (or after an empty function) the
  // waypoints the map contents hold for the map are offered.
  static void setCatalogSource(CatalogSource source);

  // For inspection: the task under edit and the index of the current row of
  // the task point list (-1 when none).
  FlightTask *task() const { return editedTask; }
  int currentTaskPointIndex() const;

  // Source ids of the selectable point lists.
  enum SourceId { NoSource = 0, WaypointSource = 1, AirfieldSource = 2, OutlandingSource = 3,
                  NavaidSource = 4, HotspotSource = 5 };

public slots:
  void slotRightButtonPressed(QTreeWidgetItem *item, const QPoint &position);
  void slotHelp();
  void slotItemClicked(QTreeWidgetItem *item, int column);
  void slotSetPlanningType(const QString &text);
  void slotSetPlanningDirection(int id);
  void slotMoveUp();
  void slotMoveDown();
  void slotInvertWaypoints();
  void slotAddWaypoint();
  void slotRemoveWaypoint();
  void slotDuplicateWayoint();
  void slotAccept();

  // The selectable points and their search.
  void slotLoadSelectableWaypoints(int index);
  void slotSearchInputEdited(const QString &text);
  void slotSearchColumnIndexChanged(int index);
  void slotClearSearchInput();
  void slotTakeFoundItem();

protected:
  void showEvent(QShowEvent *event) override;

private slots:
  // A row of the task point list was dropped at another place: the task
  // takes the order shown.
  void slotTaskRowsMoved();

private:
  void createDialog();
  QWidget *createSearchSide();
  void initSourceCombo();
  void showTask();
  void enableCommandButtons();
  void selectTaskPoint(int index);
  // Hands the working list to the task, rebuilds the list and makes the row
  // at index current.
  void applyWorkingList(int currentRow);
  // Appends the rows of one list of the map contents.
  void appendAirfieldRows(int listID);
  void appendRow(const Waypoint &point);
  // The new point of the current selectable row; null when none is current.
  std::unique_ptr<Waypoint> pointOfCurrentRow() const;
  QString helpText(int planningType) const;

  // The same records as the task's list (the task owns them).
  QList<Waypoint *> wpList;
  // The task under edit; the fallback task when setTask got none.
  FlightTask *editedTask = nullptr;
  std::unique_ptr<FlightTask> fallbackTask;
  QString openingName;
  // Whether the task point list is being rebuilt (its rows are not dropped).
  bool rebuilding = false;

  // The points of the selectable rows, ready to become task points; a row
  // holds its index here.
  std::vector<Waypoint> selectablePoints;

  QLineEdit *taskName = nullptr;
  QLabel *taskType = nullptr;
  QComboBox *planningTypes = nullptr;
  QCheckBox *left = nullptr;
  QCheckBox *right = nullptr;
  QButtonGroup *sideGroup = nullptr;
  TevraTreeWidget *route = nullptr;
  TevraTreeWidget *waypointList = nullptr;
  QComboBox *sourceCombo = nullptr;
  QComboBox *searchColumn = nullptr;
  QLineEdit *searchEntry = nullptr;
  QPushButton *upButton = nullptr;
  QPushButton *downButton = nullptr;
  QPushButton *addButton = nullptr;
  QPushButton *invertButton = nullptr;
  QPushButton *removeButton = nullptr;

  // Columns of the task point list.
  static constexpr int ColType = 0;
  static constexpr int ColName = 1;
  static constexpr int ColLength = 2;
  static constexpr int ColCourse = 3;
  static constexpr int ColShare = 4;
  // Columns of the selectable points.
  static constexpr int WpName = 0;
  static constexpr int WpDescription = 1;
  static constexpr int WpIcao = 2;
  static constexpr int WpCountry = 3;

  static CatalogSource catalogSource;
};
