/*
 * Drives WaypointCatalog through naming, inserting with clashes, splitting CSV lines, loading and
 * saving in several formats, and filtering. A scripted user interaction takes the place of the
 * user: a test queues answers, dialog steps and file paths before the call that needs them, and
 * reads from asked which messages came. init() replaces it before each test and data row, so
 * queues and counts start empty. The temporary folder and the global settings live longer, so what
 * one test leaves there the next one meets.
 */
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "geo/distance.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/da4waypointrecord.h"
#include "waypoints/waypointbinaryfile.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointcatalogfilter.h"

#include <QBuffer>

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace WaypointFixture;

class TestWaypointCatalog : public QObject
{
  Q_OBJECT

private slots:
  void init();

  void generatedNames();
  void constructionNames_data();
  void constructionNames();

  void nameClash_data();
  void nameClash();
  void equalRecordIsDroppedSilently();
  void clashTextIsEscaped();
  void nameIndexFollowsRemovalAndRenaming();

  void splitCsvLine_data();
  void splitCsvLine();
  void quoteAndUnquoteRoundTrip_data();
  void quoteAndUnquoteRoundTrip();

  void readersStopAtAbort_data();
  void readersStopAtAbort();
  void clashAnsweredForAllLeftInTheFile_data();
  void clashAnsweredForAllLeftInTheFile();
  void loadChoosesReaderBySuffix_data();
  void loadChoosesReaderBySuffix();
  void loadRefusesWhatNoCatalogCanBe_data();
  void loadRefusesWhatNoCatalogCanBe();
  void saveOverAFifo_data();
  void saveOverAFifo();

  void saveWritesAgainWithoutDialog();
  void saveAsAsksAndCancelKeepsPath();
  void saveOfWelt2000CatalogAsksForName();
  void skippedLinesAreReported_data();
  void skippedLinesAreReported();
  void fileGivingNothingIsReported_data();
  void fileGivingNothingIsReported();
  void clashingNamesNeverRunOut_data();
  void clashingNamesNeverRunOut();
  void elevationRangeOfEveryFormat_data();
  void elevationRangeOfEveryFormat();
  void saveAsVolksloggerIsRefused();
  void failedSaveAsKeepsPath_data();
  void failedSaveAsKeepsPath();
  void failedSaveKeepsOldFile_data();
  void failedSaveKeepsOldFile();
  void failedSaveGivesItsReason_data();
  void failedSaveGivesItsReason();

  void centerPointOfHomeSite();
  void filter_data();
  void filter();

private:
  // One folder for the whole run: a file left by one row is met by the next, hence the removals at
  // the end of several tests.
  QTemporaryDir dir;
  // Set anew by init(); a pointer kept from an earlier test would not see the questions of the
  // running one.
  ScriptedUserInteraction *ui = nullptr;
};

void TestWaypointCatalog::init()
{
  ui = ScriptedUserInteraction::installNew();
  // Names without a folder resolve against this setting, so catalogues built from a bare name lie
  // in the temporary folder.
  globalSettings->setValue(QStringLiteral("/Path/DefaultWaypointDirectory"), dir.path());
}

// Must run first: the counter of generated names starts at 1 per process.
void TestWaypointCatalog::generatedNames()
{
  WaypointCatalog first;
  WaypointCatalog second;
  // A generated name carries no suffix, unlike a given one; only the path gets .tevrawp.
  QCOMPARE(first.name, QStringLiteral("unnamed1"));
  QCOMPARE(second.name, QStringLiteral("unnamed2"));
  QCOMPARE(second.path, dir.path() + QStringLiteral("/unnamed2.tevrawp"));

  // A name whose file exists is passed over.
  QVERIFY(writeFile(dir.path() + QStringLiteral("/unnamed4.tevrawp"), "x"));
  WaypointCatalog third;
  // The counter reaches 4, finds that file and moves on to 5; the number passed over is used up.
  WaypointCatalog fourth;
  QCOMPARE(third.name, QStringLiteral("unnamed3"));
  QCOMPARE(fourth.name, QStringLiteral("unnamed5"));
  QFile::remove(dir.path() + QStringLiteral("/unnamed4.tevrawp"));
}

void TestWaypointCatalog::constructionNames_data()
{
  QTest::addColumn<QString>("given");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("path"); // "@" stands for the waypoint folder

  // The suffix .tevrawp is added to both name and path when the file name has none, while the
  // waypoint folder goes into the path alone.
  QTest::newRow("plain name") << "alps" << "alps.tevrawp" << "@/alps.tevrawp";
  QTest::newRow("name with suffix") << "alps.cup" << "alps.cup" << "@/alps.cup";
  QTest::newRow("full path") << "/data/wp/alps.cup" << "/data/wp/alps.cup" << "/data/wp/alps.cup";
  // Nothing behind the last dot counts as no suffix, and the dot stays, so two dots follow each
  // other.
  QTest::newRow("trailing dot") << "alps." << "alps..tevrawp" << "@/alps..tevrawp";
  // The suffix is looked for behind the last slash: the dot of v1.2 must not pass for one.
  QTest::newRow("dot in the folder only") << "/data/v1.2/alps" << "/data/v1.2/alps.tevrawp"
                                          << "/data/v1.2/alps.tevrawp";
}

void TestWaypointCatalog::constructionNames()
{
  QFETCH(QString, given);
  QFETCH(QString, name);
  QFETCH(QString, path);
  const WaypointCatalog catalog(given);
  QCOMPARE(catalog.name, name);
  // replace() changes its string in place, so it works on a copy of the expected path.
  QCOMPARE(catalog.path, QString(path).replace(QLatin1Char('@'), dir.path()));
  // Building a catalogue only names a file; onDisk becomes true once it has been read or saved.
  QVERIFY(!catalog.onDisk);
  QVERIFY(!catalog.modified);
}

void TestWaypointCatalog::nameClash_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QStringList>("order");
  QTest::addColumn<float>("elevationOfB");

  // The result tells a reader whether to go on: yes and no both give true, abort gives false. With
  // yes the new B is appended and the old one goes, so the order turns into A, C, B.
  QTest::newRow("yes replaces and moves to the end")
    << int(QMessageBox::Yes) << true << QStringList{"A", "C", "B"} << 200.0f;
  QTest::newRow("no keeps the old one") << int(QMessageBox::No) << true << QStringList{"A", "B", "C"} << 100.0f;
  QTest::newRow("abort keeps the old one and stops") << int(QMessageBox::Abort) << false
                                                     << QStringList{"A", "B", "C"} << 100.0f;
  QTest::newRow("closed box is abort") << int(QMessageBox::Escape) << false << QStringList{"A", "B", "C"}
                                       << 100.0f;
}

void TestWaypointCatalog::nameClash()
{
  QFETCH(int, answer);
  QFETCH(bool, result);
  QFETCH(QStringList, order);
  QFETCH(float, elevationOfB);

  WaypointCatalog catalog(QStringLiteral("clash"));
  QVERIFY(catalog.insertWaypoint(make("A", 1, 1)));
  QVERIFY(catalog.insertWaypoint(make("B", 2, 2, 5, 100.0f)));
  QVERIFY(catalog.insertWaypoint(make("C", 3, 3)));
  QVERIFY(ui->asked.isEmpty());

  // The answer has to be queued before the insertion that asks. Both records of B share name,
  // position and type and differ in elevation, 100 against 200, which is enough for a question.
  ui->answers << QMessageBox::StandardButton(answer);
  QCOMPARE(catalog.insertWaypoint(make("B", 2, 2, 5, 200.0f)), result);
  QCOMPARE(ui->asked.size(), 1);
  QCOMPARE(ui->asked.first().title, QStringLiteral("Waypoint exists"));
  QCOMPARE(ui->asked.first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort);
  QCOMPARE(names(catalog), order);
  QCOMPARE(catalog.findWaypoint(QStringLiteral("B"))->elevation, elevationOfB);
}

