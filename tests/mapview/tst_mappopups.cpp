/*
 * Simulates right clicks on the map, answers the context menu from a script and checks which
 * entries it offered, which pop-up opened and which signals went out. Apart from the task point
 * test, which asks the map for its text directly, the tests create a fixture, bring in point
 * files, airspace files, tiles or waypoints, redraw and then click. That order matters, because
 * drawn positions and airspace outlines are read only after the redraw. The script is shared
 * through one member that is set before each test row and cleared after it.
 */
#include "mapview/map.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/singlepoint.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "mapevents.h"
#include "mapwidgetfixture.h"
#include "testenv.h"
#include "tilewriter.h"
#include "widgets/whatsthat.h"

#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

using namespace MapEvents;

namespace {

constexpr int ViewTile = 3875; // 46 to 48 N, 10 to 12 E
// Points and zones set at 47 N, 11 E are drawn around this pixel, so tests can click here without
// asking for a drawn position.
const QPoint Centre(200, 150);

// A name as a hostile file may bring it: markup, an entity and a picture
// from the disk.
const QString Hostile = QStringLiteral("<i>Ab</i> &amp; <img src=\"/tmp/x.png\">");

// The elevation is fixed at 450 m for each point written with it; addAsWaypoint expects that
// number in the waypoint it receives.
QByteArray geo(double latitude, double longitude)
{
  return "<GEOLOCATION><LAT>" + QByteArray::number(latitude, 'f', 5) + "</LAT><LON>" +
         QByteArray::number(longitude, 'f', 5) + "</LON><ELEV UNIT=\"M\">450</ELEV></GEOLOCATION>";
}

// Escaping lets a name with angle brackets, quotes or ampersands pass through the XML file as
// plain text. Without it the markup in Hostile would become elements of the file and the reader
// would get a different name.
QByteArray xmlText(const QString &text)
{
  return text.toHtmlEscaped().toUtf8();
}

// The container name is used for both the opening and the closing element, so it must be a bare
// element name without attributes. The result of the write is handed back for the caller to check.
bool writePoints(const QString &name, const QByteArray &container, const QByteArray &records)
{
  return MapWidgetFixture::writeFile("points/" + name,
                                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" "
                                     "DATAFORMAT=\"1.1\">\n<" + container + ">\n" + records + "</" + container +
                                       ">\n</OPENAIP>\n");
}

QByteArray hotspot(const QString &name, double latitude, double longitude)
{
  return "<HOTSPOT><NAME>" + xmlText(name) + "</NAME>" + geo(latitude, longitude) + "</HOTSPOT>\n";
}

// The children go in as raw XML after the position, so a caller must escape text inside them
// itself, as textsEscaped does for the code.
QByteArray airport(const QByteArray &type, const QString &name, double latitude, double longitude,
                   const QByteArray &children = QByteArray())
{
  return "<AIRPORT TYPE=\"" + type + "\"><COUNTRY>DE</COUNTRY><NAME>" + xmlText(name) + "</NAME>" +
         geo(latitude, longitude) + children + "</AIRPORT>\n";
}

// Only the map tile carries content from the caller; the 'G' and 'T' tiles are written as they are
// constructed. The given writer must be made for ViewTile too, since its file name is built from
// that number. The first write that fails ends the chain and gives false.
bool writeTiles(const TileWriter &map)
{
  const QString landscape = QStringLiteral("landscape/");
  return MapWidgetFixture::writeFile(landscape + MapContents::tileFileName(ViewTile, 'G'),
                                     TileWriter('G', ViewTile).bytes()) &&
         MapWidgetFixture::writeFile(landscape + MapContents::tileFileName(ViewTile, 'T'),
                                     TileWriter('T', ViewTile).bytes()) &&
         MapWidgetFixture::writeFile(landscape + MapContents::tileFileName(ViewTile, 'M'), map.bytes());
}

// Describes a square zone reaching half a degree value to each side of its centre, with corners in
// the order south-west, north-west, north-east, south-east. With 47.0, 11.0 and 0.2 it runs from
// 46:48 to 47:12 N and from 10:48 to 11:12 E.
QString openAir(const QString &cls, const QString &name, const QString &low, const QString &high, double latitude,
                double longitude, double half)
{
  // Writes degrees with two digits for latitude and three for longitude, so 11.2 becomes 011:12:00
  // E. The sign is dropped and the letter is N or E, so it suits northern and eastern positions
  // only.
  auto c = [](double value, bool lat) {
    const double a = std::abs(value);
    const int d = int(a);
    // Rounding is needed because 11.2 minus 11 is slightly below 0.2 in floating point: times 60
    // it gives 11.99999, which a plain cast would cut to 11 minutes.
    const int m = int(std::round((a - d) * 60.0));
    return QStringLiteral("%1:%2:00 %3")
      .arg(d, lat ? 2 : 3, 10, QLatin1Char('0'))
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(lat ? 'N' : 'E');
  };
  // One arg call with all the strings replaces the markers in a single pass, so a percent sign
  // with a digit in a name would not be taken for a later marker.
  return QStringLiteral("AC %1\nAN %2\nAL %3\nAH %4\nDP %5 %6\nDP %7 %6\nDP %7 %8\nDP %5 %8\n")
    .arg(cls, name, low, high, c(latitude - half, true), c(longitude - half, false), c(latitude + half, true),
         c(longitude + half, false));
}

// The pixel where the first point of a list was drawn.
QPoint drawnAt(MapContents &contents, int list)
{
  // Needs a redraw beforehand and at least one entry in the list.
  return contents.getSinglePoint(list, 0)->getMapPosition();
}

// Pop-ups are found as children of the map, so one left over from an earlier click counts as well
// until it is deleted.
QList<WhatsThat *> popups(const Map &map)
{
  return map.findChildren<WhatsThat *>();
}

// The text shown as a reader sees it, and the pictures the pop-up shows.
QString shownText(const WhatsThat *popup)
{
  // Plain text has the markup already resolved. A tag that can still be read here was therefore
  // shown as text and not obeyed.
  return popup->textDocument()->toPlainText();
}

QStringList pictures(const WhatsThat *popup)
{
  QStringList sources;
  // Matches real image elements only: a name that shows such a tag as text has its angle bracket
  // written as an entity in the HTML, so it does not count as a picture.
  static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]*)\""));
  for (const auto &match : img.globalMatch(popup->textDocument()->toHtml()))
    sources << match.captured(1);
  return sources;
}

} // namespace

