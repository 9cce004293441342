/*
 * Checks how waypoint catalogues are read from and written to DA4 files, byte by byte where the
 * layout matters. Free functions build whole file images in memory; the tests put them into a
 * temporary directory, read them into a WaypointCatalog, write the catalogue again and compare the
 * bytes or the waypoints read back. Records and tasks are reached through views laid over the byte
 * array, so a call on a view changes the image itself. The tests share the directory and the
 * scripted user interaction, which is renewed before every run so that its list of questions
 * starts empty.
 */
#include "base/scripteduserinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/da4taskrecord.h"
#include "waypoints/da4waypointrecord.h"
#include "waypoints/filserda4file.h"
#include "waypoints/waypointcatalog.h"

#include <QDir>
#include <QtEndian>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace WaypointFixture;

// Qt Test runs the private slots as tests. A slot whose name ends in _data is no test itself: it
// fills the table for the function of the same name, which then runs once per row and fetches its
// values by column name. A column renamed in one of the two has to be renamed in the other.
class TestFilserDa4File : public QObject
{
  Q_OBJECT

private slots:
  // Qt Test calls this before each test function and again before each row of a table, so
  // questions asked in one row are not counted in the next.
  void init();

  void emptyCatalogue();
  void sixHundredAtMost();
  void recordBytes_data();
  void recordBytes();
  void readRecord_data();
  void readRecord();
  void recordsOfARealFile();
  void realFileKeepsItsTasksOnSave();
  void sizeOfNeitherLayoutIsRefused_data();
  void sizeOfNeitherLayoutIsRefused();
  void badRecordsAreReported();
  void oldLayoutIsStillRead();
  void tasksKeepTheirPoints();
  void savedUnchangedIsTheFileRead_data();
  void savedUnchangedIsTheFileRead();
  void editedRecordChangesOnlyItsBytes_data();
  void editedRecordChangesOnlyItsBytes();
  void namesOfEightCharactersWithoutControls_data();
  void namesOfEightCharactersWithoutControls();
  void lostTasksAreAsked_data();
  void lostTasksAreAsked();
  void roundTrip_data();
  void roundTrip();
  void feet_data();
  void feet();

private:
  QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

  // Lives as long as the test object, so files stay between tests and between rows. A row that
  // uses the same file name has to overwrite or remove what the row before it left.
  QTemporaryDir dir;
  // Points to the interaction installed by the last init(); asked holds the questions put so far,
  // answers the replies queued for them.
  ScriptedUserInteraction *ui = nullptr;
};

