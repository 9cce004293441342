#pragma once

#include "flights/flightpoint.h"

#include <QMainWindow>
#include <QPixmap>
#include <QString>

class HelpWindow;
class QLabel;
class QProgressBar;
class Map;
class MapControlView;
class QAction;
class QCloseEvent;
class QDockWidget;
class QFile;
class QMenu;
class QToolBar;
class QUrl;
class TopoLegend;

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
  void slotSetProgress(int value);
  void slotSetPointInfo(const QPoint &position, const FlightPoint &point);
  void slotSetPointInfo(const QPoint &position);
  void slotElevation(int metres);
  void slotSetWaypointCatalog(const QString &name);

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

  // Opening one file: the task reader or the flight loader, which check the
  // file and report every refusal themselves.
  bool openTaskFile(QFile &file);
  bool openFlightFile(QFile &file);

  // The docks and their panels. A panel whose class is not there yet is an
  // empty placeholder widget.
  QDockWidget *flightDataDock = nullptr;
  QWidget *dataView = nullptr;
  QDockWidget *evaluationDock = nullptr;
  QWidget *evaluationDialog = nullptr;
  QDockWidget *helpDock = nullptr;
  HelpWindow *helpWindow = nullptr;
  QDockWidget *terrainDock = nullptr;
  TopoLegend *topoLegend = nullptr;
  Map *map = nullptr;
  QDockWidget *mapControlDock = nullptr;
  MapControlView *mapControlView = nullptr;
  QDockWidget *objectTreeDock = nullptr;
  QWidget *objectTree = nullptr;
  QDockWidget *waypointsDock = nullptr;
  QWidget *waypointTreeView = nullptr;
  QToolBar *toolBar = nullptr;

  // Menus (owned by the menu bar) and actions (owned by the window).
  QAction *openFlightAction = nullptr;
  QAction *openTaskAction = nullptr;
  QMenu *recentFilesMenu = nullptr;
  QAction *quitAction = nullptr;
  QAction *showStatusBarAction = nullptr;
  QAction *showToolBarAction = nullptr;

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
};

// The one main window; null until its constructor has returned in main.
extern MainWindow *globalMainWindow;
