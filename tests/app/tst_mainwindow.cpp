/*
 * Builds real main windows and checks their start-up, docks, stored state, status bar messages,
 * file opening and picture export. Settings written before the constructor steer what the window
 * does at start; settings written afterwards affect only later calls. Questions and dialogs go to
 * a scripted user interaction, which answers from prepared lists and records what was asked. Where
 * a test needs a second start, it ends the first window in an inner block. Downloads talk to a
 * local test server or are imitated by emitting the status signal.
 */
#include "base/globalsettings.h"
#include "app/mainwindow.h"
#include "app/messagehelpbox.h"
#include "base/scripteduserinteraction.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "mapview/map.h"
#include "looks/mapconfig.h"
#include "httptestserver.h"
#include "testenv.h"

#include <QLabel>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QRegularExpression>
#include <QLabel>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <memory>

class TestMainWindow : public QObject
{
  Q_OBJECT

private:
  // Installed anew by init() for each test. Tests queue answers in dialogs and paths before the
  // call that needs them, and read asked and dialogTitles afterwards.
  ScriptedUserInteraction *scripted = nullptr;

  // Not a slot, so Qt Test does not run it as a test. The sync() writes the emptied settings out,
  // so a settings object created later does not read values of an earlier test.
  static void clearSettings()
  {
    globalSettings->clear();
    globalSettings->sync();
  }

private slots:
  void init()
  {
    clearSettings();
    // Has to be in place before a test builds its window, so that questions reach the script and
    // do not wait for a user.
    scripted = ScriptedUserInteraction::installNew();
  }

  void cleanup()
  {
    UserInteraction::install(nullptr);
    GlobalSettings::reset();
  }

  void constructsTheProcessWideObjects()
  {
    {
      // Lives in an inner block so that the state after its destruction can be checked too.
      MainWindow window;
      // The window is the parent and therefore deletes these objects. They must not be deleted
      // separately.
      QVERIFY(globalMapMatrix && globalMapMatrix->parent() == &window);
      QVERIFY(globalMapConfig && globalMapConfig->parent() == &window);
      QVERIFY(globalMapContents && globalMapContents->parent() == &window);
      QCOMPARE(window.centralWidget(), static_cast<QWidget *>(globalMap));
      // The freshly read configuration initialised the matrix.
      QVERIFY(globalMapMatrix->getScale() > 0.0);
      // First start: the data folder is there, the window at least 900 x 500.
      QVERIFY(QDir(TestEnv::home() + "/Tevra").exists());
      QVERIFY(window.minimumWidth() >= 900 && window.minimumHeight() >= 500);
      QCOMPARE(globalSettings->value("/MainWindow/DefaultWidth").toInt(), 900);
      QCOMPARE(globalSettings->value("/MainWindow/DefaultHeight").toInt(), 500);
      // The openAIP address is stored in the clear, and only when absent.
      QVERIFY(globalSettings->value("/OpenAip/Link").toString().startsWith("https://"));
      // The C locale of the test run has a one-letter name: no language is stored.
      QVERIFY(!globalSettings->contains("/PersonalData/Language"));
    }
    // The globals read as null once the window is gone, so code that may run without a window can
    // test them.
    QVERIFY(!globalMapMatrix && !globalMapConfig && !globalMapContents && !globalMap);
  }