// QtTest runs the slots in the order declared here. A slot ending in _data fills the table for the
// test of the same name, and init and cleanup run around each row of it.
class TestMapPopups : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void pointRadius_data();
  void pointRadius();
  void searchOrder();
  void textsEscaped_data();
  void textsEscaped();
  void waypointText_data();
  void waypointText();
  void taskPointText_data();
  void taskPointText();
  void airspaceStructure();
  void radioZonesAndGliderSectors_data();
  void radioZonesAndGliderSectors();
  void menuEntries_data();
  void menuEntries();
  void addAsWaypoint();
  void editDeleteWaypoint();
  void taskCentreZoom_data();
  void taskCentreZoom();

private:
  // Opens the context menu at a pixel and chooses an entry (empty: none).
  void chooseAt(Map &map, const QPoint &pos, const QString &entry);
  // Set by init and null again after cleanup, so it may be used only while a test runs.
  ScriptedUserInteraction *scripted = nullptr;
};

void TestMapPopups::initTestCase()
{
  // QSignalSpy keeps signal arguments as variants, so the pointer type is registered before the
  // first spy is made.
  qRegisterMetaType<Waypoint *>();
}

void TestMapPopups::init()
{
  scripted = ScriptedUserInteraction::installNew();
}

void TestMapPopups::cleanup()
{
  UserInteraction::install(nullptr);
  scripted = nullptr;
}

// The answer is queued before the mouse events because the menu opens and closes while they are
// handled. The entry text is captured by value, as the function runs later from the script's list.
// Afterwards the last item of menuEntries belongs to this click.
void TestMapPopups::chooseAt(Map &map, const QPoint &pos, const QString &entry)
{
  scripted->menus << [entry](QMenu &menu) { return ScriptedUserInteraction::entry(menu, entry); };
  press(&map, Qt::RightButton, pos);
  release(&map, Qt::RightButton, pos);
}

void TestMapPopups::pointRadius_data()
{
  QTest::addColumn<QPoint>("offset");
  QTest::addColumn<bool>("info");
  QTest::addColumn<bool>("offered");

  // The pop-up takes points up to 15 px away, the "Add" entry below 16.
  QTest::newRow("15 px right") << QPoint(15, 0) << true << true;
  // The distance here is about 21 px along the diagonal, yet the point is still hit: the limit
  // holds for each axis on its own. In the same way 16 px on one axis is enough to miss, however
  // small the other offset is.
  QTest::newRow("15 px down and left") << QPoint(-15, 15) << true << true;
  QTest::newRow("16 px right") << QPoint(16, 0) << false << false;
  QTest::newRow("16 px up") << QPoint(3, -16) << false << false;
}

