#include "mapdata/mapdatadownloads.h"

#include "base/descramble.h"
#include "base/globalsettings.h"
#include "base/userinteraction.h"
#include "mapdata/mapcontents.h"
#include "mapdata/openaip.h"
#include "mapdata/welt2000.h"
#include "network/downloadmanager.h"
#include "platform/filereplace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The texts of the map contents keep their translation context.
QString translated(const char *text)
{
  return QCoreApplication::translate("MapContents", text);
}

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
  return info.lastModified().secsTo(QDateTime::currentDateTime()) >= qint64(days) * 86400;
}

// Seconds of a Welt2000 coordinate field, digits only.
bool digits(QByteArrayView text)
{
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

QString MapDataDownloads::defaultMapServer()
{
  return QLatin1String(DownloadManager::DefaultTileServer) + QStringLiteral("/data/landscape/");
}

MapDataDownloads::MapDataDownloads(MapContents &owner)
  : QObject(&owner), contents(owner)
{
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
  if (!globalSettings->contains(key))
    globalSettings->setValue(key, QLatin1String(DefaultOpenAipLink));
}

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

bool MapDataDownloads::liesInside(const QString &path, const QString &folder)
{
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return target.startsWith(base + QLatin1Char('/')) && target.size() > base.size() + 1;
}

bool MapDataDownloads::isTileFile(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && MapContents::hasTileMagic(file);
}

bool MapDataDownloads::isOpenAipFile(const QString &path, const QString &container)
{
  OpenAip reader;
  QString format;
  QString root;
  return reader.getRootElement(path, format, root) && root == container;
}

bool MapDataDownloads::isWelt2000File(const QString &path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  // The first record decides: fixed columns with the latitude at 45 and the
  // longitude at 52. Comment lines begin with '#', '$', a tab or a blank.
  for (int lines = 0; lines < 1000 && !file.atEnd(); ++lines) {
    QByteArray line = file.readLine(4096);
    if (lines == 0 && line.startsWith("\xEF\xBB\xBF"))
      line.remove(0, 3);
    while (line.endsWith('\n') || line.endsWith('\r'))
      line.chop(1);
    if (line.contains('\0'))
      return false;
    if (line.isEmpty() || line.at(0) == '#' || line.at(0) == '$' || line.at(0) == '\t' || line.at(0) == ' ')
      continue;
    const QByteArray upper = line.toUpper();
    return upper.size() >= 62 && (upper.at(45) == 'N' || upper.at(45) == 'S') && digits(upper.mid(46, 6)) &&
           (upper.at(52) == 'E' || upper.at(52) == 'W') && digits(upper.mid(53, 7));
  }
  return false;
}

// ---------------------------------------------------------------------------
// Starting downloads

DownloadManager *MapDataDownloads::manager(DownloadManager *&slot,
                                           void (MapDataDownloads::*finished)(int, int),
                                           void (MapDataDownloads::*networkError)())
{
  if (slot)
    return slot;
  auto *created = new DownloadManager(&contents);
  connect(created, &DownloadManager::finished, this, finished);
  connect(created, &DownloadManager::networkError, this, networkError);
  connect(created, &DownloadManager::status, this, &MapDataDownloads::status);
  slot = created;
  return created;
}

void MapDataDownloads::dispose(DownloadManager *&slot)
{
  if (slot)
    slot->deleteLater();
  slot = nullptr;
}

void MapDataDownloads::request(DownloadManager *target, const QString &url, const QString &destination,
                               const QString &folder)
{
  if (!liesInside(destination, folder)) {
    qWarning("MapDataDownloads: %s lies outside of %s, not downloaded!", latin1(destination).constData(),
             latin1(folder).constData());
    return;
  }
  target->downloadRequest(url, destination);
}

bool MapDataDownloads::downloadMapFile(const QString &file, const QString &directory)
{
  DownloadManager *target = manager(tiles, &MapDataDownloads::slotDownloadsFinished, &MapDataDownloads::slotNetworkError);
  target->setContentCheck({MaxTileBytes, [](const QString &path, const QString &) { return isTileFile(path); }});

  const QString key = QStringLiteral("/MapData/MapServer");
  const QString server = globalSettings->value(key, defaultMapServer()).toString();
  globalSettings->setValue(key, server);

  request(target, server + file, QDir(directory).filePath(file), directory);
  return true;
}

void MapDataDownloads::downloadWelt2000()
{
  const QString folder = MapContents::getMapRootDirectory() + QStringLiteral("/points");
  const QString destination = folder + QStringLiteral("/WELT2000.TXT.new");
  // A file left over from an earlier batch must not pass for this download.
  if (!welt2000 && QFile::exists(destination))
    QFile::remove(destination);

  DownloadManager *target =
    manager(welt2000, &MapDataDownloads::slotWelt2000DownloadFinished, &MapDataDownloads::slotNetworkError);
  target->setContentCheck({MaxWelt2000Bytes, [](const QString &path, const QString &) { return isWelt2000File(path); }});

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
                             static const QList<QPair<QString, QString>> containers{
                               {QStringLiteral("_asp.aip"), QStringLiteral("AIRSPACES")},
                               {QStringLiteral("_wpt.aip"), QStringLiteral("WAYPOINTS")},
                               {QStringLiteral("_nav.aip"), QStringLiteral("NAVAIDS")},
                               {QStringLiteral("_hot.aip"), QStringLiteral("HOTSPOTS")}};
                             for (const auto &[suffix, container] : containers)
                               if (destination.endsWith(suffix))
                                 return isOpenAipFile(path, container);
                             return false;
                           }});

  const QString base = openAipLink() + QLatin1Char('/');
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
  if (globalSettings->value(QStringLiteral("/Points/Source"), 0).toInt() != 0)
    return;
  if (!globalSettings->value(QStringLiteral("/Points/EnableUpdates"), true).toBool())
    return;
  const QStringList countries = countryCodes(QStringLiteral("/Points/Countries"));
  if (countries.isEmpty()) {
    qDebug("MapContents::slotCheckOpenAipPointData4Update(): no countries defined!");
    return;
  }
  const int days = globalSettings->value(QStringLiteral("/Points/UpdatePeriod"), 30).toInt();
  const QString folder = MapContents::getMapRootDirectory() + QDir::separator() + QStringLiteral("points") +
                         QDir::separator();
  for (const QString &country : countries)
    for (const char *suffix : {"_hot.aip", "_nav.aip", "_wpt.aip"}) {
      const QFileInfo info(folder + country + QLatin1String(suffix));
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
    qDebug("MapContents::slotCheckOpenAipAsData4Update(): no countries defined!");
    return;
  }
  const int days = globalSettings->value(QStringLiteral("/Airspace/UpdatePeriod"), 30).toInt();
  for (const QString &country : countries) {
    const QString path = MapContents::getMapRootDirectory() + QDir::separator() + QStringLiteral("airspaces") +
                         QDir::separator() + country + QStringLiteral("_asp.aip");
    qDebug() << "Check AS File" << path;
    const QFileInfo info(path);
    if (info.exists() && outdated(info, days)) {
      contents.slotDownloadOpenAipAirspaceFiles(true);
      return;
    }
  }
}

