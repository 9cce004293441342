#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "httptestserver.h"
#include "network/downloadmanager.h"
#include "networkfixture.h"
#include "platform/freespaceprobe.h"
#include "testenv.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using namespace NetworkFixture;

namespace {

constexpr qint64 MB = 1024 * 1024;

} // namespace

class TestDownloadManager : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void emptyAndDuplicateRefused();
  void blackListHoldsAcrossManagers();
  void defaultTileServerFetchedOnce();
  void lowDiskRefused();
  void freeSpaceInWholeMegabytes();
  void queueOrderAndSummary();
  void networkErrorDropsTheQueue();
  void spaceRunningShortDropsTheQueue();
  void refusedContentCountsAndGoesOn();
  void pauseBetweenDownloadsKeepsTheProgramRunning();
  void cancel_data();
  void cancel();

private:
  std::unique_ptr<HttpTestServer> server;
};

void TestDownloadManager::initTestCase()
{
  qunsetenv("http_proxy");
  qunsetenv("HTTP_PROXY");
}

void TestDownloadManager::init()
{
  globalSettings->clear();
  reset();
  ScriptedUserInteraction::installNew();
  DownloadManager::setPause(0);
  FreeSpaceProbe::reset();
  server = std::make_unique<HttpTestServer>(servedFolder());
  QVERIFY(server->listen());
  for (const char *name : {"a.txt", "b.txt", "c.txt"})
    write(servedFolder() + "/" + name, QByteArray("served ") + name);
}

void TestDownloadManager::cleanup()
{
  server.reset();
  FreeSpaceProbe::reset();
  UserInteraction::install(nullptr);
}

void TestDownloadManager::emptyAndDuplicateRefused()
{
  DownloadManager manager;
  QSignalSpy finished(&manager, &DownloadManager::finished);
  QVERIFY(!manager.downloadRequest("", targetFolder() + "/a.txt"));
  QVERIFY(!manager.downloadRequest(server->url("/files/a.txt"), ""));
  QVERIFY(manager.downloadRequest(server->url("/files/a.txt"), targetFolder() + "/a.txt"));
  // Queued or under way: refused, and not counted.
  QVERIFY(!manager.downloadRequest(server->url("/files/a.txt"), targetFolder() + "/other.txt"));
  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.first(), (QVariantList{1, 0}));
  QCOMPARE(server->requests.size(), 1);
}

void TestDownloadManager::blackListHoldsAcrossManagers()
{
  const QString url = server->url("/missing/blacklisted.txt");
  {
    DownloadManager first;
    QSignalSpy finished(&first, &DownloadManager::finished);
    QVERIFY(first.downloadRequest(url, targetFolder() + "/x.txt"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first(), (QVariantList{1, 1}));
  }
  DownloadManager second;
  QVERIFY(!second.downloadRequest(url, targetFolder() + "/x.txt"));
  QTest::qWait(50);
  QCOMPARE(server->requests.size(), 1);
}

void TestDownloadManager::defaultTileServerFetchedOnce()
{
  // The refusal looks for the default tile server's address in the URL.
  const QString tile = server->url("/files/a.txt?mirror=") + DownloadManager::DefaultTileServer;
  const QString other = server->url("/files/b.txt");
  {
    DownloadManager manager;
    QSignalSpy finished(&manager, &DownloadManager::finished);
    QVERIFY(manager.downloadRequest(tile, targetFolder() + "/a.txt"));
    QVERIFY(manager.downloadRequest(other, targetFolder() + "/b.txt"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first(), (QVariantList{2, 0}));
  }
  DownloadManager manager;
  QSignalSpy finished(&manager, &DownloadManager::finished);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DownloadManager\\(\\d+\\): .*/files/a.txt already downloaded. "
                                                        "Request is rejected!"));
  QVERIFY(!manager.downloadRequest(tile, targetFolder() + "/a.txt"));
  // Files of other servers may be fetched again.
  QVERIFY(manager.downloadRequest(other, targetFolder() + "/b.txt"));
  QVERIFY(finished.wait(10000));
  QCOMPARE(server->paths(), (QStringList{"/files/a.txt?mirror=" + QString(DownloadManager::DefaultTileServer),
                                         "/files/b.txt", "/files/b.txt"}));
}

