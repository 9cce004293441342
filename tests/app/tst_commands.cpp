#include "app/centertodialog.h"
#include "app/mainwindow.h"
#include "app/messagehelpbox.h"
#include "app/objecttree.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "flights/flightgroup.h"
#include "tree/flightselectiondialog.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"
#include "openflights.h"
#include "tests/flights/syntheticroute.h"
#include "tasks/flightheader.h"
#include "testenv.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>

#include <memory>

namespace {

// Returns the raw texts with their ampersands, so the mnemonics are compared as well.
QStringList menuTitles(QMainWindow &window)
{
  QStringList titles;
  for (QAction *action : window.menuBar()->actions())
    titles << action->text();
  return titles;
}

// Expects the exact title with its ampersand and gives null when no menu has it.
QMenu *menu(QMainWindow &window, const QString &title)
{
  for (QAction *action : window.menuBar()->actions())
    if (action->text() == title)
      return action->menu();
  return nullptr;
}

// The window's entry of that text (its own actions only).
QAction *entry(QMainWindow &window, const QString &text)
{
  // The search leaves out actions that belong to child widgets, such as "Open &Recorder", which
  // its own test looks up in the whole tree.
  for (QAction *action : window.findChildren<QAction *>(Qt::FindDirectChildrenOnly))
    if (action->text() == text)
      return action;
  return nullptr;
}

} // namespace

class TestCommands : public QObject
{
  Q_OBJECT

  ScriptedUserInteraction *scripted = nullptr;
  std::unique_ptr<MainWindow> window;

private slots:
  void init()
  {
    // The settings are emptied before the window is built, since its actions take their start
    // state from them.
    GlobalSettings::reset();
    scripted = ScriptedUserInteraction::installNew();
    window = std::make_unique<MainWindow>();
    globalMainWindow = window.get();
  }

  void cleanup()
  {
    // Cleared before the window is destroyed, so that code running during the destruction does not
    // reach it through the global pointer.
    globalMainWindow = nullptr;
    window.reset();
  }

  void sevenMenusAndTheToolBar()
  {
    QCOMPARE(menuTitles(*window),
             (QStringList{"&File", "&View", "F&light", "&Goto", "&Windows", "&Settings", "&Help"}));
    // Brackets mark a disabled entry and a dash a separator; the ampersands are left out. With
    // nothing open, closing and the two data prints are disabled.
    QCOMPARE(ScriptedUserInteraction::visibleEntries(*menu(*window, "&File")),
             (QStringList{"New", "Open Flight", "Open Task", "Open recent files", "[Close Flight/Task]", "-",
                          "Save map to PNG...", "-", "Print Map", "[Print Flight Data]", "[Print Task Data]", "-",
                          "Open Recorder", "-", "Quit"}));
    QCOMPARE(ScriptedUserInteraction::visibleEntries(*menu(*window, "&Help")),
             (QStringList{"What's This?", "About Qt", "About Tevra"}));
    QStringList tools;
    for (QAction *action : window->findChild<QToolBar *>()->actions())
      tools << (action->isSeparator() ? QString("-") : action->text());
    // These texts are read directly from the actions and so keep their ampersands, unlike the menu
    // entries above.
    QCOMPARE(tools, (QStringList{"Open &Flight", "-", "&Zoom into mouse rectangle", "Zoom &In", "Zoom &Out",
                                 "&Redraw", "-", "Center to &Task", "Center to &Flight", "Center to &Homesite", "-",
                                 "Show &Evaluation Window"}));
  }

