#include "app/mainwindow.h"

#include "base/applicationfolders.h"
#include "base/globalsettings.h"
#include "base/picturecache.h"
#include "app/helpwindow.h"
#include "app/messagehelpbox.h"
#include "base/userinteraction.h"
#include "config/tevraconfig.h"
#include "elements/basemapelement.h"
#include "evaluation/dataview.h"
#include "evaluation/evaluationdialog.h"
#include "evaluation/igc3ddialog.h"
#include "evaluation/optimizationwizard.h"
#include "flights/flight.h"
#include "flights/flighttask.h"
#include "geo/mapmatrix.h"
#include "geo/unitsettings.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "mapview/map.h"
#include "mapview/mapconfig.h"
#include "mapview/mapcontrolview.h"
#include "mapview/topolegend.h"
#include "recorder/recorderdialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

MainWindow *globalMainWindow = nullptr;

namespace {


} // namespace

MainWindow::MainWindow(QWidget *parent, Qt::WindowFlags flags)
  : QMainWindow(parent, flags)
{
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(tr("Tevra"));
  setWindowIcon(getPixmap(QStringLiteral("tevra_32.png")));
  QApplication::setStyle(QStringLiteral("Fusion"));

  UnitSettings::read();
  moveOldPointFolder();
  MapDataDownloads::storeDefaultOpenAipLink();
  loadLanguage();
  createApplicationDataDirectory();

  // The process-wide objects, in this order: the configuration reads the
  // matrix's scale index, the contents read both.
  globalMapMatrix = new MapMatrix(this);
  globalMapConfig = new MapConfig(this);
  globalMapContents = new MapContents(this);
  BaseMapElement::setMapGlobals(globalMapMatrix, globalMapConfig);

  // Connection 1: the freshly read configuration initialises the matrix.
  connect(globalMapConfig, &MapConfig::configChanged, globalMapMatrix, &MapMatrix::slotInitMatrix);
  globalMapConfig->slotReadConfig();

  toolBar = addToolBar(tr("Toolbar"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));

  initDockWindows();
  initMenuBar();
  initStatusBar();
  initToolBar();
  readOptions();

  makeConnections();
  // Download progress in the status bar.
  connect(globalMapContents->downloads(), &MapDataDownloads::status, this, &MainWindow::slotSetStatusMsg);
}

MainWindow::~MainWindow()
{
  // The widgets first, while the map contents they show still exist; then
  // the process-wide objects in the reverse order of their creation.
  delete map;
  globalMap = nullptr;
  const QList<QDockWidget *> docks{flightDataDock, evaluationDock, helpDock,   terrainDock,
                                   mapControlDock, objectTreeDock, waypointsDock};
  qDeleteAll(docks);

  BaseMapElement::setMapGlobals(nullptr, nullptr);
  delete globalMapContents;
  globalMapContents = nullptr;
  delete globalMapConfig;
  globalMapConfig = nullptr;
  delete globalMapMatrix;
  globalMapMatrix = nullptr;
}

MainWindow *MainWindow::instance()
{
  return globalMainWindow;
}

// ---------------------------------------------------------------------------
// Construction steps

void MainWindow::moveOldPointFolder()
{
  const QString mapRoot = globalSettings->value(QStringLiteral("/Path/DefaultMapDirectory"),
                                                QDir::homePath() + QStringLiteral("/Tevra/mapdata"))
                            .toString();
  const QString oldPath = mapRoot + QStringLiteral("/airfields");
  const QString newPath = mapRoot + QStringLiteral("/points");
  // Never onto an existing folder: on Linux a rename would replace an empty one.
  if (!QFileInfo(oldPath).isDir() || QFileInfo::exists(newPath))
    return;
  if (QDir().rename(oldPath, newPath))
    qDebug() << "Renaming" << oldPath << "-->" << newPath;
}

void MainWindow::loadLanguage()
{
  const QString language = globalSettings->value(QStringLiteral("/PersonalData/Language"), QStringLiteral("??"))
                             .toString();
  if (language == QLatin1String("??")) {
    const QString system = QLocale::system().name();
    if (system.size() > 1) {
      const QString chosen = system.left(2).toLower();
      if (TevraConfig::setLanguage(chosen))
        globalSettings->setValue(QStringLiteral("/PersonalData/Language"), chosen);
    }
  } else if (!language.isEmpty() && language != QLatin1String("en")) {
    TevraConfig::setLanguage(language);
  }
}

