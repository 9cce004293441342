#pragma once

#include "recorder/recorderbasicdata.h"
#include "recorder/recorderconfigdata.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QString>

#include <memory>
#include <vector>

class FlightRecorderPluginBase;
class FlightTask;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TevraTreeWidget;
class Waypoint;
class WaypointCatalog;
struct RecorderFlightEntry;

// The modal dialog that exchanges data with a flight recorder through a
// driver: the recorder's identity and settings, its flight directory and
// downloads, declarations, tasks and waypoints. One page per subject, chosen
// in the page tree on the left.
//
// The program ships no driver and loads none: the driver pointer stays null
// unless a driver is handed over through attachDriver, and every operation
// that needs one returns at once without it.
//
// The dialog keeps its own copies of the map's waypoints and only pointers
// to the open tasks of the map contents (the dialog is modal, so they stay
// open while it runs). Tasks and catalogues read from a recorder leave the
// dialog through addTask and addCatalog; their receivers take them over.
class RecorderDialog : public QDialog
{
  Q_OBJECT

public:
  explicit RecorderDialog(QWidget *parent = nullptr);
  ~RecorderDialog() override;

  // The one place a driver enters the dialog: the loading step (none is
  // built) and the tests hand one over here. The dialog owns it, adapts the
  // Recorder page to its capabilities and enables the pages.
  void attachDriver(std::unique_ptr<FlightRecorderPluginBase> newDriver);
  FlightRecorderPluginBase *currentDriver() const { return driver.get(); }

  // Install root + "/logger" (the ".desktop" files) and + "/lib".
  static QString getLoggerPath();
  static QString getLibraryPath();

  // 1 serial port and speed, 2 URL; anything else hides all three rows.
  void setupConnectionWidgets(int transferMode);
  void applyCapabilities();

  // The device path of the port box's text: "/dev/" and the text; empty
  // when an edited text would leave "/dev/" (separator or "..").
  QString devicePath() const;
  QString getPortName() const { return portName; }
  QMap<QString, QString> getLibraryNames() const { return libraryNames; }
  QString currentPageKey() const;

  // Reduces a text to one safe file-name component of [A-Za-z0-9_.-].
  static QString safeFileNameComponent(const QString &text);

  // The speeds offered in the speed box: mask, speed and a value for the driver.
  struct SpeedRow
  {
    int mask;
    int speed;
    int driverValue;
  };
  static const SpeedRow speedTable[14];

signals:
  void addCatalog(WaypointCatalog *catalog);
  void addTask(FlightTask *task);

public slots:
  void slotConnectRecorder();
  void slotPageClicked(QTreeWidgetItem *item, int column);
  void slotReadFlightList();
  void slotDownloadFlight();
  void slotWriteDeclaration();
  void slotReadTasks();
  void slotWriteTasks();
  void slotExportDeclaration();
  void slotCloseRecorder();
  void slotReadDatabase();
  void slotWriteConfig();
  void slotReadWaypoints();
  void slotWriteWaypoints();
  void slotDisablePages();
  void slotNewSpeed(int speed);
  void slotEnablePages();

private slots:
  void slotSwitchTask(int index);
  void slotRecorderTypeChanged(const QString &name);

private:
  friend class RecorderBusyGuard;

  void createRecorderPage();
  void createFlightPage();
  void createDeclarationPage();
  void createTaskPage();
  void createWaypointPage();
  void createConfigurationPage();
  void readRecorderTypes();

  int readFlightDirectory();
  void fillTaskList(const QList<FlightTask *> &tasks);
  void fillWaypointList(const std::vector<std::unique_ptr<Waypoint>> &waypoints);
  void fillTaskSelection();
  FlightTask *selectedTask() const;
  void fillDeclaration(struct RecorderDeclaration &declaration) const;
  void sendDeclaration(FlightTask &task, bool toFile);
  QTreeWidgetItem *waypointRow(int index, const Waypoint &point) const;
  void readConfigWidgets();
  void showConfigValues();
  std::uint8_t selectedUnitFlags() const;

  QWidget *addPage(const QString &text, const QString &key, const QString &icon, const QString &objectName);
  TevraTreeWidget *makeListView(const char *name, const QStringList &headers, QWidget *parent);

