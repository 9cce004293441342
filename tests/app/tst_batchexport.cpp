/*
 * Starts the built program as a child process in batch mode and judges it from outside: by exit
 * code, error output, the image file and the settings file. The tests share the helper runTevra,
 * which sets up the child, waits for it and hands back a Run. All runs work in one temporary home,
 * so files of earlier runs may still lie there and the tests use file names of their own or remove
 * what would disturb them. Resource limits and the umask are set in the child alone and leave the
 * test process as it was.
 */
#include "testenv.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

#if defined(__SANITIZE_ADDRESS__)
#define TEVRA_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in a nested condition, because a preprocessor without __has_feature could not parse the
// call next to the defined() test.
#define TEVRA_TEST_UNDER_ASAN 1
#endif
#endif
#ifndef TEVRA_TEST_UNDER_ASAN
// Defined as 0 rather than left out, so that the code below can use it in a plain #if and negate
// it.
#define TEVRA_TEST_UNDER_ASAN 0
#endif

// Runs the built program in batch mode in the temporary home.
class TestBatchExport : public QObject
{
  Q_OBJECT

private:
  struct Run
  {
    // Stays -1 when the program does not start, runs out of time or crashes. Tests that ask for a
    // code above 0 therefore accept an orderly failure but no crash.
    int exitCode = -1;
    QByteArray errors;
  };

  // childSetup runs in the child before the program starts (limits, umask).
  static Run runTevra(const QStringList &arguments, const std::function<void()> &childSetup = {},
                      int timeoutMs = 120000)
  {
    QProcess process;
    process.setProgram(QStringLiteral(TEVRA_TEST_BINARY_DIR "/tevra"));
    process.setArguments(arguments);
    // Relative names such as file:OUT.png are resolved by the child against this folder, where the
    // tests then look for them.
    process.setWorkingDirectory(TestEnv::home());
    if (childSetup)
      process.setChildProcessModifier(childSetup);
    process.start();
    Run run;
    if (!process.waitForFinished(timeoutMs)) {
      process.kill();
      // Waits again after the kill, so that the process object is not destroyed with a running
      // child. The error output of such a run is not collected.
      process.waitForFinished();
      return run;
    }
    // After a crash exitCode() has no meaning, so it is not passed on.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = process.readAllStandardError();
    return run;
  }

  static QString settingsFile() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tevra/tevra.conf"; }

private slots:
  void writesTheImageAtTheRequestedSize()
  {
    const QString out = TestEnv::home() + "/OUT.png";
    const Run run = runTevra({"--batch", "--export-png", "file:OUT.png", "-w", "800", "-h", "600", "-c",
                              TestEnv::dataPath("app/two-legs.tevratsk")});
    QCOMPARE(run.exitCode, 0);
    const QImage image(out);
    QVERIFY2(!image.isNull(), run.errors.constData());
    QCOMPARE(image.size(), QSize(800, 600));

    // What the start and the export left in the settings of the run.
    QSettings settings(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tevra/tevra.conf", QSettings::IniFormat);
    // The default is the opposite of the expected value, so a missing key fails the comparison
    // just as a wrong value does.
    QCOMPARE(settings.value("/GeneralOptions/ShowWaypointWarnings", true).toBool(), false);
    QCOMPARE(settings.value("/CommentSettings/ShowComment", true).toBool(), false);
    QCOMPARE(settings.value("/Path/InstallRoot").toString(),
             QFileInfo(TEVRA_TEST_BINARY_DIR).canonicalFilePath());
    // The day has one blank before it and no leading zero: "Jul 1 2026" matches, while the padded
    // form of __DATE__ with two blanks does not.
    QVERIFY(QRegularExpression("^[A-Z][a-z]{2} [1-9][0-9]? [0-9]{4}$")
              .match(settings.value("/Main/CompileDate").toString())
              .hasMatch());
  }

  void writesAFlightWithItsCaption()
  {
    QFile igc(TestEnv::home() + "/flight.igc");
    QVERIFY(igc.open(QIODevice::WriteOnly));
    igc.write("HFDTE120105\r\nHFPLTPILOT:Anna Example Longname\r\nHFGTYGLIDERTYPE:Discus\r\nHFGIDGLIDERID:D-1234\r\n");
    // One fix a second from 10:00:00. The last, i = 299, is at 10:04:59 with 897 in both
    // three-digit minute fractions. An i above 333 would need four digits and shift the fixed
    // columns of the record.
    for (int i = 0; i < 300; ++i)
      igc.write(QString::asprintf("B10%02d%02d4807%03dN01130%03dEA0100001020\r\n", i / 60, i % 60, i * 3, i * 3)
                  .toLatin1());
    igc.close();
    const Run run = runTevra({"--batch", "-e", "file:flight.png", "-w", "640", "-h", "480", igc.fileName()});
    QCOMPARE(run.exitCode, 0);
    const QImage image(TestEnv::home() + "/flight.png");
    QVERIFY2(!image.isNull(), run.errors.constData());
    QCOMPARE(image.size(), QSize(640, 480));
    // The caption of pilot, glider and date stands right of the first one.
    auto magentaIn = [&image](int x0, int x1) {
      // Counts pure magenta in the rows 15 to 34; pixels blended by antialiasing are not equal to
      // it, hence the low threshold of 20 below.
      int count = 0;
      for (int y = 15; y < 35; ++y)
        for (int x = x0; x < x1; ++x)
          count += image.pixelColor(x, y) == QColor(Qt::magenta) ? 1 : 0;
      return count;
    };
    QVERIFY(magentaIn(10, 150) > 20);
    QVERIFY(magentaIn(400, 600) > 20);
  }

  void refusedFlightFails()
  {
    QFile igc(TestEnv::home() + "/one-fix.igc");
    QVERIFY(igc.open(QIODevice::WriteOnly));
    // A single fix is readable but makes no flight, so this checks the refusal of the content, not
    // of the file.
    igc.write("B1000004807123N01130456EA0100001020\n");
    igc.close();
    const Run run = runTevra({"--batch", "-e", "file:never.png", igc.fileName()});
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.errors.contains("contains no flight"), run.errors.constData());
    QVERIFY(!QFile::exists(TestEnv::home() + "/never.png"));
  }