void TestMapPopups::pointRadius()
{
  QFETCH(QPoint, offset);
  QFETCH(bool, info);
  QFETCH(bool, offered);

  MapWidgetFixture f;
  QVERIFY(writePoints("radius_hot.aip", "HOTSPOTS", hotspot("Kessel", 47.0, 11.0)));
  f.map->slotRedrawMap();
  const QPoint at = drawnAt(*f.contents, MapContents::HotspotList) + offset;

  chooseAt(*f.map, at, "Show item info");
  // The menu shows the short waypoint name in capitals, while the pop-up keeps the name as the
  // file has it. Exactly one of the two entries is expected, depending on whether a point is in
  // reach.
  QCOMPARE(scripted->menuEntries.last().contains("Add KESSEL as waypoint"), offered);
  QCOMPARE(scripted->menuEntries.last().contains("New waypoint here"), !offered);
  QCOMPARE(popups(*f.map).size(), info ? 1 : 0);
  if (info) {
    QVERIFY(shownText(popups(*f.map).first()).contains("Kessel"));
    // Asked for from the menu: a minute.
    QCOMPARE(popups(*f.map).first()->displayTime(), 60000);
  }
}

// Airfields are searched before thermals.
void TestMapPopups::searchOrder()
{
  // Both points get the same coordinates, so distance cannot decide between them and only the
  // order of the search is left.
  MapWidgetFixture f;
  QVERIFY(writePoints("same_wpt.aip", "WAYPOINTS", airport("APT", "Town Airport", 47.0, 11.0)));
  QVERIFY(writePoints("same_hot.aip", "HOTSPOTS", hotspot("Town Thermal", 47.0, 11.0)));
  f.map->slotRedrawMap();
  // Makes sure of the premise: if the two were drawn at different pixels, the result would say
  // nothing about the order.
  QCOMPARE(drawnAt(*f.contents, MapContents::AirfieldList), drawnAt(*f.contents, MapContents::HotspotList));

  chooseAt(*f.map, drawnAt(*f.contents, MapContents::HotspotList), "Show item info");
  QCOMPARE(popups(*f.map).size(), 1);
  // Compared in capitals because the readers may change the case of a name.
  const QString shown = shownText(popups(*f.map).first()).toUpper();
  QVERIFY2(shown.contains("TOWN AIRPORT") && !shown.contains("THERMAL"), qPrintable(shown));
}

void TestMapPopups::textsEscaped_data()
{
  QTest::addColumn<QString>("family");
  QTest::newRow("thermal") << "thermal";
  QTest::newRow("airfield") << "airfield";
  QTest::newRow("catalogue waypoint") << "waypoint";
  QTest::newRow("city") << "city";
  QTest::newRow("airspace") << "airspace";
}

// Names and codes from files show as the text they are: no markup of
// theirs reaches the pop-up and no picture from a path of theirs.
void TestMapPopups::textsEscaped()
{
  QFETCH(QString, family);

  MapWidgetFixture f;
  TileWriter tile('M', ViewTile);
  QPoint at = Centre;
  if (family == "thermal") {
    QVERIFY(writePoints("esc_hot.aip", "HOTSPOTS", hotspot(Hostile, 47.0, 11.0)));
  } else if (family == "airfield") {
    QVERIFY(writePoints("esc_wpt.aip", "WAYPOINTS",
                        airport("APT", Hostile, 47.0, 11.0, "<ICAO>" + xmlText("<b>ED</b>") + "</ICAO>")));
  } else if (family == "waypoint") {
    // Positions are whole numbers in units of 1/600000 degree, latitude first, so 47 * 600000
    // stands for 47 N.
    f.contents->mapWaypointList.append(new Waypoint(Hostile, WGSPoint(47 * 600000, 11 * 600000), 5, 0,
                                                    "<b>EDXY</b>"));
  } else if (family == "city") {
    // The area reaches around 47 N, 11 E, so a click at Centre falls inside it.
    tile.area(42, Hostile, TileWriter::square(TileWriter::degrees(47.0, 11.0), 0.1));
  } else if (family == "airspace") {
    QVERIFY(MapWidgetFixture::writeFile("airspaces/esc.txt",
                                        openAir("D", Hostile, "GND", "FL100", 47.0, 11.0, 0.2).toUtf8()));
  }
  QVERIFY(writeTiles(tile));
  f.map->slotRedrawMap();
  // The other three families lie at Centre and keep it; these two are asked for the pixel at which
  // they were drawn.
  if (family == "thermal")
    at = drawnAt(*f.contents, MapContents::HotspotList);
  else if (family == "airfield")
    at = drawnAt(*f.contents, MapContents::AirfieldList);

  chooseAt(*f.map, at, family == "airspace" ? "Show airspace info" : "Show item info");
  QCOMPARE(popups(*f.map).size(), 1);
  const WhatsThat *popup = popups(*f.map).first();
  // The point readers write names in their own case.
  QString name = Hostile;
  if (family == "thermal")
    name = f.contents->getSinglePoint(MapContents::HotspotList, 0)->getName();
  else if (family == "airfield")
    name = f.contents->getAirfield(0)->getName();
  // Guards the checks below: had the reader dropped the tag from the name, they would pass without
  // testing any escaping.
  QVERIFY(name.contains("<img"));
  QVERIFY2(shownText(popup).contains(name), qPrintable(shownText(popup)));
  // This beginning is common to both codes, <b>ED</b> for the airfield and <b>EDXY</b> for the
  // waypoint, so one check serves both families.
  if (family == "waypoint" || family == "airfield")
    QVERIFY2(shownText(popup).contains("<b>ED"), qPrintable(shownText(popup)));
  // The pop-up may show icons from the program's resources, and having none is fine too. The path
  // /tmp/x.png from the name would fail here.
  for (const QString &source : pictures(popup))
    QVERIFY2(source.startsWith(":/mapicons/"), qPrintable(source));
}

