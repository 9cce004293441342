/*
 * Fills the main window: docks with their contents around the map, then the menus, the status bar
 * and the tool bar. The steps depend on one another through member pointers. initDockWindows() has
 * to run before initMenuBar(), because menu actions are connected straight to the map and the
 * docks, and initToolBar() has to run after initMenuBar(), because it reuses the actions made
 * there. One action may sit in several places, so its icon, tick and enabled state agree wherever
 * it appears. The global settings, the map contents, the map matrix and the toolBar member must
 * exist before the menus are built.
 */
#include "app/mainwindow.h"

#include "base/applicationfolders.h"
#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/picturecache.h"
#include "app/helpwindow.h"
#include "app/messagehelpbox.h"
#include "app/aboutwidget.h"
#include "app/centertodialog.h"
#include "app/objecttree.h"
#include "base/userinteraction.h"
#include "config/tevraconfig.h"
#include "elements/basemapelement.h"
#include "evaluation/dataview.h"
#include "evaluation/evaluationdialog.h"
#include "evaluation/igc3ddialog.h"
#include "evaluation/optimizationwizard.h"
#include "flights/flight.h"
#include "reports/flightdataprint.h"
#include "flights/flightgroup.h"
#include "tree/flightgroupediting.h"
#include "flights/flightloader.h"
#include "tasks/flighttask.h"
#include "tree/flightviewhooks.h"
#include "reports/taskdataprint.h"
#include "taskeditor/taskeditor.h"
#include "geo/altitude.h"
#include "geo/wgspoint.h"
#include "geo/mapmatrix.h"
#include "geo/unitsettings.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "mapview/map.h"
#include "looks/mapconfig.h"
#include "mapview/mapcontrolview.h"
#include "mapview/topolegend.h"
#include "elements/waypoint.h"
#include "recorder/recorderdialog.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointcatalogfilter.h"
#include "waypoints/waypointdialog.h"
#include "waypoints/waypointtreeview.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWhatsThis>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

// ---------------------------------------------------------------------------
// Building the docks, actions, menus, status bar and tool bar

QDockWidget *MainWindow::createDock(const QString &title, const QString &objectName)
{
  // The window is the parent and so deletes the dock. The title is translated and cannot serve as
  // a key, so the object name has to be unique and must stay the same in every language.
  auto *dock = new QDockWidget(title, this);
  dock->setObjectName(objectName);
  return dock;
}

