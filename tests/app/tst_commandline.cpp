/*
 * Checks how the command line is read, one table row for each argument list, with the fields and
 * derived answers expected from it. The rows pin down a rule that surprises: -w and -e take a
 * value only when another argument follows it, otherwise the last argument is the file to open.
 * The parser works on plain strings, so the files named here need not exist.
 */
#include "app/commandline.h"
#include "testenv.h"

class TestCommandLine : public QObject
{
  Q_OBJECT

private slots:
  void parse_data()
  {
    // The arguments after the program path; then what the run takes from them.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("exportUrl");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<bool>("batchRun");
    QTest::addColumn<bool>("exportsImage");
    QTest::addColumn<bool>("comment");

    // The defaults: an image of 640 x 480 and the comment shown.
    QTest::newRow("nothing") << QStringList{} << QString() << QString() << 640 << 480 << QString() << false
                             << false << true;
    QTest::newRow("batch and a flight") << QStringList{"--batch", "f.igc"} << "f.igc" << QString() << 640 << 480
                                        << QString() << true << false << true;
    QTest::newRow("batch export") << QStringList{"--batch", "--export-png", "file:out.png", "f.igc"} << "f.igc"
                                  << "file:out.png" << 640 << 480 << QString() << true << true << true;
    // The URL as the very last argument is no value: it is the file to open.
    QTest::newRow("export url last") << QStringList{"-b", "f.igc", "-e", "file:out.png"} << "file:out.png"
                                     << "file:tevra_map.png" << 640 << 480 << QString() << true << true << true;
    QTest::newRow("width before file") << QStringList{"-w", "800", "f.igc"} << "f.igc" << QString() << 800 << 480
                                       << QString() << false << false << true;
    // The 800 is the last argument, so it replaces f.igc as the file and the width keeps its
    // default.
    QTest::newRow("width last is ignored") << QStringList{"f.igc", "-w", "800"} << "800" << QString() << 640 << 480
                                           << QString() << false << false << true;
    // Here -h does not ask for help, as it does in many programs.
    QTest::newRow("-h is the height") << QStringList{"-h", "600", "--width", "1024", "f.igc"} << "f.igc"
                                      << QString() << 1024 << 600 << QString() << false << false << true;
    // An unreadable size gives 0 and not the default. The bad values are still used up by their
    // options and do not become files.
    QTest::newRow("size not a number") << QStringList{"-w", "80x", "-h", "-", "f.igc"} << "f.igc" << QString() << 0
                                       << 0 << QString() << false << false << true;
    // Unlike -w and -e, this option takes its value in last place too.
    QTest::newRow("waypoints") << QStringList{"--waypoints", "home.tevrawp"} << QString() << QString() << 640
                               << 480 << "home.tevrawp" << false << false << true;
    // With nothing after it, the option itself counts as the file.
    QTest::newRow("waypoints alone") << QStringList{"--waypoints"} << "--waypoints" << QString() << 640 << 480
                                     << QString() << false << false << true;
    // Without a file there is no batch run, in spite of --batch. The -c behind the 10 makes the 10
    // count as a width.
    QTest::newRow("batch without file") << QStringList{"--batch", "-w", "10", "-c"} << QString() << QString() << 10
                                        << 480 << QString() << false << false << false;
    QTest::newRow("no comment, last file wins") << QStringList{"a.igc", "-c", "B.IGC"} << "B.IGC" << QString()
                                                << 640 << 480 << QString() << false << false << false;
    QTest::newRow("options are case-sensitive") << QStringList{"--BATCH"} << "--BATCH" << QString() << 640 << 480
                                                << QString() << false << false << true;
  }

  void parse()
  {
    QFETCH(QStringList, arguments);
    // The parser gets the program path as its first argument, as QCoreApplication::arguments()
    // delivers it, and must not take it for a file.
    arguments.prepend(QStringLiteral("/usr/bin/tevra"));
    const CommandLine line = CommandLine::parse(arguments);
    QTEST(line.fileName, "file");
    // Has no column of its own, since it follows from the name in all rows.
    QCOMPARE(line.fileGiven, !line.fileName.isEmpty());
    QTEST(line.exportUrl, "exportUrl");
    QTEST(line.width(), "width");
    QTEST(line.height(), "height");
    QTEST(line.catalog, "catalog");
    QTEST(line.isBatchRun(), "batchRun");
    QTEST(line.exportsImage(), "exportsImage");
    QTEST(line.comment, "comment");
  }
};

TEVRA_TEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
