#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "geo/distance.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointcatalogfilter.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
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
  void saveAsVolksloggerIsRefused();
  void failedSaveAsKeepsPath_data();
  void failedSaveAsKeepsPath();
  void failedSaveKeepsOldFile_data();
  void failedSaveKeepsOldFile();

  void centerPointOfHomeSite();
  void filter_data();
  void filter();

private:
  QTemporaryDir dir;
  ScriptedUserInteraction *ui = nullptr;
};

void TestWaypointCatalog::init()
{
  ui = ScriptedUserInteraction::installNew();
  globalSettings->setValue(QStringLiteral("/Path/DefaultWaypointDirectory"), dir.path());
}

// Must run first: the counter of generated names starts at 1 per process.
void TestWaypointCatalog::generatedNames()
{
  WaypointCatalog first;
  WaypointCatalog second;
  QCOMPARE(first.name, QStringLiteral("unnamed1"));
  QCOMPARE(second.name, QStringLiteral("unnamed2"));
  QCOMPARE(second.path, dir.path() + QStringLiteral("/unnamed2.tevrawp"));

  // A name whose file exists is passed over.
  QVERIFY(writeFile(dir.path() + QStringLiteral("/unnamed4.tevrawp"), "x"));
  WaypointCatalog third;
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

  QTest::newRow("plain name") << "alps" << "alps.tevrawp" << "@/alps.tevrawp";
  QTest::newRow("name with suffix") << "alps.cup" << "alps.cup" << "@/alps.cup";
  QTest::newRow("full path") << "/data/wp/alps.cup" << "/data/wp/alps.cup" << "/data/wp/alps.cup";
  QTest::newRow("trailing dot") << "alps." << "alps..tevrawp" << "@/alps..tevrawp";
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
  QCOMPARE(catalog.path, QString(path).replace(QLatin1Char('@'), dir.path()));
  QVERIFY(!catalog.onDisk);
  QVERIFY(!catalog.modified);
}

void TestWaypointCatalog::nameClash_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QStringList>("order");
  QTest::addColumn<float>("elevationOfB");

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
  QVERIFY(catalog.insertWaypoint(make("<b>X", 2, 2)));
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY(ui->asked.first().text.contains(QStringLiteral("<B>&lt;b&gt;X</B>")));
}

void TestWaypointCatalog::nameIndexFollowsRemovalAndRenaming()
{
  WaypointCatalog catalog(QStringLiteral("index"));
  for (const char *name : {"A", "B", "C"})
    QVERIFY(catalog.insertWaypoint(make(name, 1, 1)));

  int index = -2;
  QCOMPARE(catalog.findWaypoint(QStringLiteral("C"), index)->name, QStringLiteral("C"));
  QCOMPARE(index, 2);
  QVERIFY(catalog.removeWaypoint(QStringLiteral("B")));
  QVERIFY(!catalog.removeWaypoint(QStringLiteral("B")));
  QVERIFY(!catalog.findWaypoint(QStringLiteral("B"), index));
  QCOMPARE(index, -1);
  QCOMPARE(catalog.findWaypoint(QStringLiteral("C"), index)->name, QStringLiteral("C"));
  QCOMPARE(index, 1);

  // Renamed in place: the old name is free, the new one is found.
  catalog.getWaypointList().first()->name = QStringLiteral("Z");
  catalog.rebuildNameIndex();
  QVERIFY(!catalog.findWaypoint(QStringLiteral("A")));
  QVERIFY(catalog.findWaypoint(QStringLiteral("Z")));
  QVERIFY(catalog.insertWaypoint(make("A", 5, 5)));
  QCOMPARE(names(catalog), (QStringList{"Z", "C", "A"}));
  QVERIFY(ui->asked.isEmpty());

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

  QTest::newRow("quoted comma") << R"(a,"b,c",d)" << QStringList{"a", R"("b,c")", "d"} << true;
  QTest::newRow("empty field") << "a,,b" << QStringList{"a", "", "b"} << true;
  QTest::newRow("comma at the end") << "a,b," << QStringList{"a", "b"} << true;
  QTest::newRow("empty line") << "" << QStringList{""} << true;
  QTest::newRow("blank line") << "   " << QStringList{""} << true;
  QTest::newRow("unclosed quote") << R"("abc)" << QStringList{} << false;
  QTest::newRow("unclosed after fields") << R"(a,"bc)" << QStringList{"a"} << false;
  QTest::newRow("lone quote") << R"(a,")" << QStringList{"a"} << false;
  QTest::newRow("doubled quotes") << R"("say ""hi"", then",x)" << QStringList{R"("say ""hi"", then")", "x"}
                                  << true;
  QTest::newRow("empty quoted field") << R"("",x)" << QStringList{R"("")", "x"} << true;
  QTest::newRow("blank before quote") << R"(a, "b,c",d)" << QStringList{"a", R"( "b,c")", "d"} << true;
  QTest::newRow("trimmed with CR") << "a,b\r" << QStringList{"a", "b"} << true;
}

