#include "elements/runway.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "tasks/taskfilewriter.h"
#include "tasks/taskfilereader.h"
#include "testenv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

Waypoint *point(const QString &name, int lat, int lon)
{
  auto *wp = new Waypoint(name, WGSPoint(lat, lon));
  wp->description = QStringLiteral("Hangar <B> & \"tower\"");
  wp->icao = QStringLiteral("edxy");
  wp->comment = QStringLiteral("Grün, über dem Tal");
  wp->type = 7;
  wp->elevation = 512.5f;
  wp->frequency = 123.5f;
  return wp;
}

std::unique_ptr<FlightTask> task(const QString &name, int count)
{
  QList<Waypoint *> points;
  for (int i = 0; i < count; ++i)
    points << point(QStringLiteral("Pt%1").arg(i), 29100000 + 60000 * i, 5400000 + 30000 * (i % 2));
  auto made = std::make_unique<FlightTask>(points, false, name);
  made->setPlanningType(FlightTask::FAIArea);
  made->setPlanningDirection(FlightTask::LeftSide | FlightTask::RightSide);
  return made;
}

std::vector<TaskFileReader::Task> readBack(const QString &path)
{
  QFile file(path);
  TaskFileReader reader;
  if (!file.open(QIODevice::ReadOnly) || !reader.read(file))
    return {};
  return std::move(reader.tasks());
}

QString writtenPath(const QString &name)
{
  return TestEnv::home() + QLatin1Char('/') + name;
}

} // namespace

class TestTaskFileWriter : public QObject
{
  Q_OBJECT

private slots:
  void oneTaskReadsBackEqual()
  {
    auto written = task(QStringLiteral("Ölberg Dreieck"), 4);
    Waypoint *first = written->getWPList().first();
    // Names longer than six characters, as the waypoint dialog and the
    // catalogues make them.
    first->name = QStringLiteral("WPTHREE");
    written->getWPList().at(2)->name = QStringLiteral("Hangar Nord");
    first->runways.append(Runway(799.9f, 9, 27, 1, true, false, 30.0f));
    first->runways.append(Runway(500.0f, 4, 22, 2, true, false, 20.0f));

    const QString path = writtenPath(QStringLiteral("one.tevratsk"));
    QString error;
    QVERIFY2(TaskFileWriter::write(path, {written.get()}, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE TevraTask>"));
    QVERIFY(bytes.contains(QStringLiteral("Ölberg").toUtf8()));
    QVERIFY(bytes.contains("Runway=\"2331\""));
    QVERIFY(bytes.contains("Length=\"799\""));
    QVERIFY(bytes.contains("Elevation=\"512.5\""));

    const std::vector<TaskFileReader::Task> tasks = readBack(path);
    QCOMPARE(tasks.size(), size_t(1));
    const TaskFileReader::Task &read = tasks.front();
    QCOMPARE(read.name, QStringLiteral("Ölberg Dreieck"));
    QCOMPARE(read.planningType, int(FlightTask::FAIArea));
    QCOMPARE(read.planningDirection, 3);
    QCOMPARE(read.points.size(), size_t(4));
    QCOMPARE(read.points.front()->name, QStringLiteral("WPTHREE"));
    QCOMPARE(read.points.at(2)->name, QStringLiteral("HANGAR NORD"));
    for (int i = 0; i < 4; ++i) {
      const Waypoint &in = *written->getWPList().at(i);
      const Waypoint &out = *read.points.at(size_t(i));
      // What the file keeps: whole names in upper case, upper-case ICAO
      // codes, one runway, no point type.
      QCOMPARE(out.name, in.name.toUpper());
      QCOMPARE(out.icao, QStringLiteral("EDXY"));
      QCOMPARE(out.description, in.description);
      QCOMPARE(out.comment, in.comment);
      QCOMPARE(out.position, in.position);
      QCOMPARE(out.elevation, 512.5f);
      QCOMPARE(out.frequency, 123.5f);
      QCOMPARE(out.runways.size(), 1);
    }
    const Runway &runway = read.points.front()->runways.first();
    QCOMPARE(runway.heading.first, quint16(9));
    QCOMPARE(runway.heading.second, quint16(27));
    QCOMPARE(runway.length, 799.0f);
    QCOMPARE(runway.surface, 1);
    QVERIFY(runway.isOpen);
    // A point without runways comes back with one of zeros.
    const Runway &none = read.points.at(1)->runways.first();
    QCOMPARE(none.length, 0.0f);
    QVERIFY(!none.isOpen);
    QCOMPARE(none.heading.first, quint16(0));
  }

  void allTasksInOneFileInOrder()
  {
    auto a = task(QStringLiteral("A"), 0);
    auto b = task(QStringLiteral("B"), 3);
    auto c = task(QStringLiteral("C"), 5);
    const QString path = writtenPath(QStringLiteral("all.tevratsk"));
    QVERIFY(TaskFileWriter::write(path, {a.get(), b.get(), c.get()}));
    const std::vector<TaskFileReader::Task> tasks = readBack(path);
    QCOMPARE(tasks.size(), size_t(3));
    QCOMPARE(tasks.at(0).name, QString("A"));
    QCOMPARE(tasks.at(0).points.size(), size_t(0));
    QCOMPARE(tasks.at(1).points.size(), size_t(3));
    QCOMPARE(tasks.at(2).name, QString("C"));
    QCOMPARE(tasks.at(2).points.size(), size_t(5));
  }

  // A write that fails leaves the old file as it was and says why.
  void failedWriteKeepsTheOldFile()
  {
    const QString folder = writtenPath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/old.tevratsk");
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old contents");
    }
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    auto written = task(QStringLiteral("New"), 3);
    QString error;
    const bool ok = TaskFileWriter::write(path, {written.get()}, &error);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (ok)
      QSKIP("the folder could be written all the same (running as root)");
    QVERIFY(!error.isEmpty());
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old contents"));
  }

  void safeFileName_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "TASK001" << "TASK001";
    QTest::newRow("parent") << ".." << "task";
    QTest::newRow("dot") << "." << "task";
    QTest::newRow("climbing out") << "../../etc/passwd" << "_.._etc_passwd";
    QTest::newRow("backslash") << "a\\b" << "a_b";
    QTest::newRow("hidden") << ".profile" << "profile";
    QTest::newRow("empty") << "" << "task";
    QTest::newRow("control") << QString("a\nb") << "a_b";
    QTest::newRow("umlaut") << "Ölberg 300" << "Ölberg 300";
  }

  void safeFileName()
  {
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(TaskFileWriter::safeFileName(name), safe);
    QVERIFY(!TaskFileWriter::safeFileName(name).contains(QLatin1Char('/')));
  }

  void suffix_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("written");
    QTest::newRow("none") << "/t/a" << "/t/a.tevratsk";
    QTest::newRow("lower") << "/t/a.tevratsk" << "/t/a.tevratsk";
    QTest::newRow("upper") << "/t/a.TEVRATSK" << "/t/a.TEVRATSK";
    QTest::newRow("other") << "/t/a.xml" << "/t/a.xml.tevratsk";
  }

  void suffix()
  {
    QFETCH(QString, path);
    QFETCH(QString, written);
    QCOMPARE(TaskFileWriter::withSuffix(path), written);
  }
};

TEVRA_TEST_MAIN(TestTaskFileWriter)
#include "tst_taskfilewriter.moc"
