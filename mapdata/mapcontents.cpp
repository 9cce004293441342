/*
 * Sets up the map contents, looks after the map folders and decides about downloads. The
 * constructor creates the folders and resets the stored download answer to 0. Offers of downloads
 * go through askUserForDownload, which keeps the answer in the settings; when that is a yes, a
 * request function hands the job to downloadHelper. The update checks go to the helper directly.
 * The map waypoints are owned copies that are replaced as a whole.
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

// May be null; instance() passes that on, so callers test for it, as ElevationFinder does.
MapContents *globalMapContents = nullptr;

namespace {

// Contour elevations in metres, by the level index of their terrain colour.
constexpr qint16 isoElevations[51] = {
  -10, 0, 10, 25, 50, 75, 100,
  150, 200, 250, 300, 350, 400, 450, 500,
  600, 700, 800, 900, 1000,
  1250, 1500, 1750, 2000, 2250, 2500, 2750, 3000, 3250, 3500, 3750, 4000, 4250, 4500,
  4750, 5000, 5250, 5500, 5750, 6000, 6250, 6500, 6750, 7000, 7250, 7500, 7750, 8000,
  8250, 8500, 8750};

} // namespace

MapContents::MapContents(QObject *parent)
  : QObject(parent),
    airspaceList(std::make_unique<SortableAirspaceList>()),
    isoList(std::make_unique<IsoList>()),
    contourIndex(std::make_unique<ContourIndex>()),
    downloadHelper(new MapDataDownloads(*this))
{
  // Reverses the table: 100 metres is found at level 6, 150 at level 7.
  for (int i = 0; i < 51; ++i)
    isoLevelIndex.insert(isoElevations[i], quint8(i));

  createMapDirectories();
  // Ask again before the first download of this run.
  globalSettings->setValue(QStringLiteral("/Internet/AutomaticMapDownload"), 0);
}

MapContents::~MapContents()
{
  deleteFlightElements();
  setMapWaypoints({});
}

// Keeps its own copies, so the given waypoints need to live only during the call. The old copies
// are deleted first: pointers to them become invalid, and shown must not contain them.
void MapContents::setMapWaypoints(const QList<const Waypoint *> &shown)
{
  qDeleteAll(mapWaypointList);
  mapWaypointList.clear();
  for (const Waypoint *waypoint : shown)
    mapWaypointList.append(new Waypoint(*waypoint));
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
// Map folders and small services

QString MapContents::getMapRootDirectory()
{
  const QString defaultRoot = QDir::homePath() + QStringLiteral("/Tevra/mapdata");
  QString root = globalSettings->value(QStringLiteral("/Path/DefaultMapDirectory"), QString()).toString();
  // The default is written back, so later calls find the folder in the settings and do not warn
  // again.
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

// Only tests the folders and stops at the first one missing or unreadable; createMapDirectories is
// the variant that makes them.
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
  qCDebug(lcMapData, "MapContents::createMapDirectories()");
  const QString root = getMapRootDirectory();
  for (const char *name : mapSubdirectories) {
    const QString path = root + QLatin1Char('/') + QLatin1String(name);
    // mkpath also creates missing parent folders, the map root among them. The test below, not its
    // result, decides about success.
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

// Appends the matching files of a folder, but a file name already in the list is not added again,
// even from another folder: the folder added first wins. A missing folder adds nothing.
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

// Compares type and parameters; a null pointer or a type other than Lambert and Cylindric gives
// false, even when both arguments are the same object.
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
// Downloads

int MapContents::askUserForDownload(const QString &what)
{
  const QString key = QStringLiteral("/Internet/AutomaticMapDownload");
  const int mode = globalSettings->value(key, 0).toInt();
  // The mode is 0 for undecided, 1 for yes and 2 for no. Once a question has been answered, or a
  // yes or no is stored, the value is returned without asking.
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
    // Cancel stores 0, yet the flag below is cleared, so later calls return 0 silently; the
    // explicit refusal 2 is not set.
    result = 0;
    break;
  default:
    // Leaves the setting and the flag untouched, so the next offer asks again.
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
  // Only 1 starts the download; both 0 and 2 leave the tile alone.
  if (askUserForDownload(tr("Tevra maps")) == 1)
    downloadMapFile(fileName, directory);
  else
    qCDebug(lcMapData, "Auto download is disabled! Bye");
}

bool MapContents::downloadMapFile(const QString &file, const QString &directory)
{
  // Only an explicit no stops a direct call; an undecided 0 lets it through.
  if (globalSettings->value(QStringLiteral("/Internet/AutomaticMapDownload"), 0).toInt() == 2) {
    qCDebug(lcMapData, "Auto Download Inhibited");
    return false;
  }
  return requestMapFileDownload(file, directory);
}

// With askUser false neither the question nor a stored no is consulted; the request goes out at
// once.
void MapContents::slotDownloadWelt2000(bool askUser)
{
  if (askUser && askUserForDownload(tr("Welt2000 airfield")) != 1) {
    qCDebug(lcMapData, "Welt2000: Auto Download Inhibited");
    return;
  }
  requestWelt2000Download();
}

void MapContents::slotDownloadOpenAipAirspaceFiles(bool askUser)
{
  if (askUser && askUserForDownload(tr("openAIP airspace")) != 1) {
    qCDebug(lcMapData, "openAipAirspaces: Auto Download Inhibited");
    return;
  }
  requestOpenAipAirspaceDownload();
}

void MapContents::slotDownloadOpenAipPointFiles(bool askUser)
{
  if (askUser && askUserForDownload(tr("openAIP points")) != 1) {
    qCDebug(lcMapData, "openAipPointFiles: Auto Download Inhibited");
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
  // Cleared before the question opens, so a call arriving meanwhile returns. It stays cleared even
  // when no country is known, which uses up the offer for this run.
  offer = false;

  QString countries = globalSettings->value(QStringLiteral("/Airspace/Countries"), QString()).toString();
  if (countries.isEmpty()) {
    const QString language = getLanguage();
    // The language code serves as a first guess at the country, for example de, and is saved for
    // later runs.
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
  // A flag of its own: offering the airspaces does not use up the offer of the points.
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

// The request functions pass the job on without looking at the download setting; the callers above
// decide that first.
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

// The update checks ask no question here and ignore the offer flags above, so they can be repeated
// within one run.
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
