/*
 * Runs the downloads of MapContents against a local HTTP server and checks what is fetched,
 * stored, refused and told to the user. A typical test puts files into the served folder, starts a
 * download through MapContents and waits for a signal or for the manager of that kind to go away.
 * It then compares the requested paths, the files below the map root and the scripted message
 * boxes. init() clears the settings and both folders, so that no test sees what an earlier one
 * left. Transfers need the event loop, so a test that expects no further request waits briefly
 * before it counts.
 */
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "httptestserver.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "network/downloadmanager.h"
#include "openaipfixtures.h"
#include "platform/freespaceprobe.h"
#include "scrambling.h"
#include "testenv.h"
#include "tilewriter.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>

#include <memory>

namespace {

// Appears in file names padded to five digits, as in G_03694.tvr.
constexpr int Tile = 3694;

// The first segment of a request path is not part of the file name: /files/G_03694.tvr is read
// from G_03694.tvr in this folder. Other segments, such as error or stall, choose how the server
// behaves.
QString served()
{
  return QDir::homePath() + "/served";
}

QString mapRoot()
{
  return MapContents::getMapRootDirectory();
}

// The parent folder has to exist, as QFile does not create it. A failed check leaves just this
// function: the test is marked as failed, but the caller goes on.
void write(const QString &path, const QByteArray &data)
{
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  file.write(data);
}

// The marker text tells a missing file from an empty one and shows up in the output of a failed
// comparison.
QByteArray read(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Writes the file first and sets its time afterwards, because writing would move the modification
// time to now.
void makeOld(const QString &path, int days)
{
  write(path, OpenAipFixture::file("HOTSPOTS", ""));
  // setFileTime() needs an open file, and ReadWrite keeps the content that was just written.
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadWrite));
  // One extra minute puts the file clearly past the full day: 30 days give 30 * 86400 + 60 =
  // 2592060 seconds. The days are widened to 64 bits before they are multiplied.
  QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-qint64(days) * 86400 - 60),
                           QFileDevice::FileModificationTime));
}

// A Welt2000 line: an airfield at a given latitude (DDMMSS).
QByteArray welt2000Line(const QByteArray &shortName, const QByteArray &latitude)
{
  // The format has fixed columns, so the 14 characters of the name are padded to 16. Callers must
  // pass six characters for the short name and six digits for the latitude, or all later fields
  // shift.
  return shortName + " " + QByteArray("HILLTOP MEADOW").leftJustified(16) + "#ZZZZ" + "G" + "080" + "07" + "25" +
         "12250" + " 452" + "N" + latitude + "E0112345" + "DE";
}

// Joins title and text of each box, so that one comparison covers the number, order and wording of
// all boxes.
QStringList texts(const ScriptedUserInteraction *scripted)
{
  QStringList list;
  for (const auto &asked : scripted->asked)
    list.append(asked.title + ": " + asked.text);
  return list;
}

} // namespace

// A class with Q_OBJECT in a source file needs the .moc include at the end, or its meta-object
// code is not compiled in.
class TestMapDataDownloads : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void missingTileIsFetchedAfterYes();
  void tileThatIsNoTileIsNotStored();
  void countryCodes_data();
  void countryCodes();
  void openAipAirspacesPerCountry();
  void openAipPointFilesCheckedByContent();
  void noCountriesFetchNothing();
  void welt2000Replacement_data();
  void welt2000Replacement();
  void welt2000FailureKeepsTheOldFile();
  void networkErrorEndsTheBatch();
  void updateChecks_data();
  void updateChecks();
  void openAipLink_data();
  void openAipLink();
  void failedTilesAreNotAskedForAgain_data();
  void failedTilesAreNotAskedForAgain();
  void noTileServerNoQuestion();
  void cutOrDamagedFilesAreRefused_data();
  void cutOrDamagedFilesAreRefused();
  void lowSpaceEndsTheBatchWithAMessage();
  void cancelEndsTheBatch();
  void leftoversOfAnEndedRunAreRemoved();

private:
  std::unique_ptr<HttpTestServer> server;
  std::unique_ptr<MapContents> contents;
  // A plain pointer to the interaction installed by init(). It must not be used between cleanup()
  // and the next init().
  ScriptedUserInteraction *scripted = nullptr;
};

void TestMapDataDownloads::initTestCase()
{
  // A proxy set in the environment could take the requests away from the local server. Variable
  // names are case-sensitive on Unix, so both spellings are removed.
  qunsetenv("http_proxy");
  qunsetenv("HTTP_PROXY");
}

void TestMapDataDownloads::init()
{
  globalSettings->clear();
  scripted = ScriptedUserInteraction::installNew();
  DownloadManager::setPause(0);
  QDir(served()).removeRecursively();
  QDir().mkpath(served());
  QDir(mapRoot()).removeRecursively();
  server = std::make_unique<HttpTestServer>(served());
  QVERIFY(server->listen());
  globalSettings->setValue("/MapData/MapServer", server->url("/files/"));
  // This link has no slash at its end, unlike the two others. The requests still read
  // /files/WELT2000.TXT, so the separator is added on the way.
  globalSettings->setValue("/Welt2000/Link", server->url("/files"));
  globalSettings->setValue("/OpenAip/Link", server->url("/files/"));
  // Created after the map root is removed and the settings are filled, so it starts without files
  // from an earlier test.
  contents = std::make_unique<MapContents>();
  globalMapContents = contents.get();
}

