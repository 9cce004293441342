#include "flights/flight.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/airspace.h"
#include "tasks/flightheader.h"
#include "records/flightpoint.h"
#include "flights/flightqnhfile.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"
#include "syntheticroute.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QSettings>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Each test function and row has a flight file of its own: QSettings keeps
// the files it read, and takes a file of the same size and time stamp,
// rewritten within the same tick by the next row, for unchanged.
int flightNumber = 0;

QString flightFile()
{
  return TestEnv::home() + QStringLiteral("/flights/day%1.igc").arg(flightNumber);
}

QString sideFile()
{
  return flightFile() + QStringLiteral(".tvp");
}

void writeSideFile(const QByteArray &contents)
{
  QFile file(sideFile());
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(contents);
}

QByteArray sideFileContents()
{
  QFile file(sideFile());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Twenty fixes a second apart at 1600 m barometric, 300 m over the ground,
// north from 47.0 N 11.0 E, projected with the given matrix.
std::unique_ptr<Flight> openFlight(const MapMatrix *matrix = nullptr)
{
  std::vector<int> times;
  for (int i = 0; i < 20; ++i)
    times.push_back(36000 + i);
  QList<FlightPoint> route = SyntheticRoute::atTimes(times);
  for (FlightPoint &fix : route) {
    fix.position.setPos(47 * 600000 + (fix.position.lat() - 48 * 600000), 11 * 600000);
    fix.pressureAltitude = 1600;
    fix.terrainElevation = 1300;
    if (matrix)
      fix.mapPosition = matrix->wgsToMap(fix.position);
  }
  FlightHeader header;
  header.qnh = 1020;
  return Flight::create(flightFile(), std::move(route), header);
}

// Answers the QNH question with the value, or cancels it with 0.
std::function<int(QDialog &)> answerQnh(int value, int *shown = nullptr, int *low = nullptr, int *high = nullptr)
{
  return [=](QDialog &dialog) {
    auto *input = qobject_cast<QInputDialog *>(&dialog);
    if (input == nullptr)
      return int(QDialog::Rejected);
    if (shown)
      *shown = input->intValue();
    if (low)
      *low = input->intMinimum();
    if (high)
      *high = input->intMaximum();
    if (value == 0)
      return int(QDialog::Rejected);
    input->setIntValue(value);
    return int(QDialog::Accepted);
  };
}

} // namespace

class TestFlightQnh : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void loadedFromTheSideFile_data();
  void loadedFromTheSideFile();
  void savedIntoTheSideFile_data();
  void savedIntoTheSideFile();
  void newerSideFileIsNotOverwritten();
  void failedSaveIsReported();
  void savedOverJunkTellsWhatHappened_data();
  void savedOverJunkTellsWhatHappened();
  void sideFileThatIsNoFileIsLeftAlone_data();
  void sideFileThatIsNoFileIsLeftAlone();
  void askedQnhIsSavedAndUsedAtOnce();
  void cancelledQuestionChangesNothing();
  void contactsFollowTheAirspacesOfTheMap();

private:
  ScriptedUserInteraction *scripted = nullptr;
};

void TestFlightQnh::init()
{
  scripted = ScriptedUserInteraction::installNew();
  ++flightNumber;
  QDir(TestEnv::home()).mkpath(QStringLiteral("flights"));
}

void TestFlightQnh::cleanup()
{
  QDir(TestEnv::home() + QStringLiteral("/flights")).removeRecursively();
  UserInteraction::install(nullptr);
}

