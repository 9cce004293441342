/*
 * Drives the object tree of a real MainWindow from both ends. Flights, tasks and groups put into
 * globalMapContents must appear as rows under the tree's three roots, and signals emitted on the
 * tree must reach the window and the contents. User input is queued on the ScriptedUserInteraction
 * before the signal that uses it, and the recorded titles, entries and questions are checked
 * afterwards. Changes to the contents can rebuild rows, so the tests fetch item pointers again
 * after them.
 */
#include "app/mainwindow.h"
#include "app/objecttree.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "tree/airspacelistviewitem.h"
#include "flights/flightgroup.h"
#include "tree/flightselectiondialog.h"
#include "tree/objecttreeitemtype.h"
#include "taskeditor/taskeditor.h"
#include "tasks/taskfilewriter.h"
#include "mapdata/mapcontents.h"
#include "openflights.h"
#include "testenv.h"

#include <QDockWidget>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMimeData>
#include <QSignalSpy>

#include <memory>

namespace {

// Direct children only, in the order shown. Comparing the whole list therefore checks order and
// completeness, not just that a row is there.
QStringList texts(const QTreeWidgetItem *item, int column = 0)
{
  QStringList list;
  for (int i = 0; i < item->childCount(); ++i)
    list << item->child(i)->text(column);
  return list;
}

// Returns the first match in column 0, or null. Rows that share a label, such as the two "Name"
// rows under "Airspace", have to be taken by index instead.
QTreeWidgetItem *child(const QTreeWidgetItem *item, const QString &text)
{
  for (int i = 0; i < item->childCount(); ++i)
    if (item->child(i)->text(0) == text)
      return item->child(i);
  return nullptr;
}

// A flight selection dialog run by the seam: every offered flight chosen.
int chooseAll(QDialog &dialog)
{
  // Any other dialog is rejected, so an unexpected one shows up as a missing group in the test and
  // not as a call through a null pointer.
  auto *selection = qobject_cast<FlightSelectionDialog *>(&dialog);
  if (!selection)
    return QDialog::Rejected;
  selection->show();
  selection->slotAddAll();
  selection->slotAccept();
  return selection->result();
}

} // namespace

class TestObjectTree : public QObject
{
  Q_OBJECT

  ScriptedUserInteraction *scripted = nullptr;
  // Owned here and rebuilt for each test. The tree below is a child of this window and only
  // borrowed, so it is valid until cleanup() resets the window.
  std::unique_ptr<MainWindow> window;
  ObjectTree *tree = nullptr;

private slots:
  void init()
  {
    GlobalSettings::reset();
    scripted = ScriptedUserInteraction::installNew();
    // The scripted interaction is already installed, so whatever the window asks for while it is
    // built goes to the script and not to the screen.
    window = std::make_unique<MainWindow>();
    globalMainWindow = window.get();
    tree = window->findChild<ObjectTree *>();
    // A failure inside init() makes QtTest skip the test function, so the tests can use the tree
    // without checking it again.
    QVERIFY(tree);
  }

  void cleanup()
  {
    // Cleared before the window goes, so the global never points to a window that is being
    // destroyed.
    globalMainWindow = nullptr;
    window.reset();
  }

  void fillsItsDock()
  {
    auto *dock = qobject_cast<QDockWidget *>(tree->parentWidget());
    QVERIFY(dock);
    QCOMPARE(dock->widget(), tree);
    QCOMPARE(texts(tree->invisibleRootItem()), (QStringList{"Flights", "Groups", "Tasks"}));
    // An exact comparison: the root can be neither selected nor dragged, nor can anything be
    // dropped on it as an item.
    QCOMPARE(tree->flightsRoot()->flags(), Qt::ItemIsEnabled);
  }

