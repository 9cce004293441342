/*
 * Turns a border rectangle into tile numbers, records which files of each tile were read, and
 * decodes tile files into contours and map elements. readTerrainFile() and __readBinaryFile() open
 * a file and pass it to readTerrainData() or readMapData(); these check the header with
 * readHeader() and then take record after record until the device ends. Header and records use
 * separate TileRecordReader objects on one device, so the second goes on where the first stopped.
 * A damaged record ends the reading but keeps what came before it, while a wrong magic gets the
 * file removed. tileFault() walks the same layout without storing anything.
 */
#include "mapdata/mapcontents.h"

#include "base/globalsettings.h"
#include "base/logcategories.h"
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
#include "looks/mapconfig.h"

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

namespace {

constexpr qint32 TileMagic = 0x40545652; // "@TVR"
// Each kind of file has its own format number, and readHeader() accepts only an exact match: a
// lower one is reported as too old, a higher one as too new.
constexpr int TerrainFormatId = 102;
constexpr int MapFormatId = 101;

// Column and row of a border coordinate; truncating division as the tiles
// are numbered: a coordinate on a tile edge also takes the tile beyond it.
int borderColumn(int longitude)
{
  // Division truncates toward zero, so values just west and just east of 0 both give 0; the added
  // 1 parts them. Longitude -1 gives column 89, 0 gives 90, and exactly one TileUnits gives 91.
  return longitude / MapContents::TileUnits + 89 + (longitude >= 0 ? 1 : 0);
}

int borderRow(int latitude)
{
  // Rows count from north to south: latitude 0 gives row 44, -1 gives 45, one TileUnits north
  // gives 43. At 45 TileUnits north the result is -1, which tilesOfBorder() clamps.
  return 44 - latitude / MapContents::TileUnits + (latitude < 0 ? 1 : 0);
}

// Reads the records of a tile file and checks what the counts claim against
// the bytes that are left, so that a damaged file can neither make us
// allocate for data it does not hold nor be read on past a cut record.
class TileRecordReader
{
public:
  // Keeps a reference, so the device must outlive the reader. The callers pass stream version 6
  // for terrain files and 2 for map element files.
  TileRecordReader(QIODevice &device, int version)
    : device(device), in(&device)
  {
    in.setByteOrder(QDataStream::BigEndian);
    in.setVersion(version);
  }

  bool atEnd() const { return in.atEnd(); }
  // QDataStream keeps its first error status, so one test after several reads covers them all.
  bool ok() const { return in.status() == QDataStream::Ok; }
  // The stream takes its bytes straight from the device, so this is also the offset of the next
  // field.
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
    // A pair takes 8 bytes. The product is formed in 64 bits because a count of 300,000,000 would
    // give 2,400,000,000, too much for a signed 32-bit number.
    if (!read(count) || count < 0 || qint64(count) * 8 > bytesLeft())
      return false;
    outline.clear();
    // Without a matrix the outline stays empty even when points were read, so its size then says
    // nothing about the record.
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
    // Has to come before the length checks: the null mark is an odd number and would be refused
    // there as damage.
    if (length == 0xFFFFFFFFu) {
      text = QString();
      return true;
    }
    // A UTF-16 unit takes two bytes, so an odd length cannot be right. The INT_MAX limit is there
    // because readRawData() takes an int.
    if ((length & 1u) != 0 || qint64(length) > bytesLeft() || length > quint32(INT_MAX))
      return false;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (in.readRawData(bytes.data(), int(length)) != int(length))
      return false;
    text.resize(qsizetype(length / 2));
    const auto *raw = reinterpret_cast<const uchar *>(bytes.constData());
    // Puts each unit together high byte first, whatever the byte order of the machine: the bytes
    // 0x00 0x41 become 0x0041, the letter A.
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
  // Fields that a type does not store keep these defaults: a road has no flag and no name, so it
  // goes on with 0 and an empty text.
  quint8 type = 0;
  quint8 flag = 0;
  QString name;
  qint32 latitude = 0;
  qint32 longitude = 0;
  QPolygon outline;
};

// Both failures end the reading of a file. They are kept apart so that readMapData() can name the
// unknown type instead of reporting damage.
enum class RecordRead { Complete, Damaged, UnknownType };

// Reads one record by the layout of its type. Records carry no length:
// nothing after an unknown type can be read.
RecordRead readMapRecord(TileRecordReader &in, const MapMatrix *matrix, MapRecord &record)
{
  if (!in.read(record.type))
    return RecordRead::Damaged;
  // The chains below read in file order and stop at the first failure; swapping two operands would
  // shift all that follows. A spot takes 1 + 1 + 8 = 10 bytes, a road with 3 points 1 + 4 + 24 =
  // 29.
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

// The offset is where the record starts, not where reading it failed.
void warnDamaged(const QString &path, qint64 offset)
{
  qWarning("Tevra: %s: Record at byte %lld is damaged or cut short! Stop reading here.",
           path.toLatin1().constData(), offset);
}

} // namespace

// ---------------------------------------------------------------------------
// Tiles

QString MapContents::tileFileName(int tile, char letter)
{
  // Pads the number to five digits: tile 123 with letter M gives M_00123.tvr. proofeSection()
  // remembers missing files under these names.
  return QString::asprintf("%c_%.5d.tvr", letter, tile);
}

// Lists the tiles row by row from the north, each row from west to east. A border wholly beyond
// the rows leaves northRow above southRow and gives an empty list.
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
  // With the west column at TileColumns - 2 and the east column at 1 the difference is 3 -
  // TileColumns; adding TileColumns gives 3, which means four columns across the date line.
  if (span < 0)
    span += TileColumns;
  // The loop below includes both ends, so this limit keeps a tile from being listed twice in a
  // view around the whole globe.
  span = std::min(span, TileColumns - 1);

