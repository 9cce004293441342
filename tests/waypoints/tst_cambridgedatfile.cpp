/*
 * Checks the reading and writing of Cambridge DAT files. Single lines and records go through
 * CambridgeDatFile on memory buffers, while whole files go through WaypointCatalog, from a stored
 * sample and in a write and read-back. Two global settings steer the results: the altitude unit
 * decides how an elevation is written, and the home site's country is given to the waypoints read.
 * init() sets both before a test and cleanup() puts them back, so the tests do not depend on their
 * order.
 */
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "geo/altitude.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/cambridgedatfile.h"
#include "waypoints/waypointcatalog.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

using namespace WaypointFixture;

class TestCambridgeDatFile : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void realFile();
  void lines_data();
  void lines();
  void shortNameOfABlankedName();
  void header();
  void writtenRecord_data();
  void writtenRecord();
  void roundTrip_data();
  void roundTrip();

private:
  ScriptedUserInteraction *ui = nullptr;
  // One directory for the life of the test object; the rows of roundTrip() write the same file in
  // it, one after the other.
  QTemporaryDir dir;
};

// Qt Test runs this before each test function and again before each data row.
void TestCambridgeDatFile::init()
{
  ui = ScriptedUserInteraction::installNew();
  Altitude::altitudeUnit = Altitude::Meters;
  // The country that realFile() and roundTrip() expect on the waypoints they read.
  globalSettings->setValue(QStringLiteral("/Homesite/Country"), QStringLiteral("CH"));
}

void TestCambridgeDatFile::cleanup()
{
  // writtenRecord() may leave the unit at feet, also when a failed check returns early; cleanup()
  // runs in that case too.
  Altitude::altitudeUnit = Altitude::Meters;
  globalSettings->remove(QStringLiteral("/Homesite/Country"));
}

void TestCambridgeDatFile::realFile()
{
  // CR LF, ISO 8859-15, comments (one indented), a quoted name with a
  // comma, a comment with doubled quotes and one broken record.
  WaypointCatalog catalog(QStringLiteral("dat"));
  QVERIFY(catalog.readDatFile(TestEnv::dataPath(QStringLiteral("waypoints/cambridge-crlf.dat"))));
  // In file order and without the broken record. A short name is the upper-cased start of the
  // name, 8 characters long, with comma and blank counted: "Hill, North" gives "HILL, NO".
  QCOMPARE(names(catalog), (QStringList{"HOHE WAR", "HILL, NO", "PLAIN", QString::fromUtf8("GROSSE W")}));

  const Waypoint *hohe = catalog.getWaypointList().at(0);
  QCOMPARE(hohe->position.lat(), dm(51, 7.83));
  QCOMPARE(hohe->position.lon(), dm(14, 10.467));
  QCOMPARE(hohe->elevation, 500.0f);
  QCOMPARE(hohe->type, 5);
  QCOMPARE(hohe->description, QStringLiteral("Hohe Warte"));
  QCOMPARE(hohe->comment, QStringLiteral("Tower 123.5"));
  QCOMPARE(hohe->country, QStringLiteral("CH"));

  const Waypoint *hill = catalog.getWaypointList().at(1);
  QCOMPARE(hill->position.lat(), dm(51, 7.5));
  QCOMPARE(hill->position.lon(), dm(14, 10.5));
  // 499.872 m is 1640 ft at 0.3048 m each. The conversion is not exact in a float, hence the
  // tolerance.
  QVERIFY(qAbs(hill->elevation - 499.872f) < 0.001f);
  QCOMPARE(hill->type, 61);
  QCOMPARE(hill->description, QStringLiteral("Hill, North"));

  const Waypoint *plain = catalog.getWaypointList().at(2);
  // South and west are negative.
  QCOMPARE(plain->position.lat(), -dm(47, 0));
  QCOMPARE(plain->position.lon(), -dm(8, 30));
  QCOMPARE(plain->type, 44);
  QCOMPARE(catalog.getWaypointList().at(3)->comment, QStringLiteral("a \"quoted\" note"));
}

