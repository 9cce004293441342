#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>

#include <functional>

class QAuthenticator;
class QFile;
class QNetworkAccessManager;
class QNetworkProxy;
class QProgressDialog;
class QSslError;
class QTimer;

// Fetches one URL into one file. The body goes into a temporary file beside
// the destination (destination + ".yyyyMMdd_hhmmss") and takes the
// destination's place only after a transfer without error, with status 200
// and a body that passes the content check; in every other case the old
// destination stays as it was. The end of every started download is reported
// with finished(), carrying the real error.
//
// Redirects are not followed. Logins go through the user interaction seam
// (AuthDialog); certificate errors end the transfer unless the user lets it
// go on for that host and that certificate, which holds for this run only.
class HttpClient : public QObject
{
  Q_OBJECT

public:
  // What a body must be like before it replaces the destination: at most
  // maxBytes (0: no cap), and accepted by the check of the finished
  // temporary file (none: everything).
  struct ContentCheck
  {
    qint64 maxBytes = 0;
    std::function<bool(const QString &file, const QString &destination)> accepts;
  };

  explicit HttpClient(QObject *parent = nullptr, bool showProgressDialog = false);
  ~HttpClient() override;

  // Starts a download; false (with a warning) when it was not started, and
  // then nothing is reported for it.
  bool downloadFile(const QString &url, const QString &destination);

  bool isDownloading() const { return downloadRunning; }

  void setContentCheck(ContentCheck check) { contentCheck = std::move(check); }

  // A transfer without any activity for this long is cancelled (120 s).
  void setInactivityTimeout(int milliseconds);

  // A proxy text in URL form ("host:port", "http://user:password@host:port",
  // an optional trailing "/"). False for anything else: another scheme, no
  // or a bad port, a path, query or fragment.
  static bool parseProxy(const QString &text, QNetworkProxy &proxy);

  // A URL as log lines show it: without user info and query.
  static QString loggable(const QString &url);

  // Forgets the certificates the user let pass in this run.
  static void forgetAcceptedCertificates();

signals:
  void finished(const QString &url, QNetworkReply::NetworkError code);
  // Only without a progress dialog.
  void downloadProgress(qint64 received, qint64 total);

private slots:
  void slotCancelDownload();
  void slotAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
  void slotSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
  void slotDownloadProgress(qint64 received, qint64 total);
  void slotError(QNetworkReply::NetworkError code);
  void slotFinished();
  void slotReadyRead();

private:
  void getUserPassword(QAuthenticator *authenticator, bool unencrypted);
  // Ends the transfer under way because its body cannot be taken.
  void refuseContent(const QString &reason);
  // The proxy for this download from the settings or the environment; false
  // when one is given but does not parse.
  bool applyProxy();
  void discardTemporaryFile();

  QProgressDialog *progressDialog = nullptr; // owned, no Qt parent
  QNetworkAccessManager *manager = nullptr;  // Qt child
  QNetworkReply *reply = nullptr;            // Qt child of the manager
  QFile *tmpFile = nullptr;                  // owned
  QString url;
  QString destination;
  bool downloadRunning = false;
  QTimer *timer = nullptr;                   // Qt child
  ContentCheck contentCheck;
  QString refusal; // why the body of the transfer under way is not taken
};