QDockWidget *MainWindow::createDock(const QString &title, const QString &objectName)
{
  auto *dock = new QDockWidget(title, this);
  dock->setObjectName(objectName);
  return dock;
}

void MainWindow::initDockWindows()
{
  qDebug() << "MainWindow::initDockWindows()";
  setAnimated(false);

  map = new Map(this);
  setCentralWidget(map);
  globalMap = map;

  // Each dock is found again in the saved window state by its object name.
  // Panels whose classes come later are empty placeholders.
  flightDataDock = createDock(tr("Flight Data"), QStringLiteral("FlightDataViewWindow"));
  dataView = new DataView(flightDataDock);
  flightDataDock->setWidget(dataView);
  addDockWidget(Qt::RightDockWidgetArea, flightDataDock);
  flightDataDock->hide();

  evaluationDock = createDock(tr("Flight Evaluation"), QStringLiteral("EvaluationWindow"));
  evaluationDock->hide();
  evaluationDock->setFloating(true);
  evaluationDialog = new EvaluationDialog(evaluationDock);
  evaluationDock->setWidget(evaluationDialog);
  addDockWidget(Qt::TopDockWidgetArea, evaluationDock);
  evaluationDock->hide();

  helpDock = createDock(tr("Help"), QStringLiteral("HelpWindow"));
  helpDock->hide();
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
  objectTree = new QWidget(objectTreeDock);
  objectTreeDock->setWidget(objectTree);
  addDockWidget(Qt::LeftDockWidgetArea, objectTreeDock);
  objectTreeDock->hide();

  waypointsDock = createDock(tr("Waypoints"), QStringLiteral("WaypointsWindow"));
  waypointTreeView = new QWidget(waypointsDock);
  waypointsDock->setWidget(waypointTreeView);
  addDockWidget(Qt::BottomDockWidgetArea, waypointsDock);
  waypointsDock->hide();
}

void MainWindow::initMenuBar()
{
  qDebug() << "MainWindow::initMenuBar()";

  // "&File": only opening and quitting for now.
  openFlightAction = new QAction(getPixmap(QStringLiteral("std_fileopen_16.png")), tr("Open &Flight"), this);
  openFlightAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(openFlightAction, &QAction::triggered, this, qOverload<>(&MainWindow::slotOpenFile));

  quitAction = new QAction(getPixmap(QStringLiteral("std_exit_16.png")), tr("&Quit"), this);
  quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(quitAction, &QAction::triggered, qApp, &QApplication::closeAllWindows);
  connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);

  configureAction = new QAction(getPixmap(QStringLiteral("std_configure_16.png")), tr("Tevra &Setup..."), this);
  connect(configureAction, &QAction::triggered, this, &MainWindow::slotConfigureTevra);

  QMenu *fileMenu = menuBar()->addMenu(tr("&File"));
  fileMenu->addAction(openFlightAction);
  fileMenu->addSeparator();
  fileMenu->addAction(configureAction);
  fileMenu->addSeparator();
  fileMenu->addAction(quitAction);

  // "&Windows": the tool bar and the status bar.
  showToolBarAction = new QAction(tr("Show Toolbar"), this);
  showToolBarAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  showToolBarAction->setCheckable(true);
  showToolBarAction->setChecked(true);
  connect(showToolBarAction, &QAction::triggered, toolBar, &QToolBar::setVisible);
  connect(toolBar, &QToolBar::visibilityChanged, showToolBarAction, &QAction::setChecked);

  showStatusBarAction = new QAction(tr("Show Statusbar"), this);
  showStatusBarAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  showStatusBarAction->setCheckable(true);
  showStatusBarAction->setChecked(true);
  connect(showStatusBarAction, &QAction::triggered, statusBar(), &QStatusBar::setVisible);

  QMenu *windowsMenu = menuBar()->addMenu(tr("&Windows"));
  windowsMenu->addAction(showToolBarAction);
  windowsMenu->addAction(showStatusBarAction);
}

void MainWindow::initStatusBar()
{
  // The fields of the point under the mouse come with their slots; the
  // free message uses the bar's own message for now.
  statusBar();
}

