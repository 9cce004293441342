/*
 * Checks the reading and writing of waypoints as comma-separated text. Some tests call
 * FilserTxtFile directly on a buffer in memory to compare single lines; the others go through
 * WaypointCatalog and a real file, which also covers the path and state of the catalogue. Tables
 * of rows give the input and what is left of it after conversion, since the format holds fewer
 * types and surfaces than a Waypoint.
 */
#include "base/scripteduserinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/filsertxtfile.h"
#include "waypoints/waypointcatalog.h"

#include <QBuffer>
#include <QTemporaryDir>

using namespace WaypointFixture;

class TestFilserTxtFile : public QObject
{
  Q_OBJECT

private slots:
  void init();

  void realFile();
  void runwayDirection_data();
  void runwayDirection();
  void writtenLine_data();
  void writtenLine();
  void roundTrip_data();
  void roundTrip();
  void feet_data();
  void feet();

private:
  // Shared by all tests and rows; roundtrip.txt and feet.txt are written anew by each row.
  QTemporaryDir dir;
};

void TestFilserTxtFile::init()
{
  // The pointer is not kept, since no test here looks at the questions asked.
  ScriptedUserInteraction::installNew();
}

void TestFilserTxtFile::realFile()
{
  // UTF-8, CR LF, the header line, a quoted name with a comma, a line of
  // ten fields and one of five (skipped).
  const QString path = TestEnv::dataPath(QStringLiteral("waypoints/filser-utf8.txt"));
  WaypointCatalog catalog(QStringLiteral("txt"));
  QVERIFY(catalog.readFilserTXT(path));
  QCOMPARE(names(catalog), (QStringList{QString::fromUtf8("MÜNCHEN"), "FIELD, A", "TOWER"}));
  // Reading makes the text file the file of the catalogue and marks it as on disk. Writing does
  // not, see roundTrip().
  QCOMPARE(catalog.path, path);
  QVERIFY(catalog.onDisk);

  const Waypoint *munich = catalog.getWaypointList().at(0);
  QCOMPARE(munich->type, 5);
  QCOMPARE(munich->position.lat(), 29012280); // 48.3538 degrees
  QCOMPARE(munich->elevation, float(1486 * 0.3048));
  QCOMPARE(munich->frequency, 118.7f);
  QCOMPARE(munich->importance, short(1));
  QCOMPARE(munich->comment, QStringLiteral("Imported from ") + path);
  QCOMPARE(munich->runways.size(), 1);
  QCOMPARE(munich->runways.first().surface, int(RunwaySurface::Concrete));
  QCOMPARE(munich->runways.first().length, 4000.0f);

  const Waypoint *field = catalog.getWaypointList().at(1);
  QCOMPARE(field->type, 15);
  // 600000 units make a degree, so this is 34.5 degrees south and 58.25 degrees west.
  QCOMPARE(field->position, WGSPoint(-20700000, -34950000));
  QCOMPARE(catalog.getWaypointList().at(2)->type, 44); // MARKER
  QCOMPARE(catalog.getWaypointList().at(2)->runways.first().surface, 0);
}

void TestFilserTxtFile::runwayDirection_data()
{
  QTest::addColumn<QByteArray>("direction");
  QTest::addColumn<int>("heading1");
  QTest::addColumn<int>("heading2");
  QTest::addColumn<bool>("open");

  QTest::newRow("9") << QByteArray("9") << 9 << 27 << true;
  QTest::newRow("27") << QByteArray("27") << 27 << 9 << true;
  QTest::newRow("18") << QByteArray("18") << 18 << 36 << true;
  QTest::newRow("0 closed") << QByteArray("0") << 0 << 18 << false;
  // A number beyond 36 is no direction and is treated like 0: a closed runway with the headings 0
  // and 18.
  QTest::newRow("beyond 36 is none") << QByteArray("99") << 0 << 18 << false;
}

void TestFilserTxtFile::runwayDirection()
{
  QFETCH(QByteArray, direction);
  QFETCH(int, heading1);
  QFETCH(int, heading2);
  QFETCH(bool, open);
  // There is no header in front, so the reader must not drop the first line unseen. The direction
  // is the ninth field, counting the empty one at the start.
  QByteArray bytes = ",A,TP,48,11,0,0,800," + direction + ",G,3,I,,,\n";
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  WaypointCatalog catalog(QStringLiteral("rwy"));
  WaypointCatalog::ReadReport report;
  FilserTxtFile::read(buffer, QStringLiteral("f.txt"), catalog, report);
  QCOMPARE(catalog.count(), 1);
  const Runway &rw = catalog.getWaypointList().first()->runways.first();
  QCOMPARE(int(rw.heading.first), heading1);
  QCOMPARE(int(rw.heading.second), heading2);
  QCOMPARE(rw.isOpen, open);
  QCOMPARE(rw.surface, int(RunwaySurface::Grass));
}

void TestFilserTxtFile::writtenLine_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("type");
  QTest::addColumn<float>("frequency");
  QTest::addColumn<bool>("runway");
  QTest::addColumn<QByteArray>("line");

  QTest::newRow("airfield") << "HOME" << 5 << 122.5f << true
                            << QByteArray(",HOME,APT,48.1235,11.5678,1640,122500,800,9,G,3,I,,,\n");
  // The float nearest to 122.475 is about 122.4749985, so cutting off after the multiplication
  // could give 122474. Without a runway, length and direction are 0 and the surface is U.
  QTest::newRow("122.475 to the nearest kHz") << "X" << 44 << 122.475f << false
                                              << QByteArray(",X,TP,48.1235,11.5678,1640,122475,0,0,U,3,I,,,\n");
  // Type 44 is written as TP and a type without a word of its own as MARKER; both are read back as
  // 44. The comma in the name forces the quotes.
  QTest::newRow("other type, comma in the name") << "A,B" << 10 << 0.0f << false
                                                 << QByteArray(",\"A,B\",MARKER,48.1235,11.5678,1640,0,0,0,U,3,I,,,\n");
}

