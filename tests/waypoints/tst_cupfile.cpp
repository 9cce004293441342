/*
 * Checks how waypoint files in the CUP text format are read into a WaypointCatalog and written
 * back, with Qt Test. Most read tests feed a single data line through readLine and look at the
 * waypoint that comes out, or at its absence when the line must be dropped. Write tests send
 * waypoints through CupFile::write into a memory buffer and compare raw columns, and some read the
 * bytes again to see which values survive. Tests that need a path, a save or an error message go
 * through the catalogue's own load, save and readCupFile with files in a temporary directory.
 */
#include "base/scripteduserinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "geo/altitude.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/cupfile.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointtextcodec.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <memory>

using namespace WaypointFixture;

// Qt Test finds the private slots by name and runs them in the order declared. A slot ending in
// _data is not a test itself: it fills the table from which the slot of the same name without the
// suffix fetches one row per run. A column's type and name must match the QFETCH that reads it, so
// change both together.
class TestCupFile : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void realFiles_data();
  void realFiles();
  void endMarkerOnly();
  void savingOverKeepsTasks();

  void lineFields_data();
  void lineFields();
  void elevation_data();
  void elevation();
  void runway_data();
  void runway();
  void style_data();
  void style();
  void writtenStyle_data();
  void writtenStyle();
  void savedFileKeepsEveryStyle();
  void retypedWaypointTakesItsTypesStyle_data();
  void retypedWaypointTakesItsTypesStyle();
  void clashingCodesAreMadeUnique();
  void missingFileIsReported();

  void writtenColumns_data();
  void writtenColumns();
  void roundTrip_data();
  void roundTrip();
  void writtenInUtf8();

private:
  // A catalogue of the one data line, under the old header or none.
  std::unique_ptr<WaypointCatalog> readLine(const QByteArray &line, bool withHeader = true);

  // One directory serves the whole run and is removed with the test object. endMarkerOnly and
  // missingFileIsReported both use empty.cup in it, so each writes its own content before reading.
  QTemporaryDir dir;
  // Set anew by init, so a pointer kept from an earlier test must not be used. Its asked list
  // holds the messages that the code under test raised.
  ScriptedUserInteraction *ui = nullptr;
};

void TestCupFile::init()
{
  // A fresh instance per run keeps the counts of asked messages independent of earlier tests and
  // rows.
  ui = ScriptedUserInteraction::installNew();
  // The unit is global state that CupFile::write follows for the elevation column, so each run has
  // to start from a known value.
  Altitude::altitudeUnit = Altitude::Meters;
}

void TestCupFile::cleanup()
{
  // Runs even when a check has failed and returned early, so a row that switched to feet cannot
  // leak its unit into the next test.
  Altitude::altitudeUnit = Altitude::Meters;
}

// The header names the eleven classic columns in their old order. Without it the reader falls back
// to fixed places, which is why callers can choose. A dropped line shows as a catalogue with count
// 0, not as a null pointer.
std::unique_ptr<WaypointCatalog> TestCupFile::readLine(const QByteArray &line, bool withHeader)
{
  QByteArray bytes = (withHeader ? "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n" : "") + line + "\n";
  // The buffer works directly on bytes, so bytes must stay alive and unchanged until the read is
  // over.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  auto catalog = std::make_unique<WaypointCatalog>(QStringLiteral("line"));
  CupFile::read(buffer, *catalog);
  return catalog;
}

void TestCupFile::realFiles_data()
{
  // Plain literals may be given for QString columns because Qt Test turns a const char pointer
  // into a QString. QByteArray columns in the later tables need the explicit QByteArray, and float
  // columns need the f suffix, since the type of each value has to match its column exactly.
  QTest::addColumn<QString>("file");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<int>("index");          // of the waypoint checked below
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("comment");
  QTest::addColumn<float>("frequency");
  QTest::addColumn<float>("width");

  QTest::newRow("UTF-8, byte-order mark, CR LF, quotes")
    << "classic-bom-crlf.cup" << QStringList{"LOWZ", "SAYHI", "ØRLAND", "SWPT"} << 0
    << QString::fromUtf8("Zell am See – Flugplatz") << "Asphalt, 660 m" << 122.5f << 0.0f;
  QTest::newRow("doubled quotes") << "classic-bom-crlf.cup" << QStringList{"LOWZ", "SAYHI", "ØRLAND", "SWPT"} << 1
                                  << "Say \"Hi\" Hill" << "Top of the \"Hill\"" << 0.0f << 0.0f;
  // Š, € and Œ sit in ISO 8859-15 at codes where ISO 8859-1 has other signs, so decoding with the
  // wrong one of the two would show here.
  QTest::newRow("ISO 8859-15, other header spelling")
    << "latin9-title-header.cup" << QStringList{"SUMAVA", "GRUSS"} << 0 << QString::fromUtf8("Šumava € Field")
    << QString::fromUtf8("Œuvre") << 0.0f << 0.0f;
  QTest::newRow("newer layout: columns by name")
    << "newer-layout.cup" << QStringList{"WIDE", "NARROW"} << 0 << "Wide Field" << "Grass strip" << 123.5f << 30.0f;
  // Reads the second waypoint of the same file: empty columns must give zero frequency and width,
  // not values left over from the line before.
  QTest::newRow("newer layout: empty columns") << "newer-layout.cup" << QStringList{"WIDE", "NARROW"} << 1
                                               << "Narrow" << "Only desc" << 0.0f << 0.0f;
}