  void failsWithoutTheFile_data()
  {
    QTest::addColumn<QString>("file");
    QTest::newRow("missing flight") << "missing.igc";
    // In a URL the # and the ? would start a fragment and a query. The message has to name the
    // whole file, so the name must not be cut at either.
    QTest::newRow("missing task with odd name") << "gone #2?.tevratsk";
  }

  void failsWithoutTheFile()
  {
    QFETCH(QString, file);
    const QString out = TestEnv::home() + "/never.png";
    const Run run = runTevra({"--batch", "--export-png", "file:never.png", TestEnv::home() + "/" + file});
    QVERIFY(run.exitCode > 0);
    QVERIFY(run.errors.contains(file.toUtf8()));
    QVERIFY(!QFile::exists(out));
  }

  void failsWhenTheImageCannotBeWritten_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("missing folder") << "file:" + TestEnv::home() + "/no/such/folder/x.png" << QByteArray("x.png");
    // Only a file URL writes: a plain path is no image address.
    QTest::newRow("plain path") << TestEnv::home() + "/x.png" << QByteArray("not a file URL");
    QTest::newRow("web address") << "https://example.org/x.png" << QByteArray("not a file URL");
  }

  void failsWhenTheImageCannotBeWritten()
  {
    QFETCH(QString, url);
    QFETCH(QByteArray, reason);
    const Run run = runTevra({"--batch", "-e", url, TestEnv::dataPath("app/two-legs.tevratsk")});
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.errors.contains(reason), run.errors.constData());
    QVERIFY(!QFile::exists(TestEnv::home() + "/x.png"));
  }

  // Sizes the toolkit would still try to allocate, ten layers deep.
  void refusesHugeSizes_data()
  {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // At four bytes a pixel one layer of this size takes 2.4 GB.
    QTest::newRow("30000 x 20000") << "30000" << "20000";
    // One pixel beyond the limit of 16384 that the message names. The other side is small, so the
    // refusal has to come from the single side and not from the area.
    QTest::newRow("wide") << "16385" << "10";
    QTest::newRow("high") << "10" << "16385";
  }

  void refusesHugeSizes()
  {
    QFETCH(QString, width);
    QFETCH(QString, height);
    const Run run = runTevra({"--batch", "-e", "file:huge.png", "-w", width, "-h", height,
                              TestEnv::dataPath("app/two-legs.tevratsk")});
    // Code 3 stands for an image that could not be written, apart from the 2 of a wrong command
    // line.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.errors.contains("cannot write the image file:huge.png"), run.errors.constData());
    QVERIFY2(run.errors.contains("16384"), run.errors.constData());
    QVERIFY(!QFile::exists(TestEnv::home() + "/huge.png"));
  }

  void batchRunWithoutAFilePrintsTheUsage_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("batch alone") << QStringList{"--batch"};
    // The closing -c keeps the URL from being the last argument, where it would be taken as the
    // file to open and the run would have one.
    QTest::newRow("short, with an image") << QStringList{"-b", "-e", "file:never.png", "-c"};
    QTest::newRow("a catalogue is no file to open") << QStringList{"--batch", "--waypoints", "points.cup"};
  }

  void batchRunWithoutAFilePrintsTheUsage()
  {
    QFETCH(QStringList, arguments);
    // A program that stayed open instead of printing its usage is ended after 30 s and gives -1.
    const Run run = runTevra(arguments, {}, 30000);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains("Usage: tevra"), run.errors.constData());
    QVERIFY2(run.errors.contains("--waypoints"), run.errors.constData());
    QVERIFY(!QFile::exists(TestEnv::home() + "/never.png"));
  }

  // The settings may hold a proxy password: no one else may read them,
  // also when a batch run made the file.
  void settingsFileIsOwnerOnly()
  {
    // An existing file would keep its old mode, so the run has to create it.
    QFile::remove(settingsFile());
    // With this umask a file made the ordinary way would get 0644; the 0600 below has to come from
    // the program itself.
    const Run run = runTevra({"--batch", TestEnv::dataPath("app/two-legs.tevratsk")}, [] { ::umask(022); });
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::exists(settingsFile()));
    struct stat status{};
    QCOMPARE(::stat(QFile::encodeName(settingsFile()).constData(), &status), 0);
    // The mask drops the file type bits that st_mode also holds.
    QCOMPARE(status.st_mode & 0777, mode_t(0600));
  }

  // Under a file size limit (ulimit -f) the image write fails as on a full
  // disk: reported, the old file whole, no end by SIGXFSZ.
  void fileSizeLimitIsReported()
  {
#if TEVRA_TEST_UNDER_ASAN
    QSKIP("Qt's PNG writer leaks its image when libpng fails, and the leak check ends the child with 1");
#endif
    const QString out = TestEnv::writeFile("limited.png", "old image");
    const Run run = runTevra({"--batch", "-e", "file:limited.png", "-w", "800", "-h", "600",
                              TestEnv::dataPath("app/two-legs.tevratsk")},
                             [] {
                               // The limit is 8192 bytes a file. It has to stay below the size of
                               // the exported PNG, or the write would succeed, and above the size
                               // of the other files the run writes.
                               const rlimit limit{8192, 8192};
                               ::setrlimit(RLIMIT_FSIZE, &limit);
                             });
    QVERIFY2(run.exitCode == 3, run.errors.right(2000).constData());
    QVERIFY2(run.errors.contains("cannot write the image file:limited.png"), run.errors.constData());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old image"));
  }

  // A catalogue named on the command line that no catalogue can be is
  // refused with a message; the run goes on and ends.
  void unreadableCatalogIsRefused_data()
  {
    QTest::addColumn<QString>("catalog");
    // This device delivers bytes without end, while opening a FIFO that has no writer blocks. Both
    // would hang a program that just opens and reads.
    QTest::newRow("device") << "/dev/zero";
    QTest::newRow("FIFO") << TestEnv::home() + "/points.pmw";
  }

  void unreadableCatalogIsRefused()
  {
    QFETCH(QString, catalog);
    if (catalog.startsWith(TestEnv::home())) {
      // mkfifo fails on an existing path, so a leftover is removed first.
      QFile::remove(catalog);
      QCOMPARE(::mkfifo(QFile::encodeName(catalog).constData(), 0600), 0);
    }
    // A run that reads the device for ever ends at the memory limit.
    const Run run = runTevra({"--batch", "--waypoints", catalog, TestEnv::dataPath("app/two-legs.tevratsk")},
                             [] {
#if !TEVRA_TEST_UNDER_ASAN // the sanitizer's shadow memory needs far more address space
                               // 2 GiB. The cast comes before the shift because 2 << 30 does not
                               // fit into an int.
                               const rlimit limit{rlim_t(2) << 30, rlim_t(2) << 30};
                               ::setrlimit(RLIMIT_AS, &limit);
#endif
                             },
                             60000);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.contains(catalog.toUtf8() + " is no regular file"), run.errors.constData());
  }
};

// No GUI application is needed here, since the windows and images belong to the child process.
TEVRA_TEST_GUILESS_MAIN(TestBatchExport)
#include "tst_batchexport.moc"
