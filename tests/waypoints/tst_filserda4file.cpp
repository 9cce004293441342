#include "base/scripteduserinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/da4taskrecord.h"
#include "waypoints/da4waypointrecord.h"
#include "waypoints/filserda4file.h"
#include "waypoints/waypointcatalog.h"

#include <QTemporaryDir>

using namespace WaypointFixture;

class TestFilserDa4File : public QObject
{
  Q_OBJECT

private slots:
  void init();

  void emptyCatalogue();
  void sixHundredAtMost();
  void recordBytes();
  void readRecord_data();
  void readRecord();
  void tasksFollowTheirPoints();
  void lostTasksAreAsked_data();
  void lostTasksAreAsked();
  void roundTrip_data();
  void roundTrip();

private:
  QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

  QTemporaryDir dir;
  ScriptedUserInteraction *ui = nullptr;
};

namespace {

// A DA4 image whose waypoint records are the names given (airfields) and
// whose first task uses the given record indices.
QByteArray image(const QStringList &names, const QList<int> &task)
{
  QByteArray bytes(FilserDa4File::FileSize, '\0');
  for (int i = 0; i < names.size(); ++i) {
    DA4WaypointRecord record(bytes.data() + i * DA4WaypointRecord::Size);
    record.fromWaypoint(Waypoint(names.at(i), WGSPoint(i * 1000, i * 1000), 5));
  }
  DA4TaskRecord record(bytes.data() + FilserDa4File::TaskOffset);
  for (int p = 0; p < task.size(); ++p)
    record.setWaypoint(p, task.at(p));
  return bytes;
}

DA4TaskRecord firstTask(QByteArray &bytes)
{
  return DA4TaskRecord(bytes.data() + FilserDa4File::TaskOffset);
}

} // namespace

void TestFilserDa4File::init()
{
  ui = ScriptedUserInteraction::installNew();
}

void TestFilserDa4File::emptyCatalogue()
{
  WaypointCatalog catalog(QStringLiteral("empty"));
  QVERIFY(catalog.writeFilserDA4(path("empty.da4")));
  const QByteArray bytes = readFile(path("empty.da4"));
  QCOMPARE(bytes.size(), 28500);
  QCOMPARE(bytes.left(24800), QByteArray(24800, '\0'));
  QCOMPARE(bytes.mid(24800, 37), QByteArray(36, ' ') + QByteArray(1, '\0'));
  QCOMPARE(bytes.mid(24800 + 99 * 37), QByteArray(36, ' ') + QByteArray(1, '\0'));

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readFilserDA4(path("empty.da4")));
  QCOMPARE(read.count(), 0);
  QVERIFY(!read.readFilserDA4(path("missing.da4")));
  QVERIFY(ui->asked.isEmpty());
}

void TestFilserDa4File::sixHundredAtMost()
{
  WaypointCatalog catalog(QStringLiteral("many"));
  for (int i = 0; i < 600; ++i)
    QVERIFY(catalog.insertWaypoint(make(QStringLiteral("P%1").arg(i), i, i)));
  QVERIFY(catalog.writeFilserDA4(path("600.da4")));
  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readFilserDA4(path("600.da4")));
  QCOMPARE(read.count(), 600);

  QVERIFY(catalog.insertWaypoint(make(QStringLiteral("P600"), 1, 1)));
  const QByteArray before = readFile(path("600.da4"));
  QVERIFY(!catalog.writeFilserDA4(path("600.da4")));
  QCOMPARE(readFile(path("600.da4")), before);
  QCOMPARE(ui->asked.size(), 1);
  QCOMPARE(ui->asked.first().title, QStringLiteral("To much waypoints!"));
  QVERIFY(ui->asked.first().text.endsWith(QStringLiteral("Your file contains 601.")));
}