  // Message boxes through the user interaction seam; the texts are plain
  // (escaped here). failure() appends the driver's error text on a new line.
  QMessageBox::StandardButton box(QMessageBox::Icon icon, const QString &title, const QString &text,
                                  QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
  void failure(const QString &title, const QString &sentence, QMessageBox::Icon icon = QMessageBox::Critical);
  bool askYesNo(const QString &title, const QString &text);

  std::unique_ptr<FlightRecorderPluginBase> driver;
  bool busy = false;

  QMap<QString, QString> libraryNames;
  QString portName;
  std::vector<std::unique_ptr<RecorderFlightEntry>> flightList;
  QList<FlightTask *> taskList;                         // not owned (see addTask)
  std::vector<std::unique_ptr<FlightTask>> unclaimedTasks; // read while nobody received addTask
  std::vector<std::unique_ptr<Waypoint>> waypointList;  // copies of the map's waypoints
  std::vector<std::unique_ptr<Waypoint>> readWaypointsShown; // copies of the last read, for the view
  RecorderBasicData basicData;
  RecorderConfigData configData;
  RecorderConfigData configShown; // the values as the widgets showed them after the read
  bool basicDataRead = false;
  bool configRead = false;

  QGridLayout *grid = nullptr;
  QTreeWidget *pageTree = nullptr;
  QWidget *activePage = nullptr;
  QLabel *statusLabel = nullptr;
  QPushButton *closeButton = nullptr;

  QWidget *recorderPage = nullptr;
  QWidget *flightPage = nullptr;
  QWidget *declarationPage = nullptr;
  QWidget *taskPage = nullptr;
  QWidget *waypointPage = nullptr;
  QWidget *configPage = nullptr;

  // Recorder page
  QComboBox *selectType = nullptr;
  QLabel *selectPortLabel = nullptr;
  QComboBox *selectPort = nullptr;
  QLabel *selectSpeedLabel = nullptr;
  QComboBox *selectSpeed = nullptr;
  QLabel *selectUrlLabel = nullptr;
  QLineEdit *selectUrl = nullptr;
  QPushButton *cmdConnect = nullptr;
  QLabel *apiId = nullptr;
  QLabel *serialNo = nullptr;
  QLabel *recType = nullptr;
  QLabel *devId = nullptr;
  QLabel *swVersion = nullptr;
  QLineEdit *pilotName = nullptr;
  QLineEdit *copilotName = nullptr;
  QLineEdit *gliderId = nullptr;
  QLineEdit *gliderType = nullptr;
  QLineEdit *compId = nullptr;
  QPushButton *cmdUploadBasicConfig = nullptr;
  QList<QWidget *> identityRows[9]; // label and value of each identity row

  // Flights page
  TevraTreeWidget *flightListView = nullptr;
  QCheckBox *useLongNames = nullptr;
  QCheckBox *useFastDownload = nullptr;
  QPushButton *cmdLoadList = nullptr;
  QPushButton *cmdSaveFlight = nullptr;

  // Declaration page
  QComboBox *taskSelection = nullptr;
  TevraTreeWidget *declarationList = nullptr;
  QLineEdit *decPilot = nullptr;
  QLineEdit *decCopilot = nullptr;
  QLineEdit *decGliderId = nullptr;
  QComboBox *decGliderType = nullptr;
  QLineEdit *decCompId = nullptr;
  QLineEdit *decCompClass = nullptr;
  QPushButton *cmdWriteDeclaration = nullptr;
  QPushButton *cmdExportDeclaration = nullptr;

  // Tasks page
  TevraTreeWidget *taskListView = nullptr;
  QPushButton *cmdWriteTasks = nullptr;
  QPushButton *cmdReadTasks = nullptr;
  QLabel *lblTaskList = nullptr;

  // Waypoints page
  TevraTreeWidget *waypointListView = nullptr;
  QPushButton *cmdWriteWaypoints = nullptr;
  QPushButton *cmdReadWaypoints = nullptr;
  QLabel *lblWpList = nullptr;

  // Configuration page
  struct ConfigSpin
  {
    std::int32_t RecorderConfigData::*field;
    QSpinBox *spin;
  };
  QList<ConfigSpin> configSpins;
  QCheckBox *sinkTone = nullptr;
  QButtonGroup *unitGroups[6] = {}; // Altitude, Vario, Speed, QNH, Temp., Distance
  QPushButton *cmdUploadConfig = nullptr;

  int colNo = 0, colName = 1, colLat = 2, colLon = 3, colSpare = 4;
  int taskColNo = 0, taskColName = 1, taskColDesc = 2, taskColDist = 3, taskColTotal = 4, taskColSpare = 5;
};