void TestMapPopups::waypointText_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("icao");
  QTest::addColumn<float>("frequency");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QStringList>("absent");
  QTest::addColumn<int>("pictureCount");

  QTest::newRow("airfield with code and frequency")
    << 5 << "EDXY" << 123.5f << QStringList{"Waypoint: Hill (EDXY)", "Airfield", "450 m", "123.500"}
    << QStringList{} << 1;
  // The bracket must be absent because an empty code has to leave out its brackets as well, and a
  // frequency of zero must not appear as a number.
  QTest::newRow("no code, no frequency") << 5 << "" << 0.0f << QStringList{"Waypoint: Hill", "450 m"}
                                         << QStringList{"(", "0.000"} << 1;
  QTest::newRow("landmark has no picture") << 44 << "" << 0.0f << QStringList{"Waypoint: Hill"}
                                           << QStringList{} << 0;
  QTest::newRow("type unset") << -1 << "" << 0.0f << QStringList{"Waypoint: Hill"} << QStringList{"unknown"} << 0;
}

void TestMapPopups::waypointText()
{
  QFETCH(int, type);
  QFETCH(QString, icao);
  QFETCH(float, frequency);
  QFETCH(QStringList, lines);
  QFETCH(QStringList, absent);
  QFETCH(int, pictureCount);

  MapWidgetFixture f;
  f.contents->mapWaypointList.append(
    new Waypoint("Hill", WGSPoint(47 * 600000, 11 * 600000), type, 0, icao, {}, {}, 450.0f, frequency));
  f.map->slotRedrawMap();
  // Within 8 px in both directions.
  chooseAt(*f.map, Centre + QPoint(7, -7), "Show item info");
  QCOMPARE(popups(*f.map).size(), 1);
  const QString shown = shownText(popups(*f.map).first());
  for (const QString &line : lines)
    QVERIFY2(shown.contains(line), qPrintable(line + " in " + shown));
  for (const QString &line : absent)
    QVERIFY2(!shown.contains(line), qPrintable(line + " in " + shown));
  // The expected text comes from the same formatter the program offers, so this checks that the
  // latitude is shown without fixing its format.
  QVERIFY(shown.contains(WGSPoint::positionText(47 * 600000, true)));
  QCOMPARE(pictures(popups(*f.map).first()).size(), pictureCount);
}

