#include "mapdata/mapcontents.h"

#include "../elements/mapfixture.h"
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "hostilexml.h"
#include "tasks/flighttask.h"
#include "tasks/taskfilereader.h"
#include "testenv.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// Whether a const holder can hand out unique task names (it would need a
// counter of its own).
template <typename Holder>
constexpr bool hasConstUniqueName = requires(const Holder &holder) { holder.getUniqueTaskName(QString()); };

// Task files read into the map contents, and the names of tasks.
class TestTaskFileReader : public QObject
{
  Q_OBJECT

private:

  bool load(const QString &path)
  {
    QFile file(path);
    return contents->loadTask(file);
  }

  QList<FlightTask *> tasks() const
  {
    QList<FlightTask *> list;
    for (BaseFlightElement *element : contents->getFlightList())
      if (auto *task = dynamic_cast<FlightTask *>(element))
        list << task;
    return list;
  }

private slots:
  void init()
  {
    qRegisterMetaType<FlightTask *>();
    scripted = ScriptedUserInteraction::installNew();
    map = std::make_unique<MapFixture>(QSize(400, 300));
    contents = std::make_unique<MapContents>();
    globalMapContents = contents.get();
  }

  void cleanup()
  {
    contents.reset();
    globalMapContents = nullptr;
    map.reset();
    UserInteraction::install(nullptr);
  }

  void readsPointsOfElementsOnly()
  {
    const QString path = TestEnv::writeFile("points.tevratsk", R"(<!DOCTYPE TevraTask>
<TevraTask>
  <Task Name="North" PlanningType="1" PlanningDirection="2">
    <!-- take-off -->
    <Waypoint Name="Homefield" Description="Home &amp; away" ICAO="edxy" Latitude="29125200" Longitude="5364500"
              Elevation="512.5" Frequency="123.45" Comment="grass" Landable="1" Runway="2331" Length="800" Surface="1"/>
    text between points
    <Point Name="turn" Latitude="-29300000" Longitude="-5400000" Elevation="1.23457e+03"/>
    <!-- end -->
  </Task>
</TevraTask>
)");
    QSignalSpy added(contents.get(), &MapContents::newTaskAdded);
    QSignalSpy current(contents.get(), &MapContents::currentFlightChanged);
    QVERIFY(load(path));
    QVERIFY(scripted->asked.isEmpty());
    QCOMPARE(added.count(), 1);
    QCOMPARE(current.count(), 1);
    FlightTask *task = tasks().value(0);
    QVERIFY(task);
    QCOMPARE(contents->getFlight(), task);
    QCOMPARE(task->getFileName(), QString("North"));
    QCOMPARE(task->getPlanningType(), 1);
    QCOMPARE(task->getPlanningDirection(), 2);
    const QList<Waypoint *> points = task->getWPList();
    QCOMPARE(points.size(), 2);
    const Waypoint &home = *points.at(0);
    QCOMPARE(home.name, QString("HOMEFIELD"));
    QCOMPARE(home.description, QString("Home & away"));
    QCOMPARE(home.icao, QString("EDXY"));
    QCOMPARE(home.position, WGSPoint(29125200, 5364500));
    QCOMPARE(home.mapPosition, globalMapMatrix->wgsToMap(home.position));
    QCOMPARE(home.elevation, 512.5f);
    QCOMPARE(home.frequency, 123.45f);
    QCOMPARE(home.comment, QString("grass"));
    QCOMPARE(home.runways.size(), 1);
    QCOMPARE(home.runways.at(0).heading.first, 9);
    QCOMPARE(home.runways.at(0).heading.second, 27);
    QCOMPARE(home.runways.at(0).length, 800.0f);
    QCOMPARE(home.runways.at(0).surface, 1);
    QVERIFY(home.runways.at(0).isOpen);
    QVERIFY(home.runways.at(0).isBidirectional);
    const Waypoint &turn = *points.at(1);
    QCOMPARE(turn.name, QString("TURN"));
    QCOMPARE(turn.position, WGSPoint(-29300000, -5400000));
    QCOMPARE(turn.elevation, 1234.57f);
    // Every point gets one runway, also without its attributes.
    QCOMPARE(turn.runways.size(), 1);
    QVERIFY(!turn.runways.at(0).isOpen);
  }

