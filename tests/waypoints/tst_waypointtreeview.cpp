#include "waypoints/waypointtreeview.h"

#include "../mapview/mapwidgetfixture.h"
#include "config/tevraconfig.h"
#include "geo/altitude.h"
#include "geo/distance.h"
#include "panelfixture.h"
#include "waypoints/waypointcatalogfilter.h"
#include "waypoints/waypointimpfilterdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace PanelFixture;

namespace {

// Positions are whole numbers with 600000 to the degree, that is 10000 to the minute. 47 N is
// therefore 28200000 and 11 E is 6600000, the figures columns() uses directly.
constexpr int Lat47 = 47 * 600000;
constexpr int Lon11 = 11 * 600000;

// Positions north of 47 N 11 E by a whole number of km (6371 km sphere).
int northByKm(double km)
{
  // Rounded toward the centre: a point "at" a distance is never beyond it.
  return Lat47 + int(std::floor(km / 6371.0 * 180.0 / M_PI * 600000.0));
}

} // namespace

class TestWaypointTreeView : public QObject
{
  Q_OBJECT

private slots:
  // Qt Test calls initTestCase() once, and init() and cleanup() around each test function, for a
  // data-driven one around each of its rows.
  void initTestCase();
  void init();
  void cleanup();
  void startsEmpty();
  void columns_data();
  void columns();
  void sortByValue_data();
  void sortByValue();
  void sortByNameAfterRenaming();
  void filters_data();
  void filters();
  void hiddenCatalogueIsSaidOnce();
  void filterDialogRoundTrip();
  void untickedTypeIsNotListed();
  void savedUnderAnyNameIsNotAskedAboutAtQuit_data();
  void savedUnderAnyNameIsNotAskedAboutAtQuit();
  void openCreateSwitchSave();
  void openRemembersDefault();
  void closeCatalogues();
  void closeQuestion_data();
  void closeQuestion();
  void endQuestion_data();
  void endQuestion();
  void mapShowsTheListedWaypoints();
  void headerStateKept();
  void mouseButtonsOpenTheMenus();

private:
  // Replaced by init() before each row, so answers left over from one row cannot reach the next.
  ScriptedUserInteraction *scripted = nullptr;
};

void TestWaypointTreeView::initTestCase()
{
  // QSignalSpy keeps signal arguments as QVariant and needs the pointer type registered for that;
  // the tests read it back with value<WaypointCatalog *>().
  qRegisterMetaType<WaypointCatalog *>();
}

void TestWaypointTreeView::init()
{
  reset();
  scripted = ScriptedUserInteraction::installNew();
  // Both units are static and outlive a single test, so each test starts from metres and
  // kilometres whatever ran before.
  Altitude::altitudeUnit = Altitude::Meters;
  Distance::setUnit(Distance::Kilometers);
}

void TestWaypointTreeView::cleanup()
{
  UserInteraction::install(nullptr);
  // columns() switches this to feet. A failed QCOMPARE returns from the test at once, so the unit
  // is put back here, where Qt Test comes after a failure too.
  Altitude::altitudeUnit = Altitude::Meters;
}

// Without a catalogue the count line has no "Filtered Items" part, and the filter and fill slots
// must return without opening a dialog. closeCatalogues() shows the other empty state, after the
// last catalogue was closed, where that part stays.
void TestWaypointTreeView::startsEmpty()
{
  WaypointTreeView panel;
  QCOMPARE(panel.list()->topLevelItemCount(), 0);
  QCOMPARE(panel.countLine()->text(), QString("Total Items: 0"));
  QCOMPARE(panel.catalogSelector()->count(), 0);
  QCOMPARE(panel.list()->columnCount(), 14);
  panel.slotFilterWaypoints();
  panel.slotFillWaypoints();
  QVERIFY(scripted->dialogTitles.isEmpty());
}

void TestWaypointTreeView::columns_data()
{
  QTest::addColumn<int>("unit");
  QTest::addColumn<float>("frequency");
  QTest::addColumn<bool>("withRunway");
  QTest::addColumn<QStringList>("texts");

  // The expected positions come from the same function that formats positions elsewhere, so the
  // rows do not fix a notation of their own.
  const QString lat = WGSPoint::positionText(28200000, true);
  const QString lon = WGSPoint::positionText(6600000, false);
  QTest::newRow("metres, runway") << int(Altitude::Meters) << 123.5f << true
                                  << QStringList{"HILL", "Hill top", "DE", "EDXY", "Airfield", lat, lon, "500 m",
                                                 "123.500", "Yes", "09/27", "800 m", "Grass", "note"};
  // 500 m / 0.3048 is 1640.4, shown as 1640 ft. A frequency of 0 gives an empty cell instead of
  // "0.000", and without a runway the four runway columns stay empty, which makes five empty cells
  // in a row.
  QTest::newRow("feet, no frequency, no runway")
    << int(Altitude::Feet) << 0.0f << false
    << QStringList{"HILL", "Hill top", "DE", "EDXY", "Airfield", lat, lon, "1640 ft", "", "", "", "", "", "note"};
}