void TestCupFile::realFiles()
{
  QFETCH(QString, file);
  QFETCH(QStringList, names);
  QFETCH(int, index);
  QFETCH(QString, description);
  QFETCH(QString, comment);
  QFETCH(float, frequency);
  QFETCH(float, width);

  const QString path = TestEnv::dataPath(QStringLiteral("waypoints/") + file);
  WaypointCatalog catalog(QStringLiteral("real"));
  QVERIFY(catalog.readCupFile(path));
  // The qualifier is needed because the fetched variable names hides the fixture function of the
  // same name.
  QCOMPARE(WaypointFixture::names(catalog), names);
  QCOMPARE(catalog.path, path);
  QVERIFY(catalog.onDisk);
  const Waypoint *wp = catalog.getWaypointList().at(index);
  QCOMPARE(wp->description, description);
  QCOMPARE(wp->comment, comment);
  QCOMPARE(wp->frequency, frequency);
  // Even a waypoint whose width, frequency or runway columns are empty gets one runway entry.
  // Other tests rely on this when they call runways.first() without asking for the size.
  QCOMPARE(wp->runways.size(), 1);
  QCOMPARE(wp->runways.first().width, width);
  QVERIFY(wp->icao.isEmpty());
}

void TestCupFile::endMarkerOnly()
{
  // The line after the marker has eleven well-formed fields and would be read as waypoint X if the
  // reader did not stop at the marker. A file with a header and no waypoints is still a successful
  // read, unlike the zero-byte file in missingFileIsReported.
  const auto catalog = readBytes(dir.path(), QStringLiteral("empty.cup"),
                                 "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n"
                                 "-----Related Tasks-----\n\"X\",X,DE,5000.000N,01000.000E,1m,1,,,,\n");
  QVERIFY(catalog);
  QCOMPARE(catalog->count(), 0);
  QCOMPARE(catalog->path, dir.path() + QStringLiteral("/empty.cup"));
}

void TestCupFile::savingOverKeepsTasks()
{
  // The section holds what a waypoint parser could trip over: quoted names, a non-ASCII letter and
  // option lines. It must come back unchanged in content, as nothing in it is turned into
  // waypoints.
  const QByteArray tasks = "\"Dreieck\",\"???\",\"Alpha\",\"M\xc3\xbcnster\",\"Alpha\",\"???\"\r\n"
                           "Options,NoStart=12:00:00,TaskTime=03:00:00\r\n"
                           "ObsZone=0,Style=2,R1=400m\r\n";
  const QString path = dir.path() + QStringLiteral("/tasks.cup");
  QVERIFY(writeFile(path, "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                          "\"Alpha\",A,DE,5107.830N,01410.467E,500.0m,2,,,,\r\n"
                          "\"M\xc3\xbcnster\",MS,DE,5200.000N,00730.000E,60.0m,1,,,,\r\n"
                          "-----Related Tasks-----\r\n" +
                            tasks));

  WaypointCatalog catalog(QStringLiteral("tasks"));
  QVERIFY(catalog.load(path));
  // A waypoint added after loading makes the saved list differ from the one on disk, so the
  // section has to follow the new last waypoint rather than stay at its old offset.
  QVERIFY(catalog.insertWaypoint(make("B", 10, 10, 44)));
  // Saved twice: the section is carried over, not piled up.
  QVERIFY(catalog.save(false));
  QVERIFY(catalog.save(false));

  const QString text = WaypointTextCodec::decode(readFile(path));
  QString expected = QString::fromUtf8(tasks);
  // The file went in with CR LF, but the comparison is made on LF alone, so only the text of the
  // tasks counts and not the line ends.
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QVERIFY2(text.endsWith(QStringLiteral("\n-----Related Tasks-----\n") + expected), qPrintable(text));
  // endsWith alone would also accept a file with the section in it twice; the count rules that out
  // after the second save.
  QCOMPARE(text.count(QStringLiteral("-----Related Tasks-----")), 1);
  WaypointCatalog back(QStringLiteral("back"));
  QVERIFY(back.load(path));
  QCOMPARE(names(back), (QStringList{"A", "MS", "B"}));
  QCOMPARE(back.getWaypointList().at(1)->description, QString::fromUtf8("Münster"));
}

