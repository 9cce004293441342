/*
 * Exercises the waypoint panel's actions from end to end: context menu, adding, editing, deleting,
 * copying between catalogues, and importing from a file or the map. A test queues its replies to
 * menus, dialogs, questions and path requests in the scripted user interaction, then calls a panel
 * slot or clicks on the map, and the queued reply is taken while that call runs. Replies must
 * therefore be queued before the action that needs them. Results are checked in the catalogue
 * records as well as in the list rows, since both have to stay in step.
 */
#include "waypoints/waypointtreeview.h"

#include "../mapview/mapevents.h"
#include "../mapview/mapwidgetfixture.h"
#include "panelfixture.h"
#include "waypoints/waypointcatalogfilter.h"
#include "waypoints/waypointdialog.h"
#include "waypoints/waypointimpfilterdialog.h"
#include "waypointfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace PanelFixture;

namespace {

// Positions count 600000 units to the degree, so 47 degrees is 28200000. An offset of 600 in the
// tests is 0.001 degree.
constexpr int Lat47 = 47 * 600000;
constexpr int Lon11 = 11 * 600000;

// The menu entry of that shown text, for a scripted menu.
std::function<QAction *(QMenu &)> choose(const QString &text)
{
  // The text is captured by value because the function runs later, when the menu opens and the
  // caller's string may be gone.
  return [text](QMenu &menu) { return ScriptedUserInteraction::entry(menu, text); };
}

// Builds an openAIP hotspot file in which the records differ in name only. They lie at 47 N 11 E,
// the point Lat47 and Lon11 stand for, so an imported position can be compared exactly. Names go
// in unescaped and must not contain XML markup characters.
QByteArray hotspotFile(const QStringList &names)
{
  QByteArray records;
  for (const QString &name : names)
    records += "<HOTSPOT><NAME>" + name.toUtf8() +
               "</NAME><GEOLOCATION><LAT>47.00000</LAT><LON>11.00000</LON><ELEV UNIT=\"M\">450</ELEV>"
               "</GEOLOCATION></HOTSPOT>\n";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">\n<HOTSPOTS>\n" +
         records + "</HOTSPOTS>\n</OPENAIP>\n";
}

} // namespace

class TestWaypointPanelActions : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();
  void menuStates_data();
  void menuStates();
  void menuNamesTheRowItActsOn();
  void generatedNames();
  void addWithoutCatalogue();
  void sameNameEditedSeparately();
  void editRunway_data();
  void editRunway();
  void deleteSelected_data();
  void deleteSelected();
  void copyAndMove();
  void taskAndCentre();
  void importFromFile_data();
  void importFromFile();
  void importFromMap();
  void mapMenuAddsEditsDeletes();

private:
  ScriptedUserInteraction *scripted = nullptr;
};

void TestWaypointPanelActions::initTestCase()
{
  // QSignalSpy can record an argument only if its type is known to the meta-object system, and
  // taskAndCentre() reads a Waypoint pointer back out of a spy.
  qRegisterMetaType<Waypoint *>();
  qRegisterMetaType<WaypointCatalog *>();
}

void TestWaypointPanelActions::init()
{
  reset();
  scripted = ScriptedUserInteraction::installNew();
}

void TestWaypointPanelActions::cleanup()
{
  UserInteraction::install(nullptr);
}

