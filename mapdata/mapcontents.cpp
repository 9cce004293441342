#include "mapdata/mapcontents.h"

#include "base/globalsettings.h"
#include "base/userinteraction.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/basemapelement.h"
#include "elements/isohypse.h"
#include "elements/isolist.h"
#include "elements/lineelement.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "elements/sortableairspacelist.h"
#include "elements/waypoint.h"
#include "geo/distance.h"
#include "geo/mapmatrix.h"
#include "geo/projectionbase.h"
#include "geo/projectioncylindric.h"
#include "geo/projectionlambert.h"
#include "geo/wgspoint.h"
#include "mapdata/airspacehelper.h"
#include "mapdata/mapdatadownloads.h"
#include "mapdata/contourindex.h"
#include "mapdata/openaippoiloader.h"
#include "mapdata/welt2000.h"
#include "mapview/mapconfig.h"

#include <QDataStream>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <climits>

MapContents *globalMapContents = nullptr;

namespace {

constexpr qint32 TileMagic = 0x40545652; // "@TVR"
constexpr int TerrainFormatId = 102;
constexpr int MapFormatId = 101;

// Contour elevations in metres, by the level index of their terrain colour.
constexpr qint16 isoElevations[51] = {
  -10, 0, 10, 25, 50, 75, 100,
  150, 200, 250, 300, 350, 400, 450, 500,
  600, 700, 800, 900, 1000,
  1250, 1500, 1750, 2000, 2250, 2500, 2750, 3000, 3250, 3500, 3750, 4000, 4250, 4500,
  4750, 5000, 5250, 5500, 5750, 6000, 6250, 6500, 6750, 7000, 7250, 7500, 7750, 8000,
  8250, 8500, 8750};

// Column and row of a border coordinate; truncating division as the tiles
// are numbered: a coordinate on a tile edge also takes the tile beyond it.
int borderColumn(int longitude)
{
  return longitude / MapContents::TileUnits + 89 + (longitude >= 0 ? 1 : 0);
}

int borderRow(int latitude)
{
  return 44 - latitude / MapContents::TileUnits + (latitude < 0 ? 1 : 0);
}

// Reads the records of a tile file and checks what the counts claim against
// the bytes that are left, so that a damaged file can neither make us
// allocate for data it does not hold nor be read on past a cut record.
class TileRecordReader
{
public:
  TileRecordReader(QIODevice &device, int version)
    : device(device), in(&device)
  {
    in.setByteOrder(QDataStream::BigEndian);
    in.setVersion(version);
  }

  bool atEnd() const { return in.atEnd(); }
  bool ok() const { return in.status() == QDataStream::Ok; }
  qint64 position() const { return device.pos(); }
  qint64 bytesLeft() const { return device.bytesAvailable(); }

  template <class T>
  bool read(T &value)
  {
    in >> value;
    return ok();
  }

  // A signed 32-bit count followed by that many (latitude, longitude) pairs,
  // each projected at once (without a matrix only read).
  bool readPoints(QPolygon &outline, const MapMatrix *matrix)
  {
    qint32 count = 0;
    if (!read(count) || count < 0 || qint64(count) * 8 > bytesLeft())
      return false;
    outline.clear();
    if (matrix)
      outline.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
      qint32 latitude = 0;
      qint32 longitude = 0;
      in >> latitude >> longitude;
      if (matrix)
        outline.append(matrix->wgsToMap(latitude, longitude));
    }
    return ok();
  }

  bool readPosition(qint32 &latitude, qint32 &longitude)
  {
    in >> latitude >> longitude;
    return ok();
  }

  // A text: 32-bit byte length (0xFFFFFFFF null) and UTF-16 big-endian.
  bool readText(QString &text)
  {
    quint32 length = 0;
    if (!read(length))
      return false;
    if (length == 0xFFFFFFFFu) {
      text = QString();
      return true;
    }
    if ((length & 1u) != 0 || qint64(length) > bytesLeft() || length > quint32(INT_MAX))
      return false;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (in.readRawData(bytes.data(), int(length)) != int(length))
      return false;
    text.resize(qsizetype(length / 2));
    const auto *raw = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
      text[i] = QChar(ushort((raw[2 * i] << 8) | raw[2 * i + 1]));
    return true;
  }

private:
  QIODevice &device;
  QDataStream in;
};

// One record of a map element file as stored.
struct MapRecord
{
  quint8 type = 0;
  quint8 flag = 0;
  QString name;
  qint32 latitude = 0;
  qint32 longitude = 0;
  QPolygon outline;
};

enum class RecordRead { Complete, Damaged, UnknownType };