void TestDownloadManager::lowDiskRefused()
{
  FreeSpaceProbe::replace([](const QString &) { return std::optional<qint64>(24 * MB + MB / 2); });
  DownloadManager manager;
  QSignalSpy status(&manager, &DownloadManager::status);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DownloadManager\\(\\d+\\): Free space on .*/target less than "
                                                        "25.000000MB!"));
  QSignalSpy finished(&manager, &DownloadManager::finished);
  QVERIFY(!manager.downloadRequest(server->url("/files/a.txt"), targetFolder() + "/a.txt"));
  // Nothing is fetched, but the batch ends and says why.
  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.first(), (QVariantList{1, 1}));
  QCOMPARE(manager.failures().size(), 1);
  QCOMPARE(manager.failures().first().file, QString("a.txt"));
  QCOMPARE(manager.failures().first().reason, "less than 25 MB free in " + targetFolder());
  QVERIFY(server->requests.isEmpty());
  QCOMPARE(status.size(), 1);
  QCOMPARE(status.first().first().toString(), QString("Downloads finished"));
}

void TestDownloadManager::freeSpaceInWholeMegabytes()
{
  FreeSpaceProbe::replace([](const QString &) { return std::optional<qint64>(25 * MB - 1); });
  QCOMPARE(getFreeUserSpace(targetFolder()), 24.0);
  FreeSpaceProbe::replace([](const QString &) { return std::optional<qint64>(); });
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Free space check failed for"));
  QCOMPARE(getFreeUserSpace(targetFolder()), 0.0);
  // The real probe finds the volume of the test home.
  FreeSpaceProbe::reset();
  QVERIFY(getFreeUserSpace(targetFolder()) > 0.0);
}

void TestDownloadManager::queueOrderAndSummary()
{
  DownloadManager manager;
  QSignalSpy finished(&manager, &DownloadManager::finished);
  QSignalSpy status(&manager, &DownloadManager::status);
  QVERIFY(manager.downloadRequest(server->url("/files/a.txt"), targetFolder() + "/a.txt"));
  QVERIFY(manager.downloadRequest(server->url("/missing/b.txt"), targetFolder() + "/b.txt"));
  QVERIFY(manager.downloadRequest(server->url("/files/c.txt"), targetFolder() + "/c.txt"));
  QVERIFY(finished.wait(10000));
  QTest::qWait(50);
  QCOMPARE(finished.size(), 1);
  QCOMPARE(finished.first(), (QVariantList{3, 1}));
  QCOMPARE(server->paths(), (QStringList{"/files/a.txt", "/missing/b.txt", "/files/c.txt"}));
  QCOMPARE(targetFiles(), (QStringList{"a.txt", "c.txt"}));
  QStringList texts;
  for (const QVariantList &signal : status)
    texts.append(signal.first().toString());
  QCOMPARE(texts, (QStringList{"downloading a.txt", "downloading b.txt (2 of 3)", "downloading c.txt (3 of 3)",
                               "Downloads finished"}));
}

void TestDownloadManager::networkErrorDropsTheQueue()
{
  DownloadManager manager;
  QSignalSpy finished(&manager, &DownloadManager::finished);
  QSignalSpy networkError(&manager, &DownloadManager::networkError);
  QVERIFY(manager.downloadRequest(server->url("/files/a.txt"), targetFolder() + "/a.txt"));
  QVERIFY(manager.downloadRequest(server->url("/error/b.txt"), targetFolder() + "/b.txt"));
  QVERIFY(manager.downloadRequest(server->url("/files/c.txt"), targetFolder() + "/c.txt"));
  QVERIFY(networkError.wait(10000));
  QTest::qWait(100);
  QCOMPARE(networkError.size(), 1);
  QVERIFY(finished.isEmpty());
  QCOMPARE(server->paths(), (QStringList{"/files/a.txt", "/error/b.txt"}));
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
}

