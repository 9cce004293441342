#pragma once

#include "widgets/tevratreewidget.h"

class BaseFlightElement;
class Flight;
class FlightGroup;
class FlightTask;
class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QUrl;

// The panel of the "Loaded Objects" dock: every open flight, flight group
// and task under three root rows, with their menus. It owns no flight data:
// it follows the signals of MapContents and sends the user's requests out
// as signals, which the main window wires.
class ObjectTree : public TevraTreeWidget
{
  Q_OBJECT

public:
  explicit ObjectTree(QWidget *parent = nullptr);
  ~ObjectTree() override;

  QTreeWidgetItem *flightsRoot() const { return flightRoot; }
  QTreeWidgetItem *groupsRoot() const { return groupRoot; }
  QTreeWidgetItem *tasksRoot() const { return taskRoot; }
  BaseFlightElement *currentFlightElement() const { return currentFlightElem; }

  // The top-level item of an element: children of Flights, then Groups,
  // then Tasks; null when none.
  QTreeWidgetItem *findItem(BaseFlightElement *element) const;
  // At quit: Save, Discard or Cancel for every open task changed since it
  // was read or saved. False keeps the program open (cancelled, or a save
  // that did not happen).
  bool confirmSaveModifiedTasks();

public slots:
  void slotNewFlightAdded(Flight *flight);
  void slotNewFlightGroupAdded(FlightGroup *group);
  void slotNewTaskAdded(FlightTask *task);
  void slotSelectedFlightChanged();
  void slotFlightChanged();
  void slotCloseFlight(BaseFlightElement *element);
  void slotUpdateAllFlights();

signals:
  void newFlightSelected(BaseFlightElement *element);
  void newTask();
  void openTask();
  void closeFlightElement();
  void newFlightGroup();
  void editFlightGroup();
  void openFlight();
  void openFile(const QUrl &url);
  void setFlightQNH();
  void updateFlightWindows();
  void optimizeFlight();
  void optimizeFlightOLC();
  void showCurrentFlight();

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private slots:
  void slotEditTask();
  void slotCloseFlightElement();
  void slotSaveTask();
  void slotSaveAllTask();
  void slotShowObjectTreeMenu(QTreeWidgetItem *item, const QPoint &position);
  void slotSelectionChanged(QTreeWidgetItem *item, int column);
  void slotItemDoubleClicked(QTreeWidgetItem *item, int column);
  void slotItemExpanded(QTreeWidgetItem *item);

private:
  // The colouring chosen in the menu ("/Flight/DrawType").
  static int chosenDrawType();
  void createMenu();
  void addTopLevel(QTreeWidgetItem *root);
  void updateGroups();
  // The open flight, group or task whose row holds the item (the row itself
  // or one below it); null for the roots.
  BaseFlightElement *openElementOf(QTreeWidgetItem *item) const;
  // Writes the tasks into a file the user names; the title of the failure box.
  // True when they were written; false when the user cancelled the file
  // chooser or the write failed (reported).
  bool saveTasks(const QList<FlightTask *> &tasks, const QString &caption, const QString &startPath,
                 const QString &failureTitle);
  bool saveTask(FlightTask *task);

  QTreeWidgetItem *flightRoot = nullptr;
  QTreeWidgetItem *groupRoot = nullptr;
  QTreeWidgetItem *taskRoot = nullptr;

  QMenu *menuFlights = nullptr;
  QMenu *menuFlightGroups = nullptr;
  QMenu *menuTasks = nullptr;
  QMenu *menuAirspaces = nullptr;

  QAction *actionTaskNew = nullptr;
  QAction *actionTaskOpen = nullptr;
  QAction *actionTaskEdit = nullptr;
  QAction *actionTaskClose = nullptr;
  QAction *actionTaskSave = nullptr;
  QAction *actionTaskSaveAll = nullptr;
  QAction *actionFlightOpen = nullptr;
  QAction *actionFlightClose = nullptr;
  QAction *actionFlightSetQNH = nullptr;
  QAction *actionFlightOptimize = nullptr;
  QAction *actionFlightOptimizeOLC = nullptr;
  QAction *actionFlightGroupNew = nullptr;
  QAction *actionFlightGroupEdit = nullptr;
  QAction *actionFlightGroupClose = nullptr;

  BaseFlightElement *currentFlightElem = nullptr; // not owned
};
