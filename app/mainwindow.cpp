#include "app/mainwindow.h"

#include "base/globalsettings.h"
#include "app/helpwindow.h"
#include "app/messagehelpbox.h"
#include "base/userinteraction.h"
#include "elements/basemapelement.h"
#include "flights/flightloader.h"
#include "geo/altitude.h"
#include "geo/wgspoint.h"
#include "geo/mapmatrix.h"
#include "geo/unitsettings.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "mapview/map.h"
#include "mapview/mapconfig.h"
#include "mapview/mapcontrolview.h"
#include "mapview/topolegend.h"
#include "widgets/programpixmap.h"

#include <QAction>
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
#include <QProgressBar>
#include <QPixmapCache>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

MainWindow *globalMainWindow = nullptr;

namespace {

// The translations of the program and of the toolkit, installed while a
// language other than English is chosen.
QTranslator *&programTranslator()
{
  static QTranslator *translator = nullptr;
  return translator;
}

QTranslator *&toolkitTranslator()
{
  static QTranslator *translator = nullptr;
  return translator;
}

void removeTranslator(QTranslator *&translator)
{
  if (!translator)
    return;
  QCoreApplication::removeTranslator(translator);
  delete translator;
  translator = nullptr;
}

// Loads "tevra_" + language + ".qm" and "qt_" + language + ".qm" from
// "translations" below the installation root; an empty language or "en"
// removes both. True when the program's own translation was loaded.
bool setLanguage(const QString &language)
{
  removeTranslator(programTranslator());
  removeTranslator(toolkitTranslator());
  if (language.isEmpty() || language == QLatin1String("en"))
    return true;

  const QString folder = globalSettings->value(QStringLiteral("/Path/InstallRoot")).toString()
                         + QStringLiteral("/translations");
  auto program = std::make_unique<QTranslator>();
  const bool loaded = program->load(QStringLiteral("tevra_") + language, folder);
  if (loaded) {
    QCoreApplication::installTranslator(program.get());
    programTranslator() = program.release();
  }
  auto toolkit = std::make_unique<QTranslator>();
  if (toolkit->load(QStringLiteral("qt_") + language, folder)) {
    QCoreApplication::installTranslator(toolkit.get());
    toolkitTranslator() = toolkit.release();
  }
  return loaded;
}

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
      if (setLanguage(chosen))
        globalSettings->setValue(QStringLiteral("/PersonalData/Language"), chosen);
    }
  } else if (!language.isEmpty() && language != QLatin1String("en")) {
    setLanguage(language);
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
  dataView = new QWidget(flightDataDock);
  flightDataDock->setWidget(dataView);
  addDockWidget(Qt::RightDockWidgetArea, flightDataDock);
  flightDataDock->hide();

  evaluationDock = createDock(tr("Flight Evaluation"), QStringLiteral("EvaluationWindow"));
  evaluationDock->hide();
  evaluationDock->setFloating(true);
  evaluationDialog = new QWidget(evaluationDock);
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

  openTaskAction = new QAction(getPixmap(QStringLiteral("std_fileopen_16.png")), tr("Open &Task"), this);
  openTaskAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(openTaskAction, &QAction::triggered, this, &MainWindow::slotOpenTask);

  recentFilesMenu = new QMenu(tr("&Open recent files"), this);
  recentFilesMenu->setIcon(getPixmap(QStringLiteral("std_fileopen_16.png")));
  connect(recentFilesMenu, &QMenu::triggered, this, &MainWindow::slotOpenRecentFile);
  fillRecentFilesMenu(globalSettings->value(QStringLiteral("/GeneralOptions/RecentFiles")).toStringList());

  quitAction = new QAction(getPixmap(QStringLiteral("std_exit_16.png")), tr("&Quit"), this);
  quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(quitAction, &QAction::triggered, qApp, &QApplication::closeAllWindows);
  connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);

  QMenu *fileMenu = menuBar()->addMenu(tr("&File"));
  fileMenu->addAction(openFlightAction);
  fileMenu->addAction(openTaskAction);
  fileMenu->addMenu(recentFilesMenu);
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
  QStatusBar *bar = statusBar();
  progressBar = new QProgressBar(bar);
  progressBar->setRange(0, 100);
  progressBar->setFixedWidth(120);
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
  elevationLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("999999 ft MSL")));
  const int height = statusLabel->height();
  for (QLabel *field : {timeLabel, altitudeLabel, varioLabel, speedLabel, latitudeLabel, longitudeLabel,
                        elevationLabel})
    field->setFixedHeight(height);

  bar->addWidget(statusLabel, 1);
  for (QWidget *field : std::initializer_list<QWidget *>{timeLabel, altitudeLabel, speedLabel, varioLabel,
                                                         progressBar, latitudeLabel, longitudeLabel,
                                                         elevationLabel})
    bar->addWidget(field, 0);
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
  //  2
  connect(map, &Map::showFlightPoint, this, qOverload<const QPoint &, const FlightPoint &>(&MainWindow::slotSetPointInfo));
  //  3
  connect(map, &Map::taskPlanningEnd, helpWindow, &HelpWindow::slotClearView);
  //  4 map showTaskText(FlightTask*)              -> dataView slotShowTaskText(FlightTask*)     [DataView]
  //  5 map taskPlanningEnd()                      -> dataView slotSetFlightData()               [DataView]
  //  6
  connect(map, &Map::showPoint, this, qOverload<const QPoint &>(&MainWindow::slotSetPointInfo));
  //  7 map showPoint(QPoint)                      -> evaluationDialog slotRemoveFlightPoint()   [EvaluationDialog]
  //  8 map showFlightPoint(QPoint,FlightPoint)   -> evaluationDialog slotShowFlightPoint(...)  [EvaluationDialog]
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
  // 16
  connect(map, &Map::setStatusBarProgress, this, &MainWindow::slotSetProgress);
  // 17
  connect(map, &Map::setStatusBarMsg, this, &MainWindow::slotSetStatusMsg);
  // 18 map flightTaskModified()                   -> objectTree slotFlightChanged()             [ObjectTree]
  // 19
  connect(map, &Map::elevation, this, &MainWindow::slotElevation);
  // 20 map newTask()                              -> this slotNewTask()                         [window commands]
  // 21
  connect(mapControlView, &MapControlView::scaleChanged, globalMapMatrix, &MapMatrix::slotSetScale);
  // 22 dataView wpSelected(int)                   -> map slotCenterToWaypoint(int)              [DataView]
  // 23 dataView flightSelected(BaseFlightElement*) -> globalMapContents slotSetFlight(...)      [DataView]
  // 24 dataView editFlightGroup()                 -> globalMapContents slotEditFlightGroup()    [DataView]
  // 25 globalMapContents activatePlanning()       -> map slotActivatePlanning()                 [task planning]
  // 26 globalMapContents closingFlight(...)       -> objectTree slotCloseFlight(...)            [ObjectTree]
  // 27
  connect(globalMapContents, &MapContents::contentsChanged, map, &Map::slotScheduleRedrawMap);
  // 28 globalMapContents currentFlightChanged()   -> this slotModifyMenu()                      [menus]
  // 29 globalMapContents currentFlightChanged()   -> dataView slotSetFlightData()               [DataView]
  // 30 globalMapContents currentFlightChanged()   -> evaluationDialog slotShowFlightData()      [EvaluationDialog]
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
  // 59 evaluationDialog showCursor(QPoint,QPoint) -> map slotDrawCursor(QPoint,QPoint)          [EvaluationDialog]
  // 60 evaluationDialog evaluationHelp(QString&)  -> helpWindow slotShowHelpText(QString&)      [EvaluationDialog]
  //
  // Other work still waiting for its other end, in the order of the constructor:
  // - loadLanguage() stands in for TevraConfig::setLanguage (file-local setLanguage above).
  // - the end of the constructor: slotModifyMenu()                           [menus]
  // - closeEvent(): waypointTreeView->confirmSaveModifiedCatalog()           [WaypointTreeView]
  // - slotSetWaypointCatalog(): waypointTreeView->slotSetWaypointCatalogName [WaypointTreeView]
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
  return programPixmap(name);
}