void TestDownloadManager::spaceRunningShortDropsTheQueue()
{
  int checks = 0;
  FreeSpaceProbe::replace([&checks](const QString &) {
    return std::optional<qint64>(++checks <= 2 ? 100 * MB : 10 * MB);
  });
  DownloadManager manager;
  QSignalSpy finished(&manager, &DownloadManager::finished);
  QSignalSpy networkError(&manager, &DownloadManager::networkError);
  QVERIFY(manager.downloadRequest(server->url("/files/a.txt"), targetFolder() + "/a.txt"));
  QVERIFY(manager.downloadRequest(server->url("/files/b.txt"), targetFolder() + "/b.txt"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Free space on .* less than 25.000000MB!"));
  QVERIFY(networkError.wait(10000));
  QVERIFY(finished.isEmpty());
  QCOMPARE(server->paths(), QStringList{"/files/a.txt"});
}

void TestDownloadManager::refusedContentCountsAndGoesOn()
{
  DownloadManager manager;
  manager.setContentCheck({0, [](const QString &, const QString &destination) {
                             return destination.endsWith("a.txt") ? QString("not wanted") : QString();
                           }});
  write(targetFolder() + "/a.txt", "kept");
  QSignalSpy finished(&manager, &DownloadManager::finished);
  QVERIFY(manager.downloadRequest(server->url("/files/a.txt"), targetFolder() + "/a.txt"));
  QVERIFY(manager.downloadRequest(server->url("/files/b.txt"), targetFolder() + "/b.txt"));
  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.first(), (QVariantList{2, 1}));
  QCOMPARE(read(targetFolder() + "/a.txt"), QByteArray("kept"));
  QCOMPARE(read(targetFolder() + "/b.txt"), QByteArray("served b.txt"));
}

// The next download waits for the pause while the event loop runs, and
// starts when the pause is over.
void TestDownloadManager::pauseBetweenDownloadsKeepsTheProgramRunning()
{
  DownloadManager::setPause(3600 * 1000);
  {
    DownloadManager manager;
    int starts = 0;
    connect(&manager, &DownloadManager::status, this, [&](const QString &text) {
      if (text.startsWith("downloading"))
        ++starts;
    });
    QVERIFY(manager.downloadRequest(server->url("/files/a.txt"), targetFolder() + "/a.txt"));
    QVERIFY(manager.downloadRequest(server->url("/files/b.txt"), targetFolder() + "/b.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(server->requests.size() == 1 && !manager.httpClient()->isDownloading(), 10000);
    // Ticks of the event loop while the manager waits.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(20);
    QTest::qWait(300);
    QVERIFY(ticks > 0);
    QCOMPARE(starts, 1);
    QCOMPARE(server->requests.size(), 1);
    QVERIFY(manager.isBusy());
    QCOMPARE(read(targetFolder() + "/a.txt"), QByteArray("served a.txt"));
    manager.cancel();
  }

  DownloadManager::setPause(50);
  DownloadManager manager;
  QSignalSpy finished(&manager, &DownloadManager::finished);
  QVERIFY(manager.downloadRequest(server->url("/files/b.txt?again"), targetFolder() + "/b.txt"));
  QVERIFY(manager.downloadRequest(server->url("/files/c.txt"), targetFolder() + "/c.txt"));
  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.first(), (QVariantList{2, 0}));
  QCOMPARE(server->requests.size(), 3);
  QCOMPARE(read(targetFolder() + "/c.txt"), QByteArray("served c.txt"));
}

void TestDownloadManager::cancel_data()
{
  QTest::addColumn<bool>("duringTheDownload"); // else in the pause after the first one
  QTest::newRow("during a download") << true;
  QTest::newRow("between two downloads") << false;
}

void TestDownloadManager::cancel()
{
  QFETCH(bool, duringTheDownload);
  DownloadManager::setPause(duringTheDownload ? 0 : 1500);
  write(targetFolder() + "/a.txt", "kept");
  DownloadManager manager;
  QSignalSpy finished(&manager, &DownloadManager::finished);
  QSignalSpy networkError(&manager, &DownloadManager::networkError);
  QVERIFY(manager.downloadRequest(server->url(duringTheDownload ? "/stall/a.txt" : "/files/a.txt"),
                                  targetFolder() + "/a.txt"));
  QVERIFY(manager.downloadRequest(server->url("/files/b.txt"), targetFolder() + "/b.txt"));
  QTRY_VERIFY_WITH_TIMEOUT(server->requests.size() == 1 && (duringTheDownload || !manager.httpClient()->isDownloading()),
                           10000);
  QVERIFY(manager.isBusy());
  manager.cancel();
  QTRY_COMPARE_WITH_TIMEOUT(networkError.size(), 1, 10000);
  QVERIFY(manager.wasCanceled());
  QVERIFY(!manager.isBusy());
  QCOMPARE(manager.failures().size(), 1);
  QCOMPARE(manager.failures().first().reason, QString("canceled"));
  QCOMPARE(manager.notTried().size(), duringTheDownload ? 1 : 0);
  QTest::qWait(DownloadManager::pause() + 300);
  QVERIFY(finished.isEmpty());
  QCOMPARE(server->requests.size(), 1);
  QCOMPARE(read(targetFolder() + "/a.txt"), QByteArray(duringTheDownload ? "kept" : "served a.txt"));
  QVERIFY(!QFile::exists(targetFolder() + "/b.txt"));
}

TEVRA_TEST_MAIN(TestDownloadManager)
#include "tst_downloadmanager.moc"