void TestWaypointCatalog::splitCsvLine()
{
  QFETCH(QString, line);
  QFETCH(QStringList, fields);
  QFETCH(bool, ok);
  bool success = !ok;
  QCOMPARE(WaypointCatalog::splitCsvLine(line, success), fields);
  QCOMPARE(success, ok);
  QCOMPARE(line, line.trimmed());
}

void TestWaypointCatalog::quoteAndUnquoteRoundTrip_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("written");

  QTest::newRow("plain") << "Hohe Warte" << "Hohe Warte";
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
  const QByteArray xml = "<!DOCTYPE TevraWaypoint><TevraWaypoint><Waypoint Name=\"A\" Latitude=\"1\"/>"
                         "<Waypoint Name=\"A\" Latitude=\"2\"/><Waypoint Name=\"B\"/></TevraWaypoint>";
  const QByteArray welt = welt2000Record() + "\n" + welt2000Record({{46, "06"}}) + "\n" +
                          welt2000Record({{0, "OTHER1"}}) + "\n";
  for (const auto &[name, content] : {std::pair{"a.txt", txt}, std::pair{"a.tevrawp", xml},
                                      std::pair{"welt2000.txt", welt}}) {
    const QString first = name == QLatin1String("welt2000.txt") ? "HILLT1" : "A";
    const QString other = name == QLatin1String("welt2000.txt") ? "OTHER1" : "B";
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

void TestWaypointCatalog::loadChoosesReaderBySuffix_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QString>("comment"); // of the first waypoint read; "-" none read
  QTest::addColumn<bool>("countryQuestion");

  QByteArray da4(28500, '\0');
  da4[0] = 2;
  da4.replace(1, 9, QByteArray("DA4PT   \0", 9));
  const QByteArray txt = ",TXTPT,APT,48.1,11.5,1640,122500,800,9,G,3,I,,,\n";
  const QByteArray welt = welt2000Record() + "\n";

  QTest::newRow("DA4 in upper case") << "MAP.DA4" << da4 << true << "Imported from Filser" << false;
  QTest::newRow("Welt2000") << "WELT2000.TXT" << welt << false << "-" << true;
  QTest::newRow("Filser text") << "points.txt" << txt << true << "Imported from @/points.txt" << false;
  QTest::newRow("dbt reads nothing") << "x.dbt" << QByteArray("anything") << true << "-" << false;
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
    QTest::addRow("FIFO %s", name) << name << "fifo" << noFile;
    QTest::addRow("device %s", name) << name << "device" << noFile;
  }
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
  QFile::remove(path);
  if (kind == QLatin1String("fifo")) {
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  } else if (kind == QLatin1String("device")) {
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
  WaypointCatalog catalog(path);
  catalog.onDisk = true;
  QVERIFY(catalog.insertWaypoint(make(QStringLiteral("ONE"), 1000, 2000)));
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
  QVERIFY(catalog.save(false));
  QVERIFY(ui->asked.isEmpty());
  QVERIFY(readFile(path).contains("\"Alpha\",\"A\",DE,5107.830N,01410.467E,500.0m,2"));
  QVERIFY(readFile(path).contains("-----Related Tasks-----"));
}