void MainWindow::initToolBar()
{
  toolBar->addAction(openFlightAction);
}

void MainWindow::readOptions()
{
  qDebug() << "reading options...";

  const bool showToolbar = globalSettings->value(QStringLiteral("/MainWindow/ShowToolbar"), true).toBool();
  toolBar->setVisible(showToolbar);
  showToolBarAction->setChecked(showToolbar);

  const bool showStatusbar = globalSettings->value(QStringLiteral("/MainWindow/ShowStatusbar"), true).toBool();
  statusBar()->setVisible(showStatusbar);
  showStatusBarAction->setChecked(showStatusbar);

  restoreState(globalSettings->value(QStringLiteral("/MainWindow/State")).toByteArray(), 0);

  setMinimumSize(900, 500);
  if (!restoreGeometry(globalSettings->value(QStringLiteral("/MainWindow/Geometry")).toByteArray())) {
    setMinimumSize(globalSettings->value(QStringLiteral("/MainWindow/DefaultWidth"), 900).toInt(),
                   globalSettings->value(QStringLiteral("/MainWindow/DefaultHeight"), 500).toInt());
    globalSettings->setValue(QStringLiteral("/MainWindow/DefaultWidth"), 900);
    globalSettings->setValue(QStringLiteral("/MainWindow/DefaultHeight"), 500);
  }

  getApplicationFlightDirectory();
  getApplicationTaskDirectory();

  const int upper = globalSettings->value(QStringLiteral("/Scale/UpperLimit"), 1500).toInt();
  const int lower = globalSettings->value(QStringLiteral("/Scale/LowerLimit"), 5).toInt();
  mapControlView->slotSetMinMaxValue(lower, upper);
}

void MainWindow::saveOptions()
{
  qDebug() << "saving options...";
  globalSettings->setValue(QStringLiteral("/MainWindow/Geometry"), saveGeometry());
  globalSettings->setValue(QStringLiteral("/MainWindow/State"), saveState(0));
  globalSettings->setValue(QStringLiteral("/MainWindow/ShowToolbar"), toolBar->isVisible());
  globalSettings->setValue(QStringLiteral("/MainWindow/ShowStatusbar"), statusBar()->isVisible());
}