  void shortcuts_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("new task") << "New &Task" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("zoom rectangle") << "&Zoom into mouse rectangle" << QKeySequence(Qt::Key_0);
    QTest::newRow("labels") << "Show waypoint labels" << QKeySequence(Qt::Key_F4);
    QTest::newRow("3d") << "View flight in 3D" << QKeySequence(Qt::CTRL | Qt::Key_3);
    QTest::newRow("browser") << "Show Tevra Browser" << QKeySequence(Qt::CTRL | Qt::Key_B);
    QTest::newRow("last point") << "Last Flight Point" << QKeySequence(Qt::Key_End);
  }

  void shortcuts()
  {
    QFETCH(QString, text);
    QFETCH(QKeySequence, keys);
    QAction *action = entry(*window, text);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), keys);
  }

  void enablingRules_data()
  {
    QTest::addColumn<QStringList>("open"); // f flight, t task, g group
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("newGroup");
    QTest::addColumn<bool>("flightMenu");
    QTest::addColumn<bool>("flight"); // print and centre a flight
    QTest::addColumn<bool>("task");
    QTest::newRow("nothing") << QStringList() << false << false << false << false << false;
    QTest::newRow("a flight") << QStringList{"f"} << true << true << true << true << false;
    QTest::newRow("a task") << QStringList{"t"} << true << false << false << false << true;
    // The task is current and decides the flight and task entries. A new group needs just some
    // open flight, so that entry stays enabled.
    QTest::newRow("a flight, then a task") << QStringList{"f", "t"} << true << true << false << false << true;
    // A group is recoloured, evaluated, animated and stepped from the menu.
    QTest::newRow("a group") << QStringList{"f", "g"} << true << true << true << false << false;
  }

  void enablingRules()
  {
    QFETCH(QStringList, open);
    QFETCH(bool, close);
    QFETCH(bool, newGroup);
    QFETCH(bool, flightMenu);
    QFETCH(bool, flight);
    QFETCH(bool, task);
    // The order matters: what is appended last becomes the current element. In the row of the
    // group, the flight before it is what enables a new group.
    for (const QString &kind : open) {
      if (kind == "f")
        OpenFlights::open("f.igc", "Pia");
      else if (kind == "t")
        OpenFlights::openTask("T", {});
      else
        globalMapContents->appendFlight(std::make_unique<FlightGroup>(QStringLiteral("G")));
    }
    QCOMPARE(entry(*window, "&Close Flight/Task")->isEnabled(), close);
    QCOMPARE(menu(*window, "&Goto")->isEnabled(), close);
    QCOMPARE(entry(*window, "New &Flight Group")->isEnabled(), newGroup);
    QCOMPARE(menu(*window, "F&light")->isEnabled(), flightMenu);
    QCOMPARE(entry(*window, "Print Flight Data")->isEnabled(), flight);
    QCOMPARE(entry(*window, "Center to &Flight")->isEnabled(), flight);
    // The QNH and the optimisations are a single flight's.
    for (const char *text : {"Set QNH", "Optimize", "Optimize for OLC"})
      QCOMPARE(entry(*window, text)->isEnabled(), open.isEmpty() || open.last() != "g");
    // Asked only where the menu is enabled; for the other rows nothing is claimed about these two
    // entries.
    if (flightMenu) {
      QVERIFY(entry(*window, "&Start Flight Animation")->isEnabled());
      QVERIFY(entry(*window, "Next Flight Point")->isEnabled());
    }
    QCOMPARE(entry(*window, "Print Task Data")->isEnabled(), task);
    QCOMPARE(entry(*window, "Center to &Task")->isEnabled(), task);
    // Entries that do not depend on the open elements.
    QVERIFY(entry(*window, "Print Map")->isEnabled());
    QVERIFY(entry(*window, "Open &Flight")->isEnabled());
  }

  // The keys of the flight menu step and animate a group: every flight of it
  // moves to its fix at the group's time (the two flights here are logged
  // alike, so their indices agree).
  void groupIsSteppedAndAnimated()
  {
    Flight *first = OpenFlights::open("a.igc", "Pia");
    Flight *second = OpenFlights::open("b.igc", "Bo");
    globalMapContents->appendFlight(std::make_unique<FlightGroup>(QList<Flight *>{first, second}, QStringLiteral("G")));
    window->show();
    // The keys go to the window and reach the actions as shortcuts, which needs a window that is
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Map *map = window->findChild<Map *>();
    QVERIFY(map);

    QTest::keyClick(window.get(), Qt::Key_Home);
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    QTest::keyClick(window.get(), Qt::Key_Up, Qt::ControlModifier);
    // Home starts at the first fix, so Page Up and Ctrl+Up together have to advance by 11.
    QCOMPARE(map->flightCursorIndex(), 11);
    QCOMPARE(first->getAnimationIndex(), 11);
    QCOMPARE(second->getAnimationIndex(), 11);
    QTest::keyClick(window.get(), Qt::Key_End);
    // The route covers 30 minutes of latitude in steps of a quarter minute. That gives 121 fixes,
    // and the last index is 120.
    QCOMPARE(first->getAnimationIndex(), int(first->getRouteLength()) - 1);

    QTest::keyClick(window.get(), Qt::Key_F12);
    QTest::keyClick(window.get(), Qt::Key_F10);
    QVERIFY(!map->isAnimationRunning());
    // The End key had left the flight at its last fix. Index 0 shows that the animation began
    // again at the start before it was stopped.
    QCOMPARE(first->getAnimationIndex(), 0);
  }

  // "Open Recorder" runs the recorder dialog, modal, through the seam.
  void openRecorderRunsTheRecorderDialog()
  {
    QAction *action = nullptr;
    // Goes through all descendants, because this action is no direct child of the window.
    for (QAction *candidate : window->findChildren<QAction *>())
      if (candidate->text() == QLatin1String("Open &Recorder"))
        action = candidate;
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    QString shown;
    // The handler notes the class by its name, which needs no header of the recorder, and rejects
    // the dialog so that no device is opened.
    scripted->dialogs << [&shown](QDialog &dialog) {
      shown = QString::fromLatin1(dialog.metaObject()->className());
      return int(QDialog::Rejected);
    };
    action->trigger();
    QCOMPARE(shown, QString("RecorderDialog"));
  }

  // "Center to..." opens at the map's centre: Ok without an edit keeps it.
  void centreToOpensAtTheMapCentre()
  {
    // 47 degrees north and 11 degrees west, in units of 1/600000 degree.
    globalMapMatrix->slotCenterTo(28200000, -6600000);
    entry(*window, "&Center to...")->trigger();
    auto *dialog = window->findChild<CenterToDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->findChild<LatEdit *>()->getCoordinate(), 28200000);
    QCOMPARE(dialog->findChild<LongEdit *>()->getCoordinate(), -6600000);
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
      if (button->text() == "&Ok")
        button->click();
    // Compared without a tolerance: a centre in whole minutes has to survive the way through the
    // text fields.
    QCOMPARE(globalMapMatrix->getMapCenter(false), WGSPoint(28200000, -6600000));
  }

  void view3dIsDisabledWhileItsWindowIsOpen()
  {
    OpenFlights::open("v.igc", "Pia");
    QAction *view = entry(*window, "View flight in 3D");
    QVERIFY(view->isEnabled());
    view->trigger();
    QVERIFY(!view->isEnabled());
    // trigger() has returned while the view is still visible, so this window does not block the
    // main window, and the disabled entry is what prevents a second one.
    auto *dialog = window->findChild<QDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    dialog->reject();
    QVERIFY(view->isEnabled());
  }

  void startChecksFromEmptySettings()
  {
    QVERIFY(entry(*window, "Show waypoint labels")->isChecked());
    QVERIFY(!entry(*window, "Show map data touched by Mouse")->isChecked());
    QVERIFY(entry(*window, "Altitude")->isChecked());
  }

  void selectFlightDataAction_data()
  {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("checked");
    QTest::newRow("airspace") << 4 << "Airspace Violations";
    QTest::newRow("solid") << 5 << "Solid";
    // Types beyond 0 to 5 fall back to the altitude colouring and log a warning.
    QTest::newRow("six") << 6 << "Altitude";
    QTest::newRow("negative") << -1 << "Altitude";
  }

  void selectFlightDataAction()
  {
    QFETCH(int, type);
    QFETCH(QString, checked);
    // The expected warning has to be announced before the call that logs it, and only for the rows
    // that do so, since an announced message that stays out fails the test.
    if (type < 0 || type > 5)
      QTest::ignoreMessage(QtWarningMsg,
                           qPrintable(QString("MainWindow::selectFlightDataAction: Unknown identifier %1").arg(type)));
    window->selectFlightDataAction(type);
    QStringList on;
    for (const char *text : {"Altitude", "Cycling", "Speed", "Vario", "Airspace Violations", "Solid"})
      if (entry(*window, text)->isChecked())
        on << text;
    // Comparing the whole list also catches a second entry left checked.
    QCOMPARE(on, QStringList{checked});
  }

  void drawTypeIsStored()
  {
    entry(*window, "Vario")->trigger();
    QCOMPARE(globalSettings->value("/Flight/DrawType").toInt(), 3);
  }

  // The colouring chosen applies to every open flight and group, and the
  // menu's mark shows what the map shows of the current element.
  void colouringOfEveryFlight()
  {
    // Collects all checked entries instead of the first one, so that no mark and a double mark can
    // both be told apart from a single one.
    const auto checked = [this] {
      QStringList on;
      for (const char *text : {"Altitude", "Cycling", "Speed", "Vario", "Airspace Violations", "Solid"})
        if (entry(*window, text)->isChecked())
          on << text;
      return on;
    };
    Flight *a = OpenFlights::open("a.igc", "A");
    Flight *b = OpenFlights::open("b.igc", "B");
    // Flight b is current here, yet a has to change as well.
    entry(*window, "Speed")->trigger();
    QCOMPARE(a->getDrawType(), 2);
    QCOMPARE(b->getDrawType(), 2);
    globalMapContents->slotSetFlight(a);
    QCOMPARE(checked(), QStringList{"Speed"});

    auto *group = globalMapContents->appendFlight(std::make_unique<FlightGroup>(QList<Flight *>{a, b}, "G"));
    QVERIFY(menu(*window, "F&light")->isEnabled());
    // With the group current, the choice has to reach both members.
    entry(*window, "Vario")->trigger();
    QCOMPARE(a->getDrawType(), 3);
    QCOMPARE(b->getDrawType(), 3);
    QCOMPARE(checked(), QStringList{"Vario"});

    // One flight shown by its airspace contacts: the group's members differ.
    a->setDrawType(4);
    // Only a was changed, so b still shows its vario colouring.
    globalMapContents->slotSetFlight(b);
    QCOMPARE(checked(), QStringList{"Vario"});
    globalMapContents->slotSetFlight(group);
    // The members now differ, 4 for a and 3 for b, so no single mark would be true for the group.
    QCOMPARE(checked(), QStringList());
    globalMapContents->slotSetFlight(a);
    QCOMPARE(checked(), QStringList{"Airspace Violations"});

    // A flight opened later takes the choice.
    Flight *c = OpenFlights::open("c.igc", "C");
    // Flight a is current with type 4, but the new flight takes 3, the last choice made in the
    // menu.
    QCOMPARE(c->getDrawType(), 3);
    QCOMPARE(checked(), QStringList{"Vario"});
  }

  void viewOptionsAreStored()
  {
    // This entry starts checked and the one below starts unchecked, so one trigger each has to
    // store false and true.
    entry(*window, "Show waypoint labels")->trigger();
    QCOMPARE(globalSettings->value("/MapData/ViewWaypointLabels").toBool(), false);
    entry(*window, "Show map data touched by Mouse")->trigger();
    QCOMPARE(globalSettings->value("/MapData/ViewDataUnderMouseCursor").toBool(), true);
  }

  void gotoMenuListsTheOpenElements()
  {
    OpenFlights::open("one.igc", "A");
    OpenFlights::open("two.igc", "B");
    OpenFlights::open("three.igc", "C");
    // The slot reads the index of the element from the data of the action it is given; 1 is the
    // second flight.
    QAction second;
    second.setData(1);
    globalMapContents->slotSetFlight(&second);
    QMenu *go = menu(*window, "&Goto");
    // The menu is filled when it is about to open. Emitting the signal does that without showing a
    // popup.
    emit go->aboutToShow();
    QStringList shown;
    QStringList checked;
    for (QAction *action : go->actions()) {
      shown << action->text();
      if (action->isChecked())
        checked << action->text();
    }
    QCOMPARE(shown.size(), 3);
    // Only the ends are compared, since the entries may carry the folder before the file name.
    QVERIFY(shown.at(0).endsWith("one.igc") && shown.at(2).endsWith("three.igc"));
    QCOMPARE(checked, QStringList{shown.at(1)});
    go->actions().at(2)->trigger();
    QCOMPARE(globalMapContents->getCurrentFlightIndex(), 2);
  }

  void evaluationEntryFollowsItsDock()
  {
    QAction *show = entry(*window, "Show &Evaluation Window");
    // contains() compares pointers: the two menus and the tool bar have to share one action, so
    // that disabling it works in all three places.
    QVERIFY(menu(*window, "F&light")->actions().contains(show));
    QVERIFY(menu(*window, "&Windows")->actions().contains(show));
    QVERIFY(window->findChild<QToolBar *>()->actions().contains(show));
    auto *dock = window->findChild<QDockWidget *>("EvaluationWindow");
    // The signal is sent by hand because the main window is not shown in this case and the dock
    // would not report a change by itself.
    emit dock->visibilityChanged(true);
    QVERIFY(!show->isEnabled());
    emit dock->visibilityChanged(false);
    QVERIFY(show->isEnabled());
  }

  void openGlShowsAnInformationBox()
  {
    entry(*window, "View flight in 3D (OpenGL)")->trigger();
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.first().icon, QMessageBox::Information);
    QCOMPARE(scripted->asked.first().title, QString("MainWindow::slotFlightViewIgcOpenGL"));
    QCOMPARE(scripted->asked.first().text, QString("MainWindow::slotFlightViewIgcOpenGL"));
  }

  void printOfAGroupIsRefused()
  {
    globalMapContents->appendFlight(std::make_unique<FlightGroup>(QStringLiteral("G")));
    // Called directly, because the menu entry is disabled while a group is current and triggering
    // it would do nothing.
    window->slotPrintFlight();
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.first().title, QString("Type not available"));
    QCOMPARE(scripted->asked.first().text, QString("Not yet available for type: 63"));
    // The refusal comes before any print dialog is opened.
    QVERIFY(scripted->dialogTitles.isEmpty());
  }

  void printFlightAndTaskDataGoToTheirReports_data()
  {
    QTest::addColumn<bool>("flight");
    QTest::addColumn<QString>("title");
    QTest::newRow("flight") << true << "Print Flight";
    QTest::newRow("task") << false << "Print Task";
  }

  void printFlightAndTaskDataGoToTheirReports()
  {
    QFETCH(bool, flight);
    QFETCH(QString, title);
    if (flight)
      OpenFlights::open("p.igc", "Pia");
    else
      OpenFlights::openTask("T", {});
    // Rejecting the print dialog ends the command before anything is printed; its title alone
    // tells which report was started.
    scripted->dialogs.append([](QDialog &) { return int(QDialog::Rejected); });
    entry(*window, flight ? "Print Flight Data" : "Print Task Data")->trigger();
    QCOMPARE(scripted->dialogTitles, QStringList{title});
  }

  void newTaskShowsItsHelpUntilTurnedOff()
  {
    // The script checks the dialog while it runs: the help box with the right title returns 0,
    // anything else 1.
    scripted->dialogs.append([](QDialog &dialog) {
      return qobject_cast<MessageHelpBox *>(&dialog) && dialog.windowTitle() == "Help Task menu" ? 0 : 1;
    });
    entry(*window, "New &Task")->trigger();
    QCOMPARE(globalMapContents->getFlightList().size(), 1);
    QVERIFY(!window->findChild<QDockWidget *>("ObjectTreeWindow")->isHidden());
    // Once shown and answered, the help is stored as turned off.
    QCOMPARE(globalSettings->value("/Help/NewTask").toBool(), false);
    entry(*window, "New &Task")->trigger();
    // Still the one title of the first time: the second task is made without a dialog, as the next
    // check confirms.
    QCOMPARE(scripted->dialogTitles.size(), 1);
    QCOMPARE(globalMapContents->getFlightList().size(), 2);
  }

  void flightCommandsNeedAFlight()
  {
    OpenFlights::openTask("T", {});
    // The slots are called directly, past their disabled entries, with a task as the current
    // element. They have to return without a question or a dialog.
    window->slotOptimizeFlight();
    window->slotSetFlightQNH();
    window->slotUpdateFlightWindows();
    QVERIFY(scripted->asked.isEmpty());
    QVERIFY(scripted->dialogTitles.isEmpty());
  }

  void cancelledQnhRefreshesNothing()
  {
    Flight *flight = OpenFlights::open("q.igc", "Pia");
    scripted->dialogs.append([](QDialog &) { return int(QDialog::Rejected); });
    entry(*window, "Set QNH")->trigger();
    // A flight starts with 1013, and the rejected dialog must leave that value.
    QCOMPARE(flight->getQnh(), 1013);
    QCOMPARE(scripted->dialogTitles.size(), 1);
  }

  void newFlightGroupFromTheMenu()
  {
    OpenFlights::open("a.igc", "A");
    OpenFlights::open("b.igc", "B");
    // Plays the user inside the modal dialog. If the dialog is of another class or does not offer
    // both flights it is rejected, no group is made, and the check after the command fails.
    scripted->dialogs.append([](QDialog &dialog) {
      auto *selection = qobject_cast<FlightSelectionDialog *>(&dialog);
      if (!selection || selection->availableFlights.size() != 2)
        return int(QDialog::Rejected);
      selection->show();
      // Row 1 is the second flight, b.igc. Picking it instead of the first shows that the
      // selection is honoured.
      selection->availableList()->setCurrentRow(1);
      selection->slotAddOne();
      selection->slotAccept();
      // Passes on what slotAccept has set, so a refusal by the dialog would reach the command as
      // well.
      return selection->result();
    });
    entry(*window, "New &Flight Group")->trigger();
    // The new group has to become the current element, which is why it is looked for there.
    auto *group = dynamic_cast<FlightGroup *>(globalMapContents->getFlight());
    QVERIFY(group);
    QCOMPARE(group->getFlightList().size(), 1);
    QVERIFY(group->getFlightList().first()->getFileName().endsWith("b.igc"));
  }

  // An accepted optimisation reaches the tree: the optimised points and
  // the optimised task appear below the flight.
  void optimisationRefreshesTheTree()
  {
    FlightHeader header;
    header.pilot = QStringLiteral("Pia");
    QList<FlightPoint> route = SyntheticRoute::fly({{1200}, {60, 2.0}, {1200}, {60, 2.0}, {1200}}, 5);
    // These fixes are built by hand and carry no map positions yet; they are projected here as a
    // reader would do it.
    for (FlightPoint &fix : route)
      fix.mapPosition = globalMapMatrix->wgsToMap(fix.position);
    Flight *flight = globalMapContents->appendFlight(
      Flight::create(TestEnv::home() + QStringLiteral("/triangle.igc"), route, header));
    QVERIFY(flight);
    auto *tree = window->findChild<ObjectTree *>();
    auto rows = [tree]() {
      QStringList texts;
      // The item is looked up at each call, because a refresh may rebuild the tree and leave an
      // older item pointer dangling.
      QTreeWidgetItem *item = tree->flightsRoot()->child(0);
      for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
      return texts;
    };
    QVERIFY(!rows().contains("Points (optimized)"));
    // The optimisation asks before its result is taken over; the answer has to be queued before
    // the command runs.
    scripted->answers.append(QMessageBox::Yes);
    entry(*window, "Optimize")->trigger();
    QVERIFY(flight->isOptimized());
    const QStringList shown = rows();
    // The optimised points have to stand directly below the logged ones and the optimised task at
    // the end.
    QCOMPARE(shown.indexOf("Points (optimized)"), shown.indexOf("Points") + 1);
    QCOMPARE(shown.last(), QString("Optimized task"));
  }

  // A map of 800 x 600 on a page of 4000 x 6000 device pixels: scaled by 5,
  // centred on the page.
  void mapPrintScalesToThePage()
  {
    window->findChild<Map *>()->resize(800, 600);
    // The image may be smaller than the page, since only the painter's transform is examined and
    // not what is drawn.
    QImage page(200, 200, QImage::Format_RGB32);
    QPainter painter(&page);
    // The width would allow 4000 / 800 = 5 and the height 6000 / 600 = 10. The smaller factor is
    // used for both axes, so the whole map fits undistorted.
    window->printMap(painter, QRect(0, 0, 4000, 6000), QRect(-100, -50, 4200, 6100));
    // Read before end(), which resets the painter's state.
    const QTransform transform = painter.worldTransform();
    painter.end();
    QCOMPARE(transform.m11(), 5.0);
    QCOMPARE(transform.m22(), 5.0);
    // The middle of the map lands on the middle of the page at 2000, 3000, moved by the paper's
    // origin of -100, -50 to 1900, 2950.
    QCOMPARE(transform.map(QPointF(400, 300)), QPointF(-100 + 2000, -50 + 3000));
  }
};

TEVRA_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
