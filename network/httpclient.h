#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ContentDecoder;
class QAuthenticator;
class QNetworkAccessManager;
class QNetworkProxy;
class QProgressDialog;
class QSslError;
class QTemporaryFile;
class QTimer;

// Fetches one URL into one file. The body goes into a temporary file that is
// created exclusively (never through a link) in the destination's folder,
// named destination + ".XXXXXX" + TemporarySuffix, and takes the
// destination's place only after a transfer without error, with status 200,
// a length that agrees with the Content-Length and a body that passes the
// content check; in every other case the temporary file is removed and the
// old destination stays as it was. The end of every started download is
// reported with finished(), carrying the real error; failureReason() tells
// why it failed (a broken connection, a cut or broken encoded body, one that
// unpacks too far: never the status 200 it came with). The client asks for
// gzip and deflate and unpacks them itself (ContentDecoder), so the length
// the server announced is checked against the bytes that came.
//
// Redirects are not followed. Logins go through the user interaction seam
// (AuthDialog); a proxy login asked for holds for this run and is never
// stored. Certificate errors end the transfer unless the user lets it go on
// for that host and that certificate, which holds for this run only. No log
// line or message holds the user info, password or query of an address.
class HttpClient : public QObject
{
  Q_OBJECT

public:
  // What a body must be like before it replaces the destination: at most
  // maxBytes (0: no cap), and without fault by the check of the finished
  // temporary file (none: everything is taken). The check returns why the
  // file cannot be taken, empty when it can.
  struct ContentCheck
  {
    qint64 maxBytes = 0;
    std::function<QString(const QString &file, const QString &destination)> fault;
  };

  // The end of the names of the temporary files.
  static constexpr char TemporarySuffix[] = ".tevra-part";

  explicit HttpClient(QObject *parent = nullptr, bool showProgressDialog = false);
  ~HttpClient() override;

  // Starts a download; false (with a warning and failureReason()) when it
  // was not started, and then nothing is reported for it.
  bool downloadFile(const QString &url, const QString &destination);

  bool isDownloading() const { return downloadRunning; }

  void setContentCheck(ContentCheck check) { contentCheck = std::move(check); }

  // A transfer without any activity for this long is cancelled (120 s).
  void setInactivityTimeout(int milliseconds);
  // A transfer that has not ended after this long is ended with
  // QNetworkReply::TimeoutError (20 minutes); the time a question to the
  // user is open does not count.
  void setOverallTimeout(int milliseconds);
  // A response whose header has not ended this long after the request was
  // sent is refused with QNetworkReply::TimeoutError (60 s): a header sent
  // for ever would grow without end.
  void setHeaderTimeout(int milliseconds);

  // Ends the transfer under way with QNetworkReply::OperationCanceledError.
  void cancel();

  // Why the last download failed or was not started, for messages: free of
  // secrets. Empty after a success.
  QString failureReason() const { return failure; }

  // A proxy text in URL form ("host:port", "http://user:password@host:port",
  // an optional trailing "/"). False for anything else: another scheme, no
  // or a bad port, a path, query or fragment.
  static bool parseProxy(const QString &text, QNetworkProxy &proxy);

  // A URL as log lines show it: without user info, query and fragment.
  static QString loggable(const QString &url);
  // A text (such as Qt's error text) in which every address of url shows as
  // loggable(url); when a part of the secrets of url (or of the given proxy
  // login) is still in it, only the generic text.
  static QString withoutSecrets(const QString &text, const QString &url, const QString &generic,
                                const QStringList &moreSecrets = {});

  // Removes the temporary files a download left in folder when the program
  // was ended during it (also those of older versions, named destination +
  // ".yyyyMMdd_hhmmss"). Links are removed, never followed.
  static void removeLeftovers(const QString &folder);

  // Forgets the certificates the user let pass in this run.
  static void forgetAcceptedCertificates();
  // Forgets the proxy logins given in this run.
  static void forgetProxyLogins();

signals:
  void finished(const QString &url, QNetworkReply::NetworkError code);
  // Only without a progress dialog.
  void downloadProgress(qint64 received, qint64 total);

private slots:
  void slotCancelDownload();
  void slotAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
  void slotProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *authenticator);
  void slotSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
  void slotDownloadProgress(qint64 received, qint64 total);
  void slotError(QNetworkReply::NetworkError code);
  void slotFinished();
  void slotReadyRead();
  void slotOverallTimeout();
  void slotHeaderTimeout();

private:
  // false: the user could not be asked (no login given).
  bool getUserPassword(QAuthenticator *authenticator, const QString &title, bool unencrypted);
  // Looks at the body's content encoding once; why it cannot be read, empty
  // when it can.
  QString startDecoder();
  // Ends the transfer under way because its body cannot be taken.
  void refuseContent(const QString &reason, QNetworkReply::NetworkError code = QNetworkReply::UnknownContentError);
  // The proxy for this download from the settings or the environment; false
  // when one is given but does not parse.
  bool applyProxy();
  void discardTemporaryFile();
  // Why the length of the body cannot be trusted; empty when it can.
  QString lengthFault() const;
  // Qt's error text of the reply, without secrets.
  QString errorText() const;
  // Refused start: the reason is kept and logged.
  bool refuseStart(const QString &reason);
  // The timers stop while the user is asked and go on after.
  void pauseTimers();
  void resumeTimers();

  QProgressDialog *progressDialog = nullptr; // owned, no Qt parent
  QNetworkAccessManager *manager = nullptr;  // Qt child
  QNetworkReply *reply = nullptr;            // Qt child of the manager
  QTemporaryFile *tmpFile = nullptr;         // owned
  QString url;
  QString destination;
  bool downloadRunning = false;
  QTimer *timer = nullptr;                   // Qt child: inactivity
  QTimer *overallTimer = nullptr;            // Qt child: the whole transfer
  int overallLimit = 20 * 60 * 1000;
  int overallRemaining = -1;                 // while paused
  QTimer *headerTimer = nullptr;             // Qt child: the response header
  int headerLimit = 60 * 1000;
  int headerRemaining = -1;                  // while paused
  bool headerSeen = false;
  ContentCheck contentCheck;
  QString refusal; // why the body of the transfer under way is not taken
  QNetworkReply::NetworkError refusalCode = QNetworkReply::UnknownContentError;
  QString failure; // why the last download failed
  qint64 received = 0; // bytes of the body written
  qint64 rawReceived = 0; // bytes of the body as sent (before unpacking)
  std::unique_ptr<ContentDecoder> decoder; // of the transfer under way
  bool decoderReady = false; // the encoding of the body was looked at
  bool triedRememberedProxyLogin = false;
  QStringList proxySecrets; // user and password of the proxy in use
};
