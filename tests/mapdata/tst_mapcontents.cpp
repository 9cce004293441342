#include "mapdata/mapcontents.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/isohypse.h"
#include "elements/isolist.h"
#include "elements/lineelement.h"
#include "elements/singlepoint.h"
#include "geo/distance.h"
#include "geo/mapmatrix.h"
#include "geo/projectioncylindric.h"
#include "geo/projectionlambert.h"
#include "looks/mapconfig.h"
#include "openaipfixtures.h"
#include "testenv.h"
#include "tilewriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QLoggingCategory>
#include <QtTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

// The view of the tests: 400 by 300 pixels at 200 m per pixel around
// 47 N 11 E, inside tile 3875 (row 21, column 95).
const QSize ViewSize(400, 300);
// Tiles are two degrees wide and high, counted from 90 N 180 W: (90 - 47) / 2 = 21.5 gives row 21,
// (11 + 180) / 2 = 95.5 gives column 95, and 21 * 180 + 95 = 3875.
constexpr int ViewTile = 3875;
const QPoint ViewCentre = TileWriter::degrees(47.0, 11.0);

QPoint deg(double latitude, double longitude)
{
  // Here x is the latitude and y the longitude, the order that setMapCenter() and wgsToMap() take.
  // The rectangles of border() have it the other way round.
  return TileWriter::degrees(latitude, longitude);
}

// A geographic border as the map matrix gives it (x longitude, y latitude).
QRect border(double west, double north, double east, double south)
{
  // The first corner is the north-west one, so top() holds the larger number. Normalising such a
  // rectangle would swap north and south.
  return QRect(QPoint(int(west * 600000), int(north * 600000)), QPoint(int(east * 600000), int(south * 600000)));
}

QString landscape()
{
  return MapContents::getMapRootDirectory() + QStringLiteral("/landscape/");
}

QString tilePath(int tile, char letter)
{
  return landscape() + MapContents::tileFileName(tile, letter);
}

void save(const TileWriter &writer, int tile, char letter)
{
  // The tile and letter given here decide only the file name. The header comes from the writer,
  // which may carry other values.
  QVERIFY(writer.save(tilePath(tile, letter)));
}

void saveBytes(const QByteArray &bytes, int tile, char letter)
{
  QFile file(tilePath(tile, letter));
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Asks for a new redraw from inside every question, as the map's redraw
// timer does while a modal box runs its event loop.
class ReentrantInteraction : public ScriptedUserInteraction
{
public:
  // Counts message boxes and folder choosers alike, whereas the list of asked questions in the
  // base class grows with message boxes only.
  int questions = 0;

  // The nested call runs before the scripted answer is fetched, so it happens while the outer
  // proofeSection() is still waiting for that answer.
  QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                      const QString &text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override
  {
    // Bounded, so that a missing guard shows as extra questions instead of
    // endless recursion.
    if (++questions < 5)
      globalMapContents->proofeSection(false);
    return ScriptedUserInteraction::message(icon, parent, title, text, buttons, defaultButton);
  }

  QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override
  {
    if (++questions < 5)
      globalMapContents->proofeSection(false);
    return ScriptedUserInteraction::existingDirectory(parent, caption, dir);
  }
};

} // namespace

class TestMapContents : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void tilesOfBorder_data();
  void tilesOfBorder();
  void wholeWorldHasEveryColumnOnce();
  void viewOfTheTests();

  void mapFoldersInTheHome();
  void missingFoldersAskForTheMapRoot();

  void contourRecords();
  void mapElementRecords_data();
  void mapElementRecords();
  void headerChecks_data();
  void headerChecks();
  void damagedRecords_data();
  void damagedRecords();
  void unsupportedTerrainLetter();

  void partialLoadAndReload();
  void missingTilesAskOnce_data();
  void missingTilesAskOnce();
  void missingFilesAreLookedForOnce();
  void reentryDuringTheDownloadQuestion();
  void reentryDuringTheFolderQuestion();
  void airspacesRetriedWhileEmpty();
  void downloadOfferedAfterTheLoading();
  void airspacesLoadedSortedAndReloaded();
  void unknownClassesToldOncePerLoad();
  void pointsLoadedWhenFlagged();
  void pointSourcesOtherThanOpenAip();

  void listAccess();
  void addressesStayWhileListsGrow();
  void drawTerrainLayersAndColours();
  void drawListAtSampledPixels();
  void findElevation_data();
  void findElevation();
  void findElevationBusyAndNoStaleBound();

  void addDirKeepsFirstOfEqualNames();
  void getLanguage_data();
  void getLanguage();
  void projectionsEqual_data();
  void projectionsEqual();

private:
  void writeContourTiles();
  QImage drawIso();

  // Points to the interaction installed by init(). A test that installs its own has to look at
  // that one instead.
  ScriptedUserInteraction *scripted = nullptr;
  std::unique_ptr<MapMatrix> matrix;
  std::unique_ptr<MapConfig> config;
  std::unique_ptr<MapContents> contents;
};

void TestMapContents::init()
{
  // Answers such as the download mode are stored in the settings; without clearing them, one test
  // would decide whether the next is asked.
  globalSettings->clear();
  // Downloads the tests allow go to a local port where no one listens.
  globalSettings->setValue("/MapData/MapServer", "http://127.0.0.1:1/landscape/");
  globalSettings->setValue("/Welt2000/Link", "http://127.0.0.1:1");
  globalSettings->setValue("/OpenAip/Link", "http://127.0.0.1:1");
  scripted = ScriptedUserInteraction::installNew();

  matrix = std::make_unique<MapMatrix>();
  config = std::make_unique<MapConfig>();
  // The globals are set before the contents are created, since loading projects its points through
  // the matrix and drawing takes its colours from the config.
  globalMapMatrix = matrix.get();
  globalMapConfig = config.get();
  connect(matrix.get(), &MapMatrix::displayMatrixValues, config.get(), &MapConfig::slotSetMatrixValues);
  config->slotReadConfig();
  matrix->slotInitMatrix();
  BaseMapElement::setMapGlobals(matrix.get(), config.get());
  // Centre and scale come first and createMatrix() applies them; tests that move the view call it
  // again for the same reason. 400 by 300 pixels at 200 m cover 80 by 60 km.
  matrix->setMapCenter(ViewCentre.x(), ViewCentre.y());
  matrix->slotSetScale(200.0);
  matrix->createMatrix(ViewSize);

  contents = std::make_unique<MapContents>();
  globalMapContents = contents.get();
}

void TestMapContents::cleanup()
{
  // The contents go first, while the matrix and config they work with still exist. The globals are
  // cleared before the objects behind them are destroyed, so no pointer is left dangling in
  // between.
  contents.reset();
  globalMapContents = nullptr;
  BaseMapElement::setMapGlobals(nullptr, nullptr);
  globalMapConfig = nullptr;
  globalMapMatrix = nullptr;
  config.reset();
  matrix.reset();
  // Removing the whole folder lets the next test start with new, empty map folders.
  QDir(TestEnv::home() + QStringLiteral("/Tevra")).removeRecursively();
  UserInteraction::install(nullptr);
}

// --- tile arithmetic -------------------------------------------------------

void TestMapContents::tilesOfBorder_data()
{
  QTest::addColumn<QRect>("area");
  QTest::addColumn<QList<int>>("tiles");

  // 48.5 N and 47.5 N are rows 20 and 21, 9.5 E and 10.5 E are columns 94 and 95. The result runs
  // west to east within a row, then north to south: 20 * 180 + 94 = 3694 comes first.
  QTest::newRow("four tiles of one view") << border(9.5, 48.5, 10.5, 47.5) << QList<int>{3694, 3695, 3874, 3875};
  QTest::newRow("around the zero meridian and the equator")
    << border(-1, 1, 1, -1) << QList<int>{44 * 180 + 89, 44 * 180 + 90, 45 * 180 + 89, 45 * 180 + 90};
  // West is greater than east here, so the columns run over the end of the row: 179, then 0 of the
  // same row, not 180, which would be the first tile of the row below.
  QTest::newRow("across the date line") << border(179, 1, -179, 0.5) << QList<int>{44 * 180 + 179, 44 * 180};
  QTest::newRow("east edge at 180 degrees wraps") << border(179, 1, 180, 0.5)
                                                  << QList<int>{44 * 180 + 179, 44 * 180};
  // Row 90 and column -1 would give 16019 (a tile of another row) and 16200.
  QTest::newRow("south pole at the date line") << border(-180, -89, -179, -90) << QList<int>{16199, 16020};
  // 90 N and 89 N both fall into row 0, and 0.5 E and 1.5 E into column 90, so one tile is enough.
  QTest::newRow("north pole") << border(0.5, 90, 1.5, 89) << QList<int>{90};
}