void TestMapPopups::taskPointText_data()
{
  QTest::addColumn<QPoint>("offset");
  QTest::addColumn<int>("role");
  QTest::addColumn<QList<int>>("times"); // sector 1, sector 2, FAI sector
  QTest::addColumn<QString>("item");

  // 01:02:03 UTC on the first day of 1970.
  const int t = 3723;
  QTest::newRow("landing, not reached") << QPoint(0, 0) << 32 << QList<int>{0, 0, 0} << "not reached / Landing";
  // A route point is labelled with the sector that was reached, while begin and landing are
  // labelled with their role. Together with the last row this also sets the reach: 24 px on both
  // axes is a hit, 25 px on one axis is not.
  QTest::newRow("route point, sector 1") << QPoint(24, -24) << 4 << QList<int>{t, 0, 0} << " 1: 2: 3 / Sector 1";
  QTest::newRow("route point, sector 2") << QPoint(-10, 0) << 4 << QList<int>{0, t, 0} << " 1: 2: 3 / Sector 2";
  QTest::newRow("begin, FAI sector") << QPoint(0, 5) << 2 << QList<int>{0, 0, t} << " 1: 2: 3 / Begin of task";
  QTest::newRow("25 px away") << QPoint(25, 0) << 4 << QList<int>{t, 0, 0} << "";
}

// The task points of a flight near the pointer, with the time the flight
// reached each and its role.
void TestMapPopups::taskPointText()
{
  QFETCH(QPoint, offset);
  QFETCH(int, role);
  QFETCH(QList<int>, times);
  QFETCH(QString, item);

  MapWidgetFixture f;
  // Works back from the wanted pixel to a position. The result carries the longitude in x and the
  // latitude in y, so the two are swapped for WGSPoint.
  const QPoint lonLat = f.matrix->invertToWgs(Centre + offset);
  Waypoint point(Hostile, WGSPoint(lonLat.y(), lonLat.x()), -1, role);
  // These waypoints are in no list and no redraw takes place, so the projected position is filled
  // in by hand, here and for the far point.
  point.mapPosition = f.matrix->invertToMap(Centre + offset);
  point.sector1Time = times[0];
  point.sector2Time = times[1];
  point.faiSectorTime = times[2];
  Waypoint far("Far", WGSPoint(46 * 600000, 10 * 600000));
  far.mapPosition = f.matrix->wgsToMap(far.position);

  // The far point comes first in the list, which shows that a point out of reach is passed over
  // and does not end the search.
  const QString html = Map::taskPointInfoText({&far, &point}, Centre);
  if (item.isEmpty()) {
    QCOMPARE(html, QString());
    return;
  }
  // The function returns HTML. Rendering it first means the name with markup is found only if it
  // was escaped.
  QTextDocument document;
  document.setHtml(html);
  const QString shown = document.toPlainText();
  QVERIFY2(shown.contains(Hostile), qPrintable(shown));
  QVERIFY2(shown.contains(item), qPrintable(shown));
  QVERIFY(!shown.contains("Far"));
  QVERIFY(shown.contains(WGSPoint::positionText(point.position.lat(), true)));
}

// The airspaces drawn at the point, in drawing order; none outside them.
void TestMapPopups::airspaceStructure()
{
  MapWidgetFixture f;
  // Lower and Upper share the centre and overlap there, stacked at FL65. Aside spans 10.2 to 10.4
  // E, clear of Upper's west edge at 10.7 E.
  QVERIFY(MapWidgetFixture::writeFile(
    "airspaces/stack.txt", (openAir("D", "Lower", "GND", "FL65", 47.0, 11.0, 0.2) +
                            openAir("C", "Upper", "FL65", "FL195", 47.0, 11.0, 0.3) +
                            openAir("D", "Aside", "GND", "FL65", 47.0, 10.3, 0.1))
                             .toUtf8()));
  QVERIFY(writeTiles(TileWriter('M', ViewTile)));
  f.map->slotRedrawMap();
  // At least two, not three, because Aside lies far to the west and need not be in view.
  QVERIFY(f.contents->airspaceRegionList.size() >= 2);

  chooseAt(*f.map, Centre, "Show airspace info");
  QCOMPARE(popups(*f.map).size(), 1);
  const QString shown = shownText(popups(*f.map).first());
  QVERIFY2(shown.contains(QRegularExpression("Airspace\\s+Structure")), qPrintable(shown));
  QVERIFY2(shown.contains("Lower") && shown.contains("Upper"), qPrintable(shown));
  QVERIFY(!shown.contains("Aside"));
  // In the order they were drawn.
  QStringList drawn;
  // Repeats the hit test on the drawn regions to get the expected order from the map itself, so
  // the test does not depend on how airspaces are sorted.
  for (const auto &pair : std::as_const(f.contents->airspaceRegionList))
    if (pair.first.contains(QPointF(Centre)))
      drawn << pair.second->getName();
  // Also protects the two index accesses in the next line.
  QCOMPARE(drawn.size(), 2);
  QVERIFY(shown.indexOf(drawn[0]) < shown.indexOf(drawn[1]));
  // Deleting it takes it out of the map's children, so the count of zero below speaks only of the
  // two clicks that follow.
  delete popups(*f.map).first();

  // Over none of them: no pop-up, also not from "Show item info".
  chooseAt(*f.map, QPoint(390, 290), "Show airspace info");
  chooseAt(*f.map, QPoint(390, 290), "Show item info");
  QCOMPARE(popups(*f.map).size(), 0);
}