// Creates the map and then seven docks, each with its content widget as a child. All docks end up
// hidden, and createDockAction() relies on that: its actions start enabled, which is the right
// state for a hidden dock.
void MainWindow::initDockWindows()
{
  qCDebug(lcApp) << "MainWindow::initDockWindows()";
  // With animation on, Qt would resize the central map many times while a dock slides into place.
  setAnimated(false);

  map = new Map(this);
  setCentralWidget(map);
  // Set before the dock contents are built, so code that reaches the map through globalMap finds
  // it from here on. The window owns the map as its central widget; globalMap is a second pointer
  // to it and is no longer valid once the window has been destroyed.
  globalMap = map;

  // Each dock is found again in the saved window state by its object name.
  // Panels whose classes come later are empty placeholders.
  flightDataDock = createDock(tr("Flight Data"), QStringLiteral("FlightDataViewWindow"));
  dataView = new DataView(flightDataDock);
  flightDataDock->setWidget(dataView);
  addDockWidget(Qt::RightDockWidgetArea, flightDataDock);
  flightDataDock->hide();

  evaluationDock = createDock(tr("Flight Evaluation"), QStringLiteral("EvaluationWindow"));
  // Hidden before it is floated: a floating dock is a window of its own, and this one must not pop
  // up while the main window is still being built.
  evaluationDock->hide();
  evaluationDock->setFloating(true);
  evaluationDialog = new EvaluationDialog(evaluationDock);
  evaluationDock->setWidget(evaluationDialog);
  addDockWidget(Qt::TopDockWidgetArea, evaluationDock);
  // Repeated after the dock has been given to the window, so that it ends up hidden whatever the
  // calls in between did to it.
  evaluationDock->hide();

  helpDock = createDock(tr("Help"), QStringLiteral("HelpWindow"));
  helpDock->hide();
  // The help dock follows the same steps as the evaluation dock: hide, float, fill, add, hide
  // again.
  helpDock->setFloating(true);
  helpWindow = new HelpWindow(helpDock);
  helpDock->setWidget(helpWindow);
  addDockWidget(Qt::TopDockWidgetArea, helpDock);
  helpDock->hide();

  terrainDock = createDock(tr("Terrain Profile"), QStringLiteral("TerrainProfileWindow"));
  topoLegend = new TopoLegend(terrainDock);
  terrainDock->setWidget(topoLegend);
  addDockWidget(Qt::RightDockWidgetArea, terrainDock);
  terrainDock->hide();

  mapControlDock = createDock(tr("Map Control"), QStringLiteral("MapControlWindow"));
  mapControlView = new MapControlView(mapControlDock);
  mapControlDock->setWidget(mapControlView);
  addDockWidget(Qt::RightDockWidgetArea, mapControlDock);
  mapControlDock->hide();

  objectTreeDock = createDock(tr("Loaded Objects"), QStringLiteral("ObjectTreeWindow"));
  objectTree = new ObjectTree(objectTreeDock);
  objectTreeDock->setWidget(objectTree);
  addDockWidget(Qt::LeftDockWidgetArea, objectTreeDock);
  objectTreeDock->hide();

  waypointsDock = createDock(tr("Waypoints"), QStringLiteral("WaypointsWindow"));
  waypointTreeView = new WaypointTreeView(waypointsDock);
  waypointsDock->setWidget(waypointTreeView);
  addDockWidget(Qt::BottomDockWidgetArea, waypointsDock);
  waypointsDock->hide();
}

// Makes an action owned by the window. A null icon gives an action with text alone. The shortcut
// does not work yet when this returns: Qt listens for it only after the action has been added to a
// widget, which the init methods do by putting it into a menu. An action that is created but not
// placed has a dead shortcut.
QAction *MainWindow::createAction(const char *icon, const QString &text, const QKeySequence &shortcut)
{
  auto *action = icon ? new QAction(getPixmap(QString::fromLatin1(icon)), text, this) : new QAction(text, this);
  if (!shortcut.isEmpty())
    action->setShortcut(shortcut);
  return action;
}

// Makes an action that can show a dock but not hide it. While the dock is visible the action is
// disabled, and its shortcut with it, so pressing Ctrl+E a second time does not close the
// evaluation window. The dock must exist and be hidden at this point, because the enabled state is
// corrected only by later visibility changes.
QAction *MainWindow::createDockAction(QDockWidget *dock, const char *icon, const QString &text,
                                      const QKeySequence &shortcut)
{
  QAction *action = createAction(icon, text, shortcut);
  connect(action, &QAction::triggered, dock, &QWidget::show);
  // The signal's flag goes straight into setDisabled(): visible (true) greys the action out,
  // hidden (false) makes it available again.
  connect(dock, &QDockWidget::visibilityChanged, action, &QAction::setDisabled);
  return action;
}

// The order of the calls is the order of the titles in the menu bar: File, View, Flight, Goto,
// Windows, Settings, Help. It also matters for the actions, since initWindowsMenu() uses
// showEvaluationAction, which initFlightMenu() creates.
void MainWindow::initMenuBar()
{
  qCDebug(lcApp) << "MainWindow::initMenuBar()";
  initFileMenu();
  initViewMenu();
  initFlightMenu();

  flightsMenu = menuBar()->addMenu(tr("&Goto"));
  // Runs just before the menu opens, so entries changed by the slot are already right when the
  // user sees them.
  connect(flightsMenu, &QMenu::aboutToShow, this, &MainWindow::slotFlightsMenuAboutToShow);
  // One connection on the menu serves whatever entries it holds at the time, so entries can be
  // replaced without connecting them one by one. qOverload picks the slot that takes the clicked
  // action.
  connect(flightsMenu, &QMenu::triggered, globalMapContents, qOverload<QAction *>(&MapContents::slotSetFlight));
  // There is no entry yet. While the menu is disabled it cannot be opened, so
  // slotFlightsMenuAboutToShow() is not called either.
  flightsMenu->setEnabled(false);

  initWindowsMenu();
  initSettingsAndHelpMenus();
}

