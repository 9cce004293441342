/*
 * Checks the binary waypoint format from both sides. The helpers text() and file() build files of
 * chosen versions value by value, independent of the writer, and readBinary() is then checked on
 * them: older layouts, foreign files and damaged records. The writer is checked against literal
 * bytes and by reading its output back. The temporary folder is shared by the tests, while init()
 * installs a new scripted user interaction before each, so the messages counted belong to the
 * running test alone.
 */
#include "base/scripteduserinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/waypointcatalog.h"

#include <QDataStream>
#include <QLoggingCategory>
#include <QTemporaryDir>

using namespace WaypointFixture;

class TestWaypointBinaryFile : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.files, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.files.debug=true"));
  }
  void init();

  void emptyCatalogue();
  void olderVersions_data();
  void olderVersions();
  void runwayBytes();
  void notOurFiles_data();
  void notOurFiles();
  void brokenRecords_data();
  void brokenRecords();
  void roundTrip();
  void loneSurrogateInAName();

private:
  QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

  QTemporaryDir dir;
  ScriptedUserInteraction *ui = nullptr;
};

namespace {

// Writes a string as its length in bytes, then its UTF-16 units, big-endian as is QDataStream's
// default: A becomes 00 00 00 02 00 41.
void text(QDataStream &out, const QString &value)
{
  out << quint32(value.size() * 2);
  for (const QChar c : value)
    out << quint16(c.unicode());
}

// A file of the version with one record per name, each at latitude 1000,
// longitude 2000, elevation 500, frequency 123.5, with one runway of 800 by
// 30 m, 09/27, grass, from version 104 on.
QByteArray file(quint16 version, const QStringList &names, bool withCount = true)
{
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setFloatingPointPrecision(QDataStream::DoublePrecision);
  // The header takes 11 bytes: 4 of magic, 1 for the kind, 2 of version and 4 of record count, or
  // 7 without the count. Tests that cut or join files rely on the 11.
  out << quint32(0x40545652) << qint8('P') << version;
  if (withCount)
    out << qint32(names.size());
  for (const QString &name : names) {
    text(out, name);
    text(out, QStringLiteral("Description"));
    text(out, QStringLiteral("EDXY"));
    out << qint8(5) << qint32(1000) << qint32(2000);
    if (version <= 102) {
      out << qint16(500) << double(123.5);
      // These four values end with version 103, where the third grows to a double. They make no
      // runway: olderVersions() expects none before version 104.
      out << quint8(1) << quint16(2) << quint16(3) << quint8(4);
    } else {
      out << double(500.0) << double(123.5);
      if (version == 103)
        out << quint8(1) << quint16(2) << double(3.0) << quint8(4);
    }
    text(out, QStringLiteral("Comment"));
    out << quint8(3);
    if (version >= 103)
      text(out, QStringLiteral("DE"));
    if (version >= 104) {
      out << quint8(1);
      if (version == 104)
        out << quint16(800) << quint16(30);
      else
        out << double(800.0) << double(30.0);
      // Both headings go out as one number: 0x091B gives the bytes 9 and 27. Surface, open and
      // bidirectional follow, so an entry takes 21 bytes with lengths as doubles and 9 in version
      // 104.
      out << quint16(0x091B) << quint8(1) << quint8(1) << quint8(1);
    }
  }
  return bytes;
}

} // namespace

void TestWaypointBinaryFile::init()
{
  ui = ScriptedUserInteraction::installNew();
}

void TestWaypointBinaryFile::emptyCatalogue()
{
  WaypointCatalog catalog(path("empty.pmw"));
  QVERIFY(catalog.writeBinary());
  // The explicit length 11 is needed since the literal holds zero bytes. 0x69 is version 105, the
  // one written.
  QCOMPARE(readFile(path("empty.pmw")), QByteArray("@TVRP\x00\x69\x00\x00\x00\x00", 11));

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readBinary(path("empty.pmw")));
  QCOMPARE(read.count(), 0);
  QVERIFY(read.onDisk);
  QCOMPARE(read.path, path("empty.pmw"));
}

