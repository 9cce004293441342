#include "flights/flight.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/airspace.h"
#include "tasks/flightheader.h"
#include "records/flightpoint.h"
#include "flights/flightqnhfile.h"
#include "flights/igcreader.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"
#include "contactfixture.h"
#include "syntheticroute.h"
#include "testenv.h"

#include <QBuffer>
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

// A real-shaped flight as an IGC file: a glide from 1000 m down to 900 m, a
// thermal of 400 s at 2.5 m/s up to 1900 m, a glide away, a fix every 4 s.
// The file with a pressure sensor records the altitude as its pressure
// altitude (the GNSS one 45 m above); the GNSS-only file names no sensor and
// records 0 as its pressure altitude.
QByteArray thermalFlightFile(bool gnss)
{
  const QList<FlightPoint> route = SyntheticRoute::fly(
    {{100, 0.0, -1.0, 25.0}, {400, 12.0, 2.5, 20.0}, {300, 1.0, -1.0, 28.0}}, 4);
  QByteArray text = "AXXX001\nHFDTE010726\nHFPLTPILOTINCHARGE:Test Pilot\nHFGTYGLIDERTYPE:LS 4\n"
                    "HFGIDGLIDERID:D-1234\n";
  text += gnss ? "HFPRSPRESSALTSENSOR:NONE\n" : "HFPRSPRESSALTSENSOR:Intersema MS5534A,9000\n";
  for (const FlightPoint &fix : route) {
    const int day = fix.time % 86400;
    const int lat = fix.position.lat();
    const int lon = fix.position.lon();
    const int altitude = fix.pressureAltitude;
    text += QString::asprintf("B%02d%02d%02d%02d%05dN%03d%05dEA%05d%05d\n", day / 3600, day / 60 % 60, day % 60,
                              lat / 600000, lat % 600000 / 10, lon / 600000, lon % 600000 / 10,
                              gnss ? 0 : altitude, gnss ? altitude : altitude + 45)
              .toLatin1();
  }
  return text;
}

// The flight of that file read as the loader reads it, at flightFile(); map
// positions 1:1 in 1/600000 degree, around 0.
std::unique_ptr<Flight> readThermalFlight(bool gnss)
{
  QByteArray bytes = thermalFlightFile(gnss);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  static const QHash<QString, QString> makers;
  IgcReader reader(flightFile(), makers);
  if (reader.read(buffer, nullptr) != IgcReader::Outcome::Read)
    return nullptr;
  for (FlightPoint &fix : reader.fixes())
    fix.mapPosition = QPoint(fix.position.lon() - int(SyntheticRoute::startLongitude * 600000),
                             fix.position.lat() - int(SyntheticRoute::startLatitude * 600000));
  return Flight::create(flightFile(), reader.fixes(), reader.header());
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
  void qnhCorrectsTheAltitudeOfTheFile_data();
  void qnhCorrectsTheAltitudeOfTheFile();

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

void TestFlightQnh::qnhCorrectsTheAltitudeOfTheFile_data()
{
  QTest::addColumn<bool>("gnss");
  QTest::addColumn<int>("qnh"); // 0: none set
  QTest::addColumn<QStringList>("touched");
  QTest::addColumn<int>("msl");
  // The thermal tops out at 1900 m as recorded, below four boxes over it
  // from 1800 m MSL, 2000 m MSL, FL 60 (1829 m) and FL 65 (1981 m).
  // A pressure altitude is the FL scale; the QNH makes it MSL: 1598 m at
  // 980, 2147 m at 1040.
  QTest::newRow("pressure 980") << false << 980 << QStringList{"FL 60"} << 1598;
  QTest::newRow("pressure, no QNH") << false << 0 << QStringList{"1800 m", "FL 60"} << 1900;
  QTest::newRow("pressure 1013") << false << 1013 << QStringList{"1800 m", "FL 60"} << 1900;
  QTest::newRow("pressure 1040") << false << 1040 << QStringList{"1800 m", "2000 m", "FL 60"} << 2147;
  // A GNSS altitude is MSL; the QNH makes it the FL scale: 2202 m at 980,
  // 1653 m at 1040.
  QTest::newRow("GNSS 980") << true << 980 << QStringList{"1800 m", "FL 60", "FL 65"} << 1900;
  QTest::newRow("GNSS, no QNH") << true << 0 << QStringList{"1800 m", "FL 60"} << 1900;
  QTest::newRow("GNSS 1013") << true << 1013 << QStringList{"1800 m", "FL 60"} << 1900;
  QTest::newRow("GNSS 1040") << true << 1040 << QStringList{"1800 m"} << 1900;
}

// The airspace check and the MSL altitude shown read the altitude of the
// file as what it is: a pressure altitude or a GNSS one.
void TestFlightQnh::qnhCorrectsTheAltitudeOfTheFile()
{
  QFETCH(bool, gnss);
  QFETCH(int, qnh);
  QFETCH(QStringList, touched);
  QFETCH(int, msl);
  if (qnh != 0)
    writeSideFile(QStringLiteral("[Overall]\nFileVersion=1\n[QNH]\nStaticValue=%1\n").arg(qnh).toLatin1());
  std::unique_ptr<Flight> flight = readThermalFlight(gnss);
  QVERIFY(flight);
  QCOMPARE(flight->hasGnssAltitude(), gnss);
  QCOMPARE(flight->getQnh(), qnh != 0 ? qnh : 1013);

  ContactFixture::Airspaces boxes;
  const QPolygon over = ContactFixture::rectangle(-200000, -200000, 200000, 200000);
  boxes.add("1800 m", int(MapElementType::AirD), over, float(1800 / 0.3048), AirspaceLimitType::MSL, 100.0f,
            AirspaceLimitType::FL);
  boxes.add("2000 m", int(MapElementType::AirD), over, float(2000 / 0.3048), AirspaceLimitType::MSL, 100.0f,
            AirspaceLimitType::FL);
  boxes.add("FL 60", int(MapElementType::AirC), over, 60.0f, AirspaceLimitType::FL, 100.0f, AirspaceLimitType::FL);
  boxes.add("FL 65", int(MapElementType::AirC), over, 65.0f, AirspaceLimitType::FL, 100.0f, AirspaceLimitType::FL);
  flight->checkAirspaceIntersections(boxes.list());
  QStringList found;
  for (const AirspaceIntersection &run : flight->getAirspaceIntersections())
    found << run.airspace->getName();
  found.sort();
  QCOMPARE(found, touched);

  const FlightPoint top = flight->getPoint(-2);
  QCOMPARE(top.pressureAltitude, 1900);
  QCOMPARE(top.mslAltitude(), msl);
  // A QNH asked for later moves the shown altitudes with it.
  scripted->dialogs << answerQnh(1013);
  flight->askQnh();
  QCOMPARE(flight->getPoint(-2).mslAltitude(), 1900);
}

TEVRA_TEST_MAIN(TestFlightQnh)
#include "tst_flightqnh.moc"