// Reads one record by the layout of its type. Records carry no length:
// nothing after an unknown type can be read.
RecordRead readMapRecord(TileRecordReader &in, const MapMatrix *matrix, MapRecord &record)
{
  if (!in.read(record.type))
    return RecordRead::Damaged;
  bool complete = true;
  switch (int(record.type)) {
  case int(MapElementType::Spot):
    complete = in.read(record.flag) && in.readPosition(record.latitude, record.longitude);
    break;
  case int(MapElementType::Glacier):
  case int(MapElementType::PackIce):
  case int(MapElementType::Forest):
  case int(MapElementType::City):
  case int(MapElementType::Lake):
  case int(MapElementType::LakeTemporary):
    complete = in.read(record.flag) && in.readText(record.name) && in.readPoints(record.outline, matrix);
    break;
  case int(MapElementType::Village):
    complete = in.readText(record.name) && in.readPosition(record.latitude, record.longitude);
    break;
  case int(MapElementType::Landmark):
    complete = in.read(record.flag) && in.readText(record.name) && in.readPosition(record.latitude, record.longitude);
    break;
  case int(MapElementType::Highway):
  case int(MapElementType::Road):
  case int(MapElementType::Trail):
  case int(MapElementType::Railway):
  case int(MapElementType::AerialRailway):
  case int(MapElementType::RailwayDouble):
    complete = in.readPoints(record.outline, matrix);
    break;
  case int(MapElementType::River):
  case int(MapElementType::Canal):
  case int(MapElementType::RiverTemporary):
    complete = in.readText(record.name) && in.readPoints(record.outline, matrix);
    break;
  default:
    return RecordRead::UnknownType;
  }
  return complete ? RecordRead::Complete : RecordRead::Damaged;
}

void warnDamaged(const QString &path, qint64 offset)
{
  qWarning("Tevra: %s: Record at byte %lld is damaged or cut short! Stop reading here.",
           path.toLatin1().constData(), offset);
}

// Moves what a loader read into an element list.
template <class T>
void appendAll(std::vector<std::unique_ptr<T>> &list, QList<T> &loaded)
{
  list.reserve(list.size() + size_t(loaded.size()));
  for (T &element : loaded)
    list.push_back(std::make_unique<T>(std::move(element)));
  loaded.clear();
}

template <class T>
void drawElements(QPainter *painter, const std::vector<std::unique_ptr<T>> &list)
{
  for (const auto &element : list)
    element->drawMapElement(painter);
}

template <class T>
void printElements(QPainter *painter, bool isText, const std::vector<std::unique_ptr<T>> &list)
{
  for (const auto &element : list)
    element->printMapElement(painter, isText);
}

} // namespace

MapContents::MapContents(QObject *parent)
  : QObject(parent),
    airspaceList(std::make_unique<SortableAirspaceList>()),
    isoList(std::make_unique<IsoList>()),
    contourIndex(std::make_unique<ContourIndex>()),
    downloadHelper(new MapDataDownloads(*this))
{
  for (int i = 0; i < 51; ++i)
    isoLevelIndex.insert(isoElevations[i], quint8(i));

  createMapDirectories();
  // Ask again before the first download of this run.
  globalSettings->setValue(QStringLiteral("/Internet/AutomaticMapDownload"), 0);
}

MapContents::~MapContents()
{
  deleteFlightElements();
  qDeleteAll(mapWaypointList);
  mapWaypointList.clear();
}

MapContents *MapContents::instance()
{
  return globalMapContents;
}

QWidget *MapContents::dialogParent()
{
  return UserInteraction::parentWindow();
}

// ---------------------------------------------------------------------------
// The lists

int MapContents::getListLength(int listID) const
{
  switch (listID) {
  case AirfieldList:
    return int(airfieldList.size());
  case GliderfieldList:
    return int(gliderfieldList.size());
  case OutLandingList:
    return int(outLandingList.size());
  case RadioList:
    return int(radioList.size());
  case AirspaceList:
    return airspaceList->size();
  case SpotList:
    return int(spotList.size());
  case ReservedList:
    return int(reservedList.size());
  case CityList:
    return int(cityList.size());
  case VillageList:
    return int(villageList.size());
  case LandmarkList:
    return int(landmarkList.size());
  case HighwayList:
    return int(highwayList.size());
  case RoadList:
    return int(roadList.size());
  case RailList:
    return int(railList.size());
  case HotspotList:
    return int(hotspotList.size());
  case RiverList:
    return int(riverList.size());
  case LakeList:
    return int(lakeList.size());
  case TopoList:
    return int(topoList.size());
  default:
    return 0;
  }
}

template <class T>
T *MapContents::elementAt(const ElementList<T> &list, int listID, int index)
{
  if (index < 0 || size_t(index) >= list.size()) {
    qWarning("MapContents: Index %d is outside the map element list %d!", index, listID);
    return nullptr;
  }
  return list[size_t(index)].get();
}

BaseMapElement *MapContents::getElement(int listID, int index)
{
  switch (listID) {
  case AirspaceList:
    return getAirspace(index);
  case CityList:
    return elementAt(cityList, listID, index);
  case HighwayList:
    return elementAt(highwayList, listID, index);
  case RoadList:
    return elementAt(roadList, listID, index);
  case RailList:
    return elementAt(railList, listID, index);
  case RiverList:
    return elementAt(riverList, listID, index);
  case LakeList:
    return elementAt(lakeList, listID, index);
  case TopoList:
    return elementAt(topoList, listID, index);
  case AirfieldList:
  case GliderfieldList:
  case OutLandingList:
  case RadioList:
  case SpotList:
  case ReservedList:
  case VillageList:
  case LandmarkList:
  case HotspotList:
    return getSinglePoint(listID, index);
  default:
    qWarning("Tevra: Trying to access unknown map element list");
    return nullptr;
  }
}

SinglePoint *MapContents::getSinglePoint(int listID, int index)
{
  switch (listID) {
  case AirfieldList:
    return elementAt(airfieldList, listID, index);
  case GliderfieldList:
    return elementAt(gliderfieldList, listID, index);
  case OutLandingList:
    return elementAt(outLandingList, listID, index);
  case RadioList:
    return elementAt(radioList, listID, index);
  case SpotList:
    return elementAt(spotList, listID, index);
  case ReservedList:
    return elementAt(reservedList, listID, index);
  case VillageList:
    return elementAt(villageList, listID, index);
  case LandmarkList:
    return elementAt(landmarkList, listID, index);
  case HotspotList:
    return elementAt(hotspotList, listID, index);
  default:
    qWarning("Tevra: Trying to access unknown single point element list");
    return nullptr;
  }
}

