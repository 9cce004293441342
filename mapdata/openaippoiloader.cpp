#include "mapdata/openaippoiloader.h"

#include "base/logcategories.h"
#include "mapdata/filelistselection.h"

#include "base/globalsettings.h"
#include "elements/airfield.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "mapdata/openaip.h"
#include "platform/regularfile.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringList>

// Constructed in this order at program start.
QMutex OpenAipPoiLoader::airfieldMutex;
QMutex OpenAipPoiLoader::navaidMutex;
QMutex OpenAipPoiLoader::hotspotMutex;

namespace {

// The one procedure of the three loaders. read(path, list, errorInfo) calls
// the reader of the kind with a fresh OpenAip object.
template <class T, class Reader>
int loadFiles(QMutex &mutex, const char *kind, const QString &pattern, QList<T> &list,
              Reader read)
{
  QMutexLocker locker(&mutex);
  QElapsedTimer timer;
  timer.start();

  const QString folder = MapContents::getMapRootDirectory() + QStringLiteral("/points");
  QStringList files;
  MapContents::addDir(files, folder, pattern);
  if (files.isEmpty()) {
    qWarning("OAIP: No %s files found in the map directory!", kind);
    return 0;
  }

  QStringList selection =
    globalSettings->value(QStringLiteral("/Points/FileList"), QStringList(QStringLiteral("All")))
      .toStringList();
  // An empty list may come back from the settings file as one empty entry.
  if (selection.size() == 1 && selection.first().isEmpty())
    selection.clear();
  if (selection.isEmpty()) {
    qWarning().noquote() << QStringLiteral("OAIP: No %1 files defined for loading by the user!")
                              .arg(QLatin1String(kind));
    return 0;
  }

  // Only bare names count: an entry with a folder part never selects a
  // file, wherever it points.
  FileListSelection::keepSelected(files, selection,
                                  "OAIP: Point file list entry is no bare file name, ignored:");

  int loaded = 0;
  while (!files.isEmpty()) {
    const QString path = files.takeFirst();
    // A link to a FIFO in the folder would block the reader.
    if (const QString refusal = RegularFile::refusal(path, MapDataDownloads::MaxOpenAipBytes); !refusal.isEmpty()) {
      qWarning().noquote() << "OAIP: Point file" << path << refusal;
      continue;
    }
    QString errorInfo;
    OpenAip reader;
    if (read(reader, path, list, errorInfo))
      ++loaded;
  }

  qCDebug(lcMapData, "OAIP: %d %s file(s) with %d items loaded in %dms", loaded, kind, int(list.size()),
         int(timer.elapsed()));
  return loaded;
}

} // namespace

OpenAipPoiLoader::OpenAipPoiLoader() = default;

OpenAipPoiLoader::~OpenAipPoiLoader() = default;

int OpenAipPoiLoader::loadHotspots(QList<SinglePoint> &list)
{
  return loadFiles(hotspotMutex, "hotspot", QStringLiteral("*_hot.aip"), list,
                   [](OpenAip &reader, const QString &path, QList<SinglePoint> &points,
                      QString &errorInfo) {
                     return reader.readHotspots(path, points, errorInfo, true);
                   });
}

int OpenAipPoiLoader::loadAirfields(QList<Airfield> &list)
{
  return loadFiles(airfieldMutex, "airfield", QStringLiteral("*_wpt.aip"), list,
                   [](OpenAip &reader, const QString &path, QList<Airfield> &points,
                      QString &errorInfo) {
                     return reader.readAirfields(path, points, errorInfo, true);
                   });
}

int OpenAipPoiLoader::loadNavaids(QList<RadioPoint> &list)
{
  return loadFiles(navaidMutex, "navaid", QStringLiteral("*_nav.aip"), list,
                   [](OpenAip &reader, const QString &path, QList<RadioPoint> &points,
                      QString &errorInfo) {
                     return reader.readNavAids(path, points, errorInfo, true);
                   });
}