  void valuesOutOfRange_data()
  {
    QTest::addColumn<QString>("attributes"); // of the second point
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("firstHeading"); // of the second point when read
    QTest::addColumn<int>("secondHeading");
    QTest::addColumn<bool>("reported");
    const QString at = R"(Latitude="28250000" Longitude="6650000" )";
    QTest::newRow("runway beyond 16 bits") << at + R"(Runway="70000")" << 3 << 0 << 0 << false;
    QTest::newRow("negative runway") << at + R"(Runway="-1")" << 3 << 0 << 0 << false;
    QTest::newRow("runway of 16 bits") << at + R"(Runway="65535")" << 3 << 0 << 0 << false;
    QTest::newRow("second byte past 36") << at + R"(Runway="3700")" << 3 << 0 << 0 << false;
    QTest::newRow("both bytes past 36") << at + R"(Runway="9999")" << 3 << 0 << 0 << false;
    QTest::newRow("first byte past 36") << at + R"(Runway="9472")" << 3 << 0 << 0 << false;
    QTest::newRow("designators 36 and 18") << at + R"(Runway="9234")" << 3 << 36 << 18 << false;
    QTest::newRow("latitude beyond 90 degrees") << R"(Latitude="54000001" Longitude="0")" << 2 << 0 << 0 << true;
    QTest::newRow("longitude beyond 180 degrees") << R"(Latitude="0" Longitude="-108000001")" << 2 << 0 << 0
                                                  << true;
    QTest::newRow("position on the limits") << R"(Latitude="-54000000" Longitude="108000000")" << 3 << 0 << 0
                                            << false;
    QTest::newRow("position 0 0") << R"(Latitude="0" Longitude="0")" << 3 << 0 << 0 << false;
    QTest::newRow("latitude beyond int") << R"(Latitude="1e12" Longitude="6650000")" << 2 << 0 << 0 << true;
    QTest::newRow("latitude with a fraction") << R"(Latitude="28250000.7" Longitude="6650000")" << 2 << 0 << 0
                                              << true;
    QTest::newRow("latitude of letters") << R"(Latitude="abc" Longitude="6650000")" << 2 << 0 << 0 << true;
    QTest::newRow("empty latitude") << R"(Latitude="" Longitude="6650000")" << 2 << 0 << 0 << true;
    QTest::newRow("no latitude") << R"(Longitude="6650000")" << 2 << 0 << 0 << true;
    QTest::newRow("longitude beyond int") << R"(Latitude="28250000" Longitude="-4e10")" << 2 << 0 << 0 << true;
    QTest::newRow("empty longitude") << R"(Latitude="28250000" Longitude="")" << 2 << 0 << 0 << true;
  }

  // A runway value whose bytes are no designators names no direction; a
  // position that does not read or lies beyond the poles or the date line
  // makes the point unreadable: it is left out, and the file is reported
  // once.
  void valuesOutOfRange()
  {
    QFETCH(QString, attributes);
    QFETCH(int, points);
    const QString path = TestEnv::writeFile("range.tevratsk", QStringLiteral(R"(<!DOCTYPE TevraTask>
<TevraTask><Task Name="Range">
  <Point Name="A" Latitude="28200000" Longitude="6600000"/>
  <Point Name="B" %1/>
  <Point Name="C" Latitude="28300000" Longitude="6700000"/>
</Task></TevraTask>
)").arg(attributes).toUtf8());
    QSignalSpy added(contents.get(), &MapContents::newTaskAdded);
    QVERIFY(load(path));
    QCOMPARE(added.count(), 1);
    const QList<Waypoint *> read = tasks().value(0)->getWPList();
    QStringList names;
    for (const Waypoint *point : read)
      names << point->name;
    QCOMPARE(names.size(), points);
    QCOMPARE(names.contains("B"), points == 3);
    if (points == 3) {
      QFETCH(int, firstHeading);
      QFETCH(int, secondHeading);
      QCOMPARE(int(read.at(1)->runways.value(0).heading.first), firstHeading);
      QCOMPARE(int(read.at(1)->runways.value(0).heading.second), secondHeading);
    }
    QFETCH(bool, reported);
    QCOMPARE(scripted->asked.size(), reported ? 1 : 0);
    if (reported)
      QVERIFY2(scripted->asked.at(0).text.contains("range.tevratsk"), qPrintable(scripted->asked.at(0).text));
  }

  void namesOfReadTasks()
  {
    contents->slotAppendTask(new FlightTask(QStringLiteral("TASK001")));
    const QString path = TestEnv::writeFile("names.tevratsk", R"(<!DOCTYPE TevraTask>
<TevraTask><Task Name="A"/><Task Name="A"/><Task/><Task Name="TASK001"/></TevraTask>)");
    QVERIFY(load(path));
    QStringList names;
    for (FlightTask *task : tasks())
      names << task->getFileName();
    QCOMPARE(names, (QStringList{"TASK001", "A", "TASK001", "TASK002", "TASK003"}));
    QCOMPARE(contents->getFlight(), tasks().at(1));
  }

  void refusals_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << "gone.tevratsk" << QByteArray() << "File does not exist" << "does not exist!";
    QTest::newRow("empty") << "empty.tevratsk" << QByteArray("") << "File is empty" << "is empty!";
    QTest::newRow("other type") << "other.tevratsk" << QByteArray("<!DOCTYPE TevraWaypoints><TevraWaypoints/>")
                                << "Load task failed!" << "Wrong XML task document type TevraWaypoints";
    QTest::newRow("not XML") << "text.tevratsk" << QByteArray("just text") << "Load task failed!"
                             << "is no well-formed task file";
    QTest::newRow("no document type") << "bare.tevratsk" << QByteArray("<TevraTask><Task Name=\"A\"/></TevraTask>")
                                      << "Load task failed!" << "Wrong XML task document type ";
  }