Airfield *MapContents::getAirfield(int index)
{
  return elementAt(airfieldList, AirfieldList, index);
}

Airfield *MapContents::getGliderfield(int index)
{
  return elementAt(gliderfieldList, GliderfieldList, index);
}

Airfield *MapContents::getOutlanding(int index)
{
  return elementAt(outLandingList, OutLandingList, index);
}

Airspace *MapContents::getAirspace(int index)
{
  if (index < 0 || index >= airspaceList->size()) {
    qWarning("MapContents: Index %d is outside the map element list %d!", index, int(AirspaceList));
    return nullptr;
  }
  return &(*airspaceList)[index];
}

void MapContents::drawList(QPainter *painter, int listID, QList<BaseMapElement *> &drawnElements)
{
  switch (listID) {
  case AirfieldList:
    drawElements(painter, airfieldList);
    break;
  case GliderfieldList:
    drawElements(painter, gliderfieldList);
    break;
  case OutLandingList:
    drawElements(painter, outLandingList);
    break;
  case RadioList:
    drawElements(painter, radioList);
    break;
  case AirspaceList:
    for (Airspace &airspace : *airspaceList)
      airspace.drawMapElement(painter);
    break;
  case SpotList:
    drawElements(painter, spotList);
    break;
  case ReservedList:
    drawElements(painter, reservedList);
    break;
  case CityList:
    // The map view keeps the drawn cities for their labels.
    for (const auto &city : cityList)
      if (city->drawMapElement(painter))
        drawnElements.append(city.get());
    break;
  case VillageList:
    drawElements(painter, villageList);
    break;
  case LandmarkList:
    drawElements(painter, landmarkList);
    break;
  case HighwayList:
    drawElements(painter, highwayList);
    break;
  case RoadList:
    drawElements(painter, roadList);
    break;
  case RailList:
    drawElements(painter, railList);
    break;
  case HotspotList:
    drawElements(painter, hotspotList);
    break;
  case RiverList:
    drawElements(painter, riverList);
    break;
  case LakeList:
    drawElements(painter, lakeList);
    break;
  case TopoList:
    drawElements(painter, topoList);
    break;
  case FlightList:
    if (BaseFlightElement *current = getFlight())
      drawFlightElement(painter, current);
    break;
  default:
    qWarning("MapContents::drawList(): unknown listID %d", listID);
    break;
  }
}

void MapContents::clearPointLists()
{
  airfieldList.clear();
  gliderfieldList.clear();
  outLandingList.clear();
  radioList.clear();
  hotspotList.clear();
}

void MapContents::clearMapElementLists()
{
  spotList.clear();
  reservedList.clear();
  cityList.clear();
  villageList.clear();
  landmarkList.clear();
  highwayList.clear();
  roadList.clear();
  railList.clear();
  riverList.clear();
  lakeList.clear();
  topoList.clear();
}

void MapContents::slotReloadPointData()
{
  clearPointLists();
  pointsReloadPending = true;
  emit contentsChanged();
}

void MapContents::slotReloadAirspaceData()
{
  airspaceRegionList.clear();
  airspaceList->clear();
  // The flights' contacts named the airspaces just dropped.
  updateFlightAirspaceIntersections();
  airspacesReloadPending = true;
  emit contentsChanged();
}

void MapContents::slotReloadMapData()
{
  airspaceRegionList.clear();
  airspaceList->clear();
  updateFlightAirspaceIntersections();
  clearPointLists();
  clearMapElementLists();
  isoMapT.clear();
  isoMapG.clear();
  loadedTiles.clear();
  tileLoadState.clear();
  downloadHelper->forgetFailedTiles();
  pointsReloadPending = true;
  airspacesReloadPending = true;
  emit contentsChanged();
}

// ---------------------------------------------------------------------------
// Map folders and small services

QString MapContents::getMapRootDirectory()
{
  const QString defaultRoot = QDir::homePath() + QStringLiteral("/Tevra/mapdata");
  QString root = globalSettings->value(QStringLiteral("/Path/DefaultMapDirectory"), QString()).toString();
  if (root.isEmpty()) {
    qWarning("Settings item /Path/DefaultMapDirectory is empty!");
    root = defaultRoot;
    globalSettings->setValue(QStringLiteral("/Path/DefaultMapDirectory"), root);
  }
  return root;
}

namespace {
const char *const mapSubdirectories[] = {"airspaces", "points", "landscape"};
}

bool MapContents::checkMapDirectories()
{
  const QString root = getMapRootDirectory();
  for (const char *name : mapSubdirectories) {
    const QFileInfo info(root + QLatin1Char('/') + QLatin1String(name));
    if (!info.exists()) {
      qWarning() << "Map directory:" << info.absoluteFilePath() << "does not exist!";
      return false;
    }
    if (!info.isReadable()) {
      qWarning() << "Map directory:" << info.absoluteFilePath() << "not readable!";
      return false;
    }
  }
  return true;
}