void TestMapPopups::radioZonesAndGliderSectors_data()
{
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("typeText");

  // The polygon covers 10.8 to 11.2 E and 46.8 to 47.2 N, the same square the OpenAir rows get
  // from 47.0, 11.0 and 0.2. That lets one edge position and one flight serve all rows.
  const QByteArray aip = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">"
                         "<AIRSPACES><ASP CATEGORY=\"RMZ\"><ID>7</ID><COUNTRY>AT</COUNTRY><NAME>Zone</NAME>"
                         "<ALTLIMIT_TOP REFERENCE=\"STD\"><ALT UNIT=\"FL\">65</ALT></ALTLIMIT_TOP>"
                         "<ALTLIMIT_BOTTOM REFERENCE=\"GND\"><ALT UNIT=\"F\">0</ALT></ALTLIMIT_BOTTOM>"
                         "<GEOMETRY><POLYGON>10.8 46.8, 11.2 46.8, 11.2 47.2, 10.8 47.2, 10.8 46.8</POLYGON>"
                         "</GEOMETRY></ASP></AIRSPACES></OPENAIP>\n";
  QTest::newRow("OpenAir RMZ") << "de.txt" << openAir("RMZ", "Zone", "GND", "FL65", 47.0, 11.0, 0.2).toUtf8()
                               << "RMZ";
  QTest::newRow("OpenAir G") << "de.txt" << openAir("G", "Zone", "GND", "FL65", 47.0, 11.0, 0.2).toUtf8()
                             << "AS-G";
  QTest::newRow("OpenAir GS") << "cz.txt" << openAir("GS", "Zone", "GND", "FL65", 47.0, 11.0, 0.2).toUtf8()
                              << "Glider Sector";
  QTest::newRow("openAIP RMZ") << "at_asp.aip" << aip << "RMZ";
  // replace changes the array in place, so it works on a copy and leaves the text of the row above
  // as it is.
  QTest::newRow("openAIP G") << "gb_asp.aip" << QByteArray(aip).replace("CATEGORY=\"RMZ\"", "CATEGORY=\"G\"")
                             << "AS-G";
}

// Radio mandatory zones, class G and glider sectors of OpenAir and openAIP
// files are drawn in a look of their own, named in the pop-up and checked
// against a flight through them.
void TestMapPopups::radioZonesAndGliderSectors()
{
  QFETCH(QString, file);
  QFETCH(QByteArray, content);
  QFETCH(QString, typeText);

  MapWidgetFixture f;
  QVERIFY(MapWidgetFixture::writeFile("airspaces/" + file, content));
  QVERIFY(writeTiles(TileWriter('M', ViewTile)));
  f.map->slotRedrawMap();

  QCOMPARE(f.contents->getListLength(MapContents::AirspaceList), 1);
  Airspace *zone = f.contents->getAirspace(0);
  QCOMPARE(f.contents->airspaceRegionList.size(), 1);
  QCOMPARE(f.contents->airspaceRegionList.first().second, zone);
  // The outline in the look of its type along the west edge.
  const QImage image = f.map->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb pen = f.config->getDrawPen(zone->getTypeID()).color().rgb();
  const int edge = f.pixelOf(47.0, 10.8).x();
  int outline = 0;
  // Searches a strip 5 px wide and 81 px high around the west edge. Asking for more than 40 exact
  // matches leaves room for gaps in the line and for a small shift, but not for a few stray
  // pixels.
  for (int y = Centre.y() - 40; y <= Centre.y() + 40; ++y)
    for (int x = edge - 2; x <= edge + 2; ++x)
      outline += image.pixel(x, y) == pen ? 1 : 0;
  QVERIFY2(outline > 40, qPrintable(QString::number(outline)));

  chooseAt(*f.map, Centre, "Show airspace info");
  QCOMPARE(popups(*f.map).size(), 1);
  const QString shown = shownText(popups(*f.map).first());
  QVERIFY2(shown.contains(typeText + " Zone"), qPrintable(shown));
  QCOMPARE(scripted->asked.size(), 0); // no class was left out

  // A flight across the zone at 1000 m, one fix every 10 s.
  QList<FlightPoint> fixes;
  // Each step is 2000 / 600000 degree, about 370 m in 10 s. The 41 fixes reach 0.067 degrees to
  // either side of the centre, well within the zone's 0.2, and 1000 m lies below FL65, so a single
  // intersection is expected.
  for (int i = 0; i <= 40; ++i) {
    FlightPoint fix;
    fix.position.setPos(MapWidgetFixture::CenterLatitude + (i - 20) * 2000, MapWidgetFixture::CenterLongitude);
    fix.mapPosition = f.matrix->wgsToMap(fix.position);
    fix.pressureAltitude = fix.gnssAltitude = 1000;
    fix.time = 36000 + 10 * i;
    fixes.append(fix);
  }
  FlightHeader header;
  header.date = QStringLiteral("01.07.2026");
  std::unique_ptr<Flight> flight = Flight::create(TestEnv::home() + "/zone.igc", fixes, header);
  // Stops the test here if no flight was created, before the pointer is used.
  QVERIFY(flight);
  flight->checkAirspaceIntersections();
  QCOMPARE(flight->getAirspaceIntersections().size(), size_t(1));
  QCOMPARE(flight->getAirspaceIntersections().front().airspace, zone);
}