void TestWaypointCatalog::equalRecordIsDroppedSilently()
{
  WaypointCatalog catalog(QStringLiteral("equal"));
  // Kept as a raw pointer so that the checks can tell this very object from an equal one.
  Waypoint *first = make("A", 10, 20, 5, 300.0f, "Alpha");
  first->runways.append(Runway(800.0f, 9, 27, 1, true, true, 20.0f));
  QVERIFY(catalog.insertWaypoint(first));

  // Runways, projected position and task values take no part.
  Waypoint *again = make("A", 10, 20, 5, 300.0f, "Alpha");
  again->mapPosition = QPoint(5, 5);
  again->taskPointType = TaskPointType::RoutePoint;
  QVERIFY(catalog.insertWaypoint(again));
  QVERIFY(catalog.insertWaypoint(first)); // the very record: kept
  QCOMPARE(catalog.count(), 1);
  QCOMPARE(catalog.getWaypointList().first(), first);
  QVERIFY(ui->asked.isEmpty());

  // One differing field is enough to make this a clash, and with no answer queued the old record
  // stays.
  Waypoint *other = make("A", 10, 20, 5, 300.0f, "Alpha");
  other->comment = QStringLiteral("different");
  QVERIFY(catalog.insertWaypoint(other)); // silent form answers No
  QCOMPARE(ui->asked.size(), 1);
  QCOMPARE(catalog.getWaypointList().first(), first);
}

void TestWaypointCatalog::clashTextIsEscaped()
{
  WaypointCatalog catalog(QStringLiteral("escape"));
  QVERIFY(catalog.insertWaypoint(make("<b>X", 1, 1)));
  // Another position makes this a clash and not an equal record.
  QVERIFY(catalog.insertWaypoint(make("<b>X", 2, 2)));
  QCOMPARE(ui->asked.size(), 1);
  // The outer bold tags are the message's own markup; the name inside has to show as typed and not
  // start bold text. Its lower-case b also shows that inserting leaves the case of a name alone.
  QVERIFY(ui->asked.first().text.contains(QStringLiteral("<B>&lt;b&gt;X</B>")));
}

void TestWaypointCatalog::nameIndexFollowsRemovalAndRenaming()
{
  WaypointCatalog catalog(QStringLiteral("index"));
  for (const char *name : {"A", "B", "C"})
    QVERIFY(catalog.insertWaypoint(make(name, 1, 1)));

  // Neither a position nor the -1 of a failed search, so a findWaypoint() that left it unset would
  // show.
  int index = -2;
  QCOMPARE(catalog.findWaypoint(QStringLiteral("C"), index)->name, QStringLiteral("C"));
  QCOMPARE(index, 2);
  QVERIFY(catalog.removeWaypoint(QStringLiteral("B")));
  QVERIFY(!catalog.removeWaypoint(QStringLiteral("B")));
  QVERIFY(!catalog.findWaypoint(QStringLiteral("B"), index));
  QCOMPARE(index, -1);
  // Removing B shifts C from position 2 to 1, and the index has to follow.
  QCOMPARE(catalog.findWaypoint(QStringLiteral("C"), index)->name, QStringLiteral("C"));
  QCOMPARE(index, 1);

  // Renamed in place: the old name is free, the new one is found.
  catalog.getWaypointList().first()->name = QStringLiteral("Z");
  // The catalogue is not told of a name assigned directly to a waypoint, so whoever renames one
  // has to call this afterwards.
  catalog.rebuildNameIndex();
  QVERIFY(!catalog.findWaypoint(QStringLiteral("A")));
  QVERIFY(catalog.findWaypoint(QStringLiteral("Z")));
  // A is free again, so this insertion is no clash and lands at the end.
  QVERIFY(catalog.insertWaypoint(make("A", 5, 5)));
  QCOMPARE(names(catalog), (QStringList{"Z", "C", "A"}));
  QVERIFY(ui->asked.isEmpty());

  // Ownership passes to the caller, and the name leaves the index with the waypoint. A position
  // outside the list gives null: two waypoints are left, so 5 is beyond them.
  std::unique_ptr<Waypoint> taken = catalog.takeWaypoint(0);
  QCOMPARE(taken->name, QStringLiteral("Z"));
  QVERIFY(!catalog.findWaypoint(QStringLiteral("Z")));
  QVERIFY(!catalog.takeWaypoint(5));
}

void TestWaypointCatalog::splitCsvLine_data()
{
  QTest::addColumn<QString>("line");
  QTest::addColumn<QStringList>("fields");
  QTest::addColumn<bool>("ok");

  // The quotes stay part of the field until unquoteCsvField() takes them off. A comma between them
  // does not split.
  QTest::newRow("quoted comma") << R"(a,"b,c",d)" << QStringList{"a", R"("b,c")", "d"} << true;
  QTest::newRow("empty field") << "a,,b" << QStringList{"a", "", "b"} << true;
  // A comma at the end opens no further field, while an empty field between two commas counts.
  QTest::newRow("comma at the end") << "a,b," << QStringList{"a", "b"} << true;
  // A line without content still gives one empty field, not an empty list.
  QTest::newRow("empty line") << "" << QStringList{""} << true;
  QTest::newRow("blank line") << "   " << QStringList{""} << true;
  // An unclosed quote fails the line; the fields finished before it are still returned, as the
  // next two rows show.
  QTest::newRow("unclosed quote") << R"("abc)" << QStringList{} << false;
  QTest::newRow("unclosed after fields") << R"(a,"bc)" << QStringList{"a"} << false;
  QTest::newRow("lone quote") << R"(a,")" << QStringList{"a"} << false;
  // A doubled quote stands for one quote and does not close the field, so the comma behind hi
  // stays inside it.
  QTest::newRow("doubled quotes") << R"("say ""hi"", then",x)" << QStringList{R"("say ""hi"", then")", "x"}
                                  << true;
  QTest::newRow("empty quoted field") << R"("",x)" << QStringList{R"("")", "x"} << true;
  // A quote protects its commas even when a blank comes before it, and that blank is kept.
  QTest::newRow("blank before quote") << R"(a, "b,c",d)" << QStringList{"a", R"( "b,c")", "d"} << true;
  QTest::newRow("trimmed with CR") << "a,b\r" << QStringList{"a", "b"} << true;
}

void TestWaypointCatalog::splitCsvLine()
{
  QFETCH(QString, line);
  QFETCH(QStringList, fields);
  QFETCH(bool, ok);
  // Starts as the opposite of the expected value, so the call has to set the flag in both cases.
  bool success = !ok;
  QCOMPARE(WaypointCatalog::splitCsvLine(line, success), fields);
  QCOMPARE(success, ok);
  // The line is passed by reference and comes back trimmed; this is also how a trailing CR goes.
  QCOMPARE(line, line.trimmed());
}