// The connections between the objects the window owns, in the order of
// their numbers (1 is made in the constructor, before the configuration is
// read). A connection whose ends are not both built yet stays a comment
// line of this table, with the end that is missing, until that end lands.
void MainWindow::makeConnections()
{
  //  2 map showFlightPoint(QPoint,FlightPoint)   -> this slotSetPointInfo(QPoint,FlightPoint)  [status bar fields]
  //  3
  connect(map, &Map::taskPlanningEnd, helpWindow, &HelpWindow::slotClearView);
  //  4
  connect(map, &Map::showTaskText, dataView, &DataView::slotShowTaskText);
  //  5
  connect(map, &Map::taskPlanningEnd, dataView, &DataView::slotSetFlightData);
  //  6 map showPoint(QPoint)                      -> this slotSetPointInfo(QPoint)              [status bar fields]
  //  7
  connect(map, &Map::showPoint, evaluationDialog, &EvaluationDialog::slotRemoveFlightPoint);
  //  8
  connect(map, &Map::showFlightPoint, evaluationDialog, &EvaluationDialog::slotShowFlightPoint);
  //  9
  connect(map, &Map::changed, mapControlView, &MapControlView::slotShowMapData);
  // 10 map waypointSelected(Waypoint*)            -> waypointTreeView slotAddWaypoint(...)      [WaypointTreeView]
  // 11 map waypointDeleted(Waypoint*)             -> waypointTreeView slotDeleteWaypoint(...)   [WaypointTreeView]
  // 12 map waypointEdited(Waypoint*)              -> waypointTreeView slotEditWaypoint(...)     [WaypointTreeView]
  // 13
  connect(map, &Map::elevation, topoLegend, &TopoLegend::slotSelectElevation);
  // 14 map regWaypointDialog(QWidget*)            -> this slotRegisterWaypointDialog(QWidget*)  [window commands]
  // 15
  connect(map, &Map::openFile, this, qOverload<const QUrl &>(&MainWindow::slotOpenFile));
  // 16 map setStatusBarProgress(int)              -> this slotSetProgress(int)                  [status bar fields]
  // 17
  connect(map, &Map::setStatusBarMsg, this, &MainWindow::slotSetStatusMsg);
  // 18 map flightTaskModified()                   -> objectTree slotFlightChanged()             [ObjectTree]
  // 19 map elevation(int)                         -> this slotElevation(int)                    [status bar fields]
  // 20 map newTask()                              -> this slotNewTask()                         [window commands]
  // 21
  connect(mapControlView, &MapControlView::scaleChanged, globalMapMatrix, &MapMatrix::slotSetScale);
  // 22
  connect(dataView, &DataView::wpSelected, map, &Map::slotCenterToWaypoint);
  // 23
  connect(dataView, &DataView::flightSelected, globalMapContents,
          qOverload<BaseFlightElement *>(&MapContents::slotSetFlight));
  // 24 dataView editFlightGroup()                 -> globalMapContents slotEditFlightGroup()    [DataView]
  // 25 globalMapContents activatePlanning()       -> map slotActivatePlanning()                 [task planning]
  // 26 globalMapContents closingFlight(...)       -> objectTree slotCloseFlight(...)            [ObjectTree]
  // 27
  connect(globalMapContents, &MapContents::contentsChanged, map, &Map::slotScheduleRedrawMap);
  // 28 globalMapContents currentFlightChanged()   -> this slotModifyMenu()                      [menus]
  // 29
  connect(globalMapContents, &MapContents::currentFlightChanged, dataView, &DataView::slotSetFlightData);
  // 30
  connect(globalMapContents, &MapContents::currentFlightChanged, evaluationDialog,
          &EvaluationDialog::slotShowFlightData);
  // 31 globalMapContents currentFlightChanged()   -> map slotShowCurrentFlight()                [flight centring]
  // 32 globalMapContents currentFlightChanged()   -> objectTree slotSelectedFlightChanged()     [ObjectTree]
  // 33
  connect(globalMapContents, &MapContents::clearFlightCursor, map, &Map::slotClearCursor);
  // 34 globalMapContents airspacesLoaded()        -> objectTree slotUpdateAllFlights()          [ObjectTree]
  // 35 globalMapContents newFlightAdded(Flight*)  -> objectTree slotNewFlightAdded(Flight*)     [ObjectTree]
  // 36 globalMapContents newFlightGroupAdded(...) -> objectTree slotNewFlightGroupAdded(...)    [ObjectTree]
  // 37 globalMapContents newTaskAdded(FlightTask*) -> objectTree slotNewTaskAdded(FlightTask*)  [ObjectTree]
  // 38
  connect(globalMapContents, &MapContents::taskHelp, helpWindow, &HelpWindow::slotShowHelpText);
  // 39
  connect(globalMapMatrix, &MapMatrix::displayMatrixValues, globalMapConfig, &MapConfig::slotSetMatrixValues);
  // 40
  connect(globalMapMatrix, &MapMatrix::matrixChanged, map, &Map::slotScheduleRedrawMap);
  // 41
  connect(globalMapMatrix, &MapMatrix::printMatrixValues, globalMapConfig, &MapConfig::slotSetPrintMatrixValues);
  // 42
  connect(globalMapMatrix, &MapMatrix::projectionChanged, globalMapContents, &MapContents::slotReloadMapData);
  // 43 waypointTreeView copyWaypoint2Task(Waypoint*) -> map slotAppendWaypoint2Task(Waypoint*)  [WaypointTreeView]
  // 44 waypointTreeView waypointCatalogChanged(...) -> map slotWaypointCatalogChanged(...)      [WaypointTreeView]
  // 45 waypointTreeView centerMap(int,int)        -> globalMapMatrix slotCenterTo(int,int)      [WaypointTreeView]
  // 46 objectTree newFlightSelected(...)          -> globalMapContents slotSetFlight(...)       [ObjectTree]
  // 47 objectTree newTask()                       -> globalMapContents slotNewTask()            [ObjectTree]
  // 48 objectTree openTask()                      -> this slotOpenTask()                        [ObjectTree]
  // 49 objectTree closeFlightElement()            -> globalMapContents slotCloseFlight()        [ObjectTree]
  // 50 objectTree newFlightGroup()                -> globalMapContents slotNewFlightGroup()     [ObjectTree]
  // 51 objectTree editFlightGroup()               -> globalMapContents slotEditFlightGroup()    [ObjectTree]
  // 52 objectTree openFlight()                    -> this slotOpenFile()                        [ObjectTree]
  // 53 objectTree openFile(QUrl)                  -> this slotOpenFile(QUrl)                    [ObjectTree]
  // 54 objectTree setFlightQNH()                  -> this slotSetFlightQNH()                    [ObjectTree]
  // 55 objectTree updateFlightWindows()           -> this slotUpdateFlightWindows()             [ObjectTree]
  // 56 objectTree optimizeFlight()                -> this slotOptimizeFlight()                  [ObjectTree]
  // 57 objectTree optimizeFlightOLC()             -> this slotOptimizeFlightOLC()               [ObjectTree]
  // 58 objectTree showCurrentFlight()             -> map slotShowCurrentFlight()                [ObjectTree]
  // 59
  connect(evaluationDialog, &EvaluationDialog::showCursor, map, &Map::slotDrawCursor);
  // 60
  connect(evaluationDialog, &EvaluationDialog::evaluationHelp, helpWindow, &HelpWindow::slotShowHelpText);
  //
  // Other work still waiting for its other end, in the order of the constructor:
  // - the end of the constructor: slotModifyMenu()                           [menus]
  // - closeEvent(): waypointTreeView->confirmSaveModifiedCatalog()           [WaypointTreeView]
  // - slotSetWaypointCatalog(): waypointTreeView->slotSetWaypointCatalogName [WaypointTreeView]
  // - openTaskFile(): globalMapContents->loadTask(file)                      [task reader]
  // - openFlightFile(): FlightLoader(this).openFlight(file)                  [flight loader]
  // - both, on success: slotSetCurrentFile(path)                             [recent files]
}

