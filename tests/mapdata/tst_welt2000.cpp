/*
 * Checks how the Welt2000 reader turns fixed-column text records into airfields, gliding sites and
 * outlandings. Test lines are made by patching columns of one good 62-character record, so a row
 * differs from it just in what it is about. Many tests pass such bytes through a memory buffer to
 * parse() and inspect the three lists it fills, while the tests of load() and check4update() need
 * a file in a temporary map directory. The reader takes its filters from the global settings, so
 * init() resets them before each row and a test changes them before it parses. An unexpected
 * warning beginning with W2000 fails the test.
 */
#include "mapdata/welt2000.h"

#include "base/globalsettings.h"
#include "elements/airfield.h"
#include "elements/basemapelement.h"
#include "elements/runway.h"
#include "geo/distance.h"
#include "geo/mapmatrix.h"
#include "testenv.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

using Patches = QList<QPair<int, QByteArray>>;

// The record of the worked example, 62 characters: HILLT1, HILLTOP MEADOW,
// "#", ZZZZ, grass, 080, 07/25, 122.50 MHz, 452 m, N 05 05 30, E 011 23 45, DE.
QByteArray baseRecord()
{
  // Columns counted from 0: 5 kind of point, 7-22 name, 23 mark, 24-27 ICAO code, 28 surface,
  // 29-31 runway length, 32-33 and 34-35 headings, 36-40 frequency, 41-44 elevation, 45-51
  // latitude, 52-59 longitude, 60-61 country. The patches of the tests rely on these positions,
  // and a piece of another width here would shift all the columns after it.
  return QByteArray("HILLT1 ") + QByteArray("HILLTOP MEADOW").leftJustified(16) + "#ZZZZ" + "G" +
         "080" + "07" + "25" + "12250" + " 452" + "N050530" + "E0112345" + "DE";
}

// The base record with columns replaced (0-based column, text).
QByteArray record(const Patches &patches = {})
{
  QByteArray line = baseRecord();
  // Each patch overwrites as many columns as its text has, so the record keeps its 62 characters
  // as long as the patch ends within it. Patches apply in the order given, and a later one wins
  // where two overlap.
  for (const auto &[column, text] : patches)
    line.replace(column, text.size(), text);
  return line;
}

// A name field of 16 columns.
QPair<int, QByteArray> name(const QByteArray &text)
{
  // The last argument cuts a longer text to 16 columns. Without it a long name would push the
  // mark, the code and the coordinates out of place.
  return {7, text.leftJustified(16, ' ', true)};
}

// Latitude (column 45) in degrees north as "Nddmmss".
QPair<int, QByteArray> latitude(double degrees)
{
  // The whole angle is rounded to seconds before it is split, so neither minutes nor seconds can
  // come out as 60. For 48.44968 degrees this gives 174419 seconds and the text N482659. The
  // hemisphere is fixed to N, so the argument must not be negative.
  const int seconds = int(std::lround(degrees * 3600));
  return {45, QByteArray("N") + QByteArray::number(seconds / 3600).rightJustified(2, '0') +
                QByteArray::number(seconds / 60 % 60).rightJustified(2, '0') +
                QByteArray::number(seconds % 60).rightJustified(2, '0')};
}

// The three output lists of one parse, kept together so that a test can check which list a point
// went to and that it went to no other.
struct Lists
{
  QList<Airfield> airfields;
  QList<Airfield> gliderfields;
  QList<Airfield> outlandings;

  int total() const { return int(airfields.size() + gliderfields.size() + outlandings.size()); }
  // The one point read.
  const Airfield &only() const
  {
    // Takes the first entry of the first list that is not empty. At least one point must have been
    // read, since first() on an empty list is not allowed; callers check total() before.
    if (!airfields.isEmpty())
      return airfields.first();
    if (!gliderfields.isEmpty())
      return gliderfields.first();
    return outlandings.first();
  }
};

Lists parseBytes(const QByteArray &bytes)
{
  // QBuffer needs a pointer to an array it may change, so the const argument is copied. The copy
  // must outlive the buffer that reads from it.
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  Lists lists;
  Welt2000 welt2000;
  if (!welt2000.parse(buffer, QStringLiteral("memory"), lists.airfields, lists.gliderfields,
                      lists.outlandings))
    qWarning("parse failed");
  return lists;
}

QByteArray lines(const QList<QByteArray> &records)
{
  QByteArray result;
  // The last record gets a line end as well, so the position in the list plus one is the line
  // number that the warnings show.
  for (const QByteArray &r : records)
    result += r + "\n";
  return result;
}

} // namespace

class TestWelt2000 : public QObject
{
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> root;

  // Writes the bytes where the reader looks for its file. init() must have run, because the path
  // follows from the directory it puts in the settings. A failing check in here leaves just this
  // helper, not the calling test. The file is closed on return, so the caller can open it again.
  void writeFile(const QByteArray &bytes)
  {
    // Opening a file for writing does not create its folder, and a fresh temporary directory has
    // no points folder yet.
    QDir().mkpath(root->path() + QStringLiteral("/points"));
    QFile file(Welt2000::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
  }

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.mapdata, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.mapdata.debug=true"));
    // Created once for all tests; workedExample() also uses it to work out the projected position
    // it expects.
    globalMapMatrix = new MapMatrix;
    // Guards the column numbers used in the patches: if a piece of the base record changes its
    // width, the run stops here instead of failing in many rows with misleading values.
    QCOMPARE(baseRecord().size(), 62);
  }