void TestFilserDa4File::recordBytes()
{
  Waypoint wp(QStringLiteral("abcde"), WGSPoint(units(48.5), units(-11.25)), 10);
  wp.elevation = 500.0f;
  wp.frequency = 123.5f;
  wp.runways.append(Runway(800.7f, 9, 27, RunwaySurface::Concrete, true, true, 0.0f));
  QByteArray bytes(DA4WaypointRecord::Size, '\x55');
  DA4WaypointRecord record(bytes.data());
  record.clear();
  record.fromWaypoint(wp);

  QCOMPARE(bytes.at(0), char(4)); // a gliding site has no kind of its own
  QCOMPARE(bytes.mid(1, 9), QByteArray("ABCDE   \0", 9));
  QCOMPARE(bytes.mid(12, 4), QByteArray("\x00\x00\x42\x42", 4)); // 48.5f little-endian
  QCOMPARE(bytes.mid(20, 2), QByteArray("\x06\x68", 2));         // 1640 ft
  QCOMPARE(bytes.mid(28, 2), QByteArray("\x03\x20", 2));         // 800 m
  QCOMPARE(bytes.at(30), char(9));
  QCOMPARE(bytes.at(31), 'C');
  QCOMPARE(bytes.at(32), 'I');
  QCOMPARE(bytes.mid(33, 3), QByteArray(3, '\0'));

  std::unique_ptr<Waypoint> back = record.toWaypoint();
  QCOMPARE(back->type, 44);
  QCOMPARE(back->name, QStringLiteral("ABCDE"));
  QCOMPARE(back->elevation, 500.0f);
  QCOMPARE(back->importance, short(3));
  QCOMPARE(back->comment, QStringLiteral("Imported from Filser"));
  QCOMPARE(back->position.lon(), units(-11.25));
}

void TestFilserDa4File::readRecord_data()
{
  QTest::addColumn<int>("kind");
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<int>("direction");
  QTest::addColumn<float>("latitude");
  QTest::addColumn<bool>("read");
  QTest::addColumn<int>("heading2");
  QTest::addColumn<bool>("open");

  QTest::newRow("9") << 2 << QByteArray("A") << 9 << 48.0f << true << 27 << true;
  QTest::newRow("27") << 2 << QByteArray("A") << 27 << 48.0f << true << 9 << true;
  QTest::newRow("18") << 2 << QByteArray("A") << 18 << 48.0f << true << 36 << true;
  QTest::newRow("0 closed") << 2 << QByteArray("A") << 0 << 48.0f << true << 18 << false;
  QTest::newRow("blank name skipped") << 2 << QByteArray("        ") << 9 << 48.0f << false << 0 << false;
  QTest::newRow("kind 5 skipped") << 5 << QByteArray("A") << 9 << 48.0f << false << 0 << false;
  QTest::newRow("NaN latitude skipped") << 2 << QByteArray("A") << 9 << float(qQNaN()) << false << 0 << false;
  QTest::newRow("latitude beyond the pole") << 2 << QByteArray("A") << 9 << 91.0f << false << 0 << false;
  QTest::newRow("ISO 8859-15 name") << 1 << QByteArray("M\xdcNCHEN") << 9 << 48.0f << true << 27 << true;
}

void TestFilserDa4File::readRecord()
{
  QFETCH(int, kind);
  QFETCH(QByteArray, name);
  QFETCH(int, direction);
  QFETCH(float, latitude);
  QFETCH(bool, read);
  QFETCH(int, heading2);
  QFETCH(bool, open);

  QByteArray bytes(DA4WaypointRecord::Size, '\0');
  bytes[0] = char(kind);
  bytes.replace(1, name.size(), name);
  DA4WaypointRecord record(bytes.data());
  record.setLatitude(latitude);
  bytes[30] = char(direction);
  QVERIFY(writeFile(path("record.da4"), bytes));

  WaypointCatalog catalog(QStringLiteral("record"));
  QVERIFY(catalog.readFilserDA4(path("record.da4"))); // shorter than an image: zeros after it
  QCOMPARE(catalog.count(), read ? 1 : 0);
  if (!read)
    return;
  const Waypoint *wp = catalog.getWaypointList().first();
  QCOMPARE(wp->name, name.startsWith('M') ? QString::fromUtf8("MÜNCHEN") : QString::fromLatin1(name));
  QCOMPARE(int(wp->runways.first().heading.first), direction);
  QCOMPARE(int(wp->runways.first().heading.second), heading2);
  QCOMPARE(wp->runways.first().isOpen, open);
  QVERIFY(!wp->runways.first().isBidirectional);
}

