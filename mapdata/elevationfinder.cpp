/*
 * Answers elevation queries from a grid file on disk or from the map's contours; the settings file
 * read in the constructor decides which, once for the object's life. With the grid, a query stops
 * the idle timer, opens the file if needed, turns the position into a row and column, reads one
 * sample and starts the timer again. When the timer runs out the file is closed, and the next
 * query reopens it. A failed grid read gives -1 and does not fall back to the contours.
 */
#include "mapdata/elevationfinder.h"

#include "base/logcategories.h"
#include "geo/mapmatrix.h"
#include "geo/wgspoint.h"
#include "mapdata/mapcontents.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <cmath>

namespace {

// Latitudes and longitudes are integers in 1/600000 degree: 47 degrees is 28200000.
constexpr int UnitsPerDegree = 600000;
constexpr qint16 NoData = -9999;

ElevationFinder *theInstance = nullptr;

// Runs as a post routine when the application object is destroyed; clearing the pointer keeps a
// later instance() call from returning a deleted object.
void destroyInstance()
{
  delete theInstance;
  theInstance = nullptr;
}

// One bit per key; the nine add up to 511, so a mask equals AllBits only when each key has been
// accepted.
enum ConfigBit {
  FileBit = 1,
  LatMinBit = 2,
  LatMaxBit = 4,
  LonMinBit = 8,
  LonMaxBit = 16,
  RowsBit = 32,
  ColumnsBit = 64,
  GridLatBit = 128,
  GridLonBit = 256,
  AllBits = 511
};

// Decimal degrees within +-limit; anything else is refused (false). A text
// that is no number counts as 0.
bool degreesOf(const QString &text, double limit, double &degrees)
{
  degrees = text.toDouble(); // always with the decimal point
  return std::fabs(degrees) <= limit;
}

} // namespace

ElevationFinder::ElevationFinder(QObject *parent)
  : QObject(parent)
{
  setObjectName(QStringLiteral("ElevationFinder"));
  demAvailable = readDemConfig();
  idleTimer = new QTimer(this);
  idleTimer->setSingleShot(true);
  idleTimer->setInterval(IdleCloseInterval);
  connect(idleTimer, &QTimer::timeout, this, &ElevationFinder::timeout);
}

ElevationFinder::~ElevationFinder()
{
  timeout();
}

ElevationFinder *ElevationFinder::instance()
{
  if (!theInstance) {
    theInstance = new ElevationFinder;
    qAddPostRoutine(destroyInstance);
  }
  return theInstance;
}

int ElevationFinder::elevation(const WGSPoint &position, const QPoint &mapPosition)
{
  if (demAvailable)
    return elevationFromDem(position);
  MapContents *contents = MapContents::instance();
  return contents ? contents->findElevation(mapPosition) : -1;
}

int ElevationFinder::elevation(const WGSPoint &position)
{
  if (demAvailable)
    return elevationFromDem(position);
  MapContents *contents = MapContents::instance();
  if (!contents || !globalMapMatrix)
    return -1;
  return contents->findElevation(globalMapMatrix->wgsToMap(position));
}

int ElevationFinder::elevation(const QPoint &mapPosition)
{
  if (!demAvailable) {
    MapContents *contents = MapContents::instance();
    return contents ? contents->findElevation(mapPosition) : -1;
  }
  if (!globalMapMatrix)
    return -1;
  // mapToWgs answers (longitude, latitude).
  const QPoint wgs = globalMapMatrix->mapToWgs(mapPosition);
  return elevationFromDem(WGSPoint(wgs.y(), wgs.x()));
}

int ElevationFinder::elevationFromDem(const WGSPoint &position)
{
  // Stopped during the read and started afresh only while a file is open, so the interval counts
  // from the latest look-up.
  idleTimer->stop();
  const int result = readSample(position);
  if (gridFile)
    idleTimer->start();
  return result;
}

bool ElevationFinder::openGrid()
{
  if (gridFile)
    return true;

  // A grid of another size, or no regular file at all, would be read at
  // wrong places or past its end.
  const QFileInfo info(demFile);
  const qint64 expectedSize = qint64(rows) * qint64(columns) * 2;
  // A step of zero would divide by zero in readSample. With 100 rows and 200 columns the file must
  // have exactly 40000 bytes.
  if (rows <= 0 || columns <= 0 || latStep <= 0 || lonStep <= 0 || !info.isFile() ||
      info.size() != expectedSize) {
    // The flag limits the warning to the first refusal; the checks themselves run again at each
    // look-up.
    if (!gridRefused) {
      qWarning() << "ElevationFinder: DEM file" << demFile << "is no grid of" << rows << "x"
                 << columns << "samples with steps" << latStep << lonStep << ", not used";
      gridRefused = true;
    }
    return false;
  }

  auto file = std::make_unique<QFile>(demFile);
  if (!file->open(QIODevice::ReadOnly)) {
    if (!gridRefused) {
      qWarning() << "ElevationFinder: Cannot open DEM file" << demFile;
      gridRefused = true;
    }
    return false;
  }
  gridFile = std::move(file);
  // The stream's default byte order is big-endian, which fits the samples. It only borrows the
  // file and must be dropped before it.
  gridStream = std::make_unique<QDataStream>(gridFile.get());
  return true;
}

