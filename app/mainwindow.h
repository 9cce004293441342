#pragma once

#include "records/flightpoint.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>

class BaseFlightElement;
class DataView;
class EvaluationDialog;
class Flight;
class HelpWindow;
class ObjectTree;
class QActionGroup;
class QLabel;
class QProgressBar;
class Map;
class MapControlView;
class QAction;
class QCloseEvent;
class QDockWidget;
class QFile;
class QMenu;
class QPainter;
class QRect;
class QToolBar;
class QUrl;
class TevraConfig;
class TopoLegend;
class WaypointTreeView;

// The program's one top-level window and the place where the subsystems are
// put together: it creates the map transform, the map configuration and the
// map contents, the map as central widget and the seven dock windows, and
// wires them. All widgets belong to it as Qt children.
class MainWindow : public QMainWindow
{
  Q_OBJECT

public:
  explicit MainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
  ~MainWindow() override;

  static MainWindow *instance();

  // The compiled-in picture ":/pics/" + name; works without a main window.
  static QPixmap getPixmap(const QString &name);

  // "/Path/ApplicationDataDirectory", default the home folder + "/Tevra".
  static QString getApplicationDataDirectory();

  // Creates the application data folder when missing; false when it cannot
  // be created or read.
  static bool createApplicationDataDirectory();

  // "/Path/DefaultFlightDirectory" and "/Path/DefaultTaskDirectory", default
  // the application data folder; the value is also kept in the member.
  QString getApplicationFlightDirectory();
  QString getApplicationTaskDirectory();

  // The welcome box, shown once at start unless the user turned it off
  // ("/GeneralOptions/ShowWelcome").
  void showWelcome();

  // The work of slotOpenFile(QUrl) and slotSavePixmap(): true when the file
  // was opened, when the image was written.
  bool openFile(const QUrl &url);
  bool savePixmap(const QUrl &url, int width = 0, int height = 0);

  // The update checks of the point and airspace data, 30, 30 and 40 seconds
  // from now; main starts them for interactive runs only.
  void startUpdateChecks();

  // The waypoint panel, owned by its dock.
  WaypointTreeView *waypointPanel() const { return waypointTreeView; }

public slots:
  // Opening files: the "Open Flight" dialog (several files), a URL (a drop
  // or the command line; only local files), the "Open Task" dialog and an
  // entry of the recent-files menu. Task files (".tevratsk") go to the map
  // contents, everything else to a FlightLoader; every success is put at
  // the head of the recent files.
  void slotOpenFile();
  void slotOpenFile(const QUrl &url);
  void slotOpenTask();
  void slotOpenRecentFile(QAction *entry);
  // Puts the name at the head of "/GeneralOptions/RecentFiles" (at most
  // "/GeneralOptions/RecentFilesMax" + 1 earlier entries stay) and shows the
  // first five in the recent-files menu.
  void slotSetCurrentFile(const QString &name);
  void slotSaveMap2Image();
  void slotSavePixmap(const QUrl &url, int width = 0, int height = 0);
  // The status bar: the free message, the progress of map work, the fix
  // under the mouse (position latitude first), a plain position (longitude
  // first, as the map transform gives it) and the terrain elevation.
  void slotSetStatusMsg(const QString &text);
  // A short text in the status bar, with the rest in its tool tip (none when
  // details is empty).
  void slotSetStatus(const QString &text, const QString &details);
  void slotSetProgress(int value);
  void slotSetPointInfo(const QPoint &position, const FlightPoint &point);
  void slotSetPointInfo(const QPoint &position);
  void slotElevation(int metres);
  void slotSetWaypointCatalog(const QString &name);
  void slotConfigureTevra();
  // Runs the flight recorder dialog modally; the recorder menu entry opens it.
  void slotOpenRecorderDialog();
  // Opens the 3-D view of the current flight (non-modal, deleted on close).
  void slotFlightViewIgc3D();
  void slotFlightViewIgc3DClosed();

  // The operations on the current flight; nothing without one. When the
  // operation changed the flight, the flight's views refresh.
  void slotOptimizeFlight();
  void slotOptimizeFlightOLC();
  void slotSetFlightQNH();
  // Reruns the airspace check of the current flight and refreshes its views.
  void slotUpdateFlightWindows();

  void slotCenterTo();
  void slotNewTask();
  void slotNewFlightGroup();
  void slotEditFlightGroup();
  void slotWhatsThis();
  void slotShowAbout();
  void slotFlightViewIgcOpenGL();
  void slotPrintMap();
  // The report of the current element: a flight's or a task's.
  void slotPrintFlight();
  // Colours every open flight and group as the entry says.
  void slotFlightDataTypeGroupAction(QAction *action);
  // Checks the draw-type entry of what the map shows: the colouring of the
  // current flight, or the one all flights of the current group share (none
  // checked when they differ); the stored choice for anything else.
  void slotShowFlightDataType();
  void slotViewMapDataUnderMouseCursor(bool on);
  void slotViewWaypointLabels(bool on);
  void slotFlightsMenuAboutToShow();
  // The entries that depend on the open flight elements.
  void slotModifyMenu();
  // The waypoint panel's "New &Waypoint", for the menu.
  void slotNewWaypoint();
  // A waypoint dialog made elsewhere (the map's) sends its new waypoint to
  // the waypoint panel.
  void slotRegisterWaypointDialog(QWidget *dialog);

public:
  // Checks the draw-type entry of the type (0 to 5) and unchecks the others.
  void selectFlightDataAction(int type);