void TestMapDataDownloads::cleanup()
{
  // Done here and not in the test that replaces the probe, because a failed check leaves that test
  // early and the low value would then spoil later tests.
  FreeSpaceProbe::reset();
  // The holder with its downloads goes before the server, the reverse of init().
  contents.reset();
  globalMapContents = nullptr;
  server.reset();
  UserInteraction::install(nullptr);
}

// A read of a missing tile returns false at once and queues the download. contentsChanged later
// tells that the tiles can be read.
void TestMapDataDownloads::missingTileIsFetchedAfterYes()
{
  write(served() + "/" + MapContents::tileFileName(Tile, 'G'), TileWriter('G', Tile).bytes());
  write(served() + "/" + MapContents::tileFileName(Tile, 'T'), TileWriter('T', Tile).bytes());
  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);
  QSignalSpy status(contents->downloads(), &MapDataDownloads::status);

  // The answer must be queued before the read, because the question is asked inside
  // readTerrainFile() and not later from the event loop.
  scripted->answers << QMessageBox::Yes;
  // Registered anew before each read, because one entry covers one message. An expected message
  // that does not come fails the test.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not open Terrain file"));
  QVERIFY(!contents->readTerrainFile(Tile, 'G'));
  // A second missing tile in this run is fetched without a question.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not open Terrain file"));
  QVERIFY(!contents->readTerrainFile(Tile, 'T'));
  QCOMPARE(scripted->asked.size(), 1);

  // One signal ends the whole batch: when it arrives, both tiles have been requested and stored,
  // in the order in which they were read.
  QVERIFY(changed.wait(10000));
  QCOMPARE(server->paths(), (QStringList{"/files/G_03694.tvr", "/files/T_03694.tvr"}));
  QCOMPARE(read(mapRoot() + "/landscape/G_03694.tvr"), TileWriter('G', Tile).bytes());
  QCOMPARE(read(mapRoot() + "/landscape/T_03694.tvr"), TileWriter('T', Tile).bytes());
  QVERIFY(!status.isEmpty());
  QCOMPARE(status.last().first().toString(), QString("Downloads finished"));
  // A batch without errors reports through the status signal and opens no box.
  QCOMPARE(scripted->asked.size(), 1);
  // The manager may outlive the signal for a moment, so its end is waited for.
  QTRY_VERIFY(!contents->downloads()->tileManager());

  // A file name that leaves the tile folder is not fetched.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("lies outside of"));
  contents->downloadMapFile("../G_03694.tvr", mapRoot() + "/landscape/");
  // A request that must not come can be ruled out only after the event loop has had time to send
  // it.
  QTest::qWait(50);
  QCOMPARE(server->requests.size(), 2);
}

void TestMapDataDownloads::tileThatIsNoTileIsNotStored()
{
  // A server that answers 200 with a web page instead of the tile.
  write(served() + "/G_03694.tvr", "<html><body>Welcome!</body></html>");
  // With this setting the download starts without a question, so the summary is the sole box.
  globalSettings->setValue("/Internet/AutomaticMapDownload", 1);
  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);
  QVERIFY(contents->downloadMapFile("G_03694.tvr", mapRoot() + "/landscape/"));
  // The signal comes although the one tile failed: it marks the end of a batch, not its success.
  QVERIFY(changed.wait(10000));
  QVERIFY(!QFile::exists(mapRoot() + "/landscape/G_03694.tvr"));
  // The whole folder is listed, so a partial file under a temporary name would be noticed too.
  QCOMPARE(QDir(mapRoot() + "/landscape").entryList(QDir::Files), QStringList());
  QCOMPARE(texts(scripted), QStringList{"Downloads finished: 1 download(s) with 1 error(s) done.<br><br>"
                                        "<b>G_03694.tvr</b>: no tile file<br><br>"
                                        "The tiles that failed are not asked for again in this run."});
}

// Blanks, commas and semicolons separate the codes. Parts are turned to lower case, repeated ones
// count once, and whatever is not exactly two letters is dropped.
void TestMapDataDownloads::countryCodes_data()
{
  QTest::addColumn<QString>("setting");
  QTest::addColumn<QStringList>("codes");
  QTest::newRow("blank and comma") << "de at,fr" << QStringList{"de", "at", "fr"};
  // Splits into DE, an empty part, at, a blank part and fr. The two without content vanish and do
  // not become codes.
  QTest::newRow("upper case, empty parts") << "DE;;at, ,fr" << QStringList{"de", "at", "fr"};
  QTest::newRow("repeated") << "de de" << QStringList{"de"};
  // Codes become part of file names such as de_asp.aip, so a piece of a path must not get through.
  QTest::newRow("a path") << "../x de" << QStringList{"de"};
  QTest::newRow("three letters") << "deu" << QStringList{};
  QTest::newRow("digits") << "d1" << QStringList{};
  QTest::newRow("empty") << "" << QStringList{};
}