void TestWaypointTreeView::columns()
{
  QFETCH(int, unit);
  QFETCH(float, frequency);
  QFETCH(bool, withRunway);
  QFETCH(QStringList, texts);

  // The unit has to be set before the catalogue is added, because the cell texts are compared
  // right after that fill.
  Altitude::altitudeUnit = unit;
  Waypoint *wp = make("HILL", 28200000, 6600000, 5, "Hill top");
  wp->country = "DE";
  wp->icao = "EDXY";
  wp->elevation = 500.0f;
  wp->frequency = frequency;
  wp->comment = "note";
  if (withRunway)
    wp->runways.append(Runway(800.0f, 9, 27, RunwaySurface::Grass, true, true, 30.0f));
  // The "Airfield" in the data rows only holds the place. The real text for type 5 is looked up
  // here, so a different wording of the type name does not break the test.
  texts[4] = BaseMapElement::typeIdToText(5, "unknown");

  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("columns", {wp}));
  QCOMPARE(panel.list()->topLevelItemCount(), 1);
  QTreeWidgetItem *item = row(panel, 0);
  QStringList shown;
  for (int column = 0; column < 14; ++column)
    shown << item->text(column);
  QCOMPARE(shown, texts);
  // Alignment values combine a horizontal and a vertical flag, so the horizontal one is masked out
  // before comparing.
  QCOMPARE(item->textAlignment(WaypointListItem::ColElevation) & Qt::AlignRight, int(Qt::AlignRight));
  QCOMPARE(item->textAlignment(WaypointListItem::ColCountry) & Qt::AlignHCenter, int(Qt::AlignHCenter));
  // The type's icon in the name column only.
  QVERIFY(!item->icon(WaypointListItem::ColName).isNull());
  QVERIFY(item->icon(WaypointListItem::ColDescription).isNull());
}

void TestWaypointTreeView::sortByValue_data()
{
  QTest::addColumn<int>("column");
  QTest::addColumn<QStringList>("order");
  // A: 47 N 8 E, 500 m, 123.5, 800 m; B: 5 S 120 W, 1000 m, none, 1200 m;
  // C: 33 S 151 E, -4 m, 118.005, none.
  QTest::newRow("latitude") << int(WaypointListItem::ColLatitude) << QStringList{"C", "B", "A"};
  QTest::newRow("longitude") << int(WaypointListItem::ColLongitude) << QStringList{"B", "A", "C"};
  // Sorted as text, "1000 m" would come before "500 m"; by value the order is -4, 500, 1000.
  QTest::newRow("elevation") << int(WaypointListItem::ColElevation) << QStringList{"C", "A", "B"};
  // B has no frequency and goes before the others, as the lowest value.
  QTest::newRow("frequency") << int(WaypointListItem::ColFrequency) << QStringList{"B", "C", "A"};
  // C has no runway and sorts below the 800 m of A. As text, "1200 m" would wrongly precede "800
  // m".
  QTest::newRow("length") << int(WaypointListItem::ColLength) << QStringList{"C", "A", "B"};
}

void TestWaypointTreeView::sortByValue()
{
  QFETCH(int, column);
  QFETCH(QStringList, order);

  Waypoint *a = make("A", 47 * 600000, 8 * 600000);
  a->elevation = 500.0f;
  a->frequency = 123.5f;
  a->runways.append(Runway(800.0f, 9, 27, RunwaySurface::Grass, true, true, 0.0f));
  // South and west are negative, so B lies below A in both coordinates.
  Waypoint *b = make("B", -5 * 600000, -120 * 600000);
  b->elevation = 1000.0f;
  b->runways.append(Runway(1200.0f, 9, 27, RunwaySurface::Grass, true, true, 0.0f));
  Waypoint *c = make("C", -33 * 600000, 151 * 600000);
  c->elevation = -4.0f;
  c->frequency = 118.005f;

  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("sorted", {a, b, c}));
  panel.list()->sortItems(column, Qt::AscendingOrder);
  QCOMPARE(rowNames(panel), order);
  panel.list()->sortItems(column, Qt::DescendingOrder);
  // Turning the list round gives the descending order only because no two records share a value in
  // a tested column; with ties the order of equal rows would matter.
  std::reverse(order.begin(), order.end());
  QCOMPARE(rowNames(panel), order);
}

