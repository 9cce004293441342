/*
 * Ties the application together: it sets up the window, its docks and the process-wide matrix,
 * configuration and map contents, connects their signals and carries out the menu commands. Files
 * are opened through the map contents or a FlightLoader, and a success is added to the recent
 * files. When the current flight changes, currentFlightChanged updates the menus and views;
 * commands that alter the flight in place call refreshFlightViews() instead. Construction order
 * matters, since later steps use objects of earlier ones, and the destructor takes the widgets
 * down before the shared objects.
 */
#include "app/mainwindow.h"

#include "base/applicationfolders.h"
#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/picturecache.h"
#include "base/redrawguard.h"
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
#include <QToolButton>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

MainWindow *globalMainWindow = nullptr;

namespace {


} // namespace

// Settings, folders and the language come before the docks and menus, because a translated text is
// fetched at the moment a widget is built. The init steps then create what readOptions() and
// makeConnections() use, so neither of those can move up. slotModifyMenu() is called once by hand
// to set the menus before the first currentFlightChanged.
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

  // The freshly read configuration initialises the matrix, before the
  // other connections (makeConnections).
  connect(globalMapConfig, &MapConfig::configChanged, globalMapMatrix, &MapMatrix::slotInitMatrix);
  // The first pass over the configuration. Without the connection made just above, its
  // configChanged would not reach the matrix.
  globalMapConfig->slotReadConfig();

  toolBar = addToolBar(tr("Toolbar"));
  // saveState() and restoreState() recognise toolbars and docks by their object names, so a
  // changed name loses the stored position.
  toolBar->setObjectName(QStringLiteral("ToolBar"));

  initDockWindows();
  initMenuBar();
  initStatusBar();
  initToolBar();
  readOptions();

  makeConnections();
  slotModifyMenu();
  // The tree items of flights show their runs in the evaluation window.
  FlightViewHooks::evaluationCursors() = [this](std::time_t first, std::time_t last) {
    // The flight's data is shown first, so that the cursors are then set on the flight now on
    // display. The hook holds this window's address, which is why the destructor empties it.
    evaluationDialog->slotShowFlightData();
    evaluationDialog->slotSetCursors(first, last);
  };
  // Download progress in the status bar, with a button that cancels the
  // batches while any runs.
  MapDataDownloads *downloads = globalMapContents->downloads();
  connect(downloads, &MapDataDownloads::status, this, &MainWindow::slotSetStatus);
  auto *cancelDownloads = new QToolButton(statusBar());
  cancelDownloads->setObjectName(QStringLiteral("cancelDownloads"));
  cancelDownloads->setText(tr("Cancel downloads"));
  statusBar()->insertWidget(1, cancelDownloads);
  cancelDownloads->setVisible(false);
  connect(cancelDownloads, &QToolButton::clicked, downloads, &MapDataDownloads::cancelDownloads);
  // The button starts hidden; from here on the signal's flag alone shows and hides it.
  connect(downloads, &MapDataDownloads::runningChanged, cancelDownloads, &QToolButton::setVisible);
}

// The cursor hook, the dialog factory and the task editor's source hold lambdas that reach into
// this window, so they are emptied before the objects they use go away. Left to QMainWindow, child
// widgets would be deleted only after this body has run, when the map contents no longer exist;
// that is why the map and the docks are deleted here by hand.
MainWindow::~MainWindow()
{
  FlightViewHooks::evaluationCursors() = nullptr;
  // The widgets first, while the map contents they show still exist; then
  // the process-wide objects in the reverse order of their creation.
  Map::setWaypointDialogFactory({});
  Map::setCatalogWaypointSource({});
  TaskEditor::setCatalogSource({});
  delete map;
  globalMap = nullptr;
  const QList<QDockWidget *> docks{flightDataDock, evaluationDock, helpDock,   terrainDock,
                                   mapControlDock, objectTreeDock, waypointsDock};
  qDeleteAll(docks);

  // The map elements were given the matrix and the configuration in the constructor. The pointers
  // are withdrawn before the objects behind them are deleted.
  BaseMapElement::setMapGlobals(nullptr, nullptr);
  // All three objects are QObject children of the window. Deleting a child takes it out of its
  // parent's list, so the base class does not delete it a second time.
  delete globalMapContents;
  globalMapContents = nullptr;
  delete globalMapConfig;
  globalMapConfig = nullptr;
  delete globalMapMatrix;
  globalMapMatrix = nullptr;
}

// Null at program start and again after main() has deleted the window, so a caller has to allow
// for that.
MainWindow *MainWindow::instance()
{
  return globalMainWindow;
}

// ---------------------------------------------------------------------------
// Construction steps

void MainWindow::moveOldPointFolder()
{
  // Both names lie under the configured map directory, so the folder only changes its name there.
  // After a success the old folder is gone and the next start returns at the test below.
  const QString mapRoot = globalSettings->value(QStringLiteral("/Path/DefaultMapDirectory"),
                                                QDir::homePath() + QStringLiteral("/Tevra/mapdata"))
                            .toString();
  const QString oldPath = mapRoot + QStringLiteral("/airfields");
  const QString newPath = mapRoot + QStringLiteral("/points");
  // Never onto an existing folder: on Linux a rename would replace an empty one.
  if (!QFileInfo(oldPath).isDir() || QFileInfo::exists(newPath))
    return;
  if (QDir().rename(oldPath, newPath))
    qCDebug(lcApp) << "Renaming" << oldPath << "-->" << newPath;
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
    // An empty setting or "en" does not get here: the texts in the source are English already and
    // need no translation.
    TevraConfig::setLanguage(language);
  }
}

