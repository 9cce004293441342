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
#include "mapdata/pointsource.h"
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

// Moves what a loader read into an element list.
template <class T>
void appendAll(std::vector<std::unique_ptr<T>> &list, QList<T> &loaded)
{
  list.reserve(list.size() + size_t(loaded.size()));
  for (T &element : loaded)
    list.push_back(std::make_unique<T>(std::move(element)));
  loaded.clear();
}

} // namespace

// ---------------------------------------------------------------------------
// Loading the visible section

void MapContents::proofeSection(bool isPrint)
{
  // A question below runs an event loop in which the map's redraw timer
  // fires; its redraw must not load underneath this one.
  if (sectionBusy) {
    qCDebug(lcMapData, "MapContents::proofeSection(): already loading, call ignored");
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

  const QString landscape = getMapRootDirectory() + QStringLiteral("/landscape/");
  // File times are coarse: a folder changed in the last two seconds may
  // change again without a new time, so its missing files are looked for.
  const QDateTime modified = QFileInfo(landscape).lastModified();
  if (modified != landscapeModified || modified.msecsTo(QDateTime::currentDateTime()) < 2000) {
    missingTileFiles.clear();
    landscapeModified = modified;
  }
  // A file found missing is remembered, so that the next redraws neither
  // look for it nor warn again.
  auto read = [this, &landscape](int tile, char letter, int flag) {
    const QString name = tileFileName(tile, letter);
    if (missingTileFiles.contains(name))
      return;
    ++tileChanges;
    const bool done = letter == MapTile ? __readBinaryFile(tile, letter) : readTerrainFile(tile, letter);
    if (done)
      markTileRead(tile, flag);
    else if (!QFileInfo::exists(landscape + name))
      missingTileFiles.insert(name);
  };
  const QList<int> tiles = tilesOfBorder(border);
  for (const int tile : tiles) {
    // The flags are looked up before each file and stored right after it:
    // a reload started from a question in between empties them.
    auto unread = [this, tile](int flag) { return !loadedTiles.contains(tile) && !(tileLoadFlags(tile) & flag); };
    if (unread(GroundRead))
      read(tile, GroundTile, GroundRead);
    if (unread(TerrainRead))
      read(tile, TerrainTile, TerrainRead);
    if (unread(MapRead))
      read(tile, MapTile, MapRead);
  }

  if (airspacesReloadPending || airspaceList->isEmpty()) {
    airspacesReloadPending = false;
    ++airspaceChanges;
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
    ++pointChanges;
    switch (PointSource::stored()) {
    case PointSource::OpenAip:
      if (loadOpenAipPoints() == 0)
        QTimer::singleShot(500, this, &MapContents::slotGetOpenAipPoints);
      break;
    case PointSource::Welt2000:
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