// Rows of one fill sort by name through their places in it; a record
// renamed since goes by its new name.
void TestWaypointTreeView::sortByNameAfterRenaming()
{
  Waypoint *b = make("B", Lat47, Lon11);
  Waypoint *c = make("C", Lat47, Lon11);
  Waypoint *a = make("A", Lat47, Lon11);
  Waypoint *d = make("D", Lat47, Lon11);
  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("renamed", {b, c, a, d}));
  // No sort was asked for yet: a fresh fill is already in ascending order of names, although the
  // records were added as B, C, A, D.
  QCOMPARE(rowNames(panel), QStringList({"A", "B", "C", "D"}));
  panel.list()->sortItems(WaypointListItem::ColName, Qt::DescendingOrder);
  QCOMPARE(rowNames(panel), QStringList({"D", "C", "B", "A"}));

  // The old places would still give a, b, c, d. With the new names the order is c (A), b (B), d
  // (D), a (E).
  a->name = QStringLiteral("E");
  c->name = QStringLiteral("A");
  panel.list()->sortItems(WaypointListItem::ColName, Qt::AscendingOrder);
  // The records themselves are compared, not the row texts, so the check does not depend on
  // whether a row already shows its new name.
  QList<Waypoint *> records;
  for (int i = 0; i < panel.list()->topLevelItemCount(); ++i)
    records << static_cast<WaypointListItem *>(panel.list()->topLevelItem(i))->waypoint();
  QCOMPARE(records, QList<Waypoint *>({c, b, d, a}));
}

void TestWaypointTreeView::filters_data()
{
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QStringList>("listed");
  QTest::addColumn<QString>("hidden"); // what the count line says hides the others

  // The fixture: N10 10 km north of 47 N 11 E, N20 20 km, N30 30 km, all
  // airfields; VOR (16), NDB (19), TACAN (72), landmark (44), heliport (7)
  // and ultralight site (11) at the centre.
  const QString centre = WGSPoint::positionText(Lat47, true) + ' ' + WGSPoint::positionText(Lon11, false);
  // "mode0" matches no branch in filters(), so this row runs with the basic fields set there.
  QTest::newRow("never applied") << "mode0" << QStringList{"HELI", "LAND", "N10", "N20", "N30", "NDB", "TACAN", "UL", "VOR"}
                                 << "";
  // The navaid group also lets the heliport and the ultralight site through. Hidden are the three
  // airfields and the landmark.
  QTest::newRow("navaids only") << "navaids" << QStringList{"HELI", "NDB", "TACAN", "UL", "VOR"}
                                << "4 hidden by the type filter";
  QTest::newRow("radius 20 km, border included")
    << "radius20" << QStringList{"HELI", "LAND", "N10", "N20", "NDB", "TACAN", "UL", "VOR"}
    << "1 hidden by the radius filter: 20 km around " + centre;
  // A radius of 0 switches the circle off; it does not shrink it to the centre point.
  QTest::newRow("radius off") << "radiusOff"
                              << QStringList{"HELI", "LAND", "N10", "N20", "N30", "NDB", "TACAN", "UL", "VOR"} << "";
  QTest::newRow("area up to N20, border included")
    << "area" << QStringList{"N10", "N20"}
    << "7 hidden by the area filter: " + WGSPoint::positionText(northByKm(10), true) + ' ' +
         WGSPoint::positionText(Lon11, false) + " to " + WGSPoint::positionText(northByKm(20), true) + ' ' +
         WGSPoint::positionText(Lon11, false);
  // An upper latitude of 0 means the bound is not given, and then the whole area filter is
  // dropped: the six records at the centre are listed too, although they lie south of latMin.
  QTest::newRow("area without a northern bound")
    << "areaNoNorth" << QStringList{"HELI", "LAND", "N10", "N20", "N30", "NDB", "TACAN", "UL", "VOR"} << "";
  // N30 fails both filters but is counted once, under the type filter. The radius then hides
  // nothing more and is not named.
  QTest::newRow("types and radius") << "navaids20" << QStringList{"HELI", "NDB", "TACAN", "UL", "VOR"}
                                    << "4 hidden by the type filter";
}

void TestWaypointTreeView::filters()
{
  QFETCH(QString, setup);
  QFETCH(QStringList, listed);
  QFETCH(QString, hidden);

  WaypointCatalog *c = catalog("filters", {make("N10", northByKm(10), Lon11), make("N20", northByKm(20), Lon11),
                                            make("N30", northByKm(30), Lon11), make("VOR", Lat47, Lon11, 16),
                                            make("NDB", Lat47, Lon11, 19), make("TACAN", Lat47, Lon11, 72),
                                            make("LAND", Lat47, Lon11, 44), make("HELI", Lat47, Lon11, 7),
                                            make("UL", Lat47, Lon11, 11)});
  // Without a filter mode nothing geometric applies, whatever the fields.
  c->latMin = c->latMax = c->lonMin = c->lonMax = 1;
  // A circle of 5 km would keep just the six records at the centre, so the "never applied" row
  // would lose N10, N20 and N30 if the radius were used.
  c->centerKind = WaypointCatalog::PositionCenter;
  c->setCenterPoint(WGSPoint(Lat47, Lon11));
  c->radius = 5;
  if (setup == "navaids" || setup == "navaids20") {
    c->showAll = false;
    c->navaids = true;
    c->filterMode = 1;
    // With radius 0 the mode is set but has no effect, which leaves the type filter to act alone.
    c->radius = setup == "navaids" ? 0.0 : 20.0;
  } else if (setup == "radius20" || setup == "radiusOff") {
    c->filterMode = 1;
    c->radius = setup == "radius20" ? 20.0 : 0.0;
  } else if (setup == "area" || setup == "areaNoNorth") {
    c->filterMode = 2;
    c->latMin = northByKm(10);
    c->latMax = setup == "area" ? northByKm(20) : 0;
    // The area has no width. All records lie on this meridian, so any of them is found only if the
    // borders count as inside.
    c->lonMin = Lon11;
    c->lonMax = Lon11;
  }

  WaypointTreeView panel;
  // Adding the catalogue fills the list, so all filter fields have to be set by now.
  panel.slotAddCatalog(c);
  QCOMPARE(rowNames(panel), listed);
  QCOMPARE(panel.countLine()->text(), QString("Total Items: 9 - Filtered Items: %1").arg(listed.size()) +
                                         (hidden.isEmpty() ? QString() : " - " + hidden));
  // In each row at least two waypoints stay listed, so the message about a fully hidden catalogue
  // must not appear.
  QVERIFY(scripted->asked.isEmpty());
}

