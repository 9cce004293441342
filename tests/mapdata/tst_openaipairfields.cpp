/*
 * Checks how OpenAip::readAirfields turns airport XML into Airfield objects: names, types,
 * positions, radio frequencies, runways, filtering and error reports. Most cases build a document
 * from string pieces, write it to a file, parse it with a fresh reader and compare the resulting
 * fields. The format version given to the document decides which runway layout the reader applies.
 * The tests share a global map matrix and the home radius setting, so both are set up before the
 * first read and a test that changes the radius has to put it back.
 */
#include "base/globalsettings.h"
#include "elements/airfield.h"
#include "elements/basemapelement.h"
#include "elements/runway.h"
#include "geo/mapmatrix.h"
#include "mapdata/openaip.h"
#include "openaipfixtures.h"
#include "testenv.h"

#include <QRegularExpression>

namespace {

// Integer coordinates count 600000 units per degree, so 48.69 degrees is 29214000.
constexpr int deg = 600000;

QByteArray airport(const QByteArray &type, const QByteArray &name, const QByteArray &children)
{
  return "<AIRPORT" + type + ">\n <COUNTRY>DE</COUNTRY>\n <NAME>" + name + "</NAME>\n " +
         OpenAipFixture::geo("48.69", "9.34", "<ELEV UNIT=\"M\">295</ELEV>") + "\n " + children +
         "\n</AIRPORT>\n";
}

// The format string selects the runway rules: the tests use "1.0" and "1.1" for the two known
// layouts and "2.0" for an unknown one.
QByteArray airfieldFile(const QByteArray &records, const QByteArray &format)
{
  return OpenAipFixture::file("WAYPOINTS", records, format);
}

using Heading = QPair<unsigned short, unsigned short>;

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot once per row of the slot
// that has the same name plus _data.
class TestOpenAipAirfields : public QObject
{
  Q_OBJECT

  QString folder;

  // Creates a new reader for each call, so no reader state carries over between reads. Airfields
  // are appended to the list, so a caller that reads twice has to clear it or count from the old
  // size. The error text is handed out on success as well as on failure.
  bool read(const QByteArray &content, QList<Airfield> &list, bool filter = false,
            QString *errorInfo = nullptr)
  {
    const QString path = OpenAipFixture::write(folder, QStringLiteral("de_wpt.aip"), content);
    OpenAip reader;
    QString error;
    const bool ok = reader.readAirfields(path, list, error, filter);
    if (errorInfo)
      *errorInfo = error;
    return ok;
  }

private slots:
  void initTestCase()
  {
    // Must exist before record() runs, which projects its expected position through this same
    // instance. The test class owns it and frees it in cleanupTestCase().
    globalMapMatrix = new MapMatrix;
    folder = TestEnv::home() + QStringLiteral("/points");
    // A radius of 0 switches the distance check off, so heliportsAreFiltered() can read with the
    // filter on and still keep its ordinary airfield.
    globalSettings->setValue(QStringLiteral("/Points/HomeRadius"), 0);
  }

  void cleanupTestCase()
  {
    delete globalMapMatrix;
  }

  // Covers a whole record in one go. The padded " HAHNWEIDE  " is trimmed and recased to
  // "Hahnweide", and its short name is cut to eight characters, "Hahnweid".
  void record()
  {
    QList<Airfield> list;
    QVERIFY(read(OpenAipFixture::asRealFile(airfieldFile(
                   airport(R"( TYPE="GLIDING")", " HAHNWEIDE  ",
                           "<ICAO> EDST </ICAO>\n"
                           "<RADIO CATEGORY=\"COMMUNICATION\"><FREQUENCY>123.500</FREQUENCY>"
                           "<TYPE>INFO</TYPE><DESCRIPTION>Hahnweide Info</DESCRIPTION></RADIO>"),
                   "1.1")),
                 list));
    QCOMPARE(list.size(), 1);
    const Airfield &a = list.first();
    QCOMPARE(a.getTypeID(), int(MapElementType::Gliderfield));
    QCOMPARE(a.getName(), QStringLiteral("Hahnweide"));
    QCOMPARE(a.getShortName(), QStringLiteral("Hahnweid"));
    QCOMPARE(a.icao, QStringLiteral("EDST"));
    QCOMPARE(a.getCountry(), QStringLiteral("DE"));
    QCOMPARE(a.frequency, 123.5f);
    // Without an ATIS radio the field stays at 0.
    QCOMPARE(a.atisFrequency, 0.0f);
    QCOMPARE(a.getElevation(), 295.0f);
    // Rounding matters because the floating-point product may land just below the whole number,
    // and a bare cast would then cut off one unit.
    const WGSPoint position(int(std::nearbyint(48.69 * deg)), int(std::nearbyint(9.34 * deg)));
    QCOMPARE(a.getWGSPosition(), position);
    QCOMPARE(a.getPosition(), globalMapMatrix->wgsToMap(position));
    QVERIFY(a.runways.isEmpty());
  }