void MainWindow::readOptions()
{
  qCDebug(lcApp) << "reading options...";

  const bool showToolbar = globalSettings->value(QStringLiteral("/MainWindow/ShowToolbar"), true).toBool();
  toolBar->setVisible(showToolbar);
  showToolBarAction->setChecked(showToolbar);

  const bool showStatusbar = globalSettings->value(QStringLiteral("/MainWindow/ShowStatusbar"), true).toBool();
  statusBar()->setVisible(showStatusbar);
  showStatusBarAction->setChecked(showStatusbar);

  // The version 0 has to match the one passed to saveState() in saveOptions(); with another number
  // restoreState() refuses the stored layout. The toolbar and the docks must exist by now, as only
  // existing ones can be put in place.
  restoreState(globalSettings->value(QStringLiteral("/MainWindow/State")).toByteArray(), 0);

  setMinimumSize(900, 500);
  // An empty array, as on a first start, makes restoreGeometry() return false, and the branch
  // falls back to the default width and height.
  if (!restoreGeometry(globalSettings->value(QStringLiteral("/MainWindow/Geometry")).toByteArray())) {
    setMinimumSize(globalSettings->value(QStringLiteral("/MainWindow/DefaultWidth"), 900).toInt(),
                   globalSettings->value(QStringLiteral("/MainWindow/DefaultHeight"), 500).toInt());
    globalSettings->setValue(QStringLiteral("/MainWindow/DefaultWidth"), 900);
    globalSettings->setValue(QStringLiteral("/MainWindow/DefaultHeight"), 500);
  }

  // Called for their side effect: they store the two directories in the members. The returned
  // texts are not needed here.
  getApplicationFlightDirectory();
  getApplicationTaskDirectory();

  const int upper = globalSettings->value(QStringLiteral("/Scale/UpperLimit"), 1500).toInt();
  const int lower = globalSettings->value(QStringLiteral("/Scale/LowerLimit"), 5).toInt();
  // The lower bound goes first, although the upper one is read first. The scaleChanged signal of
  // the configuration dialog later reaches the same slot.
  mapControlView->slotSetMinMaxValue(lower, upper);
}

// isVisible() is false for the children of a hidden window, so this has to run while the window is
// still shown. closeEvent() calls it as its first step; after hiding, both bars would be stored as
// switched off.
void MainWindow::saveOptions()
{
  qCDebug(lcApp) << "saving options...";
  globalSettings->setValue(QStringLiteral("/MainWindow/Geometry"), saveGeometry());
  globalSettings->setValue(QStringLiteral("/MainWindow/State"), saveState(0));
  globalSettings->setValue(QStringLiteral("/MainWindow/ShowToolbar"), toolBar->isVisible());
  globalSettings->setValue(QStringLiteral("/MainWindow/ShowStatusbar"), statusBar()->isVisible());
}