void TestCupFile::lineFields_data()
{
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<bool>("read");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("lat");
  QTest::addColumn<int>("lon");
  QTest::addColumn<QString>("country");
  QTest::addColumn<QString>("comment");

  // Positions are whole numbers with 600000 to the degree, so one minute is 10000. 51 degrees
  // 7.830 minutes is 51 * 600000 + 78300 = 30678300.
  const int lat = dm(51, 7.83);
  const int lon = dm(14, 10.467);
  QTest::newRow("worked position") << QByteArray("\"A\",a,de,5107.830N,01410.467E,,1,,,,") << true << "A" << lat
                                   << lon << "DE" << "";
  // With zero degrees there is no signed degree number to carry the sign, so it must come from the
  // letter and apply to the minutes as well: 30 minutes south is -300000.
  QTest::newRow("south and west") << QByteArray("\"A\",a,AR,0030.000S,00015.000W,,1,,,,") << true << "A"
                                  << -dm(0, 30) << -dm(0, 15) << "AR" << "";
  QTest::newRow("code cut to 8") << QByteArray("\"A\",abcdefghij,DE,5107.830N,01410.467E,,1,,,,") << true
                                 << "ABCDEFGH" << lat << lon << "DE" << "";
  // The name stands in for the missing code and goes through the same steps as a code: upper case,
  // then cut to eight characters, the space included.
  QTest::newRow("empty code takes the name") << QByteArray("\"Hohe Warte\",,DE,5107.830N,01410.467E,,1,,,,")
                                             << true << "HOHE WAR" << lat << lon << "DE" << "";
  // Without a header the columns stand at their old places: a line needs
  // ten fields, and only the eleventh of exactly eleven is the comment.
  // Under a header the columns are where it names them.
  QTest::newRow("no header, ten fields: no desc") << QByteArray("!\"A\",A,DE,5107.830N,01410.467E,,1,,,\"122.500\"") << true
                                                  << "A" << lat << lon << "DE" << "";
  QTest::newRow("no header, nine fields dropped") << QByteArray("!\"A\",A,DE,5107.830N,01410.467E,,1,,") << false
                                                  << "" << 0 << 0 << "" << "";
  QTest::newRow("no header, twelve fields: desc ignored")
    << QByteArray("!\"A\",A,DE,5107.830N,01410.467E,,1,,,,c,extra") << true << "A" << lat << lon << "DE" << "";
  QTest::newRow("no header, eleven fields: desc") << QByteArray("!\"A\",A,DE,5107.830N,01410.467E,,1,,,,\"c, d\"")
                                                  << true << "A" << lat << lon << "DE" << "c, d";
  QTest::newRow("header, short line without trailing columns")
    << QByteArray("\"A\",A,DE,5107.830N,01410.467E,,1") << true << "A" << lat << lon << "DE" << "";
  // Six fields, the last one empty, end before the style column. Trailing columns may be missing,
  // as the row above shows, but a line without a style is dropped.
  QTest::newRow("header, line shorter than the style") << QByteArray("\"A\",A,DE,5107.830N,01410.467E,")
                                                       << false << "" << 0 << 0 << "" << "";
  QTest::newRow("header, desc by its column") << QByteArray("\"A\",A,DE,5107.830N,01410.467E,,1,,,,c,extra")
                                              << true << "A" << lat << lon << "DE" << "c";
  // The fourth decimal is kept, as .1234 minutes is 1234 units. The fifth is rounded: .00012
  // minutes is 1.2 units and becomes 1.
  QTest::newRow("four decimals of minutes") << QByteArray("\"A\",A,DE,5000.1234N,00700.00012E,,1,,,,") << true << "A"
                                            << 50 * 600000 + 1234 << 7 * 600000 + 1 << "DE" << "";
  // 7.8299999 minutes is 78299.999 units, which must round to 78300. Cutting off the fraction
  // would give 78299 and miss the expected latitude by one.
  QTest::newRow("many decimals of minutes") << QByteArray("\"A\",A,DE,5107.8299999N,01410.4670001W,,1,,,,") << true
                                            << "A" << lat << -lon << "DE" << "";
  // Three decimals are the least accepted; the same position with .830 is read in the rows above.
  QTest::newRow("two decimals of minutes") << QByteArray("\"A\",A,DE,5107.83N,01410.467E,,1,,,,") << false << ""
                                           << 0 << 0 << "" << "";
  QTest::newRow("latitude beyond the pole") << QByteArray("\"A\",A,DE,9907.830N,01410.467E,,1,,,,") << false
                                            << "" << 0 << 0 << "" << "";
  QTest::newRow("minutes of 60") << QByteArray("\"A\",A,DE,5160.000N,01410.467E,,1,,,,") << false << "" << 0 << 0
                                 << "" << "";
  // The field is padded to nine characters, as long as a valid latitude, so its length does not
  // give it away. Qt's number parsing accepts nan, and every ordered comparison with NaN is false,
  // so a check that only asks whether the minutes are too large would let it through.
  QTest::newRow("NaN minutes") << QByteArray("\"A\",A,DE,51nan   N,01410.467E,,1,,,,") << false << "" << 0 << 0
                               << "" << "";
  QTest::newRow("longitude beyond the date line") << QByteArray("\"A\",A,DE,5107.830N,18110.467E,,1,,,,")
                                                  << false << "" << 0 << 0 << "" << "";
}

void TestCupFile::lineFields()
{
  QFETCH(QByteArray, line);
  QFETCH(bool, read);
  QFETCH(QString, name);
  QFETCH(int, lat);
  QFETCH(int, lon);
  QFETCH(QString, country);
  QFETCH(QString, comment);

  // A leading "!" marks a line read without a header.
  const bool withHeader = !line.startsWith('!');
  // The marker is cut off before reading, so it never reaches the parser as part of the
  // description.
  const auto catalog = readLine(withHeader ? line : line.mid(1), withHeader);
  QCOMPARE(catalog->count(), read ? 1 : 0);
  // A dropped line leaves no waypoint to look at, and first() on an empty list is not allowed.
  if (!read)
    return;
  const Waypoint *wp = catalog->getWaypointList().first();
  QCOMPARE(wp->name, name);
  QCOMPARE(wp->position.lat(), lat);
  QCOMPARE(wp->position.lon(), lon);
  QCOMPARE(wp->country, country);
  QCOMPARE(wp->comment, comment);
}

