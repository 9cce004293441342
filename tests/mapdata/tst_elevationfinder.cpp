/*
 * Elevation look-ups are checked against a tiny grid file and a settings file that each test
 * writes into the test home before it creates a finder. The settings decide whether a grid counts
 * as available; a grid file that does not fit them shows only later, as the answer -1. Without
 * grid settings the contours of the loaded map answer, and that path needs the global matrix,
 * config and contents in place and the terrain drawn once. Messages are part of the contract, so
 * many tests state which warning must come or that none may.
 */
#include "mapdata/elevationfinder.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/basemapelement.h"
#include "geo/mapmatrix.h"
#include "geo/wgspoint.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"
#include "testenv.h"
#include "tilewriter.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

// One degree is 600000 units, so 47.5 becomes 28500000. Rounding keeps a product that lands just
// below a whole number from losing a unit, which would move a point on a grid line into the
// neighbouring cell.
WGSPoint deg(double latitude, double longitude)
{
  return WGSPoint(int(std::lround(latitude * 600000)), int(std::lround(longitude * 600000)));
}

QString configPath()
{
  return TestEnv::home() + QStringLiteral("/.Ventrixrc");
}

QString gridPath()
{
  return TestEnv::home() + QStringLiteral("/grid.dem");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
  // A failed check returns from this helper only. The test is marked as failed, but its remaining
  // lines still run.
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Big-endian 16-bit samples, row by row from the north.
void writeGrid(const QList<qint16> &samples, const QString &path = gridPath())
{
  QByteArray bytes;
  // QDataStream writes big-endian unless told otherwise, two bytes for each qint16, so the nine
  // samples make a file of 18 bytes.
  QDataStream out(&bytes, QIODevice::WriteOnly);
  for (qint16 s : samples)
    out << s;
  writeBytes(path, bytes);
}

// The grid of the tests: 47 to 48 N, 11 to 12 E, 3 by 3 samples half a
// degree apart.
const QList<qint16> Samples{100, 110, 120, 130, -9999, 150, 160, 170, -50};

QByteArray settings(const QString &file = gridPath())
{
  // Tests derive their variants by replacing exact pieces of this text. A changed key or number
  // here turns such a replacement into a no-op, and the row then tests the unchanged settings.
  return "DEM_FILE=" + file.toUtf8() +
         "\nDEM_LAT_MIN=47\nDEM_LAT_MAX=48\nDEM_LON_MIN=11\nDEM_LON_MAX=12\n"
         "DEM_GRID_LAT=0.5\nDEM_GRID_LON=0.5\nDEM_COLUMNS=3\nDEM_ROWS=3\n";
}

} // namespace