// The connections between the objects the window owns, by sender: the map,
// the map control, the data view, the map contents, the matrix, the waypoint
// panel, the object tree and the evaluation window.
void MainWindow::makeConnections()
{
  // qOverload picks between two slots of the same name: this one takes a fix of a flight, while
  // showPoint below uses the one for a bare map position.
  connect(map, &Map::showFlightPoint, this, qOverload<const QPoint &, const FlightPoint &>(&MainWindow::slotSetPointInfo));
  connect(map, &Map::taskPlanningEnd, helpWindow, &HelpWindow::slotClearView);
  connect(map, &Map::showTaskText, dataView, &DataView::slotShowTaskText);
  connect(map, &Map::taskPlanningEnd, dataView, &DataView::slotSetFlightData);
  connect(map, &Map::showPoint, this, qOverload<const QPoint &>(&MainWindow::slotSetPointInfo));
  connect(map, &Map::showPoint, evaluationDialog, &EvaluationDialog::slotRemoveFlightPoint);
  connect(map, &Map::showFlightPoint, evaluationDialog, &EvaluationDialog::slotShowFlightPoint);
  connect(map, &Map::changed, mapControlView, &MapControlView::slotShowMapData);
  connect(map, &Map::waypointSelected, waypointTreeView, &WaypointTreeView::slotAddWaypoint);
  connect(map, &Map::waypointDeleted, waypointTreeView, &WaypointTreeView::slotDeleteWaypoint);
  connect(map, &Map::waypointEdited, waypointTreeView, qOverload<Waypoint *>(&WaypointTreeView::slotEditWaypoint));
  connect(map, &Map::elevation, topoLegend, &TopoLegend::slotSelectElevation);
  connect(map, &Map::regWaypointDialog, this, &MainWindow::slotRegisterWaypointDialog);
  connect(map, &Map::openFile, this, qOverload<const QUrl &>(&MainWindow::slotOpenFile));
  connect(map, &Map::setStatusBarProgress, this, &MainWindow::slotSetProgress);
  connect(map, &Map::setStatusBarMsg, this, &MainWindow::slotSetStatusMsg);
  connect(map, &Map::flightTaskModified, objectTree, &ObjectTree::slotFlightChanged);
  connect(map, &Map::elevation, this, &MainWindow::slotElevation);
  connect(map, &Map::newTask, this, &MainWindow::slotNewTask);
  // A scale chosen in the map control goes to the matrix and not to the map. The matrix's own
  // matrixChanged, connected below, is what schedules the redraw.
  connect(mapControlView, &MapControlView::scaleChanged, globalMapMatrix, &MapMatrix::slotSetScale);
  connect(dataView, &DataView::wpSelected, map, &Map::slotCenterToWaypoint);
  connect(dataView, &DataView::flightSelected, globalMapContents,
          qOverload<BaseFlightElement *>(&MapContents::slotSetFlight));
  // The groups are edited by the window: MapContents cannot build them.
  connect(dataView, &DataView::editFlightGroup, this, &MainWindow::slotEditFlightGroup);
  connect(globalMapContents, &MapContents::activatePlanning, map, &Map::slotActivatePlanning);
  connect(globalMapContents, &MapContents::closingFlight, objectTree, &ObjectTree::slotCloseFlight);
  connect(globalMapContents, &MapContents::contentsChanged, map, &Map::slotScheduleRedrawMap);
  // Slots of one signal run in the order of their connection: the menus first, then the data view,
  // the evaluation window, the map and the tree. A slot placed between them sees only the ones
  // above it brought up to date.
  connect(globalMapContents, &MapContents::currentFlightChanged, this, &MainWindow::slotModifyMenu);
  connect(globalMapContents, &MapContents::currentFlightChanged, dataView, &DataView::slotSetFlightData);
  connect(globalMapContents, &MapContents::currentFlightChanged, evaluationDialog,
          &EvaluationDialog::slotShowFlightData);
  connect(globalMapContents, &MapContents::currentFlightChanged, map, &Map::slotShowCurrentFlight);
  connect(globalMapContents, &MapContents::currentFlightChanged, objectTree, &ObjectTree::slotSelectedFlightChanged);
  connect(globalMapContents, &MapContents::clearFlightCursor, map, &Map::slotClearCursor);
  connect(globalMapContents, &MapContents::airspacesLoaded, objectTree, &ObjectTree::slotUpdateAllFlights);
  connect(globalMapContents, &MapContents::newFlightAdded, objectTree, &ObjectTree::slotNewFlightAdded);
  connect(globalMapContents, &MapContents::newFlightGroupAdded, objectTree, &ObjectTree::slotNewFlightGroupAdded);
  connect(globalMapContents, &MapContents::newTaskAdded, objectTree, &ObjectTree::slotNewTaskAdded);
  connect(globalMapContents, &MapContents::taskHelp, helpWindow, &HelpWindow::slotShowHelpText);
  connect(globalMapMatrix, &MapMatrix::displayMatrixValues, globalMapConfig, &MapConfig::slotSetMatrixValues);
  connect(globalMapMatrix, &MapMatrix::matrixChanged, map, &Map::slotScheduleRedrawMap);
  connect(globalMapMatrix, &MapMatrix::printMatrixValues, globalMapConfig, &MapConfig::slotSetPrintMatrixValues);
  connect(globalMapMatrix, &MapMatrix::projectionChanged, globalMapContents, &MapContents::slotReloadMapData);
  connect(waypointTreeView, &WaypointTreeView::copyWaypoint2Task, map, &Map::slotAppendWaypoint2Task);
  connect(waypointTreeView, &WaypointTreeView::waypointCatalogChanged, map, &Map::slotWaypointCatalogChanged);
  connect(waypointTreeView, &WaypointTreeView::centerMap, globalMapMatrix, &MapMatrix::slotCenterTo);
  // The map's new-waypoint dialog and its waypoint layer come from the
  // waypoint side, which mapview cannot include.
  Map::setWaypointDialogFactory([this](QWidget *parent) -> QDialog * {
    // The panel is looked up at the time of the call, so without one the map is handed null in
    // place of a dialog.
    return waypointTreeView ? waypointTreeView->createWaypointDialog(parent) : nullptr;
  });
  Map::setCatalogWaypointSource(&WaypointCatalogFilter::admitted);
  // The task editor offers the points of the current catalogue that its
  // filter admits, as the list and the map show them.
  TaskEditor::setCatalogSource([this]() -> QList<const Waypoint *> {
    // The current catalogue is asked for at each call and not kept, so a switch to another one
    // needs no new source. Without a panel or a catalogue the editor gets an empty list.
    WaypointCatalog *catalog = waypointTreeView ? waypointTreeView->current() : nullptr;
    return catalog ? WaypointCatalogFilter::admitted(*catalog) : QList<const Waypoint *>();
  });
  // The object tree's requests.
  connect(objectTree, &ObjectTree::newFlightSelected, globalMapContents,
          qOverload<BaseFlightElement *>(&MapContents::slotSetFlight));
  connect(objectTree, &ObjectTree::newTask, globalMapContents, &MapContents::slotNewTask);
  connect(objectTree, &ObjectTree::openTask, this, &MainWindow::slotOpenTask);
  connect(objectTree, &ObjectTree::closeFlightElement, globalMapContents, &MapContents::slotCloseFlight);
  connect(objectTree, &ObjectTree::newFlightGroup, this, &MainWindow::slotNewFlightGroup);
  connect(objectTree, &ObjectTree::editFlightGroup, this, &MainWindow::slotEditFlightGroup);
  // The empty qOverload<> selects the slot that asks for files; the openFile signal in the next
  // line hands its URL to the other overload.
  connect(objectTree, &ObjectTree::openFlight, this, qOverload<>(&MainWindow::slotOpenFile));
  connect(objectTree, &ObjectTree::openFile, this, qOverload<const QUrl &>(&MainWindow::slotOpenFile));
  connect(objectTree, &ObjectTree::setFlightQNH, this, &MainWindow::slotSetFlightQNH);
  connect(objectTree, &ObjectTree::updateFlightWindows, this, &MainWindow::slotUpdateFlightWindows);
  connect(objectTree, &ObjectTree::optimizeFlight, this, &MainWindow::slotOptimizeFlight);
  connect(objectTree, &ObjectTree::optimizeFlightOLC, this, &MainWindow::slotOptimizeFlightOLC);
  connect(objectTree, &ObjectTree::showCurrentFlight, map, &Map::slotShowCurrentFlight);
  // The tree colours a flight by its airspace contacts, or back.
  connect(objectTree, &ObjectTree::showCurrentFlight, this, &MainWindow::slotShowFlightDataType);
  connect(evaluationDialog, &EvaluationDialog::showCursor, map, &Map::slotDrawCursor);
  connect(evaluationDialog, &EvaluationDialog::evaluationHelp, helpWindow, &HelpWindow::slotShowHelpText);
}