  void downloadsCanBeCanceledInTheStatusBar()
  {
    const QString served = TestEnv::home() + "/served";
    QDir().mkpath(served);
    QFile file(served + "/de_asp.aip");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4000, ' '));
    file.close();
    HttpTestServer server(served);
    QVERIFY(server.listen());

    MainWindow window;
    // Overrides the address the constructor has stored. With a single country there is a single
    // request to wait for below.
    globalSettings->setValue("/OpenAip/Link", server.url("/stall/"));
    globalSettings->setValue("/Airspace/Countries", "de");
    auto *button = window.statusBar()->findChild<QToolButton *>("cancelDownloads");
    // isHidden() reads the button's own flag. isVisible() would be false in any case, because this
    // window is never shown.
    QVERIFY(button && button->isHidden());
    globalMapContents->slotDownloadOpenAipAirspaceFiles(false);
    QVERIFY(!button->isHidden());
    // Runs the event loop until the request has reached the server, so that the click cancels a
    // download that has really begun.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 10000);
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(button->isHidden(), 10000);
    QStringList labels;
    for (const QLabel *label : window.statusBar()->findChildren<QLabel *>())
      labels << label->text();
    QVERIFY2(labels.contains("Downloads canceled"), qPrintable(labels.join('|')));
    // Canceling is the user's own choice and must not be reported as a network failure.
    for (const auto &asked : scripted->asked)
      QVERIFY2(asked.title != "Network Error", qPrintable(asked.text));
  }

  void storedOpenAipLinkIsKept()
  {
    // Has to be stored before the window is built, as the constructor fills in the address only
    // when the key is absent.
    globalSettings->setValue("/OpenAip/Link", "https://mirror.example/openaip");
    MainWindow window;
    QCOMPARE(globalSettings->value("/OpenAip/Link").toString(), QString("https://mirror.example/openaip"));
  }

  void downloadProgressInTheStatusBar()
  {
    MainWindow window;
    // Emitting the signal by hand tests the path from the downloads object to the label without
    // any network traffic.
    emit globalMapContents->downloads()->status("downloading de_asp.aip (2 of 3)", QString());
    // The message field of the status bar is one of its labels.
    QStringList texts;
    for (const QLabel *label : window.statusBar()->findChildren<QLabel *>())
      texts << label->text();
    QVERIFY2(texts.contains("downloading de_asp.aip (2 of 3)"), qPrintable(texts.join(" | ")));
  }

  // At the first start's size the message begins where the pilot looks: a
  // short text, what to do in its tool tip.
  void noTileServerSaysSoInShort()
  {
    MainWindow window;
    window.resize(900, 500);
    window.show();
    // Removed after the window is built and before the terrain file is read, because the read is
    // what brings up the message.
    globalSettings->remove("/MapData/MapServer");
    globalMapContents->readTerrainFile(3694, 'G');
    const QLabel *field = nullptr;
    QStringList texts;
    for (const QLabel *label : window.statusBar()->findChildren<QLabel *>()) {
      texts << label->text();
      if (label->text().startsWith("No map tile server"))
        field = label;
    }
    QVERIFY2(field, qPrintable(texts.join(" | ")));
    QCOMPARE(field->text(), QString("No map tile server is set"));
    // The text has to fit into the label at this window size, or its end would be cut off.
    QVERIFY(field->fontMetrics().horizontalAdvance(field->text()) <= field->width());
    QVERIFY2(field->toolTip().contains("\"MapServer\"") && field->toolTip().contains(globalSettings->fileName()),
             qPrintable(field->toolTip()));
    // The next message has no tool tip left over.
    emit globalMapContents->downloads()->status("Downloads canceled", QString());
    QVERIFY(field->toolTip().isEmpty());
  }

  void docks_data()
  {
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    // Holds the Qt::DockWidgetArea value as an int. Floating docks have an area as well, the one
    // they are assigned to, so their rows name the top area.
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("floating");
    QTest::newRow("data") << "FlightDataViewWindow" << "Flight Data" << int(Qt::RightDockWidgetArea) << false;
    QTest::newRow("evaluation") << "EvaluationWindow" << "Flight Evaluation" << int(Qt::TopDockWidgetArea) << true;
    QTest::newRow("help") << "HelpWindow" << "Help" << int(Qt::TopDockWidgetArea) << true;
    QTest::newRow("terrain") << "TerrainProfileWindow" << "Terrain Profile" << int(Qt::RightDockWidgetArea) << false;
    QTest::newRow("control") << "MapControlWindow" << "Map Control" << int(Qt::RightDockWidgetArea) << false;
    QTest::newRow("objects") << "ObjectTreeWindow" << "Loaded Objects" << int(Qt::LeftDockWidgetArea) << false;
    QTest::newRow("waypoints") << "WaypointsWindow" << "Waypoints" << int(Qt::BottomDockWidgetArea) << false;
  }

  void docks()
  {
    QFETCH(QString, objectName);
    MainWindow window;
    window.show();
    const QList<QDockWidget *> all = window.findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Matches the seven rows of docks_data(). A new dock needs this number raised and a row of its
    // own.
    QCOMPARE(all.size(), 7);
    auto *dock = window.findChild<QDockWidget *>(objectName, Qt::FindDirectChildrenOnly);
    QVERIFY(dock);
    QTEST(dock->windowTitle(), "title");
    QTEST(int(window.dockWidgetArea(dock)), "area");
    QTEST(dock->isFloating(), "floating");
    // With empty settings each dock starts hidden, even though the main window is shown.
    QVERIFY(!dock->isVisible());
    QVERIFY(dock->widget());
    QCOMPARE(dock->widget()->parent(), dock);
  }

  void windowStateSurvivesARestart()
  {
    // Declared outside the block because it is compared after the first window has been destroyed.
    QRect geometry;
    {
      MainWindow window;
      window.show();
      window.resize(1100, 700);
      // Both changes depart from the state of a first start, so finding them again shows that they
      // were restored. The waypoints dock is left alone and has to stay hidden.
      window.findChild<QDockWidget *>("ObjectTreeWindow")->show();
      window.findChild<QToolBar *>("ToolBar")->hide();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      // Read only after the window is exposed, since the window system may still adjust the
      // requested 1100 x 700.
      geometry = window.geometry();
      window.close();
    }
    // The stored values must outlive this reset, because the second window restores its state from
    // them.
    GlobalSettings::reset();
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Only the size is compared, not the position.
    QCOMPARE(window.size(), geometry.size());
    QVERIFY(window.findChild<QDockWidget *>("ObjectTreeWindow")->isVisible());
    QVERIFY(!window.findChild<QDockWidget *>("WaypointsWindow")->isVisible());
    QVERIFY(!window.findChild<QToolBar *>("ToolBar")->isVisible());
  }

  void defaultWidthIsUsedOnceWithoutGeometry()
  {
    globalSettings->setValue("/MainWindow/DefaultWidth", 1200);
    MainWindow window;
    // The stored 1200 becomes the minimum width of this one start, and the constructor puts the
    // key back to 900 for the next.
    QCOMPARE(window.minimumWidth(), 1200);
    QCOMPARE(globalSettings->value("/MainWindow/DefaultWidth").toInt(), 900);
  }

  void oldPointFolderIsMoved_data()
  {
    QTest::addColumn<bool>("pointsExists");
    QTest::newRow("only airfields") << false;
    QTest::newRow("both present") << true;
  }

  void oldPointFolderIsMoved()
  {
    QFETCH(bool, pointsExists);
    // Each row gets its own root. The test home is shared, so folders left by the first row would
    // otherwise change the second.
    const QString root = TestEnv::home() + "/maps-" + QTest::currentDataTag();
    globalSettings->setValue("/Path/DefaultMapDirectory", root);
    QVERIFY(QDir().mkpath(root + "/airfields"));
    if (pointsExists)
      QVERIFY(QDir().mkpath(root + "/points"));
    // The constructor does the move, so the path setting and the folders have to be ready by now.
    MainWindow window;
    // Without a points folder, airfields disappears and points takes its place. If points already
    // exists, airfields is left where it is.
    QCOMPARE(QDir(root + "/airfields").exists(), pointsExists);
    QVERIFY(QDir(root + "/points").exists());
  }

  void welcomeBoxKeepsTheUsersChoice_data()
  {
    QTest::addColumn<bool>("keepTicked");
    QTest::addColumn<bool>("shownNextTime");
    QTest::newRow("left ticked") << true << true;
    QTest::newRow("cleared") << false << false;
  }

  void welcomeBoxKeepsTheUsersChoice()
  {
    QFETCH(bool, keepTicked);
    MainWindow window;
    // Runs in place of the user when the box opens. The cast to a reference throws if another
    // dialog turns up, and the returned result is the box's answer to its caller.
    scripted->dialogs << [keepTicked](QDialog &dialog) {
      auto &box = dynamic_cast<MessageHelpBox &>(dialog);
      box.showAgainBox()->setChecked(keepTicked);
      box.accept();
      return dialog.result();
    };
    window.showWelcome();
    QCOMPARE(scripted->dialogTitles, QStringList{"Welcome to Tevra"});
    // The fallback true matches a first start, on which the welcome box is due.
    QTEST(globalSettings->value("/GeneralOptions/ShowWelcome", true).toBool(), "shownNextTime");

    // Turned off, the box is not shown again.
    globalSettings->setValue("/GeneralOptions/ShowWelcome", false);
    window.showWelcome();
    // The count is still 1 from the first call, so the second opened no dialog.
    QCOMPARE(scripted->dialogTitles.size(), 1);
  }

  void openingAMissingFileWarns()
  {
    MainWindow window;
    // The angle brackets would be taken for markup in rich text, and an unescaped "#" would begin
    // a URL fragment.
    const QString missing = TestEnv::home() + "/no such <flight>#1.igc";
    QVERIFY(!window.openFile(QUrl::fromLocalFile(missing)));
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.at(0).title, QString("File does not exist"));
    // The name is shown as written, escaped for the rich text.
    QVERIFY(scripted->asked.at(0).text.contains("<B>" + missing.toHtmlEscaped() + "</B>"));

    // A name with "#" and "?" is found as it is.
    const QString odd = TestEnv::home() + "/odd #1?.tevratsk";
    QFile file(odd);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE TevraTask><TevraTask/>");
    file.close();
    QVERIFY(window.openFile(QUrl::fromLocalFile(odd)));
    // Still the one question from the missing file, so opening this one asked nothing.
    QCOMPARE(scripted->asked.size(), 1);
  }

  void missingPictureIsReportedOnce()
  {
    QTest::ignoreMessage(QtWarningMsg, "Could not load Pixmap file ':/pics/no-such-picture.png'. "
                                       "Maybe it was not installed?");
    // ignoreMessage() uses up one matching warning, and this pattern turns a further one into a
    // failure. The repeated call below must therefore stay silent, yet still return a null pixmap.
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(MainWindow::getPixmap("no-such-picture.png").isNull());
    QVERIFY(MainWindow::getPixmap("no-such-picture.png").isNull());
  }

  void savePixmapAsksForAFileWithoutUrl()
  {
    MainWindow window;
    window.show();
    const QString path = TestEnv::home() + "/chosen.png";
    // One path answers one request. The first call uses it up, so the second finds none and counts
    // as cancelled.
    scripted->paths << path;
    // An empty URL makes savePixmap() ask for the file. The numbers are the width and height of
    // the picture, read back from disk below.
    QVERIFY(window.savePixmap(QUrl(), 320, 200));
    QImage image(path);
    QCOMPARE(image.size(), QSize(320, 200));

    // Cancelled: nothing is written.
    QVERIFY(!window.savePixmap(QUrl(), 320, 200));
  }
};

// The file included below holds the meta-object code for the class above, through which Qt Test
// finds the slots to run.
TEVRA_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