void TestWaypointPanelActions::menuStates_data()
{
  QTest::addColumn<int>("catalogues");
  QTest::addColumn<bool>("overRow");
  QTest::addColumn<bool>("selected");
  QTest::addColumn<QStringList>("entries");

  // Without a catalogue only the entries that make or open one stand without brackets. A catalogue
  // alone frees importing, saving under a name, closing and New waypoint; the entries that act on
  // waypoints follow in the last row, where there is a second catalogue, a selected row and a row
  // under the cursor.
  QTest::newRow("no catalogue")
    << 0 << false << false
    << QStringList{"New catalog", "[Open default catalog]", "Open catalog", "[Import from catalog]",
                   "[Import from map]", "[Save catalog]", "[Save catalog as...]", "[Close catalog]", "-",
                   "[New waypoint]", "[Edit waypoint]", "[Delete selected waypoints]",
                   "[Copy selected waypoints to catalog]", "[Move selected waypoints to catalog]", "-",
                   "[Copy to task]", "[Center map on waypoint]", "[Set Homesite]"};
  QTest::newRow("one catalogue, empty area")
    << 1 << false << false
    << QStringList{"New catalog", "[Open default catalog]", "Open catalog", "Import from catalog",
                   "Import from map", "[Save catalog]", "Save catalog as...", "Close catalog", "-",
                   "New waypoint", "[Edit waypoint]", "[Delete selected waypoints]",
                   "[Copy selected waypoints to catalog]", "[Move selected waypoints to catalog]", "-",
                   "[Copy to task]", "[Center map on waypoint]", "[Set Homesite]"};
  QTest::newRow("two catalogues, over a selected row")
    << 2 << true << true
    << QStringList{"New catalog", "[Open default catalog]", "Open catalog", "Import from catalog",
                   "Import from map", "[Save catalog]", "Save catalog as...", "Close catalog", "-",
                   "New waypoint", "Edit waypoint", "Delete selected waypoints",
                   "Copy selected waypoints to catalog", "Move selected waypoints to catalog", "-",
                   "[Copy to task (Hill top)]", "Center map on waypoint", "Set Homesite -> Hill top"};
}

void TestWaypointPanelActions::menuStates()
{
  QFETCH(int, catalogues);
  QFETCH(bool, overRow);
  QFETCH(bool, selected);
  QFETCH(QStringList, entries);

  WaypointTreeView panel;
  for (int i = 0; i < catalogues; ++i)
    panel.slotAddCatalog(catalog(QString("m%1").arg(i), {make("HILL", Lat47, Lon11, 5, "Hill top")}));
  // Selection and the row under the cursor are separate inputs: the first is a state of the list,
  // the second an argument of the slot, with null for the empty area.
  if (selected)
    row(panel, 0)->setSelected(true);
  panel.slotShowWaypointMenu(overRow ? row(panel, 0) : nullptr, QPoint());
  QCOMPARE(scripted->menuTitles, QStringList{"Waypoints"});
  QCOMPARE(scripted->menuEntries.first(), entries);
}

void TestWaypointPanelActions::menuNamesTheRowItActsOn()
{
  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("a", {make("ALPHA", Lat47, Lon11, 5, "Alpha field"), make("BRAVO", Lat47 + 600, Lon11 + 600)}));
  panel.slotAddCatalog(catalog("b", {}));
  panel.slotAddCatalog(catalog("c", {}));
  // Makes catalogue a the current one before its rows are used, which leaves b and c, at index 1
  // and 2, as the possible copy targets.
  panel.slotSwitchWaypointCatalog(0);
  panel.list()->setCurrentItem(row(panel, 0));
  row(panel, 0)->setSelected(true);

  // BRAVO has no description: its name stands in the entries.
  QStringList selectedWhileOpen;
  // Runs while the menu is open and writes to locals by reference, so it must be used up before
  // this test returns. It looks at the selection at that moment, lists the copy targets and then
  // picks the home site entry.
  scripted->menus << [&](QMenu &menu) {
    for (QTreeWidgetItem *item : panel.list()->selectedItems())
      selectedWhileOpen << item->text(0);
    QStringList targets;
    for (QMenu *sub : menu.findChildren<QMenu *>())
      if (sub->title() == "Copy selected waypoints to &catalog")
        for (QAction *a : sub->actions())
          targets << a->text();
    // QCOMPARE leaves its function with a plain return on failure, which does not compile where a
    // value is returned. The inner lambda returns void and makes the macro usable; the dialog
    // scripts below do the same.
    [&] { QCOMPARE(targets, (QStringList{panel.catalogAt(1)->path, panel.catalogAt(2)->path})); }();
    return ScriptedUserInteraction::entry(menu, "Set Homesite -> BRAVO");
  };
  panel.slotShowWaypointMenu(row(panel, 1), QPoint());
  QVERIFY(scripted->menuEntries.first().contains("[Copy to task (BRAVO)]"));
  // ALPHA is still the selected row, so a home site of BRAVO shows that the entry acts on the row
  // under the cursor and not on the selection.
  QCOMPARE(globalSettings->value("/Homesite/Name").toString(), QString("BRAVO"));
  QCOMPARE(globalSettings->value("/Homesite/Latitude").toInt(), Lat47 + 600);
  // The row under the cursor became current; the selection stayed.
  QCOMPARE(selectedWhileOpen, QStringList{"ALPHA"});

  // On the empty area the entries get their plain texts back.
  panel.slotShowWaypointMenu(nullptr, QPoint());
  QVERIFY(scripted->menuEntries.last().contains("[Set Homesite]"));
  QVERIFY(scripted->menuEntries.last().contains("[Copy to task]"));
}