  QList<int> tiles;
  for (int row = northRow; row <= southRow; ++row)
    for (int i = 0; i <= span; ++i) {
      // In C++ the remainder of a negative number is negative; adding TileColumns and taking it
      // again turns column -1 into TileColumns - 1.
      const int column = ((westColumn + i) % TileColumns + TileColumns) % TileColumns;
      tiles.append(row * TileColumns + column);
    }
  return tiles;
}

// A tile is in tileLoadState while some of its files are read and moves to loadedTiles with the
// last one, so it is never left in both.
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

// Any letter but TerrainTile gets the ground map, so callers must have checked the letter, as
// readTerrainFile() does. The const overload gives null for an unknown letter instead.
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
  // Looks up with find(), since operator[] would add an entry for an unread tile. An unread tile,
  // one without contours and an unknown letter all give 0.
  const auto it = map->find(tile);
  return it == map->end() ? 0 : int(it->second.size());
}

// The contour stays owned by its map, and the pointer ends when slotReloadMapData() clears the
// maps. A wrong letter, tile or index gives null without a warning.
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

// Version 2 serves both kinds of file, because plain integers are stored alike in all stream
// versions. The call uses up four bytes, so the device must be set back before readHeader() can
// read it.
bool MapContents::hasTileMagic(QIODevice &device)
{
  TileRecordReader in(device, 2);
  qint32 magic = 0;
  return in.read(magic) && magic == TileMagic;
}

// Reads 4 + 1 + 2 + 2 + 4 + 4 = 17 bytes and on success leaves the device at the first record.
// WrongMagic is kept apart from Refused because the file readers remove a file only for the
// former.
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
  // A failed read leaves 0 in magic, so an empty or very short file counts as wrong magic too.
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
  // Needed even after the checks above: a file that ends within the date or time has passed them
  // all.
  if (!in.ok()) {
    qWarning("Tevra: %s: File header is cut short! Abort loading...", file.constData());
    return TileReadResult::Refused;
  }

  // A day has 86,400,000 milliseconds; a larger value is no time of day and becomes an invalid
  // QTime. The date is only logged and decides nothing.
  const QDateTime created(QDate::fromJulianDay(qint64(date)),
                          time < 86400000u ? QTime::fromMSecsSinceStartOfDay(int(time)) : QTime());
  qCDebug(lcMapData, "Reading File=%s, Magic=0x%x, TypeId=%c, formatId=%d, Date=%s", file.constData(), unsigned(magic),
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

// Stores each contour as soon as it is read, so ReadPartly means that those before the damage are
// in the map. Reading a tile twice would store its contours twice.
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
  // Raised before the first contour is stored, so that a partly read file also makes
  // rebuildIsoList() build its list anew.
  ++contourGeneration;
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
    // The outline A B A has shrunk to A B by now, and one whose points are all equal to nothing;
    // neither encloses an area. Only this record is skipped, the next one is still read.
    if (outline.size() <= 2) {
      qWarning("Isoline Tile=%d, elevation=%dm has too less points!", tile, int(elevation));
      continue;
    }
    // An elevation without an entry in isoLevelIndex gets level 0. The tile's own entry in the map
    // is made with its first contour.
    contours[tile].push_back(std::make_unique<Isohypse>(outline, elevation, isoLevelIndex.value(elevation, 0),
                                                        quint16(tile), char(letter)));
  }
  return TileReadResult::Read;
}