void TestMapDataDownloads::countryCodes()
{
  QFETCH(QString, setting);
  QFETCH(QStringList, codes);
  globalSettings->setValue("/Airspace/Countries", setting);
  QCOMPARE(MapDataDownloads::countryCodes("/Airspace/Countries"), codes);
}

// A 404 for one country does not stop the others: de and at are stored, while fr is merely named
// in the summary. The setting mixes separators and case on purpose, and AT is requested as
// at_asp.aip.
void TestMapDataDownloads::openAipAirspacesPerCountry()
{
  const QByteArray airspaces = OpenAipFixture::file("AIRSPACES", "");
  write(served() + "/de_asp.aip", airspaces);
  write(served() + "/at_asp.aip", airspaces);
  globalSettings->setValue("/Airspace/Countries", "de,AT;fr");
  QSignalSpy downloaded(contents.get(), &MapContents::airspacesDownloaded);

  // Called with false, the slot asks nothing first, as the summary is the one box found below.
  contents->slotDownloadOpenAipAirspaceFiles(false);
  QVERIFY(downloaded.wait(10000));
  QCOMPARE(server->paths(), (QStringList{"/files/de_asp.aip", "/files/at_asp.aip", "/files/fr_asp.aip"}));
  QCOMPARE(read(mapRoot() + "/airspaces/de_asp.aip"), airspaces);
  QCOMPARE(read(mapRoot() + "/airspaces/at_asp.aip"), airspaces);
  QVERIFY(!QFile::exists(mapRoot() + "/airspaces/fr_asp.aip"));
  QCOMPARE(texts(scripted), QStringList{"openAIP Airspace Downloads finished: 3 download(s) with 1 error(s) done."
                                        "<br><br><b>fr_asp.aip</b>: status 404 (Not Found)"});
  QTRY_VERIFY(!contents->downloads()->openAipAirspaceManager());
}

// Each country has three point files, and here each takes a different course: a good one is
// stored, a web page is refused, and a valid openAIP file of the wrong kind is refused as well.
void TestMapDataDownloads::openAipPointFilesCheckedByContent()
{
  const QByteArray waypoints = OpenAipFixture::file("WAYPOINTS", "");
  write(served() + "/de_wpt.aip", waypoints);
  write(served() + "/de_nav.aip", "<html>not here</html>");
  write(served() + "/de_hot.aip", OpenAipFixture::file("AIRSPACES", ""));
  const QByteArray oldHotspots = OpenAipFixture::file("HOTSPOTS", "");
  // Put there before the download, so that a wrong replacement would show.
  write(mapRoot() + "/points/de_hot.aip", oldHotspots);
  globalSettings->setValue("/Points/Countries", "de");
  QSignalSpy downloaded(contents.get(), &MapContents::pointsDownloaded);

  contents->slotDownloadOpenAipPointFiles(false);
  QVERIFY(downloaded.wait(10000));
  QCOMPARE(server->paths(), (QStringList{"/files/de_wpt.aip", "/files/de_nav.aip", "/files/de_hot.aip"}));
  QCOMPARE(read(mapRoot() + "/points/de_wpt.aip"), waypoints);
  QVERIFY(!QFile::exists(mapRoot() + "/points/de_nav.aip"));
  // An airspace file is no hotspot file: the old one stays.
  QCOMPARE(read(mapRoot() + "/points/de_hot.aip"), oldHotspots);
  QCOMPARE(texts(scripted),
           QStringList{"openAIP Point Data Downloads finished: 3 download(s) with 2 error(s) done.<br><br>"
                       "<b>de_nav.aip</b>: no openAIP file<br>"
                       "<b>de_hot.aip</b>: an openAIP file of another kind (AIRSPACES)"});
}

// Two ways to an empty country list: the setting is absent, or its one entry is no code. Each ends
// in a warning before a manager is created.
void TestMapDataDownloads::noCountriesFetchNothing()
{
  QTest::ignoreMessage(QtWarningMsg, "MapContents::slotDownloadOpenAipAirspaceFiles(): No countries defined!");
  contents->slotDownloadOpenAipAirspaceFiles(false);
  globalSettings->setValue("/Points/Countries", "xyz");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is no country code"));
  QTest::ignoreMessage(QtWarningMsg, "MapContents::slotDownloadOpenAipPointFiles(): No countries defined!");
  contents->slotDownloadOpenAipPointFiles(false);
  QTest::qWait(50);
  QVERIFY(server->requests.isEmpty());
  QVERIFY(!contents->downloads()->openAipAirspaceManager() && !contents->downloads()->openAipPointManager());
}