void TestWaypointPanelActions::generatedNames()
{
  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("gen", {}));
  for (int i = 0; i < 3; ++i)
    panel.slotAddWaypoint(new Waypoint);
  panel.slotAddWaypoint(make("WPT_0001", Lat47, Lon11));
  auto *described = make("", Lat47, Lon11, 5, "kept");
  panel.slotAddWaypoint(described);
  // Three default waypoints, one whose name WPT_0001 may already be taken and one with an empty
  // name go in, and five distinct names come out. A generated name also fills an empty
  // description, as in the second record, but leaves a given one such as "kept" alone.
  QCOMPARE(WaypointFixture::names(*panel.current()),
           (QStringList{"WPT_0001", "WPT0002", "WPT0003", "WPT0004", "WPT0005"}));
  QCOMPARE(panel.current()->getWaypointList().at(1)->description, QString("WPT0002"));
  QCOMPARE(panel.current()->getWaypointList().at(4)->description, QString("kept"));
  QVERIFY(panel.current()->modified);
  QCOMPARE(panel.list()->topLevelItemCount(), 5);
}

void TestWaypointPanelActions::addWithoutCatalogue()
{
  WaypointTreeView panel;
  // With no catalogue open, adding has to create one first. It gets a placeholder path and its own
  // entry in the selector, and the waypoint lands in it.
  panel.slotAddWaypoint(make("HILL", Lat47, Lon11));
  QCOMPARE(panel.catalogCount(), 1);
  QCOMPARE(panel.catalogSelector()->count(), 1);
  QVERIFY(panel.current()->path.contains("unnamed"));
  QCOMPARE(rowNames(panel), QStringList{"HILL"});
}

void TestWaypointPanelActions::sameNameEditedSeparately()
{
  WaypointTreeView panel;
  WaypointCatalog *c = catalog("twins", {make("TWIN", Lat47, Lon11, 5, "first")});
  // appendWaypoint() takes the record although the name TWIN is present already, and the
  // unique_ptr hands over ownership. The second twin lies 0.01 degree further north.
  c->appendWaypoint(std::unique_ptr<Waypoint>(make("TWIN", Lat47 + 6000, Lon11, 5, "second")));
  panel.slotAddCatalog(c);
  // Both pointers are kept to tell the records apart later, since the name cannot. They stay
  // usable only because edits change a record in place.
  Waypoint *first = c->getWaypointList().at(0);
  Waypoint *second = c->getWaypointList().at(1);

  QTreeWidgetItem *secondRow = nullptr;
  // The row is found by its description, so the test does not depend on how the list orders two
  // equal names.
  for (int i = 0; i < 2; ++i)
    if (row(panel, i)->text(WaypointListItem::ColDescription) == "second")
      secondRow = row(panel, i);
  QVERIFY(secondRow);

  // Editing the second row changes the second record only.
  panel.list()->setCurrentItem(secondRow);
  scripted->dialogs << [](QDialog &d) {
    auto &dialog = static_cast<WaypointDialog &>(d);
    [&] { QCOMPARE(dialog.descriptionEdit->text(), QString("second")); }();
    dialog.descriptionEdit->setText("edited");
    dialog.countryEdit->setText("AT");
    return press(d, "&Ok");
  };
  panel.slotEditWaypoint();
  QCOMPARE(scripted->dialogTitles, QStringList{"Edit Waypoint"});
  QCOMPARE(first->description, QString("first"));
  QCOMPARE(second->description, QString("edited"));

  // The map's copy of the second one edits the second one.
  const Waypoint mapCopy(*second);
  scripted->dialogs << [](QDialog &d) {
    static_cast<WaypointDialog &>(d).commentEdit->setText("from the map");
    return press(d, "&Ok");
  };
  panel.slotEditWaypoint(const_cast<Waypoint *>(&mapCopy));
  QCOMPARE(second->comment, QString("from the map"));
  QCOMPARE(first->comment, QString());

  // Deleting the second row deletes the second record.
  for (int i = 0; i < 2; ++i)
    row(panel, i)->setSelected(row(panel, i)->text(WaypointListItem::ColDescription) == "edited");
  scripted->answers << QMessageBox::Ok;
  panel.slotDeleteWaypoints();
  QCOMPARE(c->count(), 1);
  QCOMPARE(c->getWaypointList().first(), first);
  // A lookup by the shared name must now lead to the survivor; removing one twin may not take the
  // name away from the other.
  QCOMPARE(c->findWaypoint("TWIN"), first);
}

