/*
 * Writes small flight files into the test home, opens them with a FlightLoader and checks both
 * outcomes: a refusal that shows one warning and adds no flight, or a flight that reaches the map
 * contents and is announced by signals. Before each test function or data row, init sets up a
 * scripted user interaction, a map and empty map contents, and cleanup takes them down again. The
 * scripted interaction records the message boxes and progress forms, which the tests read after
 * open has returned.
 */
#include "flights/flightloader.h"

#include "../elements/mapfixture.h"
#include "base/scripteduserinteraction.h"
#include "flights/flight.h"
#include "mapdata/mapcontents.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// A date, a pilot and two fixes 4 s apart, at 10:00:00 and 10:00:04, with pressure altitudes of
// 1000 and 1010 m and GNSS altitudes 20 m higher. Two fixes are the fewest that the loader takes
// for a flight.
const QByteArray twoFixes = "HFDTE120105\nHFPLTPILOT:Anna\nB1000004807123N01130456EA0100001020\n"
                            "B1000044807223N01130556EA0101001030\n";
const QByteArray twoTrackPoints = "T  N47 30.5000 E011 22.1234 12-JAN-05 10:00:01   512\n"
                                  "T  N47 30.6000 E011 22.2234 12-JAN-05 10:00:05   515\n";

} // namespace

class TestFlightLoader : public QObject
{
  Q_OBJECT

private:

  // The file is handed over unopened, so the loader meets missing, locked and special files
  // itself. True means that a flight was loaded.
  bool open(const QString &path)
  {
    FlightLoader loader;
    QFile file(path);
    return loader.openFlight(file);
  }

private slots:
  void init()
  {
    scripted = ScriptedUserInteraction::installNew();
    map = std::make_unique<MapFixture>(QSize(400, 300));
    // Made after the map and entered in the global pointer, through which code outside this class
    // reaches the same contents.
    contents = std::make_unique<MapContents>();
    globalMapContents = contents.get();
    // An elevation list (empty): the look-ups of the fixes answer at once.
    QImage image(400, 300, QImage::Format_ARGB32);
    QPainter painter(&image);
    contents->drawTerrain(&painter, image.rect());
  }

  void cleanup()
  {
    // Taken down in the reverse order of init, so the contents go while the map still exists. The
    // global pointer is cleared so that it does not dangle until the next init.
    contents.reset();
    globalMapContents = nullptr;
    map.reset();
    UserInteraction::install(nullptr);
  }