  void refusals()
  {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const QString path = bytes.isNull() ? TestEnv::home() + "/" + name : TestEnv::writeFile(name, bytes);
    QSignalSpy added(contents.get(), &MapContents::newTaskAdded);
    QVERIFY(!load(path));
    QCOMPARE(added.count(), 0);
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.at(0).title, title);
    QVERIFY2(scripted->asked.at(0).text.contains(text), qPrintable(scripted->asked.at(0).text));
  }

  // Refused with a message before any task is built; the parser never sees
  // what no task file can be.
  void unreadableFilesAreRefused_data()
  {
    QTest::addColumn<QString>("kind"); // text, fifo, device, sparse
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QByteArray twoPoints = "<!DOCTYPE TevraTask>\n<TevraTask><Task Name=\"Cut\">"
                                 "<Point Name=\"ONE\" Latitude=\"1\" Longitude=\"2\"/>"
                                 "<Point Name=\"TWO\" Latitude=\"3\" Longitude=\"4\"/></Task></TevraTask>\n";
    QTest::newRow("cut short after a point") << "text" << twoPoints.left(twoPoints.indexOf("<Point Name=\"TWO\""))
                                             << "is no well-formed task file";
    QTest::newRow("cut inside a point") << "text" << twoPoints.left(twoPoints.indexOf("Latitude=\"3\""))
                                        << "is no well-formed task file";
    QTest::newRow("entity bomb") << "text" << HostileXml::entityBomb() << "is no well-formed task file";
    QTest::newRow("200000 levels") << "text" << HostileXml::nested(200000) << "more than 16 levels deep";
    QTest::newRow("FIFO") << "fifo" << QByteArray() << "is no regular file";
    QTest::newRow("link to a device") << "device" << QByteArray() << "is no regular file";
    QTest::newRow("larger than a task file can be") << "sparse" << QByteArray() << "larger than 16 MB";
  }

  void unreadableFilesAreRefused()
  {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = TestEnv::home() + "/refused.tevratsk";
    QFile::remove(path);
    if (kind == "text") {
      TestEnv::writeFile("refused.tevratsk", bytes);
    } else if (kind == "fifo") {
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "device") {
      QVERIFY(QFile::link("/dev/zero", path));
    } else {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.resize(TaskFileReader::MaxBytes + 1)); // sparse: no disk space taken
    }
    QSignalSpy added(contents.get(), &MapContents::newTaskAdded);
    QVERIFY(!load(path));
    QCOMPARE(added.count(), 0);
    QVERIFY(tasks().isEmpty());
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.at(0).title, QString("Load task failed!"));
    QVERIFY2(scripted->asked.at(0).text.contains(text), qPrintable(scripted->asked.at(0).text.left(300)));
    QFile::remove(path);
  }

  void noTaskIsNoError()
  {
    QSignalSpy added(contents.get(), &MapContents::newTaskAdded);
    QSignalSpy current(contents.get(), &MapContents::currentFlightChanged);
    QVERIFY(load(TestEnv::writeFile("none.tevratsk", "<!DOCTYPE TevraTask><TevraTask/>")));
    QCOMPARE(added.count() + current.count(), 0);
  }

  void newTasksAndUniqueNames()
  {
    QSignalSpy help(contents.get(), &MapContents::taskHelp);
    contents->slotNewTask();
    contents->slotNewTask();
    QCOMPARE(help.count(), 2);
    QCOMPARE(tasks().size(), 2);
    QCOMPARE(contents->getFlight(), tasks().at(1));
    const QString first = tasks().at(0)->getFileName();
    QVERIFY(QRegularExpression("^TASK\\d{3}$").match(first).hasMatch());
    QVERIFY(contents->taskNameInUse(first));
    QVERIFY(!contents->taskNameInUse(first.toLower()));
    const QString next = contents->genTaskName();
    QVERIFY(next != first && next != tasks().at(1)->getFileName());
    // A free name comes back and uses no number; a used one gets a fresh one.
    QCOMPARE(contents->getUniqueTaskName("Free"), QString("Free"));
    const QString unique = contents->getUniqueTaskName(first);
    QVERIFY(unique != first && !contents->taskNameInUse(unique));
  }

  // Every generated name comes from the one task counter: a name handed out
  // for a clash is never generated again for the next new task.
  void uniqueNamesShareTheTaskCounter()
  {
    static_assert(!hasConstUniqueName<MapContents>, "no second form with a counter of its own");
    contents->slotNewTask();
    const QString unique = contents->getUniqueTaskName(tasks().at(0)->getFileName());
    contents->slotNewTask();
    QVERIFY(tasks().at(1)->getFileName() != unique);
  }

private:
  ScriptedUserInteraction *scripted = nullptr;
  std::unique_ptr<MapFixture> map;
  std::unique_ptr<MapContents> contents;
};

TEVRA_TEST_MAIN(TestTaskFileReader)
#include "tst_taskfilereader.moc"