namespace {

using Layout = DA4WaypointRecord::Layout;

// Two types are called Layout here: the enum of DA4WaypointRecord names the form of a single
// record, the structure of FilserDa4File holds the offsets and sizes of a whole file. This maps
// the first to the second, so that image() needs one parameter for both.
const FilserDa4File::Layout &sections(Layout layout)
{
  return layout == Layout::Packed ? FilserDa4File::Packed : FilserDa4File::Old;
}

// A DA4 file whose waypoint records are the names given (airfields), whose
// first task uses the given record indices and whose first block behind
// the tasks names it.
QByteArray image(const QStringList &names, const QList<int> &task, Layout layout = Layout::Packed)
{
  const FilserDa4File::Layout &at = sections(layout);
  // Zero bytes make every slot behind the given names an empty record of kind 0, and every task
  // behind the first an unused one.
  QByteArray bytes(at.fileSize, '\0');
  for (int i = 0; i < names.size(); ++i) {
    DA4WaypointRecord record(bytes.data() + i * at.recordSize, layout);
    // Each waypoint gets a position of its own, i * 1000 units north and east. A degree has 600000
    // units, so record 1 lies at about 0.00167 degrees.
    record.fromWaypoint(Waypoint(names.at(i), WGSPoint(i * 1000, i * 1000), 5));
  }
  DA4TaskRecord record(bytes.data() + at.taskOffset);
  for (int p = 0; p < task.size(); ++p)
    record.setWaypoint(p, task.at(p));
  // All blocks are blank first, 36 spaces and a zero byte, then the first one gets its name. Both
  // replacements put in as many bytes as they take out; a longer text would shift everything
  // behind it and change the file size.
  for (int b = 0; b < FilserDa4File::MaxTasks; ++b)
    bytes.replace(at.blockOffset + b * 37, 37, QByteArray(36, ' ') + QByteArray(1, '\0'));
  bytes.replace(at.blockOffset, 9, "TASK ONE ");
  return bytes;
}

// Takes the array by reference and not as const, because the view returned points into its buffer.
// The array has to outlive the view and must not be resized while the view is in use. The offset
// is that of the packed layout, so an old image has to be saved again before its task can be
// looked at here.
DA4TaskRecord firstTask(QByteArray &bytes)
{
  return DA4TaskRecord(bytes.data() + FilserDa4File::Packed.taskOffset);
}

// Three records of a file written by a recorder's own program, then empty
// records, empty tasks and blank blocks.
QByteArray realFile()
{
  // Each string is one packed record of 31 bytes, written in hexadecimal.
  const char *records[] = {
    "01 41 41 43 48 45 4e 20 20 00 b4 41 4b 42 db 1f c6 40 02 6c 00 00 00 00 00 00 00 47 49 00 00",
    "01 41 43 48 4e 52 50 20 20 00 b8 1e 4b 42 ea 72 c3 40 01 f6 00 00 00 00 00 00 00 47 49 00 00",
    "01 41 4c 52 54 43 48 20 20 00 92 5f 4a 42 70 3d fe 40 06 09 99 19 f6 42 00 00 04 47 49 00 00"};
  QByteArray file;
  for (const char *record : records)
    file += QByteArray::fromHex(QByteArray(record).replace(' ', ""));
  // Fills the remaining record slots and all tasks with zeros: three records take 93 bytes, so
  // 21707 zeros follow up to offset 21800, where the blocks begin.
  file.append(FilserDa4File::Packed.blockOffset - file.size(), '\0');
  for (int b = 0; b < FilserDa4File::MaxTasks; ++b)
    file += QByteArray(36, ' ') + QByteArray(1, '\0');
  return file;
}

constexpr int RecordSize = DA4WaypointRecord::Size;

// A packed record as a recorder's program writes one; marker is its byte 28.
QByteArray record(const QByteArray &name, float latitude, float longitude, qint16 feet, char kind, char marker,
                  int direction = 0, char surface = 'G')
{
  QByteArray bytes(RecordSize, '\0');
  // The view and the direct writes below work on the same buffer. That holds as long as bytes is
  // neither copied nor resized in between, since a copy would make the next write detach to a new
  // buffer.
  DA4WaypointRecord view(bytes.data());
  view.setName(QString::fromLatin1(name));
  view.setLatitude(latitude);
  view.setLongitude(longitude);
  view.setElevation(feet);
  view.setRunwayDirection(direction);
  // Kind, surface and marker are set as raw bytes, so that a test can choose values which
  // fromWaypoint() would not write, such as a marker of 0. Frequency and runway length stay zero.
  bytes[0] = kind;
  bytes[27] = surface;
  bytes[28] = marker;
  return bytes;
}

// leftJustified() pads but does not cut: a name of more than 36 characters would give a block
// longer than 37 bytes and move the blocks behind it.
QByteArray block(const QByteArray &name)
{
  return name.leftJustified(FilserDa4File::BlockSize - 1, ' ') + QByteArray(1, '\0');
}

// The points are record slots counted from 0, not positions in the list of waypoints read. The two
// differ as soon as there is an empty slot before the record.
void setTask(QByteArray &file, int slot, const QList<int> &points)
{
  DA4TaskRecord task(file.data() + FilserDa4File::Packed.taskOffset + slot * DA4TaskRecord::Size);
  for (int p = 0; p < points.size(); ++p)
    task.setWaypoint(p, points.at(p));
}

// As the recorder's own program leaves a file: records at slots 0-2 and 7
// (marker "I"), empty slots of leftover bytes, tasks in slots 1 and 4 with
// their names in their blocks, the unused blocks zero.
QByteArray recorderFile()
{
  QByteArray file = realFile();
  file.replace(FilserDa4File::Packed.blockOffset, FilserDa4File::MaxTasks * FilserDa4File::BlockSize,
               QByteArray(FilserDa4File::MaxTasks * FilserDa4File::BlockSize, '\0'));
  // Three sorts of unused slot take turns: slot 3 is all 0xff, slot 4 has kind 0 with an old name,
  // slot 5 a valid kind with a blank name. Each sort is 31 bytes long, and none may be read as a
  // waypoint, reported as damaged or tidied up on saving.
  for (int i = 3; i < FilserDa4File::MaxWaypoints; ++i) {
    QByteArray empty(RecordSize, '\xff');
    if (i % 3 == 1)
      empty = QByteArray(1, '\0') + QByteArray("OLDNAME ") + QByteArray(RecordSize - 9, '\x12'); // kind 0
    else if (i % 3 == 2)
      empty = QByteArray(1, '\2') + QByteArray(8, ' ') + QByteArray(RecordSize - 9, '\0'); // blank name
    file.replace(i * RecordSize, RecordSize, empty);
  }
  // Has to come after the loop, which fills slot 7 as well. WASSERK is the fourth waypoint of the
  // file but sits in slot 7, so the task {7, 1, 2} goes wrong if a slot is taken for a list
  // position.
  file.replace(7 * RecordSize, RecordSize, record("WASSERK", 50.4567891f, 7.1234567f, 1201, 3, 'I', 27, 'C'));
  setTask(file, 1, {2, 0});
  setTask(file, 4, {7, 1, 2});
  // The name of a task stands in the block with the same number as the task, here 1 and 4.
  file.replace(FilserDa4File::Packed.blockOffset + 1 * FilserDa4File::BlockSize, FilserDa4File::BlockSize,
               block("EIFEL"));
  file.replace(FilserDa4File::Packed.blockOffset + 4 * FilserDa4File::BlockSize, FilserDa4File::BlockSize,
               block("RHEIN RUNDE"));
  return file;
}

// As another program leaves one: the marker byte 0, positions of floats
// that are no whole 1/600000 degree, no tasks, blank blocks.
QByteArray markerZeroFile()
{
  QByteArray file(FilserDa4File::Packed.blockOffset, '\0');
  const float longitudes[] = {6.1913909f, 6.1077799f, 7.9449997f, 13.4050002f, 8.5416670f};
  const char *const names[] = {"AACHEN", "ACHNRP", "ALRTCH", "BERLIN", "ZUERICH"};
  // The fields vary with i so that a mix-up of records shows. For i = 2 this gives ALRTCH with 314
  // ft, kind 3, direction 8 and surface U.
  for (int i = 0; i < 5; ++i)
    file.replace(i * RecordSize, RecordSize,
                 record(names[i], 50.8141632f - float(i) * 0.3f, longitudes[i], qint16(300 + 7 * i), char(1 + i % 3),
                        '\0', i * 4, i % 2 ? 'G' : 'U'));
  for (int b = 0; b < FilserDa4File::MaxTasks; ++b)
    file += block(QByteArray());
  return file;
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
  // 600 records of 31 bytes make 18600, the tasks 3200 more, which is offset 21800; 100 blocks of
  // 37 bytes end the file at 25500.
  QCOMPARE(bytes.size(), 25500);
  QCOMPARE(bytes.left(21800), QByteArray(21800, '\0'));
  QCOMPARE(bytes.mid(21800, 37), QByteArray(36, ' ') + QByteArray(1, '\0'));
  // Without a length, mid() runs to the end of the file, so this also proves that nothing follows
  // the last block.
  QCOMPARE(bytes.mid(21800 + 99 * 37), QByteArray(36, ' ') + QByteArray(1, '\0'));

  // A file that holds no waypoint reads as such, without a word.
  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readFilserDA4(path("empty.da4")));
  QCOMPARE(read.count(), 0);
  QVERIFY(ui->asked.isEmpty());
}