// Creates and connects the actions first and puts them into the menu at the end, so the order seen
// by the user is decided in one block. Actions are members where other code needs them again;
// openFlightAction, for example, also goes into the tool bar.
void MainWindow::initFileMenu()
{
  newWaypointAction = createAction("waypoint_16.png", tr("New &Waypoint"));
  connect(newWaypointAction, &QAction::triggered, this, &MainWindow::slotNewWaypoint);
  newTaskAction = createAction("task_16.png", tr("New &Task"), QKeySequence(Qt::CTRL | Qt::Key_N));
  connect(newTaskAction, &QAction::triggered, this, &MainWindow::slotNewTask);
  newFlightGroupAction = createAction(nullptr, tr("New &Flight Group"));
  connect(newFlightGroupAction, &QAction::triggered, this, &MainWindow::slotNewFlightGroup);

  openFlightAction = createAction("std_fileopen_16.png", tr("Open &Flight"), QKeySequence(Qt::CTRL | Qt::Key_F));
  // slotOpenFile is overloaded; the empty qOverload picks the version without parameters, and the
  // checked flag sent by triggered() is dropped.
  connect(openFlightAction, &QAction::triggered, this, qOverload<>(&MainWindow::slotOpenFile));
  openTaskAction = createAction("std_fileopen_16.png", tr("Open &Task"), QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(openTaskAction, &QAction::triggered, this, &MainWindow::slotOpenTask);

  recentFilesMenu = new QMenu(tr("&Open recent files"), this);
  recentFilesMenu->setIcon(getPixmap(QStringLiteral("std_fileopen_16.png")));
  // As with the Goto menu, the connection belongs to the menu and not to its entries, so refilling
  // the list needs no new connections.
  connect(recentFilesMenu, &QMenu::triggered, this, &MainWindow::slotOpenRecentFile);
  // If the setting does not exist yet, the value converts to an empty list and the menu is filled
  // from that.
  fillRecentFilesMenu(globalSettings->value(QStringLiteral("/GeneralOptions/RecentFiles")).toStringList());

  closeFlightAction = createAction("std_cancel_16.png", tr("&Close Flight/Task"), QKeySequence(Qt::CTRL | Qt::Key_W));
  // Goes directly to the map contents, not through the window, so globalMapContents has to be
  // valid when this line runs.
  connect(closeFlightAction, &QAction::triggered, globalMapContents, &MapContents::slotCloseFlight);
  savePngAction = createAction("std_image_16.png", tr("Save map to PNG..."));
  connect(savePngAction, &QAction::triggered, this, &MainWindow::slotSaveMap2Image);
  printMapAction = createAction("std_fileprint_16.png", tr("Print Map"), QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(printMapAction, &QAction::triggered, this, &MainWindow::slotPrintMap);
  printFlightAction = createAction("std_fileprint_16.png", tr("Print Flight Data"));
  connect(printFlightAction, &QAction::triggered, this, &MainWindow::slotPrintFlight);
  printTaskAction = createAction("std_fileprint_16.png", tr("Print Task Data"));
  // The entries for flight data and task data lead to the same slot, so a change to
  // slotPrintFlight() affects both.
  connect(printTaskAction, &QAction::triggered, this, &MainWindow::slotPrintFlight);
  openRecorderAction = createAction("std_connect_no_16.png", tr("Open &Recorder"), QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(openRecorderAction, &QAction::triggered, this, &MainWindow::slotOpenRecorderDialog);

  quitAction = createAction("std_exit_16.png", tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Quit does not end the program by itself. It asks the windows to close, and a window may refuse
  // in its close event, for example while unsaved work is being asked about; the program then goes
  // on running.
  connect(quitAction, &QAction::triggered, qApp, &QApplication::closeAllWindows);
  // The second half of Quit: the event loop ends once the last window has really closed. This also
  // covers closing the window by its title bar.
  connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);

  QMenu *fileMenu = menuBar()->addMenu(tr("&File"));
  QMenu *newMenu = fileMenu->addMenu(getPixmap(QStringLiteral("std_filenew_16.png")), tr("&New"));
  newMenu->addAction(newWaypointAction);
  newMenu->addAction(newTaskAction);
  newMenu->addAction(newFlightGroupAction);
  fileMenu->addAction(openFlightAction);
  fileMenu->addAction(openTaskAction);
  fileMenu->addMenu(recentFilesMenu);
  fileMenu->addAction(closeFlightAction);
  fileMenu->addSeparator();
  fileMenu->addAction(savePngAction);
  fileMenu->addSeparator();
  fileMenu->addAction(printMapAction);
  fileMenu->addAction(printFlightAction);
  fileMenu->addAction(printTaskAction);
  fileMenu->addSeparator();
  fileMenu->addAction(openRecorderAction);
  fileMenu->addSeparator();
  fileMenu->addAction(quitAction);
}

// The actions have three kinds of target. Those that need the current task, the current flight or
// the mouse go to the map widget, home and zoom steps go to the map matrix, and the ones that
// involve a dialog or a setting go to slots of the window.
void MainWindow::initViewMenu()
{
  centerTaskAction = createAction("centertask_16.png", tr("Center to &Task"), QKeySequence(Qt::Key_F6));
  connect(centerTaskAction, &QAction::triggered, map, &Map::slotCenterToTask);
  centerFlightAction = createAction("centerflight_16.png", tr("Center to &Flight"), QKeySequence(Qt::Key_F7));
  connect(centerFlightAction, &QAction::triggered, map, &Map::slotCenterToFlight);
  // Ctrl+Home moves the map to the home site, while Home alone is taken by the first flight point
  // in initFlightMenu(). Keep the two apart when changing shortcuts.
  centerHomeAction = createAction("std_gohome_16.png", tr("Center to &Homesite"), QKeySequence(Qt::CTRL | Qt::Key_Home));
  connect(centerHomeAction, &QAction::triggered, globalMapMatrix, &MapMatrix::slotCenterToHome);
  centerToAction = createAction("centerto_16.png", tr("&Center to..."), QKeySequence(Qt::Key_F8));
  connect(centerToAction, &QAction::triggered, this, &MainWindow::slotCenterTo);

  // ZoomIn and ZoomOut are Qt's standard keys, so the actual key combination depends on the
  // platform.
  zoomInAction = createAction("std_viewmag+_16.png", tr("Zoom &In"), QKeySequence(QKeySequence::ZoomIn));
  connect(zoomInAction, &QAction::triggered, globalMapMatrix, qOverload<>(&MapMatrix::slotZoomIn));
  zoomOutAction = createAction("std_viewmag-_16.png", tr("Zoom &Out"), QKeySequence(QKeySequence::ZoomOut));
  connect(zoomOutAction, &QAction::triggered, globalMapMatrix, qOverload<>(&MapMatrix::slotZoomOut));
  zoomRectAction = createAction("std_viewmagfit_16.png", tr("&Zoom into mouse rectangle"), QKeySequence(Qt::Key_0));
  connect(zoomRectAction, &QAction::triggered, map, &Map::slotZoomRect);
  redrawAction = createAction("std_reload_16.png", tr("&Redraw"), QKeySequence(Qt::Key_F5));
  connect(redrawAction, &QAction::triggered, map, &Map::slotRedrawMap);

  showWaypointLabelsAction = createAction(nullptr, tr("Show waypoint labels"), QKeySequence(Qt::Key_F4));
  showWaypointLabelsAction->setCheckable(true);
  // The tick shows the stored choice, on if nothing is stored. setChecked() emits toggled() but
  // not triggered(), so restoring the state here does not run slotViewWaypointLabels().
  showWaypointLabelsAction->setChecked(
    globalSettings->value(QStringLiteral("/MapData/ViewWaypointLabels"), true).toBool());
  connect(showWaypointLabelsAction, &QAction::triggered, this, &MainWindow::slotViewWaypointLabels);
  showMapDataAction = createAction(nullptr, tr("Show map data touched by Mouse"));
  showMapDataAction->setCheckable(true);
  // Works like the label switch above, but is off when nothing is stored.
  showMapDataAction->setChecked(
    globalSettings->value(QStringLiteral("/MapData/ViewDataUnderMouseCursor"), false).toBool());
  connect(showMapDataAction, &QAction::triggered, this, &MainWindow::slotViewMapDataUnderMouseCursor);

  QMenu *viewMenu = menuBar()->addMenu(tr("&View"));
  viewMenu->addAction(centerTaskAction);
  viewMenu->addAction(centerFlightAction);
  viewMenu->addAction(centerHomeAction);
  viewMenu->addAction(centerToAction);
  viewMenu->addSeparator();
  viewMenu->addAction(zoomInAction);
  viewMenu->addAction(zoomOutAction);
  viewMenu->addAction(zoomRectAction);
  viewMenu->addAction(redrawAction);
  viewMenu->addSeparator();
  viewMenu->addAction(showWaypointLabelsAction);
  viewMenu->addAction(showMapDataAction);
  viewMenu->addSeparator();
}

// Builds the actions for the current flight and the menu that holds them. It also creates
// showEvaluationAction, which the Windows menu and the tool bar share, so it has to run before
// both are filled.
void MainWindow::initFlightMenu()
{
  showEvaluationAction = createDockAction(evaluationDock, "std_history_16.png", tr("Show &Evaluation Window"),
                                          QKeySequence(Qt::CTRL | Qt::Key_E));
  setQnhAction = createAction("std_reload_16.png", tr("Set QNH"));
  connect(setQnhAction, &QAction::triggered, this, &MainWindow::slotSetFlightQNH);
  optimizeAction = createAction("std_wizard_16.png", tr("Optimize"));
  connect(optimizeAction, &QAction::triggered, this, &MainWindow::slotOptimizeFlight);
  optimizeOlcAction = createAction("std_wizard_16.png", tr("Optimize for OLC"));
  connect(optimizeOlcAction, &QAction::triggered, this, &MainWindow::slotOptimizeFlightOLC);
  view3dAction = createAction("std_vectorgfx_16.png", tr("View flight in 3D"), QKeySequence(Qt::CTRL | Qt::Key_3));
  connect(view3dAction, &QAction::triggered, this, &MainWindow::slotFlightViewIgc3D);
  viewOpenGlAction = createAction(nullptr, tr("View flight in 3D (OpenGL)"));
  connect(viewOpenGlAction, &QAction::triggered, this, &MainWindow::slotFlightViewIgcOpenGL);

  // Animation and stepping go straight to the map, which knows the flight being shown; the window
  // takes no part in them.
  animateStartAction = createAction("std_1rightarrow_16.png", tr("&Start Flight Animation"), QKeySequence(Qt::Key_F12));
  connect(animateStartAction, &QAction::triggered, map, &Map::slotAnimateFlightStart);
  animatePauseAction = createAction("std_player_pause_16.png", tr("&Pause Flight Animation"), QKeySequence(Qt::Key_F11));
  connect(animatePauseAction, &QAction::triggered, map, &Map::slotAnimateFlightPause);
  animateStopAction = createAction("std_player_stop_16.png", tr("Stop Flight &Animation"), QKeySequence(Qt::Key_F10));
  connect(animateStopAction, &QAction::triggered, map, &Map::slotAnimateFlightStop);
  flightHomeAction = createAction("std_start_16.png", tr("First Flight Point"), QKeySequence(Qt::Key_Home));
  connect(flightHomeAction, &QAction::triggered, map, &Map::slotFlightHome);
  flightNextAction = createAction("std_forward_16.png", tr("Next Flight Point"), QKeySequence(Qt::CTRL | Qt::Key_Up));
  connect(flightNextAction, &QAction::triggered, map, &Map::slotFlightNext);
  flightPrevAction = createAction("std_back_16.png", tr("Prev Flight Point"), QKeySequence(Qt::CTRL | Qt::Key_Down));
  connect(flightPrevAction, &QAction::triggered, map, &Map::slotFlightPrev);
  flightStepNextAction = createAction("std_2rightarrow_16.png", tr("Step +10 Flight Points"), QKeySequence(Qt::Key_PageUp));
  connect(flightStepNextAction, &QAction::triggered, map, &Map::slotFlightStepNext);
  flightStepPrevAction = createAction("std_2leftarrow_16.png", tr("Step -10 Flight Points"), QKeySequence(Qt::Key_PageDown));
  connect(flightStepPrevAction, &QAction::triggered, map, &Map::slotFlightStepPrev);
  flightEndAction = createAction("std_finish_16.png", tr("Last Flight Point"), QKeySequence(Qt::Key_End));
  connect(flightEndAction, &QAction::triggered, map, &Map::slotFlightEnd);

  // The ways of colouring a flight exclude one another: ticking one clears the one ticked before.
  // The group reports a choice through a single signal, so the actions need no connections of
  // their own.
  flightDataTypeGroup = new QActionGroup(this);
  flightDataTypeGroup->setExclusive(true);
  auto drawType = [this](const QString &text, int type) {
    QAction *action = createAction(nullptr, text);
    action->setCheckable(true);
    // The number travels with the action and is the same number that is kept in /Flight/DrawType.
    // ObjectTree reads that setting and also uses 4 directly for airspace violations, so
    // renumbering the types here would break stored settings and the tree.
    action->setData(type);
    flightDataTypeGroup->addAction(action);
    return action;
  };
  drawAltitudeAction = drawType(tr("Altitude"), 0);
  drawCyclingAction = drawType(tr("Cycling"), 1);
  drawSpeedAction = drawType(tr("Speed"), 2);
  drawVarioAction = drawType(tr("Vario"), 3);
  drawAirspaceAction = drawType(tr("Airspace Violations"), 4);
  drawSolidAction = drawType(tr("Solid"), 5);
  // Done before the group is connected, so ticking the stored type at start cannot reach
  // slotFlightDataTypeGroupAction(). A missing or non-numeric setting gives 0, which is Altitude.
  selectFlightDataAction(globalSettings->value(QStringLiteral("/Flight/DrawType"), 0).toInt());
  connect(flightDataTypeGroup, &QActionGroup::triggered, this, &MainWindow::slotFlightDataTypeGroupAction);

  flightMenu = menuBar()->addMenu(tr("F&light"));
  flightMenu->addAction(showEvaluationAction);
  flightMenu->addAction(setQnhAction);
  flightMenu->addAction(optimizeAction);
  flightMenu->addAction(optimizeOlcAction);
  flightDataMenu = flightMenu->addMenu(getPixmap(QStringLiteral("std_idea_16.png")), tr("Show Flight Data"));
  // The group returns its actions in the order they were added, so the order of the drawType calls
  // above is the order in this submenu.
  flightDataMenu->addActions(flightDataTypeGroup->actions());
  flightMenu->addAction(view3dAction);
  flightMenu->addAction(viewOpenGlAction);
  flightMenu->addSeparator();
  flightMenu->addAction(animateStartAction);
  flightMenu->addAction(animatePauseAction);
  flightMenu->addAction(animateStopAction);
  flightMenu->addSeparator();
  flightMenu->addAction(flightHomeAction);
  flightMenu->addAction(flightNextAction);
  flightMenu->addAction(flightPrevAction);
  flightMenu->addAction(flightStepNextAction);
  flightMenu->addAction(flightStepPrevAction);
  flightMenu->addAction(flightEndAction);
}

// Builds the entries that bring back hidden parts of the window. The docks use createDockAction()
// and can only be shown from here, while the tool bar and the status bar have ticked entries that
// switch both ways.
void MainWindow::initWindowsMenu()
{
  showFlightDataAction = createDockAction(flightDataDock, "std_view_detailed_16.png", tr("Show Flight Data"),
                                          QKeySequence(Qt::CTRL | Qt::Key_D));
  showHelpWindowAction = createDockAction(helpDock, "std_info_16.png", tr("Show Help Window"),
                                          QKeySequence(Qt::CTRL | Qt::Key_H));
  showObjectTreeAction = createDockAction(objectTreeDock, "std_view_tree_16.png", tr("Show Tevra Browser"),
                                          QKeySequence(Qt::CTRL | Qt::Key_B));
  showTerrainProfileAction = createDockAction(terrainDock, "std_blend_16.png", tr("Show Terrain Profile"),
                                              QKeySequence(Qt::CTRL | Qt::Key_L));
  showMapControlAction = createDockAction(mapControlDock, "std_move_16.png", tr("Show Map Control"),
                                          QKeySequence(Qt::CTRL | Qt::Key_M));

  showToolBarAction = createAction(nullptr, tr("Show Toolbar"), QKeySequence(Qt::CTRL | Qt::Key_X));
  showToolBarAction->setCheckable(true);
  showToolBarAction->setChecked(true);
  connect(showToolBarAction, &QAction::triggered, toolBar, &QToolBar::setVisible);
  // The tool bar can also be hidden by other means, such as the window's context menu, and this
  // keeps the tick right. The two connections do not chase each other, because setChecked() does
  // not emit triggered().
  connect(toolBar, &QToolBar::visibilityChanged, showToolBarAction, &QAction::setChecked);

  showStatusBarAction = createAction(nullptr, tr("Show Statusbar"), QKeySequence(Qt::CTRL | Qt::Key_Y));
  showStatusBarAction->setCheckable(true);
  showStatusBarAction->setChecked(true);
  // statusBar() creates the bar on its first call, so this works whether or not initStatusBar()
  // has run. QStatusBar has no signal for a change of visibility, so code that hides the bar
  // directly has to set this tick as well.
  connect(showStatusBarAction, &QAction::triggered, statusBar(), &QStatusBar::setVisible);

  showWaypointsAction = createDockAction(waypointsDock, "waypoint_16.png", tr("Show Waypoints"),
                                         QKeySequence(Qt::CTRL | Qt::Key_V));

  QMenu *windowsMenu = menuBar()->addMenu(tr("&Windows"));
  // The same action object that is in the Flight menu, so it is greyed out in both places while
  // the evaluation dock is visible.
  windowsMenu->addAction(showEvaluationAction);
  windowsMenu->addAction(showFlightDataAction);
  windowsMenu->addAction(showHelpWindowAction);
  windowsMenu->addAction(showObjectTreeAction);
  windowsMenu->addAction(showTerrainProfileAction);
  windowsMenu->addAction(showMapControlAction);
  windowsMenu->addAction(showToolBarAction);
  windowsMenu->addAction(showStatusBarAction);
  windowsMenu->addAction(showWaypointsAction);
}

// These entries are made by the menus themselves, which own them. Only the setup action is kept in
// a member; the others are needed here just long enough to receive a shortcut.
void MainWindow::initSettingsAndHelpMenus()
{
  QMenu *settingsMenu = menuBar()->addMenu(tr("&Settings"));
  setupAction = settingsMenu->addAction(getPixmap(QStringLiteral("std_configure_16.png")), tr("Tevra &Setup..."),
                                        this, &MainWindow::slotConfigureTevra);

  QMenu *helpMenu = menuBar()->addMenu(tr("&Help"));
  QAction *whatsThis = helpMenu->addAction(getPixmap(QStringLiteral("std_contexthelp_16.png")), tr("&What's This?"),
                                           this, &MainWindow::slotWhatsThis);
  whatsThis->setShortcut(QKeySequence::WhatsThis);
  QAction *aboutQt = helpMenu->addAction(getPixmap(QStringLiteral("qt_logo_32x32.png")), tr("About &Qt"), qApp,
                                         &QApplication::aboutQt);
  aboutQt->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
  QAction *about = helpMenu->addAction(getPixmap(QStringLiteral("tevra_16.png")), tr("About &Tevra"), this,
                                       &MainWindow::slotShowAbout);
  about->setShortcut(QKeySequence(Qt::ALT | Qt::Key_T));
}

// Creates the fields of the status bar. Most fields have a fixed width, so values that change all
// the time during a flight animation do not push their neighbours about.
void MainWindow::initStatusBar()
{
  QStatusBar *bar = statusBar();
  progressBar = new QProgressBar(bar);
  // The bar takes percentages, so whoever sets its value has to scale to 0 to 100.
  progressBar->setRange(0, 100);
  progressBar->setFixedWidth(120);
  // Four pixels less than the style prefers, which keeps the progress bar from making the status
  // bar taller.
  progressBar->setFixedHeight(progressBar->sizeHint().height() - 4);

  // Plain text only: flight and task texts reach these fields.
  auto label = [bar](Qt::Alignment alignment) {
    auto *field = new QLabel(bar);
    field->setTextFormat(Qt::PlainText);
    field->setAlignment(alignment);
    field->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    field->setMargin(0);
    field->setLineWidth(0);
    return field;
  };
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  statusLabel = label(Qt::AlignCenter);
  // This height is the measure for the other text fields, so it has to be fixed before it is read
  // below.
  statusLabel->setFixedHeight(statusLabel->sizeHint().height());
  timeLabel = label(Qt::AlignCenter);
  timeLabel->setFixedWidth(80);
  altitudeLabel = label(right);
  altitudeLabel->setFixedWidth(80);
  varioLabel = label(right);
  varioLabel->setFixedWidth(80);
  speedLabel = label(right);
  speedLabel->setFixedWidth(100);
  latitudeLabel = label(Qt::AlignCenter);
  longitudeLabel = label(Qt::AlignCenter);
  elevationLabel = label(Qt::AlignCenter);
  // Measured with the window's font from a long sample value, so the field does not jump as the
  // digits change. It is a minimum and not a fixed width, so a longer text can still widen it.
  elevationLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("999999 ft MSL")));
  // Valid although the bar has not been laid out yet, because setFixedHeight() resizes the label
  // at once.
  const int height = statusLabel->height();
  for (QLabel *field : {timeLabel, altitudeLabel, varioLabel, speedLabel, latitudeLabel, longitudeLabel,
                        elevationLabel})
    field->setFixedHeight(height);

  // With stretch 1 against 0 for the other fields, the message field takes up the spare width.
  // Fields added by addWidget() are covered while a temporary showMessage() text is displayed.
  bar->addWidget(statusLabel, 1);
  // The list type is spelled out because it mixes QLabel and QProgressBar pointers, from which no
  // common type can be deduced. The order here is the order on screen.
  for (QWidget *field : std::initializer_list<QWidget *>{timeLabel, altitudeLabel, speedLabel, varioLabel,
                                                         progressBar, latitudeLabel, longitudeLabel,
                                                         elevationLabel})
    bar->addWidget(field, 0);
}

// Adds no actions of its own. The buttons are the menu actions, so a null pointer here would mean
// that the File, View or Flight menu had not been built yet.
void MainWindow::initToolBar()
{
  toolBar->addAction(openFlightAction);
  toolBar->addSeparator();
  toolBar->addAction(zoomRectAction);
  toolBar->addAction(zoomInAction);
  toolBar->addAction(zoomOutAction);
  toolBar->addAction(redrawAction);
  toolBar->addSeparator();
  toolBar->addAction(centerTaskAction);
  toolBar->addAction(centerFlightAction);
  toolBar->addAction(centerHomeAction);
  toolBar->addSeparator();
  toolBar->addAction(showEvaluationAction);
}