QString MainWindow::getApplicationDataDirectory()
{
  return globalSettings->value(QStringLiteral("/Path/ApplicationDataDirectory"),
                               QDir::homePath() + QStringLiteral("/Tevra"))
    .toString();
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
  // A failed file does not stop the ones after it; the last opened ends first.
  for (const QString &path : files) {
    QFile file(path);
    if (openFlightFile(file))
      slotSetCurrentFile(path);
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
  // Only local files: a dropped web address or other scheme opens nothing.
  if (url.isValid() && url.isLocalFile()) {
    // The local path as it is: a name may hold "#", "?" or ":".
    const QString path = url.toLocalFile();
    QFile file(path);
    if (path.right(9).toLower() == QLatin1String(".tevratsk"))
      opened = openTaskFile(file);
    else
      opened = openFlightFile(file);
    if (opened)
      slotSetCurrentFile(path);
  } else if (!url.isEmpty()) {
    qWarning() << "MainWindow: not a local file, not opened:" << url.toDisplayString();
  }
  slotSetStatusMsg(tr("Ready."));
  return opened;
}

void MainWindow::slotOpenTask()
{
  slotSetStatusMsg(tr("Opening file..."));
  const QString path = UserInteraction::instance().openFileName(
    this, tr("Open Task"), getApplicationTaskDirectory(), tr("Tevra tasks") + QStringLiteral("(*.tevratsk *.TEVRATSK)"));
  if (!path.isEmpty()) {
    QFile file(path);
    if (openTaskFile(file))
      slotSetCurrentFile(path);
  }
  slotSetStatusMsg(tr("Ready."));
}

void MainWindow::slotOpenRecentFile(QAction *entry)
{
  if (entry == nullptr)
    return;
  slotSetStatusMsg(tr("Opening File..."));
  const QString name = entry->toolTip();
  QFile file(name);
  const bool opened = name.endsWith(QLatin1String(".tevratsk"), Qt::CaseInsensitive) ? openTaskFile(file)
                                                                                      : openFlightFile(file);
  if (opened)
    slotSetCurrentFile(name);
  slotSetStatusMsg(tr("Ready."));
}

void MainWindow::slotSetCurrentFile(const QString &name)
{
  const QString key = QStringLiteral("/GeneralOptions/RecentFiles");
  const QStringList stored = globalSettings->value(key).toStringList();
  const int max = globalSettings->value(QStringLiteral("/GeneralOptions/RecentFilesMax"), 5).toInt();
  QStringList names{name};
  if (max >= 0) {
    int count = 0;
    for (const QString &entry : stored) {
      if (entry == name)
        continue;
      names.append(entry);
      if (++count > max)
        break;
    }
  }
  globalSettings->setValue(key, names);
  fillRecentFilesMenu(names);
}

void MainWindow::fillRecentFilesMenu(const QStringList &names)
{
  // The actions are the window's children; the old ones go with the menu.
  const QList<QAction *> old = recentFilesMenu->actions();
  recentFilesMenu->clear();
  qDeleteAll(old);
  for (const QString &name : names.mid(0, 5)) {
    auto *entry = new QAction(QFileInfo(name).fileName(), this);
    entry->setToolTip(name);
    entry->setEnabled(true);
    recentFilesMenu->addAction(entry);
  }
}

bool MainWindow::openTaskFile(QFile &file)
{
  return globalMapContents->loadTask(file);
}

bool MainWindow::openFlightFile(QFile &file)
{
  FlightLoader loader(this);
  return loader.openFlight(file);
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
  statusBar()->clearMessage();
  statusLabel->setText(text);
}

void MainWindow::slotSetProgress(int value)
{
  progressBar->setValue(value);
}

void MainWindow::slotSetPointInfo(const QPoint &position, const FlightPoint &point)
{
  statusBar()->clearMessage();
  const QTime clock = QDateTime::fromSecsSinceEpoch(point.time, Qt::UTC).time();
  timeLabel->setText(QString::asprintf("%02d:%02d:%02d", clock.hour(), clock.minute(), clock.second()));
  altitudeLabel->setText(QStringLiteral(" %1 MSL").arg(Altitude::getText(point.pressureAltitude, true, 0)));
  // The flight keeps every time step at least 1 s; a fix never stepped has 0.
  const int step = point.timeStep > 0 ? point.timeStep : 1;
  speedLabel->setText(QString::asprintf("%3.1f km/h  ", double(point.distanceStep) / step * 3.6));
  varioLabel->setText(QString::asprintf("%2.1f m/s  ", double(point.heightStep) / step));
  latitudeLabel->setText(WGSPoint::positionText(position.x(), true));
  longitudeLabel->setText(WGSPoint::positionText(position.y(), false));
}

void MainWindow::slotSetPointInfo(const QPoint &position)
{
  statusBar()->clearMessage();
  timeLabel->clear();
  altitudeLabel->clear();
  speedLabel->clear();
  varioLabel->clear();
  latitudeLabel->setText(WGSPoint::positionText(position.y(), true));
  longitudeLabel->setText(WGSPoint::positionText(position.x(), false));
}

void MainWindow::slotElevation(int metres)
{
  elevationLabel->setText(QStringLiteral(" %1 MSL").arg(Altitude::getText(metres, true, 0)));
}
