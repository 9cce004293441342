#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "httptestserver.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "network/downloadmanager.h"
#include "openaipfixtures.h"
#include "scrambling.h"
#include "testenv.h"
#include "tilewriter.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

namespace {

constexpr int Tile = 3694;

QString served()
{
  return QDir::homePath() + "/served";
}

QString mapRoot()
{
  return MapContents::getMapRootDirectory();
}

void write(const QString &path, const QByteArray &data)
{
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  file.write(data);
}

QByteArray read(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void makeOld(const QString &path, int days)
{
  write(path, OpenAipFixture::file("HOTSPOTS", ""));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-qint64(days) * 86400 - 60),
                           QFileDevice::FileModificationTime));
}

// A Welt2000 line: an airfield at a given latitude (DDMMSS).
QByteArray welt2000Line(const QByteArray &shortName, const QByteArray &latitude)
{
  return shortName + " " + QByteArray("HILLTOP MEADOW").leftJustified(16) + "#ZZZZ" + "G" + "080" + "07" + "25" +
         "12250" + " 452" + "N" + latitude + "E0112345" + "DE";
}

QStringList texts(const ScriptedUserInteraction *scripted)
{
  QStringList list;
  for (const auto &asked : scripted->asked)
    list.append(asked.title + ": " + asked.text);
  return list;
}

} // namespace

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

private:
  std::unique_ptr<HttpTestServer> server;
  std::unique_ptr<MapContents> contents;
  ScriptedUserInteraction *scripted = nullptr;
};

void TestMapDataDownloads::initTestCase()
{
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
  globalSettings->setValue("/Welt2000/Link", server->url("/files"));
  globalSettings->setValue("/OpenAip/Link", server->url("/files/"));
  contents = std::make_unique<MapContents>();
  globalMapContents = contents.get();
}

void TestMapDataDownloads::cleanup()
{
  contents.reset();
  globalMapContents = nullptr;
  server.reset();
  UserInteraction::install(nullptr);
}

void TestMapDataDownloads::missingTileIsFetchedAfterYes()
{
  write(served() + "/" + MapContents::tileFileName(Tile, 'G'), TileWriter('G', Tile).bytes());
  write(served() + "/" + MapContents::tileFileName(Tile, 'T'), TileWriter('T', Tile).bytes());
  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);
  QSignalSpy status(contents->downloads(), &MapDataDownloads::status);

  scripted->answers << QMessageBox::Yes;
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not open Terrain file"));
  QVERIFY(!contents->readTerrainFile(Tile, 'G'));
  // A second missing tile in this run is fetched without a question.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not open Terrain file"));
  QVERIFY(!contents->readTerrainFile(Tile, 'T'));
  QCOMPARE(scripted->asked.size(), 1);

  QVERIFY(changed.wait(10000));
  QCOMPARE(server->paths(), (QStringList{"/files/G_03694.tvr", "/files/T_03694.tvr"}));
  QCOMPARE(read(mapRoot() + "/landscape/G_03694.tvr"), TileWriter('G', Tile).bytes());
  QCOMPARE(read(mapRoot() + "/landscape/T_03694.tvr"), TileWriter('T', Tile).bytes());
  QVERIFY(!status.isEmpty());
  QCOMPARE(status.last().first().toString(), QString("Downloads finished"));
  QCOMPARE(scripted->asked.size(), 1);
  QTRY_VERIFY(!contents->downloads()->tileManager());

  // A file name that leaves the tile folder is not fetched.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("lies outside of"));
  contents->downloadMapFile("../G_03694.tvr", mapRoot() + "/landscape/");
  QTest::qWait(50);
  QCOMPARE(server->requests.size(), 2);
}

void TestMapDataDownloads::tileThatIsNoTileIsNotStored()
{
  // A server that answers 200 with a web page instead of the tile.
  write(served() + "/G_03694.tvr", "<html><body>Welcome!</body></html>");
  globalSettings->setValue("/Internet/AutomaticMapDownload", 1);
  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);
  QVERIFY(contents->downloadMapFile("G_03694.tvr", mapRoot() + "/landscape/"));
  QVERIFY(changed.wait(10000));
  QVERIFY(!QFile::exists(mapRoot() + "/landscape/G_03694.tvr"));
  QCOMPARE(QDir(mapRoot() + "/landscape").entryList(QDir::Files), QStringList());
  QCOMPARE(texts(scripted), QStringList{"Downloads finished: 1 download(s) with 1 error(s) done."});
}