class TestElevationFinder : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.mapdata, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.mapdata.debug=true"));
  }
  void init()
  {
    // The path can be a folder, left by settingsFileUnreadable(), which QFile::remove() does not
    // delete; the recursive removal below takes care of that. The grid is written anew because
    // some tests replace it.
    QFile::remove(configPath());
    QFile::remove(gridPath());
    QDir(configPath()).removeRecursively();
    writeGrid(Samples);
  }

  void gridLookUp_data()
  {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("elevation");

    // The sample index is row * 3 + column, counted from the north-west corner, and the byte
    // offset is twice that. 47.5 N 12 E is row 1, column 2, so index 5 at byte 10, which holds
    // 150.
    QTest::newRow("north-west corner, byte 0") << 48.0 << 11.0 << 100;
    QTest::newRow("47.5 N 12 E, byte 10") << 47.5 << 12.0 << 150;
    QTest::newRow("south-west corner") << 47.0 << 11.0 << 160;
    QTest::newRow("negative sample") << 47.0 << 12.0 << -50;
    // The look-up cuts down to the north-west sample and does not interpolate: 0.25 / 0.5 gives
    // row 0, and 0.3 / 0.5 = 0.6 gives column 0. Rounding to the nearest sample would give another
    // value.
    QTest::newRow("inside a cell") << 47.75 << 11.3 << 100;
    QTest::newRow("no data") << 47.5 << 11.5 << -1;
    QTest::newRow("south of the grid") << 46.9 << 11.0 << -1;
    QTest::newRow("north of the grid") << 48.1 << 11.0 << -1;
    QTest::newRow("west of the grid") << 47.5 << 10.9 << -1;
    QTest::newRow("east of the grid") << 47.5 << 12.1 << -1;
  }

  void gridLookUp()
  {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, elevation);

    writeBytes(configPath(), settings());
    // ignoreMessage() also fails the test when the message does not come. This one is a debug
    // line, so it depends on the filter rule set in initTestCase().
    QTest::ignoreMessage(QtDebugMsg, "Good! Found DEM file using Ventrix's configuration file!");
    ElevationFinder finder;
    QVERIFY(finder.isDemAvailable());
    QCOMPARE(finder.elevation(deg(latitude, longitude)), elevation);
    // The flight readers' form takes the position, not the map point.
    QCOMPARE(finder.elevation(deg(latitude, longitude), QPoint(123456, -654321)), elevation);
  }

  void mapPositionForm()
  {
    writeBytes(configPath(), settings());
    // The map point has to be turned back into a position through the global matrix. The target
    // lies in the middle of a cell (row 1.5, column 0.5), so small projection errors cannot change
    // the sample, index 3 with 130. The matrix is local, hence the reset of the pointer at the
    // end.
    MapMatrix matrix;
    globalMapMatrix = &matrix;
    ElevationFinder finder;
    const QPoint mapPoint = matrix.wgsToMap(deg(47.25, 11.25));
    QCOMPARE(finder.elevation(mapPoint), 130);
    globalMapMatrix = nullptr;
  }

  // Forms of the settings file: each gives the full grid or none.
  void settingsForms_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("dem");

    const QByteArray full = settings();
    QByteArray reversed;
    // Trimming first drops the final line break, which would otherwise add an empty last entry. In
    // the reversed text a comment, an unknown key and a blank line stand before each setting.
    const QList<QByteArray> lines = full.trimmed().split('\n');
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
      reversed += "# viewer option\nSOME_KEY=1\n\n" + lines.at(i) + "\n";

    QTest::newRow("equals signs") << full << true;
    QTest::newRow("blank separator") << QByteArray(full).replace("DEM_FILE=", "DEM_FILE ") << true;
    QTest::newRow("other order, other lines") << reversed << true;
    QTest::newRow("CR LF and blanks") << QByteArray(full).replace("\n", "  \r\n") << true;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + full << true;
    QTest::newRow("no DEM_ROWS") << QByteArray(full).replace("DEM_ROWS=3\n", "") << false;
    // The key has to match from its first letter; finding DEM_FILE inside a longer word is not
    // enough. One missing key switches the whole grid off.
    QTest::newRow("no DEM_FILE") << QByteArray(full).replace("DEM_FILE=", "XDEM_FILE=") << false;
    QTest::newRow("lower-case key") << QByteArray(full).replace("DEM_LAT_MIN", "dem_lat_min") << false;
    QTest::newRow("empty file") << QByteArray() << false;
  }

  void settingsForms()
  {
    QFETCH(QByteArray, text);
    QFETCH(bool, dem);
    writeBytes(configPath(), text);
    ElevationFinder finder;
    QCOMPARE(finder.isDemAvailable(), dem);
    // Without a grid the contours answer; there are none here.
    QCOMPARE(finder.elevation(deg(47.5, 12.0)), dem ? 150 : -1);
  }

  void noSettingsFile()
  {
    // Having no settings file is a normal state, so it must pass without a single warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    ElevationFinder finder;
    QVERIFY(!finder.isDemAvailable());
    QCOMPARE(finder.elevation(deg(48.0, 11.0)), -1);
  }

  void settingsFileUnreadable()
  {
    // A folder of that name exists but cannot be opened for reading as a file, which tells this
    // case apart from a file that is simply not there.
    QVERIFY(QDir().mkpath(configPath()));
    QTest::ignoreMessage(QtWarningMsg, QStringLiteral("Cannot open file: \"%1\"").arg(configPath()).toUtf8().constData());
    ElevationFinder finder;
    QVERIFY(!finder.isDemAvailable());
  }

  // Edges are whole degrees, steps keep their fraction until converted.
  void conversions()
  {
    writeBytes(configPath(), QByteArray(settings())
                               .replace("DEM_LAT_MAX=48", "DEM_LAT_MAX=48.9")
                               .replace("DEM_GRID_LAT=0.5", "DEM_GRID_LAT=0.000833333")
                               .replace("DEM_GRID_LON=0.5", "DEM_GRID_LON=0.25"));
    // 0.000833333 * 600000 is 499.9998, cut to 499 and not rounded to 500; 0.25 * 600000 is
    // exactly 150000.
    QTest::ignoreMessage(QtDebugMsg, "0.000833333 -> 499");
    QTest::ignoreMessage(QtDebugMsg, "0.25 -> 150000");
    ElevationFinder finder;
    QVERIFY(finder.isDemAvailable());
    // 48.9 is 48: 48.5 N lies north of the grid.
    QCOMPARE(finder.elevation(deg(48.5, 11.0)), -1);
    QCOMPARE(finder.elevation(deg(48.0, 11.0)), 100);
    // 998 units south: row 2 with a step of 499 (row 1 with 500); half a
    // degree east: column 2 with a step of a quarter degree.
    QCOMPARE(finder.elevation(WGSPoint(48 * 600000 - 998, 11 * 600000)), 160);
    // 600 units south is row 1 with a step of 499, and 300000 / 150000 is column 2, so index 1 * 3
    // + 2 = 5 holds 150.
    QCOMPARE(finder.elevation(WGSPoint(48 * 600000 - 600, 11 * 600000 + 300000)), 150);
  }

  // Grids that do not fit their settings answer "no value" instead of sea
  // level, and bad steps divide nothing.
  void unusableGrids_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<qint16>>("samples");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<int>("elevation");
    QTest::addColumn<bool>("refused");

    const QByteArray full = settings();
    QTest::newRow("grid missing") << QByteArray(full).replace("grid.dem", "none.dem") << Samples << 47.5
                                  << -1 << true;
    // The size has to match exactly: 3 * 3 samples are 18 bytes, while these two rows give 16 and
    // 20.
    QTest::newRow("grid short") << full << Samples.mid(0, 8) << 47.5 << -1 << true;
    QTest::newRow("grid long") << full << (Samples + QList<qint16>{1}) << 47.5 << -1 << true;
    QTest::newRow("grid a folder") << QByteArray(full).replace(gridPath().toUtf8(), TestEnv::home().toUtf8())
                                   << Samples << 47.5 << -1 << true;
    // The device can be opened and read without end, but it delivers zeros, which would pass for
    // sea level.
    QTest::newRow("grid a device") << QByteArray(full).replace(gridPath().toUtf8(), "/dev/zero") << Samples
                                   << 47.5 << -1 << true;
    // 0.0000001 * 600000 is 0.06, which is cut to a step of 0 and must not reach a division.
    QTest::newRow("step 0") << QByteArray(full).replace("DEM_GRID_LAT=0.5", "DEM_GRID_LAT=0.0000001")
                            << Samples << 47.5 << -1 << true;
    QTest::newRow("step no number") << QByteArray(full).replace("DEM_GRID_LON=0.5", "DEM_GRID_LON=half")
                                    << Samples << 47.5 << -1 << true;
    QTest::newRow("decimal comma") << QByteArray(full).replace("DEM_GRID_LON=0.5", "DEM_GRID_LON=0,5")
                                   << Samples << 47.5 << -1 << true;
    QTest::newRow("negative step") << QByteArray(full).replace("DEM_GRID_LAT=0.5", "DEM_GRID_LAT=-0.5")
                                   << Samples << 47.5 << -1 << true;
    // Two rows of samples for a rectangle of three.
    const QByteArray twoRows = QByteArray(full).replace("DEM_ROWS=3", "DEM_ROWS=2");
    // The file fits its settings here, so there is no warning. The rectangle still reaches to 47
    // N, and that is row 2 of a grid that has rows 0 and 1.
    QTest::newRow("row beyond the grid") << twoRows << Samples.mid(0, 6) << 47.0 << -1 << false;
    QTest::newRow("last row of the grid") << twoRows << Samples.mid(0, 6) << 47.5 << 150 << false;
    // Two columns for a rectangle of three: the third is no sample of the
    // next row.
    const QByteArray twoColumns = QByteArray(full).replace("DEM_COLUMNS=3", "DEM_COLUMNS=2");
    // 12 E is column 2 where 0 and 1 exist. Without a check of the column, index 0 * 2 + 2 would
    // return 120, the first sample of the second row.
    QTest::newRow("column beyond the grid") << twoColumns << Samples.mid(0, 6) << 48.0 << -1 << false;
  }

  void unusableGrids()
  {
    QFETCH(QByteArray, text);
    QFETCH(QList<qint16>, samples);
    QFETCH(double, latitude);
    QFETCH(int, elevation);
    QFETCH(bool, refused);

    writeGrid(samples);
    writeBytes(configPath(), text);
    if (refused)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ElevationFinder: DEM file .* not used$")));
    else
      QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    ElevationFinder finder;
    // Complete settings count as an available grid even when the file is unusable; the failure
    // appears only as -1 in the look-ups.
    QVERIFY(finder.isDemAvailable());
    QCOMPARE(finder.elevation(deg(latitude, 12.0)), elevation);
    // Reported once, not for every fix of a flight.
    QCOMPARE(finder.elevation(deg(latitude, 12.0)), elevation);
  }

  // Edges beyond the poles or the date line are refused: no grid.
  void edgesOutOfRange_data()
  {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("latitude 95") << QByteArray("DEM_LAT_MAX=48") << QByteArray("DEM_LAT_MAX=95");
    QTest::newRow("longitude 1e10") << QByteArray("DEM_LON_MIN=11") << QByteArray("DEM_LON_MIN=1e10");
    QTest::newRow("latitude nan") << QByteArray("DEM_LAT_MIN=47") << QByteArray("DEM_LAT_MIN=nan");
    QTest::newRow("step inf") << QByteArray("DEM_GRID_LAT=0.5") << QByteArray("DEM_GRID_LAT=inf");
  }

  void edgesOutOfRange()
  {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    writeBytes(configPath(), QByteArray(settings()).replace(from, to));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ElevationFinder: .* out of range, ignored$")));
    ElevationFinder finder;
    // Unlike an unusable grid file, an edge or step out of range takes the whole grid away. 1e10
    // degrees would not even fit into an int.
    QVERIFY(!finder.isDemAvailable());
    QCOMPARE(finder.elevation(deg(47.5, 12.0)), -1);
  }

  // The idle timer closes the file; the next look-up opens it again.
  void closesWhenIdle()
  {
    writeBytes(configPath(), settings());
    ElevationFinder finder;
    auto *timer = finder.findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    QCOMPARE(finder.elevation(deg(48.0, 11.0)), 100);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), ElevationFinder::IdleCloseInterval);

    QList<qint16> changed = Samples;
    changed[0] = 777;
    // Removing the file before writing it again creates a new file. A handle still open would go
    // on reading the old one on Unix, so 777 can come only from opening the path again.
    QVERIFY(QFile::remove(gridPath()));
    writeGrid(changed);
    // The slot is called by name instead of waiting for the interval to run out.
    QVERIFY(QMetaObject::invokeMethod(&finder, "timeout"));
    QCOMPARE(finder.elevation(deg(48.0, 11.0)), 777);
  }

  void instance()
  {
    ElevationFinder *finder = ElevationFinder::instance();
    QVERIFY(finder);
    QCOMPARE(ElevationFinder::instance(), finder);
    QCOMPARE(finder->objectName(), QStringLiteral("ElevationFinder"));
    QVERIFY(!finder->parent());
  }

  // Without a grid the map's contours answer, in all three forms; with one,
  // the grid.
  void contoursOrGrid()
  {
    globalSettings->clear();
    UserInteraction::install(nullptr);
    ScriptedUserInteraction::installNew();
    MapMatrix matrix;
    MapConfig config;
    globalMapMatrix = &matrix;
    globalMapConfig = &config;
    // The connection stands before the matrix is set up, so that values it sends on the way reach
    // the config.
    connect(&matrix, &MapMatrix::displayMatrixValues, &config, &MapConfig::slotSetMatrixValues);
    config.slotReadConfig();
    matrix.slotInitMatrix();
    BaseMapElement::setMapGlobals(&matrix, &config);
    const WGSPoint centre = deg(47.5, 11.5);
    matrix.setMapCenter(centre.lat(), centre.lon());
    matrix.slotSetScale(200.0);
    const QSize size(400, 300);
    matrix.createMatrix(size);

    {
      // The contents live in an inner scope so that they are destroyed while the matrix and the
      // config still exist.
      MapContents contents;
      globalMapContents = &contents;
      const QString landscape = MapContents::getMapRootDirectory() + QStringLiteral("/landscape/");
      const int tile = 3875; // 46 to 48 N, 10 to 12 E
      // The T and M tiles hold no records. They are there so that the tile is complete and no
      // download question comes up.
      QVERIFY(TileWriter('G', tile).contour(1250, TileWriter::square(centre, 0.1))
                .save(landscape + MapContents::tileFileName(tile, 'G')));
      QVERIFY(TileWriter('T', tile).save(landscape + MapContents::tileFileName(tile, 'T')));
      QVERIFY(TileWriter('M', tile).save(landscape + MapContents::tileFileName(tile, 'M')));
      contents.proofeSection(false);
      QImage image(size, QImage::Format_ARGB32_Premultiplied);
      QPainter painter(&image);
      // Loading alone is not enough: the contour search works on the list that this drawing fills.
      contents.drawTerrain(&painter, QRect(QPoint(0, 0), size));
      painter.end();

      ElevationFinder contours;
      QVERIFY(!contours.isDemAvailable());
      const QPoint mapPoint = matrix.wgsToMap(centre);
      QCOMPARE(contours.elevation(centre), 1250);
      QCOMPARE(contours.elevation(mapPoint), 1250);
      // The position is deliberately far away. With contours the map point decides, while with a
      // grid the position does, as the same form shows below with 150.
      QCOMPARE(contours.elevation(deg(40.0, 0.0), mapPoint), 1250);
      QCOMPARE(contours.elevation(deg(47.9, 11.9)), -1);

      writeBytes(configPath(), settings());
      ElevationFinder grid;
      QVERIFY(grid.isDemAvailable());
      // The contour of 1250 m covers this point, yet the finder with a grid does not fall back on
      // it.
      QCOMPARE(grid.elevation(centre), -1); // the no-data sample
      QCOMPARE(grid.elevation(deg(47.5, 12.0), mapPoint), 150);
      QCOMPARE(grid.elevation(matrix.wgsToMap(deg(47.25, 11.25))), 130);
      globalMapContents = nullptr;
    }
    BaseMapElement::setMapGlobals(nullptr, nullptr);
    globalMapConfig = nullptr;
    globalMapMatrix = nullptr;
    UserInteraction::install(nullptr);
  }
};

TEVRA_TEST_MAIN(TestElevationFinder)
#include "tst_elevationfinder.moc"