  // The expected IDs are plain numbers rather than enum names, so a renumbered enum shows up here
  // as a failure. No row yields 9.
  void type_data()
  {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("typeID");
    QTest::newRow("INTL_APT") << QByteArray("INTL_APT") << 1;
    QTest::newRow("APT") << QByteArray("APT") << 2;
    QTest::newRow("AD_MIL") << QByteArray("AD_MIL") << 3;
    QTest::newRow("AF_MIL_CIVIL") << QByteArray("AF_MIL_CIVIL") << 4;
    QTest::newRow("AF_CIVIL") << QByteArray("AF_CIVIL") << 5;
    QTest::newRow("AD_CLOSED") << QByteArray("AD_CLOSED") << 6;
    QTest::newRow("HELI_CIVIL") << QByteArray("HELI_CIVIL") << 7;
    QTest::newRow("HELI_MIL") << QByteArray("HELI_MIL") << 8;
    QTest::newRow("GLIDING") << QByteArray("GLIDING") << 10;
    QTest::newRow("LIGHT_AIRCRAFT") << QByteArray("LIGHT_AIRCRAFT") << 11;
    // Lower case does not match, as type names are case-sensitive. The airfield is still kept,
    // with type 0.
    QTest::newRow("unknown") << QByteArray("gliding") << 0;
  }

  void type()
  {
    QFETCH(QByteArray, type);
    QFETCH(int, typeID);
    // The expected warning has to be registered before the read. The test fails if the message
    // never arrives.
    if (typeID == 0)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown airfield type \"gliding\""));
    QList<Airfield> list;
    QVERIFY(read(airfieldFile(airport(" TYPE=\"" + type + "\"", "X", ""), "1.1"), list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().getTypeID(), typeID);
  }

  void heliportsAreFiltered()
  {
    const QByteArray records = airport(R"( TYPE="HELI_CIVIL")", "H1", "") +
                               airport(R"( TYPE="HELI_MIL")", "H2", "") +
                               airport(R"( TYPE="APT")", "A", "");
    QList<Airfield> list;
    QVERIFY(read(airfieldFile(records, "1.1"), list, true));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().getName(), QStringLiteral("A"));