void TestMapContents::tilesOfBorder()
{
  QFETCH(QRect, area);
  QFETCH(QList<int>, tiles);
  QCOMPARE(MapContents::tilesOfBorder(area), tiles);
}

void TestMapContents::wholeWorldHasEveryColumnOnce()
{
  const QList<int> tiles = MapContents::tilesOfBorder(border(-180, 1, 180, 0.5));
  // Both edges lie on the date line, so one column could be named twice. Checking the number of
  // entries and the number of distinct ones together makes sure that no duplicate hides a gap.
  QCOMPARE(tiles.size(), 180);
  const QSet<int> distinct(tiles.cbegin(), tiles.cend());
  QCOMPARE(distinct.size(), 180);
  for (int tile : tiles)
    QVERIFY(tile >= 44 * 180 && tile < 45 * 180);
}

void TestMapContents::viewOfTheTests()
{
  // The loading tests rely on this: with one tile in view, its three files are the ones looked
  // for.
  QCOMPARE(MapContents::tilesOfBorder(matrix->getViewBorder()), QList<int>{ViewTile});
}

// --- map folders -----------------------------------------------------------

void TestMapContents::mapFoldersInTheHome()
{
  // The test creates nothing itself up to this point, so the stored root and the three folders
  // must come from the contents built in init().
  const QString root = TestEnv::home() + QStringLiteral("/Tevra/mapdata");
  QCOMPARE(globalSettings->value("/Path/DefaultMapDirectory").toString(), root);
  for (const char *name : {"airspaces", "points", "landscape"})
    QVERIFY2(QFileInfo(root + '/' + name).isDir(), name);
  QVERIFY(contents->checkMapDirectories());

  // Two folders are missing, but the check stops at the first. The warning about airspaces is
  // required and one about landscape would fail the test.
  QVERIFY(QDir(root + "/airspaces").removeRecursively());
  QVERIFY(QDir(root + "/landscape").removeRecursively());
  // The first missing folder only.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Map directory: \".*/airspaces\" does not exist!"));
  QTest::failOnWarning(QRegularExpression("landscape"));
  QVERIFY(!contents->checkMapDirectories());

  QVERIFY(contents->createMapDirectories());
  QVERIFY(contents->checkMapDirectories());
}

void TestMapContents::missingFoldersAskForTheMapRoot()
{
  QVERIFY(QDir(MapContents::getMapRootDirectory()).removeRecursively());
  QSignalSpy loading(contents.get(), &MapContents::loadingMessage);

  // Cancelled: nothing is loaded.
  QTest::ignoreMessage(QtWarningMsg, "MapContents::proofeSection(): File Dialog returned NIL!");
  // No path is scripted, so the folder chooser returns an empty answer, which counts as
  // cancelling.
  contents->proofeSection(false);
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked.first().title, QString("Map directories not found"));
  QCOMPARE(scripted->asked.first().icon, QMessageBox::Warning);
  QCOMPARE(loading.count(), 0);

  // A chosen root is stored and read from.
  const QString other = TestEnv::home() + QStringLiteral("/Tevra/othermaps");
  for (const char *name : {"airspaces", "points", "landscape"})
    QVERIFY(QDir().mkpath(other + '/' + name));
  // The chooser returns this path next. The three subfolders already exist there, so the same pass
  // can go on to load.
  scripted->paths << other;
  contents->proofeSection(false);
  QCOMPARE(globalSettings->value("/Path/DefaultMapDirectory").toString(), other);
  // The count includes the cancelled pass, which sent no message.
  QCOMPARE(loading.count(), 1);
  QVERIFY(contents->checkMapDirectories());
}

// --- tile readers ----------------------------------------------------------

void TestMapContents::contourRecords()
{
  const QPoint a = deg(47.0, 11.0), b = deg(47.1, 11.0), c = deg(47.1, 11.1);
  // Tile 8190 is row 45, column 90, just south of the equator, far from these points. The reader
  // does not compare the coordinates with the tile.
  TileWriter writer('G', 8190);
  // Points at the end that repeat the first one are dropped, and three must remain. {a, b, a}
  // leaves two and {a, a, a} leaves one, so both are refused; {a, b, c, a, a} leaves three and
  // stays.
  writer.contour(1250, {a, b, c, a})
    .contour(700, {a, b, a})
    .contour(800, {a, a, a})
    .contour(1150, {a, b, c})
    .contour(-12, {a, b, c, a, a});
  QVERIFY(writer.save(MapContents::getMapRootDirectory() + "/landscape/G_08190.tvr"));

  QTest::ignoreMessage(QtWarningMsg, "Isoline Tile=8190, elevation=700m has too less points!");
  QTest::ignoreMessage(QtWarningMsg, "Isoline Tile=8190, elevation=800m has too less points!");
  QVERIFY(contents->readTerrainFile(8190, 'G'));

  QCOMPARE(contents->isohypseCount(8190, 'G'), 3);
  QCOMPARE(contents->isohypseCount(8190, 'T'), 0);
  const Isohypse *first = contents->getIsohypse(8190, 'G', 0);
  QCOMPARE(first->getElevation(), short(1250));
  // The index is the level in the colour table, the same 20 that drawTerrainLayersAndColours()
  // expects for the 1250 m contour.
  QCOMPARE(int(first->getElevationIndex()), 20);
  QCOMPARE(first->getTileType(), 'G');
  QCOMPARE(first->getSectionID(), quint16(8190));
  const QPolygon expected{matrix->wgsToMap(a.x(), a.y()), matrix->wgsToMap(b.x(), b.y()),
                          matrix->wgsToMap(c.x(), c.y())};
  // The outline is kept in map coordinates, projected while reading, and without the closing point
  // of the record.
  QCOMPARE(first->outline, expected);
  // Not a table elevation: level 0.
  QCOMPARE(int(contents->getIsohypse(8190, 'G', 1)->getElevationIndex()), 0);
  QCOMPARE(contents->getIsohypse(8190, 'G', 2)->getElevation(), short(-12));
  QCOMPARE(contents->getIsohypse(8190, 'G', 2)->outline.size(), 3);
  QVERIFY(!contents->getIsohypse(8190, 'G', 3));
}