// A catalogue far from the home site opens as an empty list: the count line
// names the filter, and the opening says so once.
void TestWaypointTreeView::hiddenCatalogueIsSaidOnce()
{
  const QString file = folder() + "/nz.tevrawp";
  {
    // The block ends the writing catalogue before the panel opens the file, so the panel has
    // nothing but the file to go by.
    WaypointCatalog stored(file);
    // 44 degrees and 290000 / 10000 = 29 minutes south, 169 degrees 58 minutes east.
    stored.insertWaypoint(make("OMARAMA", -(44 * 600000 + 290000), 169 * 600000 + 580000));
    stored.insertWaypoint(make("WANAKA", -(44 * 600000 + 432000), 169 * 600000 + 148000));
    QVERIFY(stored.writeXml());
  }
  WaypointTreeView panel;
  // The test sets no filter here. A catalogue opened from a file already comes with the radius of
  // 500 km around the home site, which hides both records.
  panel.slotSetWaypointCatalogName(file);
  QCOMPARE(panel.list()->topLevelItemCount(), 0);
  QCOMPARE(panel.countLine()->text(),
           QString("Total Items: 2 - Filtered Items: 0 - 2 hidden by the radius filter: 500 km around the home site"));
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked.first().title, QString("All waypoints hidden"));
  QVERIFY2(scripted->asked.first().text.contains(
             "All 2 waypoint(s) of this catalog are hidden by the radius filter: 500 km around the home site."),
           qPrintable(scripted->asked.first().text));

  // Once: filling the list again, switching to it or opening a catalogue
  // with waypoints shown says nothing.
  panel.slotFillWaypoints();
  panel.slotSwitchWaypointCatalog(0);
  const QString near = folder() + "/near.tevrawp";
  {
    WaypointCatalog stored(near);
    stored.insertWaypoint(make("ONE", Lat47, Lon11));
    // FAR is hidden by the same radius, but as ONE stays listed there is no message: it is meant
    // for an empty list, not for single hidden waypoints.
    stored.insertWaypoint(make("FAR", -(44 * 600000), 169 * 600000));
    QVERIFY(stored.writeXml());
  }
  panel.slotSetWaypointCatalogName(near);
  QCOMPARE(rowNames(panel), QStringList{"ONE"});
  QCOMPARE(scripted->asked.size(), 1);
}

void TestWaypointTreeView::filterDialogRoundTrip()
{
  WaypointTreeView panel;
  WaypointCatalog *c = catalog("round", {make("A", Lat47, Lon11), make("B", northByKm(100), Lon11)});
  c->filterMode = 2;
  // The bounds are swapped, with the lower one 50 km north and the upper one 0.1 minute south of
  // 47 N. No latitude fits between them, so the first fill is empty. In the right order they hold
  // A and leave out B at 100 km.
  c->latMin = northByKm(50);
  c->latMax = Lat47 - 1000; // given the wrong way round
  c->lonMin = Lon11 - 1000;
  c->lonMax = Lon11 + 1000;
  panel.slotAddCatalog(c);
  QCOMPARE(rowNames(panel), QStringList{});

  // Confirming the dialog unchanged puts the bounds in order.
  scripted->dialogs << [](QDialog &d) {
    // The handler runs in place of the user, so it calls the OK slot itself and hands back the
    // result the dialog then has.
    static_cast<WaypointImpFilterDialog &>(d).slotOk();
    return d.result();
  };
  // The handler must be queued before this call, which opens the dialog and applies its outcome
  // before it returns.
  panel.slotFilterWaypoints();
  QCOMPARE(scripted->dialogTitles, QStringList{"Waypoint Filter"});
  QVERIFY(c->latMin < c->latMax);
  QCOMPARE(c->filterMode, 2);
  QCOMPARE(rowNames(panel), QStringList{"A"});

  // A new catalogue takes over the filter the dialog shows.
  panel.slotNewWaypointCatalog();
  // The new catalogue was never given a filter by the test; mode and bounds can only come from the
  // one just confirmed.
  QCOMPARE(panel.current()->filterMode, 2);
  QCOMPARE(panel.current()->latMax, c->latMax);
}

