#pragma once

#include "network/httpclient.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

// Runs a series of download requests (URL, destination) one after the other
// over one HttpClient. Refuses requests already queued, URLs that the server
// did not have earlier in this run (in any manager), tiles of the default
// tile server fetched once already in this run, and destinations on a volume
// with less than 25 MB free. When the queue has run empty it reports the
// number of requests and of errors; a network failure drops the queue.
//
// A file that arrived but was not taken (see HttpClient) counts as an error
// and the queue goes on; so do requests refused for lack of space or because
// they could not be started, which also end a batch that was not under way.
// Every failure is kept with its reason for the message at the end, and a
// URL that failed is not fetched again by the same manager.
class DownloadManager : public QObject
{
  Q_OBJECT

public:
  // The base address (scheme and host) of the default map-tile server; its
  // files are fetched at most once per run. No public server holds tiles of
  // our format: the address only names the place where one is expected.
  static constexpr char DefaultTileServer[] = "https://maps.tevra.invalid";

  static constexpr double MinimumFreeSpace = 25.0; // MB

  explicit DownloadManager(QObject *parent = nullptr);
  ~DownloadManager() override;

  // One download that failed or could not start: its file name (of the
  // destination) and why, free of secrets.
  struct Failure
  {
    QString url;
    QString file;
    QString reason;
  };

  // Accepts (true) or refuses (false) a request. The first accepted request
  // of an idle manager starts at once; later ones wait.
  bool downloadRequest(const QString &url, const QString &destination);

  // Ends the batch: the download under way is stopped and the queue dropped
  // (networkError() follows, wasCanceled() is true).
  void cancel();
  bool wasCanceled() const { return canceled; }

  // What failed in this batch, in order; after networkError() the requests
  // that were dropped without being tried.
  QList<Failure> failures() const;
  QList<Failure> notTried() const;

  // A download under way or waiting, or the end of the batch still to come.
  bool isBusy() const;

  // Applies to every download of this manager.
  void setContentCheck(const HttpClient::ContentCheck &check);

  // The client, for its time-out and its signals.
  HttpClient *httpClient() const { return client; }

  // Pause between the end of one download and the start of the next (1000
  // ms); taken by a timer, so the program goes on meanwhile.
  static void setPause(int milliseconds);
  static int pause();

signals:
  void status(const QString &text);
  void finished(int requests, int errors);
  void networkError();
  void welt2000Downloaded();
  void airspaceDownloaded();

private slots:
  void slotFinished(const QString &url, QNetworkReply::NetworkError code);

private:
  void startNext();
  // The end of one download with its code and the reason of a failure.
  void finishOne(const QString &url, QNetworkReply::NetworkError code, const QString &reason);
  // A request that failed before it started; with nothing under way the
  // batch ends after it (at the next turn of the event loop, so requests
  // made together end together).
  void refuseFailed(const QString &url, const QString &destination, const QString &reason);
  void endIfIdle();
  // The status text of a download that starts as the n-th of the batch.
  QString downloadingText(const QString &destination, int n) const;

  HttpClient *client = nullptr; // Qt child
  bool downloadRunning = false;
  QSet<QString> urlSet;
  QList<QPair<QString, QString>> queue; // the first pair is under way
  mutable QMutex mutex;                 // never held while a signal goes out
  int requests = 0;
  int errors = 0;
  int started = 0;
  QList<Failure> failed;
  QSet<QString> failedUrls;
  QList<Failure> dropped;
  bool canceled = false;
  bool endScheduled = false;

  static QSet<QString> blackList;
  static QSet<QString> downloadedList;
};

// The space available to the calling user on the volume of a folder, in
// whole megabytes; 0 (with a warning) when it cannot be found.
double getFreeUserSpace(const QString &path);