void MapDataDownloads::checkWelt2000Update()
{
  if (globalSettings->value(QStringLiteral("/Points/Source"), 0).toInt() != 1)
    return;
  const int days = globalSettings->value(QStringLiteral("/Welt2000/UpdatePeriod"), 30).toInt();
  if (Welt2000().check4update(days))
    contents.slotDownloadWelt2000(true);
}

// ---------------------------------------------------------------------------
// End of a batch

void MapDataDownloads::showFinished(const QString &title, int requests, int errors)
{
  UserInteraction::warning(UserInteraction::parentWindow(), title,
                           translated("%1 download(s) with %2 error(s) done.").arg(requests).arg(errors));
}

void MapDataDownloads::showNetworkError()
{
  UserInteraction::warning(UserInteraction::parentWindow(), translated("Network Error"),
                           translated("Network error occurred.\nAll downloads are canceled!")
                             .toHtmlEscaped()
                             .replace(QLatin1Char('\n'), QLatin1String("<br>")));
}

void MapDataDownloads::slotDownloadsFinished(int requests, int errors)
{
  dispose(tiles);
  emit contents.contentsChanged();
  if (errors != 0)
    showFinished(translated("Downloads finished"), requests, errors);
}

void MapDataDownloads::slotNetworkError()
{
  // The tile and the Welt2000 managers share this end.
  if (sender() == welt2000)
    dispose(welt2000);
  else
    dispose(tiles);
  showNetworkError();
}

void MapDataDownloads::slotOpenAipAsDownloadsFinished(int requests, int errors)
{
  dispose(openAipAirspaces);
  contents.slotReloadAirspaceData();
  if (errors != 0)
    showFinished(translated("openAIP Airspace Downloads finished"), requests, errors);
  emit contents.airspacesDownloaded();
}

void MapDataDownloads::slotOpenAipAsNetworkError()
{
  dispose(openAipAirspaces);
  showNetworkError();
}

void MapDataDownloads::slotOpenAipPoiDownloadsFinished(int requests, int errors)
{
  dispose(openAipPoints);
  contents.slotReloadPointData();
  if (errors != 0)
    showFinished(translated("openAIP Point Data Downloads finished"), requests, errors);
  emit contents.pointsDownloaded();
}

void MapDataDownloads::slotOpenAipPoiNetworkError()
{
  dispose(openAipPoints);
  showNetworkError();
}

void MapDataDownloads::slotWelt2000DownloadFinished(int requests, int errors)
{
  qDebug() << "MapContents::slotWelt2000DownloadFinished():" << requests << errors;
  dispose(welt2000);

  const QString oldPath = MapContents::getMapRootDirectory() + QStringLiteral("/points/WELT2000.TXT");
  const QString newPath = oldPath + QStringLiteral(".new");
  if (!QFile::exists(newPath))
    return;

  // The whole file decides, byte by byte.
  bool changed = true;
  QFile oldFile(oldPath);
  QFile newFile(newPath);
  if (oldFile.exists() && oldFile.size() == newFile.size() && oldFile.open(QIODevice::ReadOnly) &&
      newFile.open(QIODevice::ReadOnly)) {
    changed = false;
    while (!changed && !oldFile.atEnd()) {
      const QByteArray a = oldFile.read(1 << 16);
      const QByteArray b = newFile.read(1 << 16);
      changed = a != b || (a.isEmpty() && oldFile.error() != QFileDevice::NoError);
    }
  }
  oldFile.close();
  newFile.close();

  // Replaced even when unchanged: its age tells the update check when to ask again.
  QString error;
  if (!replaceFile(newPath, oldPath, &error)) {
    qWarning("MapContents::slotWelt2000DownloadFinished(): cannot replace %s: %s, the old file is kept!",
             latin1(oldPath).constData(), latin1(error).constData());
    QFile::remove(newPath);
    return;
  }
  if (changed)
    contents.slotReloadPointData();
  else
    qDebug("MapContents::slotWelt2000DownloadFinished(): no difference between old and new");
}
