/*
 * Checks which openAIP point files OpenAipPoiLoader picks from the points folder, and what it adds
 * to the lists. init() builds a new map root with four small files before each test and data row
 * and points the global settings to it; a test then changes files or settings first and calls the
 * loader after that. The load methods return the number of files read, which is not the number of
 * points: filtered points and points already in the list make the two differ.
 */
#include "base/globalsettings.h"
#include "elements/airfield.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "geo/mapmatrix.h"
#include "mapdata/openaippoiloader.h"
#include "openaipfixtures.h"
#include "testenv.h"

#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// One point for each file, here and in the two helpers below, so that the size of a list can be
// compared directly with the number of files.
QByteArray hotspots(const QByteArray &name)
{
  return OpenAipFixture::file("HOTSPOTS", "<HOTSPOT><NAME>" + name + "</NAME>" +
                                            OpenAipFixture::geo("48.5", "9.25") + "</HOTSPOT>");
}

QByteArray airfields(const QByteArray &name)
{
  return OpenAipFixture::file("WAYPOINTS", "<AIRPORT TYPE=\"APT\"><NAME>" + name + "</NAME>" +
                                             OpenAipFixture::geo("48.5", "9.25") + "</AIRPORT>");
}

QByteArray navaids(const QByteArray &name)
{
  return OpenAipFixture::file("NAVAIDS", "<NAVAID TYPE=\"VOR\"><NAME>" + name + "</NAME>" +
                                           OpenAipFixture::geo("48.5", "9.25") + "</NAVAID>");
}

QStringList names(const QList<SinglePoint> &list)
{
  QStringList result;
  for (const SinglePoint &p : list)
    result << p.getName();
  return result;
}

} // namespace