// Appends to the element lists while reading, so elements ahead of a damaged or unknown record are
// kept.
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
    // A fresh record each time, so that no name or flag of the record before shows up in a type
    // that does not store one.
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

    // The type is passed separately because lakes and rivers are not stored under the type found
    // in the file.
    auto addLine = [&](ElementList<LineElement> &list, int storedType) {
      list.push_back(std::make_unique<LineElement>(record.name, storedType, record.outline, record.flag != 0,
                                                   section, QString()));
    };
    // Points keep both their geographic position and the one projected with the current matrix.
    auto addPoint = [&](ElementList<SinglePoint> &list, const QString &pointName) {
      list.push_back(std::make_unique<SinglePoint>(
        pointName, QString(), int(record.type), WGSPoint(record.latitude, record.longitude),
        matrix.wgsToMap(record.latitude, record.longitude), 0.0f, QString(), QString(), section, 0));
    };

    switch (int(record.type)) {
    case int(MapElementType::Spot):
      // The file holds no name for a spot, so all of them get this one.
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
      // Temporary lakes become plain lakes here; the difference is not kept.
      addLine(lakeList, int(MapElementType::Lake));
      break;
    // Only River, Canal and RiverTemporary can arrive here, as readMapRecord() has refused unknown
    // types. A type added there but not in this switch would end up among the rivers.
    default: // rivers and canals
      addLine(riverList, int(MapElementType::River));
      break;
    }
  }
  return TileReadResult::Read;
}

// Returns a null string if the whole file can be read, otherwise a translated reason. The device
// must stand at its start.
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
      // The null matrix lets the check run without a map; the points are read for their length
      // only.
      complete = in.read(elevation) && in.readPoints(outline, nullptr);
    } else {
      MapRecord record;
      // A record of unknown type counts as damage here, since nothing behind it can be read.
      complete = readMapRecord(in, nullptr, record) == RecordRead::Complete;
    }
    if (!complete)
      return tr("damaged or cut short at byte %1").arg(start);
  }
  return QString();
}

// Also returns true for a partly read file: proofeSection() then marks it as read and does not
// load it again, which would double the contours already stored.
bool MapContents::readTerrainFile(int tile, int letter)
{
  if (letter != GroundTile && letter != TerrainTile) {
    qWarning("Requested terrain file type 0x%X is unsupported!", unsigned(letter));
    return false;
  }
  // The number goes into the file name and is compared with the 16-bit section in the header, so
  // it is checked before any file is touched.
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
    // The false that follows lets proofeSection() look whether the file exists and, if not,
    // remember it as missing.
    offerTileDownload(fileName, directory);
    return false;
  }

  const TileReadResult result = readTerrainData(file, tile, letter, path);
  // Closed before the removal below, since some platforms do not delete an open file.
  file.close();
  if (result == TileReadResult::WrongMagic)
    QFile::remove(path); // so that the next pass offers it for download again
  return result == TileReadResult::Read || result == TileReadResult::ReadPartly;
}

// The counterpart of readTerrainFile() for map element files. It does not check the letter itself;
// a file of another kind is refused by readHeader().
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
  // Refused files stay on the disk: an unexpected format or section is no reason for removal, only
  // a wrong magic is.
  if (result == TileReadResult::WrongMagic)
    QFile::remove(path);
  return result == TileReadResult::Read || result == TileReadResult::ReadPartly;
}
