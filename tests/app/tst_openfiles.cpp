#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "flights/flight.h"
#include "tasks/flighttask.h"
#include "geo/altitude.h"
#include "geo/mapmatrix.h"
#include "geo/wgspoint.h"
#include "mapdata/mapcontents.h"
#include "testenv.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QUrl>

// Opening flights and tasks from the main window, the recent files and the
// status bar fields.
class TestOpenFiles : public QObject
{
  Q_OBJECT

private:
  ScriptedUserInteraction *scripted = nullptr;


  static QString flightFile(const QString &name)
  {
    return TestEnv::writeFile(name, "HFDTE120105\nB1000004807123N01130456EA0100001020\nB1000044807223N01130556EA0101001030\n");
  }

  static QStringList recent() { return globalSettings->value("/GeneralOptions/RecentFiles").toStringList(); }

  static QMenu *recentMenu(MainWindow &window)
  {
    for (QMenu *menu : window.findChildren<QMenu *>())
      if (menu->title() == "&Open recent files")
        return menu;
    return nullptr;
  }

  // The status bar's labels, left to right.
  // What was asked, without the offer to download the missing map data of
  // the area the map centres on when a flight opens.
  QList<ScriptedUserInteraction::Asked> questions() const
  {
    QList<ScriptedUserInteraction::Asked> result;
    for (const auto &asked : scripted->asked)
      if (asked.title != QLatin1String("Automatic data download?"))
        result << asked;
    return result;
  }

  static QList<QLabel *> fields(MainWindow &window)
  {
    QList<QLabel *> labels = window.statusBar()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
    return labels;
  }

  static QString statusText(MainWindow &window) { return fields(window).value(0)->text(); }

private slots:
  void init()
  {
    globalSettings->clear();
    scripted = ScriptedUserInteraction::installNew();
  }

  void cleanup()
  {
    UserInteraction::install(nullptr);
    GlobalSettings::reset();
  }