void TestCupFile::elevation_data()
{
  QTest::addColumn<QByteArray>("elevation");
  QTest::addColumn<bool>("read");
  QTest::addColumn<float>("metres");

  QTest::newRow("metres") << QByteArray("500m") << true << 500.0f;
  // 1640 * 0.3048 = 499.872, as elevations are held in metres whatever the unit in the file.
  QTest::newRow("feet") << QByteArray("1640ft") << true << 499.872f;
  QTest::newRow("decimal metres") << QByteArray("500.5m") << true << 500.5f;
  // An empty elevation counts as 0 and keeps the waypoint, while an unreadable one further down
  // drops the line.
  QTest::newRow("empty") << QByteArray("") << true << 0.0f;
  QTest::newRow("upper-case unit") << QByteArray("500M") << true << 500.0f;
  QTest::newRow("upper-case feet") << QByteArray("1640FT") << true << 499.872f;
  QTest::newRow("no unit: metres") << QByteArray("504") << true << 504.0f;
  QTest::newRow("no unit, decimals") << QByteArray("504.5") << true << 504.5f;
  // Must not be taken for 500m with something behind it: the unit is matched as a whole.
  QTest::newRow("unknown unit") << QByteArray("500mi") << false << 0.0f;
  // Here the field does end in m, but 500k is left in front of it and is no number.
  QTest::newRow("km is no number") << QByteArray("500km") << false << 0.0f;
  // Qt parses inf as a number, so the reader needs a test for finite values besides the one for
  // parsing.
  QTest::newRow("infinite") << QByteArray("infm") << false << 0.0f;
  QTest::newRow("out of range") << QByteArray("99999m") << false << 0.0f;
  // The quotes keep the comma inside the field; without them the rest of the line would shift by
  // one column and the row would test something else.
  QTest::newRow("decimal comma") << QByteArray("\"500,5m\"") << false << 0.0f;
}

void TestCupFile::elevation()
{
  QFETCH(QByteArray, elevation);
  QFETCH(bool, read);
  QFETCH(float, metres);
  const auto catalog = readLine("\"A\",A,DE,5107.830N,01410.467E," + elevation + ",1,,,,");
  QCOMPARE(catalog->count(), read ? 1 : 0);
  if (read)
    QVERIFY(qAbs(catalog->getWaypointList().first()->elevation - metres) < 0.001f);
}

void TestCupFile::runway_data()
{
  QTest::addColumn<QByteArray>("direction");
  QTest::addColumn<QByteArray>("length");
  QTest::addColumn<int>("heading1");
  QTest::addColumn<int>("heading2");
  QTest::addColumn<bool>("open");
  QTest::addColumn<float>("metres");

  // The designator to the nearest ten degrees.
  QTest::newRow("245") << QByteArray("245") << QByteArray("800m") << 25 << 7 << true << 800.0f;
  QTest::newRow("255") << QByteArray("255") << QByteArray("") << 26 << 8 << true << 0.0f;
  QTest::newRow("244") << QByteArray("244") << QByteArray("") << 24 << 6 << true << 0.0f;
  QTest::newRow("29") << QByteArray("29") << QByteArray("") << 3 << 21 << true << 0.0f;
  QTest::newRow("8 is no closed runway") << QByteArray("8") << QByteArray("") << 1 << 19 << true << 0.0f;
  // 0.1 would round to 0, which stands for a closed runway, so the smallest designator of an open
  // one is 1.
  QTest::newRow("1") << QByteArray("1") << QByteArray("") << 1 << 19 << true << 0.0f;
  QTest::newRow("354") << QByteArray("354") << QByteArray("") << 35 << 17 << true << 0.0f;
  // 35.5 rounds to 36, the top of the range; there is no designator 37 and no wrap to 0.
  QTest::newRow("355") << QByteArray("355") << QByteArray("") << 36 << 18 << true << 0.0f;
  QTest::newRow("360") << QByteArray("360") << QByteArray("") << 36 << 18 << true << 0.0f;
  QTest::newRow("090") << QByteArray("090") << QByteArray("") << 9 << 27 << true << 0.0f;
  // A direction of 0 is a number and still gives its opposite end, 18, but the runway is not open.
  // Text that is no number leaves both ends at 0, as the next row shows.
  QTest::newRow("0") << QByteArray("0") << QByteArray("") << 0 << 18 << false << 0.0f;
  QTest::newRow("abc") << QByteArray("abc") << QByteArray("") << 0 << 0 << false << 0.0f;
  QTest::newRow("out of range") << QByteArray("99999") << QByteArray("") << 0 << 0 << false << 0.0f;
  // 1.2 * 1852 = 2222.4 metres.
  QTest::newRow("nautical miles") << QByteArray("") << QByteArray("1.2nm") << 0 << 0 << false << 2222.4f;
  QTest::newRow("feet") << QByteArray("") << QByteArray("1000ft") << 0 << 0 << false << 304.8f;
  QTest::newRow("statute miles") << QByteArray("") << QByteArray("1ml") << 0 << 0 << false << 1609.34f;
  QTest::newRow("no unit: metres") << QByteArray("") << QByteArray("1130") << 0 << 0 << false << 1130.0f;
  QTest::newRow("upper-case metres") << QByteArray("") << QByteArray("800M") << 0 << 0 << false << 800.0f;
  QTest::newRow("upper-case nautical miles") << QByteArray("") << QByteArray("0.005NM") << 0 << 0 << false << 9.26f;
  QTest::newRow("upper-case feet") << QByteArray("") << QByteArray("1000FT") << 0 << 0 << false << 304.8f;
  // A length out of range becomes 0 and the waypoint stays. Runway columns never drop a line in
  // this table, in contrast to a bad elevation.
  QTest::newRow("huge") << QByteArray("") << QByteArray("1e30m") << 0 << 0 << false << 0.0f;
}