// The configuration dialog, modal, built anew for every opening; it deletes
// itself when it closes.
void MainWindow::slotOpenRecorderDialog()
{
  QPointer<RecorderDialog> dialog = new RecorderDialog(this);
  connect(dialog, &RecorderDialog::addTask, globalMapContents, &MapContents::slotAppendTask, Qt::DirectConnection);
  // connect(dialog, &RecorderDialog::addCatalog, waypointTreeView, &WaypointTreeView::slotAddCatalog,
  //         Qt::DirectConnection);     [WaypointTreeView]
  UserInteraction::instance().execDialog(*dialog);
  // A seam that does not run the dialog leaves it open.
  delete dialog.data();
}

void MainWindow::slotConfigureTevra()
{
  QPointer<TevraConfig> dialog = new TevraConfig(this);
  connect(dialog, &TevraConfig::scaleChanged, mapControlView, &MapControlView::slotSetMinMaxValue);
  connect(dialog, &TevraConfig::configOk, globalMapConfig, &MapConfig::slotReadConfig);
  connect(dialog, &TevraConfig::configOk, globalMapContents, &MapContents::reProject);
  connect(dialog, &TevraConfig::checkWelt20004Update, globalMapContents, &MapContents::slotCheckWelt20004Update);
  connect(dialog, &TevraConfig::checkOpenAipPointData4Update, globalMapContents,
          &MapContents::slotCheckOpenAipPointData4Update);
  connect(dialog, &TevraConfig::checkOpenAipAsData4Update, globalMapContents,
          &MapContents::slotCheckOpenAipAsData4Update);
  connect(dialog, &TevraConfig::configOk, map, &Map::slotRedrawMap);
  // connect(dialog, &TevraConfig::configOk, waypointTreeView, &WaypointTreeView::slotFillWaypoints);     [WaypointTreeView]
  connect(dialog, &TevraConfig::downloadWelt2000, globalMapContents, &MapContents::slotDownloadWelt2000);
  connect(dialog, &TevraConfig::reloadPointData, globalMapContents, &MapContents::slotReloadPointData);
  connect(dialog, &TevraConfig::downloadOpenAipAirspaces, globalMapContents,
          &MapContents::slotDownloadOpenAipAirspaceFiles);
  // connect(globalMapContents, &MapContents::airspacesDownloaded, dialog, ...slotLoadAirspaceFilesIntoTable); [Airspaces page]
  // connect(globalMapContents, &MapContents::pointsDownloaded, dialog, ...slotLoadOpenAipPointFilesIntoTable); [Points page]
  connect(dialog, &TevraConfig::downloadOpenAipPointFiles, globalMapContents,
          &MapContents::slotDownloadOpenAipPointFiles);
  connect(dialog, &TevraConfig::airspaceFileListChanged, globalMapContents, &MapContents::slotReloadAirspaceData);

  UserInteraction::instance().execDialog(*dialog);
  // A seam that does not run the dialog leaves it open.
  delete dialog.data();
}