void TestFilserDa4File::sixHundredAtMost()
{
  // P0 to P599 fit into the eight characters of a name, so they stay distinct in the file.
  WaypointCatalog catalog(QStringLiteral("many"));
  for (int i = 0; i < 600; ++i)
    QVERIFY(catalog.insertWaypoint(make(QStringLiteral("P%1").arg(i), i, i)));
  QVERIFY(catalog.writeFilserDA4(path("600.da4")));
  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readFilserDA4(path("600.da4")));
  QCOMPARE(read.count(), 600);

  QVERIFY(catalog.insertWaypoint(make(QStringLiteral("P600"), 1, 1)));
  // The 601st waypoint must be refused before the target is touched: the good file of 600 has to
  // survive the failed write byte for byte.
  const QByteArray before = readFile(path("600.da4"));
  QVERIFY(!catalog.writeFilserDA4(path("600.da4")));
  QCOMPARE(readFile(path("600.da4")), before);
  QCOMPARE(ui->asked.size(), 1);
  QCOMPARE(ui->asked.first().title, QStringLiteral("To much waypoints!"));
  QVERIFY(ui->asked.first().text.endsWith(QStringLiteral("Your file contains 601.")));
}

void TestFilserDa4File::recordBytes_data()
{
  QTest::addColumn<int>("layout");
  QTest::addColumn<int>("latitude"); // offset; the fields behind it follow as in the record
  QTest::addColumn<int>("elevation");
  QTest::addColumn<int>("frequency");
  QTest::addColumn<int>("length");

  // The old layout has two more bytes in front of the latitude and two more in front of the
  // frequency, so its floats start at multiples of four. The packed one has no such gaps.
  QTest::newRow("packed") << int(Layout::Packed) << 10 << 18 << 20 << 24;
  QTest::newRow("old") << int(Layout::Old) << 12 << 20 << 24 << 28;
}