// The list shows what the type boxes show, with "Check/Uncheck all" ticked
// when the dialog opened.
void TestWaypointTreeView::untickedTypeIsNotListed()
{
  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("types", {make("FIELD", Lat47, Lon11), make("LAND", Lat47, Lon11, 44),
                                         make("VOR", Lat47, Lon11, 16)}));
  QCOMPARE(rowNames(panel), (QStringList{"FIELD", "LAND", "VOR"}));
  // What the handler sees is kept in these flags and checked later. QVERIFY leaves its function
  // with a bare return, which does not compile in a lambda that returns a value.
  bool allTicked = false;
  bool landmarksTicked = false;
  scripted->dialogs << [&](QDialog &dialog) {
    auto &d = static_cast<WaypointImpFilterDialog &>(dialog);
    allTicked = d.useAll->isChecked();
    landmarksTicked = d.landmarks->isChecked();
    // click() acts like the user's mouse and emits clicked(), which setChecked() would not do.
    d.landmarks->click();
    d.slotOk();
    return d.result();
  };
  panel.slotFilterWaypoints();
  QVERIFY(allTicked);
  QVERIFY(landmarksTicked);
  QCOMPARE(rowNames(panel), (QStringList{"FIELD", "VOR"}));

  // Ticked again, every type is listed.
  scripted->dialogs << [](QDialog &dialog) {
    auto &d = static_cast<WaypointImpFilterDialog &>(dialog);
    d.landmarks->click();
    d.slotOk();
    return d.result();
  };
  panel.slotFilterWaypoints();
  // With the last missing box ticked, the catalogue goes back to showAll instead of keeping a list
  // of single types.
  QVERIFY(panel.current()->showAll);
  QCOMPARE(rowNames(panel), (QStringList{"FIELD", "LAND", "VOR"}));
}

void TestWaypointTreeView::savedUnderAnyNameIsNotAskedAboutAtQuit_data()
{
  QTest::addColumn<QString>("suffix");
  for (const char *suffix : {"tevrawp", "pmw", "cup", "dat", "txt", "da4"})
    QTest::newRow(suffix) << QString(suffix);
}

void TestWaypointTreeView::savedUnderAnyNameIsNotAskedAboutAtQuit()
{
  QFETCH(QString, suffix);
  WaypointTreeView panel;
  panel.slotAddCatalog(catalog("asked", {make("ONE", Lat47, Lon11, 5, "One")}));
  // The flag is set by hand, so there is an unsaved change that the save has to clear.
  panel.current()->modified = true;
  const QString file = folder() + "/saved." + suffix;
  // Answers the file chooser of the save below. The suffix is the one thing that differs between
  // the rows.
  scripted->paths << file;
  panel.slotSaveWaypointCatalogAs();
  QVERIFY(QFile::exists(file));
  QCOMPARE(panel.catalogSelector()->currentText(), file);
  QVERIFY(!panel.current()->modified);
  // True means that quitting may go on.
  QVERIFY(panel.confirmSaveModifiedCatalog());
  // Just the question about unsaved changes is ruled out; other messages during the save would not
  // fail the test.
  for (const auto &asked : scripted->asked)
    QVERIFY2(asked.title != "Save changes?", qPrintable(asked.text));
  // The next save writes that file again without asking for a name.
  scripted->saveStarts.clear();
  // No path is queued for this second save, so a chooser could not be answered with a name and
  // would show up in saveStarts, which was just cleared.
  panel.current()->modified = true;
  panel.slotSaveWaypointCatalog();
  QVERIFY(scripted->saveStarts.isEmpty());
  QVERIFY(!panel.current()->modified);
}