// Each row gives the file on disk, the file on the server and whether the map has to be reloaded.
// The new file ends up on disk in every row, but identical content must not cause a reload.
void TestMapDataDownloads::welt2000Replacement_data()
{
  const QByteArray first = welt2000Line("HILLT1", "470530") + "\n";
  const QByteArray second = welt2000Line("HILLT2", "470630") + "\n";
  QTest::addColumn<QByteArray>("oldFile");
  QTest::addColumn<QByteArray>("newFile");
  QTest::addColumn<bool>("reload");
  QTest::newRow("identical") << first + second << first + second << false;
  // The two versions differ in one digit, 470630 against 470631, and have the same length, so
  // comparing sizes would miss the change.
  QTest::newRow("one line differs") << first + second << first + welt2000Line("HILLT2", "470631") + "\n" << true;
  // Same size; each new line occurs within the old one, but the file changed.
  QTest::newRow("same size, other end") << first + second << first + welt2000Line("HILLT3", "470630") + "\n" << true;
  // The empty array tells the test to write no old file, and a first download counts as a change.
  QTest::newRow("no old file") << QByteArray() << first << true;
}

void TestMapDataDownloads::welt2000Replacement()
{
  QFETCH(QByteArray, oldFile);
  QFETCH(QByteArray, newFile);
  QFETCH(bool, reload);
  const QString path = mapRoot() + "/points/WELT2000.TXT";
  if (!oldFile.isEmpty())
    write(path, oldFile);
  write(served() + "/WELT2000.TXT", newFile);
  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);

  contents->slotDownloadWelt2000(false);
  // There is no manager before the start as well as after the end, so the request count is needed
  // to tell the two apart.
  QTRY_VERIFY_WITH_TIMEOUT(server->requests.size() == 1 && !contents->downloads()->welt2000Manager(), 10000);
  // Leaves time for a late or second contentsChanged before the signals are counted.
  QTest::qWait(50);
  QCOMPARE(read(path), newFile);
  // The download is stored beside the target under this name and must not remain, whether or not
  // the content differs.
  QVERIFY(!QFile::exists(path + ".new"));
  QCOMPARE(changed.size(), reload ? 1 : 0);
  QCOMPARE(server->paths(), QStringList{"/files/WELT2000.TXT"});
}

void TestMapDataDownloads::welt2000FailureKeepsTheOldFile()
{
  const QString path = mapRoot() + "/points/WELT2000.TXT";
  const QByteArray old = welt2000Line("HILLT1", "470530") + "\n";
  write(path, old);
  // Present for the first pass, the 404. It must not be taken for a finished download, and it has
  // to be gone afterwards.
  write(path + ".new", "left over from an earlier run\n");
  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);

  // 404 and a page that is no Welt2000 file (a 404 keeps its URL from being asked again).
  write(served() + "/WELT2000.TXT", "<html>moved</html>\n");
  for (const char *name : {"MISSING.TXT", "WELT2000.TXT"}) {
    // Changes the requested name alone. The local name stays the same, which is why both boxes
    // speak of WELT2000.TXT.new and neither of MISSING.TXT.
    globalSettings->setValue("/Welt2000/FileName", name);
    // Requests add up over both passes, so each pass waits for one more than it started with.
    const int before = int(server->requests.size());
    contents->slotDownloadWelt2000(false);
    QTRY_VERIFY_WITH_TIMEOUT(server->requests.size() == before + 1 && !contents->downloads()->welt2000Manager(),
                             10000);
    QTest::qWait(50);
    QCOMPARE(read(path), old);
    QVERIFY(!QFile::exists(path + ".new"));
  }
  // The old file stayed in place both times, so there is nothing to reload.
  QCOMPARE(changed.size(), 0);
  // Each failed batch says what failed and why.
  QCOMPARE(texts(scripted),
           (QStringList{"Welt2000 Download finished: 1 download(s) with 1 error(s) done.<br><br>"
                        "<b>WELT2000.TXT.new</b>: status 404 (Not Found)",
                        "Welt2000 Download finished: 1 download(s) with 1 error(s) done.<br><br>"
                        "<b>WELT2000.TXT.new</b>: line 1 is neither a record nor a comment"}));
}

// Status 500 counts as a network error and cancels the whole batch, whereas a 404 fails a single
// file. The second tile is therefore listed as not tried, and the server does not see a request
// for it.
void TestMapDataDownloads::networkErrorEndsTheBatch()
{
  globalSettings->setValue("/MapData/MapServer", server->url("/error/"));
  globalSettings->setValue("/Internet/AutomaticMapDownload", 1);
  contents->downloadMapFile("G_03694.tvr", mapRoot() + "/landscape/");
  contents->downloadMapFile("T_03694.tvr", mapRoot() + "/landscape/");
  // No answer is queued, as automatic download asks nothing. The first box to appear is the error
  // report.
  QTRY_VERIFY_WITH_TIMEOUT(!scripted->asked.isEmpty(), 10000);
  QCOMPARE(texts(scripted), QStringList{"Network Error: Network error occurred.<br>All downloads are canceled!<br><br>"
                                        "<b>G_03694.tvr</b>: status 500 (Internal Server Error)<br><br>"
                                        "Not tried: T_03694.tvr<br><br>No more map tiles are asked for from this "
                                        "server until the map is reloaded or the tile server is changed."});
  QCOMPARE(server->paths(), QStringList{"/error/G_03694.tvr"});
  QTRY_VERIFY(!contents->downloads()->tileManager());
}