void TestFilserDa4File::recordBytes()
{
  QFETCH(int, layout);
  QFETCH(int, latitude);
  QFETCH(int, elevation);
  QFETCH(int, frequency);
  QFETCH(int, length);

  Waypoint wp(QStringLiteral("abcde"), WGSPoint(units(48.5), units(-11.25)), 10);
  wp.elevation = 500.0f;
  wp.frequency = 123.5f;
  wp.runways.append(Runway(800.7f, 9, 27, RunwaySurface::Concrete, true, true, 0.0f));
  // One byte more than the record, filled with 0x55, shows a write past its end. The filling also
  // shows bytes that clear() leaves out, since without zeroing they would still read 0x55.
  const int size = DA4WaypointRecord::sizeOf(Layout(layout));
  QByteArray bytes(size + 1, '\x55');
  DA4WaypointRecord record(bytes.data(), Layout(layout));
  record.clear();
  record.fromWaypoint(wp);

  QCOMPARE(bytes.at(0), char(4)); // a gliding site has no kind of its own
  // The lengths are given because these literals hold zero bytes; without them the array would end
  // at the first one.
  QCOMPARE(bytes.mid(1, 9), QByteArray("ABCDE   \0", 9));
  QCOMPARE(bytes.mid(latitude, 4), QByteArray("\x00\x00\x42\x42", 4)); // 48.5f little-endian
  // Whole numbers are stored high byte first, floats low byte first. 500 m is 1640.42 ft, rounded
  // to 1640 = 0x0668.
  QCOMPARE(bytes.mid(elevation, 2), QByteArray("\x06\x68", 2));        // 1640 ft
  QCOMPARE(bytes.mid(frequency, 4), QByteArray("\x00\x00\xf7\x42", 4)); // 123.5f
  // The length is cut to whole metres, not rounded: 800.7 becomes 800 = 0x0320.
  QCOMPARE(bytes.mid(length, 2), QByteArray("\x03\x20", 2));           // 800 m
  QCOMPARE(bytes.at(length + 2), char(9));
  QCOMPARE(bytes.at(length + 3), 'C');
  QCOMPARE(bytes.at(length + 4), 'I');
  // Two bytes are left here in the packed record (29 and 30) and three in the old one (33 to 35);
  // they have to be zero.
  QCOMPARE(bytes.mid(length + 5, size - length - 5), QByteArray(size - length - 5, '\0'));
  QCOMPARE(bytes.at(size), '\x55'); // nothing beyond the record

  std::unique_ptr<Waypoint> back = record.toWaypoint();
  QCOMPARE(back->type, 44);
  QCOMPARE(back->name, QStringLiteral("ABCDE"));
  // The type and height lose detail on the way: 10 comes back as 44, and 500 m as 1640 ft =
  // 499.872 m. The longitude -11.25 can be held exactly by a float and so returns without any
  // difference.
  QCOMPARE(back->elevation, float(1640 * 0.3048));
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

  // The record holds one direction in tens of degrees; the other end is 18 away. 9 gives 27, 27
  // gives 9, and 18 gives 36 rather than 0. Direction 0 means a closed runway, with 18 as its
  // second heading.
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

  // An image without names, so that slot 0 is the only one that can hold a waypoint and the count
  // is 0 or 1.
  QByteArray bytes = image({}, {});
  bytes[0] = char(kind);
  bytes.replace(1, name.size(), name);
  DA4WaypointRecord record(bytes.data());
  record.setLatitude(latitude);
  bytes[26] = char(direction);
  QVERIFY(writeFile(path("record.da4"), bytes));

  WaypointCatalog catalog(QStringLiteral("record"));
  // Reading succeeds even if the only record is skipped; a record that can't be used does not make
  // the file unreadable.
  QVERIFY(catalog.readFilserDA4(path("record.da4")));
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

void TestFilserDa4File::recordsOfARealFile()
{
  QVERIFY(writeFile(path("real.da4"), realFile()));
  WaypointCatalog catalog(QStringLiteral("real"));
  QVERIFY(catalog.readFilserDA4(path("real.da4")));
  QVERIFY(ui->asked.isEmpty());
  QCOMPARE(names(catalog), (QStringList{"AACHEN", "ACHNRP", "ALRTCH"}));

  struct Expected
  {
    double latitude;
    double longitude;
    int feet;
    float frequency;
    int direction;
  };
  const Expected expected[] = {{50.81416, 6.19139, 620, 0.0f, 0},
                               {50.78000, 6.10778, 502, 0.0f, 0},
                               {50.59333, 7.94500, 1545, 123.05f, 4}};
  for (int i = 0; i < 3; ++i) {
    const Waypoint *wp = catalog.getWaypointList().at(i);
    // 6 units are 0.00001 degree. The expected values are rounded to five decimals, which alone
    // can be off by 3 units, and the rest allows for the precision of a float.
    QVERIFY2(qAbs(wp->position.lat() - units(expected[i].latitude)) <= 6, qPrintable(wp->name));
    QVERIFY2(qAbs(wp->position.lon() - units(expected[i].longitude)) <= 6, qPrintable(wp->name));
    QCOMPARE(wp->elevation, float(expected[i].feet * 0.3048));
    QCOMPARE(wp->frequency, expected[i].frequency);
    QCOMPARE(int(wp->runways.first().heading.first), expected[i].direction);
    QCOMPARE(wp->runways.first().surface, int(RunwaySurface::Grass));
  }
}

void TestFilserDa4File::realFileKeepsItsTasksOnSave()
{
  // A task ALRTCH, AACHEN with its name in the block behind the tasks.
  QByteArray file = realFile();
  // The temporary view writes straight into file, so nothing has to be stored back.
  DA4TaskRecord(file.data() + FilserDa4File::Packed.taskOffset).setWaypoint(0, 2);
  DA4TaskRecord(file.data() + FilserDa4File::Packed.taskOffset).setWaypoint(1, 0);
  file.replace(FilserDa4File::Packed.blockOffset, 6, "EIFEL ");
  QVERIFY(writeFile(path("real.da4"), file));

  WaypointCatalog catalog(QStringLiteral("real"));
  QVERIFY(catalog.readFilserDA4(path("real.da4")));
  QVERIFY(catalog.insertWaypoint(make("NEW", units(50.5), units(7.5), 15, 300.0f)));
  // save() is given no path and writes to the file the catalogue was read from, which is why the
  // same path is read again below.
  QVERIFY(catalog.save(false));
  QVERIFY(ui->asked.isEmpty());

  QByteArray bytes = readFile(path("real.da4"));
  QCOMPARE(bytes.size(), 25500);
  // The records of the recorder's program as they were; the positions to
  // the unit of a catalogue, which is coarser than a float near 0 degrees.
  for (int i = 0; i < 3; ++i) {
    // Bytes 0 to 9 are kind and name, 18 to 30 everything from the elevation on. Left out are
    // bytes 10 to 17, the two floats of the position.
    QCOMPARE(bytes.mid(i * 31, 10), file.mid(i * 31, 10));
    QCOMPARE(bytes.mid(i * 31 + 18, 13), file.mid(i * 31 + 18, 13));
  }
  QCOMPARE(bytes.mid(FilserDa4File::Packed.taskOffset, 3200), file.mid(FilserDa4File::Packed.taskOffset, 3200));
  QCOMPARE(bytes.mid(FilserDa4File::Packed.blockOffset), file.mid(FilserDa4File::Packed.blockOffset));
  WaypointCatalog again(QStringLiteral("again"));
  QVERIFY(again.readFilserDA4(path("real.da4")));
  QCOMPARE(names(again), (QStringList{"AACHEN", "ACHNRP", "ALRTCH", "NEW"}));
  for (int i = 0; i < 3; ++i)
    QCOMPARE(again.getWaypointList().at(i)->position, catalog.getWaypointList().at(i)->position);
}

void TestFilserDa4File::sizeOfNeitherLayoutIsRefused_data()
{
  // "missing" and "dir" are not written as content but tell the test to create no file, or a
  // folder in its place.
  QTest::addColumn<QByteArray>("content"); // "dir": a folder of that name
  QTest::addColumn<QString>("message");

  const QByteArray file = realFile();
  QTest::newRow("one byte short") << file.left(25499) << "it is 25499 bytes long, a DA4 file is 25500.";
  QTest::newRow("one byte more") << file + '\0' << "it is 25501 bytes long, a DA4 file is 25500.";
  // 24800 is the old size of 28500 less the 3700 bytes of the blocks.
  QTest::newRow("the old image without its blocks")
    << QByteArray(24800, '\0') << "it is 24800 bytes long, a DA4 file is 25500.";
  QTest::newRow("one record") << file.left(31) << "it is 31 bytes long, a DA4 file is 25500.";
  QTest::newRow("empty") << QByteArray() << "is empty!";
  QTest::newRow("missing") << QByteArray("missing") << "does not exist!";
  QTest::newRow("a folder") << QByteArray("dir") << "is not readable!";
}

void TestFilserDa4File::sizeOfNeitherLayoutIsRefused()
{
  QFETCH(QByteArray, content);
  QFETCH(QString, message);

  const QString file = path("refused.da4");
  // The rows share one path, and the row before may have left a file or a folder there.
  // QFile::remove() doesn't delete a folder, so both calls are needed.
  QFile::remove(file);
  QDir(file).removeRecursively();
  if (content == "dir")
    QVERIFY(QDir().mkpath(file));
  else if (content != "missing")
    QVERIFY(writeFile(file, content));

  WaypointCatalog catalog(QStringLiteral("refused"));
  QVERIFY(!catalog.readFilserDA4(file));
  QCOMPARE(catalog.count(), 0);
  // A refused file must not count as the file of this catalogue.
  QVERIFY(!catalog.onDisk);
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY2(ui->asked.first().text.contains(message), qPrintable(ui->asked.first().text));
}

void TestFilserDa4File::badRecordsAreReported()
{
  QByteArray file = realFile();
  // Offsets 31 and 62 are the records in slots 1 and 2. One gets a latitude that is no number, the
  // other a longitude beyond 180 degrees.
  DA4WaypointRecord(file.data() + 31).setLatitude(float(qQNaN()));
  DA4WaypointRecord(file.data() + 62).setLongitude(181.0f);
  QVERIFY(writeFile(path("bad.da4"), file));
  WaypointCatalog catalog(QStringLiteral("bad"));
  QVERIFY(catalog.readFilserDA4(path("bad.da4")));
  QCOMPARE(names(catalog), QStringList{"AACHEN"});
  // Both damaged records go into a single message with their number, and the good record is still
  // read.
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY(ui->asked.first().text.contains(QStringLiteral("2 waypoint record(s) could not be read")));
  QVERIFY(ui->asked.first().text.contains(QStringLiteral("would lose them")));
}

void TestFilserDa4File::oldLayoutIsStillRead()
{
  // As Tevra wrote it before: 36-byte records, 28500 bytes, a task B, A.
  QVERIFY(writeFile(path("old.da4"), image({"A", "B"}, {1, 0}, Layout::Old)));
  WaypointCatalog catalog(QStringLiteral("old"));
  QVERIFY(catalog.readFilserDA4(path("old.da4")));
  QVERIFY(ui->asked.isEmpty());
  QCOMPARE(names(catalog), (QStringList{"A", "B"}));
  QCOMPARE(catalog.getWaypointList().at(1)->position, WGSPoint(1000, 1000));

  // Saved again it is packed, with its task.
  QVERIFY(catalog.save(false));
  QByteArray bytes = readFile(path("old.da4"));
  QCOMPARE(bytes.size(), 25500);
  // The offsets of the packed layout hold here because save() has converted the file. The record
  // size fell from 36 to 31 bytes, but the slots stayed, so the task still reads 1, 0.
  const DA4TaskRecord task = firstTask(bytes);
  QVERIFY(task.isUsed(0) && task.isUsed(1) && !task.isUsed(2));
  QCOMPARE(task.waypointIndex(0), 1);
  QCOMPARE(task.waypointIndex(1), 0);
  QVERIFY(bytes.mid(FilserDa4File::Packed.blockOffset).startsWith("TASK ONE "));
}

void TestFilserDa4File::tasksKeepTheirPoints()
{
  // The old file: A, B, C and a task C, A.
  QVERIFY(writeFile(path("tasks.da4"), image({"A", "B", "C"}, {2, 0})));

  WaypointCatalog catalog(QStringLiteral("tasks"));
  QVERIFY(catalog.readFilserDA4(path("tasks.da4")));
  // If the gap left by B were closed, C would move to slot 1 and index 2 of the task would mean
  // NEW. So slot 1 is written as zeros and NEW goes to slot 3.
  QVERIFY(catalog.removeWaypoint(QStringLiteral("B")));
  QVERIFY(catalog.insertWaypoint(make("NEW", 5, 5)));
  QVERIFY(catalog.writeFilserDA4(path("tasks.da4")));
  QVERIFY(ui->asked.isEmpty());

  // A and C stay in their slots, B's is empty, NEW follows C: the task is
  // as it was.
  QByteArray bytes = readFile(path("tasks.da4"));
  QCOMPARE(bytes.size(), FilserDa4File::FileSize);
  QCOMPARE(bytes.mid(RecordSize, RecordSize), QByteArray(RecordSize, '\0'));
  const DA4TaskRecord task = firstTask(bytes);
  QVERIFY(task.isUsed(0) && task.isUsed(1) && !task.isUsed(2));
  QCOMPARE(task.waypointIndex(0), 2);
  QCOMPARE(task.waypointIndex(1), 0);
  QVERIFY(bytes.mid(FilserDa4File::Packed.blockOffset).startsWith("TASK ONE "));
  WaypointCatalog again(QStringLiteral("again"));
  QVERIFY(again.readFilserDA4(path("tasks.da4")));
  QCOMPARE(names(again), (QStringList{"A", "C", "NEW"}));
}

void TestFilserDa4File::savedUnchangedIsTheFileRead_data()
{
  QTest::addColumn<QByteArray>("file");
  QTest::newRow("recorder's program: tasks in slots 1 and 4, empty slots") << recorderFile();
  QTest::newRow("other program: marker 0, odd floats") << markerZeroFile();
  QByteArray nameOfNine = markerZeroFile();
  // Byte 9 of the record in slot 1, normally the zero that ends the name. The reader stops after
  // eight characters anyway, and saving has to leave the X in place.
  nameOfNine[RecordSize + 9] = 'X'; // the ninth byte no end of the name
  QTest::newRow("a ninth name byte") << nameOfNine;
  QTest::newRow("written by Tevra") << image({"A", "B", "C"}, {2, 0});
}

void TestFilserDa4File::savedUnchangedIsTheFileRead()
{
  QFETCH(QByteArray, file);
  QVERIFY(writeFile(path("same.da4"), file));
  WaypointCatalog catalog(QStringLiteral("same"));
  QVERIFY(catalog.load(path("same.da4")));
  // Guards the comparison below, which would also hold if nothing had been read and the file
  // simply left alone.
  QVERIFY(catalog.count() > 0);
  QVERIFY(catalog.save(false));
  QVERIFY(ui->asked.isEmpty());
  const QByteArray saved = readFile(path("same.da4"));
  QCOMPARE(saved.size(), file.size());
  // Compares in pieces of 31 bytes so that a failure names the offset. In front of the tasks each
  // piece is one record; behind that the pieces are just slices, the last one 18 bytes long.
  for (int at = 0; at < file.size(); at += RecordSize)
    QVERIFY2(saved.mid(at, RecordSize) == file.mid(at, RecordSize), qPrintable(QString::number(at)));
}

void TestFilserDa4File::editedRecordChangesOnlyItsBytes_data()
{
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("slot");
  QTest::addColumn<int>("from"); // the bytes of the record that change
  QTest::addColumn<int>("to");

  // Bytes 18 and 19 hold the elevation; to is the first byte behind the change.
  QTest::newRow("recorder's program") << recorderFile() << "WASSERK" << 7 << 18 << 20;
  QTest::newRow("other program") << markerZeroFile() << "ALRTCH" << 2 << 18 << 20;
}

void TestFilserDa4File::editedRecordChangesOnlyItsBytes()
{
  QFETCH(QByteArray, file);
  QFETCH(QString, name);
  QFETCH(int, slot);
  QFETCH(int, from);
  QFETCH(int, to);

  QVERIFY(writeFile(path("edited.da4"), file));
  WaypointCatalog catalog(QStringLiteral("edited"));
  QVERIFY(catalog.readFilserDA4(path("edited.da4")));
  Waypoint *edited = catalog.findWaypoint(name);
  QVERIFY(edited);
  // Changed directly in the waypoint, with no call that tells the catalogue. The writer has to
  // find out by itself which field differs from the record it read.
  edited->elevation = 1000.0f;
  QVERIFY(catalog.writeFilserDA4(path("edited.da4")));
  QVERIFY(ui->asked.isEmpty());

  const QByteArray saved = readFile(path("edited.da4"));
  QCOMPARE(saved.size(), file.size());
  const int start = slot * RecordSize;
  QCOMPARE(saved.left(start + from), file.left(start + from));
  QCOMPARE(saved.mid(start + to), file.mid(start + to));
  // 1000 m are 3280.84 ft, rounded to 3281.
  QCOMPARE(qFromBigEndian<qint16>(saved.constData() + start + from), qint16(3281)); // 1000 m
}

void TestFilserDa4File::namesOfEightCharactersWithoutControls_data()
{
  QTest::addColumn<QByteArray>("bytes"); // the 9 name bytes of the record
  QTest::addColumn<QString>("name");

  QTest::newRow("eight and a ninth byte") << QByteArray("ABCDEFGHI") << "ABCDEFGH";
  QTest::newRow("end before eight") << QByteArray("ABC\0DEFGH", 9) << "ABC";
  // The literal is split because a hexadecimal escape takes in all hex digits that follow: "\x01B"
  // would be a single character, and so would "\x7fD".
  QTest::newRow("C0 controls and DEL") << QByteArray("A\x01" "B\tC\x7f" "D\x1f\0", 9) << "ABCD";
  QTest::newRow("C1 control") << QByteArray("ZU\x85RICH \0", 9) << "ZURICH";
  // Byte 0xa6 is the letter Š in ISO 8859-15 but a broken bar in ISO 8859-1, so this row tells the
  // two apart, which an Ü would not.
  QTest::newRow("ISO 8859-15 letters stay") << QByteArray("\xa6IBENIK\0\0", 9) << QString::fromUtf8("ŠIBENIK");
}

void TestFilserDa4File::namesOfEightCharactersWithoutControls()
{
  QFETCH(QByteArray, bytes);
  QFETCH(QString, name);

  QByteArray file = markerZeroFile();
  file.replace(1, 9, bytes.left(9));
  QVERIFY(writeFile(path("names.da4"), file));
  WaypointCatalog catalog(QStringLiteral("names"));
  QVERIFY(catalog.readFilserDA4(path("names.da4")));
  QCOMPARE(catalog.getWaypointList().first()->name, name);

  // Written anew, the name is as read.
  QByteArray record(RecordSize, '\0');
  DA4WaypointRecord view(record.data());
  view.fromWaypoint(*catalog.getWaypointList().first());
  QCOMPARE(view.name(), name);
  // Controls are dropped on writing too, and the rest moves up. The shorter name has to overwrite
  // the earlier one completely, with spaces up to the eighth character and a zero behind.
  view.setName(QStringLiteral("a\u0001b\u009fc"));
  QCOMPARE(record.mid(1, 9), QByteArray("ABC     \0", 9));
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

  // The catalogue below is built anew and not read from this file, so it knows nothing of the task
  // in it. That is what makes the writer ask before it replaces the file.
  const QByteArray old = image({"A", "B", "C"}, {1, 2});
  QVERIFY(writeFile(path("lost.da4"), old));
  WaypointCatalog catalog(QStringLiteral("lost"));
  QVERIFY(catalog.insertWaypoint(make("A", 1, 1)));
  QVERIFY(catalog.insertWaypoint(make("B", 1, 1)));

  // The answer has to be queued before the write, which asks its question while it runs.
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
  // With Yes the task goes together with its name: the first block, which said TASK ONE, is blank
  // again.
  QCOMPARE(bytes.mid(FilserDa4File::Packed.taskOffset, 3200), QByteArray(3200, '\0'));
  QCOMPARE(bytes.mid(FilserDa4File::Packed.blockOffset, 37), QByteArray(36, ' ') + QByteArray(1, '\0'));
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
  // Cut by characters, not by UTF-8 bytes: the Ü is a single byte in the file, so MÜLLERHO fills
  // the eight places.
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
  // South and east, so that a lost sign or swapped coordinates show up.
  Waypoint *wp = make(name, -dm(33, 12.345), dm(151, 10.5), type, 1234.0f);
  wp->frequency = 122.475f;
  wp->runways.append(Runway(800.0f, 9, 27, RunwaySurface::Grass, true, true, 0.0f));
  QVERIFY(written.insertWaypoint(wp));
  QVERIFY(written.writeFilserDA4(path("roundtrip.da4")));
  QCOMPARE(QFileInfo(path("roundtrip.da4")).size(), 25500);

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readFilserDA4(path("roundtrip.da4")));
  QCOMPARE(read.count(), 1);
  const Waypoint *back = read.getWaypointList().first();
  QCOMPARE(back->name, nameRead);
  QCOMPARE(back->type, typeRead);
  // Near 33 degrees floats are about 2.3 units apart, near 151 degrees about 9.2. Rounding costs
  // at most half of that, 1.2 and 4.6 units, hence the wider limit for the longitude.
  QVERIFY(qAbs(back->position.lat() - wp->position.lat()) <= 3); // float degrees
  QVERIFY(qAbs(back->position.lon() - wp->position.lon()) <= 8);
  QCOMPARE(back->elevation, float(4049 * 0.3048)); // 1234 m to the foot
  QCOMPARE(back->frequency, 122.475f);
  QCOMPARE(back->runways.first().length, 800.0f);
  QCOMPARE(back->runways.first().surface, int(RunwaySurface::Grass));
}

