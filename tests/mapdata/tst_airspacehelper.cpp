/*
 * Runs the airspace loader on a folder of small files and checks which of them are read, in which
 * order, and which type each class word gets. initTestCase must come first: it makes the map
 * matrix, the folder and the setting that leads to it, and the load tests count on its three
 * readable airspaces a, B and c. Slots that add files or move the map directory put things back
 * for those after them. The mapping tests work in folders of their own. The last slots cover the
 * lock between loads and the thread that hands over a finished list.
 */
#include "base/globalsettings.h"
#include "elements/airspace.h"
#include "elements/basemapelement.h"
#include "elements/sortableairspacelist.h"
#include "geo/mapmatrix.h"
#include "mapdata/airspacehelper.h"
#include "mapdata/airspacehelperthread.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>

#include <atomic>

#include <sys/stat.h>

namespace {

// The folder must exist already, as QFile creates none. A file of the same name is replaced,
// because WriteOnly alone truncates. A failed QVERIFY2 marks the test as failed but returns from
// this helper only.
void writeFile(const QString &path, const QByteArray &content)
{
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
  f.write(content);
}

// Keeps the order of the list, so comparing the result checks the reading order too.
QStringList names(const SortableAirspaceList &list)
{
  QStringList result;
  for (const Airspace &as : list)
    result << as.getName();
  return result;
}

} // namespace

class TestAirspaceHelper : public QObject
{
  Q_OBJECT

  QString root;
  // Lies below root, which is what the map directory setting holds. Set once in initTestCase.
  QString airspaces;

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.mapdata, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.mapdata.debug=true"));
    // Owned by this test; cleanupTestCase deletes it.
    globalMapMatrix = new MapMatrix;
    root = TestEnv::home() + QStringLiteral("/maps");
    airspaces = root + QStringLiteral("/airspaces");
    QVERIFY(QDir().mkpath(airspaces));
    globalSettings->setValue(QStringLiteral("/Path/DefaultMapDirectory"), root);
    // The AN name tells the tests which file an airspace came from. The mixed case matters: a, B,
    // c is the expected order, whereas sorting by character code would put B first.
    writeFile(airspaces + QStringLiteral("/a.txt"), "AC A\nAN a\n");
    writeFile(airspaces + QStringLiteral("/B.TXT"), "AC A\nAN B\n");
    // Its ID 7 is the one that appendsAndForgetsIds expects to be known after a load.
    writeFile(airspaces + QStringLiteral("/c_asp.aip"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\"><AIRSPACES>\n"
              "<ASP CATEGORY=\"CTR\"><ID>7</ID><COUNTRY>de</COUNTRY><NAME>c</NAME>\n"
              "<ALTLIMIT_TOP REFERENCE=\"MSL\"><ALT UNIT=\"F\">3500</ALT></ALTLIMIT_TOP>\n"
              "<ALTLIMIT_BOTTOM REFERENCE=\"GND\"><ALT UNIT=\"F\">0</ALT></ALTLIMIT_BOTTOM>\n"
              "<GEOMETRY><POLYGON>8.0 47.0, 8.1 47.0, 8.1 47.1, 8.0 47.0</POLYGON></GEOMETRY>\n"
              "</ASP></AIRSPACES></OPENAIP>\n");
    // Holds no airspace and must not raise the file count, whether the whole folder is read or
    // this name is selected.
    writeFile(airspaces + QStringLiteral("/D_ASP.AIP"), "<OPENAIP/>");
    // A suffix that is neither .txt nor .TXT is skipped. The content is a proper record, so
    // reading the file by mistake would show up as an extra name.
    writeFile(airspaces + QStringLiteral("/notes.Txt"), "AC A\nAN notes\n");
    writeFile(airspaces + QStringLiteral("/readme.md"), "AC A\nAN readme\n");
    // Sits beside the airspaces folder, not in it, as the target for selections that try to leave
    // the folder.
    writeFile(root + QStringLiteral("/secret.txt"), "AC A\nAN secret\n");
    // Listed by the folder filter; its reader fails.
    QVERIFY(QDir().mkpath(airspaces + QStringLiteral("/folder.txt")));
  }

  void cleanupTestCase() { delete globalMapMatrix; }

  // Qt Test calls this before each data row too, so a selection stored by one row does not reach
  // the next.
  void init() { globalSettings->remove(QStringLiteral("/Airspace/FileList")); }