class TestOpenAipPoiLoader : public QObject
{
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> root;
  // The folder below the map root in which the loader looks for its files.
  QString points;

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.mapdata, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.mapdata.debug=true"));
    globalMapMatrix = new MapMatrix;
  }

  void cleanupTestCase()
  {
    delete globalMapMatrix;
  }

  // A fresh map root with de and at files of every kind.
  void init()
  {
    // The new folder is created first, then the assignment destroys the old object, and
    // QTemporaryDir removes its folder with all that the last test left there.
    root = std::make_unique<QTemporaryDir>();
    globalSettings->setValue(QStringLiteral("/Path/DefaultMapDirectory"), root->path());
    // Without this entry all files are loaded. An entry that exists but is empty selects none, see
    // emptySelection().
    globalSettings->remove(QStringLiteral("/Points/FileList"));
    // With a radius of 0 no point is filtered out, so a value set by filtered() does not reach
    // later tests.
    globalSettings->setValue(QStringLiteral("/Points/HomeRadius"), 0);
    points = root->path() + QStringLiteral("/points");
    OpenAipFixture::write(points, QStringLiteral("de_hot.aip"), hotspots("DE HOT"));
    OpenAipFixture::write(points, QStringLiteral("at_hot.aip"), hotspots("AT HOT"));
    OpenAipFixture::write(points, QStringLiteral("de_wpt.aip"), airfields("DE WPT"));
    OpenAipFixture::write(points, QStringLiteral("de_nav.aip"), navaids("DE NAV"));
  }

  void allFiles()
  {
    // The message is demanded, not just silenced: the test fails if it is missing.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^OAIP: 2 hotspot file\\(s\\) with 2 items loaded in \\d+ms$"));
    OpenAipPoiLoader loader;
    QList<SinglePoint> list;
    QCOMPARE(loader.loadHotspots(list), 2);
    // Sorted by name: at before de.
    QCOMPARE(names(list), (QStringList{"At Hot", "De Hot"}));

    QList<Airfield> airfieldList;
    QCOMPARE(loader.loadAirfields(airfieldList), 1);
    QCOMPARE(airfieldList.size(), 1);
    QList<RadioPoint> radioList;
    QCOMPARE(loader.loadNavaids(radioList), 1);
    QCOMPARE(radioList.first().getName(), QStringLiteral("De Nav"));
  }

  void selection_data()
  {
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<int>("hotspotFiles");
    QTest::addColumn<int>("airfieldFiles");
    QTest::addColumn<int>("navaidFiles");

    // One selection serves all kinds, and each load method takes only the names of its own kind
    // from it.
    QTest::newRow("two kinds") << QStringList{"de_wpt.aip", "de_hot.aip"} << 1 << 1 << 0;
    // All has its special meaning only as the first entry. Further back it is a file name like any
    // other, and no such file exists.
    QTest::newRow("All only first") << QStringList{"de_hot.aip", "All"} << 1 << 0 << 0;
    QTest::newRow("All first") << QStringList{"All", "de_hot.aip"} << 2 << 1 << 1;
    QTest::newRow("case-sensitive") << QStringList{"DE_HOT.AIP"} << 0 << 0 << 0;
    QTest::newRow("not there") << QStringList{"ch_hot.aip"} << 0 << 0 << 0;
  }

  void selection()
  {
    QFETCH(QStringList, selection);
    QFETCH(int, hotspotFiles);
    QFETCH(int, airfieldFiles);
    QFETCH(int, navaidFiles);
    globalSettings->setValue(QStringLiteral("/Points/FileList"), selection);

    OpenAipPoiLoader loader;
    QList<SinglePoint> hotspotList;
    QList<Airfield> airfieldList;
    QList<RadioPoint> radioList;
    QCOMPARE(loader.loadHotspots(hotspotList), hotspotFiles);
    QCOMPARE(loader.loadAirfields(airfieldList), airfieldFiles);
    QCOMPARE(loader.loadNavaids(radioList), navaidFiles);
    // The sizes equal the file counts because each file holds one point.
    QCOMPARE(int(hotspotList.size()), hotspotFiles);
    QCOMPARE(int(airfieldList.size()), airfieldFiles);
    QCOMPARE(int(radioList.size()), navaidFiles);
  }

  void noFileKept()
  {
    // The selection is not empty but names no navaid file. That is reported as a normal load of 0
    // files, not with the warning that emptySelection() expects.
    globalSettings->setValue(QStringLiteral("/Points/FileList"),
                             QStringList{"de_wpt.aip", "de_hot.aip"});
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^OAIP: 0 navaid file\\(s\\) with 0 items loaded in \\d+ms$"));
    OpenAipPoiLoader loader;
    QList<RadioPoint> list;
    QCOMPARE(loader.loadNavaids(list), 0);
  }

  void emptySelection()
  {
    globalSettings->setValue(QStringLiteral("/Points/FileList"), QStringList());
    GlobalSettings::reset(); // read back from the file
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("OAIP: No hotspot files defined for loading by the user!"));
    OpenAipPoiLoader loader;
    QList<SinglePoint> list;
    QCOMPARE(loader.loadHotspots(list), 0);
    QVERIFY(list.isEmpty());
  }

  void noFiles()
  {
    // The whole folder is gone, not just its files. The loader must cope with that and return 0.
    QDir(points).removeRecursively();
    QTest::ignoreMessage(QtWarningMsg, "OAIP: No airfield files found in the map directory!");
    OpenAipPoiLoader loader;
    QList<Airfield> list;
    QCOMPARE(loader.loadAirfields(list), 0);
  }

  // Bad files are not counted; the others are read and the list keeps what
  // it held before.
  void badFile()
  {
    // An unclosed root element, and below it a file with the name of a hotspot file but navaids
    // inside. Both are skipped, so the files from init() make the 2.
    OpenAipFixture::write(points, QStringLiteral("ch_hot.aip"), "<OPENAIP>");
    OpenAipFixture::write(points, QStringLiteral("it_hot.aip"), navaids("WRONG KIND"));
    // The 3 items are the size of the whole list: the point that was there before and two new
    // ones.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^OAIP: 2 hotspot file\\(s\\) with 3 items loaded in \\d+ms$"));
    OpenAipPoiLoader loader;
    QList<SinglePoint> list{SinglePoint()};
    QCOMPARE(loader.loadHotspots(list), 2);
    QCOMPARE(list.size(), 3);
  }

  // A link to a FIFO in the folder is skipped with a warning, and so is a
  // file larger than an openAIP file can be.
  void filesThatAreNoPointFilesAreSkipped()
  {
    // The FIFO lies outside the points folder and gets in through the link. Opening a FIFO for
    // reading normally blocks until somebody writes to it, so the loader has to find out the file
    // type before it opens the file.
    const QString fifo = root->path() + QStringLiteral("/fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile::link(fifo, points + QStringLiteral("/ch_hot.aip")));
    {
      QFile file(points + QStringLiteral("/it_hot.aip"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      // One byte more than 128 MB. The block around it closes the file before the loader looks at
      // it.
      QVERIFY(file.resize(128 * 1024 * 1024 + 1)); // sparse: no disk space taken
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^OAIP: Point file .*/ch_hot.aip is no regular file"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^OAIP: Point file .*/it_hot.aip is larger than 128 MB"));
    OpenAipPoiLoader loader;
    QList<SinglePoint> list;
    QCOMPARE(loader.loadHotspots(list), 2);
    QCOMPARE(list.size(), 2);
  }

  // The points are filtered by the home radius.
  void filtered()
  {
    // The points at 48.5 N 9.25 E are more than 5000 km away from 0/0, far outside a radius of 100
    // in any common unit.
    globalSettings->setValue(QStringLiteral("/Homesite/Latitude"), 0);
    globalSettings->setValue(QStringLiteral("/Homesite/Longitude"), 0);
    globalSettings->setValue(QStringLiteral("/Points/HomeRadius"), 100);
    OpenAipPoiLoader loader;
    QList<SinglePoint> list;
    // Both files count as loaded although none of their points is kept.
    QCOMPARE(loader.loadHotspots(list), 2);
    QVERIFY(list.isEmpty());
  }

  // Settings entries name files of the points folder only: an entry with a
  // folder part selects nothing, even where it names an existing file.
  void bareNamesOnly_data()
  {
    QTest::addColumn<QString>("entry");
    QTest::newRow("parent folder") << "../elsewhere/de_hot.aip";
    QTest::newRow("absolute") << "/tmp/de_hot.aip";
    QTest::newRow("sub folder") << "sub/de_hot.aip";
    // On Unix a backslash is an ordinary character in a file name, but it is refused like a folder
    // separator. The entry .. in the next row has no separator and is refused as well.
    QTest::newRow("backslash") << "sub\\de_hot.aip";
    QTest::newRow("dot dot") << "..";
  }

  void bareNamesOnly()
  {
    QFETCH(QString, entry);
    // This file and the one in sub really exist, so an entry simply appended to the points folder
    // would find them and the count would not be 0.
    OpenAipFixture::write(root->path() + QStringLiteral("/elsewhere"), QStringLiteral("de_hot.aip"),
                          hotspots("ELSEWHERE"));
    OpenAipFixture::write(points + QStringLiteral("/sub"), QStringLiteral("de_hot.aip"),
                          hotspots("SUB"));
    // The refused entry is the only one. It must not leave the selection looking unset, or all
    // files would be loaded.
    globalSettings->setValue(QStringLiteral("/Points/FileList"), QStringList{entry});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no bare file name, ignored"));
    OpenAipPoiLoader loader;
    QList<SinglePoint> list;
    QCOMPARE(loader.loadHotspots(list), 0);
    QVERIFY(list.isEmpty());
  }
};

TEVRA_TEST_GUILESS_MAIN(TestOpenAipPoiLoader)
#include "tst_openaippoiloader.moc"
