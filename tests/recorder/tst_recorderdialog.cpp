/*
 * Exercises the recorder dialog from the outside: each test prepares settings, map contents or
 * ".desktop" files, calls the dialog's slots directly, and checks widgets, message boxes and the
 * calls that reached the fake driver. The usual path is init(), then open() to build a dialog with
 * a FakeRecorder attached, then the slot under test. Message boxes and file choices are answered
 * from queues in the scripted user interaction, which also records what was asked. Settings and
 * map contents have to be in place before the dialog is built, since it picks up much of its state
 * then. Tests with a _data() function run once for each row.
 */
#include "fakerecorder.h"
#include "testenv.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "mapdata/mapcontents.h"
#include "recorder/recorderdialog.h"
#include "waypoints/waypointcatalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// The default position is shared by all points made by name alone. Tests that need distinct places
// pass their own latitude.
Waypoint point(const QString &name, int lat = 30000000, int lon = 6000000)
{
  return Waypoint(name, WGSPoint(lat, lon));
}

// Each point is moved by 60000 in both coordinates from the one before, so no two neighbours
// coincide: the first lies at 30060000, the second at 30120000. The raw pointers go straight into
// a FlightTask.
QList<Waypoint *> points(const QStringList &names)
{
  QList<Waypoint *> list;
  int offset = 0;
  for (const QString &name : names)
  {
    offset += 60000;
    list.append(new Waypoint(point(name, 30000000 + offset, 6000000 + offset)));
  }
  return list;
}

// Reduces the recorded boxes to their titles in order of appearance, so one comparison checks both
// which boxes came and how many.
QStringList titles(const ScriptedUserInteraction *ui)
{
  QStringList list;
  for (const auto &asked : ui->asked)
    list << asked.title;
  return list;
}

} // namespace

class TestRecorderDialog : public QObject
{
  Q_OBJECT

  ScriptedUserInteraction *ui = nullptr;
  // globalMapContents points at this object between init() and cleanup(). It is built anew for
  // every test, so tasks and waypoints do not carry over.
  std::unique_ptr<MapContents> contents;
  QString root;

  // A dialog over the map contents with a fake driver attached.
  std::unique_ptr<RecorderDialog> open(FakeRecorder *&fake, const RecorderCapabilities &caps = everything())
  {
    // The dialog is built before the driver is attached, so its constructor runs with no driver
    // present.
    auto dialog = std::make_unique<RecorderDialog>();
    // The unique_ptr owns the dialog. With the attribute left on, closing the window would delete
    // it a second time.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto driver = std::make_unique<FakeRecorder>();
    driver->capabilities = caps;
    // The raw pointer is taken before the move, which leaves driver empty. It is valid only as
    // long as the dialog keeps the driver.
    fake = driver.get();
    dialog->attachDriver(std::move(driver));
    // Without ".desktop" files the constructor already shows a box. Clearing the record here lets
    // tests count just the boxes their own steps cause.
    ui->asked.clear();
    return dialog;
  }

  // A recorder that offers nearly everything, with small limits of 5 tasks and 10 points per task
  // that a test can exceed cheaply. Tests change single fields of the returned copy.
  static RecorderCapabilities everything()
  {
    RecorderCapabilities caps;
    caps.maxTasks = 5;
    caps.maxWaypoints = 100;
    caps.maxWaypointsPerTask = 10;
    caps.canReadWaypoints = caps.canWriteWaypoints = caps.canReadFlightList = caps.canFastDownload = true;
    caps.canReadTasks = caps.canWriteTasks = caps.canExportDeclaration = caps.canWriteDeclaration = true;
    caps.showPilotName = caps.showCopilotName = caps.showSerialNumber = caps.showGliderId = true;
    caps.showGliderType = caps.showCompetitionId = caps.showRecorderType = true;
    caps.settingFlag1 = caps.settingFlag5 = true;
    return caps;
  }

  // Puts a recorder description below the install root that init() stores in the settings. It has
  // to be called before the dialog is constructed. A failing QVERIFY leaves only this helper, not
  // the calling test.
  void writeDesktop(const QString &file, const QByteArray &text)
  {
    QDir().mkpath(root + "/logger");
    QFile out(root + "/logger/" + file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
  }

  // Finds a widget by its object name, so these names are part of what the tests rely on. A
  // missing one aborts the whole run through qFatal and names the widget, instead of crashing
  // later on a null pointer.
  template <class T> static T *child(QObject &dialog, const QString &name)
  {
    T *found = dialog.findChild<T *>(name);
    if (found == nullptr)
      qFatal("no child %s", qPrintable(name));
    return found;
  }

private slots:
  // The settings are emptied because dialogs store their own on closing, and a former test would
  // otherwise influence the next. The install root is emptied too, so each test starts with no
  // recorder types.
  void init()
  {
    ui = ScriptedUserInteraction::installNew();
    root = TestEnv::home() + "/install";
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    globalSettings->clear();
    globalSettings->setValue("/Path/InstallRoot", root);
    globalSettings->setValue("/Path/DefaultFlightDirectory", TestEnv::home() + "/flights");
    QDir().mkpath(TestEnv::home() + "/flights");
    contents = std::make_unique<MapContents>();
    globalMapContents = contents.get();
  }

  // Dialogs are locals of the test functions and are gone by now. The global pointer is reset
  // before the contents are destroyed, so it does not dangle in between.
  void cleanup()
  {
    globalMapContents = nullptr;
    contents.reset();
    UserInteraction::install(nullptr);
  }

  // Without ".desktop" files the box comes once, during construction, and
  // the stored connection settings still apply.
  void noRecordersInstalled()
  {
    // The stored port is an index into the port box, not a device name: 4 has to select "ttyUSB0"
    // below.
    globalSettings->setValue("/RecorderDialog/Port", 4);
    globalSettings->setValue("/RecorderDialog/URL", "http://127.0.0.1:1/");
    RecorderDialog dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(titles(ui), QStringList{"No recorders installed!"});
    QCOMPARE(child<QComboBox>(dialog, "selectType")->count(), 0);
    QCOMPARE(child<QComboBox>(dialog, "selectPort")->currentText(), QString("ttyUSB0"));
    QCOMPARE(child<QLineEdit>(dialog, "selectUrl")->text(), QString("http://127.0.0.1:1/"));
    QVERIFY(dialog.currentDriver() == nullptr);
    QVERIFY(!child<QWidget>(dialog, "FlightPage")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "cmdConnect")->isEnabled());
  }