  void cleanupTestCase()
  {
    delete globalMapMatrix;
    globalMapMatrix = nullptr;
  }

  // A country filter and no radius unless a test sets its own; every warning
  // of the reader that a test does not expect fails it.
  void init()
  {
    // Runs before each data row too. Replacing the pointer deletes the previous temporary
    // directory with its contents, so a file written for one row is not found by the next, and
    // load() can count on starting without a file.
    root = std::make_unique<QTemporaryDir>();
    globalSettings->setValue(QStringLiteral("/Path/DefaultMapDirectory"), root->path());
    globalSettings->setValue(QStringLiteral("/Welt2000/CountryFilter"), QStringLiteral("DE"));
    globalSettings->setValue(QStringLiteral("/Welt2000/HomeRadius"), 0);
    globalSettings->setValue(QStringLiteral("/Welt2000/LoadOutlandings"), true);
    // Removed rather than set, so that values left by an earlier test, such as the home position
    // of homeRadius(), do not carry over.
    globalSettings->remove(QStringLiteral("/Welt2000/EnableUpdates"));
    globalSettings->remove(QStringLiteral("/Homesite/Latitude"));
    globalSettings->remove(QStringLiteral("/Homesite/Longitude"));
    // The unit is shared by the whole process and homeRadius() changes it. It also decides what
    // the reader's fallback radius of 500 means.
    Distance::setUnit(Distance::Kilometers);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^W2000")));
  }

  void workedExample()
  {
    const Lists lists = parseBytes(record() + "\n");
    QCOMPARE(lists.total(), 1);
    QCOMPARE(lists.airfields.size(), 1);
    const Airfield &a = lists.airfields.first();
    QCOMPARE(a.getTypeID(), int(MapElementType::Airfield));
    QCOMPARE(a.getName(), QStringLiteral("Hilltop Meadow"));
    // The short name is the name without blanks, cut to eight characters: HilltopMeadow becomes
    // HilltopM.
    QCOMPARE(a.getShortName(), QStringLiteral("HilltopM"));
    QCOMPARE(a.icao, QStringLiteral("ZZZZ"));
    // Positions are whole numbers of 1/600000 degree. 5 degrees 5 minutes 30 seconds is 5.091667
    // degrees, times 600000 gives 3055000; in the same way 11 23 45 gives 6837500.
    QCOMPARE(a.getWGSPosition().lat(), 3055000);
    QCOMPARE(a.getWGSPosition().lon(), 6837500);
    QCOMPARE(a.getPosition(), globalMapMatrix->wgsToMap(WGSPoint(3055000, 6837500)));
    QCOMPARE(a.getElevation(), 452.0f);
    QCOMPARE(a.frequency, 122.5f);
    QCOMPARE(a.atisFrequency, 0.0f);
    QCOMPARE(a.getCountry(), QStringLiteral("DE"));
    QVERIFY(a.getComment().isEmpty());
    QVERIFY(!a.winch);
    QCOMPARE(a.runways.size(), 1);
    const Runway &r = a.runways.first();
    // The record holds the length in tens of metres, so 080 means 800 m.
    QCOMPARE(r.length, 800.0f);
    // Headings are in tens of degrees. 07 and 25 are 18 apart, so they are the two ends of one
    // runway and give one entry, not two.
    QCOMPARE(r.heading, (QPair<unsigned short, unsigned short>(7, 25)));
    QCOMPARE(r.surface, int(RunwaySurface::Grass));
    QVERIFY(r.isOpen);
    QVERIFY(r.isBidirectional);
    QCOMPARE(r.width, 0.0f);
  }