// The rows enclose the age limit: a file of 29 days and a minute is still young, one of 30 days
// and a minute is fetched again. Source 0 stands for openAIP and 1 for Welt2000, and a check for
// the source not in use does nothing.
void TestMapDataDownloads::updateChecks_data()
{
  QTest::addColumn<QString>("check"); // points, airspaces, welt2000
  QTest::addColumn<int>("source");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QStringList>("files"); // name:age in days
  QTest::addColumn<QStringList>("fetched");

  // Three files per country, in the order of the country setting.
  const QStringList allPoints{"/files/de_wpt.aip", "/files/de_nav.aip", "/files/de_hot.aip",
                              "/files/at_wpt.aip", "/files/at_nav.aip", "/files/at_hot.aip"};
  // The hotspots of de are two days old and those of at 31. One file over the limit is enough to
  // fetch all six, including those that are not on disk.
  QTest::newRow("points: second country's hotspots old") << "points" << 0 << true
                                                         << QStringList{"points/de_hot.aip:2", "points/at_hot.aip:31"}
                                                         << allPoints;
  QTest::newRow("points: all young") << "points" << 0 << true
                                     << QStringList{"points/de_wpt.aip:29", "points/at_nav.aip:1"} << QStringList{};
  QTest::newRow("points: updates off") << "points" << 0 << false << QStringList{"points/at_hot.aip:40"}
                                       << QStringList{};
  QTest::newRow("points: Welt2000 source") << "points" << 1 << true << QStringList{"points/at_hot.aip:40"}
                                           << QStringList{};
  QTest::newRow("airspaces: one old") << "airspaces" << 0 << true
                                      << QStringList{"airspaces/de_asp.aip:5", "airspaces/at_asp.aip:30"}
                                      << QStringList{"/files/de_asp.aip", "/files/at_asp.aip"};
  QTest::newRow("airspaces: young") << "airspaces" << 1 << true << QStringList{"airspaces/de_asp.aip:29"}
                                    << QStringList{};
  QTest::newRow("welt2000: old") << "welt2000" << 1 << true << QStringList{"points/WELT2000.TXT:31"}
                                 << QStringList{"/files/WELT2000.TXT"};
  QTest::newRow("welt2000: openAIP source") << "welt2000" << 0 << true << QStringList{"points/WELT2000.TXT:31"}
                                            << QStringList{};
  QTest::newRow("welt2000: young") << "welt2000" << 1 << true << QStringList{"points/WELT2000.TXT:3"}
                                   << QStringList{};
}

void TestMapDataDownloads::updateChecks()
{
  QFETCH(QString, check);
  QFETCH(int, source);
  QFETCH(bool, enabled);
  QFETCH(QStringList, files);
  QFETCH(QStringList, fetched);

  globalSettings->setValue("/Points/Source", source);
  globalSettings->setValue("/Points/Countries", "de at");
  globalSettings->setValue("/Airspace/Countries", "de at");
  globalSettings->setValue("/Points/EnableUpdates", enabled);
  // An entry such as points/de_hot.aip:2 is split at the colon into the path and the age in days.
  for (const QString &entry : files)
    makeOld(mapRoot() + "/" + entry.section(':', 0, 0), entry.section(':', 1).toInt());

  // Queued for every row. Where no download is due, the question must not come and the answer
  // stays unused.
  scripted->answers << QMessageBox::Yes;
  if (check == "points")
    contents->slotCheckOpenAipPointData4Update();
  else if (check == "airspaces")
    contents->slotCheckOpenAipAsData4Update();
  else
    contents->slotCheckWelt20004Update();

  // One question for one download, none otherwise.
  QCOMPARE(scripted->asked.size(), fetched.isEmpty() ? 0 : 1);
  // The served folder is empty, so each request ends in a 404 and just the paths matter. The boxes
  // were counted above, before the event loop ran, because the summary of the failed batch would
  // add one.
  if (!fetched.isEmpty())
    QTRY_COMPARE_WITH_TIMEOUT(server->requests.size(), fetched.size(), 10000);
  QTest::qWait(100);
  QCOMPARE(server->paths(), fetched);
}

// Each row gives the stored value, the link that is returned and what the settings hold after the
// read.
void TestMapDataDownloads::openAipLink_data()
{
  QTest::addColumn<QVariant>("stored"); // invalid: absent
  QTest::addColumn<QString>("link");
  QTest::addColumn<QVariant>("afterwards");
  const QString builtIn = MapDataDownloads::DefaultOpenAipLink;
  QTest::newRow("absent") << QVariant() << builtIn << QVariant(builtIn);
  // The returned link loses its last slash, while the stored value keeps it.
  QTest::newRow("plain") << QVariant("https://files.example/openaip/") << "https://files.example/openaip"
                         << QVariant("https://files.example/openaip/");
  // Reading the link also replaces the scrambled value in the settings with its plain text.
  QTest::newRow("scrambled by an older version")
    << QVariant(QString::fromLatin1(scramble("https://files.example/openaip"))) << "https://files.example/openaip"
    << QVariant("https://files.example/openaip");
  // A value that is no address falls back to the built-in link for this read, but is left in the
  // settings.
  QTest::newRow("no address") << QVariant("#?!garbage") << builtIn << QVariant("#?!garbage");
}