  void twoFlightsATaskAGroupAndAClose()
  {
    // Opened against the alphabet on purpose, so that the sorted tree differs from the order of
    // opening. The task comes last and is therefore the current element.
    Flight *zulu = OpenFlights::open("zulu.igc", "Zoe");
    Flight *alpha = OpenFlights::open("alpha.igc", "Al");
    FlightTask *task = OpenFlights::openTask(
      "TASK001", {OpenFlights::point("A", 28200000, 6600000), OpenFlights::point("B", 28300000, 6600000),
                  OpenFlights::point("C", 28300000, 6700000)});

    // Sorted by name under their roots; the current element is marked.
    QCOMPARE(texts(tree->flightsRoot()), (QStringList{"alpha.igc", "zulu.igc"}));
    QCOMPARE(texts(tree->tasksRoot()), QStringList{"TASK001"});
    QCOMPARE(tree->currentItem(), tree->tasksRoot()->child(0));
    QCOMPARE(tree->currentFlightElement(), task);

    // Has to be queued before slotNewFlightGroup(), which runs the selection dialog before it
    // returns.
    scripted->dialogs.append(chooseAll);
    window->slotNewFlightGroup();
    QCOMPARE(texts(tree->groupsRoot()), QStringList{"Group-001"});
    QTreeWidgetItem *group = tree->groupsRoot()->child(0);
    QCOMPARE(group->text(1), QString("2 Flights"));
    // Unlike the Flights root, the group is not sorted by name: zulu was opened first and stays
    // first.
    QCOMPARE(texts(group), (QStringList{"zulu.igc", "alpha.igc"}));
    QCOMPARE(group->child(0)->flags(), Qt::ItemIsEnabled);
    QCOMPARE(tree->currentItem(), group);

    // Closing a flight removes its item and rebuilds the group without it.
    emit tree->newFlightSelected(zulu);
    QCOMPARE(tree->currentFlightElement(), zulu);
    // Closes the current element, which is why zulu was selected just before. Without that the new
    // group would be the one to go.
    globalMapContents->slotCloseFlight();
    QCOMPARE(texts(tree->flightsRoot()), QStringList{"alpha.igc"});
    // The group's own item must survive the close, as the same pointer is read again here. Only
    // its text and its child rows change.
    QCOMPARE(group->text(1), QString("1 Flights"));
    QCOMPARE(texts(group), QStringList{"alpha.igc"});
    // The closed element is forgotten until the contents name a new one.
    QCOMPARE(tree->currentFlightElement(), globalMapContents->getFlight());
    Q_UNUSED(alpha);
  }

  void flightRows_data()
  {
    QTest::addColumn<QString>("copilot");
    QTest::addColumn<QStringList>("rows");
    // These rows follow in both cases. A copilot only puts one more row between "Pilot" and
    // "Date".
    const QStringList tail{"Points", "Total distance", "FR-Device", "Original task", "Airspace"};
    QTest::newRow("no copilot") << QString() << (QStringList{"Pilot", "Date", "Glider"} + tail);
    QTest::newRow("copilot") << QString("Cy") << (QStringList{"Pilot", "Copilot", "Date", "Glider"} + tail);
  }

  void flightRows()
  {
    QFETCH(QString, copilot);
    QFETCH(QStringList, rows);
    OpenFlights::open("one.igc", "Pia", copilot);
    QTreeWidgetItem *item = tree->flightsRoot()->child(0);
    QCOMPARE(item->text(1), QString("01.07.2026: Pia"));
    QStringList shown = texts(item);
    QCOMPARE(shown, rows);
    QCOMPARE(child(item, "Glider")->text(1), QString("ASK 21, D-1234"));
    QTreeWidgetItem *recorder = child(item, "FR-Device");
    // There is no "Altitude" row here, since this flight names no altitude source;
    // altitudeSourceRow() covers the other case.
    QCOMPARE(texts(recorder), (QStringList{"Manufacturer", "FR-Type", "Firmware version", "Hardware version",
                                           "Pressure altitude sensor", "GPS manufacturer", "GPS Datum"}));
    QCOMPARE(recorder->child(0)->text(1), QString("Acme"));
    // The declared task item (no points: only its three rows).
    QTreeWidgetItem *task = item->child(rows.indexOf("Original task"));
    QCOMPARE(task->type(), int(ObjectTreeItemType::TaskItem));
    QCOMPARE(texts(task), (QStringList{"Type", "Distance", "Points"}));
  }

  void flightTextsWithoutEmptyParts_data()
  {
    QTest::addColumn<QString>("pilot");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("glider");
    // The header's date is plain text and is shown as given: 2016-05-04 stays in that form. The
    // separators depend on both neighbours, so each row drops a different part.
    QTest::newRow("all given") << "Pia" << "2016-05-04" << "ASK 21" << "D-1234" << "2016-05-04: Pia"
                               << "ASK 21, D-1234";
    QTest::newRow("no pilot") << "" << "2016-05-04" << "ASK 21" << "D-1234" << "2016-05-04" << "ASK 21, D-1234";
    QTest::newRow("no date") << "Pia" << "" << "ASK 21" << "" << "Pia" << "ASK 21";
    QTest::newRow("no glider id") << "Pia" << "2016-05-04" << "ASK 21" << "" << "2016-05-04: Pia" << "ASK 21";
    QTest::newRow("no glider type") << "Pia" << "2016-05-04" << "" << "D-1234" << "2016-05-04: Pia" << "D-1234";
    QTest::newRow("nothing") << "" << "" << "" << "" << "" << "";
  }

  // A part the file leaves empty leaves no colon or comma behind.
  void flightTextsWithoutEmptyParts()
  {
    QFETCH(QString, pilot);
    QFETCH(QString, date);
    QFETCH(QString, type);
    QFETCH(QString, id);
    // The header is filled by hand, because the tests need control over fields beyond the pilot
    // and copilot that are passed to OpenFlights::open().
    FlightHeader header;
    header.pilot = pilot;
    header.date = date;
    header.gliderType = type;
    header.gliderId = id;
    globalMapContents->appendFlight(
      Flight::create(TestEnv::home() + QStringLiteral("/parts.igc"), OpenFlights::route(), header));
    QTreeWidgetItem *item = tree->flightsRoot()->child(0);
    // QTEST compares with the named column of the current data row, so "title" and "glider" need
    // no QFETCH.
    QTEST(item->text(1), "title");
    QTEST(child(item, "Glider")->text(1), "glider");
  }