  // How lines reach the record reader, and the forms of real files.
  void lineHandling_data()
  {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("firstName");

    const QByteArray rec = record();
    QTest::newRow("62 characters") << rec + "\n" << 1 << "Hilltop Meadow";
    // One character short of a full record: the country would lose its second letter, and the line
    // is dropped without a warning, which init() would otherwise turn into a failure.
    QTest::newRow("61 characters") << rec.left(61) + "\n" << 0 << "";
    QTest::newRow("no line end") << rec << 1 << "Hilltop Meadow";
    QTest::newRow("leading blank") << " " + rec + "\n" << 0 << "";
    QTest::newRow("leading tab") << "\t" + rec + "\n" << 0 << "";
    QTest::newRow("hash comment") << "#" + rec + "\n" << 0 << "";
    QTest::newRow("dollar comment") << "$" + rec + "\n" << 0 << "";
    QTest::newRow("empty lines") << "\n\n" + rec + "\n\n" << 1 << "Hilltop Meadow";
    // The second record needs a latitude of its own, because a point at coordinates already in use
    // is skipped with a warning.
    QTest::newRow("CR LF") << rec + "\r\n" + record({latitude(6)}) + "\r\n" << 2 << "Hilltop Meadow";
    QTest::newRow("blanks at the end") << rec + "   \t \r\n" << 1 << "Hilltop Meadow";
    // "!!" becomes one blank: the line is one shorter and reads as the base.
    QTest::newRow("run of marks") << record({name("HILLTOP!!MEADOW")}).insert(23, ' ') + "\n" << 1
                                  << "Hilltop Meadow";
    // Three marks become one blank, which shortens the line by two. The two blanks put in at
    // column 23, just behind the name, make up for that, so the mark and all later fields land in
    // their usual columns.
    QTest::newRow("question marks") << record({name("HILLTOP?!?MEADOW")}).insert(23, "  ") + "\n"
                                    << 1 << "Hilltop Meadow";
    QTest::newRow("lower case") << record().toLower() + "\n" << 1 << "Hilltop Meadow";
    // Latin-9: 0xA6 is S with caron, 0xDC U with diaeresis.
    QTest::newRow("latin-9") << record({name("\xA6KODA M\xDCHLE")}) + "\n" << 1
                             << QString::fromUtf8("Škoda Mühle");
    // The sharp s has no one-letter upper case; the columns stay in place.
    QTest::newRow("sharp s") << record({name("GRO\xDF" "ENHAIN")}) + "\n" << 1
                             << QString::fromUtf8("Großenhain");
    // A UTF-8 file with its byte-order mark: two bytes a letter, one column.
    QByteArray utf8 = record();
    // The name is padded to 16 characters before it is encoded, not after. Its 16 letters and
    // blanks then take 19 bytes, so the later fields are in their places only if the reader
    // decodes the line before it cuts it into columns.
    utf8.replace(7, 16, QString::fromUtf8("MÜHLE GROẞ").leftJustified(16).toUtf8());
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + utf8 + "\r\n" << 1
                                     << QString::fromUtf8("Mühle Groß");
    // Past 128 characters the rest of a line is a line of its own.
    QTest::newRow("long line") << rec.leftJustified(128) + record({latitude(6), name("SECOND")}) + "\n"
                               << 2 << "Hilltop Meadow";
  }

  void lineHandling()
  {
    QFETCH(QByteArray, file);
    QFETCH(int, points);
    QFETCH(QString, firstName);
    const Lists lists = parseBytes(file);
    QCOMPARE(lists.total(), points);
    // Rows without points have nothing more to compare, and only() must not be called on empty
    // lists.
    if (points > 0) {
      QCOMPARE(lists.only().getName(), firstName);
      // The columns after the name were read in their places.
      QCOMPARE(lists.only().getWGSPosition().lat(), 3055000);
      QCOMPARE(lists.only().getWGSPosition().lon(), 6837500);
      QCOMPARE(lists.only().getElevation(), 452.0f);
    }
  }

  void classification_data()
  {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("outlandings");
    QTest::addColumn<int>("list"); // 1 airfields, 2 gliding sites, 3 outlandings, 0 none
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("icao");
    QTest::addColumn<QString>("comment");

    const int airfield = int(MapElementType::Airfield);
    const int glider = int(MapElementType::Gliderfield);
    const int ul = int(MapElementType::UltraLight);
    const int outlanding = int(MapElementType::Outlanding);
    const int mil = int(MapElementType::MilAirport);
    const int intl = int(MapElementType::IntAirport);

    QTest::newRow("airfield") << record() << true << 1 << airfield << "Hilltop Meadow"
                              << "HilltopM" << "ZZZZ" << "";
    // The patch covers four columns and leaves the last Z of the base record in column 27, so the
    // gliding mark has to be recognised with a character behind it. The leftover does not become
    // an ICAO code.
    QTest::newRow("#GLD") << record({{23, "#GLD"}}) << true << 2 << glider << "Hilltop Meadow"
                          << "HilltopM" << "" << "";
    QTest::newRow("# ULM") << record({{23, "# ULM"}}) << true << 1 << ul << "Hilltop Meadow"
                           << "HilltopM" << "" << "";
    // The name fills its 16 columns exactly, which puts GLD in columns 20-22 right before the # in
    // column 23. The mark is thus read across the border of two fields, the site still keeps its
    // ICAO code, and the run of blanks shrinks to one in the name.
    QTest::newRow("GLD#") << record({name("AMSEL        GLD"), {24, "EDXY"}}) << true << 2 << glider
                          << "Amsel Gld" << "AmselGld" << "EDXY" << "";
    QTest::newRow("ET military") << record({{24, "ETSN"}}) << true << 1 << mil << "Hilltop Meadow"
                                 << "HilltopM" << "ETSN" << "";
    QTest::newRow("MIL name") << record({name("NEUBURG MIL"), {24, "EDXN"}}) << true << 1 << mil
                              << "Neuburg Mil" << "NeuburgM" << "EDXN" << "";
    QTest::newRow("EDD") << record({{24, "EDDM"}}) << true << 1 << intl << "Hilltop Meadow"
                         << "HilltopM" << "EDDM" << "";
    // UL stays in capitals in the full name but not in the short name, which becomes XyzUl.
    QTest::newRow("UL name") << record({name("XYZ UL"), {23, "# ULM"}}) << true << 1 << ul
                             << "Xyz UL" << "XyzUl" << "" << "";
    QTest::newRow("*ULM") << record({{5, "2"}, {23, "*ULM"}}) << true << 1 << ul
                          << "Hilltop Meadow" << "HilltopM" << "" << "";
    // An ultralight site has kind 2 in column 5 like an outlanding, but it goes to the airfield
    // list and does not depend on the outlanding switch. Compare the row for outlandings off,
    // where a plain kind 2 record is dropped.
    QTest::newRow("*ULM without outlandings") << record({{5, "2"}, {23, "*ULM"}}) << false << 1
                                              << ul << "Hilltop Meadow" << "HilltopM" << "" << "";
    QTest::newRow("outlanding") << record({{5, "2"}}) << true << 3 << outlanding
                                << "Hilltop Meadow" << "HilltopM" << "" << "";
    // FL and a number in the code columns mark an emergency field. The number goes into the
    // comment and the ICAO code stays empty.
    QTest::newRow("emergency field") << record({{5, "2"}, {24, "FL12"}}) << true << 3 << outlanding
                                     << "Hilltop Meadow" << "HilltopM" << ""
                                     << "Emergency Field No: 12";
    QTest::newRow("outlandings off") << record({{5, "2"}}) << false << 0 << 0 << "" << "" << ""
                                     << "";
    QTest::newRow("other kind") << record({{5, "3"}}) << true << 0 << 0 << "" << "" << "" << "";
  }