// In the rows with read false the remaining columns are fillers, as lines() stops after finding
// the catalogue empty.
void TestCambridgeDatFile::lines_data()
{
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<bool>("read");
  QTest::addColumn<int>("lat");
  QTest::addColumn<int>("type");
  QTest::addColumn<float>("elevation");
  QTest::addColumn<QString>("comment");

  const int lat = dm(51, 7.83);
  // An asterisk marks a comment at the start of a line, as in the line that lines() puts in front,
  // but not inside a name.
  QTest::newRow("asterisk later is a record") << QByteArray("1,51:07.830N,014:10.467E,500M,T,A*B,") << true << lat
                                              << 61 << 500.0f << "";
  // A position that does not read drops the line, never a nearby place.
  QTest::newRow("no colons") << QByteArray("1,5107.830N,01410.467E,500M,T,A") << true << lat << 61 << 500.0f << "";
  QTest::newRow("blank in the minutes") << QByteArray("1,51:07 000N,014:10.467E,,T,A") << false << 0 << 0 << 0.0f
                                        << "";
  QTest::newRow("no hemisphere") << QByteArray("1,51:07.8300,014:10.467E,,T,A") << false << 0 << 0 << 0.0f << "";
  // Without colons the digits are told apart by their places, so the longitude needs all three
  // digits of its degrees: 01410.467E is read, 1410.467E is dropped.
  QTest::newRow("no colon, longitude cut") << QByteArray("1,5107.830N,1410.467E,,T,A") << false << 0 << 0 << 0.0f
                                           << "";
  // The minutes need their three decimals; 07.8 is not taken as 07.800.
  QTest::newRow("short latitude") << QByteArray("1,51:07.8N,014:10.467E,,T,A") << false << 0 << 0 << 0.0f << "";
  QTest::newRow("lower-case unit") << QByteArray("1,51:07.830N,014:10.467E,500m,T,A") << true << lat << 61
                                   << 500.0f << "";
  // A number without a unit drops the line, whereas an empty elevation field, as in the attribute
  // rows below, reads as 0.
  QTest::newRow("no unit") << QByteArray("1,51:07.830N,014:10.467E,500,T,A") << false << 0 << 0 << 0.0f << "";
  QTest::newRow("elevation out of range") << QByteArray("1,51:07.830N,014:10.467E,99999M,T,A") << false << 0 << 0
                                          << 0.0f << "";
  // Number parsers may accept "nan", and every ordering comparison with NaN is false, so a check
  // that merely rejects values too low or too high would let it through.
  QTest::newRow("NaN elevation") << QByteArray("1,51:07.830N,014:10.467E,nanM,T,A") << false << 0 << 0 << 0.0f
                                 << "";
  // The letters count in either case and in any order, and the strongest decides: W alone gives
  // 44, T beats W (61), L beats both (15), and A beats L (5).
  QTest::newRow("attribute w") << QByteArray("1,51:07.830N,014:10.467E,,w,A") << true << lat << 44 << 0.0f << "";
  QTest::newRow("attribute tw") << QByteArray("1,51:07.830N,014:10.467E,,tw,A") << true << lat << 61 << 0.0f << "";
  QTest::newRow("attribute L: landable") << QByteArray("1,51:07.830N,014:10.467E,,L,A") << true << lat << 15 << 0.0f
                                         << "";
  QTest::newRow("attribute TLW: landable") << QByteArray("1,51:07.830N,014:10.467E,,tlw,A") << true << lat << 15
                                           << 0.0f << "";
  QTest::newRow("attribute AL: airfield") << QByteArray("1,51:07.830N,014:10.467E,,LA,A") << true << lat << 5 << 0.0f
                                          << "";
  // Attributes and name must not be empty, and a line needs at least six fields; the comment in
  // the seventh may be missing.
  QTest::newRow("no attributes") << QByteArray("1,51:07.830N,014:10.467E,,,A") << false << 0 << 0 << 0.0f << "";
  QTest::newRow("no name") << QByteArray("1,51:07.830N,014:10.467E,,T,,c") << false << 0 << 0 << 0.0f << "";
  QTest::newRow("five fields") << QByteArray("1,51:07.830N,014:10.467E,,T") << false << 0 << 0 << 0.0f << "";
  // The comment is trimmed, and what follows its field is ignored.
  QTest::newRow("seven fields") << QByteArray("1,51:07.830N,014:10.467E,,T,A, note ,x") << true << lat << 61
                                << 0.0f << "note";
  // Dropped, not carried over to 52:01.
  QTest::newRow("minutes of 61") << QByteArray("1,51:61.000N,014:10.467E,,T,A") << false << 0 << 0 << 0.0f << "";
  QTest::newRow("latitude beyond the pole") << QByteArray("1,91:07.830N,014:10.467E,,T,A") << false << 0 << 0
                                            << 0.0f << "";
}

// The short name is made of the name without the blanks around it, as the
// description is, so a written file reads back with the same short name.
void TestCambridgeDatFile::shortNameOfABlankedName()
{
  // The quotes keep the outer blanks in the field. Cutting to 8 characters before trimming would
  // leave " Hohe Wa" and so the short name "HOHE WA".
  QByteArray bytes = "1,51:07.830N,014:10.467E,500M,T,\" Hohe Warte \",\n";
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  WaypointCatalog catalog(QStringLiteral("blanks"));
  CambridgeDatFile::read(buffer, catalog);
  QCOMPARE(catalog.count(), 1);
  QCOMPARE(catalog.getWaypointList().first()->name, QStringLiteral("HOHE WAR"));
  QCOMPARE(catalog.getWaypointList().first()->description, QStringLiteral("Hohe Warte"));
}