void TestMapDataDownloads::countryCodes_data()
{
  QTest::addColumn<QString>("setting");
  QTest::addColumn<QStringList>("codes");
  QTest::newRow("blank and comma") << "de at,fr" << QStringList{"de", "at", "fr"};
  QTest::newRow("upper case, empty parts") << "DE;;at, ,fr" << QStringList{"de", "at", "fr"};
  QTest::newRow("repeated") << "de de" << QStringList{"de"};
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

void TestMapDataDownloads::openAipAirspacesPerCountry()
{
  const QByteArray airspaces = OpenAipFixture::file("AIRSPACES", "");
  write(served() + "/de_asp.aip", airspaces);
  write(served() + "/at_asp.aip", airspaces);
  globalSettings->setValue("/Airspace/Countries", "de,AT;fr");
  QSignalSpy downloaded(contents.get(), &MapContents::airspacesDownloaded);

  contents->slotDownloadOpenAipAirspaceFiles(false);
  QVERIFY(downloaded.wait(10000));
  QCOMPARE(server->paths(), (QStringList{"/files/de_asp.aip", "/files/at_asp.aip", "/files/fr_asp.aip"}));
  QCOMPARE(read(mapRoot() + "/airspaces/de_asp.aip"), airspaces);
  QCOMPARE(read(mapRoot() + "/airspaces/at_asp.aip"), airspaces);
  QVERIFY(!QFile::exists(mapRoot() + "/airspaces/fr_asp.aip"));
  QCOMPARE(texts(scripted),
           QStringList{"openAIP Airspace Downloads finished: 3 download(s) with 1 error(s) done."});
  QTRY_VERIFY(!contents->downloads()->openAipAirspaceManager());
}

void TestMapDataDownloads::openAipPointFilesCheckedByContent()
{
  const QByteArray waypoints = OpenAipFixture::file("WAYPOINTS", "");
  write(served() + "/de_wpt.aip", waypoints);
  write(served() + "/de_nav.aip", "<html>not here</html>");
  write(served() + "/de_hot.aip", OpenAipFixture::file("AIRSPACES", ""));
  const QByteArray oldHotspots = OpenAipFixture::file("HOTSPOTS", "");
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
           QStringList{"openAIP Point Data Downloads finished: 3 download(s) with 2 error(s) done."});
}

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

void TestMapDataDownloads::welt2000Replacement_data()
{
  const QByteArray first = welt2000Line("HILLT1", "470530") + "\n";
  const QByteArray second = welt2000Line("HILLT2", "470630") + "\n";
  QTest::addColumn<QByteArray>("oldFile");
  QTest::addColumn<QByteArray>("newFile");
  QTest::addColumn<bool>("reload");
  QTest::newRow("identical") << first + second << first + second << false;
  QTest::newRow("one line differs") << first + second << first + welt2000Line("HILLT2", "470631") + "\n" << true;
  // Same size; each new line occurs within the old one, but the file changed.
  QTest::newRow("same size, other end") << first + second << first + second.mid(10) + "0123456789" << true;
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
  QTRY_VERIFY_WITH_TIMEOUT(server->requests.size() == 1 && !contents->downloads()->welt2000Manager(), 10000);
  QTest::qWait(50);
  QCOMPARE(read(path), newFile);
  QVERIFY(!QFile::exists(path + ".new"));
  QCOMPARE(changed.size(), reload ? 1 : 0);
  QCOMPARE(server->paths(), QStringList{"/files/WELT2000.TXT"});
}

void TestMapDataDownloads::welt2000FailureKeepsTheOldFile()
{
  const QString path = mapRoot() + "/points/WELT2000.TXT";
  const QByteArray old = welt2000Line("HILLT1", "470530") + "\n";
  write(path, old);
  write(path + ".new", "left over from an earlier run\n");
  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);

  // 404 and a page that is no Welt2000 file (a 404 keeps its URL from being asked again).
  write(served() + "/WELT2000.TXT", "<html>moved</html>\n");
  for (const char *name : {"MISSING.TXT", "WELT2000.TXT"}) {
    globalSettings->setValue("/Welt2000/FileName", name);
    const int before = int(server->requests.size());
    contents->slotDownloadWelt2000(false);
    QTRY_VERIFY_WITH_TIMEOUT(server->requests.size() == before + 1 && !contents->downloads()->welt2000Manager(),
                             10000);
    QTest::qWait(50);
    QCOMPARE(read(path), old);
    QVERIFY(!QFile::exists(path + ".new"));
  }
  QCOMPARE(changed.size(), 0);
  QVERIFY(scripted->asked.isEmpty());
}