  // A flight on GNSS altitude says so under its recorder.
  void altitudeSourceRow()
  {
    FlightHeader header;
    // The only field set. The extra row has a fixed place, after the pressure sensor and before
    // the GPS manufacturer, and not at the end.
    header.altitudeSource = QStringLiteral("GNSS altitude");
    globalMapContents->appendFlight(
      Flight::create(TestEnv::home() + QStringLiteral("/gnss.igc"), OpenFlights::route(), header));
    QTreeWidgetItem *recorder = child(tree->flightsRoot()->child(0), "FR-Device");
    QCOMPARE(texts(recorder), (QStringList{"Manufacturer", "FR-Type", "Firmware version", "Hardware version",
                                           "Pressure altitude sensor", "Altitude", "GPS manufacturer",
                                           "GPS Datum"}));
    QCOMPARE(child(recorder, "Altitude")->text(1), QString("GNSS altitude"));
  }

  void taskRows_data()
  {
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("roles");
    // A role depends on the number of points as well as on the position. The third point is
    // "Landing" in a task of three but "Turnpoint" in a task of five, and a task of two ends with
    // "Start".
    QTest::newRow("two") << 2 << QStringList{"Takeoff", "Start"};
    QTest::newRow("three") << 3 << QStringList{"Takeoff", "Start", "Landing"};
    QTest::newRow("five") << 5 << QStringList{"Takeoff", "Start", "Turnpoint", "Finish", "Landing"};
  }

  void taskRows()
  {
    QFETCH(int, count);
    QFETCH(QStringList, roles);
    QList<Waypoint *> points;
    // The points zigzag: W0 is at 28200000, 6600000, W1 at 28230000, 6620000 and W2 at 28260000,
    // 6600000. No two of them coincide.
    for (int i = 0; i < count; ++i)
      points << OpenFlights::point(QString("W%1").arg(i), 28200000 + 30000 * i, 6600000 + 20000 * (i % 2));
    FlightTask *task = OpenFlights::openTask("T", points);
    QTreeWidgetItem *item = tree->tasksRoot()->child(0);
    QCOMPARE(item->text(1), QString("Traditional Route"));
    QCOMPARE(texts(item), (QStringList{"Type", "Distance", "Points", "Waypoints"}));
    QCOMPARE(item->child(0)->text(1), QString("Traditional Route"));
    QTreeWidgetItem *list = item->child(3);
    QCOMPARE(list->text(1), QString("%1 waypoints in task").arg(count));
    QCOMPARE(texts(list), roles);
    QCOMPARE(list->child(count - 1)->text(1), QString("W%1").arg(count - 1));
    // A rebuild gives the same rows.
    emit globalMapContents->currentFlightChanged();
    // Reached from the root again and not through the earlier list pointer, because the signal may
    // have replaced the items.
    QCOMPARE(texts(tree->tasksRoot()->child(0)->child(3)), roles);
    Q_UNUSED(task);
  }