void TestWaypointBinaryFile::olderVersions_data()
{
  QTest::addColumn<int>("version");
  QTest::addColumn<bool>("withCount");
  QTest::addColumn<bool>("runway");
  QTest::addColumn<QString>("country");

  // Without a count the reader has only the end of the file to stop at, and both records must
  // still come out.
  QTest::newRow("101 without count") << 101 << false << false << "";
  QTest::newRow("102") << 102 << true << false << "";
  QTest::newRow("103") << 103 << true << false << "DE";
  QTest::newRow("104, runway of 2-byte numbers") << 104 << true << true << "DE";
  QTest::newRow("105") << 105 << true << true << "DE";
  // A version number above 105 is written here, and has to be read, in the layout of 105.
  QTest::newRow("0xFFFF as 105") << 0xFFFF << true << true << "DE";
}

void TestWaypointBinaryFile::olderVersions()
{
  QFETCH(int, version);
  QFETCH(bool, withCount);
  QFETCH(bool, runway);
  QFETCH(QString, country);

  const QByteArray bytes = file(quint16(version), {"first", "second"}, withCount);
  QVERIFY(writeFile(path("old.pmw"), bytes));
  WaypointCatalog catalog(QStringLiteral("old"));
  QVERIFY(catalog.readBinary(path("old.pmw")));
  // Reading never rewrites the file, whatever its version.
  QCOMPARE(readFile(path("old.pmw")), bytes);

  // Names come back in upper case, though the file holds them in lower case.
  QCOMPARE(names(catalog), (QStringList{"FIRST", "SECOND"}));
  const Waypoint *wp = catalog.getWaypointList().first();
  QCOMPARE(wp->description, QStringLiteral("Description"));
  QCOMPARE(wp->icao, QStringLiteral("EDXY"));
  QCOMPARE(wp->type, 5);
  QCOMPARE(wp->position, WGSPoint(1000, 2000));
  QCOMPARE(wp->elevation, 500.0f);
  QCOMPARE(wp->frequency, 123.5f);
  QCOMPARE(wp->comment, QStringLiteral("Comment"));
  QCOMPARE(wp->importance, short(3));
  QCOMPARE(wp->country, country);
  QCOMPARE(wp->runways.size(), runway ? 1 : 0);
  if (runway) {
    const Runway &rw = wp->runways.first();
    QCOMPARE(rw.length, 800.0f);
    QCOMPARE(rw.width, 30.0f);
    QCOMPARE(int(rw.heading.first), 9);
    QCOMPARE(int(rw.heading.second), 27);
    QCOMPARE(rw.surface, int(RunwaySurface::Grass));
    QVERIFY(rw.isOpen && rw.isBidirectional);
  }
}

void TestWaypointBinaryFile::runwayBytes()
{
  WaypointCatalog catalog(path("runway.pmw"));
  Waypoint *wp = make("abcdefghij", 0, 0);
  // The flags passed here disagree with the headings, and the headings win: 9 and 27 are written
  // as bidirectional in spite of false, 14 and 14 as not bidirectional in spite of true.
  wp->runways.append(Runway(800.0f, 9, 27, RunwaySurface::Grass, true, false, 30.0f));
  wp->runways.append(Runway(600.0f, 14, 14, RunwaySurface::Sand, false, true, 20.0f));
  QVERIFY(catalog.insertWaypoint(wp));
  QVERIFY(catalog.writeBinary());
  const QByteArray bytes = readFile(path("runway.pmw"));
  QCOMPARE(bytes.mid(7, 4), QByteArray("\x00\x00\x00\x01", 4));
  // The name is stored with its first 8 characters in upper case.
  QCOMPARE(bytes.mid(11, 20), QByteArray("\x00\x00\x00\x10\0A\0B\0C\0D\0E\0F\0G\0H", 20));
  // The two runway entries end the file: length, width, headings,
  // surface, open, bidirectional (from the headings).
  QCOMPARE(bytes.right(42).mid(16, 5), QByteArray("\x09\x1B\x01\x01\x01", 5));
  // Two doubles fill the first 16 bytes of an entry, so offset 16 is the first heading: 0x0E twice
  // is 14, then surface 4, closed, one direction.
  QCOMPARE(bytes.right(21).mid(16, 5), QByteArray("\x0E\x0E\x04\x00\x00", 5));
}