void TestMapDataDownloads::networkErrorEndsTheBatch()
{
  globalSettings->setValue("/MapData/MapServer", server->url("/error/"));
  globalSettings->setValue("/Internet/AutomaticMapDownload", 1);
  contents->downloadMapFile("G_03694.tvr", mapRoot() + "/landscape/");
  contents->downloadMapFile("T_03694.tvr", mapRoot() + "/landscape/");
  QTRY_VERIFY_WITH_TIMEOUT(!scripted->asked.isEmpty(), 10000);
  QCOMPARE(texts(scripted), QStringList{"Network Error: Network error occurred.<br>All downloads are canceled!"});
  QCOMPARE(server->paths(), QStringList{"/error/G_03694.tvr"});
  QTRY_VERIFY(!contents->downloads()->tileManager());
}

void TestMapDataDownloads::updateChecks_data()
{
  QTest::addColumn<QString>("check"); // points, airspaces, welt2000
  QTest::addColumn<int>("source");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QStringList>("files"); // name:age in days
  QTest::addColumn<QStringList>("fetched");

  const QStringList allPoints{"/files/de_wpt.aip", "/files/de_nav.aip", "/files/de_hot.aip",
                              "/files/at_wpt.aip", "/files/at_nav.aip", "/files/at_hot.aip"};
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
  for (const QString &entry : files)
    makeOld(mapRoot() + "/" + entry.section(':', 0, 0), entry.section(':', 1).toInt());

  scripted->answers << QMessageBox::Yes;
  if (check == "points")
    contents->slotCheckOpenAipPointData4Update();
  else if (check == "airspaces")
    contents->slotCheckOpenAipAsData4Update();
  else
    contents->slotCheckWelt20004Update();

  // One question for one download, none otherwise.
  QCOMPARE(scripted->asked.size(), fetched.isEmpty() ? 0 : 1);
  if (!fetched.isEmpty())
    QTRY_COMPARE_WITH_TIMEOUT(server->requests.size(), fetched.size(), 10000);
  QTest::qWait(100);
  QCOMPARE(server->paths(), fetched);
}

void TestMapDataDownloads::openAipLink_data()
{
  QTest::addColumn<QVariant>("stored"); // invalid: absent
  QTest::addColumn<QString>("link");
  QTest::addColumn<QVariant>("afterwards");
  const QString builtIn = MapDataDownloads::DefaultOpenAipLink;
  QTest::newRow("absent") << QVariant() << builtIn << QVariant(builtIn);
  QTest::newRow("plain") << QVariant("https://files.example/openaip/") << "https://files.example/openaip"
                         << QVariant("https://files.example/openaip/");
  QTest::newRow("scrambled by an older version")
    << QVariant(QString::fromLatin1(scramble("https://files.example/openaip"))) << "https://files.example/openaip"
    << QVariant("https://files.example/openaip");
  QTest::newRow("no address") << QVariant("#?!garbage") << builtIn << QVariant("#?!garbage");
}

void TestMapDataDownloads::openAipLink()
{
  QFETCH(QVariant, stored);
  QFETCH(QString, link);
  QFETCH(QVariant, afterwards);
  globalSettings->remove("/OpenAip/Link");
  if (stored.isValid())
    globalSettings->setValue("/OpenAip/Link", stored);

  // At start only an absent value is written.
  MapDataDownloads::storeDefaultOpenAipLink();
  if (!stored.isValid())
    QCOMPARE(globalSettings->value("/OpenAip/Link"), afterwards);
  else
    QCOMPARE(globalSettings->value("/OpenAip/Link"), stored);

  if (link == MapDataDownloads::DefaultOpenAipLink && stored.isValid())
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("holds no web address"));
  QCOMPARE(MapDataDownloads::openAipLink(), link);
  QCOMPARE(globalSettings->value("/OpenAip/Link").toString(), afterwards.toString());
}

TEVRA_TEST_MAIN(TestMapDataDownloads)
#include "tst_mapdatadownloads.moc"