void MainWindow::slotOpenRecorderDialog()
{
  // If the dialog is deleted while it runs, the QPointer turns null and the delete at the end does
  // nothing. A plain pointer would be deleted twice.
  QPointer<RecorderDialog> dialog = new RecorderDialog(this);
  // With direct connections the slots run inside the emit, so a task or a catalogue has been taken
  // over before the dialog goes on.
  connect(dialog, &RecorderDialog::addTask, globalMapContents, &MapContents::slotAppendTask, Qt::DirectConnection);
  connect(dialog, &RecorderDialog::addCatalog, waypointTreeView, &WaypointTreeView::slotAddCatalog,
          Qt::DirectConnection);
  UserInteraction::instance().execDialog(*dialog);
  // A seam that does not run the dialog leaves it open.
  delete dialog.data();
}

// The configuration dialog, built anew for every opening and shown without
// blocking; it deletes itself when it closes. While one is open the entry
// brings it to the front instead of opening a second.
void MainWindow::slotConfigureTevra()
{
  // This test needs configDialog to read as null once the dialog has deleted itself, or raise()
  // would run on an object that is gone.
  if (configDialog) {
    configDialog->raise();
    configDialog->activateWindow();
    return;
  }
  auto *dialog = new TevraConfig(this);
  configDialog = dialog;
  connect(dialog, &TevraConfig::scaleChanged, mapControlView, &MapControlView::slotSetMinMaxValue);
  // configOk has four receivers here, which run in the order of connection: the configuration is
  // read, the contents are reprojected, the map is redrawn and the waypoint list is refilled.
  // Moved further down, slotReadConfig() would let the others work with the old settings.
  connect(dialog, &TevraConfig::configOk, globalMapConfig, &MapConfig::slotReadConfig);
  connect(dialog, &TevraConfig::configOk, globalMapContents, &MapContents::reProject);
  connect(dialog, &TevraConfig::checkWelt20004Update, globalMapContents, &MapContents::slotCheckWelt20004Update);
  connect(dialog, &TevraConfig::checkOpenAipPointData4Update, globalMapContents,
          &MapContents::slotCheckOpenAipPointData4Update);
  connect(dialog, &TevraConfig::checkOpenAipAsData4Update, globalMapContents,
          &MapContents::slotCheckOpenAipAsData4Update);
  connect(dialog, &TevraConfig::configOk, map, &Map::slotRedrawMap);
  connect(dialog, &TevraConfig::configOk, waypointTreeView, &WaypointTreeView::slotFillWaypoints);
  connect(dialog, &TevraConfig::downloadWelt2000, globalMapContents, &MapContents::slotDownloadWelt2000);
  connect(dialog, &TevraConfig::reloadPointData, globalMapContents, &MapContents::slotReloadPointData);
  connect(dialog, &TevraConfig::downloadOpenAipAirspaces, globalMapContents,
          &MapContents::slotDownloadOpenAipAirspaceFiles);
  // These two connections run the other way, from the map contents to the dialog. Qt drops them
  // when the dialog is deleted, so a download that ends later finds no receiver.
  connect(globalMapContents, &MapContents::airspacesDownloaded, dialog, &TevraConfig::slotLoadAirspaceFilesIntoTable);
  connect(globalMapContents, &MapContents::pointsDownloaded, dialog, &TevraConfig::slotLoadOpenAipPointFilesIntoTable);
  connect(dialog, &TevraConfig::downloadOpenAipPointFiles, globalMapContents,
          &MapContents::slotDownloadOpenAipPointFiles);
  connect(dialog, &TevraConfig::airspaceFileListChanged, globalMapContents, &MapContents::slotReloadAirspaceData);
  dialog->show();
}

// The 3-D view; its entry stays disabled while it is open.
void MainWindow::slotFlightViewIgc3D()
{
  view3dAction->setEnabled(false);
  auto *dialog = new Igc3DDialog(this);
  // An open view follows the current flight through this connection, which ends with the dialog.
  connect(globalMapContents, &MapContents::currentFlightChanged, dialog, &Igc3DDialog::slotShowFlightData);
  // A dialog that ends by accept() emits accepted, one that ends by reject() or its window's close
  // button emits rejected. With only one of the two connected, the menu entry could stay disabled
  // after the view is gone.
  connect(dialog, &QDialog::accepted, this, &MainWindow::slotFlightViewIgc3DClosed);
  connect(dialog, &QDialog::rejected, this, &MainWindow::slotFlightViewIgc3DClosed);
  connect(dialog, &Igc3DDialog::igc3dHelp, helpWindow, &HelpWindow::slotShowHelpText);
  dialog->show();
}

void MainWindow::slotOptimizeFlightOLC()
{
  BaseFlightElement *element = globalMapContents->getFlight();
  // The type ID is tested before the static_cast below, which checks nothing itself: a task or a
  // flight group would otherwise be used as if it were a Flight.
  if (element == nullptr || element->getTypeID() != int(MapElementType::Flight))
    return;
  if (!OptimizationWizard::optimizeTaskOLC(static_cast<Flight *>(element), map))
    return;
  refreshFlightViews();
}

void MainWindow::slotFlightViewIgc3DClosed()
{
  view3dAction->setEnabled(true);
}

// Never in a test run: the harness sets TEVRA_TEST_RUN.
void MainWindow::startUpdateChecks()
{
  if (qEnvironmentVariableIsSet("TEVRA_TEST_RUN"))
    return;
  // The delays are in milliseconds, so the checks start 30 and 40 seconds after this call. The map
  // contents are the context object of the timers: if they are deleted earlier, the calls are
  // dropped.
  QTimer::singleShot(30000, globalMapContents, &MapContents::slotCheckWelt20004Update);
  QTimer::singleShot(30000, globalMapContents, &MapContents::slotCheckOpenAipPointData4Update);
  QTimer::singleShot(40000, globalMapContents, &MapContents::slotCheckOpenAipAsData4Update);
}

// ---------------------------------------------------------------------------
// Closing