void TestWaypointTreeView::openCreateSwitchSave()
{
  const QString file = folder() + "/stored.tevrawp";
  {
    WaypointCatalog stored(file);
    stored.insertWaypoint(make("ONE", Lat47, Lon11));
    // 6000 units are 0.6 minutes, a little over 1 km, enough to keep the two positions apart.
    stored.insertWaypoint(make("TWO", Lat47 + 6000, Lon11));
    QVERIFY(stored.writeXml());
  }

  WaypointTreeView panel;
  // Set up before the first open, so that the announcement of that catalogue is recorded.
  QSignalSpy announced(&panel, &WaypointTreeView::waypointCatalogChanged);
  scripted->paths << file;
  panel.slotOpenWaypointCatalog();
  QCOMPARE(panel.catalogCount(), 1);
  QCOMPARE(panel.catalogSelector()->itemText(0), file);
  QCOMPARE(rowNames(panel), (QStringList{"ONE", "TWO"}));
  QCOMPARE(announced.last().first().value<WaypointCatalog *>(), panel.current());

  panel.slotNewWaypointCatalog();
  // A new catalogue is added behind the open one and becomes the current one at once, with an
  // empty list.
  QCOMPARE(panel.catalogCount(), 2);
  QCOMPARE(panel.catalogSelector()->currentIndex(), 1);
  QCOMPARE(panel.list()->topLevelItemCount(), 0);
  QVERIFY(panel.current()->path.contains("unnamed"));

  panel.slotSwitchWaypointCatalog(0);
  QCOMPARE(panel.current(), panel.catalogAt(0));
  QCOMPARE(rowNames(panel), (QStringList{"ONE", "TWO"}));

  // Save writes the catalogue's own file; a cancelled chooser saves nothing.
  panel.current()->removeWaypoint("TWO");
  panel.current()->modified = true;
  panel.slotSaveWaypointCatalog();
  // The file is read into a separate catalogue with another path of its own, so the count comes
  // from the disk and not from the panel's memory. One of two records is left.
  WaypointCatalog back(folder() + "/back.tevrawp");
  QVERIFY(back.load(file));
  QCOMPARE(back.count(), 1);

  panel.slotSwitchWaypointCatalog(1);
  // The new catalogue has no file yet, so saving it needs a name. None is queued, the chooser
  // counts as cancelled and onDisk stays false.
  panel.slotSaveWaypointCatalog();
  QVERIFY(!panel.current()->onDisk);
  scripted->paths << folder() + "/named.tevrawp";
  panel.slotSaveWaypointCatalogAs();
  QCOMPARE(panel.catalogSelector()->itemText(1), folder() + "/named.tevrawp");
  QVERIFY(QFile::exists(folder() + "/named.tevrawp"));

  // A missing file gives an empty catalogue of that name.
  panel.slotSetWaypointCatalogName(folder() + "/missing.tevrawp");
  QCOMPARE(panel.catalogCount(), 3);
  QCOMPARE(panel.current()->count(), 0);
  QCOMPARE(panel.current()->path, folder() + "/missing.tevrawp");
}

void TestWaypointTreeView::openRemembersDefault()
{
  const QString file = folder() + "/last.tevrawp";
  {
    WaypointCatalog stored(file);
    stored.insertWaypoint(make("ONE", Lat47, Lon11));
    QVERIFY(stored.writeXml());
  }
  WaypointTreeView panel;
  QVERIFY(!TevraConfig::existsDefaultWaypointCatalog());
  scripted->paths << file;
  panel.slotOpenWaypointCatalog();
  QVERIFY(TevraConfig::existsDefaultWaypointCatalog());
  // The remembered file is already open, yet it is opened a second time as a catalogue of its own,
  // hence the count of 2.
  panel.slotOpenDefaultWaypointCatalog();
  QCOMPARE(panel.catalogCount(), 2);
  QCOMPARE(panel.current()->count(), 1);

  // Mode 2 (a fixed catalogue): opening does not change it.
  globalSettings->setValue("/Waypoints/DefaultWaypointCatalog", 2);
  // This file was never written; as with any missing file, an empty catalogue opens. It would
  // replace the remembered name if the mode allowed it.
  scripted->paths << folder() + "/other.tevrawp";
  panel.slotOpenWaypointCatalog();
  QCOMPARE(TevraConfig::getDefaultWaypointCatalog(), file);
  globalSettings->setValue("/Waypoints/DefaultWaypointCatalog", 0);
  // In mode 0 there is no default, even though a file name was remembered before.
  QVERIFY(!TevraConfig::existsDefaultWaypointCatalog());
}

void TestWaypointTreeView::closeCatalogues()
{
  WaypointTreeView panel;
  QSignalSpy announced(&panel, &WaypointTreeView::waypointCatalogChanged);
  panel.slotAddCatalog(catalog("c1", {make("A", Lat47, Lon11)}));
  panel.slotAddCatalog(catalog("c2", {make("B", Lat47, Lon11)}));
  panel.slotAddCatalog(catalog("c3", {make("C", Lat47, Lon11)}));
  // Kept as a pointer because the index of this catalogue changes from 2 to 1 when the one before
  // it is closed.
  WaypointCatalog *third = panel.catalogAt(2);

  panel.slotSwitchWaypointCatalog(1);
  panel.slotCloseWaypointCatalog();
  QCOMPARE(panel.catalogCount(), 2);
  // The catalogue that moves into the freed place becomes current, and the selector and the list
  // follow it.
  QCOMPARE(panel.current(), third);
  QCOMPARE(panel.catalogSelector()->currentIndex(), 1);
  QCOMPARE(rowNames(panel), QStringList{"C"});

  panel.slotCloseWaypointCatalog();
  panel.slotCloseWaypointCatalog();
  QCOMPARE(panel.catalogCount(), 0);
  QCOMPARE(panel.list()->topLevelItemCount(), 0);
  QCOMPARE(panel.countLine()->text(), QString("Total Items: 0 - Filtered Items: 0"));
  // Closing the last catalogue is announced with a null pointer, so whoever listens to the signal
  // must expect one.
  QCOMPARE(announced.last().first().value<WaypointCatalog *>(), nullptr);
}