void TestFilserTxtFile::writtenLine()
{
  QFETCH(QString, name);
  QFETCH(int, type);
  QFETCH(float, frequency);
  QFETCH(bool, runway);
  QFETCH(QByteArray, line);

  Waypoint wp(name, WGSPoint(units(48.1235), units(11.5678)), type);
  wp.elevation = 500.0f;
  wp.frequency = frequency;
  if (runway)
    wp.runways.append(Runway(800.9f, 9, 27, RunwaySurface::Grass, true, true, 0.0f));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Takes pointers to the waypoints, so wp has to live until the call returns.
  QVERIFY(FilserTxtFile::write(buffer, {&wp}));
  QCOMPARE(bytes, "*,TpName,Type,Latitude,Longitude,Altitude,Frequency,RWY,RWYdir,RWYtype,TCA,TC\n" + line);
}

void TestFilserTxtFile::roundTrip_data()
{
  // Held: name, the types 5, 15 and 44, position to the unit,
  // elevation to the foot, frequency to the kHz, first runway's length,
  // heading and grass or concrete. Not held: description, ICAO code,
  // comment, country, importance, other types (landmarks), second heading,
  // other surfaces, width; see FilserTxtFile.
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("typeRead");
  QTest::addColumn<int>("surface");
  QTest::addColumn<int>("surfaceRead");

  QTest::newRow("airfield, grass") << "HOME" << 5 << 5 << int(RunwaySurface::Grass) << int(RunwaySurface::Grass);
  QTest::newRow("outlanding, concrete") << "FIELD" << 15 << 15 << int(RunwaySurface::Concrete)
                                        << int(RunwaySurface::Concrete);
  // Only grass and concrete survive; asphalt comes back as 0.
  QTest::newRow("gliding site, asphalt") << "GLD" << 10 << 44 << int(RunwaySurface::Asphalt) << 0;
  // Quotes inside a quoted name have to be escaped on writing and restored on reading. Unlike a
  // DA4 name, the text keeps its case and full length.
  QTest::newRow("quoted name") << "Say \"Hi\", you" << 44 << 44 << 0 << 0;
  // Ł is not part of ISO 8859-15, so this name survives only if the file is written in UTF-8.
  QTest::newRow("beyond ISO 8859-15") << QString::fromUtf8("Łódź") << 5 << 5 << 0 << 0;
}

void TestFilserTxtFile::roundTrip()
{
  QFETCH(QString, name);
  QFETCH(int, type);
  QFETCH(int, typeRead);
  QFETCH(int, surface);
  QFETCH(int, surfaceRead);

  WaypointCatalog written(QStringLiteral("written"));
  // Odd numbers of units, which are no short decimal fractions of a degree. Six decimals are
  // enough to get them back: half a step of 0.000001 degree is 0.3 unit and still rounds to the
  // right one.
  Waypoint *wp = make(name, -(33 * 600000 + 123457), 151 * 600000 + 101237, type, 500.0f);
  wp->frequency = 122.475f;
  wp->runways.append(Runway(800.0f, 9, 27, surface, true, true, 0.0f));
  QVERIFY(written.insertWaypoint(wp));
  const QString path = dir.path() + QStringLiteral("/roundtrip.txt");
  QVERIFY(written.writeFilserTXT(path));
  // Writing the text leaves the catalogue marked as not on disk, so it counts as an export and not
  // as saving.
  QVERIFY(!written.onDisk);

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readFilserTXT(path));
  QCOMPARE(read.count(), 1);
  const Waypoint *back = read.getWaypointList().first();
  QCOMPARE(back->name, name);
  QCOMPARE(back->type, typeRead);
  // To the unit: 6 significant digits would move it by up to 30 m.
  QCOMPARE(back->position, wp->position);
  QCOMPARE(back->elevation, float(1640 * 0.3048));
  QCOMPARE(back->frequency, 122.475f);
  QCOMPARE(back->runways.first().surface, surfaceRead);
  QCOMPARE(back->runways.first().length, 800.0f);
  QCOMPARE(int(back->runways.first().heading.first), 9);
}

void TestFilserTxtFile::feet_data()
{
  QTest::addColumn<float>("metres");
  QTest::addColumn<int>("feet");
  QTest::newRow("1049 ft") << float(1049 * 0.3048) << 1049;
  QTest::newRow("500 m") << 500.0f << 1640;
  // 0.2 m are 0.66 ft; cutting off would give 0.
  QTest::newRow("up to the next foot") << 0.2f << 1;
  QTest::newRow("below the sea") << float(-1049 * 0.3048) << -1049;
}

void TestFilserTxtFile::feet()
{
  QFETCH(float, metres);
  QFETCH(int, feet);

  // Written to the nearest foot, read with the fraction of a metre.
  WaypointCatalog written(QStringLiteral("written"));
  QVERIFY(written.insertWaypoint(make("A", units(48.5), units(11.5), 5, metres)));
  const QString path = dir.path() + QStringLiteral("/feet.txt");
  QVERIFY(written.writeFilserTXT(path));
  QCOMPARE(readFile(path).split('\n').value(1).split(',').value(5), QByteArray::number(feet));
  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readFilserTXT(path));
  QCOMPARE(read.getWaypointList().value(0)->elevation, float(feet * 0.3048));
}

TEVRA_TEST_GUILESS_MAIN(TestFilserTxtFile)
#include "tst_filsertxtfile.moc"