void TestMapContents::mapElementRecords_data()
{
  QTest::addColumn<QByteArray>("record");
  QTest::addColumn<int>("list");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("name");

  const QList<QPoint> line{deg(47.0, 11.0), deg(47.1, 11.1), deg(47.0, 11.2)};
  // The writer puts its header down when it is created. Measuring the length at that moment lets
  // the lambda return just the bytes of the record, and the test adds a header again.
  auto record = [](const std::function<void(TileWriter &)> &write) {
    TileWriter writer('M', ViewTile);
    const int header = int(writer.bytes().size());
    write(writer);
    return writer.bytes().mid(header);
  };

  QTest::newRow("38 spot") << record([](TileWriter &w) { w.spot(deg(47, 11), 99); }) << int(MapContents::SpotList)
                           << 38 << QString("Spot");
  for (int type : {40, 56, 60})
    QTest::addRow("%d topography", type) << record([&](TileWriter &w) { w.area(quint8(type), "Ice", line); })
                                         << int(MapContents::TopoList) << type << QString("Ice");
  QTest::newRow("42 city") << record([&](TileWriter &w) { w.area(42, "Bern", line); }) << int(MapContents::CityList)
                           << 42 << QString("Bern");
  QTest::newRow("43 village") << record([](TileWriter &w) { w.village("Au", deg(47, 11)); })
                              << int(MapContents::VillageList) << 43 << QString("Au");
  QTest::newRow("44 landmark") << record([](TileWriter &w) { w.landmark("Tower", deg(47, 11), 7); })
                               << int(MapContents::LandmarkList) << 44 << QString("Tower");
  QTest::newRow("45 highway") << record([&](TileWriter &w) { w.line(45, line); }) << int(MapContents::HighwayList)
                              << 45 << QString();
  for (int type : {46, 58})
    QTest::addRow("%d road", type) << record([&](TileWriter &w) { w.line(quint8(type), line); })
                                   << int(MapContents::RoadList) << type << QString();
  for (int type : {47, 48, 57})
    QTest::addRow("%d railway", type) << record([&](TileWriter &w) { w.line(quint8(type), line); })
                                      << int(MapContents::RailList) << type << QString();
  // Temporary lakes are lakes, canals and temporary rivers are rivers.
  for (int type : {49, 55})
    QTest::addRow("%d lake", type) << record([&](TileWriter &w) { w.area(quint8(type), "See", line); })
                                   << int(MapContents::LakeList) << 49 << QString("See");
  for (int type : {50, 51, 54})
    QTest::addRow("%d river", type) << record([&](TileWriter &w) { w.river(quint8(type), "Inn", line); })
                                    << int(MapContents::RiverList) << 50 << QString("Inn");
}

void TestMapContents::mapElementRecords()
{
  QFETCH(QByteArray, record);
  QFETCH(int, list);
  QFETCH(int, type);
  QFETCH(QString, name);

  // The record follows the header at once and is the only one in the file.
  saveBytes(TileWriter('M', ViewTile).bytes() + record, ViewTile, 'M');
  QVERIFY(contents->__readBinaryFile(ViewTile, 'M'));

  int total = 0;
  // Summing over the lists shows that the record went into the expected one and into no other.
  for (int id = 1; id <= 17; ++id)
    total += contents->getListLength(id);
  QCOMPARE(total, 1);
  QCOMPARE(contents->getListLength(list), 1);
  BaseMapElement *element = contents->getElement(list, 0);
  QVERIFY(element);
  QCOMPARE(element->getTypeID(), type);
  QCOMPARE(element->getName(), name);
  QCOMPARE(element->getSectionID(), quint16(ViewTile));
  // Point elements keep both the geographic and the projected position; line elements are checked
  // by their outline.
  if (auto *point = dynamic_cast<SinglePoint *>(element)) {
    QCOMPARE(QPoint(point->getWGSPosition()), deg(47, 11));
    QCOMPARE(point->getPosition(), matrix->wgsToMap(deg(47, 11).x(), deg(47, 11).y()));
  } else {
    auto *line = dynamic_cast<LineElement *>(element);
    QVERIFY(line);
    QCOMPARE(line->outline.size(), 3);
    // The flag is expected for exactly the types written with area(), the closed shapes, and not
    // for rivers, roads, railways or highways. Type 55 is missing because it was already turned
    // into 49.
    QCOMPARE(line->getTileFlag(), type == 40 || type == 56 || type == 60 || type == 42 || type == 49);
  }
}

void TestMapContents::headerChecks_data()
{
  QTest::addColumn<char>("fileLetter");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("read");
  QTest::addColumn<bool>("kept");
  QTest::addColumn<QString>("warning");

  const QList<QPoint> outline{deg(47, 11), deg(47.1, 11), deg(47.1, 11.1)};
  // A wrong magic key is the one fault that costs the file its life. In the rows below where the
  // key is right, the file stays on disk although it is refused.
  QTest::newRow("wrong magic deletes the file")
    << 'G' << TileWriter('G', ViewTile, -1, 0x12345678).contour(500, outline).bytes() << false << false
    << "Wrong magic key 12345678 read";
  // With nothing to read, the key comes out as 0 and the file is deleted like any other with a
  // wrong key.
  QTest::newRow("empty file is no tile")
    << 'M' << QByteArray() << false << false << "Wrong magic key 0 read";
  // The letter is reported in hexadecimal: 54 is the code of T.
  QTest::newRow("G file holding a T header")
    << 'G' << TileWriter('T', ViewTile).contour(500, outline).bytes() << false << true
    << "Wrong load type identifier 54 read";
  // The expected format depends on the kind of tile: 101 for map elements and 102 for contours. So
  // 102 is too new in this row, and 101 is too old in the next.
  QTest::newRow("M file of format 102") << 'M' << TileWriter('M', ViewTile, 102).bytes() << false << true
                                        << "File format too new! (version 102, expecting: 101)";
  QTest::newRow("G file of format 101") << 'G' << TileWriter('G', ViewTile, 101).contour(500, outline).bytes()
                                        << false << true
                                        << "File format too old! (version 101, expecting: 102) Aborting ...";
  // The header says 3876 while the file name says 3875.
  QTest::newRow("wrong section") << 'M' << TileWriter('M', ViewTile + 1).bytes() << false << true
                                 << "Wrong section, bogus file name!";
  QTest::newRow("header cut short") << 'T' << TileWriter('T', ViewTile).bytes().left(12) << false << true
                                    << "File header is cut short!";
  // A tile without records is valid and counts as read. Other tests use such files to complete a
  // tile.
  QTest::newRow("header only") << 'T' << TileWriter('T', ViewTile).bytes() << true << true << QString();
}

void TestMapContents::headerChecks()
{
  QFETCH(char, fileLetter);
  QFETCH(QByteArray, bytes);
  QFETCH(bool, read);
  QFETCH(bool, kept);
  QFETCH(QString, warning);

  saveBytes(bytes, ViewTile, fileLetter);
  // The text is escaped because some warnings contain brackets and dots that mean something else
  // in a pattern.
  if (!warning.isEmpty())
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
  const bool result = fileLetter == 'M' ? contents->__readBinaryFile(ViewTile, 'M')
                                        : contents->readTerrainFile(ViewTile, fileLetter);
  QCOMPARE(result, read);
  QCOMPARE(QFile::exists(tilePath(ViewTile, fileLetter)), kept);
  // A refused file must leave nothing behind, neither contours nor map elements.
  QCOMPARE(contents->isohypseCount(ViewTile, fileLetter), 0);
  for (int id = 1; id <= 17; ++id)
    QCOMPARE(contents->getListLength(id), 0);
}

void TestMapContents::damagedRecords_data()
{
  QTest::addColumn<char>("letter");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("warning");

  const QList<QPoint> outline{deg(47, 11), deg(47.1, 11), deg(47.1, 11.1)};
  const QString damaged = QStringLiteral("is damaged or cut short! Stop reading here.");
  // Each row begins with one good record, so that the test can tell stopping at the damage from
  // throwing the whole tile away.
  auto contours = [&]() { return TileWriter('T', ViewTile).contour(500, outline); };
  auto elements = [&]() { return TileWriter('M', ViewTile).area(42, "Bern", outline); };

  // The count announces over two billion points, but a single number follows. It has to be checked
  // against the bytes that are left before memory is reserved for it.
  QTest::newRow("huge point count") << 'T' << contours().u8(0).u8(100).i32(0x7fffffff).i32(1).bytes() << damaged;
  QTest::newRow("negative point count") << 'T' << contours().u8(0).u8(100).i32(-3).i32(1).i32(2).bytes() << damaged;
  QTest::newRow("contour cut in a point") << 'T' << contours().contour(600, outline).bytes().chopped(3) << damaged;
  // One byte is half of the 16-bit elevation, so the data ends before even the point count.
  QTest::newRow("contour cut in the elevation") << 'T' << contours().u8(1).bytes() << damaged;
  // The bytes after an unknown type would read as a village: not read.
  QTest::newRow("unknown type") << 'M' << elements().u8(39).village("Au", deg(47, 11)).bytes()
                                << "Type not handled in switch: 39";
  QTest::newRow("huge text length") << 'M' << elements().u8(43).i32(-2).i32(0).bytes() << damaged;
  // UTF-16 text takes two bytes for each code unit, so a length of 3 fits no text, even though
  // enough bytes follow.
  QTest::newRow("odd text length") << 'M' << elements().u8(43).i32(3).i32(0).i32(0).i32(0).bytes() << damaged;
  QTest::newRow("point record cut") << 'M' << elements().village("Au", deg(47, 11)).bytes().chopped(1) << damaged;
  // 0x10000000 points of eight bytes each make 0x80000000 bytes, one more than a signed 32-bit
  // number can hold, so a careless product would turn negative and pass a size check.
  QTest::newRow("line with huge count") << 'M' << elements().u8(46).i32(0x10000000).i32(5).bytes() << damaged;
}