void TestWaypointBinaryFile::notOurFiles_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("debug");

  QTest::newRow("wrong magic") << QByteArray("@TVXP\x00\x69", 7) << "Waypoint file not recognized as Tevra file type.";
  QTest::newRow("not waypoints") << QByteArray("@TVRT\x00\x69", 7)
                                 << "Waypoint file is a Tevra file, but not for waypoints.";
  QTest::newRow("version 100") << QByteArray("@TVRP\x00\x64", 7) << "Wrong waypoint file format!";
  QTest::newRow("too short") << QByteArray("@TV") << "Waypoint file not recognized as Tevra file type.";
}

void TestWaypointBinaryFile::notOurFiles()
{
  QFETCH(QByteArray, content);
  QFETCH(QString, debug);
  QVERIFY(writeFile(path("other.pmw"), content));
  WaypointCatalog catalog(QStringLiteral("other"));
  // Needs the debug output switched on by initTestCase(): ignoreMessage() fails the test if no
  // such message comes. The pattern is anchored at the start only, so more text may follow.
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(debug)));
  QVERIFY(!catalog.readBinary(path("other.pmw")));
  QVERIFY(!catalog.onDisk);
  // An opened file that shows nothing must say why.
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY(ui->asked.first().text.contains(QStringLiteral("is not a waypoint catalog file!")));
}

void TestWaypointBinaryFile::brokenRecords_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QStringList>("names");

  const QByteArray two = file(105, {"A", "B"});
  // Ten bytes less cut into the 21-byte runway entry of B: that record is dropped whole, and A
  // before it stays.
  QTest::newRow("second record cut short") << two.left(two.size() - 10) << QStringList{"A"};
  QTest::newRow("cut in the first text") << two.left(20) << QStringList{};
  QByteArray huge = file(105, {});
  huge.append("\xFF\xFF\xFF\xFE", 4); // a text of 4 GiB
  QTest::newRow("4 GiB text count") << huge << QStringList{};
  QByteArray odd = file(105, {});
  // Three bytes are no whole number of 2-byte units.
  odd.append("\x00\x00\x00\x03\x00\x41\x00", 7);
  QTest::newRow("odd text count") << odd << QStringList{};
  QByteArray position = file(105, {"A"});
  // The search includes the type byte 5 in front of latitude 1000 (0x3E8). The new latitude
  // 0x7F000000 is 2130706432, far above the 54000000 of 90 degrees at 600000 units each. The
  // record keeps its length, so B behind it can be read.
  position.replace(position.indexOf(QByteArray("\x05\x00\x00\x03\xE8", 5)), 5, QByteArray("\x05\x7F\x00\x00\x00", 5));
  QTest::newRow("latitude beyond the pole") << position + file(105, {"B"}).mid(11) << QStringList{"B"};
  // Chopping 22 bytes removes the runway count and its one entry; the count 0xFF then promises 255
  // runways with no bytes left.
  QTest::newRow("many runways, few bytes") << file(105, {}) + file(105, {"A"}).mid(11).chopped(22).append('\xFF')
                                           << QStringList{};
}