bool MapContents::createMapDirectories()
{
  qDebug("MapContents::createMapDirectories()");
  const QString root = getMapRootDirectory();
  for (const char *name : mapSubdirectories) {
    const QString path = root + QLatin1Char('/') + QLatin1String(name);
    if (!QFileInfo::exists(path))
      QDir().mkpath(path);
    const QFileInfo info(path);
    if (!info.exists()) {
      qWarning() << "MapContents: Cannot create Map directory:" << path;
      return false;
    }
    if (!info.isReadable()) {
      qWarning() << "MapContents: Map directory:" << path << "not readable!";
      return false;
    }
  }
  return true;
}

QString MapContents::getLanguage()
{
  const QString language =
    globalSettings->value(QStringLiteral("/PersonalData/Language"), QStringLiteral("??")).toString();
  if (language != QLatin1String("??"))
    return language;
  const QString localeName = QLocale::system().name();
  if (localeName.size() > 1)
    return localeName.left(2).toLower();
  return QStringLiteral("??");
}

void MapContents::addDir(QStringList &list, const QString &path, const QString &filter)
{
  const QDir dir(path, filter);
  if (!dir.exists())
    return;
  const QStringList entries = dir.entryList();
  for (const QString &entry : entries) {
    const bool known = std::any_of(list.cbegin(), list.cend(), [&entry](const QString &item) {
      return QFileInfo(item).fileName() == entry;
    });
    if (!known)
      list.append(dir.absoluteFilePath(entry));
  }
}

bool projectionsEqual(const ProjectionBase *a, const ProjectionBase *b)
{
  if (!a || !b || a->projectionType() != b->projectionType())
    return false;
  if (a->projectionType() == ProjectionBase::Lambert) {
    const auto *la = dynamic_cast<const ProjectionLambert *>(a);
    const auto *lb = dynamic_cast<const ProjectionLambert *>(b);
    return la && lb && la->getStandardParallel1() == lb->getStandardParallel1()
      && la->getStandardParallel2() == lb->getStandardParallel2() && la->getOrigin() == lb->getOrigin();
  }
  if (a->projectionType() == ProjectionBase::Cylindric) {
    const auto *ca = dynamic_cast<const ProjectionCylindric *>(a);
    const auto *cb = dynamic_cast<const ProjectionCylindric *>(b);
    return ca && cb && ca->getStandardParallel() == cb->getStandardParallel();
  }
  return false;
}

// ---------------------------------------------------------------------------
// Tiles

QString MapContents::tileFileName(int tile, char letter)
{
  return QString::asprintf("%c_%.5d.tvr", letter, tile);
}

QList<int> MapContents::tilesOfBorder(const QRect &border)
{
  // Corner 1 holds the west longitude and the north latitude.
  const int westColumn = borderColumn(border.left());
  const int eastColumn = borderColumn(border.right());
  const int northRow = std::max(borderRow(border.top()), 0);
  const int southRow = std::min(borderRow(border.bottom()), TileRows - 1);

  // Columns wrap at the date line: a view across it has its west column
  // east of its east column.
  int span = eastColumn - westColumn;
  if (span < 0)
    span += TileColumns;
  span = std::min(span, TileColumns - 1);

  QList<int> tiles;
  for (int row = northRow; row <= southRow; ++row)
    for (int i = 0; i <= span; ++i) {
      const int column = ((westColumn + i) % TileColumns + TileColumns) % TileColumns;
      tiles.append(row * TileColumns + column);
    }
  return tiles;
}

void MapContents::markTileRead(int tile, int flag)
{
  const int flags = tileLoadState.value(tile, 0) | flag;
  if (flags == AllRead) {
    tileLoadState.remove(tile);
    loadedTiles.insert(tile);
  } else {
    tileLoadState.insert(tile, quint8(flags));
  }
}

MapContents::ContourMap &MapContents::contourMap(int letter)
{
  return letter == TerrainTile ? isoMapT : isoMapG;
}

const MapContents::ContourMap *MapContents::contourMap(int letter) const
{
  if (letter == TerrainTile)
    return &isoMapT;
  if (letter == GroundTile)
    return &isoMapG;
  return nullptr;
}

int MapContents::isohypseCount(int tile, char letter) const
{
  const ContourMap *map = contourMap(letter);
  if (!map)
    return 0;
  const auto it = map->find(tile);
  return it == map->end() ? 0 : int(it->second.size());
}

const Isohypse *MapContents::getIsohypse(int tile, char letter, int index) const
{
  const ContourMap *map = contourMap(letter);
  if (!map)
    return nullptr;
  const auto it = map->find(tile);
  if (it == map->end() || index < 0 || size_t(index) >= it->second.size())
    return nullptr;
  return it->second[size_t(index)].get();
}

bool MapContents::hasTileMagic(QIODevice &device)
{
  TileRecordReader in(device, 2);
  qint32 magic = 0;
  return in.read(magic) && magic == TileMagic;
}