void TestCambridgeDatFile::lines()
{
  QFETCH(QByteArray, line);
  QFETCH(bool, read);
  QFETCH(int, lat);
  QFETCH(int, type);
  QFETCH(float, elevation);
  QFETCH(QString, comment);

  // The indented comment comes first in all rows, so a count of 1 also shows that it was skipped
  // and did not end the reading.
  QByteArray bytes = "  * comment\n" + line + "\n";
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  WaypointCatalog catalog(QStringLiteral("lines"));
  CambridgeDatFile::read(buffer, catalog);
  QCOMPARE(catalog.count(), read ? 1 : 0);
  // The list is empty here, and first() must not be called on an empty list.
  if (!read)
    return;
  const Waypoint *wp = catalog.getWaypointList().first();
  QCOMPARE(wp->position.lat(), lat);
  QCOMPARE(wp->type, type);
  QCOMPARE(wp->elevation, elevation);
  QCOMPARE(wp->comment, comment);
}

void TestCambridgeDatFile::header()
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // With no waypoints the header is all that gets written.
  QVERIFY(CambridgeDatFile::write(buffer, {}, QStringLiteral("pilot")));
  const QList<QByteArray> lines = bytes.split('\n');
  QCOMPARE(lines.size(), 4); // three lines and the end of the last
  QCOMPARE(lines.at(0), QByteArray("*"));
  // Date and time change from run to run, so just their form is matched. The rest, the program
  // version included, has to match literally.
  QVERIFY(QRegularExpression(QStringLiteral(
            R"(^\* Winpilot/CAI File generated by Tevra 4\.9\.0 at \d{4}-\d\d-\d\d \d\d:\d\d:\d\d, Creator is pilot$)"))
            .match(QString::fromLatin1(lines.at(1)))
            .hasMatch());
  QCOMPARE(lines.at(2), QByteArray("*"));
}

void TestCambridgeDatFile::writtenRecord_data()
{
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("comment");
  QTest::addColumn<int>("lat");
  QTest::addColumn<bool>("feet");
  // A fragment looked for anywhere in the output, so a row gives just the part of the record it is
  // about.
  QTest::addColumn<QByteArray>("record");
  QTest::addColumn<int>("type");

  // "Hohe Warte F" is 12 characters. The comment ends before the ";", and its comma becomes "/",
  // since a comma separates fields: "a,b;c" is written as "a/b".
  QTest::newRow("name cut to 12, comment to its first ;")
    << "Hohe Warte Flugplatz" << "a,b;c" << dm(51, 7.83) << false
    << QByteArray("1,51:07.830N,014:10.467E,500M,A,Hohe Warte F,a/b\n") << 5;
  // The sign goes into the letter S, as the degrees are 0 and could not carry it. In feet, 500 /
  // 0.3048 is 1640.4, written as 1640F.
  QTest::newRow("no description: the name") << "" << "" << -dm(0, 30) << true
                                            << QByteArray("1,00:30.000S,014:10.467E,1640F,A,HOHE,\n") << 5;
  QTest::newRow("comma in the name is quoted") << "Hill, North" << "" << dm(51, 7.83) << false
                                               << QByteArray("M,A,\"Hill, North\",\n") << 5;
  // Types 10, 11 and 15 share the letter L, so the difference between them is lost in the file;
  // reading L gives 15.
  QTest::newRow("gliding site is landable") << "X" << "" << dm(51, 7.83) << false << QByteArray("500M,L,X,") << 10;
  QTest::newRow("ultralight site is landable") << "X" << "" << dm(51, 7.83) << false << QByteArray("500M,L,X,") << 11;
  QTest::newRow("outlanding is landable") << "X" << "" << dm(51, 7.83) << false << QByteArray("500M,L,X,") << 15;
  QTest::newRow("airport is an airfield") << "X" << "" << dm(51, 7.83) << false << QByteArray("500M,A,X,") << 2;
  QTest::newRow("turnpoint") << "X" << "" << dm(51, 7.83) << false << QByteArray("500M,T,X,") << 61;
  QTest::newRow("landmark") << "X" << "" << dm(51, 7.83) << false << QByteArray("500M,W,X,") << 44;
  // A degree is 600000 units, so 599996 are 59.9996 minutes. With three decimals that rounds to
  // 60.000, which must carry into the degrees and give 52:00.000 instead of 51:60.000.
  QTest::newRow("minutes rounding to 60 carry") << "X" << "" << 51 * 600000 + 599996 << false
                                                << QByteArray("1,52:00.000N,") << 5;
}