  // Class word to type of one airspace file, with the mapping files beside
  // it; "expected" holds key=type pairs to check.
  void mapping_data()
  {
    QTest::addColumn<QString>("file");
    // The column common becomes airspace_mappings.conf and own becomes the file called ownName.
    // The column size is the number of entries expected in the finished map.
    QTest::addColumn<QByteArray>("common");
    QTest::addColumn<QString>("ownName");
    QTest::addColumn<QByteArray>("own");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("expected");

    // A null array, not just an empty one: mapping() then writes no common file at all.
    const QByteArray none;
    // Names all 20 built-in keys with their types. Later rows for .txt files list just the keys
    // they are about, and a size of 21 there means one new key.
    QTest::newRow("openair table")
        << "alps.txt" << none << "" << none << 20
        << QStringList{"A=21", "B=22", "C=23",   "D=24", "E=26",   "F=27",   "UKN=71", "GP=32",
                       "R=32", "P=68", "TRA=32", "Q=30", "CTR=29", "TMZ=33", "W=69",   "GSEC=66",
                       "RMZ=73", "G=74", "GS=66", "UNC=71"};
    // openAIP files have their own table of 18 keys, with words such as RESTRICTED where OpenAir
    // has R.
    QTest::newRow("openaip table")
        << "de_asp.aip" << none << "" << none << 18
        << QStringList{"A=21",      "B=22",          "C=23",          "D=24",
                       "E=26",      "F=27",          "FIR=70",        "CTR=29",
                       "DANGER=30", "RESTRICTED=32", "PROHIBITED=68", "TMA=29",
                       "TMZ=33",    "GLIDING=66",    "WAVE=69",       "OTH=71",
                       "RMZ=73",    "G=74"};
    // Both mapping files take effect together: the common one turns GLIDING from 66 to 30, the own
    // one RMZ from 73 to 33. No key is new, so the size stays 18.
    QTest::newRow("openaip file with mapping files")
        << "de_asp.aip" << QByteArray("GLIDING = Danger\nTMZ = Tmz\n") << "de_asp_mappings.conf"
        << QByteArray("RMZ = Tmz\n") << 18 << QStringList{"GLIDING=30", "TMZ=33", "RMZ=33"};
    QTest::newRow("suffix in capitals") << "x.TXT" << none << "x_mappings.conf"
                                        << QByteArray("R = Danger\n") << 20 << QStringList{"R=30"};
    // The mapping file is there, but without a known suffix there is no table to start from and
    // the map stays empty.
    QTest::newRow("unknown suffix")
        << "x.xml" << QByteArray("R = Danger\n") << "" << none << 0 << QStringList();
    // R changes from 32 to 30, G from 74 to 71 and RMZ from 73 to 33. The lines starting with * or
    // # add no key, so the size stays 20.
    QTest::newRow("example")
        << "alps.txt"
        << QByteArray(
               "* our club\n# comments\nR = Danger\nG = AirUkn\nRMZ = Tmz\nE=AirE\nQ = danger\n")
        << "" << none << 20 << QStringList{"R=30", "G=71", "RMZ=33", "E=26", "Q=30"};
    QTest::newRow("own file wins")
        << "alps.txt" << QByteArray("R = Danger\n") << "alps_mappings.conf"
        << QByteArray("R = Prohibited\n") << 20 << QStringList{"R=68"};
    // For alps.2014.txt the own mapping file is alps_mappings.conf; the next row shows that
    // alps.2014_mappings.conf is ignored.
    QTest::newRow("base name up to first dot")
        << "alps.2014.txt" << none << "alps_mappings.conf" << QByteArray("R = Prohibited\n") << 20
        << QStringList{"R=68"};
    QTest::newRow("full base name is not read")
        << "alps.2014.txt" << none << "alps.2014_mappings.conf" << QByteArray("R = Prohibited\n")
        << 20 << QStringList{"R=32"};
    QTest::newRow("last line wins") << "alps.txt" << QByteArray("R = Danger\nR = AirA\n") << ""
                                    << none << 20 << QStringList{"R=21"};
    // An equals sign at index 1 is too early, so A=AirB leaves A at 21, while GP=Danger with the
    // sign at index 2 counts. A line without a value or without a key is dropped. AA is the one
    // new key: 20 + 1 = 21.
    QTest::newRow("equals sign position")
        << "alps.txt" << QByteArray("A=AirB\nAA = AirB\nGP=Danger\nXY =\n=AirA\n") << "" << none
        << 21 << QStringList{"A=21", "AA=22", "GP=30"};
    // A value that matches no keyword leaves the built-in type alone, so R stays 32 and P stays
    // 68.
    QTest::newRow("no keyword") << "alps.txt"
                                << QByteArray("R = restricted\nP = AirELow\nQ = Danger Zone\n")
                                << "" << none << 20 << QStringList{"R=32", "P=68", "Q=30"};
    QTest::newRow("keywords C and LowFlight")
        << "alps.txt" << QByteArray("CTR = ControlC\nLF = LowFlight\n") << "" << none << 21
        << QStringList{"CTR=28", "LF=31"};
    // Blanks at the ends are trimmed and the run of blank, tab, blank inside the key shrinks to
    // one blank. The result is one new key.
    QTest::newRow("key with blanks") << "alps.txt" << QByteArray("  TMZ \t RMZ   =  Tmz  \n") << ""
                                     << none << 21 << QStringList{"TMZ RMZ=33"};
    QTest::newRow("comment after value")
        << "alps.txt" << QByteArray("R = Danger # club rule\nGSEC = AirUkn * test\n") << "" << none
        << 20 << QStringList{"R=30", "GSEC=71"};
    QTest::newRow("keyword AirG")
        << "alps.txt" << QByteArray("ATZ = AirG\nG = GliderSector\n") << "" << none << 21
        << QStringList{"ATZ=74", "G=66"};
    // If the byte-order mark stayed in the text, it would become part of the first key: R would
    // keep 32 and the map would grow to 21.
    QTest::newRow("BOM and CR LF")
        << "alps.txt" << QByteArray("\xEF\xBB\xBFR = Danger\r\nRMZ = Tmz\r\n") << "" << none << 20
        << QStringList{"R=30", "RMZ=33"};
  }