void TestWaypointTreeView::closeQuestion_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("savePath"); // the chooser's answer when saving
  QTest::addColumn<bool>("closed");
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << "" << false;
  // Answering yes is not enough to close. If the chooser is then cancelled nothing was saved, and
  // the catalogue stays open.
  QTest::newRow("yes, save cancelled") << int(QMessageBox::Yes) << "" << false;
  QTest::newRow("yes, saved") << int(QMessageBox::Yes) << "saved.tevrawp" << true;
  QTest::newRow("no") << int(QMessageBox::No) << "" << true;
}

void TestWaypointTreeView::closeQuestion()
{
  QFETCH(int, answer);
  QFETCH(QString, savePath);
  QFETCH(bool, closed);

  WaypointTreeView panel;
  panel.slotNewWaypointCatalog();
  panel.current()->insertWaypoint(make("A", Lat47, Lon11));
  panel.current()->modified = true;
  scripted->answers << QMessageBox::StandardButton(answer);
  // Without a queued path the chooser counts as cancelled.
  if (!savePath.isEmpty())
    scripted->paths << folder() + "/" + savePath;
  panel.slotCloseWaypointCatalog();
  // One question per close, also when the save behind it is cancelled.
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked.first().title, QString("Save"));
  QCOMPARE(panel.catalogCount(), closed ? 0 : 1);
  if (!closed) {
    QVERIFY(panel.current());
    QCOMPARE(panel.current()->count(), 1);
  }
  if (!savePath.isEmpty())
    QVERIFY(QFile::exists(folder() + "/" + savePath));
}

void TestWaypointTreeView::endQuestion_data()
{
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("paths");
  QTest::addColumn<bool>("ends");
  QTest::addColumn<int>("questions");

  // Held as int because the answers travel in a QList<int>; endQuestion() turns them back into
  // buttons.
  const int yes = QMessageBox::Yes, discard = QMessageBox::Discard, cancel = QMessageBox::Cancel,
            retry = QMessageBox::Retry;
  // Three catalogues are open but two questions come, since the unmodified one in the middle is
  // skipped.
  QTest::newRow("discard both") << QList<int>{discard, discard} << QStringList{} << true << 2;
  QTest::newRow("save both") << QList<int>{yes, yes} << QStringList{"a.tevrawp", "b.tevrawp"} << true << 2;
  // The first cancel ends the round, so the second modified catalogue is not asked about.
  QTest::newRow("cancel the first") << QList<int>{cancel} << QStringList{} << false << 1;
  QTest::newRow("discard, then cancel") << QList<int>{discard, cancel} << QStringList{} << false << 2;
  // The failed save is asked about: retry, then give up.
  QTest::newRow("save fails, cancel") << QList<int>{yes, cancel} << QStringList{""} << false << 2;
  // The first answer leads to a cancelled chooser, the retry saves as a.tevrawp, and the third
  // answer discards the other catalogue: three questions in all.
  QTest::newRow("save fails, retry succeeds")
    << QList<int>{yes, retry, discard} << QStringList{"", "a.tevrawp"} << true << 3;
}

void TestWaypointTreeView::endQuestion()
{
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, paths);
  QFETCH(bool, ends);
  QFETCH(int, questions);

  WaypointTreeView panel;
  panel.slotNewWaypointCatalog();
  panel.current()->insertWaypoint(make("A", Lat47, Lon11));
  panel.current()->modified = true;
  // Sits between the two modified catalogues at index 1, so skipping it must not end the round
  // early.
  panel.slotAddCatalog(catalog("clean", {make("C", Lat47, Lon11)}));
  panel.slotNewWaypointCatalog();
  panel.current()->insertWaypoint(make("B", Lat47, Lon11));
  panel.current()->modified = true;

  for (int answer : answers)
    scripted->answers << QMessageBox::StandardButton(answer);
  // An empty path must stay empty to count as cancelled; with the folder in front it would look
  // like a chosen name.
  for (const QString &path : paths)
    scripted->paths << (path.isEmpty() ? QString() : folder() + "/" + path);
  QCOMPARE(panel.confirmSaveModifiedCatalog(), ends);
  QCOMPARE(scripted->asked.size(), questions);
  QCOMPARE(scripted->asked.first().title, QString("Save changes?"));
  // Nothing is lost: every catalogue is still open with its waypoints.
  QCOMPARE(panel.catalogCount(), 3);
  QCOMPARE(panel.catalogAt(0)->count(), 1);
  QCOMPARE(panel.catalogAt(2)->count(), 1);
  for (const QString &path : paths)
    if (!path.isEmpty())
      QVERIFY(QFile::exists(folder() + "/" + path));
}

