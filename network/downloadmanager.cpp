#include "network/downloadmanager.h"

#include "platform/freespaceprobe.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimer>

QSet<QString> DownloadManager::blackList;
QSet<QString> DownloadManager::downloadedList;

namespace {

int &pauseInterval()
{
  static int interval = 1000;
  return interval;
}

QByteArray logged(const QString &url)
{
  return HttpClient::loggable(url).toLatin1();
}

} // namespace

double getFreeUserSpace(const QString &path)
{
  const std::optional<qint64> bytes = FreeSpaceProbe::availableBytes(path);
  if (!bytes) {
    qWarning("DownloadManager(%d): Free space check failed for %s!", __LINE__, path.toLatin1().constData());
    return 0.0;
  }
  return double(*bytes >> 20);
}

DownloadManager::DownloadManager(QObject *parent)
  : QObject(parent)
{
  client = new HttpClient(this, false);
  connect(client, &HttpClient::finished, this, &DownloadManager::slotFinished);
}

DownloadManager::~DownloadManager() = default;

void DownloadManager::setPause(int milliseconds)
{
  pauseInterval() = qMax(0, milliseconds);
}

int DownloadManager::pause()
{
  return pauseInterval();
}

void DownloadManager::setContentCheck(const HttpClient::ContentCheck &check)
{
  client->setContentCheck(check);
}

QString DownloadManager::downloadingText(const QString &destination, int n) const
{
  const QString name = QFileInfo(destination).fileName();
  // A longer batch also shows how far it has come.
  if (requests > 1)
    return tr("downloading %1 (%2 of %3)").arg(name).arg(n).arg(requests);
  return tr("downloading %1").arg(name);
}

bool DownloadManager::downloadRequest(const QString &url, const QString &destination)
{
  QMutexLocker lock(&mutex);

  if (url.isEmpty() || urlSet.contains(url) || destination.isEmpty() || blackList.contains(url))
    return false;

  if (url.contains(QLatin1String(DefaultTileServer)) && downloadedList.contains(url)) {
    qWarning("DownloadManager(%d): %s already downloaded. Request is rejected!", __LINE__, logged(url).constData());
    return false;
  }

  const QString folder = QFileInfo(destination).absolutePath();
  if (getFreeUserSpace(folder) < MinimumFreeSpace) {
    qWarning("DownloadManager(%d): Free space on %s less than %lfMB!", __LINE__, folder.toLatin1().constData(),
             MinimumFreeSpace);
    return false;
  }

  const bool startNow = !downloadRunning;
  if (startNow) {
    if (!client->downloadFile(url, destination)) {
      qWarning("DownloadManager(%d): Download of '%s' failed!", __LINE__, logged(url).constData());
      return false;
    }
    downloadRunning = true;
    started = 1;
  }

  urlSet.insert(url);
  queue.append({url, destination});
  ++requests;
  const QString text = startNow ? downloadingText(destination, started) : QString();
  lock.unlock();

  if (startNow)
    emit status(text);
  return true;
}

void DownloadManager::slotFinished(const QString &url, QNetworkReply::NetworkError code)
{
  QMutexLocker lock(&mutex);

  switch (code) {
  case QNetworkReply::ContentNotFoundError:
    ++errors;
    blackList.insert(url);
    qWarning("DownloadManager(%d): URL %s put into black list due to ERROR %d!", __LINE__, logged(url).constData(),
             int(code));
    break;
  case QNetworkReply::NoError:
    downloadedList.insert(url);
    break;
  case QNetworkReply::UnknownContentError:
    // The client kept the old file; the next request may fare better.
    ++errors;
    qWarning("DownloadManager(%d): %s was not stored!", __LINE__, logged(url).constData());
    break;
  default:
    ++errors;
    qWarning("DownloadManager(%d): Network problem occurred, canceling of all downloads!", __LINE__);
    queue.clear();
    urlSet.clear();
    downloadRunning = false;
    lock.unlock();
    emit networkError();
    return;
  }

  if (!queue.isEmpty())
    queue.removeFirst();
  urlSet.remove(url);

  if (queue.isEmpty()) {
    downloadRunning = false;
    const int requestCount = requests;
    const int errorCount = errors;
    lock.unlock();
    emit status(tr("Downloads finished"));
    emit finished(requestCount, errorCount);
    return;
  }
  lock.unlock();

  // Not a sleep: the program goes on while it waits, and requests made
  // meanwhile join the queue.
  QTimer::singleShot(pauseInterval(), this, &DownloadManager::startNext);
}

void DownloadManager::startNext()
{
  QMutexLocker lock(&mutex);
  if (queue.isEmpty())
    return;
  const auto [url, destination] = queue.first();

  const QString folder = QFileInfo(destination).absolutePath();
  if (getFreeUserSpace(folder) < MinimumFreeSpace) {
    qWarning("DownloadManager(%d): Free space on %s less than %lfMB!", __LINE__, folder.toLatin1().constData(),
             MinimumFreeSpace);
    lock.unlock();
    slotFinished(url, QNetworkReply::OperationCanceledError);
    return;
  }
  if (!client->downloadFile(url, destination)) {
    qWarning("DownloadManager(%d): Download of '%s' failed!", __LINE__, logged(url).constData());
    lock.unlock();
    slotFinished(url, QNetworkReply::OperationCanceledError);
    return;
  }
  ++started;
  const QString text = downloadingText(destination, started);
  lock.unlock();
  emit status(text);
}