void TestCambridgeDatFile::writtenRecord()
{
  QFETCH(QString, description);
  QFETCH(QString, comment);
  QFETCH(int, lat);
  QFETCH(bool, feet);
  QFETCH(QByteArray, record);
  QFETCH(int, type);

  // Must be set before write(), which takes the unit of the elevation from it.
  Altitude::altitudeUnit = feet ? Altitude::Feet : Altitude::Meters;
  Waypoint wp(QStringLiteral("HOHE"), WGSPoint(lat, dm(14, 10.467)), type);
  wp.description = description;
  wp.comment = comment;
  wp.elevation = 500.0f;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The waypoint lives on the stack and is merely lent to write().
  QVERIFY(CambridgeDatFile::write(buffer, {&wp}, QString()));
  // On a mismatch the whole output is shown, since the fragment alone would not tell what was
  // written.
  QVERIFY2(bytes.contains(record), bytes.constData());
  // With an empty creator the header leaves that part out; header() checks the form with a name.
  QVERIFY(!bytes.contains("Creator is"));
}

void TestCambridgeDatFile::roundTrip_data()
{
  // Held: position to 1/1000 minute, elevation to the unit, airfield and
  // turnpoint types, a 12-character name field, the comment before its
  // first ";" with "," as "/". Not held: the short name (read back as the
  // first 8 characters of the name field), other types (landmarks),
  // country (the home site's), ICAO code, frequency, runways; see
  // CambridgeDatFile.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("nameRead");
  QTest::addColumn<QString>("descriptionRead");
  QTest::addColumn<int>("typeRead");

  // The file has a single name field, filled from the description, so the short name "EDXY" is
  // lost and "AIRFIELD" is made from the description.
  QTest::newRow("airfield") << "EDXY" << "Airfield" << 5 << "AIRFIELD" << "Airfield" << 5;
  // With no description the name is written in its place and comes back as both.
  QTest::newRow("turnpoint, no description") << "TP1" << "" << 61 << "TP1" << "TP1" << 61;
  // The cut to 12 characters counts the text itself, not the quoting around it: what remains is
  // Gliders, "Cl with its comma and its quote intact.
  QTest::newRow("gliding site as landable") << "GLD" << "Gliders, \"Club\"" << 10 << "GLIDERS," << "Gliders, \"Cl"
                                            << 15;
  QTest::newRow("outlanding") << "OUT" << "Field" << 15 << "FIELD" << "Field" << 15;
  QTest::newRow("airport as airfield") << "EDDM" << "Munich" << 1 << "MUNICH" << "Munich" << 5;
  QTest::newRow("landmark") << "MARK" << "Church" << 44 << "CHURCH" << "Church" << 44;
  // ISO 8859-15 has neither Ł nor ź, yet both must survive the file, and the short name must be
  // upper-cased correctly from them.
  QTest::newRow("beyond ISO 8859-15") << "LODZ" << QString::fromUtf8("Łódź") << 5 << QString::fromUtf8("ŁÓDŹ")
                                      << QString::fromUtf8("Łódź") << 5;
}

void TestCambridgeDatFile::roundTrip()
{
  QFETCH(QString, name);
  QFETCH(QString, description);
  QFETCH(int, type);
  QFETCH(QString, nameRead);
  QFETCH(QString, descriptionRead);
  QFETCH(int, typeRead);

  WaypointCatalog written(QStringLiteral("written"));
  // A southern and western position with three decimals in the minutes, which is all the file
  // holds, so the comparison below can be exact.
  Waypoint *wp = make(name, dm(-33, 12.345), dm(-70, 1.5), type, 812.0f, description);
  wp->comment = QStringLiteral("Tower 123.5, call");
  wp->country = QStringLiteral("AR");
  // wp is still used for the comparison below, so the catalogue it goes into has to live until
  // then.
  QVERIFY(written.insertWaypoint(wp));
  const QString path = dir.path() + QStringLiteral("/roundtrip.dat");
  QVERIFY(written.writeDat(path));

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readDatFile(path));
  QCOMPARE(read.count(), 1);
  const Waypoint *back = read.getWaypointList().first();
  QCOMPARE(back->name, nameRead);
  QCOMPARE(back->description, descriptionRead);
  QCOMPARE(back->type, typeRead);
  QCOMPARE(back->position, wp->position);
  // Exact, because 812 is a whole number of metres and init() has set metres as the unit.
  QCOMPARE(back->elevation, 812.0f);
  QCOMPARE(back->comment, QStringLiteral("Tower 123.5/ call"));
  // "AR" is not in the file; the waypoint gets the home site's country from init().
  QCOMPARE(back->country, QStringLiteral("CH"));
}

TEVRA_TEST_GUILESS_MAIN(TestCambridgeDatFile)
#include "tst_cambridgedatfile.moc"