  void recentFiles_data()
  {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QVariant>("max");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first") << QStringList() << QVariant() << "/a" << QStringList{"/a"};
    QTest::newRow("moves to the head") << QStringList{"/a", "/b", "/c"} << QVariant() << "/b"
                                       << QStringList{"/b", "/a", "/c"};
    QTest::newRow("eight stored: seven kept")
      << QStringList{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"} << QVariant() << "/new"
      << QStringList{"/new", "/1", "/2", "/3", "/4", "/5", "/6"};
    QTest::newRow("max 1") << QStringList{"/1", "/2", "/3"} << QVariant(1) << "/new"
                           << QStringList{"/new", "/1", "/2"};
    QTest::newRow("negative max") << QStringList{"/1", "/2"} << QVariant(-1) << "/new" << QStringList{"/new"};
    QTest::newRow("case counts") << QStringList{"/A"} << QVariant() << "/a" << QStringList{"/a", "/A"};
  }

  void recentFiles()
  {
    QFETCH(QStringList, stored);
    QFETCH(QVariant, max);
    QFETCH(QString, opened);
    QFETCH(QStringList, expected);
    globalSettings->setValue("/GeneralOptions/RecentFiles", stored);
    if (max.isValid())
      globalSettings->setValue("/GeneralOptions/RecentFilesMax", max);
    MainWindow window;
    QMenu *menu = recentMenu(window);
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), qMin<qsizetype>(stored.size(), 5));
    window.slotSetCurrentFile(opened);
    QCOMPARE(recent(), expected);
    // Five shown at most, whatever the maximum: the bare name, the full one
    // as tool tip.
    const QList<QAction *> entries = menu->actions();
    QCOMPARE(entries.size(), qMin<qsizetype>(expected.size(), 5));
    for (qsizetype i = 0; i < entries.size(); ++i) {
      QCOMPARE(entries.at(i)->toolTip(), expected.at(i));
      QCOMPARE(entries.at(i)->text(), expected.at(i).mid(1));
      QVERIFY(entries.at(i)->isEnabled());
    }
  }

  void openFlightDialogOpensEveryChosenFile()
  {
    MainWindow window;
    const QString a = flightFile("a.igc");
    const QString broken = TestEnv::writeFile("broken.igc", "HFDTE120105\n");
    const QString b = flightFile("b.IGC");
    scripted->fileLists << QStringList{a, broken, b};
    window.slotOpenFile();
    QCOMPARE(globalMapContents->getFlightList().size(), 2);
    QCOMPARE(recent(), (QStringList{b, a}));
    QCOMPARE(questions().size(), 1); // the file without a flight
    QCOMPARE(statusText(window), QString("Ready."));
    // Cancelled: nothing opened, ready again.
    window.slotOpenFile();
    QCOMPARE(globalMapContents->getFlightList().size(), 2);
    QCOMPARE(statusText(window), QString("Ready."));
  }

  // The flight and task choosers list their files through a sorting proxy.
  void choosersSortTheirFiles()
  {
    MainWindow window;
    window.slotOpenFile();
    window.slotOpenTask();
    QCOMPARE(scripted->openChoosers.size(), 2);
    QCOMPARE(scripted->openChoosers.at(0).caption, QString("Open Flight"));
    QCOMPARE(scripted->openChoosers.at(1).caption, QString("Open Task"));
    for (const auto &chooser : scripted->openChoosers)
      QVERIFY(chooser.listing == UserInteraction::FileListing::Sorted);
  }

  void urlsOpenLocalFilesOnly_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("opens");
    QTest::newRow("flight with # ? :") << "f #1?:x.igc" << true << true;
    QTest::newRow("task in capitals") << "TASK.TEVRATSK" << true << true;
    QTest::newRow("web address") << "x.igc" << false << false;
  }

  void urlsOpenLocalFilesOnly()
  {
    QFETCH(QString, name);
    QFETCH(bool, local);
    QFETCH(bool, opens);
    const QString path = name.endsWith(".TEVRATSK") ? TestEnv::writeFile(name, "<!DOCTYPE TevraTask><TevraTask><Task Name=\"T\"/></TevraTask>")
                                                    : flightFile(name);
    MainWindow window;
    const QUrl url = local ? QUrl::fromLocalFile(path) : QUrl("https://example.org/" + name);
    QCOMPARE(window.openFile(url), opens);
    QCOMPARE(globalMapContents->getFlightList().size(), opens ? 1 : 0);
    QCOMPARE(recent(), opens ? QStringList{path} : QStringList());
    QVERIFY(questions().isEmpty());
    QCOMPARE(statusText(window), QString("Ready."));
  }

  // A name relative to the folder the program started in is stored as the
  // full path, so the recent entry opens from anywhere.
  void relativeNameFromTheCommandLineIsStoredInFull()
  {
    const QString path = flightFile("relative.igc");
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QFileInfo(path).absolutePath()));
    MainWindow window;
    const std::optional<int> exit =
      Startup::processCommandLine(window, CommandLine::parse({"tevra", "relative.igc"}));
    QVERIFY(QDir::setCurrent(before));
    QVERIFY(!exit);
    QCOMPARE(globalMapContents->getFlightList().size(), 1);
    QCOMPARE(recent(), QStringList{QFileInfo(path).absoluteFilePath()});

    QAction entry("relative.igc");
    entry.setToolTip(recent().first());
    window.slotOpenRecentFile(&entry);
    QCOMPARE(globalMapContents->getFlightList().size(), 2);
  }

  // Cut short after its first point: refused, and not offered again.
  void taskFileThatDoesNotParseIsNotRecent()
  {
    const QString path = TestEnv::writeFile(
      "cut.tevratsk", "<!DOCTYPE TevraTask>\n<TevraTask><Task Name=\"Cut\"><Point Name=\"ONE\" Latitude=\"1\" "
                      "Longitude=\"2\"/>");
    MainWindow window;
    QVERIFY(!window.openFile(QUrl::fromLocalFile(path)));
    QAction entry("cut.tevratsk");
    entry.setToolTip(path);
    window.slotOpenRecentFile(&entry);
    QVERIFY(globalMapContents->getFlightList().isEmpty());
    QCOMPARE(recent(), QStringList());
    QCOMPARE(questions().size(), 2);
    QCOMPARE(questions().at(0).title, QString("Load task failed!"));
    QCOMPARE(statusText(window), QString("Ready."));
  }

  void recentEntryAndOpenTask()
  {
    const QString task = TestEnv::writeFile("TASK.TEVRATSK", "<!DOCTYPE TevraTask><TevraTask><Task Name=\"T\"/></TevraTask>");
    MainWindow window;
    QAction entry("TASK.TEVRATSK");
    entry.setToolTip(task);
    window.slotOpenRecentFile(&entry);
    QVERIFY(dynamic_cast<FlightTask *>(globalMapContents->getFlight()));
    QCOMPARE(recent(), QStringList{task});

    // A recent entry whose file has gone stays in the list.
    QAction gone("gone.igc");
    gone.setToolTip(TestEnv::home() + "/gone.igc");
    window.slotSetCurrentFile(gone.toolTip());
    window.slotOpenRecentFile(&gone);
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(recent(), (QStringList{gone.toolTip(), task}));

    // Through "Open Task" any chosen file goes to the task reader.
    scripted->paths << task;
    window.slotOpenTask();
    QCOMPARE(globalMapContents->getFlightList().size(), 2);
    window.slotOpenRecentFile(nullptr);
  }

  // The exported image is centred on the route of the flight (there and back:
  // the segment into the last fix is not drawn, and the map centres on what
  // the flight covered when drawn).
  void exportCentresOnTheRoute()
  {
    const QString path = TestEnv::writeFile("far.igc", "HFDTE120105\nB1000005000000N01500000EA0100001020\n"
                                          "B1000045010000N01520000EA0101001030\n"
                                          "B1000085000000N01500000EA0102001040\n");
    MainWindow window;
    window.show();
    QVERIFY(window.openFile(QUrl::fromLocalFile(path)));
    QVERIFY(window.savePixmap(QUrl::fromLocalFile(TestEnv::home() + "/far.png"), 640, 480));
    const WGSPoint centre = globalMapMatrix->getMapCenter();
    // 50 05' N 15 10' E, within a few pixels.
    QVERIFY2(qAbs(centre.lat() - (50 * 600000 + 50000)) < 3000, qPrintable(QString::number(centre.lat())));
    QVERIFY2(qAbs(centre.lon() - (15 * 600000 + 100000)) < 3000, qPrintable(QString::number(centre.lon())));
    QCOMPARE(QImage(TestEnv::home() + "/far.png").size(), QSize(640, 480));
  }

  void statusBarTexts()
  {
    MainWindow window;
    window.show();
    const QList<QLabel *> labels = fields(window);
    QCOMPARE(labels.size(), 8);
    QLabel *time = labels.at(1);
    QLabel *altitude = labels.at(2);
    QLabel *speed = labels.at(3);
    QLabel *vario = labels.at(4);
    QLabel *latitude = labels.at(5);
    QLabel *longitude = labels.at(6);
    QLabel *elevation = labels.at(7);

    FlightPoint fix;
    fix.time = 1105488000 + 9 * 3600 + 5 * 60 + 7;
    fix.pressureAltitude = 1234;
    fix.timeStep = 4;
    fix.distanceStep = 133; // 119.7 km/h
    fix.heightStep = -6;    // -1.5 m/s
    const QPoint position(29125200, 5364500); // latitude first
    window.slotSetPointInfo(position, fix);
    QCOMPARE(time->text(), QString("09:05:07"));
    QCOMPARE(altitude->text(), " " + Altitude::getText(1234, true, 0) + " MSL");
    QCOMPARE(speed->text(), QString("119.7 km/h  "));
    QCOMPARE(vario->text(), QString("-1.5 m/s  "));
    QCOMPARE(latitude->text(), WGSPoint::positionText(29125200, true));
    QCOMPARE(longitude->text(), WGSPoint::positionText(5364500, false));

    window.slotElevation(512);
    QCOMPARE(elevation->text(), " " + Altitude::getText(512, true, 0) + " MSL");
    QVERIFY(elevation->text().endsWith(" MSL") && elevation->text().startsWith(' '));
    // Where no terrain data lies there is no height, not "-1 m MSL".
    window.slotElevation(-1);
    QVERIFY2(elevation->text().isEmpty(), qPrintable(elevation->text()));
    window.slotElevation(0);
    QCOMPARE(elevation->text(), " " + Altitude::getText(0, true, 0) + " MSL");
    window.slotElevation(512);

    // A plain position carries the longitude first; the same place gives the
    // same texts, the flight fields empty, the elevation stays.
    window.slotSetPointInfo(QPoint(5364500, 29125200));
    QVERIFY(time->text().isEmpty() && altitude->text().isEmpty() && speed->text().isEmpty() &&
            vario->text().isEmpty());
    QCOMPARE(latitude->text(), WGSPoint::positionText(29125200, true));
    QCOMPARE(longitude->text(), WGSPoint::positionText(5364500, false));
    QCOMPARE(elevation->text(), " " + Altitude::getText(512, true, 0) + " MSL");

    // Texts from files are shown as they are, never as rich text.
    window.slotSetStatusMsg("<b>task</b>");
    QCOMPARE(labels.at(0)->textFormat(), Qt::PlainText);
    QCOMPARE(statusText(window), QString("<b>task</b>"));
  }
};

TEVRA_TEST_MAIN(TestOpenFiles)
#include "tst_openfiles.moc"
