/*
 * Builds small openAIP XML files from string pieces, has the reader parse them, and compares the
 * resulting hotspots and navaids with expected values. The record builders supply the elements;
 * the read helpers wrap them in a container, write the file into the test folder and pass its path
 * to a new reader, so short names taken in one read do not affect the next. Qt Test runs a method
 * once per row of its _data partner. The map matrix must exist before the first read, and the home
 * radius reaches the reader through the global settings.
 */
#include "base/globalsettings.h"
#include "elements/basemapelement.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/openaip.h"
#include "openaipfixtures.h"
#include "testenv.h"

#include <QRegularExpression>

namespace {

// Internal units per degree, which makes 10000 units per minute of arc. The rows convert with it:
// 48.5 degrees become 29100000 and 9.25 degrees become 5550000. Both products are exact in double,
// so the cast to int loses nothing.
constexpr int deg = 600000;

// Writes the name first, then the extra elements, then the position. An empty geolocation gives a
// record without a position. Passing more replaces the default country instead of adding to it.
QByteArray hotspotRecord(const QByteArray &name, const QByteArray &geolocation,
                   const QByteArray &more = "<COUNTRY>de</COUNTRY>")
{
  return "<HOTSPOT>\n <NAME>" + name + "</NAME>\n " + more + "\n " + geolocation + "\n</HOTSPOT>\n";
}

QByteArray navaidRecord(const QByteArray &type, const QByteArray &children)
{
  return "<NAVAID" + type + ">\n <COUNTRY>DE</COUNTRY>\n " + children + "\n " +
         OpenAipFixture::geo("48.5", "9.25") + "\n</NAVAID>\n";
}

} // namespace

class TestOpenAipPoints : public QObject
{
  Q_OBJECT

  QString folder;

  // Hands back the reader's own result and drops the error text; tests that look at the text call
  // the reader directly. The filter is off by default, so home settings left behind by another
  // test have no influence here.
  bool readHotspots(const QByteArray &records, QList<SinglePoint> &list, bool filter = false)
  {
    const QString path = OpenAipFixture::write(folder, QStringLiteral("de_hot.aip"),
                                               OpenAipFixture::file("HOTSPOTS", records));
    OpenAip reader;
    QString error;
    return reader.readHotspots(path, list, error, filter);
  }

  // The home radius filter is switched off for these reads, which is why homeRadiusBorder() calls
  // the reader itself.
  bool readNavAids(const QByteArray &records, QList<RadioPoint> &list)
  {
    const QString path = OpenAipFixture::write(folder, QStringLiteral("de_nav.aip"),
                                               OpenAipFixture::file("NAVAIDS", records));
    OpenAip reader;
    QString error;
    return reader.readNavAids(path, list, error, false);
  }

private slots:
  // Qt Test calls this before the first test method. The matrix has to be there by then, because
  // hotspot() projects its expected position with it.
  void initTestCase()
  {
    globalMapMatrix = new MapMatrix;
    folder = TestEnv::home() + QStringLiteral("/points");
  }

  void cleanupTestCase()
  {
    delete globalMapMatrix;
  }

