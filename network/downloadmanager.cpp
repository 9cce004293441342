/*
 * Works through a queue of downloads with a single client. A request is refused, started or
 * queued; the client's finished signal leads to finishOne(), which records the result and, after a
 * pause, lets startNext() take the next entry. downloadRunning stays true during that pause, so
 * new requests join the queue instead of starting beside it. The mutex guards the queue and the
 * counters and is released before signals are emitted and before calls to methods that lock it
 * again.
 */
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
  // One value for all managers; a change takes effect at the next pause.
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
  // Shifting by 20 rounds down: 26214399 bytes give 24 and fall below MinimumFreeSpace, one byte
  // more gives 25 and passes.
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
  // Reads requests without locking, so the caller must hold the mutex.
  const QString name = QFileInfo(destination).fileName();
  // A longer batch also shows how far it has come.
  if (requests > 1)
    return tr("downloading %1 (%2 of %3)").arg(name).arg(n).arg(requests);
  return tr("downloading %1").arg(name);
}

QList<DownloadManager::Failure> DownloadManager::failures() const
{
  QMutexLocker lock(&mutex);
  return failed;
}

QList<DownloadManager::Failure> DownloadManager::notTried() const
{
  QMutexLocker lock(&mutex);
  return dropped;
}

bool DownloadManager::isBusy() const
{
  QMutexLocker lock(&mutex);
  return downloadRunning || endScheduled;
}