void TestMapPopups::menuEntries_data()
{
  QTest::addColumn<QString>("under");
  QTest::addColumn<QStringList>("entries");

  // The recorded entries include the title in brackets and a dash for each separator, so the
  // comparison covers the whole layout of the menu. Only the part between head and tail changes
  // with the point.
  const QStringList head{"[Map Menu]", "-", "Show item info", "Show airspace info", "-"};
  const QStringList tail{"-", "New task", "-", "Center map", "Zoom In", "Zoom Out"};
  QTest::newRow("nothing") << "nothing" << head + QStringList{"New waypoint here"} + tail;
  // The short name is in capitals, without blanks and cut to eight characters: Bad Old Town
  // Airfield becomes BADOLDTO.
  QTest::newRow("a map point") << "point" << head + QStringList{"Add BADOLDTO as waypoint"} + tail;
  // Qt takes an ampersand in a menu text as the mark of a shortcut key. This name shows that it
  // still arrives whole in the entry.
  QTest::newRow("a catalogue waypoint")
    << "waypoint" << head + QStringList{"Edit waypoint R&D", "Delete waypoint R&D"} + tail;
}

// The menu offers what fits the point it was opened on.
void TestMapPopups::menuEntries()
{
  QFETCH(QString, under);
  QFETCH(QStringList, entries);

  MapWidgetFixture f;
  QVERIFY(writePoints("menu_hot.aip", "HOTSPOTS", hotspot("Bad Old Town Airfield", 47.0, 11.0)));
  f.contents->mapWaypointList.append(new Waypoint("R&D", WGSPoint(int(46.8 * 600000), int(10.8 * 600000))));
  f.map->slotRedrawMap();
  QPoint at(390, 290);
  if (under == "point")
    at = drawnAt(*f.contents, MapContents::HotspotList);
  else if (under == "waypoint")
    at = f.matrix->map(f.contents->mapWaypointList.first()->mapPosition);

  // Each time the menu opens it fits the point: first elsewhere, then here.
  chooseAt(*f.map, under == "waypoint" ? drawnAt(*f.contents, MapContents::HotspotList) : f.matrix->map(
                                                                                          f.contents->mapWaypointList.first()->mapPosition),
           QString());
  // This second menu is the one checked below. Entries left over from the first click, which was
  // made on a different object, would show up in it.
  chooseAt(*f.map, at, QString());
  QCOMPARE(scripted->menuTitles.last(), QString("Map Menu"));
  QCOMPARE(scripted->menuEntries.last(), entries);
}