  void classification()
  {
    QFETCH(QByteArray, line);
    QFETCH(bool, outlandings);
    QFETCH(int, list);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    QFETCH(QString, icao);
    QFETCH(QString, comment);

    // Must be set before parseBytes(), where the reader picks up its settings. The true set by
    // init() is replaced for this row alone.
    globalSettings->setValue(QStringLiteral("/Welt2000/LoadOutlandings"), outlandings);
    const Lists lists = parseBytes(line + "\n");
    if (list == 0) {
      QCOMPARE(lists.total(), 0);
      return;
    }
    // The total and the size of the expected list are both checked to be 1, which rules out a
    // point that was also added to another list.
    QCOMPARE(lists.total(), 1);
    const QList<Airfield> &target =
      list == 1 ? lists.airfields : list == 2 ? lists.gliderfields : lists.outlandings;
    QCOMPARE(target.size(), 1);
    const Airfield &a = target.first();
    QCOMPARE(a.getTypeID(), type);
    QCOMPARE(a.getName(), name);
    QCOMPARE(a.getShortName(), shortName);
    QCOMPARE(a.icao, icao);
    QCOMPARE(a.getComment(), comment);
  }

  void fields_data()
  {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<QList<int>>("headings"); // pairs
    QTest::addColumn<int>("surface");

    const QList<int> r725{7, 25};
    QTest::newRow("N 05 30 30") << record({{45, "N053030"}}) << 3305000 << 6837500 << 122.5f << r725
                                << 1;
    QTest::newRow("S 05 30 30") << record({{45, "S053030"}}) << -3305000 << 6837500 << 122.5f << r725
                                << 1;
    QTest::newRow("W 011 23 45") << record({{52, "W0112345"}}) << 3055000 << -6837500 << 122.5f
                                 << r725 << 1;
    // Five digits cannot hold a 25 kHz step in full, so the reader adds the missing 5: 12342 is
    // 123.425 and 12347 is 123.475, while 12250 stays 122.5.
    QTest::newRow("123.425") << record({{36, "12342"}}) << 3055000 << 6837500 << 123.425f << r725 << 1;
    QTest::newRow("123.475") << record({{36, "12347"}}) << 3055000 << 6837500 << 123.475f << r725 << 1;
    // Equal headings give one runway with the same value at both ends; the reader does not work
    // out an opposite here.
    QTest::newRow("09 09") << record({{32, "0909"}}) << 3055000 << 6837500 << 122.5f
                           << QList<int>{9, 9} << 1;
    // 20 and 02 are opposite ends of one runway, and the order of the record is kept.
    QTest::newRow("20 02") << record({{32, "2002"}}) << 3055000 << 6837500 << 122.5f
                           << QList<int>{20, 2} << 1;
    // 07 and 13 are not opposite, so they stand for two runways, and each gets its other end by a
    // step of 18 within 1 to 36: 07 gives 25 and 13 gives 31. In the next row 36 gives 18 and 19
    // gives 1.
    QTest::newRow("07 13") << record({{32, "0713"}}) << 3055000 << 6837500 << 122.5f
                           << QList<int>{7, 25, 13, 31} << 1;
    QTest::newRow("36 19") << record({{32, "3619"}}) << 3055000 << 6837500 << 122.5f
                           << QList<int>{36, 18, 19, 1} << 1;
    QTest::newRow("asphalt") << record({{28, "A"}}) << 3055000 << 6837500 << 122.5f << r725 << 2;
    QTest::newRow("concrete") << record({{28, "C"}}) << 3055000 << 6837500 << 122.5f << r725 << 3;
    QTest::newRow("sand") << record({{28, "S"}}) << 3055000 << 6837500 << 122.5f << r725 << 4;
    QTest::newRow("unknown surface") << record({{28, "X"}}) << 3055000 << 6837500 << 122.5f << r725
                                     << 0;
  }