  // Latitude and longitude are expected in internal units, the elevation in metres. Rows that give
  // geo() no elevation of their own expect 500 m. In the rejected rows the three numbers are
  // fillers that hotspot() does not look at.
  void hotspot_data()
  {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("latitude");
    QTest::addColumn<int>("longitude");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<QString>("warning");

    const QString none;
    QTest::newRow("metres") << hotspotRecord("HILL TOP", OpenAipFixture::geo("48.5", "9.25"))
                            << true << int(48.5 * deg) << int(9.25 * deg) << 500.0 << none;
    // Shows that degrees are rounded to the nearest unit and not cut off: -33.123456 * 600000 is
    // -19874073.6 and gives -19874074, and -70.654321 * 600000 is -42392592.6 and gives -42392593.
    QTest::newRow("south west") << hotspotRecord("X", OpenAipFixture::geo("-33.123456", "-70.654321"))
                                << true << -19874074 << -42392593 << 500.0 << none;
    QTest::newRow("metres in lower case, rounded")
      << hotspotRecord("X", OpenAipFixture::geo("48.5", "9.25", "<ELEV UNIT=\"m\">1234.6</ELEV>"))
      << true << int(48.5 * deg) << int(9.25 * deg) << 1235.0 << none;
    // A tie goes to the even neighbour, so 1234.5 gives 1234 where rounding half up would give
    // 1235.
    QTest::newRow("half metre to even")
      << hotspotRecord("X", OpenAipFixture::geo("48.5", "9.25", "<ELEV UNIT=\"M\">1234.5</ELEV>"))
      << true << int(48.5 * deg) << int(9.25 * deg) << 1234.0 << none;
    // Feet are converted and keep their fraction: 1234.6 * 0.3048 = 376.30608 m. Rounding to whole
    // metres applies to values given in metres.
    QTest::newRow("feet, not rounded")
      << hotspotRecord("X", OpenAipFixture::geo("48.5", "9.25", "<ELEV UNIT=\"ft\">1234.6</ELEV>"))
      << true << int(48.5 * deg) << int(9.25 * deg) << 376.30608 << none;
    // A number without a unit is not taken as metres. The elevation stays 0, but the point itself
    // is accepted.
    QTest::newRow("no unit, no elevation")
      << hotspotRecord("X", OpenAipFixture::geo("48.5", "9.25", "<ELEV>1234.6</ELEV>")) << true
      << int(48.5 * deg) << int(9.25 * deg) << 0.0 << none;
    // White space around the numbers and inside the unit attribute must not matter, nor must the
    // longitude standing before the latitude.
    QTest::newRow("blanks and line ends")
      << hotspotRecord("X", "<GEOLOCATION>\n <LON>\n 9.25 </LON>\n <LAT> 48.5\n</LAT>\n"
                      " <ELEV UNIT=\" M \">\n 700 \n</ELEV>\n</GEOLOCATION>")
      << true << int(48.5 * deg) << int(9.25 * deg) << 700.0 << none;
    // The limits themselves are valid positions: -90 degrees is -54000000 units and 180 degrees is
    // 108000000 units.
    QTest::newRow("range ends") << hotspotRecord("X", OpenAipFixture::geo("-90", "180")) << true
                                << -90 * deg << 180 * deg << 500.0 << none;

    // A point without a position would stand at (0, 0).
    QTest::newRow("no geolocation") << hotspotRecord("NOWHERE", "") << false << 0 << 0 << 0.0
                                    << "point \"Nowhere\" has no valid position, ignored!";
    // One coordinate is not enough for a position. The warning quotes the capitalised name, so
    // HALF in the file appears as Half.
    QTest::newRow("latitude only")
      << hotspotRecord("HALF", "<GEOLOCATION><LAT>48.5</LAT><ELEV UNIT=\"M\">500</ELEV></GEOLOCATION>")
      << false << 0 << 0 << 0.0 << "point \"Half\" has no valid position, ignored!";
    // The warning quotes the text as it stands in the file, not a converted number.
    QTest::newRow("latitude beyond the pole")
      << hotspotRecord("X", OpenAipFixture::geo("90.5", "9.25")) << false << 0 << 0 << 0.0
      << "Wrong latitude value \"90.5\"";
    QTest::newRow("longitude far out")
      << hotspotRecord("X", OpenAipFixture::geo("48.5", "1e12")) << false << 0 << 0 << 0.0
      << "Wrong longitude value \"1e12\"";
    QTest::newRow("longitude nan") << hotspotRecord("X", OpenAipFixture::geo("48.5", "nan")) << true
                                   << int(48.5 * deg) << 0 << 500.0 << none;
  }