void TestWaypointPanelActions::editRunway_data()
{
  QTest::addColumn<bool>("hasRunway");
  QTest::addColumn<int>("entry");
  QTest::addColumn<int>("runways");
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("second");
  // The entry is an index in the runway box, where 0 is "--" and n the heading n. The opposite
  // heading differs by 18, so 9 gives 27 and 27 gives 9. Choosing "--" adds nothing to a waypoint
  // without a runway, but an existing runway stays in the list with both headings at 0.
  QTest::newRow("none, choose 09") << false << 9 << 1 << 9 << 27;
  QTest::newRow("none, nothing chosen") << false << 0 << 0 << 0 << 0;
  QTest::newRow("one, choose 27") << true << 27 << 1 << 27 << 9;
  QTest::newRow("one, choose --") << true << 0 << 1 << 0 << 0;
}

void TestWaypointPanelActions::editRunway()
{
  QFETCH(bool, hasRunway);
  QFETCH(int, entry);
  QFETCH(int, runways);
  QFETCH(int, first);
  QFETCH(int, second);

  // The test reads the result through this pointer after the dialog closes, so the edit must
  // change the same object and not replace it.
  Waypoint *wp = make("HILL", Lat47, Lon11, 5, "Hill");
  wp->country = "DE";
  wp->frequency = 123.5f;
  if (hasRunway)
    wp->runways.append(Runway(800.0f, 9, 27, RunwaySurface::Grass, true, false, 25.0f));
  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("rwy", {wp}));
  panel.list()->setCurrentItem(row(panel, 0));
  scripted->dialogs << [entry](QDialog &d) {
    auto &dialog = static_cast<WaypointDialog &>(d);
    // The dialog shows three decimals, and the check after the edit expects exactly 123.5 again. A
    // float holds that value without rounding, so the trip through text must not alter it.
    [&] { QCOMPARE(dialog.frequencyEdit->text(), QString("123.500")); }();
    dialog.runwayBox->setCurrentIndex(entry);
    return press(d, "&Ok");
  };
  panel.slotEditWaypoint();
  QCOMPARE(wp->runways.size(), runways);
  if (runways) {
    QCOMPARE(int(wp->runways.first().heading.first), first);
    QCOMPARE(int(wp->runways.first().heading.second), second);
    // Kept from the old runway; a new one is made as the dialog makes it.
    QCOMPARE(wp->runways.first().width, hasRunway ? 25.0f : 0.0f);
    QCOMPARE(wp->runways.first().isBidirectional, !hasRunway);
    QCOMPARE(wp->runways.first().length, hasRunway ? 800.0f : 0.0f);
  }
  QCOMPARE(wp->frequency, 123.5f);
  QVERIFY(panel.current()->modified);
}

void TestWaypointPanelActions::deleteSelected_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("left");
  QTest::newRow("ok") << int(QMessageBox::Ok) << QStringList{"C"};
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringList{"A", "B", "C"};
}