  void fields()
  {
    QFETCH(QByteArray, line);
    QFETCH(int, lat);
    QFETCH(int, lon);
    QFETCH(float, frequency);
    QFETCH(QList<int>, headings);
    QFETCH(int, surface);

    // A radius has to be set once the country filter is empty: with neither, the reader falls back
    // to 500 units around home, and rows in the other hemispheres could be left out.
    globalSettings->setValue(QStringLiteral("/Welt2000/CountryFilter"), QString());
    globalSettings->setValue(QStringLiteral("/Welt2000/HomeRadius"), 20000); // the whole earth
    const Lists lists = parseBytes(line + "\n");
    QCOMPARE(lists.airfields.size(), 1);
    const Airfield &a = lists.airfields.first();
    QCOMPARE(a.getWGSPosition().lat(), lat);
    QCOMPARE(a.getWGSPosition().lon(), lon);
    QCOMPARE(a.frequency, frequency);
    // Compared before the loop, since it reads two headings for each runway and would run past the
    // end of the list if the reader returned too many.
    QCOMPARE(int(a.runways.size() * 2), int(headings.size()));
    for (qsizetype i = 0; i < a.runways.size(); ++i) {
      QCOMPARE(int(a.runways.at(i).heading.first), headings.at(2 * i));
      QCOMPARE(int(a.runways.at(i).heading.second), headings.at(2 * i + 1));
      QCOMPARE(a.runways.at(i).surface, surface);
      QCOMPARE(a.runways.at(i).length, 800.0f);
    }
  }

  // Bad records: the warning of their step, and whether they are loaded.
  // A comment line comes first, so the record is line 2.
  void badRecords_data()
  {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("loaded");

    // The reader names the point by line, name and country. This works for the rows with bad
    // coordinates too, because the name and country are known before the position is read.
    const QString at = QStringLiteral("W2000, Line 2: Hilltop Meadow (DE) ");
    QTest::newRow("blank name") << record({name("")})
                                << "W2000, Line 2: Airfield name is undefined, ignoring entry!"
                                << false;
    QTest::newRow("latitude degree") << record({{46, "X5"}})
                                     << at + "wrong latitude degree value, ignoring entry!" << false;
    QTest::newRow("latitude minute") << record({{48, "X5"}})
                                     << at + "wrong latitude minute value, ignoring entry!" << false;
    QTest::newRow("latitude second") << record({{50, "  "}})
                                     << at + "wrong latitude second value, ignoring entry!" << false;
    QTest::newRow("longitude degree") << record({{53, "0X1"}})
                                      << at + "wrong longitude degree value, ignoring entry!"
                                      << false;
    QTest::newRow("longitude minute") << record({{56, "X3"}})
                                      << at + "wrong longitude minute value, ignoring entry!"
                                      << false;
    QTest::newRow("longitude second") << record({{58, "4X"}})
                                      << at + "wrong longitude second value, ignoring entry!"
                                      << false;
    // Positions beyond the poles or the date line are refused.
    QTest::newRow("latitude 95") << record({{45, "N950000"}})
                                 << at + "wrong latitude degree value, ignoring entry!" << false;
    // The fields are numbers, but together they make 89 + 99/60 + 99/3600 = 90.68 degrees. The
    // limit therefore applies to the sum, and the warning still speaks of the degrees.
    QTest::newRow("latitude 89 99 99") << record({{45, "N899999"}})
                                       << at + "wrong latitude degree value, ignoring entry!"
                                       << false;
    QTest::newRow("longitude 181") << record({{52, "E1810000"}})
                                   << at + "wrong longitude degree value, ignoring entry!" << false;
    // INF, NAN and 1E5 are texts that a conversion to floating point accepts. NAN would also slip
    // through a plain comparison with 180, so the range check alone is not enough to refuse them.
    QTest::newRow("longitude INF") << record({{52, "EINF0000"}})
                                   << at + "wrong longitude degree value, ignoring entry!" << false;
    QTest::newRow("longitude NAN") << record({{52, "WNAN0000"}})
                                   << at + "wrong longitude degree value, ignoring entry!" << false;
    QTest::newRow("longitude 1E5") << record({{52, "E1E50000"}})
                                   << at + "wrong longitude degree value, ignoring entry!" << false;
    // The limits themselves are valid: exactly 90 and exactly 180 degrees load without a warning.
    QTest::newRow("latitude 90") << record({{45, "S900000"}}) << QString() << true;
    QTest::newRow("longitude 180") << record({{52, "W1800000"}}) << QString() << true;
    QTest::newRow("elevation") << record({{41, "  X1"}})
                               << at + "missing or wrong elevation, set value to 0!" << true;
    QTest::newRow("no elevation") << record({{41, "    "}})
                                  << at + "missing or wrong elevation, set value to 0!" << true;
    // 13705 reads as 137.05 MHz and 10795 as 107.95 MHz, each just outside the accepted band of
    // 108 to 137. The point is kept with frequency 0.
    QTest::newRow("frequency above 137") << record({{36, "13705"}})
                                         << at + "missing or wrong frequency, set value to 0!"
                                         << true;
    QTest::newRow("frequency below 108") << record({{36, "10795"}})
                                         << at + "missing or wrong frequency, set value to 0!"
                                         << true;
    QTest::newRow("no frequency") << record({{36, "     "}})
                                  << at + "missing or wrong frequency, set value to 0!" << true;
    // The same bad frequency in an outlanding gives no warning; badRecords() checks that the
    // frequency is 0 all the same.
    QTest::newRow("outlanding frequency") << record({{5, "2"}, {36, "13705"}}) << QString() << true;
    QTest::newRow("heading 00") << record({{32, "00"}})
                                << at + "missing or wrong runway direction, set value to 0!"
                                << true;
    QTest::newRow("heading 37") << record({{34, "37"}})
                                << at + "missing or wrong runway direction, set value to 0!"
                                << true;
    QTest::newRow("no heading") << record({{32, "  "}})
                                << at + "missing or wrong runway direction, set value to 0!"
                                << true;
    // A bad length keeps the runway with length 0, whereas a bad heading leaves the point without
    // runways.
    QTest::newRow("length") << record({{29, "0X0"}})
                            << at + "missing or wrong runway length, set value to 0!" << true;
  }