    // The second read would otherwise append to the single airfield left from the first one.
    list.clear();
    QVERIFY(read(airfieldFile(records, "1.1"), list, false));
    QCOMPARE(list.size(), 3);
  }

  // FAR lies 1.31 degrees of latitude, roughly 146 km, north of the home site, while NEAR sits
  // right on it. With a radius of 50 and the filter on, only NEAR remains.
  void homeRadius()
  {
    // Truncation may cost one unit here, which is 1/600000 of a degree and has no effect on the
    // distance check.
    globalSettings->setValue(QStringLiteral("/Homesite/Latitude"), int(48.69 * deg));
    globalSettings->setValue(QStringLiteral("/Homesite/Longitude"), int(9.34 * deg));
    globalSettings->setValue(QStringLiteral("/Points/HomeRadius"), 50);
    const QByteArray far = "<AIRPORT TYPE=\"APT\"><NAME>FAR</NAME>" +
                           OpenAipFixture::geo("50.0", "9.34") + "</AIRPORT>";
    QList<Airfield> list;
    QVERIFY(read(airfieldFile(airport(R"( TYPE="APT")", "NEAR", "") + far, "1.0"), list, true));
    // Reset before the comparisons, because a failing QCOMPARE leaves the function at once and the
    // radius would then apply to later tests.
    globalSettings->setValue(QStringLiteral("/Points/HomeRadius"), 0);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().getName(), QStringLiteral("Near"));
  }

  void radio_data()
  {
    QTest::addColumn<QByteArray>("radios");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<float>("atis");

    // The category is a complete attribute with its leading blank. An empty one gives a RADIO
    // element without the attribute.
    auto radio = [](const QByteArray &category, const QByteArray &type, const QByteArray &freq) {
      return "<RADIO" + category + "><FREQUENCY>" + freq + "</FREQUENCY><TYPE>" + type +
             "</TYPE></RADIO>";
    };
    const QByteArray comm = R"( CATEGORY="COMMUNICATION")";
    // The radio type decides the target field: TOWER fills the main frequency, ATIS the separate
    // one.
    QTest::newRow("tower and atis") << radio(comm, "TOWER", "118.5") + radio(comm, "ATIS", "123.25")
                                    << 118.5f << 123.25f;
    QTest::newRow("information other")
      << radio(R"( CATEGORY="INFORMATION")", "OTHER", "122.0") << 122.0f << 0.0f;
    // Both types feed the same field, so 119.9 replaces the earlier 122.0.
    QTest::newRow("last one wins") << radio(comm, "INFO", "122.0") + radio(comm, "TOWER", "119.9")
                                   << 119.9f << 0.0f;
    QTest::newRow("navigation skipped")
      << radio(R"( CATEGORY="NAVIGATION")", "INFO", "112.0") << 0.0f << 0.0f;
    QTest::newRow("no category") << radio("", "INFO", "112.0") << 0.0f << 0.0f;
    QTest::newRow("other type") << radio(comm, "GROUND", "121.9") << 0.0f << 0.0f;
    // A decimal comma makes the text unparsable, and the frequency stays 0 instead of becoming
    // 122.
    QTest::newRow("no number") << radio(comm, "INFO", "122,5") << 0.0f << 0.0f;
  }

  void radio()
  {
    QFETCH(QByteArray, radios);
    QFETCH(float, frequency);
    QFETCH(float, atis);
    QList<Airfield> list;
    QVERIFY(read(airfieldFile(airport(R"( TYPE="APT")", "X", radios), "1.1"), list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().frequency, frequency);
    QCOMPARE(list.first().atisFrequency, atis);
  }

  // In format 1.0 the headings come from the runway NAME. Lengths and widths are expected in
  // meters, and a value that is missing or unusable gives 0.
  void runway10_data()
  {
    QTest::addColumn<QByteArray>("rwy");
    QTest::addColumn<Heading>("heading");
    QTest::addColumn<int>("surface");
    QTest::addColumn<bool>("bidirectional");
    QTest::addColumn<float>("length");
    QTest::addColumn<float>("width");
    QTest::addColumn<QString>("warning");

    const QString none;
    QTest::newRow("09/27 grass")
      << QByteArray("<NAME>09/27</NAME><SFC>GRAS</SFC><LENGTH UNIT=\"M\">800</LENGTH>"
                    "<WIDTH UNIT=\"m\">30</WIDTH>")
      << Heading(9, 27) << 1 << true << 800.0f << 30.0f << none;
    // The L and R suffixes are dropped from the headings. 2600 ft * 0.3048 gives 792.48 m;
    // QCOMPARE on floats tolerates tiny relative differences, so the last bit need not match.
    QTest::newRow("09L/27R asphalt feet")
      << QByteArray("<NAME>09L/27R</NAME><SFC>ASPH</SFC><LENGTH UNIT=\"FT\">2600</LENGTH>")
      << Heading(9, 27) << 2 << true << 792.48f << 0.0f << none;
    // A single number fills both headings, giving 9 and 9.
    QTest::newRow("09 one way concrete")
      << QByteArray("<NAME>09</NAME><BIDIRECTIONAL>FALSE</BIDIRECTIONAL><SFC>CONC</SFC>")
      << Heading(9, 9) << 3 << false << 0.0f << 0.0f << none;
    // A lone digit is not accepted as a heading, unlike "09" above. Without a BIDIRECTIONAL
    // element the runway counts as usable both ways.
    QTest::newRow("9 gravel") << QByteArray("<NAME>9</NAME><SFC>GRVL</SFC>") << Heading(0, 0) << 4
                              << true << 0.0f << 0.0f << none;
    // SAND is a known surface only in format 1.1, where runway11_data() expects 4 for it.
    QTest::newRow("sand unknown in 1.0") << QByteArray("<NAME>04/22</NAME><SFC>SAND</SFC>")
                                         << Heading(4, 22) << 0 << true << 0.0f << 0.0f
                                         << "unknown runway surface type \"SAND\"";
    QTest::newRow("UNKN") << QByteArray("<NAME>04/22</NAME><SFC>UNKN</SFC>") << Heading(4, 22)
                          << 0 << true << 0.0f << 0.0f << none;
    QTest::newRow("empty SFC") << QByteArray("<NAME>04/22</NAME><SFC></SFC>") << Heading(4, 22)
                               << 0 << true << 0.0f << 0.0f << none;
    // A length without a unit is discarded rather than taken as meters.
    QTest::newRow("no length unit")
      << QByteArray("<NAME>XY/ZW</NAME><LENGTH>800</LENGTH><BIDIRECTIONAL>true</BIDIRECTIONAL>")
      << Heading(0, 0) << 0 << true << 0.0f << 0.0f << none;
    // The thousands separator makes the number invalid, so the result is 0 and neither 1 nor 1200.
    QTest::newRow("length with comma")
      << QByteArray("<NAME>04/22</NAME><LENGTH UNIT=\"M\">1,200</LENGTH>") << Heading(4, 22) << 0
      << true << 0.0f << 0.0f << none;
    QTest::newRow("blanks") << QByteArray("<NAME> 18/36 </NAME><LENGTH UNIT=\" M \"> 650.5 </LENGTH>")
                            << Heading(18, 36) << 0 << true << 650.5f << 0.0f << none;
  }

  void runway10()
  {
    QFETCH(QByteArray, rwy);
    QFETCH(Heading, heading);
    QFETCH(int, surface);
    QFETCH(bool, bidirectional);
    QFETCH(float, length);
    QFETCH(float, width);
    QFETCH(QString, warning);
    // Escaping makes the warning match literally instead of as a pattern.
    if (!warning.isEmpty())
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));

    QList<Airfield> list;
    QVERIFY(read(airfieldFile(airport(R"( TYPE="GLIDING")", "X", "<RWY>" + rwy + "</RWY>"), "1.0"),
                 list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().runways.size(), 1);
    const Runway &r = list.first().runways.first();
    QCOMPARE(r.heading, heading);
    QCOMPARE(r.surface, surface);
    QCOMPARE(r.isBidirectional, bidirectional);
    // None of the 1.0 rows states an operating status, and the runway counts as open. In format
    // 1.1 a missing OPERATIONS attribute means not open.
    QVERIFY(r.isOpen);
    QCOMPARE(r.length, length);
    QCOMPARE(r.width, width);
  }

  // Each row holds the complete RWY element, since format 1.1 keeps the status in its attribute.
  // Headings come from the TC values in degrees, divided by ten and rounded up: 85 gives 8.5 and
  // then 9, 265 gives 26.5 and then 27.
  void runway11_data()
  {
    QTest::addColumn<QByteArray>("rwy");
    QTest::addColumn<Heading>("heading");
    QTest::addColumn<int>("surface");
    QTest::addColumn<bool>("open");
    QTest::addColumn<float>("length");

    QTest::newRow("two directions")
      << QByteArray("<RWY OPERATIONS=\"ACTIVE\"><NAME>09/27</NAME><SFC>GRAS</SFC>"
                    "<LENGTH UNIT=\"M\">800</LENGTH><DIRECTION TC=\"85\"/><DIRECTION TC=\"265\"/></RWY>")
      << Heading(9, 27) << 1 << true << 800.0f;
    QTest::newRow("one direction") << QByteArray("<RWY OPERATIONS=\"ACTIVE\"><DIRECTION TC=\"85\"/></RWY>")
                                   << Heading(9, 9) << 0 << true << 0.0f;
    // 1 degree is 0.1 and becomes 1, which rules out rounding to nearest. The exact 260 stays 26.
    QTest::newRow("rounded up") << QByteArray("<RWY><DIRECTION TC=\"1\"/><DIRECTION TC=\"260\"/></RWY>")
                                << Heading(1, 26) << 0 << false << 0.0f;
    // North given as 0 stays 0 and is not turned into 36.
    QTest::newRow("north") << QByteArray("<RWY><DIRECTION TC=\"0\"/><DIRECTION TC=\"180\"/></RWY>")
                           << Heading(0, 18) << 0 << false << 0.0f;
    QTest::newRow("third direction ignored")
      << QByteArray("<RWY><DIRECTION TC=\"85\"/><DIRECTION TC=\"265\"/><DIRECTION TC=\"120\"/></RWY>")
      << Heading(9, 27) << 0 << false << 0.0f;
    // A DIRECTION without TC takes no slot. If it did, the headings would be 0 and 9.
    QTest::newRow("direction without TC")
      << QByteArray("<RWY><DIRECTION/><DIRECTION TC=\"85\"/><DIRECTION TC=\"265\"/></RWY>")
      << Heading(9, 27) << 0 << false << 0.0f;
    // An unreadable TC does take its slot, with heading 0, so 265 lands in the second one.
    QTest::newRow("bad TC counts")
      << QByteArray("<RWY><DIRECTION TC=\"x\"/><DIRECTION TC=\"265\"/></RWY>") << Heading(0, 27)
      << 0 << false << 0.0f;
    QTest::newRow("closed") << QByteArray("<RWY OPERATIONS=\"CLOSED\"><SFC>SAND</SFC></RWY>")
                            << Heading(0, 0) << 4 << false << 0.0f;
    QTest::newRow("feet") << QByteArray("<RWY><LENGTH UNIT=\"ft\">2600</LENGTH></RWY>")
                          << Heading(0, 0) << 0 << false << 792.48f;
  }

  void runway11()
  {
    QFETCH(QByteArray, rwy);
    QFETCH(Heading, heading);
    QFETCH(int, surface);
    QFETCH(bool, open);
    QFETCH(float, length);

    QList<Airfield> list;
    // The runway is written twice to check that each RWY element yields its own entry. The field
    // values are compared on the first entry.
    QVERIFY(read(airfieldFile(airport(R"( TYPE="AF_CIVIL")", "X", rwy + rwy), "1.1"), list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().runways.size(), 2);
    const Runway &r = list.first().runways.first();
    QCOMPARE(r.heading, heading);
    QCOMPARE(r.surface, surface);
    QCOMPARE(r.isOpen, open);
    // Holds for every 1.1 row, even the one with a single direction.
    QVERIFY(r.isBidirectional);
    QCOMPARE(r.length, length);
  }

  // A runway of an unknown layout is passed over as a whole: its NAME is not
  // the airfield's.
  void unknownFormatSkipsRunways()
  {
    QList<Airfield> list;
    QVERIFY(read(airfieldFile(airport(R"( TYPE="APT")", "REAL NAME",
                                      "<RWY><NAME>09/27</NAME><DIRECTION TC=\"85\"/></RWY>"),
                              "2.0"),
                 list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().getName(), QStringLiteral("Real Name"));
    QVERIFY(list.first().runways.isEmpty());
  }

  void shortNames()
  {
    QList<Airfield> list;
    // One reader serves both reads here instead of read(), which would make a new one and so could
    // not show that the short names are reset between files.
    OpenAip reader;
    QString error;
    const QString path = OpenAipFixture::write(
      folder, QStringLiteral("at_wpt.aip"),
      airfieldFile(airport(R"( TYPE="AF_CIVIL")", "ZELL AM SEE", "") +
                     airport(R"( TYPE="AF_CIVIL")", "ZELL AM SEE WEST", ""),
                   "1.1"));
    QVERIFY(reader.readAirfields(path, list, error, false));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).getName(), QStringLiteral("Zell Am See"));
    QCOMPARE(list.at(1).getName(), QStringLiteral("Zell Am See West"));
    // Blanks are removed before the cut to eight characters: "ZellAmSee" becomes "ZellAmSe". The
    // second name shortens to the same text, so its last character gives way to a digit,
    // "ZellAmS1".
    QCOMPARE(list.at(0).getShortName(), QStringLiteral("ZellAmSe"));
    QCOMPARE(list.at(1).getShortName(), QStringLiteral("ZellAmS1"));

    // Each airfield file starts the short names afresh.
    QVERIFY(reader.readAirfields(path, list, error, false));
    // The second read appended to the two airfields already present, so its first result is at
    // index 2.
    QCOMPARE(list.at(2).getShortName(), QStringLiteral("ZellAmSe"));
  }

  // An airfield without a usable position is dropped with a warning, yet the read succeeds and
  // goes on to the next record. The longitude of -200 causes two warnings, one for the value and
  // one for the point.
  void withoutPosition()
  {
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("point \"Nowhere\" has no valid position"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Wrong longitude value \"-200\""));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("point \"Out\" has no valid position"));
    QList<Airfield> list;
    QVERIFY(read(airfieldFile("<AIRPORT TYPE=\"APT\"><NAME>NOWHERE</NAME></AIRPORT>"
                              "<AIRPORT TYPE=\"APT\"><NAME>OUT</NAME>" +
                                OpenAipFixture::geo("48", "-200") + "</AIRPORT>" +
                                airport(R"( TYPE="APT")", "GOOD", ""),
                              "1.1"),
                 list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().getName(), QStringLiteral("Good"));
  }

  void fileFailures()
  {
    QList<Airfield> list;
    QString error;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("OpenAip::readAirfields:  \".*de_wpt.aip\" is empty!"));
    QVERIFY(!read(QByteArray(), list, false, &error));
    QCOMPARE(error, folder + QStringLiteral("/de_wpt.aip is empty"));

    // Well-formed XML with a different kind of content is refused. Neither this read nor the empty
    // file may add to the list, as the count further down includes everything read so far.
    QVERIFY(!read(OpenAipFixture::file("NAVAIDS", ""), list, false, &error));
    QCOMPARE(error, QStringLiteral("Wrong XML data format"));

    // Only the second airport has a runway, so cutting at the first closing RWY tag ends the text
    // inside that airport and leaves the first one complete.
    const QByteArray cut = airfieldFile(airport(R"( TYPE="APT")", "ONE", "") +
                                          airport(R"( TYPE="APT")", "TWO", "<RWY><NAME>09/27</NAME></RWY>"),
                                        "1.0");
    QVERIFY(!read(cut.left(cut.indexOf("</RWY>")), list, false, &error));
    // Only the prefix is compared, since the rest of the message depends on the XML parser.
    QVERIFY2(error.startsWith(QStringLiteral("XML-Error: ")), qPrintable(error));
    // The second airfield had its position; its cut runway is lost.
    QCOMPARE(list.size(), 2);
    QVERIFY(list.at(1).runways.isEmpty());
  }

  // The unit is matched without regard to case and the result is a whole number: 2600 ft is 792.48
  // m and gives 792. A tie goes to the even neighbour, so 12.5 gives 12. 1e12 does not fit into an
  // int and is refused.
  void convertLengthToMeters_data()
  {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("meters");
    QTest::newRow("m") << "2600" << "m" << true << 2600;
    QTest::newRow("ft") << "2600" << "FT" << true << 792;
    QTest::newRow("half to even") << "12.5" << "M" << true << 12;
    QTest::newRow("km") << "2" << "KM" << false << 0;
    QTest::newRow("no number") << "abc" << "M" << false << 0;
    QTest::newRow("too large") << "1e12" << "M" << false << 0;
  }

  void convertLengthToMeters()
  {
    QFETCH(QString, value);
    QFETCH(QString, unit);
    QFETCH(bool, ok);
    QFETCH(int, meters);
    // Rows that are refused expect the 0 set here.
    int result = 0;
    QCOMPARE(OpenAip::convertLengthToMeters(value, unit, result), ok);
    QCOMPARE(result, meters);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestOpenAipAirfields)
#include "tst_openaipairfields.moc"