MapContents::TileReadResult MapContents::readHeader(QIODevice &device, int tile, int letter, int formatId,
                                                    bool terrain, const QString &path)
{
  const QByteArray file = path.toLatin1();
  TileRecordReader in(device, terrain ? 6 : 2);
  qint32 magic = 0;
  qint8 loadType = 0;
  quint16 format = 0;
  quint16 section = 0;
  quint32 date = 0;
  quint32 time = 0;

  // The element reader checks each field as soon as it has it, the contour
  // reader after the whole header; the messages differ a little.
  in.read(magic);
  if (magic != TileMagic) {
    qWarning("Tevra: %s Wrong magic key %x read! Abort loading...", file.constData(), unsigned(magic));
    return TileReadResult::WrongMagic;
  }
  in.read(loadType);
  if (!terrain && loadType != letter) {
    qWarning("Tevra: %s Wrong load type identifier %x read! Abort loading...", file.constData(),
             unsigned(quint8(loadType)));
    return TileReadResult::Refused;
  }
  in.read(format);
  if (!terrain && format != formatId) {
    qWarning(format < formatId ? "Tevra: File format too old! (version %d, expecting: %d)"
                               : "Tevra: File format too new! (version %d, expecting: %d)",
             int(format), formatId);
    return TileReadResult::Refused;
  }
  in.read(section);
  if (!terrain && section != tile) {
    qWarning("Tevra: %s: Wrong section, bogus file name! Arborting ...", file.constData());
    return TileReadResult::Refused;
  }
  in.read(date);
  in.read(time);
  if (terrain && loadType != letter) {
    qWarning("Tevra: %s Wrong load type identifier %x read! Abort loading...", file.constData(),
             unsigned(quint8(loadType)));
    return TileReadResult::Refused;
  }
  if (!in.ok()) {
    qWarning("Tevra: %s: File header is cut short! Abort loading...", file.constData());
    return TileReadResult::Refused;
  }

  const QDateTime created(QDate::fromJulianDay(qint64(date)),
                          time < 86400000u ? QTime::fromMSecsSinceStartOfDay(int(time)) : QTime());
  qDebug("Reading File=%s, Magic=0x%x, TypeId=%c, formatId=%d, Date=%s", file.constData(), unsigned(magic),
         char(loadType), int(format), created.toString(Qt::ISODate).toLatin1().constData());

  if (terrain) {
    if (format != formatId) {
      qWarning(format < formatId ? "Tevra: File format too old! (version %d, expecting: %d) Aborting ..."
                                 : "Tevra: File format too new! (version %d, expecting: %d) Aborting ...",
               int(format), formatId);
      return TileReadResult::Refused;
    }
    if (section != tile) {
      qWarning("Tevra: %s: Wrong section, bogus file name! Arborting ...", file.constData());
      return TileReadResult::Refused;
    }
  }
  return TileReadResult::Read;
}

MapContents::TileReadResult MapContents::readTerrainData(QIODevice &device, int tile, int letter,
                                                         const QString &path)
{
  const TileReadResult header = readHeader(device, tile, letter, TerrainFormatId, true, path);
  if (header != TileReadResult::Read)
    return header;
  if (!globalMapMatrix) {
    qWarning("MapContents::readTerrainData(): no map matrix");
    return TileReadResult::Refused;
  }

  TileRecordReader in(device, 6);
  ContourMap &contours = contourMap(letter);
  while (!in.atEnd()) {
    const qint64 start = in.position();
    qint16 elevation = 0;
    QPolygon outline;
    if (!in.read(elevation) || !in.readPoints(outline, globalMapMatrix)) {
      warnDamaged(path, start);
      return TileReadResult::ReadPartly;
    }
    // Closed outlines repeat their first point; we close them when drawing.
    while (!outline.isEmpty() && outline.last() == outline.first())
      outline.removeLast();
    if (outline.size() <= 2) {
      qWarning("Isoline Tile=%d, elevation=%dm has too less points!", tile, int(elevation));
      continue;
    }
    contours[tile].push_back(std::make_unique<Isohypse>(outline, elevation, isoLevelIndex.value(elevation, 0),
                                                        quint16(tile), char(letter)));
  }
  return TileReadResult::Read;
}

MapContents::TileReadResult MapContents::readMapData(QIODevice &device, int tile, char letter, const QString &path)
{
  const TileReadResult header = readHeader(device, tile, letter, MapFormatId, false, path);
  if (header != TileReadResult::Read)
    return header;
  if (!globalMapMatrix) {
    qWarning("MapContents::readMapData(): no map matrix");
    return TileReadResult::Refused;
  }
  const MapMatrix &matrix = *globalMapMatrix;
  const unsigned short section = quint16(tile);

  TileRecordReader in(device, 2);
  while (!in.atEnd()) {
    const qint64 start = in.position();
    MapRecord record;
    const RecordRead read = readMapRecord(in, &matrix, record);
    if (read == RecordRead::UnknownType) {
      qWarning("MapContents::__readBinaryFile; Type not handled in switch: %d", int(record.type));
      return TileReadResult::ReadPartly;
    }
    if (read == RecordRead::Damaged) {
      warnDamaged(path, start);
      return TileReadResult::ReadPartly;
    }

    auto addLine = [&](ElementList<LineElement> &list, int storedType) {
      list.push_back(std::make_unique<LineElement>(record.name, storedType, record.outline, record.flag != 0,
                                                   section, QString()));
    };
    auto addPoint = [&](ElementList<SinglePoint> &list, const QString &pointName) {
      list.push_back(std::make_unique<SinglePoint>(
        pointName, QString(), int(record.type), WGSPoint(record.latitude, record.longitude),
        matrix.wgsToMap(record.latitude, record.longitude), 0.0f, QString(), QString(), section, 0));
    };

    switch (int(record.type)) {
    case int(MapElementType::Spot):
      addPoint(spotList, QStringLiteral("Spot"));
      break;
    case int(MapElementType::Glacier):
    case int(MapElementType::PackIce):
    case int(MapElementType::Forest):
      addLine(topoList, record.type);
      break;
    case int(MapElementType::City):
      addLine(cityList, record.type);
      break;
    case int(MapElementType::Village):
      addPoint(villageList, record.name);
      break;
    case int(MapElementType::Landmark):
      addPoint(landmarkList, record.name);
      break;
    case int(MapElementType::Highway):
      addLine(highwayList, record.type);
      break;
    case int(MapElementType::Road):
    case int(MapElementType::Trail):
      addLine(roadList, record.type);
      break;
    case int(MapElementType::Railway):
    case int(MapElementType::AerialRailway):
    case int(MapElementType::RailwayDouble):
      addLine(railList, record.type);
      break;
    case int(MapElementType::Lake):
    case int(MapElementType::LakeTemporary):
      addLine(lakeList, int(MapElementType::Lake));
      break;
    default: // rivers and canals
      addLine(riverList, int(MapElementType::River));
      break;
    }
  }
  return TileReadResult::Read;
}

