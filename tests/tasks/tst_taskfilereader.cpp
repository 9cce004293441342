#include "mapdata/mapcontents.h"

#include "../elements/mapfixture.h"
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "testenv.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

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
    QCOMPARE(home.name, QString("HOMEFI"));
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
                             << "Wrong XML task document type ";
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

private:
  ScriptedUserInteraction *scripted = nullptr;
  std::unique_ptr<MapFixture> map;
  std::unique_ptr<MapContents> contents;
};

TEVRA_TEST_MAIN(TestTaskFileReader)
#include "tst_taskfilereader.moc"