void TestMapDataDownloads::openAipLink()
{
  QFETCH(QVariant, stored);
  QFETCH(QString, link);
  QFETCH(QVariant, afterwards);
  // init() has put the address of the test server here, which would hide the case of an absent
  // value.
  globalSettings->remove("/OpenAip/Link");
  if (stored.isValid())
    globalSettings->setValue("/OpenAip/Link", stored);

  // At start only an absent value is written.
  MapDataDownloads::storeDefaultOpenAipLink();
  if (!stored.isValid())
    QCOMPARE(globalSettings->value("/OpenAip/Link"), afterwards);
  else
    QCOMPARE(globalSettings->value("/OpenAip/Link"), stored);

  // True for the row without an address alone. In the absent row no warning comes, and an expected
  // message that stays away would fail the test.
  if (link == MapDataDownloads::DefaultOpenAipLink && stored.isValid())
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("holds no web address"));
  // Read before the settings are compared, because the read may rewrite the stored value.
  QCOMPARE(MapDataDownloads::openAipLink(), link);
  QCOMPARE(globalSettings->value("/OpenAip/Link").toString(), afterwards.toString());
}

// The request counts differ with how the batch fails. A web page with status 200 fails each tile
// by itself, so both are requested. A server error ends the batch after the first. With nobody
// listening the test server sees none.
void TestMapDataDownloads::failedTilesAreNotAskedForAgain_data()
{
  QTest::addColumn<QString>("mode"); // the first segment of the tile address
  QTest::addColumn<int>("fetched");  // requests of one batch
  QTest::newRow("captive portal") << "files" << 2;
  QTest::newRow("server error") << "error" << 1;
  QTest::newRow("nobody listening") << "" << 0;
}

void TestMapDataDownloads::failedTilesAreNotAskedForAgain()
{
  QFETCH(QString, mode);
  QFETCH(int, fetched);
  for (const char letter : {'G', 'T'})
    write(served() + "/" + MapContents::tileFileName(Tile, letter), "<html><body>Log in first!</body></html>");
  if (mode.isEmpty()) {
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Once the socket is closed again, nobody listens
    // there and connections are refused.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    globalSettings->setValue("/MapData/MapServer", QString("http://127.0.0.1:%1/").arg(port));
  } else {
    globalSettings->setValue("/MapData/MapServer", server->url("/" + mode + "/"));
  }

  // Every redraw reads the missing tiles again; each batch end redraws.
  scripted->answers << QMessageBox::Yes;
  // One round reads both tiles and waits until no batch is left. Where the tiles are blocked, no
  // manager appears and the wait ends at once.
  const auto redraw = [this] {
    contents->readTerrainFile(Tile, 'G');
    contents->readTerrainFile(Tile, 'T');
    QTRY_VERIFY_WITH_TIMEOUT(!contents->downloads()->tileManager(), 10000);
    QTest::qWait(50);
  };
  // The first round fetches, and the other three must stay silent.
  for (int i = 0; i < 4; ++i)
    redraw();
  // The question and one box.
  QCOMPARE(scripted->asked.size(), 2);
  QCOMPARE(int(server->requests.size()), fetched);

  // Read again, the map tries again.
  contents->slotReloadMapData();
  // The first round after the reload tries the tiles again, the second must stay silent. That adds
  // one box for the new failure but no new question, since the yes still holds. With nobody
  // listening both request counts are 0, so the box alone shows the new attempt.
  redraw();
  redraw();
  QCOMPARE(scripted->asked.size(), 3);
  QCOMPARE(int(server->requests.size()), 2 * fetched);
}

void TestMapDataDownloads::noTileServerNoQuestion()
{
  // The built-in address names no server.
  globalSettings->remove("/MapData/MapServer");
  QSignalSpy status(contents->downloads(), &MapDataDownloads::status);
  // Six reads in all, of two different tiles, must lead to a single status message.
  for (int i = 0; i < 3; ++i) {
    contents->readTerrainFile(Tile, 'G');
    contents->__readBinaryFile(Tile, 'M');
  }
  QTest::qWait(100);
  QVERIFY(scripted->asked.isEmpty());
  QVERIFY(server->requests.isEmpty());
  // Said once, with where to set a server.
  QCOMPARE(status.size(), 1);
  // A short text for the status bar; where to set a server in its details.
  QCOMPARE(status.first().first().toString(), QString("No map tile server is set"));
  const QString text = status.first().at(1).toString();
  QVERIFY2(text.contains("No map tile server is set") && text.contains("\"MapServer\"") &&
             text.contains(globalSettings->fileName()),
           qPrintable(text));
}