  // Covers parsing and duplicates. Two files name "Zeta": the box keeps both entries, while the
  // map from name to library holds one, and the later file c wins with libzeta2.so. File d shows
  // that the order of the keys does not matter.
  void desktopFiles()
  {
    writeDesktop("a.desktop", "Name=Zeta\nLibName=libzeta.so\n");
    writeDesktop("b.desktop", "Name=Alpha\n Name=Ignored\nName[de]=Nein\n"); // no library: skipped
    writeDesktop("c.desktop", "Name=Zeta\nLibName=libzeta2.so\n");
    writeDesktop("d.desktop", "LibName=libbeta.so\nName=Beta\n");
    RecorderDialog dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(ui->asked.isEmpty());
    auto *types = child<QComboBox>(dialog, "selectType");
    QStringList entries;
    for (int i = 0; i < types->count(); ++i)
      entries << types->itemText(i);
    QCOMPARE(entries, QStringList({"Beta", "Zeta", "Zeta"}));
    QCOMPARE(dialog.getLibraryNames().value("Zeta"), QString("libzeta2.so"));
    QVERIFY(!dialog.getLibraryNames().contains("Alpha"));
    // The first type found in file order, not the first after sorting.
    QCOMPARE(types->currentText(), QString("Zeta"));
  }

  void settingsStoredOnClose()
  {
    writeDesktop("a.desktop", "Name=Zeta\nLibName=libzeta.so\n");
    {
      // The inner block ends the dialog's life before the settings are read, as storing them is
      // part of its closing.
      RecorderDialog dialog;
      dialog.setAttribute(Qt::WA_DeleteOnClose, false);
      child<QComboBox>(dialog, "selectPort")->setCurrentIndex(3);
      child<QLineEdit>(dialog, "selectUrl")->setText("host:4353");
    }
    QCOMPARE(globalSettings->value("/RecorderDialog/Name").toString(), QString("Zeta"));
    QCOMPARE(globalSettings->value("/RecorderDialog/Port").toInt(), 3);
    QCOMPARE(globalSettings->value("/RecorderDialog/Baud").toInt(), -1); // speed box empty without a driver
    QCOMPARE(globalSettings->value("/RecorderDialog/URL").toString(), QString("host:4353"));
    QVERIFY(!globalSettings->value("/RecorderDialog/Geometry").toByteArray().isEmpty());
  }

  // The connection is closed only when open, and the driver is deleted.
  void closingDeletesTheDriver_data()
  {
    QTest::addColumn<bool>("connected");
    QTest::newRow("connected") << true;
    QTest::newRow("not connected") << false;
  }

  // The driver is watched through a QPointer, which turns null once the object is deleted; the raw
  // pointer must not be used after the slot. The log is destroyed before the dialog at the end of
  // the test, which works because the driver that writes to it is gone by then.
  void closingDeletesTheDriver()
  {
    QFETCH(bool, connected);
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    QPointer<FakeRecorder> watch(fake);
    QStringList log;
    fake->closeLog = &log;
    fake->isConnected = connected;
    dialog->slotCloseRecorder();
    QVERIFY(watch.isNull());
    QVERIFY(dialog->currentDriver() == nullptr);
    // Without a connection the driver is deleted but closeRecorder is not called, so the log stays
    // empty.
    QCOMPARE(log, connected ? QStringList{"closeRecorder"} : QStringList());
  }

  // The flags column holds words that the test looks up with contains(), so no word may be part of
  // another. The enabled column lists the widgets expected to be usable; all others in the test's
  // list must be disabled.
  void pageEnabling_data()
  {
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("no capability") << true << "" << QStringList();
    QTest::newRow("flight list") << true << "flights" << QStringList{"FlightPage"};
    QTest::newRow("waypoints read") << true << "wpread" << QStringList{"WaypointsPage", "cmdReadWaypoints"};
    QTest::newRow("tasks write") << true << "taskwrite" << QStringList{"TaskPage", "cmdWriteTasks"};
    QTest::newRow("declaration") << true << "declare"
                                 << QStringList{"DeclarationPage", "cmdWriteDeclaration"};
    QTest::newRow("setting 6") << true << "setting6" << QStringList{"ConfigurationPage"};
    // Flag 1 alone does not open the configuration page, whereas flag 6 in the row above does.
    QTest::newRow("setting 1 only") << true << "setting1" << QStringList();
    // Exporting a declaration is expected to work without a connection. The last row shows that
    // the other capabilities do not.
    QTest::newRow("export, disconnected") << false << "export"
                                          << QStringList{"DeclarationPage", "cmdExportDeclaration"};
    QTest::newRow("all, disconnected") << false << "flights wpread taskwrite declare setting6" << QStringList();
  }