  void badRecords()
  {
    QFETCH(QByteArray, line);
    QFETCH(QString, warning);
    QFETCH(bool, loaded);
    // ignoreMessage() also demands the message: the test fails if it does not come. Rows with an
    // empty text expect silence, which the pattern set in init() enforces.
    if (!warning.isEmpty())
      QTest::ignoreMessage(QtWarningMsg, warning.toLatin1().constData());
    const Lists lists = parseBytes("# Welt2000 test\n" + line + "\n");
    QCOMPARE(lists.total(), loaded ? 1 : 0);
    if (!loaded)
      return;
    const Airfield &a = lists.only();
    // The warning text selects the field to look at, so these words must match the ones in the
    // data rows.
    if (warning.contains(QLatin1String("elevation")))
      QCOMPARE(a.getElevation(), 0.0f);
    if (warning.contains(QLatin1String("frequency")) || a.getTypeID() == int(MapElementType::Outlanding))
      QCOMPARE(a.frequency, 0.0f);
    if (warning.contains(QLatin1String("direction")))
      QVERIFY(a.runways.isEmpty());
    if (warning.contains(QLatin1String("length"))) {
      QCOMPARE(a.runways.size(), 1);
      QCOMPARE(a.runways.first().length, 0.0f);
    }
  }

  // A bad record does not end the file.
  void goesOnAfterBadRecord()
  {
    QTest::ignoreMessage(QtWarningMsg, "W2000, Line 1: Hilltop Meadow (DE) wrong latitude degree "
                                       "value, ignoring entry!");
    const Lists lists =
      parseBytes(lines({record({{45, "N950000"}}), record({latitude(6), name("NEXT")})}));
    QCOMPARE(lists.total(), 1);
    QCOMPARE(lists.only().getName(), QStringLiteral("Next"));
  }

  void duplicates()
  {
    // The third record has the coordinates of the first but another name, so it is the position
    // alone that makes it a duplicate. The first one read stays.
    QTest::ignoreMessage(QtWarningMsg, "W2000, Line 3: Other Name (DE) skipping entry, coordinates "
                                       "already in use!");
    const Lists lists = parseBytes(lines({record(), record({name("HILLTOP MEADOW 2"), latitude(6)}),
                                          record({name("OTHER NAME")})}));
    QCOMPARE(lists.airfields.size(), 2);
    QCOMPARE(lists.airfields.at(0).getShortName(), QStringLiteral("HilltopM"));
    QCOMPARE(lists.airfields.at(1).getName(), QStringLiteral("Hilltop Meadow 2"));
    // HilltopM is taken by the first record, so the last of the eight characters gives way to a
    // digit, starting at 0. The full names are left as they are.
    QCOMPARE(lists.airfields.at(1).getShortName(), QStringLiteral("Hilltop0"));
  }

  // Eleven records of one short name: the digits 0 to 9, then 9 again.
  void shortNamesRunOut()
  {
    QList<QByteArray> records;
    // Twelve records, each with its own latitude so that none is skipped as a duplicate. The first
    // gets HilltopM, the next ten the digits 0 to 9, and the twelfth repeats 9, so short names are
    // not unique beyond that.
    for (int i = 0; i < 12; ++i)
      records << record({latitude(10 + i)});
    const Lists lists = parseBytes(lines(records));
    QCOMPARE(lists.airfields.size(), 12);
    QStringList shortNames;
    for (const Airfield &a : lists.airfields)
      shortNames << a.getShortName();
    QCOMPARE(shortNames, (QStringList{"HilltopM", "Hilltop0", "Hilltop1", "Hilltop2", "Hilltop3",
                                      "Hilltop4", "Hilltop5", "Hilltop6", "Hilltop7", "Hilltop8",
                                      "Hilltop9", "Hilltop9"}));
  }