  void airspaceContactsOfAFlightThroughTwoAirspaces()
  {
    Flight *flight = OpenFlights::open("cross.igc", "Pia");
    QTreeWidgetItem *airspaces = child(tree->flightsRoot()->child(0), "Airspace");
    QVERIFY(airspaces);
    QCOMPARE(airspaces->text(1), QString("Violations / Contacts"));
    QCOMPARE(texts(airspaces), (QStringList{"QNH", "<<none found>>"}));
    QCOMPARE(airspaces->child(0)->text(1), QString("1013 hPa"));

    // Loading the airspaces reruns the contacts and rebuilds the items.
    OpenFlights::writeAirspaces();
    globalMapContents->proofeSection(false);
    QCOMPARE(flight->getAirspaceIntersections().size(), size_t(2));
    // Fetched again, as the rebuild replaced the row that the old pointer named.
    airspaces = child(tree->flightsRoot()->child(0), "Airspace");
    QCOMPARE(texts(airspaces), (QStringList{"QNH", "Name", "Name"}));
    QTreeWidgetItem *north = airspaces->child(1);
    QCOMPARE(north->type(), int(ObjectTreeItemType::AirspaceFlagItem));
    // Only the end is compared, because other text stands before the airspace's name.
    QVERIFY(north->text(1).endsWith(" NORTH"));
    QVERIFY(airspaces->child(2)->text(1).endsWith(" SOUTH"));
    QCOMPARE(texts(north), (QStringList{"Range", "Kind", "Begin", "End", "Duration"}));
    // The lower limit is the ground. Flight level 100 is 10000 feet, which makes 3048 m.
    QCOMPARE(north->child(0)->text(1), QString("GND / FL 100 (3048 m)"));
    QCOMPARE(north->child(1)->text(1), QString("Inside"));
    QCOMPARE(north->foreground(1).color(), QColor(Qt::red));
    QCOMPARE(north->child(4)->foreground(0).color(), QColor(Qt::red));

    // Begin, end and duration from the fixes of the run: every tenth second
    // from 12:00:05, 1000 m.
    const auto *run = dynamic_cast<AirSpaceListViewItem::AirSpaceFlagListViewItem *>(north->child(2));
    QVERIFY(run);
    const int first = run->getIntersection().firstIndex;
    const int last = run->getIntersection().lastIndex;
    // A first index above 0 means that the flight begins outside the airspace, so "Begin" is a
    // real entry and not simply the first fix.
    QVERIFY(first > 0 && last > first);
    // Fix n is 10 * n seconds after 12:00:05; index 3, for example, would be 12:00:35.
    const QTime begin = QTime(12, 0, 5).addSecs(10 * first);
    QCOMPARE(north->child(2)->text(1), "01-07-2026 " + begin.toString("hh:mm:ss") + " at 1000 m");
    QCOMPARE(north->child(3)->text(1), "01-07-2026 " + QTime(12, 0, 5).addSecs(10 * last).toString("hh:mm:ss")
                                         + " at 1000 m");
    // Counts the intervals between the fixes, not the fixes: from index 3 to index 7 would be 4
    // intervals, or 00:00:40.
    QCOMPARE(north->child(4)->text(1), QTime(0, 0).addSecs(10 * (last - first)).toString("hh:mm:ss"));

    // The airspace rows open the Airspaces menu.
    scripted->menus.append([](QMenu &) { return nullptr; });
    emit tree->rightButtonPressed(airspaces->child(0), QPoint());
    // value(0) yields an empty string when no menu was opened, so the comparison fails cleanly
    // where at(0) would stop the program.
    QCOMPARE(scripted->menuTitles.value(0), QString("Airspaces"));
    QCOMPARE(scripted->menuEntries.value(0), (QStringList{"Set QNH", "Check Airspace violations"}));
  }

  void qnhChangeReachesTheTree()
  {
    // Here the airspaces are loaded first, so the flight finds both contacts while it is being
    // opened.
    OpenFlights::writeAirspaces();
    globalMapContents->proofeSection(false);
    Flight *flight = OpenFlights::open("qnh.igc", "Pia");
    QCOMPARE(flight->getAirspaceIntersections().size(), size_t(2));
    // Stands for the user typing 1030 into the input dialog. A dialog of another kind is rejected,
    // which leaves the QNH as it was and fails the test below.
    scripted->dialogs.append([](QDialog &dialog) {
      auto *input = qobject_cast<QInputDialog *>(&dialog);
      if (!input)
        return int(QDialog::Rejected);
      input->setIntValue(1030);
      return int(QDialog::Accepted);
    });
    // From the Airspaces menu of the tree to the main window and back.
    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Set QNH"); });
    QTreeWidgetItem *airspaces = child(tree->flightsRoot()->child(0), "Airspace");
    // One signal runs the whole chain before it returns: the tree's menu, the window's input
    // dialog, the flight's new QNH and the rebuilt rows.
    emit tree->rightButtonPressed(airspaces, QPoint());
    QCOMPARE(flight->getQnh(), 1030);
    airspaces = child(tree->flightsRoot()->child(0), "Airspace");
    QCOMPARE(airspaces->child(0)->text(1), QString("1030 hPa"));
  }