// "Add ... as waypoint" hands a new waypoint made from the point to the
// receiver, which owns it.
void TestMapPopups::addAsWaypoint()
{
  MapWidgetFixture f;
  QVERIFY(writePoints("add_wpt.aip", "WAYPOINTS",
                      airport("APT", "Bad Old Town Airfield", 47.0, 11.0,
                              "<ICAO>EDXY</ICAO><RADIO CATEGORY=\"COMMUNICATION\"><FREQUENCY>123.500</FREQUENCY>"
                              "<TYPE>INFO</TYPE></RADIO>")));
  f.map->slotRedrawMap();
  const Airfield *airfield = f.contents->getAirfield(0);
  QSignalSpy selected(f.map.get(), &Map::waypointSelected);

  // Clicked 10 px off on both axes, still within reach. The position checks below therefore prove
  // that the waypoint takes the airfield's place and not that of the pointer.
  chooseAt(*f.map, airfield->getMapPosition() + QPoint(10, -10), "Add BADOLDTO as waypoint");
  QCOMPARE(selected.size(), 1);
  // The spy is the only receiver in this test and its variant holds just the bare pointer, so the
  // test takes ownership here and frees the waypoint.
  std::unique_ptr<Waypoint> waypoint(selected.first().first().value<Waypoint *>());
  QVERIFY(waypoint);
  QCOMPARE(waypoint->name, QString("BADOLDTO"));
  QCOMPARE(waypoint->description, QString("Bad Old Town Airfield"));
  QCOMPARE(waypoint->type, airfield->getTypeID());
  QCOMPARE(waypoint->position, airfield->getWGSPosition());
  QCOMPARE(waypoint->mapPosition, airfield->getPosition());
  QCOMPARE(waypoint->icao, QString("EDXY"));
  QCOMPARE(waypoint->frequency, 123.5f);
  QCOMPARE(waypoint->elevation, 450.0f);
  QCOMPARE(waypoint->country, QString("DE"));
}

void TestMapPopups::editDeleteWaypoint()
{
  MapWidgetFixture f;
  f.contents->mapWaypointList.append(new Waypoint("Peak", WGSPoint(47 * 600000, 11 * 600000)));
  f.map->slotRedrawMap();
  Waypoint *peak = f.contents->mapWaypointList.first();
  QSignalSpy edited(f.map.get(), &Map::waypointEdited);
  QSignalSpy deleted(f.map.get(), &Map::waypointDeleted);

  chooseAt(*f.map, Centre, "Edit waypoint Peak");
  chooseAt(*f.map, Centre, "Delete waypoint Peak");
  QCOMPARE(edited.size(), 1);
  // Compared as a pointer: the signal must carry the very object in the list, not a copy of it.
  QCOMPARE(edited.first().first().value<Waypoint *>(), peak);
  QCOMPARE(deleted.size(), 1);
  QCOMPARE(deleted.first().first().value<Waypoint *>(), peak);
  // The list still owns it.
  QCOMPARE(f.contents->mapWaypointList.size(), 1);
}

void TestMapPopups::taskCentreZoom_data()
{
  QTest::addColumn<QString>("entry");
  QTest::addColumn<double>("scale");
  QTest::addColumn<bool>("centred");
  QTest::addColumn<int>("newTasks");

  // The scale starts at 200. Zooming in multiplies it by 0.8 to give 160, and zooming out divides
  // it by 0.8 to give 250.
  QTest::newRow("new task") << "New task" << 200.0 << false << 1;
  QTest::newRow("centre") << "Center map" << 200.0 << true << 0;
  QTest::newRow("zoom in") << "Zoom In" << 160.0 << false << 0;
  QTest::newRow("zoom out") << "Zoom Out" << 250.0 << false << 0;
  QTest::newRow("closed without a choice") << "" << 200.0 << false << 0;
}

void TestMapPopups::taskCentreZoom()
{
  QFETCH(QString, entry);
  QFETCH(double, scale);
  QFETCH(bool, centred);
  QFETCH(int, newTasks);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  // Well away from the middle, by 120 px across and 70 px up, so that centring on it moves the map
  // noticeably.
  const QPoint at(320, 80);
  // Read before the click, since centring changes the matrix and the same pixel would then give
  // another position.
  const QPoint lonLat = f.matrix->invertToWgs(at);
  const WGSPoint before = f.matrix->getMapCenter(false);
  QSignalSpy tasks(f.map.get(), &Map::newTask);

  chooseAt(*f.map, at, entry);
  QCOMPARE(tasks.size(), newTasks);
  QCOMPARE(f.matrix->getScale(), scale);
  const WGSPoint after = f.matrix->getMapCenter(false);
  if (centred) {
    // Two units are about 0.4 m on the ground, an allowance for rounding when the pixel is turned
    // into a position and back.
    QVERIFY(std::abs(after.lat() - lonLat.y()) <= 2);
    QVERIFY(std::abs(after.lon() - lonLat.x()) <= 2);
  } else if (scale == 200.0) {
    // Neither a new task nor a closed menu may move the map. For the two zoom rows the centre is
    // not compared.
    QCOMPARE(after, before);
  }
}

// The test class is declared in this source file and not in a header, so the code moc generates
// for it has to be included after it, at the very end.
TEVRA_TEST_MAIN(TestMapPopups)
#include "tst_mappopups.moc"