void TestMapContents::damagedRecords()
{
  QFETCH(char, letter);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, warning);

  saveBytes(bytes, ViewTile, letter);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
  // Read as far as it goes: the record before the damage stays, once.
  const bool result = letter == 'M' ? contents->__readBinaryFile(ViewTile, 'M')
                                    : contents->readTerrainFile(ViewTile, letter);
  // Damage after a good header still returns true and keeps the file, unlike the faults in
  // headerChecks().
  QVERIFY(result);
  QVERIFY(QFile::exists(tilePath(ViewTile, letter)));
  if (letter == 'M') {
    QCOMPARE(contents->getListLength(MapContents::CityList), 1);
    QCOMPARE(contents->getElement(MapContents::CityList, 0)->getName(), QString("Bern"));
    QCOMPARE(contents->getListLength(MapContents::VillageList), 0);
    QCOMPARE(contents->getListLength(MapContents::RoadList), 0);
  } else {
    QCOMPARE(contents->isohypseCount(ViewTile, letter), 1);
    QCOMPARE(contents->getIsohypse(ViewTile, letter, 0)->getElevation(), short(500));
  }

  // The same bytes from memory.
  contents->slotReloadMapData();
  // The reader works on an open device, so a buffer serves as well as a file; the text in the last
  // argument takes the place of a file name.
  QBuffer buffer(&bytes);
  QVERIFY(buffer.open(QIODevice::ReadOnly));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
  // The plain file functions answer only true here. This form tells a partly read tile from a
  // complete one.
  const auto memory = letter == 'M' ? contents->readMapData(buffer, ViewTile, 'M', "memory")
                                    : contents->readTerrainData(buffer, ViewTile, letter, "memory");
  QCOMPARE(memory, MapContents::TileReadResult::ReadPartly);
}

void TestMapContents::unsupportedTerrainLetter()
{
  // 0x4D is the letter M, which is a valid tile letter but holds no terrain. The 90 rows of 180
  // tiles end at 16199, so 16200 is the first number out of range.
  QTest::ignoreMessage(QtWarningMsg, "Requested terrain file type 0x4D is unsupported!");
  QVERIFY(!contents->readTerrainFile(ViewTile, 'M'));
  QTest::ignoreMessage(QtWarningMsg, "Tevra: Tile 16200 is out of range!");
  QVERIFY(!contents->readTerrainFile(16200, 'G'));
  QCOMPARE(scripted->asked.size(), 0);
}

// --- loading the section ---------------------------------------------------

void TestMapContents::partialLoadAndReload()
{
  const QList<QPoint> outline = TileWriter::square(ViewCentre, 0.2);
  save(TileWriter('G', ViewTile).contour(500, outline).contour(1000, outline), ViewTile, 'G');
  save(TileWriter('T', ViewTile).contour(1500, outline), ViewTile, 'T');
  scripted->answers << QMessageBox::No;

  // First pass: the contours; the missing map element file is asked for.
  contents->proofeSection(false);
  // The flags record the parts read so far, and the tile counts as loaded only when the third part
  // is there.
  QCOMPARE(contents->tileLoadFlags(ViewTile), int(MapContents::GroundRead | MapContents::TerrainRead));
  QVERIFY(!contents->isTileLoaded(ViewTile));
  QCOMPARE(contents->isohypseCount(ViewTile, 'G'), 2);
  QCOMPARE(contents->isohypseCount(ViewTile, 'T'), 1);
  // The answer No is stored as mode 2, so the later passes of this test do not ask again.
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(scripted->asked.first().title, QString("Automatic data download?"));
  QVERIFY(scripted->asked.first().text.contains("<b>Tevra maps</b>"));
  QCOMPARE(globalSettings->value("/Internet/AutomaticMapDownload").toInt(), 2);

  // Second pass: only the map element file; the contours are not read again.
  save(TileWriter('M', ViewTile).village("Au", ViewCentre), ViewTile, 'M');
  contents->proofeSection(false);
  QVERIFY(contents->isTileLoaded(ViewTile));
  // A complete tile is marked as loaded and its partial flags go back to 0.
  QCOMPARE(contents->tileLoadFlags(ViewTile), 0);
  // Reading the contour file a second time would give 4.
  QCOMPARE(contents->isohypseCount(ViewTile, 'G'), 2);
  QCOMPARE(contents->getListLength(MapContents::VillageList), 1);

  // A loaded tile is never read again.
  QVERIFY(QFile::remove(tilePath(ViewTile, 'M')));
  // The file is gone now. If the tile were looked at again, the village would be missing or
  // doubled.
  contents->proofeSection(false);
  QCOMPARE(contents->getListLength(MapContents::VillageList), 1);
  QCOMPARE(scripted->asked.size(), 1);

  // After a reload everything is read again.
  save(TileWriter('M', ViewTile).village("Au", ViewCentre), ViewTile, 'M');
  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);
  // The slot only empties the lists and tells the listeners. The data comes back with the next
  // proofeSection(), and the removed M file had to be written again for that.
  contents->slotReloadMapData();
  QCOMPARE(changed.count(), 1);
  QVERIFY(!contents->isTileLoaded(ViewTile));
  QCOMPARE(contents->isohypseCount(ViewTile, 'G'), 0);
  QCOMPARE(contents->getListLength(MapContents::VillageList), 0);
  contents->proofeSection(false);
  QVERIFY(contents->isTileLoaded(ViewTile));
  QCOMPARE(contents->isohypseCount(ViewTile, 'G'), 2);
  QCOMPARE(contents->isohypseCount(ViewTile, 'T'), 1);
  QCOMPARE(contents->getListLength(MapContents::VillageList), 1);
}

void TestMapContents::missingTilesAskOnce_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("mode");
  // The modes are 1 for downloading, 2 for never and 0 for undecided. Cancel leaves it undecided,
  // and even then the second pass must not ask again.
  QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
  QTest::newRow("no") << int(QMessageBox::No) << 2;
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << 0;
}

void TestMapContents::missingTilesAskOnce()
{
  QFETCH(int, answer);
  QFETCH(int, mode);

  // Four tiles, none of whose files exists: one question in this run.
  matrix->setMapCenter(deg(48.0, 10.0).x(), deg(48.0, 10.0).y());
  matrix->createMatrix(ViewSize);
  // 48 N and 10 E are both tile borders, so four tiles meet at the centre, and twelve files are
  // missing.
  QCOMPARE(MapContents::tilesOfBorder(matrix->getViewBorder()).size(), 4);
  scripted->answers << QMessageBox::StandardButton(answer);
  contents->proofeSection(false);
  contents->proofeSection(false);
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(globalSettings->value("/Internet/AutomaticMapDownload").toInt(), mode);
  for (int tile : MapContents::tilesOfBorder(matrix->getViewBorder())) {
    QVERIFY(!contents->isTileLoaded(tile));
    // A missing file sets no flag, which is what lets a later pass try it again.
    QCOMPARE(contents->tileLoadFlags(tile), 0);
  }
  QCOMPARE(contents->loadedTileCount(), 0);

  // A file that appears later is read on the next pass.
  save(TileWriter('G', 3694).contour(500, TileWriter::square(deg(48.2, 9.8), 0.1)), 3694, 'G');
  contents->proofeSection(false);
  QCOMPARE(contents->tileLoadFlags(3694), int(MapContents::GroundRead));
  QCOMPARE(scripted->asked.size(), 1);
}