bool DownloadManager::downloadRequest(const QString &url, const QString &destination)
{
  QMutexLocker lock(&mutex);

  // Silent refusals: they count neither as requests nor as errors, unlike those that go through
  // refuseFailed().
  if (url.isEmpty() || urlSet.contains(url) || destination.isEmpty() || blackList.contains(url) ||
      failedUrls.contains(url))
    return false;

  if (url.contains(QLatin1String(DefaultTileServer)) && downloadedList.contains(url)) {
    qWarning("DownloadManager(%d): %s already downloaded. Request is rejected!", __LINE__, logged(url).constData());
    return false;
  }

  const QString folder = QFileInfo(destination).absolutePath();
  if (getFreeUserSpace(folder) < MinimumFreeSpace) {
    qWarning("DownloadManager(%d): Free space on %s less than %lfMB!", __LINE__, folder.toLatin1().constData(),
             MinimumFreeSpace);
    // refuseFailed() takes the same mutex, which is not recursive, so holding it here would
    // deadlock.
    lock.unlock();
    refuseFailed(url, destination, tr("less than %1 MB free in %2").arg(MinimumFreeSpace).arg(folder));
    return false;
  }

  const bool startNow = !downloadRunning;
  if (startNow) {
    // The request enters the queue only after the client has accepted it, so a failed start leaves
    // no entry behind.
    if (!client->downloadFile(url, destination)) {
      qWarning("DownloadManager(%d): Download of '%s' failed!", __LINE__, logged(url).constData());
      lock.unlock();
      refuseFailed(url, destination, client->failureReason());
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

void DownloadManager::refuseFailed(const QString &url, const QString &destination, const QString &reason)
{
  QMutexLocker lock(&mutex);
  ++requests;
  ++errors;
  failed.append({url, QFileInfo(destination).fileName(), reason});
  failedUrls.insert(url);
  // A running batch reports these counts at its own end, and one scheduled end serves several
  // refusals: three in a row on a new idle manager give one finished(3, 3).
  if (downloadRunning || endScheduled)
    return;
  endScheduled = true;
  QTimer::singleShot(0, this, &DownloadManager::endIfIdle);
}

void DownloadManager::endIfIdle()
{
  QMutexLocker lock(&mutex);
  endScheduled = false;
  if (downloadRunning || !queue.isEmpty())
    return; // the batch under way ends it
  const int requestCount = requests;
  const int errorCount = errors;
  lock.unlock();
  emit status(tr("Downloads finished"));
  emit finished(requestCount, errorCount);
}

void DownloadManager::cancel()
{
  QMutexLocker lock(&mutex);
  if (!downloadRunning)
    return;
  canceled = true;
  if (client->isDownloading()) {
    // The client's signal comes back into finishOne(), which needs the mutex.
    lock.unlock();
    client->cancel(); // ends through slotFinished
    return;
  }
  // Between two downloads.
  const QString url = queue.isEmpty() ? QString() : queue.first().first;
  lock.unlock();
  // The entry that was next to start is recorded as canceled, the rest as not tried.
  finishOne(url, QNetworkReply::OperationCanceledError, HttpClient::tr("canceled"));
}

void DownloadManager::slotFinished(const QString &url, QNetworkReply::NetworkError code)
{
  finishOne(url, code, client->failureReason());
}

void DownloadManager::finishOne(const QString &url, QNetworkReply::NetworkError code, const QString &reason)
{
  QMutexLocker lock(&mutex);
  QString file;
  // The failure lists show the file name, which is looked up in the queue; it stays empty if the
  // URL is not queued.
  for (const auto &[queuedUrl, destination] : std::as_const(queue))
    if (queuedUrl == url) {
      file = QFileInfo(destination).fileName();
      break;
    }

  switch (code) {
  case QNetworkReply::ContentNotFoundError:
    ++errors;
    // Shared by all managers, so none of them asks for this URL again during the run.
    blackList.insert(url);
    failed.append({url, file, reason});
    qWarning("DownloadManager(%d): URL %s put into black list due to ERROR %d!", __LINE__, logged(url).constData(),
             int(code));
    break;
  case QNetworkReply::NoError:
    downloadedList.insert(url);
    break;
  case QNetworkReply::UnknownContentError:
    // The client kept the old file; the next request may fare better.
    ++errors;
    failed.append({url, file, reason});
    // Only this manager gives up on the URL; the queue goes on below.
    failedUrls.insert(url);
    qWarning("DownloadManager(%d): %s was not stored!", __LINE__, logged(url).constData());
    break;
  // Any other code ends the whole batch: with four entries queued, the current one goes to failed,
  // the other three to dropped, and networkError() is emitted instead of finished().
  default:
    ++errors;
    failed.append({url, file, reason});
    failedUrls.insert(url);
    qWarning("DownloadManager(%d): Network problem occurred, canceling of all downloads!", __LINE__);
    for (const auto &[queuedUrl, destination] : std::as_const(queue))
      if (queuedUrl != url)
        dropped.append({queuedUrl, QFileInfo(destination).fileName(), tr("not tried")});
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
  // cancel() may have emptied the queue during the pause.
  if (queue.isEmpty() || !downloadRunning)
    return;
  // A copy, because finishOne() gets url by reference and clears the queue while still running.
  const auto [url, destination] = queue.first();

  const QString folder = QFileInfo(destination).absolutePath();
  if (getFreeUserSpace(folder) < MinimumFreeSpace) {
    qWarning("DownloadManager(%d): Free space on %s less than %lfMB!", __LINE__, folder.toLatin1().constData(),
             MinimumFreeSpace);
    lock.unlock();
    // Low space at this point stops the batch, since this code takes the default branch of
    // finishOne(). In downloadRequest() it refuses just the one request.
    finishOne(url, QNetworkReply::OperationCanceledError,
              tr("less than %1 MB free in %2").arg(MinimumFreeSpace).arg(folder));
    return;
  }
  if (!client->downloadFile(url, destination)) {
    qWarning("DownloadManager(%d): Download of '%s' failed!", __LINE__, logged(url).constData());
    lock.unlock();
    finishOne(url, QNetworkReply::OperationCanceledError, client->failureReason());
    return;
  }
  ++started;
  const QString text = downloadingText(destination, started);
  lock.unlock();
  emit status(text);
}