QString MapContents::tileFault(QIODevice &device, int tile, char letter)
{
  const bool terrain = letter == GroundTile || letter == TerrainTile;
  if (!terrain && letter != MapTile)
    return tr("no tile file");
  const QString path = tileFileName(tile, letter);
  const TileReadResult header =
    readHeader(device, tile, letter, terrain ? TerrainFormatId : MapFormatId, terrain, path);
  if (header == TileReadResult::WrongMagic)
    return tr("no tile file");
  if (header != TileReadResult::Read)
    return tr("not the tile %1").arg(path);

  TileRecordReader in(device, terrain ? 6 : 2);
  while (!in.atEnd()) {
    const qint64 start = in.position();
    bool complete = false;
    if (terrain) {
      qint16 elevation = 0;
      QPolygon outline;
      complete = in.read(elevation) && in.readPoints(outline, nullptr);
    } else {
      MapRecord record;
      complete = readMapRecord(in, nullptr, record) == RecordRead::Complete;
    }
    if (!complete)
      return tr("damaged or cut short at byte %1").arg(start);
  }
  return QString();
}

bool MapContents::readTerrainFile(int tile, int letter)
{
  if (letter != GroundTile && letter != TerrainTile) {
    qWarning("Requested terrain file type 0x%X is unsupported!", unsigned(letter));
    return false;
  }
  if (tile < 0 || tile >= TileCount) {
    qWarning("Tevra: Tile %d is out of range!", tile);
    return false;
  }
  const QString directory = getMapRootDirectory() + QStringLiteral("/landscape/");
  const QString fileName = tileFileName(tile, char(letter));
  const QString path = directory + fileName;

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning() << "Tevra: Can not open Terrain file" << path;
    offerTileDownload(fileName, directory);
    return false;
  }

  const TileReadResult result = readTerrainData(file, tile, letter, path);
  file.close();
  if (result == TileReadResult::WrongMagic)
    QFile::remove(path); // so that the next pass offers it for download again
  return result == TileReadResult::Read || result == TileReadResult::ReadPartly;
}

bool MapContents::__readBinaryFile(int tile, char letter)
{
  if (tile < 0 || tile >= TileCount) {
    qWarning("Tevra: Tile %d is out of range!", tile);
    return false;
  }
  const QString directory = getMapRootDirectory() + QStringLiteral("/landscape/");
  const QString fileName = tileFileName(tile, letter);
  const QString path = directory + fileName;

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning() << "Tevra: Can not open map file" << path;
    offerTileDownload(fileName, directory);
    return false;
  }

  const TileReadResult result = readMapData(file, tile, letter, path);
  file.close();
  if (result == TileReadResult::WrongMagic)
    QFile::remove(path);
  return result == TileReadResult::Read || result == TileReadResult::ReadPartly;
}

// ---------------------------------------------------------------------------
// Loading the visible section

void MapContents::proofeSection(bool isPrint)
{
  // A question below runs an event loop in which the map's redraw timer
  // fires; its redraw must not load underneath this one.
  if (sectionBusy) {
    qDebug("MapContents::proofeSection(): already loading, call ignored");
    return;
  }
  const QScopedValueRollback<bool> busy(sectionBusy, true);

  if (!globalMapMatrix) {
    qWarning("MapContents::proofeSection(): no map matrix");
    return;
  }
  const QRect border = isPrint ? globalMapMatrix->getPrintBorder() : globalMapMatrix->getViewBorder();

  if (!checkMapDirectories()) {
    UserInteraction::warning(dialogParent(), tr("Map directories not found"),
                             QStringLiteral("<html>") + tr("The directories for the map files do not exist.")
                               + QStringLiteral("<br>") + tr("Please select the map root directory.")
                               + QStringLiteral("</html>"),
                             QMessageBox::Ok);
    selectedMapDirectory = UserInteraction::instance().existingDirectory(
      dialogParent(), tr("Select a map root directory!"), QDir::homePath());
    if (selectedMapDirectory.isEmpty()) {
      qWarning("MapContents::proofeSection(): File Dialog returned NIL!");
      return;
    }
    globalSettings->setValue(QStringLiteral("/Path/DefaultMapDirectory"), selectedMapDirectory);
  }

  emit loadingMessage(tr("Loading map data ..."));

  const QList<int> tiles = tilesOfBorder(border);
  for (const int tile : tiles) {
    // The flags are looked up before each file and stored right after it:
    // a reload started from a question in between empties them.
    auto unread = [this, tile](int flag) { return !loadedTiles.contains(tile) && !(tileLoadFlags(tile) & flag); };
    if (unread(GroundRead) && readTerrainFile(tile, GroundTile))
      markTileRead(tile, GroundRead);
    if (unread(TerrainRead) && readTerrainFile(tile, TerrainTile))
      markTileRead(tile, TerrainRead);
    if (unread(MapRead) && __readBinaryFile(tile, MapTile))
      markTileRead(tile, MapRead);
  }

  if (airspacesReloadPending || airspaceList->isEmpty()) {
    airspacesReloadPending = false;
    if (loadAirspaceFiles() == 0)
      QTimer::singleShot(500, this, &MapContents::slotGetOpenAipAirspaces);
    airspaceList->sort();
    // Sorting moved the airspaces: the outlines drawn before name others now.
    airspaceRegionList.clear();
    updateFlightAirspaceIntersections();
    emit airspacesLoaded();
  }

  if (pointsReloadPending) {
    pointsReloadPending = false;
    switch (globalSettings->value(QStringLiteral("/Points/Source"), 0).toInt()) {
    case 0:
      if (loadOpenAipPoints() == 0)
        QTimer::singleShot(500, this, &MapContents::slotGetOpenAipPoints);
      break;
    case 1:
      if (!loadWelt2000Points())
        slotDownloadWelt2000(true);
      break;
    default:
      break;
    }
  }
}