  void refusals_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no file
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("namesTheFile");
    QTest::newRow("missing") << "gone.igc" << QByteArray() << "File does not exist" << true;
    // A missing file is reported as missing even if its suffix is that of a side file.
    QTest::newRow("missing side file") << "gone.tvp" << QByteArray() << "File does not exist" << true;
    QTest::newRow("side file") << "flight.igc.tvp" << QByteArray("[QNH]") << "Flight side file" << true;
    // An empty file is reported as empty before its suffix is looked at; the next row has the same
    // name with text in it and gets as far as the suffix.
    QTest::newRow("empty with any suffix") << "x.txt" << QByteArray("") << "File is empty" << true;
    QTest::newRow("unknown suffix") << "x.txt" << QByteArray("text") << "Unknown file extension" << false;
    QTest::newRow("headers only") << "headers.igc" << QByteArray("HFDTE120105\nHFPLTPILOT:A\n")
                                  << "File contains no flight" << true;
    QTest::newRow("one fix is no flight") << "one.igc" << QByteArray("B1000004807123N01130456EA0100001020\n")
                                          << "File contains no flight" << true;
    // The first 53 bytes are the first track line with its line break.
    QTest::newRow("one track point") << "one.gdn" << twoTrackPoints.left(53) << "File contains no flight" << true;
    QTest::newRow("no track line") << "none.trk" << QByteArray("H header\n") << "File contains no flight" << true;
    // The two fixes before the bad line would make a flight on their own, yet the whole file is
    // refused.
    QTest::newRow("syntax error") << "broken.igc" << twoFixes + "B1000\n" << "Syntax-error in IGC-file" << true;
  }

  void refusals()
  {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(bool, namesTheFile);
    // A null array means that no file is written, while an empty one that is not null writes a
    // file of 0 bytes. Testing isEmpty here would turn the empty file into a missing one.
    const QString path = bytes.isNull() ? TestEnv::home() + "/" + name : TestEnv::writeFile(name, bytes);
    QSignalSpy added(contents.get(), &MapContents::newFlightAdded);
    QVERIFY(!open(path));
    QCOMPARE(added.count(), 0);
    QCOMPARE(contents->getFlightList().size(), 0);
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.at(0).icon, QMessageBox::Warning);
    QCOMPARE(scripted->asked.at(0).title, title);
    // Compared in both directions: where namesTheFile is false, the path must be absent from the
    // text.
    QCOMPARE(scripted->asked.at(0).text.contains("<B>" + path + "</B>"), namesTheFile);
    QVERIFY(scripted->asked.at(0).text.startsWith("<html>"));
  }

  // A file past the size of any flight, a folder and a pipe are refused
  // before a byte is read: none fills the memory or blocks the reader.
  void notARegularFlightFile_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("past the limit") << "large" << "is larger than 64 MB";
    QTest::newRow("folder") << "folder" << "is no regular file";
    QTest::newRow("pipe") << "pipe" << "is no regular file";
  }

  void notARegularFlightFile()
  {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = TestEnv::home() + "/" + kind + ".igc";
    if (kind == "large") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // The file begins as a valid flight, so its size, one byte past the limit, is what gets it
      // refused.
      QVERIFY(file.write(twoFixes) == twoFixes.size());
      // Sparse: no disk space taken.
      QVERIFY(file.resize(FlightLoader::MaxBytes + 1));
    } else if (kind == "folder") {
      QVERIFY(QDir().mkpath(path));
    } else {
      // Opening a pipe for reading waits for a writer, and there is none here: a loader that
      // simply opened it would hang the test.
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    QVERIFY(!open(path));
    QCOMPARE(contents->getFlightList().size(), 0);
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.at(0).title, QString("Load flight failed!"));
    QVERIFY(scripted->asked.at(0).text.contains("<B>" + path + "</B><BR>" + reason));
  }

  void unreadableFile()
  {
    const QString path = TestEnv::writeFile("locked.igc", twoFixes);
    QFile::setPermissions(path, QFileDevice::Permissions());
    // Root can read a file without any permission bits, so the refusal can't be provoked under
    // such an account.
    if (QFile(path).open(QIODevice::ReadOnly))
      QSKIP("the test runs with rights to every file");
    QVERIFY(!open(path));
    QCOMPARE(scripted->asked.at(0).title, QString("No permission to file"));
  }

  void namesAreEscaped()
  {
    // With a header but no fix the file is refused, which brings its name into an HTML message.
    // There <i> would act as markup unless escaped, while # and ? stay as they are.
    const QString path = TestEnv::writeFile("<i>x & y #1?:.igc", "HFDTE120105\n");
    QVERIFY(!open(path));
    QVERIFY(scripted->asked.at(0).text.contains("&lt;i&gt;x &amp; y #1?:.igc"));
  }

  void opensByLowerCaseSuffix_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("pilot");
    QTest::newRow("FLIGHT.IGC") << "FLIGHT.IGC" << twoFixes << "Anna";
    // The last suffix decides: .tvp in the middle of the name does not make this a side file.
    QTest::newRow("flight.tvp.igc") << "flight.tvp.igc" << twoFixes << "Anna";
    QTest::newRow("track.TRK") << "track.TRK" << twoTrackPoints << "gardown";
    QTest::newRow("track.gdn") << "track.gdn" << twoTrackPoints << "gardown";
  }

  void opensByLowerCaseSuffix()
  {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, pilot);
    const QString path = TestEnv::writeFile(name, bytes);
    QSignalSpy added(contents.get(), &MapContents::newFlightAdded);
    QSignalSpy current(contents.get(), &MapContents::currentFlightChanged);
    QVERIFY(open(path));
    QVERIFY(scripted->asked.isEmpty());
    QCOMPARE(added.count(), 1);
    QCOMPARE(current.count(), 1);
    auto *flight = dynamic_cast<Flight *>(contents->getFlight());
    QVERIFY(flight);
    QCOMPARE(flight->getFileName(), path);
    QCOMPARE(flight->getRouteLength(), 2);
    QCOMPARE(flight->getHeaderTexts().pilot, pilot);
    // The expected pilot also tells the two formats apart: gardown stands for a track file, whose
    // altitudes count as GNSS ones. The IGC fixes carry both altitudes and count as pressure
    // altitudes.
    QCOMPARE(flight->hasGnssAltitude(), pilot == "gardown");
    if (pilot == "gardown") {
      QCOMPARE(flight->getHeaderTexts().gliderType, pilot);
      QCOMPARE(flight->getHeaderTexts().gliderId, pilot);
      QCOMPARE(flight->getHeaderTexts().trackSource, pilot);
      // The date stays empty although the track lines carry one.
      QVERIFY(flight->getHeaderTexts().date.isEmpty());
    }
    // The progress form showed the file and ended at its top.
    QCOMPARE(int(scripted->progressShown.size()), 1);
    const auto &progress = scripted->progressShown.front();
    QCOMPARE(progress.title, QString("Loading flight..."));
    QVERIFY(progress.labels.first().contains("<B>" + path + "</B>"));
    QCOMPARE(progress.values.last(), progress.maximum);
  }

  void cancelLeavesTheContentsAlone()
  {
    const QString path = TestEnv::writeFile("long.igc", twoFixes);
    // Makes the scripted user cancel the progress form. A cancel is the user's own choice, so no
    // warning may follow it.
    scripted->progressCancels << 0;
    QSignalSpy added(contents.get(), &MapContents::newFlightAdded);
    QVERIFY(!open(path));
    QCOMPARE(added.count(), 0);
    QVERIFY(scripted->asked.isEmpty());
  }

  // Events run and the cancel is asked now and then, not for every line.
  void pollsAreFewAndReachTheEnd()
  {
    QByteArray text = "HFDTE120105\n";
    // One fix a second from 10:00:00; the last, i = 19999, is at 15:33:19, so the times do not
    // pass midnight.
    for (int i = 0; i < 20000; ++i)
      text += QString::asprintf("B%02d%02d%02d4807123N01130456EA0100001020\n", 10 + i / 3600, i / 60 % 60, i % 60)
                .toLatin1();
    const QString path = TestEnv::writeFile("many.igc", text);
    QVERIFY(open(path));
    const auto &progress = scripted->progressShown.front();
    QVERIFY(progress.values.size() >= 2);
    // 20000 / 64 + 3 is 315, so at most 314 progress values may be shown for 20000 fixes.
    QVERIFY2(progress.values.size() < 20000 / 64 + 3, qPrintable(QString::number(progress.values.size())));
    QCOMPARE(progress.values.first(), 0);
    QCOMPARE(progress.values.last(), 100);
    QCOMPARE(progress.labels.last(), QString("<html>Please wait while checking airspaces</html>"));
  }

  void makerTableIsFilledOnce()
  {
    FlightLoader first;
    // A copy taken after the first loader has filled the static table; the insert below does not
    // change it.
    const QHash<QString, QString> table = FlightLoader::manufacturers;
    QCOMPARE(table.size(), 20);
    QCOMPARE(table.value("FIL"), QString("Filser"));
    FlightLoader::manufacturers.insert("ZZZ", "kept");
    FlightLoader second;
    // A second loader that filled the table afresh would have lost the added entry.
    QCOMPARE(FlightLoader::manufacturers.value("ZZZ"), QString("kept"));
    // The table is static and outlives this test, so the added entry is taken out again for those
    // that follow.
    FlightLoader::manufacturers = table;
  }

private:
  // Set by init and valid until cleanup installs a null interaction.
  ScriptedUserInteraction *scripted = nullptr;
  std::unique_ptr<MapFixture> map;
  std::unique_ptr<MapContents> contents;
};

TEVRA_TEST_MAIN(TestFlightLoader)
#include "tst_flightloader.moc"