// The update checks of the point and airspace data, 30, 30 and 40 seconds
// after start. Never in a test run: the harness sets TEVRA_TEST_RUN.
void MainWindow::slotFlightViewIgc3D()
{
  auto *dialog = new Igc3DDialog(this);
  connect(globalMapContents, &MapContents::currentFlightChanged, dialog, &Igc3DDialog::slotShowFlightData);
  connect(dialog, &QDialog::accepted, this, &MainWindow::slotFlightViewIgc3DClosed);
  connect(dialog, &QDialog::rejected, this, &MainWindow::slotFlightViewIgc3DClosed);
  connect(dialog, &Igc3DDialog::igc3dHelp, helpWindow, &HelpWindow::slotShowHelpText);
  dialog->show();
}

void MainWindow::slotOptimizeFlightOLC()
{
  BaseFlightElement *element = globalMapContents->getFlight();
  if (element == nullptr || element->getTypeID() != int(MapElementType::Flight))
    return;
  if (!OptimizationWizard::optimizeTaskOLC(static_cast<Flight *>(element), map))
    return;
  dataView->slotSetFlightData();
  evaluationDialog->slotShowFlightData();
  map->slotRedrawFlight();
}

// The menus disable the 3-D view action while the window is open and enable
// it here.
void MainWindow::slotFlightViewIgc3DClosed()
{
}

// Never in a test run: the harness sets TEVRA_TEST_RUN.
void MainWindow::startUpdateChecks()
{
  if (qEnvironmentVariableIsSet("TEVRA_TEST_RUN"))
    return;
  QTimer::singleShot(30000, globalMapContents, &MapContents::slotCheckWelt20004Update);
  QTimer::singleShot(30000, globalMapContents, &MapContents::slotCheckOpenAipPointData4Update);
  QTimer::singleShot(40000, globalMapContents, &MapContents::slotCheckOpenAipAsData4Update);
}

// ---------------------------------------------------------------------------
// Closing

void MainWindow::closeEvent(QCloseEvent *event)
{
  saveOptions();
  globalMapMatrix->writeMatrixOptions();
  event->accept();
}

// ---------------------------------------------------------------------------
// Services

QPixmap MainWindow::getPixmap(const QString &name)
{
  return PictureCache::get(name);
}

QString MainWindow::getApplicationDataDirectory()
{
  return ApplicationFolders::dataDirectory();
}

QString MainWindow::getApplicationFlightDirectory()
{
  flightDirectory = globalSettings->value(QStringLiteral("/Path/DefaultFlightDirectory"),
                                          getApplicationDataDirectory())
                      .toString();
  return flightDirectory;
}

QString MainWindow::getApplicationTaskDirectory()
{
  taskDirectory = globalSettings->value(QStringLiteral("/Path/DefaultTaskDirectory"),
                                        getApplicationDataDirectory())
                    .toString();
  return taskDirectory;
}