void TestFilserDa4File::tasksFollowTheirPoints()
{
  // The old file: A, B, C and a task C, A.
  QVERIFY(writeFile(path("tasks.da4"), image({"A", "B", "C"}, {2, 0})));

  WaypointCatalog catalog(QStringLiteral("tasks"));
  QVERIFY(catalog.readFilserDA4(path("tasks.da4")));
  QVERIFY(catalog.removeWaypoint(QStringLiteral("B")));
  QVERIFY(catalog.insertWaypoint(make("NEW", 5, 5)));
  QVERIFY(catalog.writeFilserDA4(path("tasks.da4")));
  QVERIFY(ui->asked.isEmpty());

  // Now A, C, NEW: the task points to C and A where they are now.
  QByteArray bytes = readFile(path("tasks.da4"));
  QCOMPARE(bytes.size(), FilserDa4File::FileSize);
  const DA4TaskRecord task = firstTask(bytes);
  QVERIFY(task.isUsed(0) && task.isUsed(1) && !task.isUsed(2));
  QCOMPARE(task.waypointIndex(0), 1);
  QCOMPARE(task.waypointIndex(1), 0);
}

void TestFilserDa4File::lostTasksAreAsked_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("written");
  QTest::newRow("no keeps the file") << int(QMessageBox::No) << false;
  QTest::newRow("yes writes without the task") << int(QMessageBox::Yes) << true;
}

void TestFilserDa4File::lostTasksAreAsked()
{
  QFETCH(int, answer);
  QFETCH(bool, written);

  const QByteArray old = image({"A", "B", "C"}, {1, 2});
  QVERIFY(writeFile(path("lost.da4"), old));
  WaypointCatalog catalog(QStringLiteral("lost"));
  QVERIFY(catalog.insertWaypoint(make("A", 1, 1)));
  QVERIFY(catalog.insertWaypoint(make("B", 1, 1)));

  ui->answers << QMessageBox::StandardButton(answer);
  QCOMPARE(catalog.writeFilserDA4(path("lost.da4")), written);
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY(ui->asked.first().text.contains(QStringLiteral("holds 1 task(s)")));
  QByteArray bytes = readFile(path("lost.da4"));
  if (!written) {
    QCOMPARE(bytes, old);
    return;
  }
  QVERIFY(firstTask(bytes).isEmpty());
  QCOMPARE(bytes.mid(FilserDa4File::TaskOffset, 3200), QByteArray(3200, '\0'));
}

void TestFilserDa4File::roundTrip_data()
{
  // Held: name (8 upper-case characters of ISO 8859-15), the types 44, 5
  // and 15, position in single precision, elevation to the foot,
  // frequency, first runway's length, heading and grass or concrete. Not
  // held: description, ICAO code, comment, country, importance, other
  // types (landmarks), second heading, other surfaces, width, flags; see
  // FilserDa4File.
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("nameRead");
  QTest::addColumn<int>("typeRead");

  QTest::newRow("airfield") << "Home" << 5 << "HOME" << 5;
  QTest::newRow("outlanding, long name") << "Outlanding12" << 15 << "OUTLANDI" << 15;
  QTest::newRow("landmark with umlaut") << QString::fromUtf8("Müllerhof") << 44 << QString::fromUtf8("MÜLLERHO")
                                        << 44;
  QTest::newRow("gliding site") << "Glide" << 10 << "GLIDE" << 44;
}

void TestFilserDa4File::roundTrip()
{
  QFETCH(QString, name);
  QFETCH(int, type);
  QFETCH(QString, nameRead);
  QFETCH(int, typeRead);

  WaypointCatalog written(QStringLiteral("written"));
  Waypoint *wp = make(name, -dm(33, 12.345), dm(151, 10.5), type, 1234.0f);
  wp->frequency = 122.475f;
  wp->runways.append(Runway(800.0f, 9, 27, RunwaySurface::Grass, true, true, 0.0f));
  QVERIFY(written.insertWaypoint(wp));
  QVERIFY(written.writeFilserDA4(path("roundtrip.da4")));

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readFilserDA4(path("roundtrip.da4")));
  QCOMPARE(read.count(), 1);
  const Waypoint *back = read.getWaypointList().first();
  QCOMPARE(back->name, nameRead);
  QCOMPARE(back->type, typeRead);
  QVERIFY(qAbs(back->position.lat() - wp->position.lat()) <= 3); // float degrees
  QVERIFY(qAbs(back->position.lon() - wp->position.lon()) <= 8);
  QCOMPARE(back->elevation, 1234.0f);
  QCOMPARE(back->frequency, 122.475f);
  QCOMPARE(back->runways.first().length, 800.0f);
  QCOMPARE(back->runways.first().surface, int(RunwaySurface::Grass));
}

TEVRA_TEST_GUILESS_MAIN(TestFilserDa4File)
#include "tst_filserda4file.moc"