void TestWaypointCatalog::saveAsAsksAndCancelKeepsPath()
{
  WaypointCatalog catalog(QStringLiteral("saveas"));
  QVERIFY(catalog.insertWaypoint(make("A", 1, 1)));
  const QString before = catalog.path;

  // Not on disk yet: save(false) asks; an empty answer cancels.
  QVERIFY(!catalog.save(false));
  QCOMPARE(catalog.path, before);
  QVERIFY(!QFileInfo::exists(before));

  const QString chosen = dir.path() + QStringLiteral("/chosen.tevrawp");
  ui->paths << chosen;
  catalog.modified = true;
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

void TestWaypointCatalog::skippedLinesAreReported_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("skipped"); // 0: no message

  const QByteArray header = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n";
  const QByteArray good = "\"Alpha\",A,DE,5107.830N,01410.467E,500.0m,2,,,,\n";
  QTest::newRow("cup, clean") << "clean.cup" << header + good << 0;
  QTest::newRow("cup, two bad lines") << "bad.cup"
                                      << header + good + "\"B\",B,DE,5107.83N,01410.467E,500.0m,2,,,,\n"
                                         "\"C\",C,DE,5107.830N,01410.467E,500,2,,,,\n"
                                      << 2;
  const QByteArray record = "1,51:07.830N,014:10.467E,500M,A,Alpha,\n";
  QTest::newRow("dat, clean") << "clean.dat" << "* comment\n" + record << 0;
  QTest::newRow("dat, two bad lines") << "bad.dat"
                                      << record + "2,51:07.830N,014:10.467E,500M\n"
                                                  "3,51:07.830N,014:10.467E,500,A,Beta,\n"
                                      << 2;
}

void TestWaypointCatalog::skippedLinesAreReported()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(int, skipped);

  // The lines a reader skips are not in the catalogue: a save over the file
  // would drop them, so the user hears of them.
  const QString file = dir.path() + QLatin1Char('/') + fileName;
  QVERIFY(writeFile(file, content));
  WaypointCatalog catalog(QStringLiteral("skipped"));
  QVERIFY(catalog.load(file));
  QCOMPARE(catalog.count(), 1);
  QCOMPARE(ui->asked.size(), skipped ? 1 : 0);
  if (skipped)
    QVERIFY(ui->asked.first().text.contains(QStringLiteral("%1 line(s) could not be read").arg(skipped)));
}

void TestWaypointCatalog::saveAsVolksloggerIsRefused()
{
  // Nothing reads a ".dbt" file back: saving one would lose the catalogue.
  WaypointCatalog catalog(QStringLiteral("volks"));
  QVERIFY(catalog.insertWaypoint(make("A", 1, 1)));
  const QString before = catalog.path;
  const QString chosen = dir.path() + QStringLiteral("/volks.DBT");
  ui->paths << chosen;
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
  ui->paths << own;
  QVERIFY(catalog.save(true));

  // A folder that does not exist: the file cannot be written.
  ui->paths << dir.path() + QStringLiteral("/missing/") + fileName;
  catalog.modified = true;
  QVERIFY(!catalog.save(true));
  QCOMPARE(catalog.path, own);
  QVERIFY(catalog.modified);

  // The next plain save writes the catalogue's own file, without a question.
  QVERIFY(catalog.insertWaypoint(make("B", 2, 2)));
  ui->asked.clear();
  QVERIFY(catalog.save(false));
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

  QTemporaryDir saveDir;
  const QString path = saveDir.path() + QLatin1Char('/') + fileName;
  const QByteArray old = "the old catalogue file";
  QVERIFY(writeFile(path, old));

  WaypointCatalog catalog(path);
  catalog.onDisk = true;
  for (int i = 0; i < 300; ++i)
    QVERIFY(catalog.insertWaypoint(make(QStringLiteral("P%1").arg(i), i * 1000, i * 2000, 5, 100.0f,
                                        QStringLiteral("Point number %1").arg(i))));

  // The disk is full after 4 KiB: every writer fails half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
  const bool saved1 = catalog.save(false);
  QVERIFY(::setrlimit(RLIMIT_FSIZE, &saved) == 0);

  QVERIFY(!saved1);
  QCOMPARE(readFile(path), old);
  QCOMPARE(QDir(saveDir.path()).entryList(QDir::Files), QStringList{fileName});
  // Every format tells the user: a silent failure looks like a save.
  QCOMPARE(ui->asked.size(), 1);
  QVERIFY(ui->asked.first().text.contains(QStringLiteral("could not be written")));

  // With room again the same save succeeds.
  QVERIFY(catalog.save(false));
  QVERIFY(readFile(path) != old);
}