void TestCupFile::runway()
{
  QFETCH(QByteArray, direction);
  QFETCH(QByteArray, length);
  QFETCH(int, heading1);
  QFETCH(int, heading2);
  QFETCH(bool, open);
  QFETCH(float, metres);

  const auto catalog = readLine("\"A\",A,DE,5107.830N,01410.467E,,2," + direction + ',' + length + ",,");
  QCOMPARE(catalog->count(), 1);
  const Waypoint *wp = catalog->getWaypointList().first();
  QCOMPARE(wp->runways.size(), 1);
  const Runway &rw = wp->runways.first();
  QCOMPARE(int(rw.heading.first), heading1);
  QCOMPARE(int(rw.heading.second), heading2);
  QCOMPARE(rw.isOpen, open);
  QVERIFY(qAbs(rw.length - metres) < 0.01f);
  // Holds for each row, also where the direction is missing and both designators are 0.
  QVERIFY(rw.isBidirectional);
}

void TestCupFile::style_data()
{
  QTest::addColumn<QByteArray>("style");
  QTest::addColumn<int>("type"); // -2: line dropped
  // Follows from the style alone: 1 for the landing places, styles 2 to 5, and 0 for the others.
  QTest::addColumn<int>("importance");
  QTest::addColumn<int>("surface");

  QTest::newRow("0 unknown") << QByteArray("0") << 44 << 0 << 0;
  QTest::newRow("1 waypoint") << QByteArray("1") << 44 << 0 << 0;
  // Styles 2 and 5 give the same type, 5; only the surface of the runway tells them apart, and the
  // writer depends on it.
  QTest::newRow("2 grass airfield") << QByteArray("2") << 5 << 1 << int(RunwaySurface::Grass);
  QTest::newRow("3 outlanding") << QByteArray("3") << 15 << 1 << 0;
  QTest::newRow("4 gliding site") << QByteArray("4") << 10 << 1 << 0;
  QTest::newRow("5 solid airfield") << QByteArray("5") << 5 << 1 << int(RunwaySurface::Concrete);
  QTest::newRow("6 mountain pass") << QByteArray("6") << 44 << 0 << 0;
  QTest::newRow("7 mountain top") << QByteArray("7") << 44 << 0 << 0;
  QTest::newRow("8 transmitter mast") << QByteArray("8") << 34 << 0 << 0;
  QTest::newRow("9 VOR") << QByteArray("9") << 16 << 0 << 0;
  QTest::newRow("10 NDB") << QByteArray("10") << 19 << 0 << 0;
  QTest::newRow("11 cooling tower") << QByteArray("11") << 34 << 0 << 0;
  // addRow formats its name like printf, so each style gets a row name of its own and a failure
  // can be traced to its number.
  for (int style = 12; style <= 19; ++style) // dam to control point
    QTest::addRow("%d landmark", style) << QByteArray::number(style) << 44 << 0 << 0;
  QTest::newRow("20 paraglider take-off") << QByteArray("20") << 12 << 0 << 0;
  QTest::newRow("21 paraglider landing") << QByteArray("21") << 12 << 0 << 0;
  QTest::newRow("22 unknown") << QByteArray("22") << 44 << 0 << 0;
  QTest::newRow("x dropped") << QByteArray("x") << -2 << 0 << 0;
}

void TestCupFile::style()
{
  QFETCH(QByteArray, style);
  QFETCH(int, type);
  QFETCH(int, importance);
  QFETCH(int, surface);
  // The style stands in quotes, so this also shows that quotes are removed before the number is
  // parsed.
  const auto catalog = readLine("\"A\",A,DE,5107.830N,01410.467E,,\"" + style + "\",,,,");
  QCOMPARE(catalog->count(), type == -2 ? 0 : 1);
  if (type == -2)
    return;
  const Waypoint *wp = catalog->getWaypointList().first();
  QCOMPARE(wp->type, type);
  QCOMPARE(int(wp->importance), importance);
  QCOMPARE(wp->runways.first().surface, surface);

  // Written and read again, the waypoint keeps its type.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // write takes a list of non-const pointers, hence the cast; the waypoint still belongs to
  // catalog, which has to outlive the call.
  QVERIFY(CupFile::write(buffer, {const_cast<Waypoint *>(wp)}));
  // Closing and reopening puts the position back to the start. Without it the read would begin
  // behind the written bytes and find nothing.
  buffer.close();
  buffer.open(QIODevice::ReadOnly);
  WaypointCatalog back(QStringLiteral("back"));
  CupFile::read(buffer, back);
  QCOMPARE(back.count(), 1);
  QCOMPARE(back.getWaypointList().first()->type, type);
}