void TestFlightQnh::loadedFromTheSideFile_data()
{
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("qnh");
  QTest::addColumn<bool>("valid");
  QTest::newRow("no side file") << QByteArray() << 1013 << false;
  QTest::newRow("1020") << QByteArray("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=1020\n") << 1020 << true;
  QTest::newRow("1100") << QByteArray("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=1100\n") << 1100 << true;
  QTest::newRow("900") << QByteArray("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=900\n") << 900 << true;
  QTest::newRow("1101") << QByteArray("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=1101\n") << 1013 << false;
  QTest::newRow("899") << QByteArray("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=899\n") << 1013 << false;
  QTest::newRow("no number") << QByteArray("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=high\n") << 1013 << false;
  QTest::newRow("version 0") << QByteArray("[Overall]\nFileVersion=0\n[QNH]\nStaticValue=1030\n") << 1030 << true;
  QTest::newRow("version no number") << QByteArray("[Overall]\nFileVersion=one\n[QNH]\nStaticValue=1030\n") << 1030 << true;
  QTest::newRow("version 2") << QByteArray("[Overall]\nFileVersion=2\n[QNH]\nStaticValue=1030\n") << 1013 << false;
  QTest::newRow("no version") << QByteArray("[QNH]\nStaticValue=1030\n") << 1013 << false;
  QTest::newRow("no value") << QByteArray("[Overall]\nFileVersion=1\n") << 1013 << false;
}

void TestFlightQnh::loadedFromTheSideFile()
{
  QFETCH(QByteArray, file);
  QFETCH(int, qnh);
  QFETCH(bool, valid);
  if (!file.isEmpty())
    writeSideFile(file);
  // The header's QNH (1020) gives way to the side file's or 1013.
  std::unique_ptr<Flight> flight = openFlight();
  QCOMPARE(flight->getQnh(), qnh);
  QCOMPARE(flight->loadQnh(), valid);
  QCOMPARE(flight->getQnh(), qnh);
  QVERIFY(scripted->asked.isEmpty());
}

void TestFlightQnh::savedIntoTheSideFile_data()
{
  QTest::addColumn<QByteArray>("before");
  QTest::newRow("no side file") << QByteArray();
  QTest::newRow("version 0, other keys") << QByteArray("[Overall]\nFileVersion=0\nOwner=me\n[Other]\nKey=kept\n");
  QTest::newRow("version 1") << QByteArray("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=1000\n");
}

void TestFlightQnh::savedIntoTheSideFile()
{
  QFETCH(QByteArray, before);
  if (!before.isEmpty())
    writeSideFile(before);
  int shown = 0;
  scripted->dialogs << answerQnh(1020, &shown);
  std::unique_ptr<Flight> flight = openFlight();
  QVERIFY(flight->askQnh());
  QVERIFY(scripted->asked.isEmpty());

  const QSettings file(sideFile(), QSettings::IniFormat);
  QCOMPARE(file.value("Overall/FileVersion").toInt(), 1);
  QCOMPARE(file.value("QNH/StaticValue").toInt(), 1020);
  if (before.contains("Other")) {
    QCOMPARE(file.value("Other/Key").toString(), QStringLiteral("kept"));
    QCOMPARE(file.value("Overall/Owner").toString(), QStringLiteral("me"));
  }
  // Reopened, the flight has its QNH again.
  QCOMPARE(openFlight()->getQnh(), 1020);
}

void TestFlightQnh::newerSideFileIsNotOverwritten()
{
  const QByteArray newer("[Overall]\nFileVersion=2\n[QNH]\nStaticValue=1030\n");
  writeSideFile(newer);
  std::unique_ptr<Flight> flight = openFlight();
  QCOMPARE(flight->getQnh(), 1013);
  QVERIFY(!flight->saveQnh());
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked[0].icon, QMessageBox::Warning);
  QCOMPARE(scripted->asked[0].title, QStringLiteral("File contains no flight"));
  QVERIFY(scripted->asked[0].text.contains(sideFile()));
  QCOMPARE(sideFileContents(), newer);
}

void TestFlightQnh::failedSaveIsReported()
{
  // Something that is no file stands where the side file would go.
  QVERIFY(QDir().mkpath(sideFile()));
  scripted->dialogs << answerQnh(1025);
  std::unique_ptr<Flight> flight = openFlight();
  QVERIFY(!flight->askQnh());
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked[0].icon, QMessageBox::Warning);
  QVERIFY(scripted->asked[0].text.contains(QStringLiteral("could not be written")));
  // The entered value stays in use for this run.
  QCOMPARE(flight->getQnh(), 1025);

  // The file name goes into the box escaped.
  QDir(TestEnv::home() + QStringLiteral("/flights")).removeRecursively();
  QVERIFY(QDir(TestEnv::home()).mkpath(QStringLiteral("flights/<b>.igc.tvp")));
  const QString escaped = TestEnv::home() + QStringLiteral("/flights/<b>.igc");
  std::unique_ptr<Flight> tagged = Flight::create(escaped, SyntheticRoute::atTimes({0, 1}), FlightHeader());
  QVERIFY(!tagged->saveQnh());
  QVERIFY(scripted->asked.last().text.contains(QStringLiteral("&lt;b&gt;.igc.tvp")));
}