// In a landscape folder that has not changed for a while, a missing file is
// looked for once (one warning); a file put there later is read.
void TestMapContents::missingFilesAreLookedForOnce()
{
  // Mode 2 switches the download off, so no question gets into the way of the warnings.
  globalSettings->setValue("/Internet/AutomaticMapDownload", 2);
  matrix->setMapCenter(deg(48.0, 10.0).x(), deg(48.0, 10.0).y());
  matrix->createMatrix(ViewSize);
  const QString folder = tilePath(3694, 'G').section(QLatin1Char('/'), 0, -2);
  // The folder would otherwise look freshly changed, because init() has only just created it.
  // Saving a file below gives it a new modification time, and that makes the missing file worth
  // another look.
  std::filesystem::last_write_time(folder.toStdString(),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not open Terrain file .*G_03694"));
  contents->proofeSection(false);
  // The first warning has been used up by ignoreMessage(); from here on another one for the same
  // file is a failure.
  QTest::failOnWarning(QRegularExpression("Can not open Terrain file .*G_03694"));
  contents->proofeSection(false);

  save(TileWriter('G', 3694).contour(500, TileWriter::square(deg(48.2, 9.8), 0.1)), 3694, 'G');
  contents->proofeSection(false);
  QCOMPARE(contents->tileLoadFlags(3694), int(MapContents::GroundRead));
}

void TestMapContents::reentryDuringTheDownloadQuestion()
{
  auto owned = std::make_unique<ReentrantInteraction>();
  // The owner is handed over with install(), so the test keeps a plain pointer to read the
  // counters.
  ReentrantInteraction *interaction = owned.get();
  UserInteraction::install(std::move(owned));
  interaction->answers << QMessageBox::No;
  QSignalSpy loading(contents.get(), &MapContents::loadingMessage);
  QSignalSpy airspaces(contents.get(), &MapContents::airspacesLoaded);

  contents->proofeSection(false);
  // The redraw inside the question loaded nothing and asked nothing.
  QCOMPARE(interaction->asked.size(), 1);
  QCOMPARE(interaction->questions, 1);
  // The nested calls send no signals either, so one pass has been announced and not two.
  QCOMPARE(loading.count(), 1);
  QCOMPARE(airspaces.count(), 1);

  // Once the question is answered, loading runs again.
  contents->proofeSection(false);
  // The block must end with the question, or the map would never load again. The stored No keeps
  // this pass silent.
  QCOMPARE(loading.count(), 2);
}

void TestMapContents::reentryDuringTheFolderQuestion()
{
  auto owned = std::make_unique<ReentrantInteraction>();
  ReentrantInteraction *interaction = owned.get();
  UserInteraction::install(std::move(owned));
  QVERIFY(QDir(MapContents::getMapRootDirectory()).removeRecursively());
  QSignalSpy loading(contents.get(), &MapContents::loadingMessage);

  QTest::ignoreMessage(QtWarningMsg, "MapContents::proofeSection(): File Dialog returned NIL!");
  contents->proofeSection(false);
  // The warning box and the folder chooser, each once.
  QCOMPARE(interaction->questions, 2);
  QCOMPARE(interaction->asked.size(), 1);
  QCOMPARE(loading.count(), 0);
}

void TestMapContents::airspacesRetriedWhileEmpty()
{
  QSignalSpy airspaces(contents.get(), &MapContents::airspacesLoaded);
  contents->proofeSection(false);
  contents->proofeSection(false);
  // There are no airspace files, so the list stays empty and each pass tries again and reports the
  // end of its attempt.
  QCOMPARE(airspaces.count(), 2);
  QCOMPARE(contents->getListLength(MapContents::AirspaceList), 0);
}

void TestMapContents::downloadOfferedAfterTheLoading()
{
  // Tiles there, no airspace and no point file: the airspace download is
  // offered once the pass has returned, not from inside it.
  for (char letter : {'G', 'T', 'M'})
    save(TileWriter(letter, ViewTile), ViewTile, letter);
  globalSettings->setValue("/Airspace/Countries", "de");
  contents->proofeSection(false);
  // The tile files hold no records but are complete, so they raise no question, and nothing may be
  // asked while the pass is running.
  QCOMPARE(scripted->asked.size(), 0);
  // The offer arrives through the event loop, which this macro keeps running while it waits for up
  // to three seconds.
  QTRY_COMPARE_WITH_TIMEOUT(scripted->asked.size(), 1, 3000);
  QVERIFY(scripted->asked.first().text.contains("<b>openAIP airspace</b>"));
}

void TestMapContents::airspacesLoadedSortedAndReloaded()
{
  QFile file(MapContents::getMapRootDirectory() + "/airspaces/test.txt");
  QVERIFY(file.open(QIODevice::WriteOnly));
  // HIGH is written before LOW, and both begin at the ground. FL100 is about 10000 ft against 3000
  // ft, so LOW can come first in the list only through sorting.
  file.write("AC D\nAN HIGH\nAL GND\nAH FL100\n"
             "DP 47:00:00 N 011:00:00 E\nDP 47:10:00 N 011:00:00 E\nDP 47:10:00 N 011:10:00 E\n"
             "AC D\nAN LOW\nAL GND\nAH 3000 ft\n"
             "DP 47:00:00 N 011:00:00 E\nDP 46:50:00 N 011:00:00 E\nDP 46:50:00 N 011:10:00 E\n");
  file.close();
  QSignalSpy loaded(contents.get(), &MapContents::airspacesLoaded);

  contents->proofeSection(false);
  QCOMPARE(loaded.count(), 1);
  QCOMPARE(contents->getListLength(MapContents::AirspaceList), 2);
  QCOMPARE(contents->getAirspace(0)->getName(), QString("LOW"));
  QCOMPARE(contents->getElement(MapContents::AirspaceList, 1)->getName(), QString("HIGH"));

  // Loaded once while the list holds airspaces.
  contents->proofeSection(false);
  QCOMPARE(loaded.count(), 1);
  QCOMPARE(contents->getListLength(MapContents::AirspaceList), 2);

  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);
  // The regions hold pointers to airspaces. The entry added here shows that the reload empties
  // them as well, since they would otherwise point to deleted airspaces.
  contents->airspaceRegionList.append({OutlineRegion(), contents->getAirspace(0)});
  contents->slotReloadAirspaceData();
  QCOMPARE(changed.count(), 1);
  QCOMPARE(contents->getListLength(MapContents::AirspaceList), 0);
  QVERIFY(contents->airspaceRegionList.isEmpty());
  contents->proofeSection(false);
  QCOMPARE(loaded.count(), 2);
  QCOMPARE(contents->getListLength(MapContents::AirspaceList), 2);
}