bool MainWindow::createApplicationDataDirectory()
{
  qDebug() << "MainWindow::createApplicationDataDirectory()";
  const QString path = getApplicationDataDirectory();
  QDir dir(path);
  if (!dir.exists())
    dir.mkpath(path);
  if (!dir.exists()) {
    qWarning() << "MainWindow: Cannot create Application data directory:" << path;
    return false;
  }
  if (!QFileInfo(path).isReadable()) {
    qWarning() << "MainWindow: Application data directory:" << path << "not readable!";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The welcome box

void MainWindow::showWelcome()
{
  if (!globalSettings->value(QStringLiteral("/GeneralOptions/ShowWelcome"), true).toBool())
    return;

  const QString text =
    QStringLiteral("<html>")
    + tr("Welcome to Tevra, the Linux flight analyser.<br><br>After a first installation you should open the "
         "setup menu and configure the following things:<p><table><tr><td><b>Airspaces:</b></td><td>Define "
         "the countries to be downloaded and used.</td></tr><tr><td><b>Points:</b></td><td>Define the point "
         "source and the countries to be downloaded and used.</td></tr><tr><td><b>Identity:</b></td><td>Define "
         "your personal data and your home airfield.</td></tr></table></p><br>Have fun with Tevra ;-)<br><br>")
    + QStringLiteral("</html>");

  MessageHelpBox box(this, tr("Welcome to Tevra"));
  box.setMessage(text);
  if (UserInteraction::instance().execDialog(box) == 0)
    globalSettings->setValue(QStringLiteral("/GeneralOptions/ShowWelcome"), false);
}

// ---------------------------------------------------------------------------
// Opening files

void MainWindow::slotOpenFile()
{
  slotSetStatusMsg(tr("Opening file..."));
  const QString filter = tr("All types") + QStringLiteral(" (*.igc *.flightgear *.trk *.gdn);;") + tr("IGC")
                         + QStringLiteral(" (*.igc);;") + tr("Garmin") + QStringLiteral(" (*.trk *.gdn)");
  const QStringList files =
    UserInteraction::instance().openFileNames(this, tr("Open Flight"), getApplicationFlightDirectory(), filter);
  for (const QString &path : files) {
    QFile file(path);
    openFlightFile(file);
  }
  slotSetStatusMsg(tr("Ready."));
}

void MainWindow::slotOpenFile(const QUrl &url)
{
  openFile(url);
}

bool MainWindow::openFile(const QUrl &url)
{
  slotSetStatusMsg(tr("Opening file..."));
  bool opened = false;
  if (url.isValid() && !url.isEmpty()) {
    // The local path as it is: a name may hold "#", "?" or ":".
    QFile file(url.isLocalFile() ? url.toLocalFile() : url.toString());
    if (file.fileName().right(9).toLower() == QLatin1String(".tevratsk"))
      opened = openTaskFile(file);
    else
      opened = openFlightFile(file);
  }
  slotSetStatusMsg(tr("Ready."));
  return opened;
}

bool MainWindow::checkFileReadable(QFile &file)
{
  const QString name = file.fileName().toHtmlEscaped();
  if (!file.exists()) {
    UserInteraction::warning(this, tr("File does not exist"),
                             QStringLiteral("<html>")
                               + tr("The selected file<BR><B>%1</B><BR>does not exist!").arg(name)
                               + QStringLiteral("</html>"));
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    UserInteraction::warning(this, tr("No permission to file"),
                             QStringLiteral("<html>")
                               + tr("You don't have permission to access file<BR><B>%1</B>").arg(name)
                               + QStringLiteral("</html>"));
    return false;
  }
  file.close();
  return true;
}

bool MainWindow::openTaskFile(QFile &file)
{
  // Until the task reader is there, only its first checks.
  return checkFileReadable(file);
}

bool MainWindow::openFlightFile(QFile &file)
{
  // Until the flight loader is there, only its first checks.
  return checkFileReadable(file);
}

void MainWindow::slotSetWaypointCatalog(const QString &name)
{
  // The waypoint panel opens the catalogue once it is there.
  qDebug() << "MainWindow::slotSetWaypointCatalog(): no waypoint panel for" << name;
}

// ---------------------------------------------------------------------------
// The map as image

void MainWindow::slotSaveMap2Image()
{
  slotSavePixmap(QUrl(), 0, 0);
}

void MainWindow::slotSavePixmap(const QUrl &url, int width, int height)
{
  savePixmap(url, width, height);
}

bool MainWindow::savePixmap(const QUrl &url, int width, int height)
{
  QUrl target = url;
  if (target.isEmpty() || !target.isValid()) {
    const QString name = UserInteraction::instance().saveFileName(
      this, tr("Save map as image"), getApplicationDataDirectory() + QStringLiteral("/tevra_map.png"),
      tr("Image (*.png)"));
    if (name.isEmpty())
      return false;
    target = QUrl::fromLocalFile(name);
  }
  return map->exportImage(target, width, height);
}

// ---------------------------------------------------------------------------
// Status bar

void MainWindow::slotSetStatusMsg(const QString &text)
{
  statusBar()->showMessage(text);
}