void TestFlightQnh::savedOverJunkTellsWhatHappened_data()
{
  QTest::addColumn<QByteArray>("junk");
  QTest::newRow("line without equals sign") << QByteArray("[Overall]\nFileVersion=1\nno setting here\n");
  QTest::newRow("binary bytes") << QByteArray("\x01\xff\xfe[\x80\n=\x00=\n\x7f\x7f\n", 13);
  QTest::newRow("junk in another group") << QByteArray("[QNH]\nStaticValue=1000\n[Notes]\nwindy day\n");
}

void TestFlightQnh::savedOverJunkTellsWhatHappened()
{
  QFETCH(QByteArray, junk);
  writeSideFile(junk);
  scripted->dialogs << answerQnh(1021);
  std::unique_ptr<Flight> flight = openFlight();
  QVERIFY(flight->askQnh());
  // The file was replaced: the message says so, not "not saved".
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked[0].title, QStringLiteral("QNH saved"));
  QVERIFY(scripted->asked[0].text.contains(QStringLiteral("dropped")));
  const QSettings file(sideFile(), QSettings::IniFormat);
  QCOMPARE(file.value("Overall/FileVersion").toInt(), 1);
  QCOMPARE(file.value("QNH/StaticValue").toInt(), 1021);
  QVERIFY(!sideFileContents().contains("no setting"));
  QCOMPARE(openFlight()->getQnh(), 1021);
}

void TestFlightQnh::sideFileThatIsNoFileIsLeftAlone_data()
{
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("FIFO") << "fifo" << "is no regular file";
  QTest::newRow("link to a device") << "device" << "is no regular file";
  QTest::newRow("larger than a side file can be") << "large" << "larger than 64 KB";
}

void TestFlightQnh::sideFileThatIsNoFileIsLeftAlone()
{
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  if (kind == "fifo") {
    QCOMPARE(::mkfifo(QFile::encodeName(sideFile()).constData(), 0600), 0);
  } else if (kind == "device") {
    QVERIFY(QFile::link("/dev/zero", sideFile()));
  } else {
    writeSideFile("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=1030\n");
    QFile file(sideFile());
    QVERIFY(file.resize(64 * 1024 + 1));
  }
  const QFileInfo before(sideFile());
  std::unique_ptr<Flight> flight = openFlight();
  QCOMPARE(flight->getQnh(), 1013);
  scripted->dialogs << answerQnh(1022);
  QVERIFY(!flight->askQnh());
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked[0].title, QStringLiteral("QNH not saved"));
  QVERIFY2(scripted->asked[0].text.contains(reason), qPrintable(scripted->asked[0].text));
  const QFileInfo after(sideFile());
  QCOMPARE(after.isSymLink(), before.isSymLink());
  QCOMPARE(after.isFile(), before.isFile());
  QCOMPARE(after.size(), before.size());
}

void TestFlightQnh::askedQnhIsSavedAndUsedAtOnce()
{
  int shown = 0;
  int low = 0;
  int high = 0;
  writeSideFile("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=1005\n");
  std::unique_ptr<Flight> flight = openFlight();
  scripted->dialogs << answerQnh(1023, &shown, &low, &high);
  QVERIFY(flight->askQnh());
  QCOMPARE(shown, 1005);
  QCOMPARE(low, 900);
  QCOMPARE(high, 1100);
  QCOMPARE(scripted->dialogTitles, QStringList{QStringLiteral("Tevra")});
  QCOMPARE(flight->getQnh(), 1023);
}

