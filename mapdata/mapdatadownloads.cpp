/*
 * Fetches map tiles, the Welt2000 file and openAIP airspace and point files, and starts renewed
 * downloads when local files have grown old. Each of the four kinds has its own manager slot,
 * filled by the first request and emptied when the batch ends, so later requests join a batch that
 * is still open. A request passes the checks of settings and target path, then the manager gets
 * the file together with a content check that returns a fault text, empty for a good file. At the
 * end of a batch the slot is cleared first, then the running state is updated, and after that data
 * is reloaded and failures are shown.
 */
#include "mapdata/mapdatadownloads.h"

#include "base/descramble.h"
#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/userinteraction.h"
#include "mapdata/mapcontents.h"
#include "mapdata/openaip.h"
#include "mapdata/pointsource.h"
#include "mapdata/welt2000.h"
#include "mapdata/welt2000line.h"
#include "network/downloadmanager.h"
#include "platform/filereplace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// The texts of the map contents keep their translation context.
QString translated(const char *text)
{
  return QCoreApplication::translate("MapContents", text);
}

// For log output with %s. The returned array is a temporary that lives until the end of the full
// expression, so constData() may be used inside the call but must not be kept.
QByteArray latin1(const QString &text)
{
  return text.toLatin1();
}

bool isWebAddress(const QString &text)
{
  const QUrl url(text, QUrl::StrictMode);
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// Text up to the first zero byte, without trailing "/".
QString addressText(const QByteArray &bytes)
{
  QString text = QString::fromUtf8(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
  while (text.endsWith(QLatin1Char('/')))
    text.chop(1);
  return text.trimmed();
}

// Whether a file is at least days old.
bool outdated(const QFileInfo &info, int days)
{
  // The product is formed in 64 bits because an int would overflow from 24856 days on. Thirty days
  // are 2592000 seconds. The callers test that the file exists first, as a missing one has no
  // valid time to compare.
  return info.lastModified().secsTo(QDateTime::currentDateTime()) >= qint64(days) * 86400;
}

} // namespace

QString MapDataDownloads::defaultMapServer()
{
  // Ends with "/" because downloadMapFile() appends the tile file name directly to the server
  // address.
  return QLatin1String(DownloadManager::DefaultTileServer) + QStringLiteral("/data/landscape/");
}

MapDataDownloads::MapDataDownloads(MapContents &owner)
  : QObject(&owner), contents(owner)
{
  // Done in the constructor, before this object can have a download of its own running in these
  // folders.
  const QString root = MapContents::getMapRootDirectory();
  for (const char *folder : {"/landscape", "/airspaces", "/points"})
    HttpClient::removeLeftovers(root + QLatin1String(folder));
}

MapDataDownloads::~MapDataDownloads() = default;

// ---------------------------------------------------------------------------
// Settings and checks

QString MapDataDownloads::openAipLink()
{
  const QString key = QStringLiteral("/OpenAip/Link");
  const QVariant stored = globalSettings->value(key);
  if (!stored.isValid())
    return QLatin1String(DefaultOpenAipLink);

  // The plain reading is tried first, so an address already converted is not descrambled again. If
  // neither reading yields a web address, the stored value stays untouched and the built-in link
  // is returned.
  const QByteArray bytes = stored.toByteArray();
  const QString plain = addressText(bytes);
  if (isWebAddress(plain))
    return plain;

  // Older versions kept the address scrambled; from now on it is kept plain.
  const QString unscrambled = addressText(descramble(bytes));
  if (isWebAddress(unscrambled)) {
    globalSettings->setValue(key, unscrambled);
    return unscrambled;
  }
  qWarning("MapDataDownloads: \"/OpenAip/Link\" holds no web address, the built-in one is used!");
  return QLatin1String(DefaultOpenAipLink);
}

void MapDataDownloads::storeDefaultOpenAipLink()
{
  const QString key = QStringLiteral("/OpenAip/Link");
  // Tests for presence and not for content, so a value already set is kept whatever it holds.
  if (!globalSettings->contains(key))
    globalSettings->setValue(key, QLatin1String(DefaultOpenAipLink));
}

// Returns the codes in lower case, without duplicates and in the order of the setting. "DE, at;xyz
// de" gives "de" and "at": "xyz" is logged and skipped, the second "de" is dropped. The strict
// form matters because the codes become part of file names and addresses.
QStringList MapDataDownloads::countryCodes(const QString &settingKey)
{
  static const QRegularExpression separators(QStringLiteral("[ ,;]"));
  static const QRegularExpression code(QStringLiteral("^[a-z]{2}$"));
  const QString value = globalSettings->value(settingKey, QString()).toString();
  QStringList codes;
  for (const QString &entry : value.split(separators, Qt::SkipEmptyParts)) {
    const QString lower = entry.toLower();
    if (!code.match(lower).hasMatch()) {
      qWarning("MapDataDownloads: %s: \"%s\" is no country code, ignored!", latin1(settingKey).constData(),
               latin1(entry).constData());
      continue;
    }
    if (!codes.contains(lower))
      codes.append(lower);
  }
  return codes;
}

// Compares cleaned absolute paths as text, so the file need not exist yet. "/maps/points/../x"
// becomes "/maps/x" and is outside of "/maps/points". The added "/" keeps "/maps/points2/a" from
// passing as well, and the folder itself does not count as inside.
bool MapDataDownloads::liesInside(const QString &path, const QString &folder)
{
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return target.startsWith(base + QLatin1Char('/')) && target.size() > base.size() + 1;
}

QString MapDataDownloads::tileFileFault(const QString &path, const QString &destination)
{
  // The name comes from the destination, since path may be a file under another name while it is
  // checked. "G_00123.tvr" gives the type 'G' and the number 123, and both go to tileFault() with
  // the opened file.
  static const QRegularExpression tileName(QStringLiteral("^([GTM])_(\\d{5})\\.tvr$"));
  const QRegularExpressionMatch name = tileName.match(QFileInfo(destination).fileName());
  if (!name.hasMatch())
    return translated("no tile file name");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return translated("cannot be read: %1").arg(file.errorString());
  return MapContents::tileFault(file, name.captured(2).toInt(), name.captured(1).at(0).toLatin1());
}

QString MapDataDownloads::openAipFileFault(const QString &path, const QString &container)
{
  OpenAip reader;
  QString format;
  QString root;
  // First of two passes: it settles cheaply whether this is an openAIP file of the wanted kind
  // before the whole document is parsed below.
  if (!reader.getRootElement(path, format, root))
    return translated("no openAIP file");
  // The name comes out of the downloaded file and can have any length, so only 40 characters of it
  // enter the message.
  if (root != container)
    return translated("an openAIP file of another kind (%1)").arg(root.left(40));

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return translated("cannot be read: %1").arg(file.errorString());
  // Well-formed to its end: a file cut short or with junk after a good
  // beginning fails here.
  QXmlStreamReader xml(&file);
  int containers = 0;
  int depth = 0;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    // The order of the conditions does the counting: depth rises at every start element,
    // containers only for direct children of the root. A second such child brings containers to 2
    // and is refused.
    if (token == QXmlStreamReader::StartElement && ++depth == 2 && ++containers > 1)
      return translated("more than one container");
    if (token == QXmlStreamReader::EndElement)
      --depth;
  }
  // atEnd() also becomes true after a parse error, so leaving the loop does not yet mean that the
  // document was complete.
  if (xml.hasError())
    return translated("not well-formed at line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
  return QString();
}

QString MapDataDownloads::welt2000FileFault(const QString &path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return translated("cannot be read: %1").arg(file.errorString());
  // Every line: a comment or a record with both coordinates in their columns.
  bool utf8 = false;
  int records = 0;
  for (int lineNo = 1; !file.atEnd(); ++lineNo) {
    QByteArray raw = file.readLine();
    // The loop has just seen that the file is not at its end, and even a blank line delivers its
    // line feed. An empty result therefore means a read error.
    if (raw.isEmpty())
      return translated("cannot be read: %1").arg(file.errorString());
    // A byte order mark on the first line selects UTF-8 for the whole file, otherwise Latin-1 is
    // used. It is removed so that it does not shift the columns of the first line.
    if (lineNo == 1 && raw.startsWith("\xEF\xBB\xBF")) {
      utf8 = true;
      raw.remove(0, 3);
    }
    while (raw.endsWith('\n') || raw.endsWith('\r'))
      raw.chop(1);
    if (raw.contains('\0'))
      return translated("line %1 holds a zero byte").arg(lineNo);
    QString line = utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
    if (Welt2000Line::isComment(line))
      continue;
    int latitude = 0;
    int longitude = 0;
    // The length is tested on the line as read, before prepare(), and the coordinates are parsed
    // only after prepare() has accepted it. Their values are not used further, only whether
    // parsing reports a fault.
    if (line.size() > Welt2000Line::MaxLength || !Welt2000Line::prepare(line) ||
        Welt2000Line::coordinate(line, true, latitude) != Welt2000Line::CoordinateFault::None ||
        Welt2000Line::coordinate(line, false, longitude) != Welt2000Line::CoordinateFault::None)
      return translated("line %1 is neither a record nor a comment").arg(lineNo);
    ++records;
  }
  // An empty file or one with nothing but comments passes the loop without a fault and would
  // otherwise replace a usable point file.
  if (records == 0)
    return translated("holds no record");
  return QString();
}

// ---------------------------------------------------------------------------
// Tiles

QString MapDataDownloads::tileServer() const
{
  // Read anew at each call, so a changed setting takes effect with the next tile.
  return globalSettings->value(QStringLiteral("/MapData/MapServer"), defaultMapServer()).toString();
}

bool MapDataDownloads::isTileServer(const QString &address)
{
  // The top-level domain "invalid" never names a host: the built-in address.
  const QUrl url(address, QUrl::StrictMode);
  // Compares whole labels of the host: "tiles.invalid" is refused, "invalid.org" is accepted.
  const QString host = url.host().toLower();
  return isWebAddress(address) && host != QLatin1String("invalid") && !host.endsWith(QLatin1String(".invalid"));
}

// Decides before a manager is created whether a tile may be asked for. The missing server is
// reported once per object, because this is asked for every missing tile.
bool MapDataDownloads::mayRequestTile(const QString &file)
{
  const QString server = tileServer();
  if (!isTileServer(server)) {
    if (!noTileServerSaid) {
      noTileServerSaid = true;
      const QString text = translated("No map tile server is set");
      const QString details =
        translated("No map tile server is set, missing map tiles are not downloaded. Enter the address of a tile "
                   "server as \"MapServer\" in the section [MapData] of %1.")
          .arg(QDir::toNativeSeparators(globalSettings->fileName()));
      qWarning("%s", latin1(details).constData());
      emit status(text, details);
    }
    return false;
  }
  // failedTiles holds full addresses, so server + file must be joined here exactly as
  // downloadMapFile() does it. With another server the same tile may be tried again.
  return !givenUpServers.contains(server) && !failedTiles.contains(server + file);
}

void MapDataDownloads::forgetFailedTiles()
{
  failedTiles.clear();
  givenUpServers.clear();
}

QString MapDataDownloads::rememberFailedTiles(DownloadManager *manager, bool networkError)
{
  // Tiles that were still waiting when the batch broke off are blocked like the failed ones, until
  // forgetFailedTiles() is called.
  for (const DownloadManager::Failure &failure : manager->failures() + manager->notTried())
    failedTiles.insert(failure.url);
  // A server that cannot be reached would fail again at every redraw.
  if (networkError && !manager->wasCanceled()) {
    // Blocks every tile of this server, not just those of the batch. A batch the user canceled
    // does not get here, as that says nothing about the server.
    givenUpServers.insert(tileServer());
    return translated("No more map tiles are asked for from this server until the map is reloaded or the tile "
                      "server is changed.");
  }
  return manager->failures().isEmpty() ? QString()
                                       : translated("The tiles that failed are not asked for again in this run.");
}

// ---------------------------------------------------------------------------
// Starting downloads

DownloadManager *MapDataDownloads::manager(DownloadManager *&slot,
                                           void (MapDataDownloads::*finished)(int, int),
                                           void (MapDataDownloads::*networkError)())
{
  // An existing manager is reused with its connections. Connecting it again would run the end
  // slots twice for one batch.
  if (slot)
    return slot;
  // The map contents own the manager as its parent. In the normal course dispose() deletes it
  // earlier, when its batch has ended.
  auto *created = new DownloadManager(&contents);
  connect(created, &DownloadManager::finished, this, finished);
  connect(created, &DownloadManager::networkError, this, networkError);
  connect(created, &DownloadManager::status, this, [this](const QString &text) { emit status(text, QString()); });
  slot = created;
  return created;
}

bool MapDataDownloads::isRunning() const
{
  for (const DownloadManager *m : {tiles, welt2000, openAipAirspaces, openAipPoints})
    if (m && m->isBusy())
      return true;
  return false;
}

// To be called after each change of a slot or a manager. The signal marks only changes of the
// overall state: if one of two running batches ends, isRunning() stays true and nothing is
// emitted.
void MapDataDownloads::updateRunning()
{
  const bool now = isRunning();
  if (now == running)
    return;
  running = now;
  emit runningChanged(now);
}

void MapDataDownloads::cancelDownloads()
{
  // The list holds copies of the pointers, so the loop is not disturbed if a slot is cleared
  // meanwhile. The slots are not cleared here but by the handlers for the end of a batch.
  for (DownloadManager *m : {tiles, welt2000, openAipAirspaces, openAipPoints})
    if (m)
      m->cancel();
}

// Deletion is deferred because this runs inside a slot called by the manager itself, and because
// the caller still reads the failures from its own copy of the pointer. The emptied slot makes the
// next request start a new batch.
void MapDataDownloads::dispose(DownloadManager *&slot)
{
  if (slot)
    slot->deleteLater();
  slot = nullptr;
}

void MapDataDownloads::request(DownloadManager *target, const QString &url, const QString &destination,
                               const QString &folder)
{
  // The last check before a download can write to the disk. It covers all four kinds, as each of
  // them goes through here.
  if (!liesInside(destination, folder)) {
    qWarning("MapDataDownloads: %s lies outside of %s, not downloaded!", latin1(destination).constData(),
             latin1(folder).constData());
    return;
  }
  target->downloadRequest(url, destination);
  updateRunning();
}

bool MapDataDownloads::downloadMapFile(const QString &file, const QString &directory)
{
  const QString key = QStringLiteral("/MapData/MapServer");
  const QString server = tileServer();
  // Puts the default address into the settings if the key was missing, even when the tile is then
  // refused.
  globalSettings->setValue(key, server);
  if (!mayRequestTile(file))
    return false;

  DownloadManager *target = manager(tiles, &MapDataDownloads::slotDownloadsFinished, &MapDataDownloads::slotNetworkError);
  // Set at each request, so it holds for a new manager and for a reused one alike.
  target->setContentCheck({MaxTileBytes, &MapDataDownloads::tileFileFault});

  request(target, server + file, QDir(directory).filePath(file), directory);
  return true;
}

void MapDataDownloads::downloadWelt2000()
{
  // The download goes to a ".new" file beside the one in use, which slotWelt2000DownloadFinished()
  // replaces only after the batch has ended. If a batch is already open, the ".new" file may be
  // its own and is left alone.
  const QString folder = MapContents::getMapRootDirectory() + QStringLiteral("/points");
  const QString destination = folder + QStringLiteral("/WELT2000.TXT.new");
  // A file left over from an earlier batch must not pass for this download.
  if (!welt2000 && QFile::exists(destination))
    QFile::remove(destination);

  DownloadManager *target =
    manager(welt2000, &MapDataDownloads::slotWelt2000DownloadFinished, &MapDataDownloads::slotNetworkError);
  target->setContentCheck(
    {MaxWelt2000Bytes, [](const QString &path, const QString &) { return welt2000FileFault(path); }});

  const QString fileKey = QStringLiteral("/Welt2000/FileName");
  const QString linkKey = QStringLiteral("/Welt2000/Link");
  const QString fileName = globalSettings->value(fileKey, QStringLiteral("WELT2000.TXT")).toString();
  const QString link = globalSettings->value(linkKey, QLatin1String(DefaultWelt2000Link)).toString();
  globalSettings->setValue(fileKey, fileName);
  globalSettings->setValue(linkKey, link);

  request(target, link + QLatin1Char('/') + fileName, destination, folder);
}

void MapDataDownloads::requestOpenAip(DownloadManager *&slot, const QString &countriesKey,
                                      const char *noCountries, const QString &folder, const QStringList &suffixes,
                                      bool airspaces)
{
  // This and the next check come before manager(), so no manager is created that would get no
  // request and stay in its slot. The second one catches a setting whose entries were all refused.
  if (globalSettings->value(countriesKey, QString()).toString().isEmpty()) {
    qWarning("%s", noCountries);
    return;
  }
  const QStringList countries = countryCodes(countriesKey);
  if (countries.isEmpty()) {
    qWarning("%s", noCountries);
    return;
  }

  DownloadManager *target =
    airspaces ? manager(slot, &MapDataDownloads::slotOpenAipAsDownloadsFinished,
                        &MapDataDownloads::slotOpenAipAsNetworkError)
              : manager(slot, &MapDataDownloads::slotOpenAipPoiDownloadsFinished,
                        &MapDataDownloads::slotOpenAipPoiNetworkError);
  target->setContentCheck({MaxOpenAipBytes, [](const QString &path, const QString &destination) {
                             // The expected container follows from the end of the destination
                             // name: "de_wpt.aip" must hold WAYPOINTS. A file that is valid
                             // openAIP but of another kind is thus refused under this name.
                             static const QList<QPair<QString, QString>> containers{
                               {QStringLiteral("_asp.aip"), QStringLiteral("AIRSPACES")},
                               {QStringLiteral("_wpt.aip"), QStringLiteral("WAYPOINTS")},
                               {QStringLiteral("_nav.aip"), QStringLiteral("NAVAIDS")},
                               {QStringLiteral("_hot.aip"), QStringLiteral("HOTSPOTS")}};
                             for (const auto &[suffix, container] : containers)
                               if (destination.endsWith(suffix))
                                 return openAipFileFault(path, container);
                             return translated("no openAIP file name");
                           }});

  const QString base = openAipLink() + QLatin1Char('/');
  // Two countries with three suffixes make six requests in the one batch, such as "de_wpt.aip" and
  // "at_hot.aip".
  for (const QString &country : countries)
    for (const QString &suffix : suffixes) {
      const QString file = country + suffix;
      request(target, base + file, folder + QLatin1Char('/') + file, folder);
    }
}

void MapDataDownloads::downloadOpenAipAirspaces()
{
  requestOpenAip(openAipAirspaces, QStringLiteral("/Airspace/Countries"),
                 "MapContents::slotDownloadOpenAipAirspaceFiles(): No countries defined!",
                 MapContents::getMapRootDirectory() + QStringLiteral("/airspaces"), {QStringLiteral("_asp.aip")},
                 true);
}

void MapDataDownloads::downloadOpenAipPoints()
{
  requestOpenAip(openAipPoints, QStringLiteral("/Points/Countries"),
                 "MapContents::slotDownloadOpenAipPointFiles(): No countries defined!",
                 MapContents::getMapRootDirectory() + QStringLiteral("/points"),
                 {QStringLiteral("_wpt.aip"), QStringLiteral("_nav.aip"), QStringLiteral("_hot.aip")}, false);
}

// ---------------------------------------------------------------------------
// Update checks

void MapDataDownloads::checkOpenAipPointUpdate()
{
  if (PointSource::stored() != PointSource::OpenAip)
    return;
  if (!globalSettings->value(QStringLiteral("/Points/EnableUpdates"), true).toBool())
    return;
  const QStringList countries = countryCodes(QStringLiteral("/Points/Countries"));
  if (countries.isEmpty()) {
    qCDebug(lcMapData, "MapContents::slotCheckOpenAipPointData4Update(): no countries defined!");
    return;
  }
  const int days = globalSettings->value(QStringLiteral("/Points/UpdatePeriod"), 30).toInt();
  const QString folder = MapContents::getMapRootDirectory() + QDir::separator() + QStringLiteral("points") +
                         QDir::separator();
  for (const QString &country : countries)
    for (const char *suffix : {"_hot.aip", "_nav.aip", "_wpt.aip"}) {
      const QFileInfo info(folder + country + QLatin1String(suffix));
      // A missing file does not start a download, only an existing one that has reached its age.
      // Checking stops at the first of these.
      if (info.exists() && outdated(info, days)) {
        // One download fetches all files of all countries.
        contents.slotDownloadOpenAipPointFiles(true);
        return;
      }
    }
}

void MapDataDownloads::checkOpenAipAirspaceUpdate()
{
  if (!globalSettings->value(QStringLiteral("/Airspace/EnableUpdates"), true).toBool())
    return;
  const QStringList countries = countryCodes(QStringLiteral("/Airspace/Countries"));
  if (countries.isEmpty()) {
    qCDebug(lcMapData, "MapContents::slotCheckOpenAipAsData4Update(): no countries defined!");
    return;
  }
  const int days = globalSettings->value(QStringLiteral("/Airspace/UpdatePeriod"), 30).toInt();
  for (const QString &country : countries) {
    const QString path = MapContents::getMapRootDirectory() + QDir::separator() + QStringLiteral("airspaces") +
                         QDir::separator() + country + QStringLiteral("_asp.aip");
    qCDebug(lcMapData) << "Check AS File" << path;
    const QFileInfo info(path);
    // One aged file is enough, since the download covers all configured countries.
    if (info.exists() && outdated(info, days)) {
      contents.slotDownloadOpenAipAirspaceFiles(true);
      return;
    }
  }
}

void MapDataDownloads::checkWelt2000Update()
{
  // The Welt2000 file is renewed only while it is the chosen point source;
  // checkOpenAipPointUpdate() has the matching test for openAIP.
  if (PointSource::stored() != PointSource::Welt2000)
    return;
  const int days = globalSettings->value(QStringLiteral("/Welt2000/UpdatePeriod"), 30).toInt();
  if (Welt2000().check4update(days))
    contents.slotDownloadWelt2000(true);
}

// ---------------------------------------------------------------------------
// End of a batch

namespace {

// The failures of a batch as lines of a message box, at most a dozen.
QString failureLines(const QList<DownloadManager::Failure> &failures)
{
  // With 15 failures, 12 lines are written, followed by "and 3 more".
  constexpr int Shown = 12;
  QString text;
  for (qsizetype i = 0; i < failures.size() && i < Shown; ++i) {
    const DownloadManager::Failure &failure = failures.at(i);
    // Names and reasons are escaped because the text is shown as HTML. The two-argument form of
    // arg() replaces both places in one pass, so a "%2" inside a file name is left as it is.
    text += QStringLiteral("<br><b>%1</b>: %2")
              .arg((failure.file.isEmpty() ? HttpClient::loggable(failure.url) : failure.file).toHtmlEscaped(),
                   failure.reason.toHtmlEscaped());
  }
  if (failures.size() > Shown)
    text += QStringLiteral("<br>") + translated("and %1 more").arg(failures.size() - Shown).toHtmlEscaped();
  return text;
}

} // namespace

void MapDataDownloads::showFinished(const QString &title, DownloadManager *ended, int requests, int errors,
                                    const QString &extra)
{
  if (errors == 0)
    return; // "Downloads finished" is in the status bar
  QString text = translated("%1 download(s) with %2 error(s) done.").arg(requests).arg(errors).toHtmlEscaped();
  text += QStringLiteral("<br>") + failureLines(ended->failures());
  if (!extra.isEmpty())
    text += QStringLiteral("<br><br>") + extra.toHtmlEscaped();
  UserInteraction::warning(UserInteraction::parentWindow(), title, text);
}

void MapDataDownloads::showNetworkError(DownloadManager *ended, const QString &extra)
{
  if (ended->wasCanceled()) {
    emit status(translated("Downloads canceled"), QString());
    return;
  }
  // Escaped before the line feed is replaced; in the other order the "<br>" itself would be
  // escaped and appear as text.
  QString text = translated("Network error occurred.\nAll downloads are canceled!")
                   .toHtmlEscaped()
                   .replace(QLatin1Char('\n'), QLatin1String("<br>"));
  text += QStringLiteral("<br>") + failureLines(ended->failures());
  QStringList notTried;
  for (const DownloadManager::Failure &failure : ended->notTried())
    notTried.append(failure.file);
  if (!notTried.isEmpty()) {
    // Twelve names and an ellipsis are kept, so a large broken batch does not blow up the message
    // box.
    if (notTried.size() > 12)
      notTried = notTried.mid(0, 12) << QStringLiteral("…");
    text += QStringLiteral("<br><br>") + translated("Not tried: %1").arg(notTried.join(QStringLiteral(", "))).toHtmlEscaped();
  }
  if (!extra.isEmpty())
    text += QStringLiteral("<br><br>") + extra.toHtmlEscaped();
  UserInteraction::warning(UserInteraction::parentWindow(), translated("Network Error"), text);
}

void MapDataDownloads::slotDownloadsFinished(int requests, int errors)
{
  DownloadManager *ended = tiles;
  if (!ended)
    return;
  // The failures must be recorded before contentsChanged() is emitted, since a redraw would
  // otherwise ask for the same tiles again. The slot must also be empty by then, so that new
  // requests get a fresh manager and not the ended one.
  const QString note = rememberFailedTiles(ended, false);
  dispose(tiles);
  updateRunning();
  emit contents.contentsChanged();
  showFinished(translated("Downloads finished"), ended, requests, errors, note);
}

void MapDataDownloads::slotNetworkError()
{
  // The tile and the Welt2000 managers share this end.
  auto *ended = qobject_cast<DownloadManager *>(sender());
  if (!ended)
    return;
  QString extra;
  if (ended == welt2000) {
    dispose(welt2000);
  } else {
    extra = rememberFailedTiles(ended, true);
    dispose(tiles);
  }
  updateRunning();
  showNetworkError(ended, extra);
}

void MapDataDownloads::slotOpenAipAsDownloadsFinished(int requests, int errors)
{
  DownloadManager *ended = openAipAirspaces;
  dispose(openAipAirspaces);
  updateRunning();
  // Reloaded even if some files failed, as the others of the batch may have arrived. It comes
  // before the message, and airspacesDownloaded() is emitted last, with or without errors.
  contents.slotReloadAirspaceData();
  if (ended)
    showFinished(translated("openAIP Airspace Downloads finished"), ended, requests, errors);
  emit contents.airspacesDownloaded();
}

void MapDataDownloads::slotOpenAipAsNetworkError()
{
  // The pointer is copied before dispose() sets the slot to null; the object itself stays valid
  // until control returns to the event loop.
  DownloadManager *ended = openAipAirspaces;
  dispose(openAipAirspaces);
  updateRunning();
  if (ended)
    showNetworkError(ended);
}

void MapDataDownloads::slotOpenAipPoiDownloadsFinished(int requests, int errors)
{
  DownloadManager *ended = openAipPoints;
  dispose(openAipPoints);
  updateRunning();
  // Follows the same order as the airspace slot: clear the slot, reload, report, then announce the
  // end.
  contents.slotReloadPointData();
  if (ended)
    showFinished(translated("openAIP Point Data Downloads finished"), ended, requests, errors);
  emit contents.pointsDownloaded();
}

void MapDataDownloads::slotOpenAipPoiNetworkError()
{
  DownloadManager *ended = openAipPoints;
  dispose(openAipPoints);
  updateRunning();
  if (ended)
    showNetworkError(ended);
}

// Reports the batch, then compares the new file with the old one, replaces it and reloads the
// points only if the content differs. Without a ".new" file the old one simply stays in use.
void MapDataDownloads::slotWelt2000DownloadFinished(int requests, int errors)
{
  qCDebug(lcMapData) << "MapContents::slotWelt2000DownloadFinished():" << requests << errors;
  DownloadManager *ended = welt2000;
  dispose(welt2000);
  updateRunning();
  if (ended)
    showFinished(translated("Welt2000 Download finished"), ended, requests, errors);

  const QString oldPath = MapContents::getMapRootDirectory() + QStringLiteral("/points/WELT2000.TXT");
  const QString newPath = oldPath + QStringLiteral(".new");
  if (!QFile::exists(newPath))
    return;

  // The whole file decides, byte by byte.
  bool changed = true;
  QFile oldFile(oldPath);
  QFile newFile(newPath);
  // A missing old file, a different size or a failed opening leaves changed at true, so in doubt
  // the points are reloaded.
  if (oldFile.exists() && oldFile.size() == newFile.size() && oldFile.open(QIODevice::ReadOnly) &&
      newFile.open(QIODevice::ReadOnly)) {
    changed = false;
    while (!changed && !oldFile.atEnd()) {
      // Reads blocks of 65536 bytes, so the files are not held in memory whole: 150000 bytes take
      // two full blocks and one of 18928.
      const QByteArray a = oldFile.read(1 << 16);
      const QByteArray b = newFile.read(1 << 16);
      // Two empty blocks compare as equal, so without the error test a failing read could keep the
      // loop running before the end of the file. An error counts as changed.
      changed = a != b || (a.isEmpty() && oldFile.error() != QFileDevice::NoError);
    }
  }
  // Closed before the replacement because some platforms refuse to replace a file that is still
  // open.
  oldFile.close();
  newFile.close();

  // Replaced even when unchanged: its age tells the update check when to ask again.
  QString error;
  if (!replaceFile(newPath, oldPath, &error)) {
    qWarning("MapContents::slotWelt2000DownloadFinished(): cannot replace %s: %s, the old file is kept!",
             latin1(oldPath).constData(), latin1(error).constData());
    // Removed so that a later call does not find it and take it for a new download.
    QFile::remove(newPath);
    return;
  }
  if (changed)
    contents.slotReloadPointData();
  else
    qCDebug(lcMapData, "MapContents::slotWelt2000DownloadFinished(): no difference between old and new");
}