void MainWindow::closeEvent(QCloseEvent *event)
{
  // The window layout is stored even when the close is refused below, while the matrix options are
  // written only after both questions have let it pass. The catalogue comes before the tasks, so a
  // cancel at the tasks finds the catalogue question already settled.
  saveOptions();
  // A cancelled question or a save that failed keeps the program open with
  // every catalogue as it was.
  if (waypointTreeView && !waypointTreeView->confirmSaveModifiedCatalog()) {
    event->ignore();
    return;
  }
  // Edited tasks are asked about in the same way.
  if (objectTree && !objectTree->confirmSaveModifiedTasks()) {
    event->ignore();
    return;
  }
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
  // The setting is read again at each call, so a directory changed in the configuration is used by
  // the next file dialog.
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

// The second exists() decides and not the result of mkpath(), so a folder that another process
// made in the meantime counts as well. A folder that exists but cannot be read is a failure too.
// The constructor ignores the result and goes on after the logged warning.
bool MainWindow::createApplicationDataDirectory()
{
  qCDebug(lcApp) << "MainWindow::createApplicationDataDirectory()";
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
  // A result of 0 stops the box for later starts. Any other result leaves the setting alone, and
  // the box comes back.
  if (UserInteraction::instance().execDialog(box) == 0)
    globalSettings->setValue(QStringLiteral("/GeneralOptions/ShowWelcome"), false);
}

// ---------------------------------------------------------------------------
// Opening files

void MainWindow::slotOpenFile()
{
  slotSetStatusMsg(tr("Opening file..."));
  // The parts join to one text in which ";;" separates the filters: "All types (*.igc *.flightgear
  // *.trk *.gdn);;IGC (*.igc);;Garmin (*.trk *.gdn)". Only the words in tr() are translated; the
  // patterns have to stay as they are.
  const QString filter = tr("All types") + QStringLiteral(" (*.igc *.flightgear *.trk *.gdn);;") + tr("IGC")
                         + QStringLiteral(" (*.igc);;") + tr("Garmin") + QStringLiteral(" (*.trk *.gdn)");
  const QStringList files =
    UserInteraction::instance().openFileNames(this, tr("Open Flight"), getApplicationFlightDirectory(), filter,
                                              UserInteraction::FileListing::Sorted);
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

// Chooses the loader by the extension and tells the caller whether the file was opened; only a
// success enters the recent files. An empty URL is passed over in silence and a non-local one
// leaves a warning. The status bar returns to "Ready." in each case.
bool MainWindow::openFile(const QUrl &url)
{
  slotSetStatusMsg(tr("Opening file..."));
  bool opened = false;
  // Only local files: a dropped web address or other scheme opens nothing.
  if (url.isValid() && url.isLocalFile()) {
    // The local path as it is: a name may hold "#", "?" or ":".
    const QString path = url.toLocalFile();
    QFile file(path);
    // ".tevratsk" has nine characters, so "Day1.TEVRATSK" is cut to ".TEVRATSK" and put in lower
    // case before the comparison. A file with another extension, or with none, is tried as a
    // flight.
    if (path.right(9).toLower() == QLatin1String(".tevratsk"))
      opened = openTaskFile(file);
    else
      opened = openFlightFile(file);
    // A relative name (from the command line) is kept as the full path, so
    // the recent entry opens from any folder.
    if (opened)
      slotSetCurrentFile(QFileInfo(path).absoluteFilePath());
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
    this, tr("Open Task"), getApplicationTaskDirectory(), tr("Tevra tasks") + QStringLiteral("(*.tevratsk *.TEVRATSK)"),
    UserInteraction::FileListing::Sorted);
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
  // The tooltip holds the whole name, the entry's text only its last part. It is copied before the
  // file is opened, because a success refills the menu and deletes this entry.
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
  // The new name goes to the front and the loop skips its older entry, so it is listed once:
  // opening b while a, b, c are stored gives b, a, c.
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
  // clear() deletes only actions that the menu itself owns. These belong to the window, so without
  // the delete below each refill would leave the old ones in memory as long as the window lives.
  // The list is taken beforehand because the menu is empty afterwards.
  recentFilesMenu->clear();
  qDeleteAll(old);
  // The menu shows at most five names, even when more are stored. The tooltip is data and not
  // decoration: slotOpenRecentFile() reads the file to open from it.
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
  waypointTreeView->slotSetWaypointCatalogName(name);
}

void MainWindow::slotNewWaypoint()
{
  waypointTreeView->slotNewWaypoint();
}

void MainWindow::slotRegisterWaypointDialog(QWidget *dialog)
{
  // The factory's dialogs are connected already; UniqueConnection keeps it
  // at one.
  if (auto *waypointDialog = qobject_cast<WaypointDialog *>(dialog))
    connect(waypointDialog, &WaypointDialog::addWaypoint, waypointTreeView, &WaypointTreeView::slotAddWaypoint,
            Qt::UniqueConnection);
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
  // An empty or invalid URL leads to the file dialog, which is how slotSaveMap2Image() gets there;
  // a valid one is used without a question. The result is false when no name was chosen, and
  // otherwise that of exportImage().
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
  // The empty details also remove a tooltip that an earlier status has left on the label.
  slotSetStatus(text, QString());
}

void MainWindow::slotSetStatus(const QString &text, const QString &details)
{
  // A temporary message hides the normal widgets of a status bar. It is cleared first so that it
  // cannot cover the new text.
  statusBar()->clearMessage();
  statusLabel->setText(text);
  statusLabel->setToolTip(details);
}

void MainWindow::slotSetProgress(int value)
{
  progressBar->setValue(value);
}

void MainWindow::slotSetPointInfo(const QPoint &position, const FlightPoint &point)
{
  statusBar()->clearMessage();
  // UTC keeps the clock independent of the computer's time zone: 3661 seconds after the epoch show
  // as 01:01:01 everywhere.
  const QTime clock = QDateTime::fromSecsSinceEpoch(point.time, Qt::UTC).time();
  timeLabel->setText(QString::asprintf("%02d:%02d:%02d", clock.hour(), clock.minute(), clock.second()));
  altitudeLabel->setText(QStringLiteral(" %1 MSL").arg(Altitude::getText(point.mslAltitude(), true, 0)));
  // The flight keeps every time step at least 1 s; a fix never stepped has 0.
  const int step = point.timeStep > 0 ? point.timeStep : 1;
  // Distance over time gives m/s, and 3.6 turns that into km/h: 100 m in 4 s are 25 m/s, shown as
  // 90.0 km/h. The cast to double keeps the fraction of the division. In the vario line below, a
  // height step of 6 m in the same 4 s gives 1.5 m/s.
  speedLabel->setText(QString::asprintf("%3.1f km/h  ", double(point.distanceStep) / step * 3.6));
  varioLabel->setText(QString::asprintf("%2.1f m/s  ", double(point.heightStep) / step));
  latitudeLabel->setText(WGSPoint::positionText(position.x(), true));
  longitudeLabel->setText(WGSPoint::positionText(position.y(), false));
}

void MainWindow::slotSetPointInfo(const QPoint &position)
{
  // A bare map position has no time, height or speed. The labels of an earlier flight fix are
  // emptied, or its values would stand next to a position they do not belong to.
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
  // -1: no terrain data under the point, so no height to show.
  if (metres == -1)
    elevationLabel->clear();
  else
    elevationLabel->setText(QStringLiteral(" %1 MSL").arg(Altitude::getText(metres, true, 0)));
}

// ---------------------------------------------------------------------------
// Commands on the current flight

Flight *MainWindow::currentFlight() const
{
  // Null when nothing is open and also when the current element is a task or a flight group, so
  // the commands that use this test the result before they touch the flight.
  BaseFlightElement *element = globalMapContents->getFlight();
  if (!element || element->getTypeID() != int(MapElementType::Flight))
    return nullptr;
  return dynamic_cast<Flight *>(element);
}

// The callers have changed a flight in place and it is still the current one, so the four views
// that show it are told directly to read it again. The flight must be in its final state by then.
void MainWindow::refreshFlightViews()
{
  dataView->slotSetFlightData();
  evaluationDialog->slotShowFlightData();
  map->slotRedrawFlight();
  objectTree->slotFlightChanged();
}

void MainWindow::slotOptimizeFlight()
{
  Flight *flight = currentFlight();
  if (flight && flight->optimizeTask())
    refreshFlightViews();
}

void MainWindow::slotSetFlightQNH()
{
  // A confirmed QNH reruns the flight's airspace contacts.
  Flight *flight = currentFlight();
  if (flight && flight->askQnh())
    refreshFlightViews();
}

void MainWindow::slotUpdateFlightWindows()
{
  Flight *flight = currentFlight();
  if (!flight)
    return;
  // The airspace contacts are computed anew before the refresh, so that the views show the new
  // result and not the last one.
  flight->checkAirspaceIntersections();
  refreshFlightViews();
}

// ---------------------------------------------------------------------------
// Dialogs

void MainWindow::slotCenterTo()
{
  auto *dialog = new CenterToDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Opens where the map is: Ok without an edit leaves the map in place.
  const WGSPoint centre = globalMapMatrix->getMapCenter(false);
  dialog->setPosition(centre.lat(), centre.lon());
  // The answer goes to the matrix. The map follows through the matrixChanged connection from
  // makeConnections().
  connect(dialog, &CenterToDialog::centerTo, globalMapMatrix, &MapMatrix::slotCenterTo);
  dialog->show();
}

void MainWindow::slotNewTask()
{
  // The dock is brought up before the task is created, so the tree that lists it is on screen.
  // Both steps happen whether or not the help box below is switched off.
  objectTreeDock->show();
  globalMapContents->slotNewTask();
  if (!globalSettings->value(QStringLiteral("/Help/NewTask"), true).toBool())
    return;
  MessageHelpBox box(this, tr("Help Task menu"));
  box.setMessage(tr(
    "<html>Pressing <i>Shift</i> and <i>Left</i> mouse button together at the map provides a <i>Task</i> popup "
    "menu with the following actions for task definition support.<ul><li><i>Create waypoint here</i> At the "
    "current mouse position a new waypoint will be created and added to the task list. The waypoint editor is "
    "opened and requires to fill out all empty data fields.<li><i>Add waypoint 1x</i> The selected waypoint from "
    "the map is added once to the task list.<li><i>Add waypoint 2x</i> The selected waypoint  from the map is "
    "added twice to the task list.<li><i>Delete waypoint 1x</i> The selected waypoint from the map is deleted "
    "from the task list.<li><i>Delete all waypoints</i> All waypoint are deleted from the task list.<li><i>End "
    "task planning</i> The graphical task planning support is closed. After that you can never activate again "
    "the graphical task planning at the moment.</ul>Flight tasks can be also handled in the object tree browser. "
    "Press the <i>Right</i> mouse button in the browser, that opens a popup menu with different actions. To "
    "modify a selected task in the object tree, you have to select the menu item <i>Edit task</i>. That opens "
    "the task editor where you can modify the loaded task.<br></html>"));
  if (UserInteraction::instance().execDialog(box) == 0)
    globalSettings->setValue(QStringLiteral("/Help/NewTask"), false);
}

void MainWindow::slotNewFlightGroup()
{
  FlightGroupEditing::newFlightGroup(*globalMapContents);
}

void MainWindow::slotEditFlightGroup()
{
  FlightGroupEditing::editFlightGroup(*globalMapContents);
}

void MainWindow::slotWhatsThis()
{
  QWhatsThis::enterWhatsThisMode();
}

void MainWindow::slotFlightViewIgcOpenGL()
{
  // No OpenGL view exists: an information box says so.
  UserInteraction::information(this, QStringLiteral("MainWindow::slotFlightViewIgcOpenGL"),
                               QStringLiteral("MainWindow::slotFlightViewIgcOpenGL"));
}

void MainWindow::slotShowAbout()
{
  auto *about = new AboutWidget(this);
  const QPixmap icon = getPixmap(QStringLiteral("tevra_16.png"));
  about->setWindowIcon(icon);
  about->setWindowTitle(tr("About Tevra"));
  about->setHeaderIcon(icon);
  const QString version = QCoreApplication::applicationVersion();
  about->setHeaderText(tr("<html><b>Tevra %1</b>, &copy; 2002-2026 the Tevra developers</html>").arg(version));
  // The placeholder %1 occurs three times in this text. arg() with several strings fills all
  // places in one pass, so a percent sign inside the version or the date is not taken for another
  // placeholder.
  about->setAboutText(
    tr("<html>Tevra %1, compiled at %2 with Qt %3<br><br>Tevra analyses recorded glider flights and plans "
       "tasks.<br><br>Project: <a href=\"https://tevra.example.org\">https://tevra.example.org</a><br>Changes "
       "of this version: <a href=\"https://tevra.example.org/changes/%1\">Tevra %1</a><br>Reports and "
       "wishes: <a href=\"https://tevra.example.org/issues\">https://tevra.example.org/issues</a></html>")
      .arg(version, globalSettings->value(QStringLiteral("/Main/CompileDate")).toString(),
           QString::fromLatin1(qVersion())));
  about->setTeamText(tr("<html><b>Tevra developers</b><ul><li>The map view and the application frame</li>"
                        "<li>Flights, tasks and their evaluation</li><li>Waypoint catalogues and flight "
                        "recorders</li></ul>Thanks to every pilot who sent flights, tasks and reports.</html>"));

  // The leading ":/" names a resource compiled into the program. If it cannot be opened, the
  // window still appears, with an empty Eula tab and a warning in the log.
  QFile eula(QStringLiteral(":/Eula/GNU_GPL_V2"));
  if (eula.open(QIODevice::ReadOnly | QIODevice::Text))
    about->setEulaText(QString::fromUtf8(eula.readAll()));
  else
    qWarning() << "Unable to open file: " << eula.fileName() << " because of error " << eula.errorString();

  about->resize(600, 550);
  about->show();
}

// ---------------------------------------------------------------------------
// Printing

void MainWindow::printMap(QPainter &painter, const QRect &pageRect, const QRect &paperRect)
{
  const QSize m = map->size();
  // The smaller ratio fits the whole map on the page without distortion: a map of 1000 x 800 on a
  // page of 4000 x 6000 gives 4 and 7.5, so s is 4 and the picture measures 4000 x 3200.
  const double s = std::min(double(pageRect.width()) / m.width(), double(pageRect.height()) / m.height());
  // The three transformations act on the map from the last to the first: its middle moves to the
  // origin, is scaled by s and is then placed half a page from the paper's corner. With the
  // numbers above and a corner at 0, 0 the map point 500, 400 lands on 2000, 3000. In another
  // order the picture would be off centre.
  painter.translate(paperRect.left() + pageRect.width() / 2, paperRect.top() + pageRect.height() / 2);
  painter.scale(s, s);
  painter.translate(-(m.width() / 2), -(m.height() / 2));
  map->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void MainWindow::slotPrintMap()
{
  // This comes before any output. When the guard takes the call, this pass ends without a status
  // text or a dialog, and the lambda handed over starts the command from its beginning.
  if (RedrawGuard::deferred([this] { slotPrintMap(); }))
    return;
  slotSetStatusMsg(tr("Printing map ..."));
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("tevra-map"));
  printer.setCreator(QStringLiteral("Tevra " TEVRA_VERSION));
  // An output name that ends in ".pdf" makes QPrinter write a PDF file. It is set before the
  // dialog, which works on the same printer object and can still change it.
  printer.setOutputFileName(getApplicationDataDirectory() + QStringLiteral("/tevra-map.pdf"));

  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(tr("Print Map"));
  dialog.setSizeGripEnabled(true);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection
                    | QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
  if (UserInteraction::instance().execDialog(dialog) != QDialog::Accepted) {
    slotSetStatusMsg(QString());
    return;
  }
  QPainter painter;
  if (painter.begin(&printer)) {
    printMap(painter, printer.pageRect(QPrinter::DevicePixel).toRect(),
             printer.paperRect(QPrinter::DevicePixel).toRect());
    painter.end();
  }
  slotSetStatusMsg(tr("Ready."));
}

void MainWindow::slotPrintFlight()
{
  if (BaseFlightElement *element = globalMapContents->getFlight()) {
    const int type = element->getTypeID();
    // The type ID and the cast have to agree before an element is printed as a flight or as a
    // task; a flight group is neither and gets the message. The print objects are only constructed
    // and no call follows, so their short life in the branch is the whole job.
    if (auto *flight = dynamic_cast<Flight *>(element); flight && type == int(MapElementType::Flight)) {
      slotSetStatusMsg(tr("Printing flight ..."));
      FlightDataPrint print(flight);
    } else if (auto *task = dynamic_cast<FlightTask *>(element); task && type == int(MapElementType::Task)) {
      slotSetStatusMsg(tr("Printing task ..."));
      TaskDataPrint print(task);
    } else {
      UserInteraction::warning(nullptr, tr("Type not available"), tr("Not yet available for type: %1").arg(type),
                               QMessageBox::Ok);
    }
  }
  slotSetStatusMsg(tr("Ready."));
}

// ---------------------------------------------------------------------------
// Draw type, view options, the "&Goto" menu and the enabling rules

void MainWindow::slotFlightDataTypeGroupAction(QAction *action)
{
  // The action's data holds the draw type. It is stored as a setting as well, so that
  // slotShowFlightDataType() has a value to show when no flight is current.
  const int type = action->data().toInt();
  globalSettings->setValue(QStringLiteral("/Flight/DrawType"), type);
  // The choice colours every open flight, those of the groups included.
  for (BaseFlightElement *element : globalMapContents->getFlightList()) {
    if (auto *flight = dynamic_cast<Flight *>(element)) {
      flight->setDrawType(type);
    } else if (auto *group = dynamic_cast<FlightGroup *>(element)) {
      for (Flight *member : group->getFlightList())
        member->setDrawType(type);
    }
  }
  map->slotRedrawFlight();
  slotShowFlightDataType();
}

void MainWindow::slotShowFlightDataType()
{
  // The stored setting is the starting value and stays in force without a current element, for a
  // task and for an empty group. A group shows a colouring only if all its members agree: types 2,
  // 2, 3 clear the flag and no entry is checked, while 2, 2, 2 checks the entry for 2.
  int shown = globalSettings->value(QStringLiteral("/Flight/DrawType"), 0).toInt();
  bool one = true; // a single colouring is shown
  BaseFlightElement *element = globalMapContents->getFlight();
  if (auto *flight = dynamic_cast<Flight *>(element)) {
    shown = flight->getDrawType();
  } else if (auto *group = dynamic_cast<FlightGroup *>(element)) {
    const QList<Flight *> members = group->getFlightList();
    if (!members.isEmpty())
      shown = members.first()->getDrawType();
    for (const Flight *member : members)
      one = one && member->getDrawType() == shown;
  }
  // Values outside 0 to 5 are caught here, so an unknown stored number leaves the entries
  // unchecked and does not cause the warning in selectFlightDataAction().
  if (one && shown >= 0 && shown <= 5) {
    selectFlightDataAction(shown);
    return;
  }
  for (QAction *action : flightDataTypeGroup->actions())
    action->setChecked(false);
}

void MainWindow::selectFlightDataAction(int type)
{
  if (type < 0 || type > 5) {
    qWarning() << "MainWindow::selectFlightDataAction: Unknown identifier" << type;
    return;
  }
  // setChecked() does not emit triggered(), so bringing the entries into line does not count as a
  // choice made by the user.
  for (QAction *action : flightDataTypeGroup->actions())
    action->setChecked(action->data().toInt() == type);
}

void MainWindow::slotViewMapDataUnderMouseCursor(bool on)
{
  showMapDataAction->setChecked(on);
  globalSettings->setValue(QStringLiteral("/MapData/ViewDataUnderMouseCursor"), on);
}

void MainWindow::slotViewWaypointLabels(bool on)
{
  showWaypointLabelsAction->setChecked(on);
  // The setting is written before the redraw, so that a drawing which reads it finds the new
  // value. Without a map only the entry and the setting change.
  globalSettings->setValue(QStringLiteral("/MapData/ViewWaypointLabels"), on);
  if (map)
    map->slotRedrawMap();
}

void MainWindow::slotFlightsMenuAboutToShow()
{
  // The old entries are the window's children: they go with the refill.
  const QList<QAction *> old = flightsMenu->actions();
  flightsMenu->clear();
  qDeleteAll(old);
  const QList<BaseFlightElement *> elements = globalMapContents->getFlightList();
  const int current = globalMapContents->getCurrentFlightIndex();
  for (int i = 0; i < elements.size(); ++i) {
    auto *entry = new QAction(elements.at(i)->getFileName(), this);
    entry->setEnabled(true);
    // The position in getFlightList() is what ties an entry to its flight. It holds only as long
    // as that list stays the same, hence the menu is built anew on every call and not patched.
    entry->setData(i);
    entry->setCheckable(true);
    entry->setChecked(i == current);
    flightsMenu->addAction(entry);
  }
}

void MainWindow::slotModifyMenu()
{
  // Runs once from the constructor and then at each currentFlightChanged. It first derives what
  // depends on the list of open elements, then what depends on the type of the current one.
  const QList<BaseFlightElement *> elements = globalMapContents->getFlightList();
  BaseFlightElement *current = globalMapContents->getFlight();
  const bool open = !elements.isEmpty() && current;
  closeFlightAction->setEnabled(open);
  flightsMenu->setEnabled(open);

  newFlightGroupAction->setEnabled(false);
  // One single flight among the open elements is enough to offer a new group; tasks and existing
  // groups do not count.
  for (BaseFlightElement *element : elements) {
    if (element->getTypeID() == int(MapElementType::Flight)) {
      newFlightGroupAction->setEnabled(true);
      break;
    }
  }

  slotShowFlightDataType();
  // The print and centre entries are switched off before the type is looked at, so the early
  // returns below leave none of them enabled from the previous element.
  for (QAction *action : {printFlightAction, printTaskAction, centerTaskAction, centerFlightAction})
    action->setEnabled(false);
  flightMenu->setEnabled(false);
  if (!current)
    return;
  const int type = current->getTypeID();
  const bool flight = type == int(MapElementType::Flight);
  const bool task = type == int(MapElementType::Task);
  // A group is recoloured, evaluated, animated and stepped as a whole; the
  // QNH, the optimisations and the 3-D view are a single flight's.
  const bool group = type == int(MapElementType::FlightGroup);
  flightMenu->setEnabled(flight || group);
  for (QAction *action : {setQnhAction, optimizeAction, optimizeOlcAction, view3dAction, viewOpenGlAction})
    action->setEnabled(!group);
  // A group stops here: it keeps its menu, but none of the print and centre entries apply to it.
  if (!flight && !task)
    return;
  // An element is either a flight or a task at this point, so exactly one of the two pairs is
  // enabled.
  printFlightAction->setEnabled(flight);
  centerFlightAction->setEnabled(flight);
  printTaskAction->setEnabled(task);
  centerTaskAction->setEnabled(task);
}