void TestWaypointCatalog::quoteAndUnquoteRoundTrip_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("written");

  QTest::newRow("plain") << "Hohe Warte" << "Hohe Warte";
  // Quotes are added just where reading back needs them: for a comma, a quote or blanks at the
  // ends. Quotes inside are doubled, so a text that ends in a quote is written with three of them
  // at its end.
  QTest::newRow("comma") << "Hohe, Warte" << R"("Hohe, Warte")";
  QTest::newRow("quote") << R"(The "Hill")" << R"("The ""Hill""")";
  QTest::newRow("outer blanks") << " a " << R"(" a ")";
  QTest::newRow("empty") << "" << "";
}

void TestWaypointCatalog::quoteAndUnquoteRoundTrip()
{
  QFETCH(QString, text);
  QFETCH(QString, written);
  QCOMPARE(WaypointCatalog::quoteCsvField(text), written);

  // The field stands between two others since the ends of a line are special: splitCsvLine() trims
  // them and drops an empty last field.
  QString line = QStringLiteral("x,") + written + QStringLiteral(",y");
  bool ok = false;
  const QStringList fields = WaypointCatalog::splitCsvLine(line, ok);
  QVERIFY(ok);
  QCOMPARE(fields.size(), 3);
  QCOMPARE(WaypointCatalog::unquoteCsvField(fields.at(1)), text);
}

void TestWaypointCatalog::readersStopAtAbort_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("names");

  // Each file holds A, another A and B.
  const QByteArray txt = ",A,TP,48,11,0,0,0,0,U\n,A,TP,49,11,0,0,0,0,U\n,B,TP,50,11,0,0,0,0,U\n";
  const QByteArray xml = "<!DOCTYPE TevraWaypoint><TevraWaypoint><Waypoint Name=\"A\" Latitude=\"1\" Longitude=\"0\"/>"
                         "<Waypoint Name=\"A\" Latitude=\"2\" Longitude=\"0\"/>"
                         "<Waypoint Name=\"B\" Latitude=\"0\" Longitude=\"0\"/></TevraWaypoint>";
  // The second record differs from the first in its text at 46, the third in its name, so these
  // lines give one clash and one new name like the other files.
  const QByteArray welt = welt2000Record() + "\n" + welt2000Record({{46, "06"}}) + "\n" +
                          welt2000Record({{0, "OTHER1"}}) + "\n";
  for (const auto &[name, content] : {std::pair{"a.txt", txt}, std::pair{"a.tevrawp", xml},
                                      std::pair{"welt2000.txt", welt}}) {
    const QString first = name == QLatin1String("welt2000.txt") ? "HILLT1" : "A";
    const QString other = name == QLatin1String("welt2000.txt") ? "OTHER1" : "B";
    // Abort has to end the reading: B, or OTHER1, stands behind the clash and is not reached.
    // After no the reading goes on and finds it.
    QTest::addRow("%s abort", name) << name << content << int(QMessageBox::Abort) << QStringList{first};
    QTest::addRow("%s no", name) << name << content << int(QMessageBox::No) << QStringList{first, other};
  }
}

void TestWaypointCatalog::readersStopAtAbort()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(int, answer);
  QFETCH(QStringList, names);

  const QString path = dir.path() + QLatin1Char('/') + fileName;
  QVERIFY(writeFile(path, content));
  ui->answers << QMessageBox::StandardButton(answer);
  // Answers the country question of the Welt2000 file; the other files need no such step, and it
  // stays queued. The cast relies on that question being a QInputDialog.
  ui->dialogs << [](QDialog &dialog) {
    static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("de"));
    return int(QDialog::Accepted);
  };
  WaypointCatalog catalog(QStringLiteral("abort"));
  QVERIFY(catalog.load(path)); // an aborted reading still read its file
  QCOMPARE(WaypointFixture::names(catalog), names);
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY(catalog.onDisk);
  QFile::remove(path);
}

void TestWaypointCatalog::clashAnsweredForAllLeftInTheFile_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content"); // five waypoints SAME at latitudes 1 to 5, then OTHER
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("latitude"); // of SAME afterwards; 0: not read
  QTest::addColumn<QStringList>("names");

  QByteArray xml = "<!DOCTYPE TevraWaypoint><TevraWaypoint>";
  // Starts as an image of zeros; each record is then written in place into its own slot of
  // DA4WaypointRecord::Size bytes, the first at offset 0.
  QByteArray da4(25500, '\0');
  // Latitudes are i times 60000, a tenth of a degree each, so no two records of SAME are equal and
  // each one after the first clashes.
  for (int i = 1; i <= 6; ++i) {
    const QByteArray name = i < 6 ? "SAME" : "OTHER";
    xml += "<Waypoint Name=\"" + name + "\" Latitude=\"" + QByteArray::number(i * 60000) + "\" Longitude=\"0\"/>";
    DA4WaypointRecord record(da4.data() + (i - 1) * DA4WaypointRecord::Size);
    record.fromWaypoint(Waypoint(QString::fromLatin1(name), WGSPoint(i * 60000, 0), 5));
  }
  xml += "</TevraWaypoint>";
  for (const auto &[file, content] : {std::pair{"same.tevrawp", xml}, std::pair{"same.da4", da4}}) {
    // Yes to all replaces SAME four times, so the fifth remains, at 300000. No to all keeps the
    // first, at 60000. Both go on to OTHER, while abort ends before it.
    QTest::addRow("%s yes to all", file) << file << content << int(QMessageBox::YesToAll) << 5 * 60000
                                         << QStringList{"SAME", "OTHER"};
    QTest::addRow("%s no to all", file) << file << content << int(QMessageBox::NoToAll) << 60000
                                        << QStringList{"SAME", "OTHER"};
    QTest::addRow("%s abort", file) << file << content << int(QMessageBox::Abort) << 60000 << QStringList{"SAME"};
  }
}

void TestWaypointCatalog::clashAnsweredForAllLeftInTheFile()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(int, answer);
  QFETCH(int, latitude);
  QFETCH(QStringList, names);

  const QString file = dir.filePath(fileName);
  QVERIFY(writeFile(file, content));
  WaypointCatalog catalog(QStringLiteral("same"));
  ui->answers << QMessageBox::StandardButton(answer);
  QVERIFY(catalog.load(file));
  QCOMPARE(ui->asked.size(), 1);
  QCOMPARE(ui->asked.first().buttons, QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No |
                                        QMessageBox::NoToAll | QMessageBox::Abort);
  QCOMPARE(WaypointFixture::names(catalog), names);
  QCOMPARE(catalog.findWaypoint(QStringLiteral("SAME"))->position.lat(), latitude);

  // The answer was for that file: the next reading asks again (once, for
  // no to all), and a clash outside a reading has no answer for all.
  ui->answers << QMessageBox::NoToAll;
  // Comes to one question from each starting point: a SAME equal to the one kept is dropped
  // without asking, the first that differs asks, and no to all covers those behind it.
  QVERIFY(catalog.load(file));
  QCOMPARE(ui->asked.size(), 2);
  // No answer is queued here, so the question counts as no, which still returns true.
  QVERIFY(catalog.insertWaypoint(make("SAME", 99, 99)));
  QCOMPARE(ui->asked.size(), 3);
  QCOMPARE(ui->asked.last().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort);
}

void TestWaypointCatalog::loadChoosesReaderBySuffix_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QString>("comment"); // of the first waypoint read; "-" none read
  QTest::addColumn<bool>("countryQuestion");

  // An image of zeros with one waypoint at its start: the name is padded with blanks to 8
  // characters and closed by a zero byte.
  QByteArray da4(28500, '\0');
  da4[0] = 2;
  da4.replace(1, 9, QByteArray("DA4PT   \0", 9));
  const QByteArray txt = ",TXTPT,APT,48.1,11.5,1640,122500,800,9,G,3,I,,,\n";
  const QByteArray welt = welt2000Record() + "\n";

  QTest::newRow("DA4 in upper case") << "MAP.DA4" << da4 << true << "Imported from Filser" << false;
  // The test queues no dialog step, so the country question is cancelled, and load() returns false
  // with nothing read although the record is in order.
  QTest::newRow("Welt2000") << "WELT2000.TXT" << welt << false << "-" << true;
  QTest::newRow("Filser text") << "points.txt" << txt << true << "Imported from @/points.txt" << false;
  QTest::newRow("dbt reads nothing") << "x.dbt" << QByteArray("anything") << true << "-" << false;
  // A suffix without a reader of its own goes to the binary reader, which turns this text down
  // since it lacks the magic.
  QTest::newRow("unknown suffix is binary") << "x.abc" << txt << false << "-" << false;
  QTest::newRow("pmw is binary") << "x.pmw" << QByteArray("@TVRP\x00\x69\x00\x00\x00\x00", 11) << true << "-"
                                 << false;
}

void TestWaypointCatalog::loadChoosesReaderBySuffix()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(bool, result);
  QFETCH(QString, comment);
  QFETCH(bool, countryQuestion);

  const QString path = dir.path() + QLatin1Char('/') + fileName;
  QVERIFY(writeFile(path, content));
  WaypointCatalog catalog(QStringLiteral("load"));
  QCOMPARE(catalog.load(path), result);
  if (comment == QLatin1String("-"))
    QCOMPARE(catalog.count(), 0);
  else
    QCOMPARE(catalog.getWaypointList().value(0)->comment, QString(comment).replace('@', dir.path()));
  // The country question was asked (and cancelled by the scripted form).
  QCOMPARE(ui->dialogTitles.contains(QStringLiteral("Country filter")), countryQuestion);
  // A load that read its file takes over its path, which is where a later plain save goes. The
  // .dbt row returns true without these two being checked.
  if (result && !fileName.endsWith(QLatin1String(".dbt"))) {
    QCOMPARE(catalog.path, path);
    QVERIFY(catalog.onDisk);
  }
  QFile::remove(path);
}

void TestWaypointCatalog::loadRefusesWhatNoCatalogCanBe_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("kind"); // fifo, device (a link to /dev/zero), or the size of a sparse file
  QTest::addColumn<QString>("reason");
  const QString noFile = QStringLiteral("is no regular file");
  for (const char *name : {"x.tevrawp", "x.pmw", "x.txt", "x.da4", "x.cup", "x.dat", "WELT2000.TXT"}) {
    // Opening a FIFO for reading can block until somebody writes to it, and /dev/zero has no end,
    // so the kind of file has to be known before a reader starts.
    QTest::addRow("FIFO %s", name) << name << "fifo" << noFile;
    QTest::addRow("device %s", name) << name << "device" << noFile;
  }
  // Each size is one byte above its limit: 65537 for 64 KB, 33554433 for 32 MB and 67108865 for 64
  // MB.
  QTest::newRow("DA4 larger than its image") << "x.da4" << QString::number(64 * 1024 + 1) << "larger than 64 KB";
  QTest::newRow("large Welt2000 file") << "welt2000.txt" << QString::number(32 * 1024 * 1024 + 1)
                                       << "larger than 32 MB";
  QTest::newRow("large binary file") << "x.pmw" << QString::number(64 * 1024 * 1024 + 1) << "larger than 64 MB";
  QTest::newRow("large cup file") << "x.cup" << QString::number(64 * 1024 * 1024 + 1) << "larger than 64 MB";
}

void TestWaypointCatalog::loadRefusesWhatNoCatalogCanBe()
{
  QFETCH(QString, fileName);
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  const QString path = dir.path() + QLatin1Char('/') + fileName;
  // Rows share file names, and mkfifo() fails on a name that exists, so what a row that stopped
  // early left behind goes first.
  QFile::remove(path);
  if (kind == QLatin1String("fifo")) {
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  } else if (kind == QLatin1String("device")) {
    // A symbolic link has to be judged by its target: the name looks like a catalogue, the device
    // behind it is none.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
  } else {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(kind.toLongLong())); // sparse: no disk space taken
  }
  WaypointCatalog catalog(QStringLiteral("refusing"));
  QVERIFY(!catalog.load(path));
  QCOMPARE(catalog.count(), 0);
  QVERIFY(!catalog.onDisk);
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY2(ui->asked.first().text.contains(reason), qPrintable(ui->asked.first().text));
  QVERIFY(ui->dialogTitles.isEmpty()); // no country question for a file not read
  QFile::remove(path);
}

void TestWaypointCatalog::saveOverAFifo_data()
{
  QTest::addColumn<QString>("fileName");
  // These two read the file they replace for what it holds besides points.
  QTest::newRow("cup") << "fifo.cup";
  QTest::newRow("filser da4") << "fifo.da4";
}

void TestWaypointCatalog::saveOverAFifo()
{
  QFETCH(QString, fileName);
  const QString path = dir.path() + QLatin1Char('/') + fileName;
  QFile::remove(path);
  QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  // The full path with its suffix picks the writer, and onDisk set by hand makes save(false) write
  // there without asking.
  WaypointCatalog catalog(path);
  catalog.onDisk = true;
  QVERIFY(catalog.insertWaypoint(make(QStringLiteral("ONE"), 1000, 2000)));
  // Opening the FIFO to read what it holds would wait for a writer that does not come. The save
  // has to treat it as nothing to carry over and put a regular file in its place.
  QVERIFY(catalog.save(false));
  QVERIFY(QFileInfo(path).isFile());
  WaypointCatalog again(QStringLiteral("again"));
  QVERIFY(again.load(path));
  QCOMPARE(again.count(), 1);
  QFile::remove(path);
}

void TestWaypointCatalog::saveWritesAgainWithoutDialog()
{
  const QString path = dir.path() + QStringLiteral("/a.cup");
  QVERIFY(writeFile(path, "name,code,country,lat,lon,elev,style\n\"Alpha\",A,DE,5107.830N,01410.467E,500m,2\n"));
  WaypointCatalog catalog(QStringLiteral("cup"));
  QVERIFY(catalog.load(path));
  QVERIFY(catalog.insertWaypoint(make("B", 10, 10, 44)));
  // load() has set path and onDisk, so the plain save goes back to the same .cup file.
  QVERIFY(catalog.save(false));
  QVERIFY(ui->asked.isEmpty());
  // Coordinates, country and style come back as read; the code is now quoted, and 500m is written
  // as 500.0m.
  QVERIFY(readFile(path).contains("\"Alpha\",\"A\",DE,5107.830N,01410.467E,500.0m,2"));
  // The heading of the task part is written even though the file read had none.
  QVERIFY(readFile(path).contains("-----Related Tasks-----"));
}

void TestWaypointCatalog::saveAsAsksAndCancelKeepsPath()
{
  WaypointCatalog catalog(QStringLiteral("saveas"));
  QVERIFY(catalog.insertWaypoint(make("A", 1, 1)));
  const QString before = catalog.path;

  // Not on disk yet: save(false) asks; an empty answer cancels.
  QVERIFY(!catalog.save(false));
  // A cancelled question leaves the catalogue's path as it was and creates no file.
  QCOMPARE(catalog.path, before);
  QVERIFY(!QFileInfo::exists(before));

  const QString chosen = dir.path() + QStringLiteral("/chosen.tevrawp");
  ui->paths << chosen;
  catalog.modified = true;
  // A successful save takes over the chosen path, marks the catalogue as on disk and clears
  // modified; the suffix chosen decides the format.
  QVERIFY(catalog.save(true));
  QCOMPARE(catalog.path, chosen);
  QVERIFY(catalog.onDisk);
  QVERIFY(!catalog.modified);
  QVERIFY(readFile(chosen).startsWith("<!DOCTYPE TevraWaypoint>"));
}

void TestWaypointCatalog::saveOfWelt2000CatalogAsksForName()
{
  const QString welt = dir.path() + QStringLiteral("/WELT2000.TXT");
  const QByteArray original = welt2000Record() + "\r\n";
  QVERIFY(writeFile(welt, original));
  ui->dialogs << [](QDialog &dialog) {
    static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("de"));
    return int(QDialog::Accepted);
  };
  // Loading makes the Welt2000 file the path of the catalogue. A plain save would overwrite it, so
  // save(false) has to ask for a name here, even after a load that succeeded.
  WaypointCatalog catalog(QStringLiteral("welt"));
  QVERIFY(catalog.load(welt));
  QCOMPARE(catalog.count(), 1);
  QCOMPARE(catalog.path, welt);

  // The user cancels the file question: the Welt2000 file stays.
  QVERIFY(!catalog.save(false));
  QCOMPARE(readFile(welt), original);

  const QString chosen = dir.path() + QStringLiteral("/fromwelt.cup");
  ui->paths << chosen;
  QVERIFY(catalog.save(false));
  QCOMPARE(readFile(welt), original);
  QVERIFY(readFile(chosen).contains("\"Hilltop Meadow\",\"HILLT1\""));

  // The Welt2000 file itself, as proposed or chosen in save-as from any
  // catalogue, is refused with a message.
  ui->asked.clear();
  WaypointCatalog other(dir.path() + QStringLiteral("/other.tevrawp"));
  QVERIFY(other.insertWaypoint(make("A", 1, 1)));
  // One catalogue was read from the Welt2000 file, the other has nothing to do with it; both are
  // refused, since the chosen name decides. It is given in lower case while the file on disk is in
  // capitals, so case must not matter.
  for (WaypointCatalog *saved : {&catalog, &other}) {
    const QString before = saved->path;
    ui->paths << dir.path() + QStringLiteral("/welt2000.txt");
    QVERIFY(!saved->save(true));
    QCOMPARE(saved->path, before);
    QCOMPARE(readFile(welt), original);
  }
  QCOMPARE(ui->asked.size(), 2);
  QVERIFY(ui->asked.first().text.contains(QStringLiteral("Welt2000")));
}

namespace {

// A binary catalogue of the points A, B and C, and where B begins.
QByteArray binaryCatalogue(qsizetype &second)
{
  // The points stay owned by this function: once write() has put them into the buffer they are
  // deleted here.
  QList<Waypoint *> points;
  for (const char *name : {"A", "B", "C"})
    points << make(QString::fromLatin1(name), 1000, 2000);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  WaypointBinaryFile::write(buffer, points);
  qDeleteAll(points);
  // The name of B: its byte count and "B" in UTF-16.
  second = bytes.indexOf(QByteArray("\0\0\0\x02\0B", 6));
  return bytes;
}

} // namespace

void TestWaypointCatalog::skippedLinesAreReported_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("skipped"); // 0: no message
  QTest::addColumn<QString>("what");
  QTest::addColumn<int>("read");

  const QByteArray header = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n";
  const QByteArray good = "\"Alpha\",A,DE,5107.830N,01410.467E,500.0m,2,,,,\n";
  const QString lines = QStringLiteral("line(s)");
  const QString records = QStringLiteral("waypoint record(s)");
  QTest::newRow("cup, clean") << "clean.cup" << header + good << 0 << lines << 1;
  // B has two decimals in its latitude minutes where Alpha has three, and C gives its elevation
  // with the unit mi. Each costs its own line and no more.
  QTest::newRow("cup, two bad lines") << "bad.cup"
                                      << header + good + "\"B\",B,DE,5107.83N,01410.467E,500.0m,2,,,,\n"
                                         "\"C\",C,DE,5107.830N,01410.467E,500mi,2,,,,\n"
                                      << 2 << lines << 1;
  const QByteArray record = "1,51:07.830N,014:10.467E,500M,A,Alpha,\n";
  QTest::newRow("dat, clean") << "clean.dat" << "* comment\n" + record << 0 << lines << 1;
  // The first bad line ends behind the elevation, the second has an elevation without its unit M.
  QTest::newRow("dat, two bad lines") << "bad.dat"
                                      << record + "2,51:07.830N,014:10.467E,500M\n"
                                                  "3,51:07.830N,014:10.467E,500,A,Beta,\n"
                                      << 2 << lines << 1;

  const QByteArray txtHeader = "*,TpName,Type,Latitude,Longitude,Altitude,Frequency,RWY,RWYdir,RWYtype,TCA,TC\n";
  QTest::newRow("txt, clean") << "clean.txt" << txtHeader + ",A,TP,48.1,11.5,1640,0,0,0,U,3,I,,,\n" << 0 << lines
                              << 1;
  // A line cut at its end can still look plausible: C stops after the 16 of its altitude, and it
  // has to be counted together with the short line B.
  QTest::newRow("txt, a short line and a cut one")
    << "bad.txt"
    << txtHeader + ",A,TP,48.1,11.5,1640,0,0,0,U,3,I,,,\n,B,TP,48.2\n,C,TP,48.3,11.5,16\n" << 2 << lines << 1;
  // Words and empty fields are no position; taking them for 0 would put A and B at the point 0, 0.
  // C has a position and is read.
  QTest::newRow("txt, no position") << "nopos.txt"
                                    << txtHeader + ",A,TP,north,east,1640,0,0,0,U,3,I,,,\n"
                                                   ",B,TP,,,1640,0,0,0,U,3,I,,,\n,C,TP,48.1,11.5,0,0,0,0,U,3,I,,,\n"
                                    << 2 << lines << 1;

  qsizetype second = 0;
  // Also fills second with the offset of B, so it has to run before the rows that cut or patch
  // there.
  const QByteArray binary = binaryCatalogue(second);
  QTest::newRow("binary, clean") << "clean.pmw" << binary << 0 << records << 3;
  // Ten bytes into B are its 6-byte name and the byte count of the next text. The header promises
  // 3 records and one could be read, so 2 are reported, C among them though no byte of it is left.
  QTest::newRow("binary, cut in half") << "cut.pmw" << binary.left(second + 10) << 2 << records << 1;
  // A false length leaves no way to find where B ends, so C is lost with it. In the next row the
  // damage leaves the length of the record alone, and only B is lost.
  QTest::newRow("binary, huge name length")
    << "huge.pmw" << QByteArray(binary).replace(second, 4, "\x7f\xff\xff\xfe") << 2 << records << 1;
  QByteArray beyondThePole = binary;
  // The search starts at second because the three points share one position, 1000 (0x3E8) and 2000
  // (0x7D0); from the start it would hit A. Only the 4 bytes of the latitude are exchanged.
  beyondThePole.replace(beyondThePole.indexOf(QByteArray("\0\0\x03\xe8\0\0\x07\xd0", 8), second), 4,
                        QByteArray("\x7f\0\0\0", 4));
  QTest::newRow("binary, a record beyond the pole") << "pole.pmw" << beyondThePole << 1 << records << 2;

  const QByteArray xml = "<!DOCTYPE TevraWaypoint>\n<TevraWaypoint>\n"
                         "<Waypoint Name=\"A\" Latitude=\"1000\" Longitude=\"2000\"/>\n"
                         "<Waypoint Name=\"B\" Latitude=\"99000000\" Longitude=\"2000\"/>\n"
                         "</TevraWaypoint>\n";
  // 99000000 is 165 degrees at 600000 units each, beyond the 54000000 of the pole.
  QTest::newRow("xml, beyond the pole") << "pole.tevrawp" << xml << 1 << records << 1;

  const QByteArray welt = welt2000Record() + "\n" + welt2000Record({{0, "BADPT1"}, {48, "x5"}}) + "\n" +
                          welt2000Record({{0, "BADPT2"}, {56, "x5"}, {60, "FR"}}) + "\n";
  // The country answered is DE. BADPT2 has a bad position too but belongs to FR, which was not
  // asked for, so 1 line is reported and not 2.
  QTest::newRow("welt2000, a bad position of the countries") << "WELT2000.TXT" << welt << 1 << lines << 1;
  // Counted are the short line, the 70 digits and the record with the country F1. The comment and
  // the well-formed record of FR stay out of the count.
  QTest::newRow("welt2000, lines that are no records")
    << "WELT2000.TXT"
    << welt2000Record() + "\nSHORT LINE\n" + QByteArray(70, '1') + "\n" + welt2000Record({{60, "F1"}}) +
         "\n$ comment\n" + welt2000Record({{0, "OTHER1"}, {60, "FR"}}) + "\n"
    << 3 << lines << 1;
  // Blank lines hold nothing to lose, so they are not counted.
  QTest::newRow("cup, clean, blank lines") << "blank.cup" << header + "  \n" + good + "\t\n" << 0 << lines << 1;
  // B ends before its style and C before its position; both are counted.
  QTest::newRow("cup, lines cut short") << "short.cup"
                                        << header + good + "\"B\",B,DE,5107.830N,01410.467E,500.0m\n\"C\",C,DE\n"
                                        << 2 << lines << 1;
  // The single byte 0x1A that old DOS programs put at the end of a text is no line of its own and
  // must not raise a message.
  QTest::newRow("cup, DOS end-of-file mark") << "dos.cup" << header + good + "\x1A" << 0 << lines << 1;
  QTest::newRow("dat, DOS end-of-file mark") << "dos.dat" << "* comment\r\n" + record + "\x1A" << 0 << lines << 1;
  QTest::newRow("txt, DOS end-of-file mark")
    << "dos.txt" << QByteArray(",TXTPT,APT,48.1,11.5,1640,122500,800,9,G,3,I,,,\r\n\x1A") << 0 << lines << 1;
}

void TestWaypointCatalog::skippedLinesAreReported()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(int, skipped);

  // The lines a reader skips are not in the catalogue: a save over the file
  // would drop them, so the user hears of them.
  QFETCH(QString, what);
  QFETCH(int, read);
  QVERIFY(!content.isEmpty());
  const QString file = dir.path() + QLatin1Char('/') + fileName;
  QVERIFY(writeFile(file, content));
  // Used by the Welt2000 rows alone; de is typed in lower case and has to match the DE of the
  // records.
  ui->dialogs << [](QDialog &dialog) {
    static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("de"));
    return int(QDialog::Accepted);
  };
  WaypointCatalog catalog(QStringLiteral("skipped"));
  QVERIFY(catalog.load(file));
  QCOMPARE(catalog.count(), read);
  // One message sums up the whole file, however many lines were skipped, and a clean file brings
  // none.
  QCOMPARE(ui->asked.size(), skipped ? 1 : 0);
  if (skipped) {
    QVERIFY2(ui->asked.first().text.contains(QStringLiteral("%1 %2 could not be read").arg(skipped).arg(what)),
             qPrintable(ui->asked.first().text));
    QVERIFY(ui->asked.first().text.contains(QStringLiteral("would lose them")));
  }
}

void TestWaypointCatalog::fileGivingNothingIsReported_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("message"); // a part of the one message; empty: none; "*": any

  QByteArray random(2000, '\0');
  // A fixed seed gives the same bytes in each run. The unsigned product wraps at 32 bits by
  // definition, and the top byte is taken, as the low bits of such a generator repeat quickly.
  quint32 seed = 12345;
  for (char &c : random) {
    seed = seed * 1103515245u + 12345u;
    c = char(seed >> 24);
  }
  const QByteArray txt = "*,TpName,Type,Latitude,Longitude,Altitude,Frequency,RWY,RWYdir,RWYtype,TCA,TC\r\n"
                         ",A,TP,48.1,11.5,1640,0,0,0,U,3,I,,,\r\n";
  // UTF-16 in little-endian order: the mark FF FE, then each ASCII character followed by a zero
  // byte.
  QByteArray utf16("\xff\xfe");
  for (const char c : txt)
    utf16 += QByteArray(1, c) + QByteArray(1, '\0');
  const QByteArray welt = welt2000Record() + "\r\n";
  QByteArray weltUtf16("\xff\xfe");
  for (const char c : welt)
    weltUtf16 += QByteArray(1, c) + QByteArray(1, '\0');

  QTest::newRow("txt, random bytes") << "random.txt" << random << "line(s) could not be read";
  QTest::newRow("txt, UTF-16") << "utf16.txt" << utf16 << "line(s) could not be read";
  QTest::newRow("txt, only blank lines") << "blank.txt" << QByteArray("\n  \n\n") << "gave no waypoints";
  // The header alone passes as an empty catalogue and brings no message, unlike the blank lines of
  // the row before.
  QTest::newRow("txt, only its header") << "header.txt" << txt.left(txt.indexOf('\n') + 1) << "";
  // Two contents are signs for the test and not bytes to write: a minus creates no file at all, a
  // slash creates a folder of that name.
  QTest::newRow("txt, missing") << "missing.txt" << QByteArray("-") << "does not exist!";
  QTest::newRow("txt, empty") << "empty.txt" << QByteArray() << "is empty!";
  QTest::newRow("txt, a folder") << "folder.txt" << QByteArray("/") << "is no regular file";
  QTest::newRow("da4, random bytes") << "random.da4" << random << "is no Filser DA4 file";
  QTest::newRow("da4, no waypoint") << "none.da4" << QByteArray(25500, '\0') << "";
  QTest::newRow("binary, only its header") << "header.pmw" << QByteArray("@TVRP\x00\x69\x00\x00\x00\x00", 11) << "";
  QTest::newRow("xml, no waypoint") << "none.tevrawp" << QByteArray("<!DOCTYPE TevraWaypoint><TevraWaypoint/>") << "";
  QTest::newRow("welt2000, UTF-16") << "WELT2000.TXT" << weltUtf16 << "is no Welt2000 file";
  QTest::newRow("welt2000, random bytes") << "welt2000.txt" << random << "is no Welt2000 file";
  QTest::newRow("welt2000, comments only") << "welt2000.txt" << QByteArray("$ header\n# more\n") << "is no Welt2000 file";
  // The record is in order but belongs to FR. The message names the countries asked for, so the
  // user can tell this from a file of another kind.
  QTest::newRow("welt2000, other countries") << "WELT2000.TXT" << welt2000Record({{60, "FR"}}) + "\n"
                                             << "holds no waypoints of the countries DE.";
  QTest::newRow("cup, random bytes") << "random.cup" << random << "*";
  // The 37 bytes are exactly the header line with its newline. One message is expected here,
  // whatever its text.
  QTest::newRow("cup, cut to 37 bytes")
    << "cut.cup" << QByteArray("name,code,country,lat,lon,elev,style\n\"Alpha\",A,DE,5107.830N").left(37) << "*";
  QTest::newRow("dat, random bytes") << "random.dat" << random << "*";
}

void TestWaypointCatalog::fileGivingNothingIsReported()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(QString, message);

  // Nothing read is told: a save would replace the file with an empty one.
  QTemporaryDir files;
  // The folder belongs to this row alone, so missing.txt is truly absent and no earlier file
  // stands in the place of folder.txt.
  const QString file = files.path() + QLatin1Char('/') + fileName;
  if (content == "/")
    QVERIFY(QDir().mkpath(file));
  else if (content != "-")
    QVERIFY(writeFile(file, content));
  ui->dialogs << [](QDialog &dialog) {
    static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("de"));
    return int(QDialog::Accepted);
  };
  WaypointCatalog catalog(QStringLiteral("nothing"));
  // The result is left unchecked since it differs between the rows: a bare binary header loads, a
  // folder does not.
  catalog.load(file);
  QCOMPARE(catalog.count(), 0);
  QCOMPARE(ui->asked.size(), message.isEmpty() ? 0 : 1);
  if (!message.isEmpty() && message != QLatin1String("*"))
    QVERIFY2(ui->asked.first().text.contains(message), qPrintable(ui->asked.first().text));
}

void TestWaypointCatalog::clashingNamesNeverRunOut_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");

  // 1500 names whose first 8 characters are the same, at different places.
  QByteArray cup = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n";
  QByteArray dat;
  for (int i = 0; i < 1500; ++i) {
    // Gives 10.000 to 11.499 minutes, with the padding keeping three decimals, so each point has a
    // place of its own.
    const QByteArray minutes = QByteArray::number(10 + i / 1000) + '.' + QByteArray::number(i % 1000).rightJustified(3, '0');
    // The code field is empty, so the short name has to be made from the long one.
    cup += "\"Samedan " + QByteArray::number(i) + "\",,CH,46" + minutes + "N,009" + minutes + "E,1700m,1,,,,\n";
    dat += QByteArray::number(i + 1) + ",46:" + minutes + "N,009:" + minutes + "E,1700M,T,Samedan " +
           QByteArray::number(i) + ",\n";
  }
  QTest::newRow("cup") << "same.cup" << cup;
  QTest::newRow("dat") << "same.dat" << dat;
}

void TestWaypointCatalog::clashingNamesNeverRunOut()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);

  const QString file = dir.path() + QLatin1Char('/') + fileName;
  QVERIFY(writeFile(file, content));
  WaypointCatalog catalog(QStringLiteral("same"));
  // Stands in the catalogue before the load, so the names made for the file have to avoid it as
  // well. With the 1500 from the file that makes 1501.
  QVERIFY(catalog.insertWaypoint(make("SAMEDAN", 1, 1)));
  QVERIFY(catalog.load(file));
  QCOMPARE(catalog.count(), 1501);
  const QStringList all = names(catalog);
  QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), 1501);
  // These two readers settle a clash by renaming and not by a question.
  QVERIFY(ui->asked.isEmpty());
}

// Every format reads and writes the one range of elevations: what one
// format gives, the others write and read back.
void TestWaypointCatalog::elevationRangeOfEveryFormat_data()
{
  QTest::addColumn<QString>("fileName");
  for (const char *name : {"x.tevrawp", "x.pmw", "x.txt", "x.da4", "x.cup", "x.dat"})
    QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWaypointCatalog::elevationRangeOfEveryFormat()
{
  QFETCH(QString, fileName);

  WaypointCatalog written(QStringLiteral("range"));
  QVERIFY(written.insertWaypoint(make("PEAK", dm(46, 30), dm(8, 0), 44, 8800.0f, "PEAK")));
  // 8800 and -430 lie within the range of elevations, 9960 lies beyond it.
  QVERIFY(written.insertWaypoint(make("HIGH", dm(46, 31), dm(8, 1), 44, 9960.0f, "HIGH")));
  QVERIFY(written.insertWaypoint(make("DEEP", dm(31, 30), dm(35, 30), 44, -430.0f, "DEEP")));
  // With path and onDisk set by hand the suffix picks the format, and the save asks nothing.
  written.path = dir.path() + QLatin1Char('/') + fileName;
  written.onDisk = true;
  QVERIFY(written.save(false));

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.load(written.path));
  QCOMPARE(names(read), (QStringList{"PEAK", "HIGH", "DEEP"}));
  // Feet and whole units in some formats: to the metre.
  QVERIFY(qAbs(read.getWaypointList().at(0)->elevation - 8800.0f) < 1.0f);
  // An elevation outside the range ends as 0 in each of the formats, while the waypoint itself is
  // kept.
  QCOMPARE(read.getWaypointList().at(1)->elevation, 0.0f);
  QVERIFY(qAbs(read.getWaypointList().at(2)->elevation + 430.0f) < 1.0f);
  QFile::remove(written.path);
}

void TestWaypointCatalog::saveAsVolksloggerIsRefused()
{
  // Nothing reads a ".dbt" file back: saving one would lose the catalogue.
  WaypointCatalog catalog(QStringLiteral("volks"));
  QVERIFY(catalog.insertWaypoint(make("A", 1, 1)));
  const QString before = catalog.path;
  const QString chosen = dir.path() + QStringLiteral("/volks.DBT");
  ui->paths << chosen;
  // The suffix is compared without regard to case, so .DBT is refused as well. No file appears,
  // the path stays and one message tells the user.
  QVERIFY(!catalog.save(true));
  QVERIFY(!QFileInfo::exists(chosen));
  QCOMPARE(catalog.path, before);
  QCOMPARE(ui->asked.size(), 1);
}

void TestWaypointCatalog::failedSaveAsKeepsPath_data()
{
  // One file name of each format.
  failedSaveKeepsOldFile_data();
}

void TestWaypointCatalog::failedSaveAsKeepsPath()
{
  QFETCH(QString, fileName);

  const QString own = dir.path() + QStringLiteral("/own.tevrawp");
  QFile::remove(own);
  WaypointCatalog catalog(own);
  QVERIFY(catalog.insertWaypoint(make("A", 1, 1)));
  // The first of two file questions; it gives the catalogue a file of its own to fall back on.
  ui->paths << own;
  QVERIFY(catalog.save(true));

  // A folder that does not exist: the file cannot be written.
  ui->paths << dir.path() + QStringLiteral("/missing/") + fileName;
  catalog.modified = true;
  QVERIFY(!catalog.save(true));
  // The failure has to leave the old path standing: with the chosen one in its place, later plain
  // saves would go to a folder that does not exist.
  QCOMPARE(catalog.path, own);
  QVERIFY(catalog.modified);

  // The next plain save writes the catalogue's own file, without a question.
  QVERIFY(catalog.insertWaypoint(make("B", 2, 2)));
  ui->asked.clear();
  QVERIFY(catalog.save(false));
  // One for each save(true); the plain save added none.
  QCOMPARE(ui->saveStarts.size(), 2);
  QVERIFY(readFile(own).contains("Name=\"B\""));
}

void TestWaypointCatalog::failedSaveKeepsOldFile_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::newRow("xml") << "old.tevrawp";
  QTest::newRow("binary") << "old.pmw";
  QTest::newRow("filser txt") << "old.txt";
  QTest::newRow("filser da4") << "old.da4";
  QTest::newRow("cup") << "old.cup";
  QTest::newRow("dat") << "old.dat";
}

void TestWaypointCatalog::failedSaveKeepsOldFile()
{
  QFETCH(QString, fileName);

  // A folder for this row alone, since its listing is compared below and must hold nothing but
  // this file.
  QTemporaryDir saveDir;
  const QString path = saveDir.path() + QLatin1Char('/') + fileName;
  const QByteArray old = "the old catalogue file";
  QVERIFY(writeFile(path, old));

  WaypointCatalog catalog(path);
  catalog.onDisk = true;
  // 300 points make the output larger than the 4096 bytes allowed below, so writing starts and
  // then fails.
  for (int i = 0; i < 300; ++i)
    QVERIFY(catalog.insertWaypoint(make(QStringLiteral("P%1").arg(i), i * 1000, i * 2000, 5, 100.0f,
                                        QStringLiteral("Point number %1").arg(i))));

  // The disk is full after 4 KiB: every writer fails half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  // Past the limit a process gets SIGXFSZ, which ends it by default; ignored, the write fails with
  // EFBIG, the File too large of the message below. Only the soft limit is lowered, so it can be
  // raised again without privileges.
  rlimit saved{};
  QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
  // The result is held back until the limit is lifted: a check that failed here would return and
  // leave the limit on for the tests that follow.
  const bool saved1 = catalog.save(false);
  QVERIFY(::setrlimit(RLIMIT_FSIZE, &saved) == 0);

  QVERIFY(!saved1);
  QCOMPARE(readFile(path), old);
  // No temporary or half-written file may stay beside the old one.
  QCOMPARE(QDir(saveDir.path()).entryList(QDir::Files), QStringList{fileName});
  // Every format tells the user: a silent failure looks like a save.
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY2(ui->asked.first().text.contains(QStringLiteral("could not be written: File too large")),
           qPrintable(ui->asked.first().text));

  // With room again the same save succeeds.
  QVERIFY(catalog.save(false));
  QVERIFY(readFile(path) != old);
}

void TestWaypointCatalog::failedSaveGivesItsReason_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("reason");
  QTest::newRow("a folder") << "folder.cup" << "is a folder, not a file!";
  // The at sign stands for the temporary folder. The message has to name the folder that is
  // lacking, whichever writer the suffix picks.
  QTest::newRow("a missing folder") << "missing/file.cup" << "the folder @/missing does not exist!";
  QTest::newRow("a missing folder, da4") << "missing/file.da4" << "the folder @/missing does not exist!";
  QTest::newRow("a missing folder, xml") << "missing/file.tevrawp" << "the folder @/missing does not exist!";
}

void TestWaypointCatalog::failedSaveGivesItsReason()
{
  QFETCH(QString, fileName);
  QFETCH(QString, reason);

  QTemporaryDir saveDir;
  // Makes the target of the first row a folder whose name ends like that of a catalogue file.
  QVERIFY(QDir(saveDir.path()).mkdir(QStringLiteral("folder.cup")));
  WaypointCatalog catalog(QStringLiteral("reason"));
  QVERIFY(catalog.insertWaypoint(make("A", 1, 1)));
  ui->paths << saveDir.path() + QLatin1Char('/') + fileName;
  QVERIFY(!catalog.save(true));
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY2(ui->asked.first().text.contains(QString(reason).replace(QLatin1Char('@'), saveDir.path())),
           qPrintable(ui->asked.first().text));
  QVERIFY(!ui->asked.first().text.contains(QStringLiteral("permission denied")));
}

void TestWaypointCatalog::centerPointOfHomeSite()
{
  WaypointCatalog catalog(QStringLiteral("center"));
  QCOMPARE(catalog.centerKind, int(WaypointCatalog::HomeSiteCenter));
  // Used while the settings hold no home site: 48 degrees 32.52 minutes and 8 degrees 56.45
  // minutes, at 10000 units a minute.
  QCOMPARE(catalog.getCenterPoint(), WGSPoint(29125200, 5364500));
  globalSettings->setValue(QStringLiteral("/Homesite/Latitude"), 100);
  globalSettings->setValue(QStringLiteral("/Homesite/Longitude"), 200);
  // The settings are read at the time of the call, so a catalogue built earlier follows a new home
  // site.
  QCOMPARE(catalog.getCenterPoint(), WGSPoint(100, 200));
  catalog.centerKind = WaypointCatalog::PositionCenter;
  // With PositionCenter the catalogue's own point counts, and the home site still in the settings
  // does not.
  catalog.setCenterPoint(WGSPoint(7, 8));
  QCOMPARE(catalog.getCenterPoint(), WGSPoint(7, 8));
  // The settings outlive this test; left in place they would move the home site for others.
  globalSettings->remove(QStringLiteral("/Homesite"));
}

void TestWaypointCatalog::filter_data()
{
  QTest::addColumn<QString>("setup");
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("latDegrees");
  QTest::addColumn<bool>("accepted");

  // Setups: "all" (as constructed), "airfields" (switch on), "none" (all
  // switches off), "radius100" (100 km around 50N 10E), "radius0" (radius
  // off), "area" (49..51 N, 9..11 E), "area0" (northern bound 0).
  QTest::newRow("as constructed lists everything far away") << "all" << 44 << -80.0 << true;
  QTest::newRow("airfield switch on") << "airfields" << 3 << 50.0 << true;
  QTest::newRow("airfield switch off") << "none" << 5 << 50.0 << false;
  QTest::newRow("gliding site off") << "airfields" << 10 << 50.0 << false;
  QTest::newRow("TACAN is a navaid") << "none" << 72 << 50.0 << false;
  QTest::newRow("thermal off") << "none" << 62 << 50.0 << false;
  // A type without a switch cannot be turned off: it passes even when showAll and the switches are
  // off.
  QTest::newRow("ultralight has no switch") << "none" << 11 << 50.0 << true;
  QTest::newRow("turnpoint has no switch") << "none" << 61 << 50.0 << true;
  // A degree of latitude is about 111 km: 50.8 lies 89 km from the centre at 50 and 51.0 lies 111
  // km from it, so the two rows stand on either side of the 100 km.
  QTest::newRow("within the radius") << "radius100" << 5 << 50.8 << true;
  QTest::newRow("beyond the radius") << "radius100" << 5 << 51.0 << false;
  // A radius of 0 means no limit, not that nothing is near enough: 60 degrees south still passes.
  QTest::newRow("radius off") << "radius0" << 5 << -60.0 << true;
  QTest::newRow("in the area") << "area" << 5 << 50.0 << true;
  // The borders belong to the area: 51.0 passes and 51.1 does not.
  QTest::newRow("on the border") << "area" << 5 << 51.0 << true;
  QTest::newRow("outside the area") << "area" << 5 << 51.1 << false;
  // A northern bound of 0 switches the area off as a whole; taken as a real bound it would shut
  // out 70 degrees north.
  QTest::newRow("area without northern bound") << "area0" << 5 << 70.0 << true;
}

void TestWaypointCatalog::filter()
{
  QFETCH(QString, setup);
  QFETCH(int, type);
  QFETCH(double, latDegrees);
  QFETCH(bool, accepted);

  // The radius is a number in the unit in use; this makes 100.0 mean 100 km whatever was set
  // before.
  Distance::setUnit(Distance::Kilometers);
  WaypointCatalog catalog(QStringLiteral("filter"));
  if (setup != QLatin1String("all")) {
    // Radius and area rows keep showAll on, so that only the place decides. For the others it is
    // off, and the switches of the single types decide.
    catalog.showAll = setup.startsWith(QLatin1String("radius")) || setup.startsWith(QLatin1String("area"));
    catalog.airfields = setup == QLatin1String("airfields");
  }
  if (setup.startsWith(QLatin1String("radius"))) {
    catalog.filterMode = 1;
    catalog.centerKind = WaypointCatalog::PositionCenter;
    // 600000 units make a degree, so the centre is 50 north, 10 east.
    catalog.setCenterPoint(WGSPoint(50 * 600000, 10 * 600000));
    catalog.radius = setup == QLatin1String("radius100") ? 100.0 : 0.0;
  } else if (setup.startsWith(QLatin1String("area"))) {
    catalog.filterMode = 2;
    catalog.latMin = 49 * 600000;
    catalog.latMax = setup == QLatin1String("area") ? 51 * 600000 : 0;
    catalog.lonMin = 9 * 600000;
    catalog.lonMax = 11 * 600000;
  }

  // Built after the catalogue is set up, since it takes its settings from there.
  const WaypointCatalogFilter filter(catalog);
  // The longitude is that of the centre and lies in the middle of the area, so the latitude alone
  // decides about the place.
  const Waypoint waypoint(QStringLiteral("W"), WGSPoint(int(latDegrees * 600000), 10 * 600000), type);
  QCOMPARE(filter.accepts(waypoint), accepted);
}

// The country question is a QInputDialog, a widget, and widgets need a QApplication, so the
// guiless main of the other two tests would not do here.
TEVRA_TEST_MAIN(TestWaypointCatalog)
#include "tst_waypointcatalog.moc"
