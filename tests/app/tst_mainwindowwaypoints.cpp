/*
 * Runs the waypoint panel inside a real MainWindow, from a catalogue file, from the map's context
 * menu and through closing the window. Menus, dialogs, file paths and answers are queued on the
 * ScriptedUserInteraction before the action that needs them, and its records are checked
 * afterwards. The panel's catalogue and globalMapContents->mapWaypointList are compared side by
 * side, since a waypoint has to show up in both.
 */
#include "app/mainwindow.h"
#include "../mapview/mapevents.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"
#include "testenv.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointdialog.h"
#include "waypoints/waypointtreeview.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// The waypoint panel in its dock: the map shows its catalogue, and the
// window does not close while a modified catalogue would be lost.
class TestMainWindowWaypoints : public QObject
{
  Q_OBJECT

  ScriptedUserInteraction *scripted = nullptr;

  static QString folder() { return TestEnv::home() + QStringLiteral("/wpmain"); }

private slots:
  void init()
  {
    globalSettings->clear();
    // The folder outlives a single test, so it is emptied first. Otherwise a saved.tevrawp from an
    // earlier run would satisfy the file check in closeWithModifiedCatalogue().
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    globalSettings->setValue("/Path/DefaultWaypointDirectory", folder());
    globalSettings->setValue("/GeneralOptions/ShowWelcome", false);
    scripted = ScriptedUserInteraction::installNew();
  }

  void cleanup()
  {
    UserInteraction::install(nullptr);
    GlobalSettings::reset();
  }

  void panelShowsOnTheMap()
  {
    const QString file = folder() + "/start.tevrawp";
    {
      // The inner block destroys this catalogue before the window opens the file, so the two
      // waypoints counted later come from disk.
      WaypointCatalog stored(file);
      stored.insertWaypoint(new Waypoint("ONE", WGSPoint(28200000, 6600000), 5));
      stored.insertWaypoint(new Waypoint("TWO", WGSPoint(28300000, 6600000), 44));
      QVERIFY(stored.writeXml());
    }
    MainWindow window;
    auto *panel = qobject_cast<WaypointTreeView *>(window.findChild<QDockWidget *>("WaypointsWindow")->widget());
    QVERIFY(panel);
    QCOMPARE(window.waypointPanel(), panel);

    window.slotSetWaypointCatalog(file);
    QCOMPARE(panel->list()->topLevelItemCount(), 2);
    QCOMPARE(globalMapContents->mapWaypointList.size(), 2);

    // "New &Waypoint" of the window reaches the panel.
    scripted->dialogs << [](QDialog &) { return int(QDialog::Rejected); };
    window.slotNewWaypoint();
    QCOMPARE(scripted->dialogTitles.size(), 1);
  }

  // The map's dialog reaches the panel through the factory and again
  // through regWaypointDialog: the waypoint must arrive once.
  void mapMenuAddsOneWaypoint()
  {
    MainWindow window;
    // The same value as in closeWithModifiedCatalogue(): no question about missing map tiles may
    // come between the click and the scripted menu.
    globalSettings->setValue("/Internet/AutomaticMapDownload", 2);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    globalMap->slotRedrawMap();
    scripted->menus << [](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "New waypoint here"); };
    QString elevationShown = "(not asked)";
    // Runs while the dialog is open. The elevation is read before the other fields are filled, so
    // it is what the map proposed. Clicking the button, rather than accepting the dialog directly,
    // also runs whatever the dialog has connected to it.
    scripted->dialogs << [&elevationShown](QDialog &d) {
      auto &dialog = static_cast<WaypointDialog &>(d);
      elevationShown = dialog.elevationEdit->text();
      dialog.nameEdit->setText("MAPPT");
      dialog.descriptionEdit->setText("From the map");
      dialog.countryEdit->setText("DE");
      for (QPushButton *button : d.findChildren<QPushButton *>())
        if (button->text() == "&Ok")
          button->click();
      return d.result();
    };
    const QPoint at = globalMap->rect().center();
    // Menu and dialog handlers must be queued by now, because they are used while these mouse
    // events are handled.
    MapEvents::press(globalMap, Qt::RightButton, at);
    MapEvents::release(globalMap, Qt::RightButton, at);
    QCOMPARE(scripted->dialogTitles, QStringList{"Create a new Waypoint"});
    QVERIFY(window.waypointPanel()->current());
    // A waypoint delivered by both routes would make this count 2.
    QCOMPARE(window.waypointPanel()->current()->count(), 1);
    QCOMPARE(globalMapContents->mapWaypointList.size(), 1);
    // Without terrain data the map knows no height: the field stays empty and
    // the waypoint's elevation 0.
    QCOMPARE(elevationShown, QString());
    QCOMPARE(globalMapContents->mapWaypointList.first()->elevation, 0.0f);
  }

  // The answers are given in order. In the last row Yes is followed by no file path, so nothing
  // can be saved, and the second answer, Cancel, keeps the window open.
  void closeWithModifiedCatalogue_data()
  {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("savePath");
    QTest::addColumn<bool>("closes");

    QTest::newRow("save") << QList<int>{int(QMessageBox::Yes)} << "saved.tevrawp" << true;
    QTest::newRow("discard") << QList<int>{int(QMessageBox::Discard)} << "" << true;
    QTest::newRow("cancel") << QList<int>{int(QMessageBox::Cancel)} << "" << false;
    QTest::newRow("save fails, give up") << QList<int>{int(QMessageBox::Yes), int(QMessageBox::Cancel)} << "" << false;
  }

  void closeWithModifiedCatalogue()
  {
    QFETCH(QList<int>, answers);
    QFETCH(QString, savePath);
    QFETCH(bool, closes);

    MainWindow window;
    // Missing map tiles are not offered for download.
    globalSettings->setValue("/Internet/AutomaticMapDownload", 2);
    window.waypointPanel()->slotAddWaypoint(new Waypoint("HILL", WGSPoint(28200000, 6600000), 5));
    // The question depends on the modified mark, so the test makes sure of it before closing.
    QVERIFY(window.waypointPanel()->current()->modified);
    for (int answer : answers)
      scripted->answers << QMessageBox::StandardButton(answer);
    if (!savePath.isEmpty())
      scripted->paths << folder() + "/" + savePath;
    window.show();
    QCOMPARE(window.close(), closes);
    QCOMPARE(scripted->asked.first().title, QString("Save changes?"));
    // Nothing lost while the window stays.
    QCOMPARE(window.waypointPanel()->current()->count(), 1);
    if (!savePath.isEmpty())
      QVERIFY(QFile::exists(folder() + "/" + savePath));
  }
};

TEVRA_TEST_MAIN(TestMainWindowWaypoints)
#include "tst_mainwindowwaypoints.moc"