int MapContents::loadAirspaceFiles()
{
  QMap<QString, int> leftOut;
  const int loaded = ASH::loadAirspaces(*airspaceList, &leftOut);
  if (!leftOut.isEmpty())
    reportLeftOutAirspaces(leftOut);
  return loaded;
}

void MapContents::reportLeftOutAirspaces(const QMap<QString, int> &leftOut)
{
  int count = 0;
  QStringList classes;
  for (auto it = leftOut.cbegin(); it != leftOut.cend(); ++it) {
    count += it.value();
    classes << QStringLiteral("\"%1\"").arg(it.key().toHtmlEscaped());
  }
  const QString text =
    QStringLiteral("<html>") +
    tr("%n airspace(s) of unknown classes were left out: %1.", nullptr, count)
      .arg(classes.join(QStringLiteral(", "))) +
    QStringLiteral("<br><br>") +
    tr("A line such as <i>class = Restricted</i> in the file airspace_mappings.conf of the airspace folder "
       "gives a class a type.") +
    QStringLiteral("</html>");
  // Told once the map pass has returned, not from inside it.
  QTimer::singleShot(0, this, [text] {
    UserInteraction::information(dialogParent(), tr("Airspaces left out"), text, QMessageBox::Ok);
  });
}

int MapContents::loadOpenAipPoints()
{
  // The loaders fill lists of values; the holder keeps each element in an
  // allocation of its own.
  QList<Airfield> airfields;
  QList<RadioPoint> navaids;
  QList<SinglePoint> hotspots;
  OpenAipPoiLoader loader;
  const int files = loader.loadAirfields(airfields) + loader.loadNavaids(navaids) + loader.loadHotspots(hotspots);
  appendAll(airfieldList, airfields);
  appendAll(radioList, navaids);
  appendAll(hotspotList, hotspots);
  return files;
}

bool MapContents::loadWelt2000Points()
{
  QList<Airfield> airfields;
  QList<Airfield> gliderfields;
  QList<Airfield> outlandings;
  Welt2000 welt2000;
  const bool loaded = welt2000.load(airfields, gliderfields, outlandings);
  appendAll(airfieldList, airfields);
  appendAll(gliderfieldList, gliderfields);
  appendAll(outLandingList, outlandings);
  return loaded;
}