  // The map print: the widget as shown, scaled to the page and centred.
  void printMap(QPainter &painter, const QRect &pageRect, const QRect &paperRect);

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void moveOldPointFolder();
  void loadLanguage();
  void initDockWindows();
  void initMenuBar();
  void initStatusBar();
  void initToolBar();
  void readOptions();
  void saveOptions();
  void makeConnections();

  QDockWidget *createDock(const QString &title, const QString &objectName);
  QAction *createAction(const char *icon, const QString &text, const QKeySequence &shortcut = {});
  // A "&Windows" entry that shows the dock and is disabled while it is visible.
  QAction *createDockAction(QDockWidget *dock, const char *icon, const QString &text, const QKeySequence &shortcut);
  void initFileMenu();
  void initViewMenu();
  void initFlightMenu();
  void initWindowsMenu();
  void initSettingsAndHelpMenus();
  // The current element when it is a flight; null otherwise.
  Flight *currentFlight() const;
  // The data view, the evaluation window, the map's flight layer and the
  // object tree, in this order.
  void refreshFlightViews();

  // Opening one file: the task reader or the flight loader, which check the
  // file and report every refusal themselves.
  bool openTaskFile(QFile &file);
  bool openFlightFile(QFile &file);

  // The docks and their panels. A panel whose class is not there yet is an
  // empty placeholder widget.
  QDockWidget *flightDataDock = nullptr;
  DataView *dataView = nullptr;
  QDockWidget *evaluationDock = nullptr;
  EvaluationDialog *evaluationDialog = nullptr;
  QDockWidget *helpDock = nullptr;
  HelpWindow *helpWindow = nullptr;
  QDockWidget *terrainDock = nullptr;
  TopoLegend *topoLegend = nullptr;
  Map *map = nullptr;
  QDockWidget *mapControlDock = nullptr;
  MapControlView *mapControlView = nullptr;
  QDockWidget *objectTreeDock = nullptr;
  ObjectTree *objectTree = nullptr;
  QDockWidget *waypointsDock = nullptr;
  WaypointTreeView *waypointTreeView = nullptr;
  QToolBar *toolBar = nullptr;

  // Menus (owned by the menu bar) and actions (owned by the window).
  QAction *newWaypointAction = nullptr;
  QAction *newTaskAction = nullptr;
  QAction *newFlightGroupAction = nullptr;
  QAction *openFlightAction = nullptr;
  QAction *openTaskAction = nullptr;
  QMenu *recentFilesMenu = nullptr;
  QAction *closeFlightAction = nullptr;
  QAction *savePngAction = nullptr;
  QAction *printMapAction = nullptr;
  QAction *printFlightAction = nullptr;
  QAction *printTaskAction = nullptr;
  QAction *openRecorderAction = nullptr;
  QAction *quitAction = nullptr;
  QAction *centerTaskAction = nullptr;
  QAction *centerFlightAction = nullptr;
  QAction *centerHomeAction = nullptr;
  QAction *centerToAction = nullptr;
  QAction *zoomInAction = nullptr;
  QAction *zoomOutAction = nullptr;
  QAction *zoomRectAction = nullptr;
  QAction *redrawAction = nullptr;
  QAction *showMapDataAction = nullptr;
  QAction *showWaypointLabelsAction = nullptr;
  QAction *showEvaluationAction = nullptr;
  QAction *setQnhAction = nullptr;
  QAction *optimizeAction = nullptr;
  QAction *optimizeOlcAction = nullptr;
  QAction *view3dAction = nullptr;
  QAction *viewOpenGlAction = nullptr;
  QAction *animateStartAction = nullptr;
  QAction *animatePauseAction = nullptr;
  QAction *animateStopAction = nullptr;
  QAction *flightNextAction = nullptr;
  QAction *flightPrevAction = nullptr;
  QAction *flightStepNextAction = nullptr;
  QAction *flightStepPrevAction = nullptr;
  QAction *flightHomeAction = nullptr;
  QAction *flightEndAction = nullptr;
  QActionGroup *flightDataTypeGroup = nullptr;
  QAction *drawAltitudeAction = nullptr;
  QAction *drawCyclingAction = nullptr;
  QAction *drawSpeedAction = nullptr;
  QAction *drawAirspaceAction = nullptr;
  QAction *drawVarioAction = nullptr;
  QAction *drawSolidAction = nullptr;
  QMenu *flightMenu = nullptr;
  QMenu *flightDataMenu = nullptr;
  QMenu *flightsMenu = nullptr;
  QAction *showFlightDataAction = nullptr;
  QAction *showHelpWindowAction = nullptr;
  QAction *showTerrainProfileAction = nullptr;
  QAction *showMapControlAction = nullptr;
  QAction *showObjectTreeAction = nullptr;
  QAction *showStatusBarAction = nullptr;
  QAction *showToolBarAction = nullptr;
  QAction *showWaypointsAction = nullptr;
  QAction *setupAction = nullptr;

  // The status bar's fields (children of the status bar).
  QProgressBar *progressBar = nullptr;
  QLabel *statusLabel = nullptr;
  QLabel *timeLabel = nullptr;
  QLabel *altitudeLabel = nullptr;
  QLabel *varioLabel = nullptr;
  QLabel *speedLabel = nullptr;
  QLabel *latitudeLabel = nullptr;
  QLabel *longitudeLabel = nullptr;
  QLabel *elevationLabel = nullptr;

  void fillRecentFilesMenu(const QStringList &names);

  QString flightDirectory;
  QString taskDirectory;
  // The open configuration dialog; it deletes itself when it closes.
  QPointer<TevraConfig> configDialog;
};

// The one main window; null until its constructor has returned in main.
extern MainWindow *globalMainWindow;