void TestWaypointTreeView::mapShowsTheListedWaypoints()
{
  MapWidgetFixture f;
  globalSettings->setValue(QStringLiteral("/Path/DefaultWaypointDirectory"), folder());
  // The map asks the same filter that the list is checked against, so neither needs a copy of its
  // rules. The source is static and is taken out again at the end.
  Map::setCatalogWaypointSource(&WaypointCatalogFilter::admitted);
  WaypointTreeView panel;
  // Connected before the catalogue is added, because the map learns of it through this signal.
  connect(&panel, &WaypointTreeView::waypointCatalogChanged, f.map.get(), &Map::slotWaypointCatalogChanged);

  WaypointCatalog *c = catalog("shared", {make("N10", northByKm(10), Lon11), make("N30", northByKm(30), Lon11),
                                           make("UL", Lat47, Lon11, 11), make("VOR", Lat47, Lon11, 16),
                                           make("HOT", Lat47, Lon11, 62)});
  // Two records must drop out for different reasons: N30 lies beyond the 20 km, and type 62 of HOT
  // belongs to neither of the two groups switched on.
  c->showAll = false;
  c->navaids = true;
  c->airfields = true;
  c->filterMode = 1;
  c->centerKind = WaypointCatalog::PositionCenter;
  c->setCenterPoint(WGSPoint(Lat47, Lon11));
  c->radius = 20;
  panel.slotAddCatalog(c);

  QStringList onMap;
  for (const Waypoint *wp : f.contents->mapWaypointList)
    onMap << wp->name;
  // Sorted because the map keeps its own order, while the rows of the list come sorted by name.
  onMap.sort();
  QCOMPARE(onMap, rowNames(panel));
  QCOMPARE(onMap, (QStringList{"N10", "UL", "VOR"}));

  panel.slotCloseWaypointCatalog();
  QVERIFY(f.contents->mapWaypointList.isEmpty());
  Map::setCatalogWaypointSource({});
}

// The middle button opens the column menu; the right one the waypoint
// menu, without changing the selection.
void TestWaypointTreeView::mouseButtonsOpenTheMenus()
{
  WaypointTreeView panel;
  panel.resize(800, 400);
  // Shown and given a size so that the rows have a layout; the click position below is taken from
  // it.
  panel.show();
  panel.slotAddCatalog(catalog("buttons", {make("ONE", Lat47, Lon11), make("TWO", Lat47, Lon11)}));
  QTreeWidget *list = panel.list();
  list->setCurrentItem(row(panel, 0));
  // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
  // to the list itself.
  const QPoint second = list->visualItemRect(row(panel, 1)).center();

  // Picks the "Comment" entry as a user would. The column is visible at first, so the toggle hides
  // it.
  scripted->menus << [](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Comment"); };
  QTest::mouseClick(list->viewport(), Qt::MiddleButton, {}, second);
  QCOMPARE(scripted->menuTitles, QStringList{"Toggle columns"});
  QVERIFY(list->isColumnHidden(WaypointListItem::ColComment));
  QCOMPARE(list->currentItem(), row(panel, 0));

  // The menu works on the row under the mouse; the selection stays.
  scripted->menus << [](QMenu &) { return nullptr; };
  // The handler returns no entry, as when the menu is dismissed, so no action changes the rows.
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, second);
  QCOMPARE(scripted->menuTitles, (QStringList{"Toggle columns", "Waypoints"}));
  // Qt keeps the current item apart from the selected ones: the current item moves to the row
  // under the mouse while row 0 stays selected.
  QCOMPARE(list->currentItem(), row(panel, 1));
  QCOMPARE(list->selectedItems(), QList<QTreeWidgetItem *>{row(panel, 0)});
}

void TestWaypointTreeView::headerStateKept()
{
  {
    // The first panel lives only in this block, because its header state is expected in the
    // settings once it is gone. The second panel must then take it over on its own.
    WaypointTreeView panel;
    panel.list()->header()->hideSection(WaypointListItem::ColComment);
    // moveSection() expects visual positions. The column number serves as one here because no
    // section was moved before, and hiding one does not shift the others.
    panel.list()->header()->moveSection(WaypointListItem::ColIcao, 0);
  }
  QVERIFY(globalSettings->contains("/TevraTreeWidget/WaypointTreeView-Header"));
  WaypointTreeView panel;
  QVERIFY(panel.list()->header()->isSectionHidden(WaypointListItem::ColComment));
  QCOMPARE(panel.list()->header()->visualIndex(WaypointListItem::ColIcao), 0);
}

// Widgets can be created only after a QApplication exists. The .moc include below is needed
// because a class with Q_OBJECT is defined in a .cpp file.
TEVRA_TEST_MAIN(TestWaypointTreeView)
#include "tst_waypointtreeview.moc"