void TestWaypointBinaryFile::brokenRecords()
{
  QFETCH(QByteArray, content);
  QFETCH(QStringList, names);
  QVERIFY(writeFile(path("broken.pmw"), content));
  WaypointCatalog catalog(QStringLiteral("broken"));
  // Reading succeeds in spite of broken records; just the records that are whole arrive.
  QVERIFY(catalog.readBinary(path("broken.pmw")));
  QCOMPARE(WaypointFixture::names(catalog), names);
  for (const Waypoint *wp : catalog.getWaypointList())
    QVERIFY(wp->position != WGSPoint(0, 0));
}

void TestWaypointBinaryFile::roundTrip()
{
  // Held: every field but the task values; names beyond 8 characters and
  // lower case, types outside -128..127, importance outside 0..255 and the
  // bidirectional flag (written from the headings) are not; see
  // WaypointBinaryFile.
  WaypointCatalog written(path("roundtrip.pmw"));
  Waypoint *wp = make("HOME", -dm(33, 12.345), dm(151, 10.5), 10, 1234.5f, QString::fromUtf8("Gipfel 🏔"));
  wp->icao = QStringLiteral("YSSY");
  wp->comment = QStringLiteral("comment");
  wp->country = QStringLiteral("AU");
  wp->frequency = 122.475f;
  wp->importance = 4;
  wp->runways.append(Runway(812.5f, 16, 34, RunwaySurface::Concrete, true, true, 30.0f));
  wp->runways.append(Runway(400.0f, 9, 27, RunwaySurface::Grass, false, true, 15.0f));
  // The catalogue keeps the pointer itself, so wp can still be compared below while written lives.
  QVERIFY(written.insertWaypoint(wp));
  QVERIFY(written.insertWaypoint(make("SECOND", 5, 6, -1)));
  QVERIFY(written.writeBinary());

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readBinary(path("roundtrip.pmw")));
  QCOMPARE(read.count(), 2);
  const Waypoint *back = read.getWaypointList().first();
  QCOMPARE(back->description, wp->description);
  compareRecordFields(*back, *wp);
  // A failed comparison inside the helper returns from the helper alone, so this test has to stop
  // itself.
  if (QTest::currentTestFailed())
    return;
  QCOMPARE(back->runways.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const Runway &a = wp->runways.at(i);
    const Runway &b = back->runways.at(i);
    QCOMPARE(b.length, a.length);
    QCOMPARE(b.width, a.width);
    QCOMPARE(b.heading, a.heading);
    QCOMPARE(b.surface, a.surface);
    QCOMPARE(b.isOpen, a.isOpen);
  }
  // The type fits a signed byte, so -1 comes back as -1 and not as 255.
  QCOMPARE(read.getWaypointList().at(1)->type, -1);
}

// Text with half a surrogate pair is no text: it reads as the replacement
// character, so the name is the same after saving and reading again.
void TestWaypointBinaryFile::loneSurrogateInAName()
{
  // A high half ends the first name and a low half begins the second, so neither has its partner.
  QVERIFY(writeFile(path("surrogate.pmw"), file(105, {QStringLiteral("FI") + QChar(0xDADA), QChar(0xDC00) + QStringLiteral("X")})));
  WaypointCatalog catalog(path("surrogate.pmw"));
  QVERIFY(catalog.readBinary(path("surrogate.pmw")));
  const QStringList names{QStringLiteral("FI") + QChar::ReplacementCharacter,
                          QChar::ReplacementCharacter + QStringLiteral("X")};
  QCOMPARE(WaypointFixture::names(catalog), names);
  // The replacement character is a valid single unit, so writing over the same file and reading
  // again changes nothing more.
  QVERIFY(catalog.writeBinary());
  WaypointCatalog again(QStringLiteral("again"));
  QVERIFY(again.readBinary(path("surrogate.pmw")));
  QCOMPARE(WaypointFixture::names(again), names);
}

TEVRA_TEST_GUILESS_MAIN(TestWaypointBinaryFile)
#include "tst_waypointbinaryfile.moc"