// Three kinds of file times seven kinds of damage make 21 rows. The mode goes into the address as
// its first segment and tells the server how to spoil the reply.
void TestMapDataDownloads::cutOrDamagedFilesAreRefused_data()
{
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("mode");
  for (const char *kind : {"openAIP", "Welt2000", "tile"})
    for (const char *mode : {"http10", "underlength", "twolengths", "garbled", "chunkcut", "gzipcut", "gzipbomb"})
      QTest::newRow(qPrintable(QString("%1, %2").arg(kind, mode))) << QString(kind) << QString(mode);
}

// Puts a valid old file in place, lets the server spoil a longer good one in transfer, and checks
// that the old one survives byte for byte and that the box gives the right reason.
void TestMapDataDownloads::cutOrDamagedFilesAreRefused()
{
  QFETCH(QString, kind);
  QFETCH(QString, mode);

  // Good files, long enough that every cut lands inside a record.
  QByteArray good;
  QByteArray old;
  QString name;
  QString path;
  QString reason;
  if (kind == "openAIP") {
    QByteArray records;
    for (int i = 0; i < 30; ++i)
      records += "<ASP CATEGORY=\"CTR\"><NAME>ZONE " + QByteArray::number(i) + "</NAME></ASP>\n";
    good = OpenAipFixture::file("AIRSPACES", records);
    old = OpenAipFixture::file("AIRSPACES", "");
    name = "de_asp.aip";
    path = mapRoot() + "/airspaces/de_asp.aip";
    // The reason is a regular expression, with alternatives because the same damage can be noticed
    // by different checks.
    reason = "not well-formed|no openAIP file";
    globalSettings->setValue("/OpenAip/Link", server->url("/" + mode + "/"));
    globalSettings->setValue("/Airspace/Countries", "de");
  } else if (kind == "Welt2000") {
    // Counting from 10 to 50 keeps two digits, so each short name has the six characters its
    // columns need.
    for (int i = 0; i < 41; ++i)
      good += welt2000Line(QByteArray("HILL") + QByteArray::number(10 + i), "470530") + "\n";
    old = welt2000Line("HILLTO", "470530") + "\n";
    name = "WELT2000.TXT";
    path = mapRoot() + "/points/WELT2000.TXT";
    reason = "is neither a record nor a comment|holds a zero byte";
    globalSettings->setValue("/Welt2000/Link", server->url("/" + mode));
  } else {
    TileWriter tile('G', Tile);
    // Ten contours with 20 points each, their values running from 500 to 1400, make the tile much
    // longer than the old one, which has none.
    for (int i = 0; i < 10; ++i) {
      QList<QPoint> outline;
      for (int p = 0; p < 20; ++p)
        outline.append(QPoint(28500000 + 1000 * p, 5700000 + 700 * i));
      tile.contour(qint16(500 + 100 * i), outline);
    }
    good = tile.bytes();
    old = TileWriter('G', Tile).bytes();
    name = "G_03694.tvr";
    path = mapRoot() + "/landscape/G_03694.tvr";
    reason = "damaged or cut short";
    globalSettings->setValue("/MapData/MapServer", server->url("/" + mode + "/"));
    globalSettings->setValue("/Internet/AutomaticMapDownload", 1);
  }
  // The reasons set above come from checking the content of each kind of file. From here on they
  // are replaced for modes where the transfer itself gives the damage away, whatever the kind.
  if (mode == "twolengths")
    reason = "conflicting lengths";
  // What broke the transfer, never the status 200 it came with.
  if (mode == "chunkcut")
    reason = "the connection was closed before the end of the file";
  if (mode == "gzipcut")
    reason = "cut short";
  if (mode == "gzipbomb")
    reason = "too large: it unpacks|larger than";
  write(served() + "/" + name, good);
  // Makes sure the target folder exists before the old file is written.
  QDir().mkpath(QFileInfo(path).absolutePath());
  write(path, old);

  if (kind == "openAIP")
    contents->slotDownloadOpenAipAirspaceFiles(false);
  else if (kind == "Welt2000")
    contents->slotDownloadWelt2000(false);
  else
    contents->downloadMapFile(name, mapRoot() + "/landscape/");
  QTRY_VERIFY_WITH_TIMEOUT(!scripted->asked.isEmpty(), 10000);
  QTest::qWait(50);

  QCOMPARE(read(path), old);
  // A refused file is not requested a second time.
  QCOMPARE(server->requests.size(), 1);
  // One box that names the file and why it was refused.
  QCOMPARE(scripted->asked.size(), 1);
  const QString text = scripted->asked.first().text;
  // A connection that breaks is a network error, which ends the batch.
  const QString summary = mode == "chunkcut" ? "Network error occurred." : "1 download(s) with 1 error(s) done.";
  // The parentheses keep the alternatives of the reason behind the colon; without them each bar
  // would split the whole pattern. The plain file name also matches WELT2000.TXT.new, the name
  // that box uses.
  QVERIFY2(text.contains(summary) && text.contains(QFileInfo(path).fileName()) &&
             text.contains(QRegularExpression(": .*(" + reason + ")")) && !text.contains("status 200"),
           qPrintable(text));
}