void MapContents::drawIsoList(QPainter *painter, const QRect &rect)
{
  lastIsoHit = -1;
  isoListBusy = true;
  contourIndex->clear();
  isoList->clear();

  MapConfig *config = globalMapConfig;
  if (config) {
    for (const ContourMap *map : {&isoMapG, &isoMapT})
      for (const auto &[tile, contours] : *map)
        for (const auto &iso : contours) {
          const QColor color = config->getIsoColor(iso->getElevationIndex());
          painter->setPen(QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
          painter->setBrush(QBrush(color, Qt::SolidPattern));
          if (QPainterPath *outline = iso->drawRegion(painter, rect, true, false))
            isoList->append(IsoListEntry(outline, iso->getElevation()));
        }
  } else {
    qWarning("MapContents::drawIsoList(): no map configuration");
  }

  isoList->sort();
  isoListBusy = false;
}

int MapContents::findElevation(const QPoint &coord, Distance *errorDist)
{
  if (isoListBusy) {
    qDebug("findElevation: Busy rebuilding the isomap. Returning last known result...");
    return lastElevation;
  }

  // The highest contour holding the point: the first in the list, which is
  // sorted from the highest down.
  const int hit = contourIndex->firstContaining(*isoList, QPointF(coord));

  if (hit < 0) {
    lastElevation = -1;
    if (!errorDist)
      return -1;
    errorDist->setMeters(12.5);
    return 11;
  }

  lastIsoHit = hit;
  lastElevation = isoList->at(hit).elevation;
  const int v = lastElevation;
  if (!errorDist)
    return v;
  if (v < 100) {
    errorDist->setMeters(12.5);
    return v + 12;
  }
  if (v < 500) {
    errorDist->setMeters(25.0);
    return v + 25;
  }
  if (v < 1000) {
    errorDist->setMeters(50.0);
    return v + 50;
  }
  errorDist->setMeters(125.0);
  return v + 125;
}

void MapContents::printContents(QPainter *painter, bool isText)
{
  proofeSection(true);

  printElements(painter, isText, spotList);
  printElements(painter, isText, reservedList);
  printElements(painter, isText, cityList);
  printElements(painter, isText, villageList);
  printElements(painter, isText, landmarkList);
  printElements(painter, isText, highwayList);
  printElements(painter, isText, roadList);
  printElements(painter, isText, railList);
  printElements(painter, isText, riverList);
  printElements(painter, isText, lakeList);
  printElements(painter, isText, topoList);
  for (Airspace &airspace : *airspaceList)
    airspace.printMapElement(painter, isText);
  printElements(painter, isText, radioList);
  printElements(painter, isText, hotspotList);
  printElements(painter, isText, airfieldList);
  printElements(painter, isText, gliderfieldList);
  printElements(painter, isText, outLandingList);
  printFlightElements(painter, isText);
}

// ---------------------------------------------------------------------------
// Downloads

int MapContents::askUserForDownload(const QString &what)
{
  const QString key = QStringLiteral("/Internet/AutomaticMapDownload");
  const int mode = globalSettings->value(key, 0).toInt();
  if (!askBeforeDownload || mode != 0)
    return mode;

  const QMessageBox::StandardButton answer = UserInteraction::question(
    dialogParent(), tr("Automatic data download?"),
    tr("<html>There are <b>%1</b> data missing or out dated!<br><br>Do you want to download these data from the "
       "Internet?</html>")
      .arg(what.toHtmlEscaped()),
    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

  int result = 0;
  switch (answer) {
  case QMessageBox::Yes:
    result = 1;
    break;
  case QMessageBox::No:
    result = 2;
    break;
  case QMessageBox::Cancel:
    result = 0;
    break;
  default:
    return 0;
  }
  globalSettings->setValue(key, result);
  askBeforeDownload = false;
  return result;
}

void MapContents::offerTileDownload(const QString &fileName, const QString &directory)
{
  // No server to fetch from, or the tile failed before in this run: no question.
  if (!downloadHelper->mayRequestTile(fileName))
    return;
  if (askUserForDownload(tr("Tevra maps")) == 1)
    downloadMapFile(fileName, directory);
  else
    qDebug("Auto download is disabled! Bye");
}

bool MapContents::downloadMapFile(const QString &file, const QString &directory)
{
  if (globalSettings->value(QStringLiteral("/Internet/AutomaticMapDownload"), 0).toInt() == 2) {
    qDebug("Auto Download Inhibited");
    return false;
  }
  return requestMapFileDownload(file, directory);
}

void MapContents::slotDownloadWelt2000(bool askUser)
{
  if (askUser && askUserForDownload(tr("Welt2000 airfield")) != 1) {
    qDebug("Welt2000: Auto Download Inhibited");
    return;
  }
  requestWelt2000Download();
}

void MapContents::slotDownloadOpenAipAirspaceFiles(bool askUser)
{
  if (askUser && askUserForDownload(tr("openAIP airspace")) != 1) {
    qDebug("openAipAirspaces: Auto Download Inhibited");
    return;
  }
  requestOpenAipAirspaceDownload();
}

void MapContents::slotDownloadOpenAipPointFiles(bool askUser)
{
  if (askUser && askUserForDownload(tr("openAIP points")) != 1) {
    qDebug("openAipPointFiles: Auto Download Inhibited");
    return;
  }
  requestOpenAipPointDownload();
}

void MapContents::slotGetOpenAipAirspaces()
{
  // Offered once per run.
  static bool offer = true;
  if (!offer)
    return;
  offer = false;

  QString countries = globalSettings->value(QStringLiteral("/Airspace/Countries"), QString()).toString();
  if (countries.isEmpty()) {
    const QString language = getLanguage();
    if (language != QLatin1String("??")) {
      countries = language;
      globalSettings->setValue(QStringLiteral("/Airspace/Countries"), countries);
    }
  }
  if (!countries.isEmpty())
    slotDownloadOpenAipAirspaceFiles(true);
}

void MapContents::slotGetOpenAipPoints()
{
  static bool offer = true;
  if (!offer)
    return;
  offer = false;

  QString countries = globalSettings->value(QStringLiteral("/Points/Countries"), QString()).toString();
  if (countries.isEmpty()) {
    const QString language = getLanguage();
    if (language != QLatin1String("??")) {
      countries = language;
      globalSettings->setValue(QStringLiteral("/Points/Countries"), countries);
    }
  }
  if (!countries.isEmpty())
    slotDownloadOpenAipPointFiles(true);
}

bool MapContents::requestMapFileDownload(const QString &file, const QString &directory)
{
  return downloadHelper->downloadMapFile(file, directory);
}

void MapContents::requestWelt2000Download()
{
  downloadHelper->downloadWelt2000();
}

void MapContents::requestOpenAipAirspaceDownload()
{
  downloadHelper->downloadOpenAipAirspaces();
}

void MapContents::requestOpenAipPointDownload()
{
  downloadHelper->downloadOpenAipPoints();
}

void MapContents::slotCheckOpenAipPointData4Update()
{
  downloadHelper->checkOpenAipPointUpdate();
}

void MapContents::slotCheckOpenAipAsData4Update()
{
  downloadHelper->checkOpenAipAirspaceUpdate();
}

void MapContents::slotCheckWelt20004Update()
{
  downloadHelper->checkWelt2000Update();
}