// Airspaces whose class no mapping knows are counted over all files of a
// load and told once, after the map pass.
void TestMapContents::unknownClassesToldOncePerLoad()
{
  for (char letter : {'G', 'T', 'M'})
    save(TileWriter(letter, ViewTile), ViewTile, letter);
  const QString airspaces = MapContents::getMapRootDirectory() + "/airspaces";
  const QByteArray outline = "DP 47:00:00 N 011:00:00 E\nDP 47:10:00 N 011:00:00 E\nDP 47:10:00 N 011:10:00 E\n";
  // Two airspaces of the class XYZ here and one of the class A<B in the second file make the three
  // of the message; only KNOWN, with class RMZ, gets into the list.
  OpenAipFixture::write(airspaces, "de.txt",
                        "AC XYZ\nAN ONE\nAL GND\nAH FL100\n" + outline + "AC RMZ\nAN KNOWN\nAL GND\nAH FL100\n" +
                          outline + "AC XYZ\nAN TWO\nAL GND\nAH FL100\n" + outline);
  OpenAipFixture::write(airspaces, "at_asp.aip",
                        OpenAipFixture::file("AIRSPACES", "<ASP CATEGORY=\"A&lt;B\"><ID>1</ID><NAME>THREE</NAME></ASP>"));

  contents->proofeSection(false);
  QCOMPARE(contents->getListLength(MapContents::AirspaceList), 1);
  QCOMPARE(scripted->asked.size(), 0);
  QTRY_COMPARE_WITH_TIMEOUT(scripted->asked.size(), 1, 3000);
  const QString text = scripted->asked.first().text;
  // The message is shown as rich text, so the class A<B has to appear escaped, or the bracket
  // would be taken for the start of a tag.
  QVERIFY2(text.contains("3 airspace") && text.contains("\"XYZ\"") && text.contains("\"A&lt;B\""), qPrintable(text));
  QVERIFY(!text.contains("RMZ"));

  // Nothing more until the next load, which tells again.
  contents->proofeSection(false);
  // Gives a message that might still be queued the chance to appear before the count is checked.
  QCoreApplication::processEvents();
  QCOMPARE(scripted->asked.size(), 1);
  contents->slotReloadAirspaceData();
  contents->proofeSection(false);
  QTRY_COMPARE_WITH_TIMEOUT(scripted->asked.size(), 2, 3000);
}

void TestMapContents::pointsLoadedWhenFlagged()
{
  const QString points = MapContents::getMapRootDirectory() + "/points";
  // The readers write names in their own case.
  const QByteArray position = OpenAipFixture::geo("47.0", "11.0");
  OpenAipFixture::write(points, "de_hot.aip",
                        OpenAipFixture::file("HOTSPOTS", "<HOTSPOT><NAME>HOT</NAME>" + position + "</HOTSPOT>"));
  OpenAipFixture::write(points, "de_wpt.aip",
                        OpenAipFixture::file("WAYPOINTS", "<AIRPORT TYPE=\"APT\"><NAME>APT</NAME>" + position +
                                                            "</AIRPORT>"));
  // The three suffixes lead to different readers, and the airport comes from the waypoint file.
  // Each file has one entry, so each list must hold exactly one.
  OpenAipFixture::write(points, "de_nav.aip",
                        OpenAipFixture::file("NAVAIDS", "<NAVAID TYPE=\"VOR\"><NAME>VOR</NAME>" + position +
                                                          "</NAVAID>"));

  contents->proofeSection(false);
  QCOMPARE(contents->getListLength(MapContents::AirfieldList), 1);
  QCOMPARE(contents->getListLength(MapContents::RadioList), 1);
  QCOMPARE(contents->getListLength(MapContents::HotspotList), 1);
  QCOMPARE(contents->getAirfield(0)->getName().toUpper(), QString("APT"));
  QCOMPARE(contents->getSinglePoint(MapContents::RadioList, 0)->getName().toUpper(), QString("VOR"));
  QCOMPARE(contents->getSinglePoint(MapContents::HotspotList, 0)->getName().toUpper(), QString("HOT"));

  // Only when flagged.
  contents->proofeSection(false);
  // Reading the files again without the flag would give two hotspots.
  QCOMPARE(contents->getListLength(MapContents::HotspotList), 1);

  QSignalSpy changed(contents.get(), &MapContents::contentsChanged);
  // The reload empties the point lists and sets the flag again; the points themselves return with
  // the next pass.
  contents->slotReloadPointData();
  QCOMPARE(changed.count(), 1);
  QCOMPARE(contents->getListLength(MapContents::AirfieldList), 0);
  QCOMPARE(contents->getListLength(MapContents::HotspotList), 0);
  contents->proofeSection(false);
  QCOMPARE(contents->getListLength(MapContents::AirfieldList), 1);
  QCOMPARE(contents->getListLength(MapContents::RadioList), 1);
  QCOMPARE(contents->getListLength(MapContents::HotspotList), 1);
}

void TestMapContents::pointSourcesOtherThanOpenAip()
{
  // The tiles are there: the only question can be the point download.
  for (char letter : {'G', 'T', 'M'})
    save(TileWriter(letter, ViewTile), ViewTile, letter);

  // 2 loads nothing, and the flag is spent.
  globalSettings->setValue("/Points/Source", 2);
  // Switching to a source that would need its file still does nothing below, because this pass has
  // already used up the flag.
  contents->proofeSection(false);
  QCOMPARE(scripted->asked.size(), 0);
  globalSettings->setValue("/Points/Source", 1);
  contents->proofeSection(false);
  QCOMPARE(scripted->asked.size(), 0);

  // Welt2000 without its file: the download is offered at once.
  contents->slotReloadPointData();
  contents->proofeSection(false);
  // This question comes from within the pass, without waiting for the event loop as the airspace
  // offer does.
  QCOMPARE(scripted->asked.size(), 1);
  QVERIFY(scripted->asked.first().text.contains("<b>Welt2000 airfield</b>"));

  // With the file: an airfield, a gliding site and an outlanding.
  const QByteArray airfield = QByteArray("HILLT1 ") + QByteArray("HILLTOP MEADOW").leftJustified(16) + "#ZZZZ" +
                              "G" + "080" + "07" + "25" + "12250" + " 452" + "N470530" + "E0112345" + "DE";
  // The records have fixed columns: the 7 characters of the short name and 16 of the name put the
  // marker at 23, and the latitude starts at 45. Each replacement is as long as what it replaces,
  // so later columns stay in place.
  QByteArray gliding = airfield;
  gliding.replace(0, 6, "GLIDE1").replace(23, 4, "#GLD").replace(45, 7, "N470630");
  // Apart from the latitude this differs from the airfield only in its short name, ending in 2
  // instead of 1, and that makes it an outlanding.
  QByteArray outlanding = airfield;
  outlanding.replace(0, 6, "OUTLA2").replace(45, 7, "N470730");
  QFile file(MapContents::getMapRootDirectory() + "/points/WELT2000.TXT");
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(airfield + "\n" + gliding + "\n" + outlanding + "\n");
  file.close();
  contents->slotReloadPointData();
  contents->proofeSection(false);
  QCOMPARE(scripted->asked.size(), 1);
  QCOMPARE(contents->getListLength(MapContents::AirfieldList), 1);
  QCOMPARE(contents->getListLength(MapContents::GliderfieldList), 1);
  QCOMPARE(contents->getListLength(MapContents::OutLandingList), 1);
  QCOMPARE(contents->getGliderfield(0)->getTypeID(), int(MapElementType::Gliderfield));
  QCOMPARE(contents->getOutlanding(0)->getTypeID(), int(MapElementType::Outlanding));
}

// --- lists and drawing -----------------------------------------------------

void TestMapContents::listAccess()
{
  save(TileWriter('M', ViewTile).village("Au", ViewCentre), ViewTile, 'M');
  QVERIFY(contents->__readBinaryFile(ViewTile, 'M'));

  // Asking for a length is harmless with an id that has no list: the answer is 0 and there is no
  // warning. Asking for an element, as below, warns and returns null.
  for (int id : {0, 7, 18, 19, 20, 21})
    QCOMPARE(contents->getListLength(id), 0);
  QTest::ignoreMessage(QtWarningMsg, "Tevra: Trying to access unknown map element list");
  QVERIFY(!contents->getElement(18, 0));
  QTest::ignoreMessage(QtWarningMsg, "Tevra: Trying to access unknown single point element list");
  // The city list exists, but its elements are not points, so the typed access refuses it instead
  // of casting.
  QVERIFY(!contents->getSinglePoint(MapContents::CityList, 0));

  // Indexes are checked.
  QVERIFY(contents->getElement(MapContents::VillageList, 0));
  QVERIFY(contents->getSinglePoint(MapContents::VillageList, 0));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Index 1 is outside the map element list 9"));
  QVERIFY(!contents->getElement(MapContents::VillageList, 1));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Index -1 is outside the map element list 9"));
  QVERIFY(!contents->getSinglePoint(MapContents::VillageList, -1));
  // The reserved list is a known one without elements, so the complaint is about the index and not
  // about the list.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Index 0 is outside the map element list 7"));
  QVERIFY(!contents->getElement(MapContents::ReservedList, 0));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Index 0 is outside the map element list 5"));
  QVERIFY(!contents->getAirspace(0));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Index 0 is outside the map element list 1"));
  QVERIFY(!contents->getAirfield(0));

  QVERIFY(!contents->getFlight());
  QVERIFY(contents->getFlightList().isEmpty());
}