void TestFilserDa4File::feet_data()
{
  QTest::addColumn<float>("metres");
  QTest::addColumn<int>("feet");
  // The float for 1049 ft in metres can lie slightly below the true value; cutting off instead of
  // rounding could then give 1048.
  QTest::newRow("1049 ft") << float(1049 * 0.3048) << 1049;
  QTest::newRow("500 m") << 500.0f << 1640;
  QTest::newRow("half a foot up") << float(0.5 * 0.3048) << 1;
  QTest::newRow("below the sea") << float(-1049 * 0.3048) << -1049;
}

void TestFilserDa4File::feet()
{
  QFETCH(float, metres);
  QFETCH(int, feet);

  // Written to the nearest foot, read with the fraction of a metre.
  WaypointCatalog written(QStringLiteral("written"));
  QVERIFY(written.insertWaypoint(make("A", units(48.5), units(11.5), 5, metres)));
  QVERIFY(written.writeFilserDA4(path("feet.da4")));
  // Offset 18 is the elevation of the record in slot 0, a signed number of 16 bits with the high
  // byte first, so heights below the sea keep their sign.
  QCOMPARE(qFromBigEndian<qint16>(readFile(path("feet.da4")).constData() + 18), qint16(feet));
  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readFilserDA4(path("feet.da4")));
  QCOMPARE(read.getWaypointList().value(0)->elevation, float(feet * 0.3048));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code made by
// moc has to be included here, behind the class; without it the meta-object is missing at link
// time.
TEVRA_TEST_GUILESS_MAIN(TestFilserDa4File)
#include "tst_filserda4file.moc"