void TestWaypointPanelActions::deleteSelected()
{
  QFETCH(int, answer);
  QFETCH(QStringList, left);
  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("del", {make("A", Lat47, Lon11), make("B", Lat47, Lon11), make("C", Lat47, Lon11)}));
  // Created after the catalogue was added, so it counts only what the deletion announces.
  QSignalSpy announced(&panel, &WaypointTreeView::waypointCatalogChanged);
  row(panel, 0)->setSelected(true);
  row(panel, 1)->setSelected(true);
  scripted->answers << QMessageBox::StandardButton(answer);
  panel.slotDeleteWaypoints();
  QCOMPARE(scripted->asked.first().title, QString("Delete waypoints?"));
  QCOMPARE(WaypointFixture::names(*panel.current()), left);
  QCOMPARE(rowNames(panel), left);
  QCOMPARE(panel.current()->modified, answer == QMessageBox::Ok);
  // Two rows are deleted but only one change is announced. A cancelled question leaves records,
  // rows and the modified flag as they were and announces nothing.
  QCOMPARE(announced.size(), answer == QMessageBox::Ok ? 1 : 0);
}

void TestWaypointPanelActions::copyAndMove()
{
  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("src", {make("A", Lat47, Lon11), make("B", Lat47, Lon11)}));
  panel.slotAddCatalog(catalog("dst", {make("A", Lat47 + 600, Lon11)}));
  panel.slotSwitchWaypointCatalog(0);
  WaypointCatalog *source = panel.catalogAt(0);
  WaypointCatalog *target = panel.catalogAt(1);

  row(panel, 0)->setSelected(true); // A
  scripted->menus << choose("src"); // not a target: nothing chosen
  panel.slotShowWaypointMenu(nullptr, QPoint());
  QAction copyTo(nullptr);
  // The action's data is the index of the target catalogue, here dst. The slots read it from the
  // action, so they can be called without opening a menu.
  copyTo.setData(1);
  panel.slotCopy2Catalog(&copyTo);
  // Names are not compared: the target holds two A now.
  QCOMPARE(WaypointFixture::names(*target), (QStringList{"A", "A"}));
  QVERIFY(target->modified);
  QVERIFY(!source->modified);
  // The copy must be a record of its own; sharing the pointer would tie the two catalogues to one
  // object.
  QVERIFY(target->getWaypointList().at(1) != source->getWaypointList().at(0));

  // A is still selected from the copy, so the move takes both. The target grows from two records
  // to four, and the source ends up empty.
  row(panel, 1)->setSelected(true); // B as well
  QSignalSpy announced(&panel, &WaypointTreeView::waypointCatalogChanged);
  panel.slotMove2Catalog(&copyTo);
  QCOMPARE(source->count(), 0);
  QCOMPARE(WaypointFixture::names(*target), (QStringList{"A", "A", "A", "B"}));
  QVERIFY(source->modified);
  QCOMPARE(panel.list()->topLevelItemCount(), 0);
  QCOMPARE(announced.size(), 1);
}

void TestWaypointPanelActions::taskAndCentre()
{
  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("task", {make("A", Lat47, Lon11)}));
  QSignalSpy task(&panel, &WaypointTreeView::copyWaypoint2Task);
  QSignalSpy centre(&panel, &WaypointTreeView::centerMap);
  // No row is current yet, so both slots must stay silent. The sum is 0 only if neither signal was
  // sent.
  panel.slotCopyWaypoint2Task();
  panel.slotCenterMap();
  QCOMPARE(task.size() + centre.size(), 0);
  panel.list()->setCurrentItem(row(panel, 0));
  panel.slotCopyWaypoint2Task();
  panel.slotCenterMap();
  QCOMPARE(task.size(), 1);
  // The signal carries the catalogue's own record, not a copy, so a receiver sees the same object
  // that the panel holds.
  QCOMPARE(task.first().first().value<Waypoint *>(), panel.current()->getWaypointList().first());
  QCOMPARE(centre.size(), 1);
  QCOMPARE(centre.first().at(0).toInt(), Lat47);
  QCOMPARE(centre.first().at(1).toInt(), Lon11);
}