void TestMapContents::addressesStayWhileListsGrow()
{
  const QList<QPoint> outline{deg(47, 11), deg(47.1, 11), deg(47.1, 11.1)};
  save(TileWriter('M', ViewTile).area(42, "Bern", outline), ViewTile, 'M');
  QVERIFY(contents->__readBinaryFile(ViewTile, 'M'));
  // The pointer is taken before 2000 more cities arrive. Drawn lists and airspace regions keep
  // such pointers, so growing a list must not move its elements.
  BaseMapElement *city = contents->getElement(MapContents::CityList, 0);

  TileWriter more('M', ViewTile + 1);
  for (int i = 0; i < 2000; ++i)
    more.area(42, QString::number(i), outline);
  save(more, ViewTile + 1, 'M');
  QVERIFY(contents->__readBinaryFile(ViewTile + 1, 'M'));
  QCOMPARE(contents->getListLength(MapContents::CityList), 2001);
  QCOMPARE(contents->getElement(MapContents::CityList, 0), city);
  QCOMPARE(city->getName(), QString("Bern"));
}

// Contours of the view tile: nested squares around the centre, two apart,
// a -10 m contour over everything and a 'T' contour over the centre.
void TestMapContents::writeContourTiles()
{
  // The elevations are written out of order on purpose, since the list filled by the drawing has
  // to be sorted highest first.
  TileWriter g('G', ViewTile);
  g.contour(-10, TileWriter::square(ViewCentre, 2.0))
    .contour(500, TileWriter::square(ViewCentre, 0.4))
    .contour(1250, TileWriter::square(ViewCentre, 0.1))
    .contour(1500, TileWriter::square(deg(47.15, 11.15), 0.06))
    .contour(250, TileWriter::square(deg(47.0, 10.6), 0.1))
    .contour(50, TileWriter::square(deg(47.0, 11.4), 0.1));
  save(g, ViewTile, 'G');
  save(TileWriter('T', ViewTile).contour(600, TileWriter::square(ViewCentre, 0.04)), ViewTile, 'T');
  // Without the empty M tile the tile would stay incomplete and the pass would ask for a download.
  save(TileWriter('M', ViewTile), ViewTile, 'M');
  contents->proofeSection(false);
  QVERIFY(contents->isTileLoaded(ViewTile));
}

QImage TestMapContents::drawIso()
{
  QImage image(ViewSize, QImage::Format_ARGB32_Premultiplied);
  // White marks the pixels that no contour has touched.
  image.fill(Qt::white);
  QPainter painter(&image);
  // Besides painting, this fills the list that findElevation() searches, which is why some tests
  // call it and ignore the image.
  contents->drawTerrain(&painter, QRect(QPoint(0, 0), ViewSize));
  painter.end();
  return image;
}

void TestMapContents::drawTerrainLayersAndColours()
{
  writeContourTiles();
  const QImage image = drawIso();
  auto pixelAt = [&](double latitude, double longitude) {
    // From degrees to map coordinates and then to pixels, both through the current matrix, so the
    // image has to be read before the view moves.
    const QPoint p = matrix->map(matrix->wgsToMap(deg(latitude, longitude).x(), deg(latitude, longitude).y()));
    return image.pixel(p);
  };
  auto colour = [&](int level) { return config->getIsoColor(level).rgb(); };

  // The 'T' contour lies on top of the higher 'G' contour.
  QCOMPARE(pixelAt(47.0, 11.0), colour(15));
  // Just beside the small T square the 1250 m contour shows again with level 20. At the centre the
  // 600 m contour covers it with level 15.
  QCOMPARE(pixelAt(47.03, 11.03), colour(20));
  QCOMPARE(pixelAt(47.1, 10.9), colour(14));
  QCOMPARE(pixelAt(47.15, 11.15), colour(21));
  QCOMPARE(pixelAt(47.0, 10.6), colour(9));
  QCOMPARE(pixelAt(47.0, 11.4), colour(4));
  QCOMPARE(pixelAt(46.8, 11.45), colour(0));
  // Six contours come from the G tile and one from the T tile.
  QCOMPARE(contents->getIsoList().size(), 7);
  QCOMPARE(contents->getIsoList().first().elevation, 1500);
  QCOMPARE(contents->getIsoList().last().elevation, -10);

  // Contours of a tile outside the view are neither drawn nor listed.
  matrix->setMapCenter(deg(40.0, 11.0).x(), deg(40.0, 11.0).y());
  matrix->createMatrix(ViewSize);
  const QImage away = drawIso();
  QCOMPARE(away.pixel(200, 150), qRgb(255, 255, 255));
  // The list is rebuilt with each drawing, so an empty view leaves it empty.
  QCOMPARE(contents->getIsoList().size(), 0);
}