// Each type is written as the style read back as that type where there is
// one, and a style read is written back as itself where its type has no
// nearer style.
void TestCupFile::writtenStyle_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("style");
  QTest::addColumn<int>("typeRead");

  // Several types share one style, so the type read back can differ: airport 2 is written as style
  // 2 and returns as 5.
  QTest::newRow("airport") << 2 << 2 << 5;
  QTest::newRow("airfield") << 5 << 2 << 5;
  QTest::newRow("ultralight site") << 11 << 2 << 5;
  QTest::newRow("gliding site") << 10 << 4 << 10;
  // Styles 20 and 21 are both read as type 12. A waypoint that never came from a file gets 20.
  QTest::newRow("hang-glider site") << 12 << 20 << 12;
  QTest::newRow("outlanding") << 15 << 3 << 15;
  QTest::newRow("VOR") << 16 << 9 << 16;
  QTest::newRow("VORTAC") << 18 << 9 << 16;
  QTest::newRow("NDB") << 19 << 10 << 19;
  QTest::newRow("obstacle") << 34 << 8 << 34;
  QTest::newRow("lighted obstacle group") << 37 << 8 << 34;
  QTest::newRow("spot height") << 38 << 7 << 44;
  QTest::newRow("landmark") << 44 << 1 << 44;
  QTest::newRow("turnpoint") << 61 << 1 << 44;
  QTest::newRow("thermal") << 62 << 1 << 44;
  QTest::newRow("unset") << -1 << 1 << 44;
}

void TestCupFile::writtenStyle()
{
  QFETCH(int, type);
  QFETCH(int, style);
  QFETCH(int, typeRead);

  // Built without a runway, so type 5 is written as style 2; it takes a concrete runway to get
  // style 5, as in writtenColumns.
  Waypoint wp(QStringLiteral("S"), WGSPoint(dm(51, 7.83), dm(14, 10.467)), type);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QVERIFY(CupFile::write(buffer, {&wp}));
  const QByteArray line = bytes.split('\n').at(1);
  QCOMPARE(line.split(',').at(6), QByteArray::number(style));

  buffer.close();
  buffer.open(QIODevice::ReadOnly);
  WaypointCatalog catalog(QStringLiteral("style"));
  CupFile::read(buffer, catalog);
  QCOMPARE(catalog.count(), 1);
  QCOMPARE(catalog.getWaypointList().first()->type, typeRead);
}

void TestCupFile::savedFileKeepsEveryStyle()
{
  QByteArray file = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n";
  for (int style = 0; style <= 22; ++style)
    file += QStringLiteral("\"S%1\",S%1,CH,4630.000N,00830.000E,500.0m,%1,,,,\n").arg(style).toUtf8();
  file += "-----Related Tasks-----\n";
  const QString path = dir.filePath(QStringLiteral("styles.cup"));
  QVERIFY(writeFile(path, file));

  WaypointCatalog catalog(QStringLiteral("styles"));
  QVERIFY(catalog.load(path));
  // Styles 0 to 22 are 23 lines, and even the unknown style 22 must not be dropped.
  QCOMPARE(catalog.count(), 23);
  QVERIFY(catalog.save(false));
  const QList<QByteArray> lines = readFile(path).split('\n');
  QList<QByteArray> styles;
  for (int i = 1; i <= 23; ++i)
    styles << lines.at(i).split(',').at(6);
  QList<QByteArray> expected;
  for (int style = 0; style <= 22; ++style)
    expected << QByteArray::number(style);
  // Many of these styles are read as type 44, so the type alone could not bring them back. The
  // style read has to be kept with the waypoint until it is saved.
  QCOMPARE(styles, expected);
}

void TestCupFile::retypedWaypointTakesItsTypesStyle_data()
{
  QTest::addColumn<int>("styleRead");
  QTest::addColumn<int>("type"); // given after reading; -2 keeps it
  QTest::addColumn<int>("surface"); // of the first runway after reading; -2 keeps it
  QTest::addColumn<int>("styleWritten");

  QTest::newRow("castle kept") << 16 << -2 << -2 << 16;
  // The kept style 16 stands for type 44, so it no longer fits once the type is 5. The type then
  // decides, and without a concrete runway that gives 2.
  QTest::newRow("castle made an airfield") << 16 << 5 << -2 << 2;
  QTest::newRow("mountain top made an outlanding") << 7 << 15 << -2 << 3;
  QTest::newRow("cooling tower made a landmark") << 11 << 44 << -2 << 1;
  // Keeps 21, although a new waypoint of type 12 would be written as 20.
  QTest::newRow("paraglider landing kept") << 21 << -2 << -2 << 21;
  // The type stays 5 and only the surface changes, so comparing types is not enough to tell
  // whether the style read still holds.
  QTest::newRow("grass airfield given concrete") << 2 << -2 << int(RunwaySurface::Concrete) << 5;
  QTest::newRow("solid airfield made a gliding site") << 5 << 10 << -2 << 4;
}