  void countryFilter()
  {
    // Comma, semicolon and blanks all separate, case does not matter, and the second de is
    // dropped; the message shows the three entries that are left, sorted.
    globalSettings->setValue(QStringLiteral("/Welt2000/CountryFilter"), QStringLiteral("de, at;ch ,de"));
    QTest::ignoreMessage(QtDebugMsg, "W2000: Country Filter contains 3 entries. (\"AT\", \"CH\", \"DE\")");
    QTest::ignoreMessage(QtDebugMsg, "W2000: Read Outlandings= true");
    QTest::ignoreMessage(QtDebugMsg, "W2000: Home radius is set to 0.0 Km");
    // The French records are dropped before any message, even a bad one.
    const Lists lists = parseBytes(lines({record({{60, "FR"}}), record({{60, "FR"}, name("")}),
                                          record({{60, "ch"}, latitude(7)}), record({latitude(8)}),
                                          record({{60, "AT"}, latitude(9)})}));
    QCOMPARE(lists.airfields.size(), 3);
    QCOMPARE(lists.airfields.at(0).getCountry(), QStringLiteral("CH"));
    QCOMPARE(lists.airfields.at(1).getCountry(), QStringLiteral("DE"));
    QCOMPARE(lists.airfields.at(2).getCountry(), QStringLiteral("AT"));
  }

  // Home at 48 N 11 E; points 50, 600 and 3000 km north of it.
  void homeRadius_data()
  {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("countries");
    QTest::addColumn<int>("radius");
    QTest::addColumn<double>("kilometres");
    QTest::addColumn<int>("points");

    // With no countries and a radius of 0 the fallback is 500 in the user's unit: 500 NM is 926 km
    // and takes in the point at 600 km, 500 km does not.
    QTest::newRow("no filter: 500 km") << int(Distance::Kilometers) << "" << 0 << 500.0 << 1;
    QTest::newRow("no filter: 500 NM") << int(Distance::NauticalMiles) << "" << 0 << 926.0 << 2;
    // 804.65 km is 500 times 1.6093. The test allows a difference of 0.01 km, so a finer factor
    // such as 1.609344, which gives 804.67, would fail.
    QTest::newRow("no filter: 500 SM") << int(Distance::StatuteMiles) << "" << 0 << 804.65 << 2;
    QTest::newRow("no filter: metres as NM") << int(Distance::Meters) << "" << 0 << 926.0 << 2;
    QTest::newRow("100 km") << int(Distance::Kilometers) << "" << 100 << 100.0 << 1;
    QTest::newRow("40 km") << int(Distance::Kilometers) << "" << 40 << 40.0 << 0;
    QTest::newRow("3500 km") << int(Distance::Kilometers) << "" << 3500 << 3500.0 << 3;
    // Once countries are given, radius 0 means no limit and the fallback does not apply.
    QTest::newRow("countries, no radius") << int(Distance::Kilometers) << "DE" << 0 << 0.0 << 3;
    QTest::newRow("countries and 700 km") << int(Distance::Kilometers) << "DE" << 700 << 700.0 << 2;
    // A negative radius becomes 0 without the fallback, so all three points load even though no
    // country is set.
    QTest::newRow("negative") << int(Distance::Kilometers) << "" << -5 << 0.0 << 3;
  }

  void homeRadius()
  {
    QFETCH(int, unit);
    QFETCH(QString, countries);
    QFETCH(int, radius);
    QFETCH(double, kilometres);
    QFETCH(int, points);

    // Set before the parse, because the reader turns its fallback radius into kilometres by this
    // unit.
    Distance::setUnit(unit);
    globalSettings->setValue(QStringLiteral("/Welt2000/CountryFilter"), countries);
    globalSettings->setValue(QStringLiteral("/Welt2000/HomeRadius"), radius);
    globalSettings->setValue(QStringLiteral("/Homesite/Latitude"), 48 * 600000);
    globalSettings->setValue(QStringLiteral("/Homesite/Longitude"), 11 * 600000);
    // With the decimal point in every locale.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^W2000: Home radius is set to \\d+\\.\\d Km$")));

    // All points lie on the meridian of home, so their distance depends on latitude alone, at
    // about 111.19 km a degree: 600 km north is 48 + 5.396 degrees.
    const QByteArray lon = "E0110000";
    const QByteArray file = lines({record({latitude(48 + 50 / 111.19), {52, lon}}),
                                   record({latitude(48 + 600 / 111.19), {52, lon}}),
                                   record({latitude(48 + 3000 / 111.19), {52, lon}})});
    // parseBytes() keeps its reader to itself, but here homeRadius() is asked after the parse, so
    // the reader is set up by hand.
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Lists lists;
    Welt2000 welt2000;
    QVERIFY(welt2000.parse(buffer, QStringLiteral("memory"), lists.airfields, lists.gliderfields,
                           lists.outlandings));
    QVERIFY(std::fabs(welt2000.homeRadius() - kilometres) < 0.01);
    QCOMPARE(lists.total(), points);
  }