  // Reads one record and checks either that it was left out or where it ended up. The expected
  // warning is announced before the read, because Qt Test matches messages that arrive later and
  // fails the test if an announced one does not come. Escaping makes the quotes, brackets and dots
  // of the text literal, and the pattern may match anywhere in the message.
  void hotspot()
  {
    QFETCH(QByteArray, record);
    QFETCH(bool, accepted);
    QFETCH(QString, warning);
    if (!warning.isEmpty())
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));

    QList<SinglePoint> list;
    // A refused record is no failure of the file: the reader still returns true and the list is
    // just one shorter.
    QVERIFY(readHotspots(record, list));
    QCOMPARE(list.size(), accepted ? 1 : 0);
    // Taking first() needs a filled list, so the rejected rows have to end here.
    if (!accepted)
      return;

    QFETCH(int, latitude);
    QFETCH(int, longitude);
    QFETCH(double, elevation);
    const SinglePoint &p = list.first();
    QCOMPARE(p.getTypeID(), int(MapElementType::Thermal));
    QCOMPARE(p.getWGSPosition(), WGSPoint(latitude, longitude));
    // The point has to hold both positions in step: the one from the file and its projection
    // through the current matrix.
    QCOMPARE(p.getPosition(), globalMapMatrix->wgsToMap(WGSPoint(latitude, longitude)));
    QVERIFY2(qAbs(p.getElevation() - elevation) < 1e-3, qPrintable(QString::number(p.getElevation())));
  }

  // Both records are in one file and so go through one reader, which is what makes their short
  // names collide. The names differ in case and outer blanks but come out the same after trimming
  // and capitalising.
  void hotspotFields()
  {
    QList<SinglePoint> list;
    QVERIFY(readHotspots(hotspotRecord("  AD-DAHRA (NORTH)/WEST ", OpenAipFixture::geo("48.5", "9.25"),
                                 "<COUNTRY>deu</COUNTRY><COMMENT>South face, 10:30</COMMENT>") +
                           hotspotRecord("ad-dahra (north)/west", OpenAipFixture::geo("48.5", "9.25")),
                         list));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).getName(), QStringLiteral("Ad-Dahra (North)/West"));
    // The three-letter code deu from the file comes out as two capital letters.
    QCOMPARE(list.at(0).getCountry(), QStringLiteral("DE"));
    QCOMPARE(list.at(0).getComment(), QStringLiteral("South face, 10:30"));
    // Blank, hyphen, brackets and slash are dropped and eight characters kept, giving AdDahraN.
    // The second point would get the same, so its last character is replaced by a digit: AdDahra1.
    QCOMPARE(list.at(0).getShortName(), QStringLiteral("AdDahraN"));
    QCOMPARE(list.at(1).getShortName(), QStringLiteral("AdDahra1"));
  }

  // The type strings carry a leading blank because navaidRecord() pastes them into the tag.
  // Frequencies are expected in MHz and ranges in metres. Types that differ in the file may share
  // one typeID, as VOR and DVOR do with 16, and DME and VOR-DME with 17.
  void navaid_data()
  {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<int>("typeID");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<float>("range");
    QTest::addColumn<float>("declination");
    QTest::addColumn<bool>("aligned");
    QTest::addColumn<QString>("warning");

    // Marks a navaid whose file gives no declination. It has to differ from 0, which is a real
    // value, as the row for declination 0 shows.
    const float noDecl = RadioPoint::UnknownDeclination;
    const QString none;
    const QByteArray radio = "<RADIO><FREQUENCY>113.2</FREQUENCY><CHANNEL>79X</CHANNEL></RADIO>";
    QTest::newRow("VOR") << QByteArray(R"( TYPE="VOR")") << radio << 16 << 113.2f << "79X" << 0.0f
                         << noDecl << false << none;
    QTest::newRow("DVOR") << QByteArray(R"( TYPE="DVOR")") << radio << 16 << 113.2f << "79X"
                          << 0.0f << noDecl << false << none;
    QTest::newRow("DME") << QByteArray(R"( TYPE="DME")") << radio << 17 << 113.2f << "79X" << 0.0f
                         << noDecl << false << none;
    QTest::newRow("VOR-DME") << QByteArray(R"( TYPE="VOR-DME")") << radio << 17 << 113.2f << "79X"
                             << 0.0f << noDecl << false << none;
    QTest::newRow("DVORTAC") << QByteArray(R"( TYPE="DVORTAC")") << radio << 18 << 113.2f << "79X"
                             << 0.0f << noDecl << false << none;
    QTest::newRow("TACAN") << QByteArray(R"( TYPE="TACAN")") << radio << 72 << 113.2f << "79X"
                           << 0.0f << noDecl << false << none;
    // The frequency of an NDB is written in kHz, so 375 becomes 0.375 MHz. The other types take
    // the number as it stands.
    QTest::newRow("NDB in kHz")
      << QByteArray(R"( TYPE="NDB")") << QByteArray("<RADIO><FREQUENCY>375</FREQUENCY></RADIO>")
      << 19 << 0.375f << "" << 0.0f << noDecl << false << none;
    // Type names are compared with their case, so vor is unknown. The navaid is kept with typeID 0
    // and still gets its frequency and channel.
    QTest::newRow("unknown type") << QByteArray(R"( TYPE="vor")") << radio << 0 << 113.2f << "79X"
                                  << 0.0f << noDecl << false
                                  << "unknown Navaid type \"vor\"";
    QTest::newRow("no type") << QByteArray() << radio << 0 << 113.2f << "79X" << 0.0f << noDecl
                             << false << none;
    // A decimal comma does not make a number; the frequency stays 0 and the navaid is kept.
    QTest::newRow("frequency no number")
      << QByteArray(R"( TYPE="VOR")") << QByteArray("<RADIO><FREQUENCY>113,2</FREQUENCY></RADIO>")
      << 16 << 0.0f << "" << 0.0f << noDecl << false << none;

    const QByteArray vor = R"( TYPE="VOR-DME")";
    // Nautical miles are converted with 1852 m each: 100 NM give 185200 m.
    QTest::newRow("params")
      << vor
      << QByteArray("<PARAMS><DECLINATION>2.5</DECLINATION><ALIGNEDTOTRUENORTH>TRUE"
                    "</ALIGNEDTOTRUENORTH><RANGE UNIT=\"NM\">100</RANGE></PARAMS>")
      << 17 << 0.0f << "" << 185200.0f << 2.5f << true << none;
    // The order of the children counts: the declination of 2 comes after the range and is not
    // taken. The range shows that fractions are kept, as 100.5 * 1852 = 186126 m.
    QTest::newRow("range first ends the params")
      << vor
      << QByteArray("<PARAMS><RANGE UNIT=\"NM\">100.5</RANGE><DECLINATION>2</DECLINATION>"
                    "</PARAMS>")
      << 17 << 0.0f << "" << 186126.0f << noDecl << false << none;
    // Nautical miles are the one range unit these rows accept. With another unit the range stays 0
    // and the warning quotes the unit.
    QTest::newRow("range in km")
      << vor
      << QByteArray("<PARAMS><RANGE UNIT=\"KM\">100</RANGE><DECLINATION>2</DECLINATION></PARAMS>")
      << 17 << 0.0f << "" << 0.0f << noDecl << false << "Unknown range unit: \"KM\"";
    QTest::newRow("range no number")
      << vor << QByteArray("<PARAMS><RANGE UNIT=\"NM\">far</RANGE></PARAMS>") << 17 << 0.0f << ""
      << 0.0f << noDecl << false << "wrong range value: \"far\"";
    QTest::newRow("range without unit")
      << vor << QByteArray("<PARAMS><RANGE>100</RANGE><DECLINATION>-3</DECLINATION></PARAMS>")
      << 17 << 0.0f << "" << 0.0f << noDecl << false << none;
    // The flag is set by TRUE in capitals; true leaves it unset.
    QTest::newRow("true in lower case")
      << vor << QByteArray("<PARAMS><ALIGNEDTOTRUENORTH>true</ALIGNEDTOTRUENORTH></PARAMS>") << 17
      << 0.0f << "" << 0.0f << noDecl << false << none;
    QTest::newRow("declination 0")
      << vor << QByteArray("<PARAMS><DECLINATION> 0 </DECLINATION></PARAMS>") << 17 << 0.0f << ""
      << 0.0f << 0.0f << false << none;
  }

  // Name and identifier are put in front of the children of the row, so one set of checks for them
  // serves all rows. The list must hold one navaid in each case, because neither an unknown type
  // nor an unusable number drops it.
  void navaid()
  {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, children);
    QFETCH(int, typeID);
    QFETCH(float, frequency);
    QFETCH(QString, channel);
    QFETCH(float, range);
    QFETCH(float, declination);
    QFETCH(bool, aligned);
    QFETCH(QString, warning);
    if (!warning.isEmpty())
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));

    QList<RadioPoint> list;
    QVERIFY(readNavAids(navaidRecord(type, "<NAME>STUTTGART</NAME><ID>STG</ID>" + children), list));
    QCOMPARE(list.size(), 1);
    const RadioPoint &p = list.first();
    QCOMPARE(p.getTypeID(), typeID);
    QCOMPARE(p.frequency, frequency);
    QCOMPARE(p.channel, channel);
    QCOMPARE(p.range, range);
    QCOMPARE(p.declination, declination);
    QCOMPARE(p.alignedToTrueNorth, aligned);
    QCOMPARE(p.icao, QStringLiteral("STG"));
    QCOMPARE(p.getName(), QStringLiteral("Stuttgart"));
    QCOMPARE(p.getWGSPosition(), WGSPoint(int(48.5 * deg), int(9.25 * deg)));
  }

  // Short names come from the name, never from the identifier.
  void navaidShortNames()
  {
    // The identifier stands before the name in one record and after it in another, so the result
    // must not depend on their order. One reader sees the three records and has to keep the first
    // two short names apart.
    QList<RadioPoint> list;
    QVERIFY(readNavAids(navaidRecord(R"( TYPE="VOR")", "<NAME>FRANKFURT</NAME><ID>FFM</ID>") +
                          navaidRecord(R"( TYPE="VOR")", "<ID>FRD</ID><NAME>FRANKFURT MAIN</NAME>") +
                          navaidRecord(R"( TYPE="NDB")", "<ID>XYZ</ID>"),
                        list));
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).getName(), QStringLiteral("Frankfurt"));
    QCOMPARE(list.at(0).getShortName(), QStringLiteral("Frankfur"));
    QCOMPARE(list.at(1).getName(), QStringLiteral("Frankfurt Main"));
    // FrankfurtMain cut to eight characters is Frankfur, which the first navaid already has, so
    // the last letter gives way to 1.
    QCOMPARE(list.at(1).getShortName(), QStringLiteral("Frankfu1"));
    // Without a name the navaid gets question marks as a placeholder and an empty short name; its
    // identifier XYZ is not used for either.
    QCOMPARE(list.at(2).getName(), QStringLiteral("???"));
    QCOMPARE(list.at(2).getShortName(), QString());
  }

  // A letter is raised at the start and after a blank, hyphen, slash or opening bracket, and
  // lowered elsewhere. In 2ND the digit takes the first place of the word, so both letters are
  // lowered. Repeated blanks stay, and letters outside ASCII have to follow the same rule.
  void capitalizeName_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("separators") << "AD-DAHRA (NORTH)/WEST" << "Ad-Dahra (North)/West";
    QTest::newRow("lower case") << "zell am see" << "Zell Am See";
    QTest::newRow("umlaut") << "ÜBERLINGEN-ÖST" << "Überlingen-Öst";
    QTest::newRow("digits") << "2ND HILL" << "2nd Hill";
    QTest::newRow("double blank") << "A  B" << "A  B";
    QTest::newRow("empty") << "" << "";
  }

  void capitalizeName()
  {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The string is changed in place, so the fetched copy is also the result.
    OpenAip::capitalizeName(name);
    QCOMPARE(name, expected);
  }

  void createShortName()
  {
    // The calls depend on each other: one reader remembers the short names it has given out, and
    // later lines rely on those taken by earlier ones. Reordering them changes the expected
    // values.
    OpenAip reader;
    QCOMPARE(reader.createShortName(QStringLiteral("Zell Am See")), QStringLiteral("ZellAmSe"));
    QCOMPARE(reader.createShortName(QStringLiteral("Zell Am See West")), QStringLiteral("ZellAmS1"));
    QCOMPARE(reader.createShortName(QStringLiteral("St. Gallen-Altenrhein")),
             QStringLiteral("StGallen"));
    QCOMPARE(reader.createShortName(QStringLiteral("Ab")), QStringLiteral("Ab"));
    // A-b shrinks to Ab, which the line before has taken. The digit replaces the last character
    // even in a short name, giving A1.
    QCOMPARE(reader.createShortName(QStringLiteral("A-b")), QStringLiteral("A1"));
    // Nine variants, then the last one again.
    for (int i = 2; i <= 9; ++i)
      QCOMPARE(reader.createShortName(QStringLiteral("ZellAmSee")),
               QStringLiteral("ZellAmS") + QString::number(i));
    // The digits are used up here, so ZellAmS9 comes a second time. Short names are therefore not
    // guaranteed to be unique.
    QCOMPARE(reader.createShortName(QStringLiteral("ZellAmSee")), QStringLiteral("ZellAmS9"));
    // Nothing is left of these names once the separators are gone. The first gives an empty
    // string, the second the digit alone.
    QCOMPARE(reader.createShortName(QStringLiteral("--")), QString());
    QCOMPARE(reader.createShortName(QStringLiteral("()")), QStringLiteral("1"));

    // The memory belongs to the reader object: a new one gives ZellAmSe again.
    OpenAip other;
    QCOMPARE(other.createShortName(QStringLiteral("Zell Am See")), QStringLiteral("ZellAmSe"));
  }

  // The radius is in kilometres. Zero and negative values mean no limit, and with the filter off
  // the radius has no effect.
  void homeRadius_data()
  {
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<QStringList>("names");

    const QStringList all{"Home", "Near", "Far"};
    QTest::newRow("100 km") << 100.0 << true << QStringList{"Home", "Near"};
    QTest::newRow("no limit") << 0.0 << true << all;
    QTest::newRow("negative") << -5.0 << true << all;
    QTest::newRow("filter off") << 100.0 << false << all;
    QTest::newRow("1 km") << 1.0 << true << QStringList{"Home"};
  }

  void homeRadius()
  {
    QFETCH(double, radius);
    QFETCH(bool, filter);
    QFETCH(QStringList, names);

    const int homeLat = int(48.5 * deg);
    const int homeLon = int(9.25 * deg);
    // The settings are written before the read, because the reader takes the home position and the
    // radius from there. The position is stored in internal units.
    globalSettings->setValue(QStringLiteral("/Homesite/Latitude"), homeLat);
    globalSettings->setValue(QStringLiteral("/Homesite/Longitude"), homeLon);
    globalSettings->setValue(QStringLiteral("/Points/HomeRadius"), radius);

    QList<SinglePoint> list;
    // Near: about 55 km north; far: about 111 km north.
    QVERIFY(readHotspots(hotspotRecord("HOME", OpenAipFixture::geo("48.5", "9.25")) +
                           hotspotRecord("NEAR", OpenAipFixture::geo("49.0", "9.25")) +
                           hotspotRecord("FAR", OpenAipFixture::geo("49.5", "9.25")),
                         list, filter));
    QStringList got;
    for (const SinglePoint &p : std::as_const(list))
      got << p.getName();
    // Comparing the names as a list also checks that the points keep the order of the file.
    QCOMPARE(got, names);
    // Later tests should start without a radius, so it does not outlive this row.
    globalSettings->remove(QStringLiteral("/Points/HomeRadius"));
  }

  // A point exactly at the radius stays.
  void homeRadiusBorder()
  {
    const WGSPoint home(int(48.5 * deg), int(9.25 * deg));
    globalSettings->setValue(QStringLiteral("/Homesite/Latitude"), home.lat());
    globalSettings->setValue(QStringLiteral("/Homesite/Longitude"), home.lon());
    const WGSPoint far(int(49.5 * deg), int(9.25 * deg));
    // The radius is computed from the same two positions that the reader will compare, so the
    // distance equals the limit instead of lying close to it.
    globalSettings->setValue(QStringLiteral("/Points/HomeRadius"), distance(&home, &far));

    QList<RadioPoint> list;
    const QString path = OpenAipFixture::write(
      folder, QStringLiteral("de_nav.aip"),
      OpenAipFixture::file("NAVAIDS", "<NAVAID TYPE=\"VOR\"><NAME>FAR</NAME>" +
                                        OpenAipFixture::geo("49.5", "9.25") + "</NAVAID>"));
    OpenAip reader;
    QString error;
    QVERIFY(reader.readNavAids(path, list, error, true));
    QCOMPARE(list.size(), 1);
    globalSettings->remove(QStringLiteral("/Points/HomeRadius"));
  }

  // The reader column selects the method to call: hot for hotspots, nav for navaids. An empty
  // warning means that none is announced, an empty errorInfo that the error text must stay empty.
  void fileFailures_data()
  {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("errorInfo");
    QTest::addColumn<QString>("warning");

    const QByteArray h = hotspotRecord("X", OpenAipFixture::geo("48.5", "9.25"));
    QTest::newRow("hotspots in navaid container")
      << "hot" << OpenAipFixture::file("NAVAIDS", h) << false << "Wrong XML data format"
      << "OpenAip::readHotspots \"Wrong XML data format\"";
    QTest::newRow("navaids in hotspot container")
      << "nav" << OpenAipFixture::file("HOTSPOTS", "") << false << "Wrong XML data format"
      << "OpenAip::readNavAids \"Wrong XML data format\"";
    QTest::newRow("empty hotspot file") << "hot" << QByteArray() << false << "XML-Error: "
                                        << "OpenAip::readHotspots: XML-Error";
    // The first 60 bytes end before the document is closed, so the XML parser runs into an early
    // end.
    QTest::newRow("cut navaid file")
      << "nav" << OpenAipFixture::file("NAVAIDS", "").left(60) << false << "XML-Error: "
      << "OpenAip::readNavAids: XML-Error";
    QTest::newRow("real hotspot file") << "hot"
                                       << OpenAipFixture::asRealFile(OpenAipFixture::file("HOTSPOTS", h))
                                       << true << "" << "";
    // The byte DC is a capital U umlaut in ISO-8859-1 and no valid UTF-8 at this place. The name
    // comes out right if the reader follows the encoding declared in the file.
    QTest::newRow("latin-1 declared")
      << "hot"
      << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<OPENAIP VERSION=\"1\" "
                    "DATAFORMAT=\"1.1\"><HOTSPOTS>" +
                    hotspotRecord("M\xdcHLE", OpenAipFixture::geo("48.5", "9.25")) +
                    "</HOTSPOTS></OPENAIP>")
      << true << "" << "";
  }

  void fileFailures()
  {
    QFETCH(QString, reader);
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QString, errorInfo);
    QFETCH(QString, warning);
    if (!warning.isEmpty())
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));

    const QString path = OpenAipFixture::write(folder, QStringLiteral("file.aip"), content);
    OpenAip openAip;
    QString error;
    if (reader == QLatin1String("hot")) {
      QList<SinglePoint> list;
      QCOMPARE(openAip.readHotspots(path, list, error, false), result);
      // The good rows hold a point named X or the Latin-1 name, and this check accepts either. It
      // is skipped for failed reads, where the list may be empty.
      if (result)
        QVERIFY(list.first().getName().startsWith(QLatin1Char('X')) ||
                list.first().getName() == QStringLiteral("Mühle"));
    } else {
      QList<RadioPoint> list;
      QCOMPARE(openAip.readNavAids(path, list, error, false), result);
    }
    if (errorInfo.isEmpty())
      QVERIFY(error.isEmpty());
    else
      QVERIFY2(error.startsWith(errorInfo), qPrintable(error));
  }

  void cannotOpen()
  {
    const QString path = folder + QStringLiteral("/none_hot.aip");
    // The pattern leaves the folder open, since it depends on where the tests run. The error text
    // for the caller is compared in full, with the path.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("OpenAip::readHotspots: cannot open file: \".*none_hot.aip\""));
    OpenAip reader;
    QString error;
    QList<SinglePoint> list;
    QVERIFY(!reader.readHotspots(path, list, error, false));
    QCOMPARE(error, QStringLiteral("Cannot open file ") + path);
  }

  // The reader appends; what was read before a failure stays.
  void appendsAndKeeps()
  {
    QList<SinglePoint> list;
    list.append(SinglePoint());
    // The cut falls just before the name of the second record. The first record is complete by
    // then, the second is open, and the document ends early.
    const QByteArray content =
      OpenAipFixture::file("HOTSPOTS", hotspotRecord("ONE", OpenAipFixture::geo("48.5", "9.25")) +
                                         hotspotRecord("TWO", OpenAipFixture::geo("48.6", "9.25")));
    const QString path = OpenAipFixture::write(folder, QStringLiteral("cut_hot.aip"),
                                               content.left(content.indexOf("<NAME>TWO")));
    OpenAip reader;
    QString error;
    QVERIFY(!reader.readHotspots(path, list, error, false));
    // The default point from before the call and the finished record make two; the unfinished one
    // adds nothing.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).getName(), QStringLiteral("One"));
  }
};

TEVRA_TEST_GUILESS_MAIN(TestOpenAipPoints)
#include "tst_openaippoints.moc"