void TestCupFile::retypedWaypointTakesItsTypesStyle()
{
  QFETCH(int, styleRead);
  QFETCH(int, type);
  QFETCH(int, surface);
  QFETCH(int, styleWritten);

  const auto catalog = readLine("\"A\",A,DE,5107.830N,01410.467E,," + QByteArray::number(styleRead) + ",,,,");
  QCOMPARE(catalog->count(), 1);
  // Changes the waypoint inside the catalogue, the way an edit after loading would, so whatever
  // was remembered from reading is still attached to it.
  Waypoint *wp = catalog->getWaypointList().first();
  if (type != -2)
    wp->type = type;
  if (surface != -2)
    wp->runways.first().surface = surface;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QVERIFY(CupFile::write(buffer, {wp}));
  QCOMPARE(bytes.split('\n').at(1).split(',').at(6), QByteArray::number(styleWritten));
}

void TestCupFile::clashingCodesAreMadeUnique()
{
  WaypointCatalog catalog(QStringLiteral("unique"));
  // Inserted before the read, since a code has to be unique against what the catalogue already
  // holds and not just within the file.
  QVERIFY(catalog.insertWaypoint(make("ABC", 1, 1)));
  QByteArray bytes = "\"T\",TEST,DE,5107.830N,01410.467E,,1,,,,\n"
                     "\"T\",TEST,DE,5207.830N,01410.467E,,1,,,,\n"
                     "\"T\",TEST,DE,5307.830N,01410.467E,,1,,,,\n"
                     "\"T\",ABC,DE,5307.830N,01410.467E,,1,,,,\n";
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  CupFile::read(buffer, catalog);
  // The last character gives way to a digit that counts up: the second TEST becomes TES0, the
  // third finds TES0 taken and becomes TES1, and ABC becomes AB0. File order is kept.
  QCOMPARE(names(catalog), (QStringList{"ABC", "TEST", "TES0", "TES1", "AB0"}));
  // Reading settles the clashes by itself and must not ask the user about each of them.
  QVERIFY(ui->asked.isEmpty());
}

void TestCupFile::missingFileIsReported()
{
  WaypointCatalog catalog(QStringLiteral("missing"));
  QVERIFY(!catalog.readCupFile(dir.path() + QStringLiteral("/none.cup")));
  QVERIFY(writeFile(dir.path() + QStringLiteral("/empty.cup"), QByteArray()));
  QVERIFY(!catalog.readCupFile(dir.path() + QStringLiteral("/empty.cup")));
  QCOMPARE(ui->asked.size(), 2);
  QVERIFY(ui->asked.at(0).text.contains(QStringLiteral("does not exist!")));
  QVERIFY(ui->asked.at(1).text.contains(QStringLiteral("is empty!")));
  // A failed read must not mark the catalogue as being on disk; realFiles checks the opposite
  // after a successful one.
  QVERIFY(!catalog.onDisk);
}

void TestCupFile::writtenColumns_data()
{
  QTest::addColumn<int>("lat");
  QTest::addColumn<int>("lon");
  QTest::addColumn<bool>("feet");
  QTest::addColumn<QByteArray>("line");

  // Text columns and the frequency are quoted, with inner quotes doubled, while the country and
  // the numbers are not. The runway's first designator 24 is written as 240 degrees.
  QTest::newRow("worked example")
    << dm(51, 7.83) << dm(14, 10.467) << false
    << QByteArray("\"Hohe, \"\"Warte\"\"\",\"HOHE\",DE,5107.830N,01410.467E,500.0m,5,240,1200m,\"123.500\",\"a \"\"b\"\"\"");
  // 500 / 0.3048 = 1640.42, written with one decimal. The commas around the fragment pin it to
  // whole columns, so a longer number could not match by chance.
  QTest::newRow("in feet") << dm(51, 7.83) << dm(14, 10.467) << true
                           << QByteArray(",5107.830N,01410.467E,1640.4ft,5,");
  QTest::newRow("south west below one degree") << -dm(0, 30) << -dm(0, 15) << false
                                               << QByteArray(",0030.000S,00015.000W,");
  // 599996 units are 59.9996 minutes, which three decimals would show as 60.000. The carry has to
  // reach the degrees, giving 5200.000, because the reader rejects minutes of 60.
  QTest::newRow("minutes rounding to 60 carry") << 51 * 600000 + 599996 << -(14 * 600000 + 599996) << false
                                                << QByteArray(",5200.000N,01500.000W,");
}

void TestCupFile::writtenColumns()
{
  QFETCH(int, lat);
  QFETCH(int, lon);
  QFETCH(bool, feet);
  QFETCH(QByteArray, line);

  Altitude::altitudeUnit = feet ? Altitude::Feet : Altitude::Meters;
  Waypoint wp(QStringLiteral("HOHE"), WGSPoint(lat, lon), 5);
  wp.description = QStringLiteral("Hohe, \"Warte\"");
  wp.country = QStringLiteral("DE");
  wp.elevation = 500.0f;
  wp.frequency = 123.5f;
  wp.comment = QStringLiteral("a \"b\"");
  wp.runways.append(Runway(1200.0f, 24, 6, RunwaySurface::Concrete, true, true, 0.0f));

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QVERIFY(CupFile::write(buffer, {&wp}));
  QVERIFY2(bytes.contains(line), bytes.constData());
  QVERIFY(bytes.startsWith("name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n"));
  // The end marker is written even when there are no tasks to follow it.
  QVERIFY(bytes.endsWith("\n-----Related Tasks-----\n"));
}