  void pageEnabling()
  {
    QFETCH(bool, connected);
    QFETCH(QString, flags);
    QFETCH(QStringList, enabled);
    // One planned task exists in every row, so differences between the rows come from the
    // capabilities and the connection alone.
    contents->slotAppendTask(new FlightTask(points({"A", "B"}), false, "T1"));
    RecorderCapabilities caps;
    caps.canReadFlightList = flags.contains("flights");
    caps.canReadWaypoints = flags.contains("wpread");
    caps.canWriteTasks = flags.contains("taskwrite");
    caps.canWriteDeclaration = flags.contains("declare");
    caps.canExportDeclaration = flags.contains("export");
    caps.settingFlag6 = flags.contains("setting6");
    caps.settingFlag1 = flags.contains("setting1");
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake, caps);
    // The connection state is changed behind the dialog's back, after attaching, so
    // slotEnablePages() has to be called to evaluate it again.
    fake->isConnected = connected;
    dialog->slotEnablePages();
    const QStringList all{"FlightPage",    "WaypointsPage",     "cmdReadWaypoints",   "cmdWriteWaypoints",
                          "TaskPage",      "cmdWriteTasks",     "cmdReadTasks",       "DeclarationPage",
                          "cmdWriteDeclaration", "cmdExportDeclaration", "ConfigurationPage"};
    // Both directions are checked: a widget enabled without being expected fails just like a
    // missing one. QVERIFY2 prints the name, as the loop hides which one it was.
    for (const QString &name : all)
      QVERIFY2(child<QWidget>(*dialog, name)->isEnabled() == enabled.contains(name), qPrintable(name));
    // The page for choosing and connecting a recorder stays usable in every row; otherwise a
    // disconnected user could not connect.
    QVERIFY(child<QWidget>(*dialog, "RecorderPage")->isEnabled());
  }

  // An empty path means the port was refused. A slash alone is no reason for that: "usb/tts/0" is
  // accepted as a listed entry, but the typed "shm/x" is not, although it would also lie below
  // /dev.
  void portStaysBelowDev_data()
  {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("path");
    QTest::newRow("entry") << "ttyUSB0" << "/dev/ttyUSB0";
    QTest::newRow("entry with folder") << "usb/tts/0" << "/dev/usb/tts/0";
    QTest::newRow("typed device") << "ttyACM0" << "/dev/ttyACM0";
    QTest::newRow("parent folder") << "../etc/passwd" << "";
    QTest::newRow("dots") << ".." << "";
    QTest::newRow("typed folder") << "shm/x" << "";
    QTest::newRow("empty") << "" << "";
  }

  void portStaysBelowDev()
  {
    QFETCH(QString, port);
    QFETCH(QString, path);
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    auto *box = child<QComboBox>(*dialog, "selectPort");
    // setEditText() stands for typing into the box, so names that are not among its entries can be
    // tried.
    box->setEditText(port);
    dialog->slotConnectRecorder();
    QCOMPARE(dialog->getPortName(), path);
    // A refused port brings exactly one box, an accepted one none.
    QCOMPARE(ui->asked.size(), path.isEmpty() ? 1 : 0);
  }

  // Slashes, blanks and non-ASCII letters each become an underscore, and leading dots are dropped.
  // So "../../.bashrc" first turns into ".._.._.bashrc" and then into "_.._.bashrc". A name made
  // of dots alone ends up empty, which callers have to expect.
  void safeFileName_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "45CX1231.IGC" << "45CX1231.IGC";
    QTest::newRow("path") << "../../.bashrc" << "_.._.bashrc";
    QTest::newRow("blank and slash") << "2014-05-03 a/b.igc" << "2014-05-03_a_b.igc";
    QTest::newRow("umlaut") << QString::fromUtf8("Mü.igc") << "M_.igc";
    QTest::newRow("dots only") << ".." << "";
  }

  void safeFileName()
  {
    QFETCH(QString, text);
    QFETCH(QString, safe);
    QCOMPARE(RecorderDialog::safeFileNameComponent(text), safe);
  }

  // The secure argument is 0 only if the driver offers the fast download and the user ticked it;
  // in the other rows it is 1.
  void flightListAndDownload_data()
  {
    QTest::addColumn<bool>("fastOffered");
    QTest::addColumn<bool>("fastTicked");
    QTest::addColumn<int>("secure");
    QTest::newRow("fast") << true << true << 0;
    QTest::newRow("not ticked") << true << false << 1;
    QTest::newRow("ticked but not offered") << false << true << 1;
  }

  // Follows one flight from the driver's list through the tree view to the saved file, checking
  // the displayed texts, the suggested file name and the arguments the driver gets.
  void flightListAndDownload()
  {
    QFETCH(bool, fastOffered);
    QFETCH(bool, fastTicked);
    QFETCH(int, secure);
    RecorderCapabilities caps = everything();
    caps.canFastDownload = fastOffered;
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake, caps);
    RecorderFlightEntry first;
    first.pilotName = "Pilot";
    first.shortFileName = "45cx1231.igc";
    first.longFileName = "2014-05-03-xxx-ab/../../evil.igc";
    // The fields follow struct tm: years count from 1900 and months from 0, so 114, 4 and 3 mean
    // 2014-05-03. The seconds are set to 59 to show that 09:05:59 is cut to "09:05", not rounded
    // up.
    first.firstTime.tm_year = 114;
    first.firstTime.tm_mon = 4;
    first.firstTime.tm_mday = 3;
    first.firstTime.tm_hour = 9;
    first.firstTime.tm_min = 5;
    first.firstTime.tm_sec = 59;
    // 25 hours are more than a day, and the row shows them as "01:00": the display wraps at 24
    // hours.
    first.duration = 25 * 3600;
    // The copy is taken before the first flight gets its plain name, so the second one keeps the
    // name with the folder parts.
    RecorderFlightEntry second = first;
    first.longFileName = "first.igc";
    fake->flights = {first, second};

    dialog->slotReadFlightList();
    QVERIFY(ui->asked.isEmpty());
    auto *view = child<QTreeWidget>(*dialog, "RecorderDialog-FlightList");
    QCOMPARE(view->topLevelItemCount(), 2);
    // The view sorts its rows; the row of the second flight says "2".
    QTreeWidgetItem *row = view->findItems("2", Qt::MatchExactly, 0).value(0);
    QVERIFY(row != nullptr);
    QCOMPARE(row->text(1), QString("2014-05-03"));
    QCOMPARE(row->text(4), QString("09:05"));
    QCOMPARE(row->text(6), QString("01:00"));

    child<QCheckBox>(*dialog, "useFastDownload")->setChecked(fastTicked);
    child<QCheckBox>(*dialog, "useLongNames")->setChecked(true);
    view->setCurrentItem(row);
    const QString target = TestEnv::home() + "/flights/chosen.igc";
    // Queues the user's choice for the save dialog. It differs from the suggested name, so the
    // checks below can tell the two apart.
    ui->paths << target;
    dialog->slotDownloadFlight();
    // The suggestion is the long name in upper case with its slashes replaced, so it remains a
    // single file in the flight directory. Here "/../../evil.igc" becomes "_.._.._EVIL.IGC".
    QCOMPARE(ui->saveStarts,
             QStringList{TestEnv::home() + "/flights/2014-05-03-XXX-AB_.._.._EVIL.IGC"});
    // The driver counts flights from 0, the view from 1, so row "2" is index 1. It has to be the
    // flight's own index and not its position in the sorted view.
    QCOMPARE(fake->downloadIndex, 1);
    QCOMPARE(fake->downloadSecure, secure);
    QCOMPARE(fake->downloadPath, target);
    QVERIFY(QFile::exists(target));
    QCOMPARE(titles(ui), QStringList{"Flight download finished"});
    // The pages are disabled while a driver call runs and must be usable again afterwards.
    QVERIFY(child<QWidget>(*dialog, "FlightPage")->isEnabled());
  }

  // The left column says how many entries the driver has already appended when it fails. An empty
  // list with a good result is reported as well, but under a title of its own.
  void flightListErrors_data()
  {
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("left");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("failure") << 0 << 0 << QStringList{"Library Error"};
    QTest::newRow("failure with entries left") << -1 << 1 << QStringList{"Library Error"};
    QTest::newRow("empty") << 1 << 0 << QStringList{"Download result"};
  }

  void flightListErrors()
  {
    QFETCH(int, result);
    QFETCH(int, left);
    QFETCH(QStringList, boxes);
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    fake->result = result;
    fake->flightsLeftOnFailure = left;
    fake->flights = {RecorderFlightEntry()};
    if (result == 1)
      fake->flights.clear();
    // The box text contains a <br>, so it is treated as rich text and the driver's own characters
    // have to be escaped to appear literally.
    fake->failText = "<b>port</b> & busy";
    dialog->slotReadFlightList();
    QCOMPARE(titles(ui), boxes);
    if (result < 1)
      QCOMPARE(ui->asked.first().text, QString("Cannot read flights from recorder.<br>&lt;b&gt;port&lt;/b&gt; &amp; busy"));
    // Entries from a failed read must not reach the view, even if the driver left some in the
    // list.
    QCOMPARE(child<QTreeWidget>(*dialog, "RecorderDialog-FlightList")->topLevelItemCount(), 0);
  }

  // The list is read successfully first, because the download works on the current row. The error
  // is set only after that. Afterwards lastError() is empty, so an old message cannot turn up with
  // a later failure.
  void downloadFailureShowsDriverText()
  {
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    fake->flights = {RecorderFlightEntry()};
    dialog->slotReadFlightList();
    auto *view = child<QTreeWidget>(*dialog, "RecorderDialog-FlightList");
    view->setCurrentItem(view->topLevelItem(0));
    fake->downloadResult = 0;
    fake->failText = "cable <pulled>";
    ui->paths << TestEnv::home() + "/flights/x.igc";
    dialog->slotDownloadFlight();
    QCOMPARE(ui->asked.last().text, QString("Cannot download flight from recorder.<br>cable &lt;pulled&gt;"));
    QVERIFY(fake->lastError().isEmpty()); // fetched once
  }

  // A driver call is not re-entered from inside, and a driver that drops its
  // connection during a call leaves the pages disabled.
  void busyAndDisconnect()
  {
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    RecorderDialog *raw = dialog.get();
    fake->flights = {RecorderFlightEntry()};
    // Runs in the middle of the driver call. The nested slots must return without reaching the
    // driver, and the dropped connection must be noticed once the outer call ends. A failing
    // QVERIFY leaves just the lambda and skips its remaining steps.
    fake->duringCall = [raw, fake] {
      QVERIFY(!raw->findChild<QWidget *>("FlightPage")->isEnabled());
      raw->slotReadFlightList();
      raw->slotReadWaypoints();
      fake->isConnected = false;
    };
    dialog->slotReadFlightList();
    // A single entry proves that neither nested slot got through: a second getFlightDir or a
    // readWaypoints would be listed here.
    QCOMPARE(fake->calls, QStringList{"getFlightDir"});
    QVERIFY(!child<QWidget>(*dialog, "FlightPage")->isEnabled());
    QVERIFY(!child<QWidget>(*dialog, "WaypointsPage")->isEnabled());
    QVERIFY(child<QWidget>(*dialog, "RecorderPage")->isEnabled());
  }

  void declaration()
  {
    // The tasks and the pilot's name are stored before open(), because the dialog fills its
    // declaration page from them while it is set up.
    contents->slotAppendTask(new FlightTask(points({"Start", "TP1", "TP2", "Goal"}), false, "Task A"));
    contents->slotAppendTask(new FlightTask(points({"S", "G"}), false, "Task B"));
    globalSettings->setValue("/PersonalData/PilotName", "Hanna");
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    QCOMPARE(child<QComboBox>(*dialog, "taskSelection")->count(), 2);
    QCOMPARE(child<QTreeWidget>(*dialog, "RecorderDialog-DeclarationList")->topLevelItemCount(), 4);
    auto *gliders = child<QComboBox>(*dialog, "decGliderType");
    // The number is tied to the built-in list of glider types and has to change with it. "EOF"
    // must not appear as a type to choose.
    QCOMPARE(gliders->count(), 309);
    QCOMPARE(gliders->findText("EOF"), -1);
    QCOMPARE(child<QLineEdit>(*dialog, "decPilot")->text(), QString("Hanna"));

    child<QComboBox>(*dialog, "taskSelection")->setCurrentIndex(1);
    // The box is editable, and a type missing from the list has to reach the driver as typed.
    gliders->setEditText("My Own Type");
    dialog->slotWriteDeclaration();
    QCOMPARE(fake->declarationTask, QString("Task B"));
    QCOMPARE(fake->declarationPoints, QStringList({"S", "G"}));
    QCOMPARE(fake->declaration.pilotName, QString("Hanna"));
    QCOMPARE(fake->declaration.gliderType, QString("My Own Type"));
    QCOMPARE(titles(ui), QStringList{"Declaration upload"});
    QCOMPARE(ui->asked.last().icon, QMessageBox::Information);

    // Export to a file: the required fields first, then the driver.
    ui->asked.clear();
    // The pilot is already filled in from the settings, so the glider id is the first missing
    // field reported. The driver is not called until the required fields are complete.
    dialog->slotExportDeclaration();
    QCOMPARE(ui->asked.last().title, QString("Required"));
    QCOMPARE(ui->asked.last().text, QString("Glider Id"));
    QCOMPARE(fake->calls.count("exportDeclaration"), 0);
    child<QLineEdit>(*dialog, "decGliderId")->setText("D-1234");
    child<QLineEdit>(*dialog, "decCompId")->setText("XY");
    child<QLineEdit>(*dialog, "decCompClass")->setText("Club");
    dialog->slotExportDeclaration();
    QCOMPARE(fake->calls.count("exportDeclaration"), 1);
    // The class was entered after the first upload, so this shows that the declaration is
    // collected from the fields anew for each call.
    QCOMPARE(fake->declaration.competitionClass, QString("Club"));
    QCOMPARE(ui->asked.last().title, QString("Declaration export"));
  }

  // The result -2 has its own message and the driver's text "x" is not shown. For 0 and -1 the
  // text is added after a <br>, in escaped form, and without a text the <br> is left out too.
  void declarationErrors_data()
  {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("not implemented") << -2 << "x" << "Declaration upload" << "Function not implemented";
    QTest::newRow("failure, no text") << 0 << "" << "Library Error" << "Cannot write declaration to recorder.";
    QTest::newRow("failure, text") << -1 << "a<b" << "Library Error"
                                   << "Cannot write declaration to recorder.<br>a&lt;b";
  }

  void declarationErrors()
  {
    QFETCH(int, result);
    QFETCH(QString, error);
    QFETCH(QString, title);
    QFETCH(QString, text);
    contents->slotAppendTask(new FlightTask(points({"S", "G"}), false, "T"));
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    fake->declarationResult = result;
    fake->failText = error;
    dialog->slotWriteDeclaration();
    QCOMPARE(ui->asked.size(), 1);
    QCOMPARE(ui->asked.last().title, title);
    QCOMPARE(ui->asked.last().text, text);
  }

  // The two actions differ here: writing returns silently, while exporting tells the user that no
  // task is selected. Neither may call the driver with an empty declaration.
  void declarationWithoutTask()
  {
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    dialog->slotWriteDeclaration();
    QVERIFY(ui->asked.isEmpty());
    dialog->slotExportDeclaration();
    QCOMPARE(titles(ui), QStringList{"Declaration export"});
    QCOMPARE(ui->asked.last().text, QString("No Task selected"));
    QVERIFY(fake->calls.isEmpty());
  }

  // A sent value of -1 means that the driver must not be called. The answers are used in the order
  // of the questions: first about tasks with too many points, then about too many tasks.
  void taskUploadLimits_data()
  {
    QTest::addColumn<int>("maxTasks");
    QTest::addColumn<int>("maxPoints");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("sent");
    using B = QMessageBox;
    // A limit of 0 is treated as an error and not as "unlimited", so no question is asked.
    QTest::newRow("no task limit") << 0 << 10 << QList<B::StandardButton>{} << QStringList{"Library Error"} << -1;
    QTest::newRow("no point limit") << 5 << 0 << QList<B::StandardButton>{} << QStringList{"Library Error"} << -1;
    QTest::newRow("yes, yes") << 5 << 10 << QList<B::StandardButton>{B::Yes, B::Yes}
                              << QStringList{"Recorder Warning", "Recorder Warning", "Task upload"} << 5;
    // A "no" to the first question ends the upload, and the second one is not asked.
    QTest::newRow("points: no") << 5 << 10 << QList<B::StandardButton>{B::No} << QStringList{"Recorder Warning"}
                                << -1;
    QTest::newRow("tasks: no") << 5 << 10 << QList<B::StandardButton>{B::Yes, B::No}
                               << QStringList{"Recorder Warning", "Recorder Warning"} << -1;
    // The limits equal what is planned, 7 tasks and 12 points, so reaching a limit exactly brings
    // no warning.
    QTest::newRow("within limits") << 7 << 12 << QList<B::StandardButton>{} << QStringList{"Task upload"} << 7;
  }

  // Seven planned tasks, the first with 12 points.
  void taskUploadLimits()
  {
    QFETCH(int, maxTasks);
    QFETCH(int, maxPoints);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(int, sent);
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
      twelve << QString("P%1").arg(i);
    contents->slotAppendTask(new FlightTask(points(twelve), false, "Long"));
    for (int t = 2; t <= 7; ++t)
      contents->slotAppendTask(new FlightTask(points({"A", "B", "C"}), false, QString("T%1").arg(t)));
    RecorderCapabilities caps = everything();
    caps.maxTasks = maxTasks;
    caps.maxWaypointsPerTask = maxPoints;
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake, caps);
    ui->answers = answers;
    dialog->slotWriteTasks();
    QCOMPARE(titles(ui), boxes);
    QCOMPARE(fake->calls.count("writeTasks"), sent < 0 ? 0 : 1);
    if (sent > 0) {
      QCOMPARE(fake->tasksWritten.size(), sent);
      // The long task is cut at its end: with a limit of 10 the driver gets P1 to P10, in their
      // planned order.
      QCOMPARE(fake->tasksWritten.first(), twelve.mid(0, maxPoints));
      QCOMPARE(ui->asked.last().text, QString("%1 tasks were uploaded to the recorder.").arg(sent));
    }
    // The user has to learn which task would be shortened, so the question names it.
    if (boxes.first() == "Recorder Warning")
      QVERIFY(ui->asked.first().text.contains("Long"));
    // The planned tasks keep every point.
    auto *first = static_cast<FlightTask *>(contents->getFlightList().first());
    QCOMPARE(first->waypoints().size(), 12);
  }

  // The planned task and both recorder tasks share the name "Same". The new ones must be renamed
  // against the map's tasks and against each other, or they could not be told apart by name.
  void taskRead()
  {
    contents->slotAppendTask(new FlightTask(points({"A", "B"}), false, "Same"));
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    fake->tasksOnRecorder = {{point("X"), point("Y", 30600000)}, {point("U"), point("V", 30600000)}};
    fake->taskNames = {"Same", "Same"};
    QList<FlightTask *> added;
    // Slots connected directly run in the order of connection, so the map contents have taken a
    // task before the second slot notes its pointer.
    connect(dialog.get(), &RecorderDialog::addTask, contents.get(), &MapContents::slotAppendTask);
    connect(dialog.get(), &RecorderDialog::addTask, this, [&added](FlightTask *task) { added << task; });
    dialog->slotReadTasks();
    QCOMPARE(fake->inputTasksOnRead, 0); // a fresh list, never the map's tasks
    QCOMPARE(added.size(), 2);
    QVERIFY(added.at(0)->getFileName() != "Same");
    QVERIFY(added.at(0)->getFileName() != added.at(1)->getFileName());
    // One planned task plus two from the recorder.
    QCOMPARE(contents->getFlightList().size(), 3);
    QCOMPARE(child<QLabel>(*dialog, "lblTaskList")->text(), QString("Recorder Tasks"));
    QCOMPARE(ui->asked.last().text, QString("2 task(s) are downloaded from the recorder."));
    // The declaration's choice now names the recorder's tasks.
    auto *selection = child<QComboBox>(*dialog, "taskSelection");
    QCOMPARE(selection->count(), 2);
    // The blank after the name makes this a match of the full name; without it a longer name with
    // the same beginning would pass too.
    QVERIFY(selection->itemText(0).startsWith(added.at(0)->getFileName() + " "));
    // No index is set here, so the first entry is the current one, and the declaration must use
    // the recorder's task under its new name.
    dialog->slotWriteDeclaration();
    QCOMPARE(fake->declarationTask, added.at(0)->getFileName());
  }

  // The fake appends its task before it reports the failure. No addTask signal may follow, so the
  // dialog has to drop what a failed read left behind. With no failText set, the message ends
  // without a <br>.
  void taskReadFailure()
  {
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    fake->tasksOnRecorder = {{point("X")}};
    fake->result = 0;
    int added = 0;
    connect(dialog.get(), &RecorderDialog::addTask, this, [&added](FlightTask *) { ++added; });
    dialog->slotReadTasks();
    QCOMPARE(added, 0);
    QCOMPARE(ui->asked.last().text, QString("Cannot read tasks from recorder."));
  }

  // Each upload starts with a question, and a second one follows when the 130 waypoints exceed the
  // limit. A limit of 0 is reported as an error after the first "yes". As above, -1 stands for no
  // driver call.
  void waypointUpload_data()
  {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("sent");
    using B = QMessageBox;
    QTest::newRow("question no") << 100 << QList<B::StandardButton>{B::No} << QStringList{"Waypoints upload"} << -1;
    QTest::newRow("no limit") << 0 << QList<B::StandardButton>{B::Yes}
                              << QStringList{"Waypoints upload", "Library Error"} << -1;
    QTest::newRow("limit, yes") << 100 << QList<B::StandardButton>{B::Yes, B::Yes}
                                << QStringList{"Waypoints upload", "Recorder Warning", "Waypoints upload"} << 100;
    QTest::newRow("limit, no") << 100 << QList<B::StandardButton>{B::Yes, B::No}
                               << QStringList{"Waypoints upload", "Recorder Warning"} << -1;
    // The limit is exactly the number of waypoints, so nothing is cut and no warning appears.
    QTest::newRow("within") << 130 << QList<B::StandardButton>{B::Yes}
                            << QStringList{"Waypoints upload", "Waypoints upload"} << 130;
  }

  void waypointUpload()
  {
    QFETCH(int, limit);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(int, sent);
    // The names run downwards from "W129" to "W000", padded to three digits, so sorting by name
    // would change the order and be noticed as well.
    QStringList names;
    // Allocated in an order unlike the list's, so an order by address shows.
    for (int i = 0; i < 130; ++i)
      names << QString("W%1").arg(129 - i, 3, 10, QChar('0'));
    for (const QString &name : names)
      contents->mapWaypointList.append(new Waypoint(point(name)));
    RecorderCapabilities caps = everything();
    caps.maxWaypoints = limit;
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake, caps);
    ui->answers = answers;
    dialog->slotWriteWaypoints();
    QCOMPARE(titles(ui), boxes);
    if (sent < 0) {
      QCOMPARE(fake->calls.count("writeWaypoints"), 0);
      return;
    }
    // With a limit of 100 the first hundred are sent, which are W129 to W030.
    QCOMPARE(fake->waypointsWritten, names.mid(0, sent)); // the catalogue's order
    QCOMPARE(ui->asked.last().text, QString("%1 waypoints have been uploaded to the recorder.").arg(sent));
  }

  // The map's waypoints are replaced when the new catalogue becomes
  // current, and the catalogue drops waypoints at a clash: the dialog works
  // on what it owns.
  void waypointRead()
  {
    // The recorder type's name becomes part of the catalogue's name, with its blank replaced by an
    // underscore.
    writeDesktop("a.desktop", "Name=Fake Logger\nLibName=libfake.so\n");
    contents->mapWaypointList.append(new Waypoint(point("Home")));
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    // The two points named "B" lie at different places, so the catalogue meets a clash and the
    // user is asked once.
    fake->waypointsOnRecorder = {point("A"), point("B"), point("B", 31000000), point("C")};
    WaypointCatalog *received = nullptr;
    connect(dialog.get(), &RecorderDialog::addCatalog, this, [&](WaypointCatalog *catalog) {
      received = catalog;
      // Emptying the map's list while the signal is being handled removes "Home" there. The dialog
      // must not go on using pointers into that list.
      contents->setMapWaypoints({}); // what the panel's catalogue switch does
    });
    ui->answers = {QMessageBox::No}; // keep the first "B"
    dialog->slotReadWaypoints();
    QVERIFY(received != nullptr);
    // The receiver of the signal takes over the catalogue, so the test has to delete it.
    std::unique_ptr<WaypointCatalog> catalog(received);
    QCOMPARE(catalog->name, QString("Fake_Logger_No_recorder_connected.tevrawp"));
    QVERIFY(catalog->modified);
    // The catalogue has one waypoint fewer than the view, which still lists all four including the
    // second "B" in row 2. The final message also counts what was read, not what was kept.
    QCOMPARE(catalog->count(), 3);
    auto *view = child<QTreeWidget>(*dialog, "RecorderDialog-WaypointList");
    QCOMPARE(view->topLevelItemCount(), 4);
    QCOMPARE(view->topLevelItem(2)->text(1), QString("B"));
    QCOMPARE(ui->asked.last().text, QString("4 waypoints have been read from the recorder."));

    // The upload still sends the dialog's own copy of the map's waypoints.
    ui->answers = {QMessageBox::Yes};
    dialog->slotWriteWaypoints();
    QCOMPARE(fake->waypointsWritten, QStringList{"Home"});
  }

  // The second "A" clashes with the first, and the abort leaves out that point and "C" after it.
  // What was collected until then is still handed over, hence a catalogue with one waypoint.
  void waypointReadAbortStops()
  {
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    fake->waypointsOnRecorder = {point("A"), point("A", 31000000), point("C")};
    std::unique_ptr<WaypointCatalog> catalog;
    connect(dialog.get(), &RecorderDialog::addCatalog, this, [&](WaypointCatalog *c) { catalog.reset(c); });
    ui->answers = {QMessageBox::Abort};
    dialog->slotReadWaypoints();
    QVERIFY(catalog != nullptr);
    QCOMPARE(catalog->count(), 1);
  }

  // A failed read must not emit addCatalog at all; an empty catalogue would make the receiver
  // switch to it.
  void waypointReadFailure()
  {
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    fake->result = 0;
    bool handed = false;
    connect(dialog.get(), &RecorderDialog::addCatalog, this, [&handed](WaypointCatalog *) { handed = true; });
    dialog->slotReadWaypoints();
    QVERIFY(!handed);
    QCOMPARE(ui->asked.last().text, QString("Cannot read waypoints from recorder."));
  }

  // Writing before a read would zero the recorder's settings; after a read
  // the values the user did not touch go back as the recorder sent them.
  void configurationReadThenWrite()
  {
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    // Nothing has been read yet, so the dialog refuses with a box and the driver is not called.
    dialog->slotWriteConfig();
    QCOMPARE(fake->calls.count("writeConfigData"), 0);
    QCOMPARE(titles(ui), QStringList{"Recorder Connection"});

    fake->basic.serialNumber = "<A1>";
    fake->basic.pilotName = "  Hanna  ";
    fake->config.bestGlideRatio = 42;
    // The spin box stops at 6553, so the shown value is not the real one. Writing the box's value
    // back would change 7000 to 6553 although the user never touched it.
    fake->config.goalAltitudeM = 7000; // above what the box shows
    fake->config.unitFlags = 48;       // both distance bits: shown as nm
    fake->config.sinkToneOn = false;
    dialog->slotReadDatabase();
    // The basic data come first, and the configuration is requested after they were read
    // successfully.
    QCOMPARE(fake->calls, QStringList({"getBasicData", "getConfigData"}));
    QCOMPARE(child<QLabel>(*dialog, "serialNo")->text(), QString("<A1>"));
    QCOMPARE(child<QLineEdit>(*dialog, "pilotName")->text(), QString("Hanna"));
    QCOMPARE(child<QSpinBox>(*dialog, "goalAltitudeM")->value(), 6553);
    QVERIFY(child<QPushButton>(*dialog, "cmdUploadConfig")->isEnabled());
    QVERIFY(!child<QCheckBox>(*dialog, "sinkTone")->isChecked());

    // One number and one text are changed by the user. Everything else compared below has to
    // return exactly as read.
    child<QSpinBox>(*dialog, "bestGlideRatio")->setValue(45);
    child<QLineEdit>(*dialog, "pilotName")->setText("Jo");
    dialog->slotWriteConfig();
    QCOMPARE(fake->calls.count("writeConfigData"), 1);
    QCOMPARE(fake->configWritten.bestGlideRatio, 45);
    QCOMPARE(fake->configWritten.goalAltitudeM, 7000);
    // The display can show just one distance unit, but both bits of 48, which are 32 and 16, have
    // to survive the write.
    QCOMPARE(int(fake->configWritten.unitFlags), 48);
    QVERIFY(!fake->configWritten.sinkToneOn);
    QCOMPARE(fake->basicWritten.pilotName, QString("Jo"));
    QCOMPARE(fake->basicWritten.serialNumber, QString("<A1>"));
  }

  // The checked column names one unit each for distance, speed, altitude, pressure and vertical
  // speed. 192 sets two speed bits at once, 128 and 64, and is shown as knots.
  void configurationUnits_data()
  {
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("metric") << 0 << QStringList({"km", "km/h", "m", "mbar", "m/s"});
    QTest::newRow("15") << 15 << QStringList({"km", "km/h", "ft", "inHg", "kts"});
    QTest::newRow("both speeds") << 192 << QStringList({"km", "kts", "m", "mbar", "m/s"});
    QTest::newRow("statute") << 32 << QStringList({"sm", "km/h", "m", "mbar", "m/s"});
  }

  void configurationUnits()
  {
    QFETCH(int, flags);
    QFETCH(QStringList, checked);
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    // The flags are a single byte, so row values must stay between 0 and 255 to come back
    // unchanged.
    fake->config.unitFlags = std::uint8_t(flags);
    dialog->slotReadDatabase();
    QStringList shown;
    // Temperature units begin with the degree sign, 0x00B0, and are left out. The comparison
    // depends on the order in which findChildren() returns the buttons, so rearranging the groups
    // in the dialog can affect it.
    for (QRadioButton *radio : dialog->findChildren<QRadioButton *>())
      if (radio->isChecked() && !radio->text().startsWith(QChar(0x00B0)))
        shown << radio->text();
    QCOMPARE(shown, checked);
    // Unchanged, the flags go back as read.
    dialog->slotWriteConfig();
    QCOMPARE(int(fake->configWritten.unitFlags), flags);
  }

  // A failure in the basic data ends the read before getConfigData. The dialog then still counts
  // as not having read anything, so a following write is refused too.
  void configurationReadFailure()
  {
    FakeRecorder *fake = nullptr;
    auto dialog = open(fake);
    fake->basicResult = 0;
    fake->failText = "no <answer>";
    dialog->slotReadDatabase();
    QCOMPARE(ui->asked.last().title, QString("Recorder Connection"));
    QCOMPARE(ui->asked.last().text, QString("Sorry, could not connect to recorder.<br>Please check connections and "
                                            "settings.<br>no &lt;answer&gt;"));
    QCOMPARE(fake->calls, QStringList{"getBasicData"});
    dialog->slotWriteConfig();
    QCOMPARE(fake->calls.count("writeConfigData"), 0);
  }
};

TEVRA_TEST_MAIN(TestRecorderDialog)
#include "tst_recorderdialog.moc"