int ElevationFinder::readSample(const WGSPoint &position)
{
  const qint64 lat = position.lat();
  const qint64 lon = position.lon();
  // Past this test both differences below are zero or more, so no negative file offset can arise.
  if (lat < latMin || lat > latMax || lon < lonMin || lon > lonMax)
    return -1;
  if (!openGrid())
    return -1;

  // Rows count from the north: with latMax 30000000 and latStep 5000, latitude 29990000 gives row
  // 2.
  const qint64 row = (latMax - lat) / latStep;
  const qint64 column = (lon - lonMin) / lonStep;
  if (row >= rows || column >= columns)
    return -1; // the rectangle reaches beyond the samples

  // Two bytes per sample: row 2, column 3 in a grid of 200 columns starts at byte 806.
  if (!gridFile->seek(2 * (row * columns + column)))
    return -1;
  // An earlier error would otherwise stay in the stream's status and make this read look failed.
  gridStream->resetStatus();
  qint16 sample = 0;
  *gridStream >> sample;
  if (gridStream->status() != QDataStream::Ok)
    return -1;
  return sample == NoData ? -1 : sample;
}

void ElevationFinder::timeout()
{
  // The stream points to the file, so it goes first.
  gridStream.reset();
  if (gridFile)
    gridFile->close();
  gridFile.reset();
}

bool ElevationFinder::readDemConfig()
{
  const QString path = QDir::homePath() + QStringLiteral("/.Ventrixrc");
  if (!QFile::exists(path))
    return false;

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qWarning() << "Cannot open file:" << path;
    return false;
  }

  enum class Kind { File, Rows, Columns, Latitude, Longitude, Step };
  struct Key
  {
    const char *name;
    Kind kind;
    int *target;
    int bit;
  };
  const Key keys[] = {
    {"DEM_FILE", Kind::File, nullptr, FileBit},
    {"DEM_ROWS", Kind::Rows, &rows, RowsBit},
    {"DEM_COLUMNS", Kind::Columns, &columns, ColumnsBit},
    {"DEM_LAT_MIN", Kind::Latitude, &latMin, LatMinBit},
    {"DEM_LAT_MAX", Kind::Latitude, &latMax, LatMaxBit},
    {"DEM_LON_MIN", Kind::Longitude, &lonMin, LonMinBit},
    {"DEM_LON_MAX", Kind::Longitude, &lonMax, LonMaxBit},
    {"DEM_GRID_LAT", Kind::Step, &latStep, GridLatBit},
    {"DEM_GRID_LON", Kind::Step, &lonStep, GridLonBit},
  };

  QTextStream in(&file); // UTF-8; a byte-order mark is dropped
  int mask = 0;
  // Reading ends once each key has been accepted; until then a repeated key overwrites the earlier
  // value.
  while (mask != AllBits && !in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty())
      continue;
    for (const Key &key : keys) {
      const QLatin1String name(key.name);
      if (!line.startsWith(name))
        continue;
      // The key, one separator character, the value.
      const QString value = line.mid(name.size() + 1).trimmed();
      double degrees = 0.0;
      switch (key.kind) {
      case Kind::File:
        demFile = value;
        mask |= key.bit;
        break;
      case Kind::Rows:
      case Kind::Columns:
        *key.target = value.toInt(); // 0 when it is no number
        mask |= key.bit;
        break;
      case Kind::Latitude:
      case Kind::Longitude:
        // A refused value leaves its bit unset, so unless another line gives the key a valid value
        // the whole grid goes unused.
        if (!degreesOf(value, key.kind == Kind::Latitude ? 90.0 : 180.0, degrees)) {
          qWarning() << "ElevationFinder:" << key.name << "value" << value
                     << "is out of range, ignored";
          break;
        }
        // Whole degrees only.
        *key.target = int(std::trunc(degrees)) * UnitsPerDegree;
        mask |= key.bit;
        break;
      case Kind::Step:
        // Steps keep their fraction: 0.25 degrees becomes 150000.
        if (!degreesOf(value, 180.0, degrees)) {
          qWarning() << "ElevationFinder:" << key.name << "value" << value
                     << "is out of range, ignored";
          break;
        }
        *key.target = int(std::trunc(degrees * UnitsPerDegree));
        qCDebug(lcMapData, "%s -> %d", value.toLatin1().constData(), *key.target);
        mask |= key.bit;
        break;
      }
      break;
    }
  }
  file.close();

  // One missing key is enough to choose the contours.
  if (mask != AllBits)
    return false;
  qCDebug(lcMapData, "Good! Found DEM file using Ventrix's configuration file!");
  return true;
}