  void load()
  {
    // One entry is there beforehand to show that load() appends and does not clear the list.
    QList<Airfield> airfields{Airfield()};
    QList<Airfield> gliderfields;
    QList<Airfield> outlandings;
    Welt2000 welt2000;

    QTest::ignoreMessage(QtWarningMsg, "W2000: No Welt2000 file found in the map points directory");
    QVERIFY(!welt2000.load(airfields, gliderfields, outlandings));

    // One record of each kind, at four latitudes so that none counts as a duplicate. The
    // statistics count the ultralight site apart from the airfield, although both end up in the
    // same list.
    writeFile(lines({record(), record({{23, "#GLD"}, latitude(6)}), record({{5, "2"}, latitude(7)}),
                     record({{5, "2"}, {23, "*ULM"}, latitude(8)})}));
    QCOMPARE(Welt2000::filePath(), root->path() + QStringLiteral("/points/WELT2000.TXT"));
    QTest::ignoreMessage(QtDebugMsg, "Welt2000::load");
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral(
                           "^W2000, Statistics from file .*/points/WELT2000\\.TXT: Parsing "
                           "Time=\\d+ms, Sum=4, Airfields=1, GL=1, UL=1, OL=1$")));
    QVERIFY(welt2000.load(airfields, gliderfields, outlandings));
    QCOMPARE(airfields.size(), 3); // appended to what the list held, with the ultralight site
    QCOMPARE(gliderfields.size(), 1);
    QCOMPARE(outlandings.size(), 1);
  }

  void cannotOpen()
  {
    // A folder by the file's name exists but cannot be read as a file.
    QDir().mkpath(Welt2000::filePath());
    QList<Airfield> a, g, o;
    Welt2000 welt2000;
    // Another warning than for a missing file, so the user can tell a file that cannot be opened
    // from one that is not there.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^W2000: Cannot open airfield file .*WELT2000.TXT!$"));
    QVERIFY(!welt2000.load(a, g, o));
  }

  // A link to a device or a file larger than a Welt2000 file can be is not
  // read.
  void refusesWhatNoWelt2000FileCanBe_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to a device") << "device" << "is no regular file";
    QTest::newRow("too large") << "large" << "is larger than 32 MB";
  }

  void refusesWhatNoWelt2000FileCanBe()
  {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QDir().mkpath(QFileInfo(Welt2000::filePath()).path());
    // QFile::link() does not replace an existing file, so the name has to be free first.
    QFile::remove(Welt2000::filePath());
    if (kind == "device") {
      // Reading this device never reaches an end, so the reader has to refuse it before it starts
      // to read.
      QVERIFY(QFile::link("/dev/zero", Welt2000::filePath()));
    } else {
      writeFile(lines({record()}));
      QFile file(Welt2000::filePath());
      // One byte above 32 MB. The file begins with a good record, so its size is the sole reason
      // to refuse it.
      QVERIFY(file.resize(32 * 1024 * 1024 + 1)); // sparse: no disk space taken
    }
    QList<Airfield> a, g, o;
    Welt2000 welt2000;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^W2000: .*WELT2000.TXT " + reason));
    QVERIFY(!welt2000.load(a, g, o));
    QVERIFY(a.isEmpty() && g.isEmpty() && o.isEmpty());
    // Removes the link itself, not the device it points to.
    QFile::remove(Welt2000::filePath());
  }

  void check4update_data()
  {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("ageDays");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("result");

    // The two ages lie on either side of the 30 days passed to check4update(). A missing file or
    // disabled updates give false whatever the age.
    QTest::newRow("29 days") << true << 29 << true << false;
    QTest::newRow("31 days") << true << 31 << true << true;
    QTest::newRow("no file") << false << 0 << true << false;
    QTest::newRow("updates off") << true << 31 << false << false;
  }

  void check4update()
  {
    QFETCH(bool, exists);
    QFETCH(int, ageDays);
    QFETCH(bool, enabled);
    QFETCH(bool, result);

    globalSettings->setValue(QStringLiteral("/Welt2000/EnableUpdates"), enabled);
    if (exists) {
      writeFile(record());
      QFile file(Welt2000::filePath());
      // setFileTime() works on an open file only. Nothing is written after it, so closing the file
      // does not bring the time up to date again.
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-ageDays),
                               QFileDevice::FileModificationTime));
    }
    // The message is expected just where the age is what says no. In the other rows it must not be
    // announced, since an announced message that does not come fails the test.
    if (exists && enabled && !result)
      QTest::ignoreMessage(QtDebugMsg, "Welt2000::check4update(): last update < 30 day(s), ignoring call.");
    Welt2000 welt2000;
    QCOMPARE(welt2000.check4update(30), result);
  }
};

// The class with Q_OBJECT is defined in a source file, not a header, so its generated .moc has to
// be included below for the test to link.
TEVRA_TEST_GUILESS_MAIN(TestWelt2000)
#include "tst_welt2000.moc"