  void checkAirspaceViolationsRerunsTheCheck()
  {
    OpenFlights::writeAirspaces();
    globalMapContents->proofeSection(false);
    Flight *flight = OpenFlights::open("check.igc", "Pia");
    QTreeWidgetItem *airspaces = child(tree->flightsRoot()->child(0), "Airspace");
    // The QNH row and one row for each of the two airspaces.
    QCOMPARE(texts(airspaces).size(), 3);
    // The airspaces go away without the flight being told; the check
    // brings the tree up to date.
    globalMapContents->slotReloadAirspaceData();
    QCOMPARE(globalMapContents->getListLength(MapContents::AirspaceList), 0);
    scripted->menus.append(
      [](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Check Airspace violations"); });
    // The old item may still be used here: the flight was not told about the reload, so its rows
    // have not been rebuilt yet.
    emit tree->rightButtonPressed(airspaces, QPoint());
    QVERIFY(flight->getAirspaceIntersections().empty());
    airspaces = child(tree->flightsRoot()->child(0), "Airspace");
    QCOMPARE(texts(airspaces), (QStringList{"QNH", "<<none found>>"}));
  }

  void menusByRow_data()
  {
    // The root column is the index of the top-level item: 0 for "Flights", 1 for "Groups" and 2
    // for "Tasks".
    QTest::addColumn<bool>("withFlight");
    QTest::addColumn<int>("root");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");
    // Empty expectations mean that no menu opens at all, as there is nothing to group without a
    // flight. With a flight open the menu appears, but its edit and close entries stay bracketed
    // until a group exists.
    QTest::newRow("groups, no flight") << false << 1 << QString() << QStringList();
    QTest::newRow("groups, a flight") << true << 1 << "Flight Groups"
                                      << QStringList{"New flight group", "[Edit flight group]",
                                                     "[Close flight group]"};
    QTest::newRow("flights, none") << false << 0 << "Flights"
                                   << QStringList{"Open flight", "[Optimize flight]", "[Set QNH]",
                                                  "[Optimize flight for OLC]", "[Close flight]"};
    QTest::newRow("flights, a flight") << true << 0 << "Flights"
                                       << QStringList{"Open flight", "Optimize flight", "Set QNH",
                                                      "Optimize flight for OLC", "Close flight"};
    QTest::newRow("tasks, none") << false << 2 << "Tasks"
                                 << QStringList{"New task", "Open task", "[Edit task]", "[Close task]", "-",
                                                "[Save this task]", "[Save all tasks]"};
  }

  void menusByRow()
  {
    QFETCH(bool, withFlight);
    QFETCH(int, root);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    if (withFlight)
      OpenFlights::open("m.igc", "Pia");
    // Returning null chooses no entry. The menu is only recorded, and nothing in the contents
    // changes.
    scripted->menus.append([](QMenu &) { return nullptr; });
    emit tree->rightButtonPressed(tree->topLevelItem(root), QPoint());
    QCOMPARE(scripted->menuTitles.value(0), title);
    QCOMPARE(scripted->menuEntries.value(0), entries);
  }

  void plainRowsOfAFlightOpenTheFlightsMenu()
  {
    OpenFlights::open("p.igc", "Pia");
    scripted->menus.append([](QMenu &) { return nullptr; });
    // The "Pilot" row has no menu of its own and gets the one of the flight it belongs to.
    // Comparing the whole title list also shows that just one menu opened.
    emit tree->rightButtonPressed(child(tree->flightsRoot()->child(0), "Pilot"), QPoint());
    QCOMPARE(scripted->menuTitles, QStringList{"Flights"});
  }

  void menuActsOnTheRowClicked()
  {
    Flight *alpha = OpenFlights::open("alpha.igc", "Al");
    Flight *bravo = OpenFlights::open("bravo.igc", "Bo");
    scripted->dialogs.append(chooseAll);
    window->slotNewFlightGroup();
    // The new group is now the current element, so neither flight is. A menu that acted on the
    // current element instead of the clicked row would be caught by this.
    BaseFlightElement *group = globalMapContents->getFlight();
    QCOMPARE(group->getTypeID(), int(MapElementType::FlightGroup));

    // Set QNH from a flight's row reaches that flight.
    scripted->dialogs.append([](QDialog &dialog) {
      auto *input = qobject_cast<QInputDialog *>(&dialog);
      if (!input)
        return int(QDialog::Rejected);
      input->setIntValue(1025);
      return int(QDialog::Accepted);
    });
    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Set QNH"); });
    // The Flights root is sorted, so index 1 is bravo. The click is on one of its detail rows and
    // must still find the flight above it.
    emit tree->rightButtonPressed(child(tree->flightsRoot()->child(1), "Pilot"), QPoint());
    // The click also makes bravo the current element, in the contents as well as in the tree.
    QCOMPARE(globalMapContents->getFlight(), bravo);
    QCOMPARE(tree->currentItem(), tree->flightsRoot()->child(1));
    QCOMPARE(bravo->getQnh(), 1025);

    // Close flight from alpha's row closes alpha, not the group or bravo.
    emit tree->newFlightSelected(group);
    // The group was made current again just before, so for this step too the clicked row and the
    // current element differ.
    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Close flight"); });
    emit tree->rightButtonPressed(tree->flightsRoot()->child(0), QPoint());
    QCOMPARE(texts(tree->flightsRoot()), QStringList{"bravo.igc"});
    // The group stays although one of its two flights is gone.
    QCOMPARE(tree->groupsRoot()->childCount(), 1);
    QVERIFY(globalMapContents->getFlightList().contains(bravo));
    Q_UNUSED(alpha);
  }

  void quitWithAnEditedTask_data()
  {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("savePath");
    QTest::addColumn<bool>("closes");
    QTest::newRow("save") << int(QMessageBox::Save) << "edited.tevratsk" << true;
    // Save with an empty path is a file dialog that was cancelled. The task is still unsaved, so
    // the window has to stay open.
    QTest::newRow("save, no file chosen") << int(QMessageBox::Save) << "" << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << "" << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << "" << false;
  }

  void quitWithAnEditedTask()
  {
    QFETCH(int, answer);
    QFETCH(QString, savePath);
    QFETCH(bool, closes);
    FlightTask *task = OpenFlights::openTask("T1", {OpenFlights::point("A", 28200000, 6600000)});
    // A freshly opened task counts as unmodified. Only the renaming below makes the window ask on
    // closing.
    QVERIFY(!task->isModified());
    task->setTaskName(QStringLiteral("Renamed"));
    QVERIFY(task->isModified());

    scripted->answers << QMessageBox::StandardButton(answer);
    // A path is queued in all rows, and an empty one stands for no file chosen. The rows that do
    // not save leave it unused.
    scripted->paths << (savePath.isEmpty() ? QString() : TestEnv::home() + "/" + savePath);
    window->show();
    QCOMPARE(window->close(), closes);
    // One question even if saving is given up at the file dialog: the window does not ask a second
    // time.
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.first().title, QString("Save changes?"));
    QVERIFY(scripted->asked.first().text.contains("Renamed"));
    // Nothing lost while the window stays; a saved task is asked about no more.
    QCOMPARE(globalMapContents->getFlightList().size(), 1);
    if (!savePath.isEmpty()) {
      QVERIFY(QFile::exists(TestEnv::home() + "/" + savePath));
      QVERIFY(!task->isModified());
    }
  }

  void quitAsksNothingForTasksAsRead()
  {
    // Writing the file first gives the test a task that was read from disk, which is the case that
    // must not count as edited.
    QFile file(TestEnv::home() + "/read.tevratsk");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(TaskFileWriter::write(file.fileName(),
                                  {OpenFlights::openTask("T9", {OpenFlights::point("A", 28200000, 6600000),
                                                                OpenFlights::point("B", 28300000, 6600000)})}));
    // Closes the task that was only made for writing, so the one read below is the only task when
    // the window closes.
    globalMapContents->slotCloseFlight();
    // Closed before it is handed to loadTask(), like the unopened files that the save tests pass
    // in.
    file.close();
    QVERIFY(globalMapContents->loadTask(file));
    window->show();
    QVERIFY(window->close());
    QVERIFY(scripted->asked.isEmpty());
  }

  void editedTaskIsShownAgain_data()
  {
    QTest::addColumn<bool>("accept");
    QTest::newRow("cancelled") << false;
    QTest::newRow("accepted") << true;
  }

  // The editor applies each change at once: after it, whatever its result,
  // the tree row, the map and the data panel (which follow the current
  // element) show the task as it now is.
  void editedTaskIsShownAgain()
  {
    QFETCH(bool, accept);
    QList<Waypoint *> points;
    // The second coordinate alternates by 40000, so the route zigzags. Leaving out an inner point
    // shortens it clearly enough for the distance text to change.
    for (int i = 0; i < 6; ++i)
      points << OpenFlights::point(QString("W%1").arg(i), 28200000 + 30000 * i, 6600000 + 40000 * (i % 2));
    FlightTask *task = OpenFlights::openTask("T", points);
    QTreeWidgetItem *item = tree->tasksRoot()->child(0);
    // Kept as a copy of the text, since the item it comes from does not outlast the edit.
    const QString distanceBefore = item->child(1)->text(1);
    QCOMPARE(item->child(3)->text(1), QString("6 waypoints in task"));

    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Edit task"); });
    scripted->dialogs << [accept](QDialog &dialog) {
      auto *editor = qobject_cast<TaskEditor *>(&dialog);
      if (!editor)
        return int(QDialog::Rejected);
      auto *route = editor->findChild<TevraTreeWidget *>();
      // The row to be removed has to be the current one before slotRemoveWaypoint() is called.
      route->setCurrentItem(route->topLevelItem(2));
      editor->slotRemoveWaypoint();
      // Rejecting comes after the removal, so the cancelled row also expects 5 waypoints: Cancel
      // closes the editor but does not undo.
      if (!accept)
        return int(QDialog::Rejected);
      editor->slotAccept();
      return editor->result();
    };
    // Created after the task was opened, so it counts only the signals of the edit. Exactly one is
    // expected, whether the dialog is accepted or not.
    QSignalSpy shown(globalMapContents, &MapContents::currentFlightChanged);
    emit tree->rightButtonPressed(item, QPoint());
    QCOMPARE(scripted->dialogTitles, QStringList{"Task Editor"});
    QCOMPARE(task->getWPList().size(), 5);
    QCOMPARE(shown.count(), 1);
    item = tree->tasksRoot()->child(0);
    QCOMPARE(item->child(3)->text(1), QString("5 waypoints in task"));
    QCOMPARE(item->child(3)->childCount(), 5);
    QCOMPARE(item->child(1)->text(1), task->getTaskDistanceString());
    QVERIFY(item->child(1)->text(1) != distanceBefore);
  }

  void closeTaskFromItsMenu()
  {
    OpenFlights::openTask("T1", {});
    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Close task"); });
    // Clicked on the root and not on the task's row, so the entry acts on the current element, T1.
    emit tree->rightButtonPressed(tree->tasksRoot(), QPoint());
    QCOMPARE(tree->tasksRoot()->childCount(), 0);
    QVERIFY(globalMapContents->getFlightList().isEmpty());
    // With the last element closed, the tree must drop its pointer too and not keep one to the
    // closed task.
    QVERIFY(!tree->currentFlightElement());
  }

  void clickingATaskOfAFlightChangesNothing()
  {
    Flight *flight = OpenFlights::open("c.igc", "Pia");
    // Opened after the flight, so T1 is current when the flight's declared task is clicked.
    OpenFlights::openTask("T1", {});
    QList<BaseFlightElement *> selected;
    connect(tree, &ObjectTree::newFlightSelected, this, [&selected](BaseFlightElement *e) { selected << e; });
    QTreeWidgetItem *flightTask = child(tree->flightsRoot()->child(0), "Original task");
    QCOMPARE(flightTask->type(), int(ObjectTreeItemType::TaskItem));
    emit tree->itemClicked(flightTask, 0);
    // The tree does announce the declared task. It belongs to the flight and is not an element of
    // the contents, so T1 stays current.
    QCOMPARE(selected, QList<BaseFlightElement *>{flight->getTask(true)});
    QCOMPARE(globalMapContents->getFlight()->getFileName(), QString("T1"));

    // Clicking the flight makes it current.
    emit tree->itemClicked(tree->flightsRoot()->child(0), 0);
    QCOMPARE(globalMapContents->getFlight(), flight);
    QCOMPARE(tree->currentItem(), tree->flightsRoot()->child(0));
  }

  // Clicking or double-clicking the current flight takes it from its
  // airspace contacts back to the colouring chosen in the menu, and the
  // menu's mark follows.
  void clickingTheFlightGoesBackToTheChosenColouring_data()
  {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click") << false;
    QTest::newRow("double click") << true;
  }

  void clickingTheFlightGoesBackToTheChosenColouring()
  {
    QFETCH(bool, doubleClick);
    Flight *flight = OpenFlights::open("c.igc", "Pia");
    QAction *speed = nullptr;
    QAction *airspace = nullptr;
    // The menu actions are found by their visible text, so renaming a menu entry means changing it
    // here as well.
    for (QAction *action : window->findChildren<QAction *>()) {
      if (action->text() == "Speed")
        speed = action;
      else if (action->text() == "Airspace Violations")
        airspace = action;
    }
    QVERIFY(speed && airspace);
    // Chooses speed as the colouring to return to. The draw type is then set on the flight
    // directly, past the menu, so the chosen colouring stays speed while the flight shows its
    // contacts.
    speed->trigger();
    flight->setDrawType(4);
    emit tree->showCurrentFlight();
    // Confirms the starting point: the mark has moved to the airspace entry, so finding it on
    // "Speed" at the end is a real change.
    QVERIFY(airspace->isChecked());
    QTreeWidgetItem *item = tree->flightsRoot()->child(0);
    if (doubleClick)
      emit tree->itemDoubleClicked(item, 0);
    else
      emit tree->itemClicked(item, 0);
    QCOMPARE(flight->getDrawType(), 2);
    QVERIFY(speed->isChecked());
  }

  void dropEmitsOneOpenPerUrl()
  {
    QSignalSpy opened(tree, &ObjectTree::openFile);
    QMimeData data;
    const QList<QUrl> urls{QUrl::fromLocalFile("/tmp/a.igc"), QUrl::fromLocalFile("/tmp/b.tevratsk"),
                           QUrl::fromLocalFile("/tmp/c.igc")};
    data.setUrls(urls);
    // Drag and drop events of a scroll area arrive at its viewport, so they are sent there. The
    // enter event goes first, as in a real drag.
    QDragEnterEvent drag(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drag);
    QVERIFY(drag.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
    // One signal per URL in the order dropped, with the task file in the middle treated like the
    // flights.
    QCOMPARE(opened.count(), 3);
    for (int i = 0; i < 3; ++i)
      QCOMPARE(opened.at(i).at(0).toUrl(), urls.at(i));

    QMimeData text;
    text.setText("no files");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    // A drag without URLs is turned down on entering, so plain text cannot be dropped.
    QVERIFY(!enter.isAccepted());
  }

  void saveThisTaskAndReadItBack()
  {
    FlightTask *task = OpenFlights::openTask(
      "TASK001", {OpenFlights::point("A", 28200000, 6600000), OpenFlights::point("B", 28300000, 6600000),
                  OpenFlights::point("C", 28300000, 6700000), OpenFlights::point("D", 28200000, 6600000)});
    const QString folder = window->getApplicationTaskDirectory();
    // Given without an extension; the file checked below shows that .tevratsk was added.
    scripted->paths.append(folder + "/TASK001");
    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Save this task"); });
    emit tree->rightButtonPressed(tree->tasksRoot(), QPoint());
    // The file dialog starts in the task folder with the task's own name as the proposal.
    QCOMPARE(scripted->saveStarts, QStringList{folder + "/TASK001"});
    QVERIFY(QFile::exists(folder + "/TASK001.tevratsk"));
    QVERIFY(scripted->asked.isEmpty());

    // The task in memory is closed first, so what is compared afterwards can only come from the
    // file.
    globalMapContents->slotCloseFlight();
    QFile file(folder + "/TASK001.tevratsk");
    QVERIFY(globalMapContents->loadTask(file));
    auto *read = dynamic_cast<FlightTask *>(globalMapContents->getFlight());
    QVERIFY(read);
    QCOMPARE(read->getFileName(), QString("TASK001"));
    QCOMPARE(read->getWPList().size(), 4);
    Q_UNUSED(task);
  }

  void saveProposesOneSafeName()
  {
    OpenFlights::openTask("../../up", {});
    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Save this task"); });
    emit tree->rightButtonPressed(tree->tasksRoot(), QPoint());
    // The proposal is the task name with each slash turned into an underscore and the two leading
    // dots gone: "../../up" gives "_.._up". No separator is left, so the name stays inside the
    // task folder.
    QCOMPARE(scripted->saveStarts, QStringList{window->getApplicationTaskDirectory() + "/_.._up"});
    // Cancelled: nothing written, nothing asked.
    QVERIFY(scripted->asked.isEmpty());
    QCOMPARE(QDir(window->getApplicationTaskDirectory()).entryList({"_*"}), QStringList());
  }

  void saveAllTasksAndOpenThem()
  {
    // Opened as C, A, B, while the tree shows A, B, C. The order in the file can therefore be told
    // from the order of opening. B has no points and must still be saved.
    OpenFlights::openTask("C", {OpenFlights::point("C1", 28200000, 6600000)});
    OpenFlights::openTask("A", {OpenFlights::point("A1", 28200000, 6600000)});
    OpenFlights::openTask("B", {});
    const QString path = window->getApplicationTaskDirectory() + "/all";
    scripted->paths.append(path);
    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Save all tasks"); });
    emit tree->rightButtonPressed(tree->tasksRoot()->child(0), QPoint());
    // Each call closes the current element, so three calls are needed for the three tasks.
    for (int i = 0; i < 3; ++i)
      globalMapContents->slotCloseFlight();
    QCOMPARE(tree->tasksRoot()->childCount(), 0);

    QFile file(path + ".tevratsk");
    QVERIFY(globalMapContents->loadTask(file));
    QCOMPARE(texts(tree->tasksRoot()), (QStringList{"A", "B", "C"}));
    // Written in the order of the tree; the first read is current.
    QCOMPARE(globalMapContents->getFlight()->getFileName(), QString("A"));
  }

  void failedSaveIsReported_data()
  {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    // The two entries report a failed save under different titles, so each has its own row.
    QTest::newRow("this") << "Save this task" << "No permission";
    QTest::newRow("all") << "Save all tasks" << "Permission denied";
  }

  void failedSaveIsReported()
  {
    QFETCH(QString, entry);
    QFETCH(QString, title);
    OpenFlights::openTask("T", {});
    // A folder stands where the file should go.
    const QString path = window->getApplicationTaskDirectory() + "/taken.tevratsk";
    // A folder cannot be opened as a file for writing, whatever rights the user has. The inner
    // folder keeps it from being empty, so it cannot simply be removed or replaced either.
    QVERIFY(QDir().mkpath(path + "/inside"));
    scripted->paths.append(path);
    scripted->menus.append([entry](QMenu &menu) { return ScriptedUserInteraction::entry(menu, entry); });
    emit tree->rightButtonPressed(tree->tasksRoot(), QPoint());
    // The failure is reported once, through the same record that holds the questions.
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.first().title, title);
    QVERIFY(scripted->asked.first().text.contains("permission denied"));
    QVERIFY(QFileInfo(path + "/inside").isDir());
    // An override cursor set for the saving must be taken back on the failure path too, or it
    // would stay over the whole application.
    QVERIFY(!QApplication::overrideCursor());
  }

  // Opening and closing a flight leaves nothing behind: the leak check of
  // the sanitizer build reports whatever a cycle keeps.
  void openAndCloseAHundredTimes()
  {
    for (int i = 0; i < 100; ++i) {
      OpenFlights::open("cycle.igc", "Pia");
      // Checked in every round: an item left over from the round before would make this 2.
      QCOMPARE(tree->flightsRoot()->childCount(), 1);
      globalMapContents->slotCloseFlight();
    }
    QCOMPARE(tree->flightsRoot()->childCount(), 0);
    QVERIFY(globalMapContents->getFlightList().isEmpty());
  }
};

TEVRA_TEST_MAIN(TestObjectTree)
#include "tst_objecttree.moc"