void TestFlightQnh::cancelledQuestionChangesNothing()
{
  std::unique_ptr<Flight> flight = openFlight();
  QString label;
  scripted->dialogs << [&label](QDialog &dialog) {
    if (auto *input = qobject_cast<QInputDialog *>(&dialog))
      label = input->labelText();
    return int(QDialog::Rejected);
  };
  QVERIFY(!flight->askQnh());
  // The question says what cancelling does: the value stays.
  QVERIFY2(label.contains("the QNH stays 1013 hPa"), qPrintable(label));
  QCOMPARE(flight->getQnh(), 1013);
  QVERIFY(!QFile::exists(sideFile()));
}

void TestFlightQnh::contactsFollowTheAirspacesOfTheMap()
{
  globalSettings->clear();
  globalSettings->setValue("/MapData/MapServer", "http://127.0.0.1:1/landscape/");
  globalSettings->setValue("/OpenAip/Link", "http://127.0.0.1:1");
  MapMatrix matrix;
  MapConfig config;
  globalMapMatrix = &matrix;
  globalMapConfig = &config;
  config.slotReadConfig();
  matrix.slotInitMatrix();
  BaseMapElement::setMapGlobals(&matrix, &config);
  matrix.setMapCenter(47 * 600000, 11 * 600000);
  matrix.slotSetScale(200.0);
  matrix.createMatrix(QSize(400, 300));
  auto contents = std::make_unique<MapContents>();
  globalMapContents = contents.get();
  const auto restore = qScopeGuard([&] {
    contents.reset();
    globalMapContents = nullptr;
    BaseMapElement::setMapGlobals(nullptr, nullptr);
    globalMapConfig = nullptr;
    globalMapMatrix = nullptr;
    QDir(MapContents::getMapRootDirectory()).removeRecursively();
  });

  // From 5000 ft MSL (1524 m): the flight at 1600 m pressure altitude is
  // inside at QNH 1013 and below it at 1003 (91 m lower above sea level).
  QFile file(MapContents::getMapRootDirectory() + "/airspaces/test.txt");
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("AC D\nAN FIFTY\nAL 5000ft MSL\nAH FL100\n"
             "DP 46:50:00 N 010:50:00 E\nDP 47:10:00 N 010:50:00 E\n"
             "DP 47:10:00 N 011:10:00 E\nDP 46:50:00 N 011:10:00 E\n");
  file.close();
  contents->proofeSection(false);
  QCOMPARE(contents->getListLength(MapContents::AirspaceList), 1);

  Flight *flight = contents->appendFlight(openFlight(&matrix));
  QCOMPARE(flight->getQnh(), 1013);
  const std::vector<AirspaceIntersection> inside{
    AirspaceIntersection{contents->getAirspace(0), 5, 0, 19}};
  QVERIFY(flight->getAirspaceIntersections() == inside);
  QVERIFY(flight->getPoint(7).insideAirspace);

  // Dropped with the airspaces, back with them.
  contents->slotReloadAirspaceData();
  QVERIFY(flight->getAirspaceIntersections().empty());
  QVERIFY(!flight->getPoint(7).insideAirspace);
  contents->proofeSection(false);
  QCOMPARE(flight->getAirspaceIntersections().size(), size_t(1));
  QCOMPARE(flight->getAirspaceIntersections()[0].airspace, contents->getAirspace(0));

  // A new QNH takes effect at once.
  scripted->dialogs << answerQnh(1003);
  QVERIFY(flight->askQnh());
  QVERIFY(flight->getAirspaceIntersections().empty());
  QVERIFY(!flight->getPoint(7).insideAirspace);
  scripted->dialogs << answerQnh(1013);
  QVERIFY(flight->askQnh());
  QCOMPARE(flight->getAirspaceIntersections().size(), size_t(1));

  // Re-projection reruns them with the new map positions.
  flight->reProject();
  QCOMPARE(flight->getAirspaceIntersections().size(), size_t(1));
}

TEVRA_TEST_MAIN(TestFlightQnh)
#include "tst_flightqnh.moc"