void TestWaypointPanelActions::importFromFile_data()
{
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("modifiedBefore");
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<bool>("modifiedAfter");

  // No leaves out the clashing HOME and goes on to OTHER. Abort stops at the clash but keeps
  // NEWONE, which was read before it, so the catalogue is modified in both cases. A file that
  // can't be read must leave the modified flag as it was, whether set or not.
  QTest::newRow("clash skipped") << "import.tevrawp" << false << QList<int>{int(QMessageBox::No)}
                                 << QStringList{"HOME", "NEWONE", "OTHER"} << true;
  QTest::newRow("abort at the clash") << "import.tevrawp" << false << QList<int>{int(QMessageBox::Abort)}
                                      << QStringList{"HOME", "NEWONE"} << true;
  QTest::newRow("unreadable, clean") << "missing.tevrawp" << false << QList<int>{} << QStringList{"HOME"} << false;
  QTest::newRow("unreadable, modified") << "missing.tevrawp" << true << QList<int>{} << QStringList{"HOME"} << true;
}

void TestWaypointPanelActions::importFromFile()
{
  QFETCH(QString, file);
  QFETCH(bool, modifiedBefore);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, names);
  QFETCH(bool, modifiedAfter);

  {
    // The block ends this catalogue's life before the panel opens the file it has written.
    WaypointCatalog import(folder() + "/import.tevrawp");
    import.insertWaypoint(make("NEWONE", Lat47, Lon11));
    import.insertWaypoint(make("HOME", Lat47 + 60000, Lon11)); // another record of a taken name
    import.insertWaypoint(make("OTHER", Lat47 + 120000, Lon11));
    QVERIFY(import.writeXml());
  }
  WaypointTreeView panel;
  const QString own = folder() + "/own.tevrawp";
  panel.slotAddCatalog(catalog("own", {make("HOME", Lat47, Lon11)}));
  // Both flags are set by hand to make the catalogue look like one loaded from disk. The checks at
  // the end then show whether the import has put the other file's path or state in their place.
  panel.current()->onDisk = true;
  panel.current()->modified = modifiedBefore;
  for (int answer : answers)
    scripted->answers << QMessageBox::StandardButton(answer);
  scripted->paths << folder() + "/" + file;
  panel.slotImportWaypointCatalog();

  QCOMPARE(WaypointFixture::names(*panel.current()), names);
  QCOMPARE(panel.current()->modified, modifiedAfter);
  // Still bound to its own file.
  QCOMPARE(panel.current()->path, own);
  QVERIFY(panel.current()->onDisk);
  QCOMPARE(rowNames(panel).size(), names.size());
}

void TestWaypointPanelActions::importFromMap()
{
  MapWidgetFixture f;
  globalSettings->setValue(QStringLiteral("/Path/DefaultWaypointDirectory"), folder());
  QVERIFY(MapWidgetFixture::writeFile("points/import_hot.aip", hotspotFile({"Kessel Berg", "Far"})));
  f.map->slotRedrawMap();
  // Confirms that the redraw has loaded the hotspots before anything is imported from the map;
  // otherwise an empty result could be mistaken for a filter problem.
  QVERIFY(f.contents->getListLength(MapContents::HotspotList) >= 2);

  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("frommap", {}));
  auto onlyHotspots = [](QDialog &d) {
    auto &filter = static_cast<WaypointImpFilterDialog &>(d);
    filter.useAll->setChecked(false);
    // setChecked() does not emit clicked(), so the slot is called directly to pass the cleared
    // state on to the type boxes. Only then is the hotspot box ticked, as the slot would clear it
    // again.
    filter.slotChangeUseAll();
    filter.hotspots->setChecked(true);
    filter.setRadius("Off");
    filter.slotOk();
    return d.result();
  };
  scripted->dialogs << onlyHotspots << onlyHotspots;
  panel.slotImportWaypointFromMap();
  panel.slotImportWaypointFromMap();

  QStringList got = WaypointFixture::names(*panel.current());
  // Names are put in capitals, lose their space and are cut to eight characters: "Kessel Berg"
  // becomes KESSELBE. The second import finds these taken and puts a digit in place of the last
  // character, giving KESSELB0 and FA0. The full name survives in the description.
  QCOMPARE(got, (QStringList{"KESSELBE", "FAR", "KESSELB0", "FA0"}));
  const Waypoint *first = panel.current()->getWaypointList().first();
  QCOMPARE(first->description, QString("Kessel Berg"));
  QCOMPARE(first->type, 62);
  QCOMPARE(first->position, WGSPoint(Lat47, Lon11));
  QVERIFY(panel.current()->modified);

  // A cancelled filter dialog imports nothing.
  panel.slotImportWaypointFromMap();
  // Two imports of two hotspots each make four. Both scripted replies are used up by then, so the
  // third dialog is not accepted.
  QCOMPARE(panel.current()->count(), 4);
}