void TestWaypointCatalog::centerPointOfHomeSite()
{
  WaypointCatalog catalog(QStringLiteral("center"));
  QCOMPARE(catalog.centerKind, int(WaypointCatalog::HomeSiteCenter));
  QCOMPARE(catalog.getCenterPoint(), WGSPoint(29125200, 5364500));
  globalSettings->setValue(QStringLiteral("/Homesite/Latitude"), 100);
  globalSettings->setValue(QStringLiteral("/Homesite/Longitude"), 200);
  QCOMPARE(catalog.getCenterPoint(), WGSPoint(100, 200));
  catalog.centerKind = WaypointCatalog::PositionCenter;
  catalog.setCenterPoint(WGSPoint(7, 8));
  QCOMPARE(catalog.getCenterPoint(), WGSPoint(7, 8));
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
  QTest::newRow("ultralight has no switch") << "none" << 11 << 50.0 << true;
  QTest::newRow("turnpoint has no switch") << "none" << 61 << 50.0 << true;
  QTest::newRow("within the radius") << "radius100" << 5 << 50.8 << true;
  QTest::newRow("beyond the radius") << "radius100" << 5 << 51.0 << false;
  QTest::newRow("radius off") << "radius0" << 5 << -60.0 << true;
  QTest::newRow("in the area") << "area" << 5 << 50.0 << true;
  QTest::newRow("on the border") << "area" << 5 << 51.0 << true;
  QTest::newRow("outside the area") << "area" << 5 << 51.1 << false;
  QTest::newRow("area without northern bound") << "area0" << 5 << 70.0 << true;
}

void TestWaypointCatalog::filter()
{
  QFETCH(QString, setup);
  QFETCH(int, type);
  QFETCH(double, latDegrees);
  QFETCH(bool, accepted);

  Distance::setUnit(Distance::Kilometers);
  WaypointCatalog catalog(QStringLiteral("filter"));
  if (setup != QLatin1String("all")) {
    catalog.showAll = setup.startsWith(QLatin1String("radius")) || setup.startsWith(QLatin1String("area"));
    catalog.airfields = setup == QLatin1String("airfields");
  }
  if (setup.startsWith(QLatin1String("radius"))) {
    catalog.filterMode = 1;
    catalog.centerKind = WaypointCatalog::PositionCenter;
    catalog.setCenterPoint(WGSPoint(50 * 600000, 10 * 600000));
    catalog.radius = setup == QLatin1String("radius100") ? 100.0 : 0.0;
  } else if (setup.startsWith(QLatin1String("area"))) {
    catalog.filterMode = 2;
    catalog.latMin = 49 * 600000;
    catalog.latMax = setup == QLatin1String("area") ? 51 * 600000 : 0;
    catalog.lonMin = 9 * 600000;
    catalog.lonMax = 11 * 600000;
  }

  const WaypointCatalogFilter filter(catalog);
  const Waypoint waypoint(QStringLiteral("W"), WGSPoint(int(latDegrees * 600000), 10 * 600000), type);
  QCOMPARE(filter.accepts(waypoint), accepted);
}

TEVRA_TEST_MAIN(TestWaypointCatalog)
#include "tst_waypointcatalog.moc"
