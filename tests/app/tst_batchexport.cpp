#include "testenv.h"

#include <QImage>
#include <QProcess>

// Runs the built program in batch mode in the temporary home.
class TestBatchExport : public QObject
{
  Q_OBJECT

private:
  struct Run
  {
    int exitCode = -1;
    QByteArray errors;
  };

  static Run runTevra(const QStringList &arguments)
  {
    QProcess process;
    process.setProgram(QStringLiteral(TEVRA_TEST_BINARY_DIR "/tevra"));
    process.setArguments(arguments);
    process.setWorkingDirectory(TestEnv::home());
    process.start();
    Run run;
    if (!process.waitForFinished(120000)) {
      process.kill();
      process.waitForFinished();
      return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = process.readAllStandardError();
    return run;
  }

private slots:
  void writesTheImageAtTheRequestedSize()
  {
    const QString out = TestEnv::home() + "/OUT.png";
    const Run run = runTevra({"--batch", "--export-png", "file:OUT.png", "-w", "800", "-h", "600",
                              TestEnv::dataPath("app/two-legs.tevratsk")});
    QCOMPARE(run.exitCode, 0);
    const QImage image(out);
    QVERIFY2(!image.isNull(), run.errors.constData());
    QCOMPARE(image.size(), QSize(800, 600));
  }

  void failsWithoutTheFile_data()
  {
    QTest::addColumn<QString>("file");
    QTest::newRow("missing flight") << "missing.igc";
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

  void failsWhenTheImageCannotBeWritten()
  {
    const Run run = runTevra({"--batch", "-e", "file:" + TestEnv::home() + "/no/such/folder/x.png",
                              TestEnv::dataPath("app/two-legs.tevratsk")});
    QVERIFY(run.exitCode > 0);
    QVERIFY(run.errors.contains("x.png"));
  }
};

TEVRA_TEST_GUILESS_MAIN(TestBatchExport)
#include "tst_batchexport.moc"