void TestWaypointPanelActions::mapMenuAddsEditsDeletes()
{
  using namespace MapEvents;
  MapWidgetFixture f;
  globalSettings->setValue(QStringLiteral("/Path/DefaultWaypointDirectory"), folder());
  WaypointTreeView panel;
  // Connects map and panel in both directions. The map fetches waypoints and its dialog through
  // the two hooks and reports edits and deletions by signal; the panel changes the catalogue and
  // announces it, which makes the map update its own list.
  Map::setCatalogWaypointSource(&WaypointCatalogFilter::admitted);
  Map::setWaypointDialogFactory([&panel](QWidget *parent) -> QDialog * { return panel.createWaypointDialog(parent); });
  connect(&panel, &WaypointTreeView::waypointCatalogChanged, f.map.get(), &Map::slotWaypointCatalogChanged);
  // qOverload picks the form that takes a waypoint, as slotEditWaypoint() also exists without
  // arguments for the current row.
  connect(f.map.get(), &Map::waypointEdited, &panel, qOverload<Waypoint *>(&WaypointTreeView::slotEditWaypoint));
  connect(f.map.get(), &Map::waypointDeleted, &panel, &WaypointTreeView::slotDeleteWaypoint);
  f.map->slotRedrawMap();
  const QPoint at(200, 150);

  auto chooseAt = [&](const QString &entry) {
    // Queued before the mouse events, because the menu opens while they are being handled.
    scripted->menus << choose(entry);
    press(f.map.get(), Qt::RightButton, at);
    release(f.map.get(), Qt::RightButton, at);
  };

  scripted->dialogs << [](QDialog &d) {
    auto &dialog = static_cast<WaypointDialog &>(d);
    [&] { QVERIFY(!dialog.applyButton->isEnabled()); }();
    dialog.nameEdit->setText("MAPPT");
    dialog.descriptionEdit->setText("From the map");
    dialog.countryEdit->setText("AT");
    return press(d, "&Ok");
  };
  chooseAt("New waypoint here");
  QCOMPARE(scripted->dialogTitles, QStringList{"Create a new Waypoint"});
  // The panel started without a catalogue, so the new waypoint has also created one, as in
  // addWithoutCatalogue().
  QCOMPARE(panel.catalogCount(), 1);
  QCOMPARE(rowNames(panel), QStringList{"MAPPT"});
  QCOMPARE(f.contents->mapWaypointList.size(), 1);

  scripted->dialogs << [](QDialog &d) {
    static_cast<WaypointDialog &>(d).descriptionEdit->setText("Edited on the map");
    return press(d, "&Ok");
  };
  // The click goes to the same pixel as before, so the map must find the waypoint just placed
  // there; its name is part of the entry's text.
  chooseAt("Edit waypoint MAPPT");
  QCOMPARE(panel.current()->getWaypointList().first()->description, QString("Edited on the map"));
  // The map keeps its own list, so the edit has to reach it through the panel's change signal as
  // well.
  QCOMPARE(f.contents->mapWaypointList.first()->description, QString("Edited on the map"));

  scripted->answers << QMessageBox::Ok;
  chooseAt("Delete waypoint MAPPT");
  QCOMPARE(scripted->asked.last().title, QString("Delete waypoint?"));
  QCOMPARE(panel.current()->count(), 0);
  QVERIFY(f.contents->mapWaypointList.isEmpty());
  QCOMPARE(panel.list()->topLevelItemCount(), 0);

  // Both hooks belong to the Map class and outlive this test, and the factory holds a reference to
  // the local panel. They are cleared before the panel is destroyed.
  Map::setWaypointDialogFactory({});
  Map::setCatalogWaypointSource({});
}

TEVRA_TEST_MAIN(TestWaypointPanelActions)
#include "tst_waypointpanelactions.moc"