void TestCupFile::roundTrip_data()
{
  // Held by the file: description, name (8 upper-case characters),
  // country, position to 1/1000 minute, elevation, the styles' types,
  // first heading and length, frequency and comment. Not held: ICAO code,
  // importance (from the style), surfaces but concrete, width, further
  // runways, task values; see CupFile.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("typeRead");
  QTest::addColumn<int>("lat");
  QTest::addColumn<int>("lon");
  QTest::addColumn<bool>("feet");

  QTest::newRow("airfield") << "EDXY" << "Airfield, \"Big\"" << 5 << 5 << dm(48, 1.234) << dm(11, 30.5) << false;
  QTest::newRow("international airport") << "EDDM" << "Munich" << 1 << 5 << dm(48, 21.2) << dm(11, 47.1) << false;
  // The elevation goes through feet here: 1234.5 m is written as 4050.2ft and read as about
  // 1234.501 m, within the tolerance of 0.05 below.
  QTest::newRow("gliding site in feet") << "GLD" << "Gliders" << 10 << 10 << dm(-33, 59.999) << dm(-70, 0.001)
                                        << true;
  // Zero latitude and longitude are a valid position and must not be taken for a missing one.
  QTest::newRow("outlanding") << "OUT" << "Field" << 15 << 15 << 0 << 0 << false;
  QTest::newRow("VORTAC") << "VTC" << "Beacon" << 18 << 16 << dm(50, 0) << dm(8, 0) << false;
  QTest::newRow("thermal") << "THERM" << "Hotspot" << 62 << 44 << dm(46, 30) << dm(7, 45) << false;
  // Its line starts with Name and CODE like the header, yet it must be read as data.
  QTest::newRow("named like the header") << "CODE" << "Name" << 44 << 44 << dm(47, 1) << dm(8, 1) << false;
  QTest::newRow("beyond ISO 8859-15") << "LODZ" << QString::fromUtf8("Łódź Lublinek") << 5 << 5 << dm(51, 43.3)
                                      << dm(19, 23.9) << false;
  // In ISO 8859-15 the first two letters are the bytes C3 A9, which are also valid UTF-8 for é. A
  // reader that guesses the encoding would get this wrong if the file were written in ISO 8859-15.
  QTest::newRow("ISO 8859-15 that looks like UTF-8") << "MOJI" << QString::fromUtf8("Ã©tat") << 44 << 44
                                                     << dm(45, 1) << dm(5, 1) << false;
}

void TestCupFile::roundTrip()
{
  QFETCH(QString, name);
  QFETCH(QString, description);
  QFETCH(int, type);
  QFETCH(int, typeRead);
  QFETCH(int, lat);
  QFETCH(int, lon);
  QFETCH(bool, feet);

  Altitude::altitudeUnit = feet ? Altitude::Feet : Altitude::Meters;
  WaypointCatalog written(QStringLiteral("written"));
  Waypoint *wp = make(name, lat, lon, type, 1234.5f, description);
  wp->country = QStringLiteral("DE");
  wp->frequency = 122.475f;
  wp->comment = QStringLiteral("Tower, \"call\" early");
  wp->runways.append(Runway(812.5f, 9, 27, RunwaySurface::Concrete, true, true, 0.0f));
  QVERIFY(written.insertWaypoint(wp));
  const QString path = dir.path() + QStringLiteral("/roundtrip.cup");
  QVERIFY(written.writeCup(path));

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readCupFile(path));
  QCOMPARE(read.count(), 1);
  const Waypoint *back = read.getWaypointList().first();
  QCOMPARE(back->name, name);
  QCOMPARE(back->description, description);
  QCOMPARE(back->type, typeRead);
  QCOMPARE(back->country, QStringLiteral("DE"));
  // The file holds thousandths of a minute, which are 10 units, so rounding can move a position by
  // at most 5.
  QVERIFY(qAbs(back->position.lat() - lat) <= 5);
  QVERIFY(qAbs(back->position.lon() - lon) <= 5);
  QVERIFY(qAbs(back->elevation - 1234.5f) < 0.05f);
  QCOMPARE(back->frequency, 122.475f);
  QCOMPARE(back->comment, wp->comment);
  QCOMPARE(int(back->runways.first().heading.first), 9);
  QCOMPARE(back->runways.first().length, 812.5f);
}

// The format allows UTF-8 and Windows-1252, not ISO 8859-15, which other
// programs read as Windows-1252: Š would show as ¦.
void TestCupFile::writtenInUtf8()
{
  Waypoint wp(QStringLiteral("LJSK"), WGSPoint(dm(46, 10), dm(14, 18)), 5);
  wp.description = QString::fromUtf8("Škofja Loka");
  wp.comment = QString::fromUtf8("Grüß");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QVERIFY(CupFile::write(buffer, {&wp}));
  // Compares raw bytes, because a reader that accepts several encodings would hide which one was
  // written. C5 A0 is Š in UTF-8. Take care when editing such literals: a hex escape swallows any
  // hex digit that follows it.
  QVERIFY2(bytes.contains("\"\xC5\xA0kofja Loka\",\"LJSK\""), bytes.constData());
  QVERIFY(bytes.contains("\"Gr\xC3\xBC\xC3\x9F\""));
}

// The generated moc code is included below because the Q_OBJECT class is defined in a source file
// and not in a header.
TEVRA_TEST_GUILESS_MAIN(TestCupFile)
#include "tst_cupfile.moc"