void TestMapDataDownloads::lowSpaceEndsTheBatchWithAMessage()
{
  // Reports 10 * 1024 * 1024 = 10485760 free bytes for every path, which is below the limit of 25
  // MB.
  FreeSpaceProbe::replace([](const QString &) { return std::optional<qint64>(10 * 1024 * 1024); });
  globalSettings->setValue("/Airspace/Countries", "de");
  QSignalSpy downloaded(contents.get(), &MapContents::airspacesDownloaded);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Free space on .* less than 25.000000MB!"));
  contents->slotDownloadOpenAipAirspaceFiles(false);
  // The signal ends the batch even when nothing was fetched.
  QVERIFY(downloaded.wait(10000));
  // Space is checked before the request goes out, so the server is not contacted.
  QVERIFY(server->requests.isEmpty());
  QCOMPARE(texts(scripted), QStringList{"openAIP Airspace Downloads finished: 1 download(s) with 1 error(s) done."
                                        "<br><br><b>de_asp.aip</b>: less than 25 MB free in " +
                                        mapRoot() + "/airspaces"});
  QTRY_VERIFY(!contents->downloads()->openAipAirspaceManager());
}

// Cancels while the first of two files is in transfer. The old file must stay, the second must not
// be requested, and the user gets a status message but no box.
void TestMapDataDownloads::cancelEndsTheBatch()
{
  const QByteArray old = OpenAipFixture::file("AIRSPACES", "");
  write(served() + "/de_asp.aip", OpenAipFixture::file("AIRSPACES", QByteArray(4000, ' ')));
  write(mapRoot() + "/airspaces/de_asp.aip", old);
  globalSettings->setValue("/OpenAip/Link", server->url("/stall/"));
  globalSettings->setValue("/Airspace/Countries", "de at");
  MapDataDownloads *downloads = contents->downloads();
  QSignalSpy running(downloads, &MapDataDownloads::runningChanged);
  QSignalSpy status(downloads, &MapDataDownloads::status);

  contents->slotDownloadOpenAipAirspaceFiles(false);
  // The batch counts as running as soon as the slot returns, before any request has been sent.
  QVERIFY(downloads->isRunning());
  // Waits until the request for de has arrived, so that the cancel meets a transfer in progress
  // and at is still waiting.
  QTRY_COMPARE_WITH_TIMEOUT(server->requests.size(), 1, 10000);
  downloads->cancelDownloads();
  QTRY_VERIFY_WITH_TIMEOUT(!downloads->openAipAirspaceManager(), 10000);
  QVERIFY(!downloads->isRunning());
  // One change to running at the start and one back at the end, with none in between for the
  // cancel.
  QCOMPARE(running.size(), 2);
  QCOMPARE(running.at(0).first().toBool(), true);
  QCOMPARE(running.at(1).first().toBool(), false);
  QCOMPARE(status.last().first().toString(), QString("Downloads canceled"));
  QVERIFY(scripted->asked.isEmpty());
  QCOMPARE(read(mapRoot() + "/airspaces/de_asp.aip"), old);
  QTest::qWait(100);
  QCOMPARE(server->requests.size(), 1);
}

// Leftovers are removed while MapContents is constructed, so the test destroys the holder, lays
// out the files and creates a new one. Files under other names have to stay.
void TestMapDataDownloads::leftoversOfAnEndedRunAreRemoved()
{
  contents.reset();
  const QString outside = QDir::homePath() + "/outside.txt";
  write(outside, "outside\n");
  const QString landscape = mapRoot() + "/landscape/";
  const QString airspaces = mapRoot() + "/airspaces/";
  QDir().mkpath(landscape);
  QDir().mkpath(airspaces);
  write(landscape + "G_03694.tvr", TileWriter('G', Tile).bytes());
  // Two forms of temporary name are covered: a random part with the suffix .tevra-part, and the
  // older form with a time stamp on the next line.
  write(landscape + "G_03694.tvr.Ab12Cd.tevra-part", "cut");
  write(landscape + "T_03694.tvr.20261219_090507", "cut, of an older version");
  // A symbolic link named like a leftover. The link itself has to go, but the file it points to
  // must stay untouched.
  QVERIFY(QFile::link(outside, airspaces + "de_asp.aip.x1Y2z3.tevra-part"));
  write(airspaces + "notes.txt", "the user's");

  contents = std::make_unique<MapContents>();
  globalMapContents = contents.get();
  // QDir::System also lists broken links, so one that stayed behind would not be overlooked.
  QCOMPARE(QDir(landscape).entryList(QDir::Files | QDir::System), QStringList{"G_03694.tvr"});
  QCOMPARE(QDir(airspaces).entryList(QDir::Files | QDir::System), QStringList{"notes.txt"});
  QCOMPARE(read(outside), QByteArray("outside\n"));
}

TEVRA_TEST_MAIN(TestMapDataDownloads)
#include "tst_mapdatadownloads.moc"