  void mapping()
  {
    QFETCH(QString, file);
    QFETCH(QByteArray, common);
    QFETCH(QString, ownName);
    QFETCH(QByteArray, own);
    QFETCH(int, size);
    QFETCH(QStringList, expected);

    // One folder per row, named after its tag, keeps the mapping files of one row from being
    // picked up by another.
    const QString dir = TestEnv::home() + QStringLiteral("/mapping/") + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(dir));
    if (!common.isNull())
      writeFile(dir + QStringLiteral("/airspace_mappings.conf"), common);
    if (!ownName.isEmpty())
      writeFile(dir + QLatin1Char('/') + ownName, own);

    // Has to be announced before the call. The test also fails if the message does not come.
    if (size == 0)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown file suffix \"xml\""));
    // The airspace file itself is not created in this test: its path is enough to choose the table
    // and find the mapping files.
    const QMap<QString, int> map =
        ASH::initializeAirspaceTypeMapping(dir + QLatin1Char('/') + file);
    QCOMPARE(map.size(), size);
    for (const QString &pair : expected) {
      const QString key = pair.section(QLatin1Char('='), 0, 0);
      // Checked first because value() returns 0 for a missing key, which would hide the real
      // cause.
      QVERIFY2(map.contains(key), qPrintable(key));
      QCOMPARE(map.value(key), pair.section(QLatin1Char('='), 1).toInt());
    }
  }

  void mappingLog()
  {
    // R is mapped in both files. Each change is logged, and the final type comes from
    // alps_mappings.conf.
    const QString dir = TestEnv::home() + QStringLiteral("/mappinglog");
    QVERIFY(QDir().mkpath(dir));
    writeFile(dir + QStringLiteral("/airspace_mappings.conf"), "R = Danger\n");
    writeFile(dir + QStringLiteral("/alps_mappings.conf"), "R = Prohibited\n");
    QTest::ignoreMessage(
        QtDebugMsg, QRegularExpression("^Parsing mapping file \".*/airspace_mappings.conf\"$"));
    QTest::ignoreMessage(QtDebugMsg,
                         "ASH: Airspace type mapping changed by user: \"R\" --> \"Danger\"");
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^Parsing mapping file \".*/alps_mappings.conf\"$"));
    QTest::ignoreMessage(QtDebugMsg,
                         "ASH: Airspace type mapping changed by user: \"R\" --> \"Prohibited\"");
    QCOMPARE(ASH::initializeAirspaceTypeMapping(dir + QStringLiteral("/alps.txt")).value("R"),
             int(MapElementType::Prohibited));
  }

  // Which files of the folder a selection reads, in which order.
  void selection_data()
  {
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<QStringList>("read");

    // The invalid QVariant makes selection() store nothing, which reads the whole folder just as
    // "All" does.
    QTest::newRow("unset") << QVariant() << QStringList{"a", "B", "c"};
    QTest::newRow("All") << QVariant(QStringList{"All"}) << QStringList{"a", "B", "c"};
    QTest::newRow("All first wins")
        << QVariant(QStringList{"All", "a.txt"}) << QStringList{"a", "B", "c"};
    QTest::newRow("openAIP file") << QVariant(QStringList{"c_asp.aip"}) << QStringList{"c"};
    QTest::newRow("openAIP suffix in capitals")
        << QVariant(QStringList{"D_ASP.AIP"}) << QStringList();
    QTest::newRow("one file") << QVariant(QStringList{"a.txt"}) << QStringList{"a"};
    // The selection names B.TXT first, yet a is read first: the folder sets the order, the setting
    // only filters.
    QTest::newRow("folder order") << QVariant(QStringList{"B.TXT", "a.txt"})
                                  << QStringList{"a", "B"};
    QTest::newRow("All only counts first")
        << QVariant(QStringList{"x.txt", "All"}) << QStringList();
    QTest::newRow("exact comparison") << QVariant(QStringList{"A.TXT"}) << QStringList();
    QTest::newRow("suffix spelling skipped") << QVariant(QStringList{"notes.Txt"}) << QStringList();
    // The folder passes the name filter but cannot be read as a file, so the count is 1, not 2.
    QTest::newRow("failed file not counted")
        << QVariant(QStringList{"folder.txt", "a.txt"}) << QStringList{"a"};
    QTest::newRow("not an airspace file") << QVariant(QStringList{"readme.md"}) << QStringList();
    // Entries are bare names inside the folder: no way out of it.
    QTest::newRow("parent folder") << QVariant(QStringList{"../secret.txt"}) << QStringList();
    QTest::newRow("absolute path")
        << QVariant(QStringList{"/etc/passwd", root + "/secret.txt"}) << QStringList();
    // The path ends in a name that exists, but entries are compared whole, so only B.TXT matches.
    QTest::newRow("absolute path of a folder file")
        << QVariant(QStringList{airspaces + "/a.txt", "B.TXT"}) << QStringList{"B"};
    QTest::newRow("backslashes") << QVariant(QStringList{"..\\secret.txt", "a.txt"})
                                 << QStringList{"a"};
  }

  void selection()
  {
    QFETCH(QVariant, setting);
    QFETCH(QStringList, read);
    if (setting.isValid())
      globalSettings->setValue(QStringLiteral("/Airspace/FileList"), setting);
    SortableAirspaceList list;
    // The count is of files and the list holds airspaces. Both can be checked against read because
    // each file that counts here holds exactly one airspace.
    QCOMPARE(ASH::loadAirspaces(list), int(read.size()));
    QCOMPARE(names(list), read);
  }

  void emptySelection()
  {
    // A stored empty list differs from a missing setting: it selects nothing instead of the whole
    // folder.
    globalSettings->setValue(QStringLiteral("/Airspace/FileList"), QStringList());
    GlobalSettings::reset();
    SortableAirspaceList list;
    QTest::ignoreMessage(QtWarningMsg, "ASH: No Airspace files defined for loading!");
    QCOMPARE(ASH::loadAirspaces(list), 0);
    QVERIFY(list.isEmpty());
  }

  void noFolder()
  {
    globalSettings->setValue(QStringLiteral("/Path/DefaultMapDirectory"),
                             TestEnv::home() + QStringLiteral("/nomaps"));
    SortableAirspaceList list;
    QTest::ignoreMessage(QtWarningMsg, "ASH: No Airspace files found in the map directory!");
    QCOMPARE(ASH::loadAirspaces(list), 0);
    // init() resets the file selection but not this path, so the following slots depend on it
    // being restored here.
    globalSettings->setValue(QStringLiteral("/Path/DefaultMapDirectory"), root);
  }

  // The list is not emptied; the openAIP ids of an earlier load are.
  void appendsAndForgetsIds()
  {
    SortableAirspaceList list;
    // One entry beforehand plus three loaded ones gives the 4 expected below.
    list.append(Airspace());
    // Plays an id left over from an earlier load; it must be gone afterwards.
    ASH::knownAirspaceIds.insert(4711);
    QCOMPARE(ASH::loadAirspaces(list), 3);
    QCOMPARE(list.size(), 4);
    // Only the id of this load's openAIP airspace is known.
    QCOMPARE(ASH::knownAirspaceIds, QSet<int>{7});
  }

  // Links to a device or a FIFO and files larger than an airspace file can
  // be are skipped with a warning; the others are read.
  void filesThatAreNoAirspaceFilesAreSkipped()
  {
    // The FIFO is made outside the airspaces folder, which gets just a link to it.
    const QString fifo = TestEnv::home() + QStringLiteral("/airspace-fifo");
    const QString huge = airspaces + QStringLiteral("/huge.txt");
    // Runs on each way out of the slot, including the early return of a failed QVERIFY. Files left
    // behind would disturb the later load tests. Removing a link leaves its target alone, which is
    // why the FIFO is removed separately.
    const auto cleanup = qScopeGuard([&] {
      for (const QString &name : {QStringLiteral("zero.txt"), QStringLiteral("pipe.aip"), QStringLiteral("huge.txt")})
        QFile::remove(airspaces + QLatin1Char('/') + name);
      QFile::remove(fifo);
    });
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), airspaces + QStringLiteral("/zero.txt")));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile::link(fifo, airspaces + QStringLiteral("/pipe.aip")));
    {
      QFile file(huge);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // One byte above the limit of 128 MB: 134217728 + 1.
      QVERIFY(file.resize(128 * 1024 * 1024 + 1)); // sparse: no disk space taken
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ASH: Airspace file .*/zero.txt is no regular file"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ASH: Airspace file .*/pipe.aip is no regular file"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ASH: Airspace file .*/huge.txt is larger than 128 MB"));
    SortableAirspaceList list;
    // The three skipped files do not count, and a, B and c are still read.
    QCOMPARE(ASH::loadAirspaces(list), 3);
  }

  void loadLog()
  {
    // The duration varies from run to run, hence the pattern.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^ASH: 3 Airspace file\\(s\\) loaded in \\d+ms$"));
    SortableAirspaceList list;
    ASH::loadAirspaces(list);
  }

  // A second load waits for the first.
  void loadsAreSerialised()
  {
    // -1 means that the load has not returned yet. Atomic, because the worker writes it while this
    // thread reads it.
    std::atomic<int> result{-1};
    SortableAirspaceList list;
    // Holding the mutex here plays the part of a first load that is still running.
    ASH::loadMutex.lock();
    QThread *thread = QThread::create([&] { result = ASH::loadAirspaces(list); });
    thread->start();
    // wait() returns false on timeout, so after 200 ms the worker must still be blocked.
    QVERIFY(!thread->wait(200));
    QCOMPARE(result.load(), -1);
    ASH::loadMutex.unlock();
    QVERIFY(thread->wait(10000));
    QCOMPARE(result.load(), 3);
    // Reached after wait() has succeeded; a QThread must not be destroyed while it runs.
    delete thread;
  }

  void helperThreadWithoutReceiver()
  {
    // QPointer becomes null when the object is destroyed, so its end can be observed without
    // touching freed memory.
    QPointer<AirspaceHelperThread> thread = new AirspaceHelperThread(nullptr);
    QCOMPARE(thread->objectName(), QStringLiteral("AirspaceHelperThread"));
    QTest::ignoreMessage(QtWarningMsg,
                         "AirspaceHelperThread: No Slot connection to Signal loadedList!");
    thread->start();
    QVERIFY(thread->wait(10000));
    // It deletes itself once it has finished.
    QTRY_VERIFY(thread.isNull());
  }

  void helperThreadDeliversList()
  {
    int files = -1;
    SortableAirspaceList *delivered = nullptr;
    QPointer<AirspaceHelperThread> thread = new AirspaceHelperThread(nullptr);
    // A direct connection runs the lambda in the emitting thread. With a queued one the call would
    // still be pending after wait(), because this thread processes no events meanwhile, and files
    // would still be -1.
    connect(
        thread, &AirspaceHelperThread::loadedList, this,
        [&](int count, SortableAirspaceList *list) {
          files = count;
          delivered = list;
        },
        Qt::DirectConnection);
    thread->start();
    // Once wait() has returned true, the worker has finished with files and delivered, and they
    // can be read without a lock.
    QVERIFY(thread->wait(10000));
    QCOMPARE(files, 3);
    QVERIFY(delivered);
    QCOMPARE(names(*delivered), (QStringList{"a", "B", "c"}));
    // The receiver of the signal owns the list and has to delete it.
    delete delivered;
    // QTRY_VERIFY processes events while it waits, so a deletion posted to this thread can take
    // place.
    QTRY_VERIFY(thread.isNull());
  }
};

TEVRA_TEST_GUILESS_MAIN(TestAirspaceHelper)
#include "tst_airspacehelper.moc"