void TestMapContents::drawListAtSampledPixels()
{
  const QList<QPoint> lake = TileWriter::square(deg(47.0, 10.8), 0.1);
  const QList<QPoint> city = TileWriter::square(deg(47.0, 11.2), 0.1);
  // Fern lies seven degrees south but is stored in the same tile file, so the view is tested for
  // each element and not just for each tile.
  save(TileWriter('M', ViewTile).area(49, "See", lake).area(42, "Stadt", city).area(42, "Fern", TileWriter::square(deg(40, 11), 0.1)),
       ViewTile, 'M');
  QVERIFY(contents->__readBinaryFile(ViewTile, 'M'));
  QVERIFY(config->isBorder(49));
  QVERIFY(config->isBorder(42));

  QImage image(ViewSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  QList<BaseMapElement *> drawn;
  contents->drawList(&painter, MapContents::LakeList, drawn);
  // The lake is painted, as the pixel check below shows, but it is not entered in this list.
  QVERIFY(drawn.isEmpty());
  contents->drawList(&painter, MapContents::CityList, drawn);
  // No flight element: nothing, no warning.
  contents->drawList(&painter, MapContents::FlightList, drawn);
  QTest::ignoreMessage(QtWarningMsg, "MapContents::drawList(): unknown listID 0");
  contents->drawList(&painter, 0, drawn);
  QTest::ignoreMessage(QtWarningMsg, "MapContents::drawList(): unknown listID 18");
  contents->drawList(&painter, 18, drawn);
  painter.end();

  // Only the city in the view is drawn and listed.
  QCOMPARE(drawn.size(), 1);
  QCOMPARE(drawn.first(), contents->getElement(MapContents::CityList, 0));
  auto pixelAt = [&](double latitude, double longitude) {
    return image.pixel(matrix->map(matrix->wgsToMap(deg(latitude, longitude).x(), deg(latitude, longitude).y())));
  };
  // The middle of each area carries its fill colour, and the gap between them at 11 E stays white.
  QCOMPARE(pixelAt(47.0, 10.8), config->getDrawBrush(49).color().rgb());
  QCOMPARE(pixelAt(47.0, 11.2), config->getDrawBrush(42).color().rgb());
  QCOMPARE(pixelAt(47.0, 11.0), qRgb(255, 255, 255));
}

void TestMapContents::findElevation_data()
{
  QTest::addColumn<double>("latitude");
  QTest::addColumn<double>("longitude");
  // The plain answer is the contour itself. The banded one is the middle between it and the next
  // level, with half the gap as the band: 500 and 600 give 550 and 50.
  QTest::addColumn<int>("plain");
  QTest::addColumn<int>("banded");
  QTest::addColumn<double>("band");

  // The highest contour at the point wins, not the one drawn on top: 1250 and not the 600 of the T
  // tile. The next level is 1500, so the band is 125.
  QTest::newRow("1250 m, under a lower T contour") << 47.0 << 11.0 << 1250 << 1375 << 125.0;
  QTest::newRow("500 m") << 47.1 << 10.9 << 500 << 550 << 50.0;
  QTest::newRow("1500 m") << 47.15 << 11.15 << 1500 << 1625 << 125.0;
  QTest::newRow("250 m") << 47.0 << 10.6 << 250 << 275 << 25.0;
  // The next level is 75, so the middle is 62.5, which is cut to 62 while the band keeps its
  // fraction.
  QTest::newRow("50 m") << 47.0 << 11.4 << 50 << 62 << 12.5;
  // No contour is no terrain data: no height, with a band or without, and
  // the band as it was.
  QTest::newRow("only below sea level") << 46.8 << 11.45 << -1 << -1 << 7.0;
}

void TestMapContents::findElevation()
{
  QFETCH(double, latitude);
  QFETCH(double, longitude);
  QFETCH(int, plain);
  QFETCH(int, banded);
  QFETCH(double, band);

  writeContourTiles();
  drawIso();
  const QPoint point = matrix->wgsToMap(deg(latitude, longitude).x(), deg(latitude, longitude).y());
  QCOMPARE(contents->findElevation(point), plain);
  // The 7 serves as a mark: where no contour is found, the band must still read 7 afterwards.
  Distance distance(7);
  QCOMPARE(contents->findElevation(point, &distance), banded);
  QCOMPARE(distance.getMeters(), band);
  // The same again, now through the remembered hit.
  QCOMPARE(contents->findElevation(point), plain);
}

void TestMapContents::findElevationBusyAndNoStaleBound()
{
  // The tile is loaded but not yet drawn, so there is no contour list to search.
  writeContourTiles();
  const QPoint centre = matrix->wgsToMap(ViewCentre.x(), ViewCentre.y());
  const QPoint outside = matrix->wgsToMap(deg(46.8, 11.45).x(), deg(46.8, 11.45).y());
  const QPoint high = matrix->wgsToMap(deg(47.15, 11.15).x(), deg(47.15, 11.15).y());
  const QPoint low = matrix->wgsToMap(deg(47.0, 11.4).x(), deg(47.0, 11.4).y());

  // Before the first drawing: the last answer, the band untouched.
  Distance distance(7);
  // The debug category is on for this one look-up only; the empty rules below switch it back to
  // the default.
  QLoggingCategory::setFilterRules(QStringLiteral("tevra.mapdata.debug=true"));
  QTest::ignoreMessage(QtDebugMsg, "findElevation: Busy rebuilding the isomap. Returning last known result...");
  // No look-up has succeeded so far, so the last known answer is still -1.
  QCOMPARE(contents->findElevation(centre, &distance), -1);
  QLoggingCategory::setFilterRules(QString());
  QCOMPARE(distance.getMeters(), 7.0);

  drawIso();
  // A banded look-up that found nothing does not hide the contours above it,
  // nor does one in a low contour.
  QCOMPARE(contents->findElevation(outside, &distance), -1);
  QCOMPARE(contents->findElevation(centre), 1250);
  QCOMPARE(contents->findElevation(low, &distance), 62);
  // The look-ups alternate between high, low and empty places, so that a remembered contour or
  // limit from one of them would spoil the next answer.
  QCOMPARE(contents->findElevation(high), 1500);
  QCOMPARE(contents->findElevation(centre), 1250);
  QCOMPARE(contents->findElevation(outside), -1);
  QCOMPARE(contents->findElevation(centre), 1250);
}

// --- small services --------------------------------------------------------

void TestMapContents::addDirKeepsFirstOfEqualNames()
{
  const QString first = TestEnv::home() + QStringLiteral("/Tevra/one");
  const QString second = TestEnv::home() + QStringLiteral("/Tevra/two");
  QVERIFY(QDir().mkpath(first));
  QVERIFY(QDir().mkpath(second));
  for (const QString &path : {first + "/de_hot.aip", first + "/At_hot.aip", second + "/de_hot.aip",
                              second + "/ch_hot.aip", second + "/ch_wpt.aip"}) {
    QFile file(path);
    // Opening for writing is enough to create the empty file; only the names matter.
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  QStringList list;
  MapContents::addDir(list, first, "*_hot.aip");
  // The order of the calls sets the precedence: de_hot.aip of the second folder is dropped because
  // the first has one. ch_wpt.aip does not match the pattern, and a missing folder adds nothing.
  MapContents::addDir(list, second, "*_hot.aip");
  MapContents::addDir(list, TestEnv::home() + "/missing", "*_hot.aip");
  QCOMPARE(list, QStringList({first + "/At_hot.aip", first + "/de_hot.aip", second + "/ch_hot.aip"}));
}

void TestMapContents::getLanguage_data()
{
  QTest::addColumn<QVariant>("setting");
  QTest::addColumn<QString>("language");
  // Without a choice the system locale rules: de_DE in the run under
  // LC_ALL=de_DE.UTF-8, the one-letter C otherwise.
  const bool german = qgetenv("LC_ALL").startsWith("de_DE");
  const QString system = german ? QStringLiteral("de") : QStringLiteral("??");
  QTest::newRow("chosen") << QVariant("fr") << QString("fr");
  QTest::newRow("unset") << QVariant() << system;
  QTest::newRow("none chosen") << QVariant("??") << system;
}

void TestMapContents::getLanguage()
{
  QFETCH(QVariant, setting);
  QFETCH(QString, language);
  // The expected value is known only for these two locales, so under another one the test is
  // skipped and not failed.
  if (!qgetenv("LC_ALL").startsWith("de_DE") && QLocale::system().name() != QLatin1String("C"))
    QSKIP("The system locale of this run is neither C nor de_DE");
  // An invalid variant means that the key is not written at all, and init() has cleared the
  // settings, so it is truly unset.
  if (setting.isValid())
    globalSettings->setValue("/PersonalData/Language", setting);
  QCOMPARE(MapContents::getLanguage(), language);
}

void TestMapContents::projectionsEqual_data()
{
  QTest::addColumn<int>("a");
  QTest::addColumn<int>("b");
  QTest::addColumn<bool>("equal");
  // 0 and 1 Lambert with the same parameters, 2 another origin; 3 and 4
  // cylindrical with the same parallel, 5 another parallel; -1 null.
  QTest::newRow("same Lambert") << 0 << 1 << true;
  QTest::newRow("Lambert, other origin") << 0 << 2 << false;
  QTest::newRow("same cylinder") << 3 << 4 << true;
  QTest::newRow("cylinder, other parallel") << 3 << 5 << false;
  QTest::newRow("Lambert and cylinder") << 0 << 3 << false;
  QTest::newRow("null") << 0 << -1 << false;
}

void TestMapContents::projectionsEqual()
{
  QFETCH(int, a);
  QFETCH(int, b);
  QFETCH(bool, equal);
  // Each entry is an object of its own, so 0 and 1 can be equal only by their parameters and not
  // by their address.
  std::vector<std::unique_ptr<ProjectionBase>> projections;
  projections.push_back(std::make_unique<ProjectionLambert>(32400000, 30000000, 0));
  projections.push_back(std::make_unique<ProjectionLambert>(32400000, 30000000, 0));
  // Angles are in units of 1/600000 degree: 32400000 is 54 degrees, 30000000 is 50, and the origin
  // here is moved by one degree.
  projections.push_back(std::make_unique<ProjectionLambert>(32400000, 30000000, 600000));
  projections.push_back(std::make_unique<ProjectionCylindric>(27000000));
  projections.push_back(std::make_unique<ProjectionCylindric>(27000000));
  projections.push_back(std::make_unique<ProjectionCylindric>(28000000));
  auto at = [&](int i) { return i < 0 ? nullptr : projections[size_t(i)].get(); };
  // The leading colons are needed because the test slot has the same name and would hide the free
  // function.
  QCOMPARE(::projectionsEqual(at(a), at(b)), equal);
}

TEVRA_TEST_MAIN(TestMapContents)
#include "tst_mapcontents.moc"
