#include "network/httpclient.h"

#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/userinteraction.h"
#include "network/authdialog.h"
#include "network/contentdecoder.h"
#include "platform/filereplace.h"
#include "platform/systemname.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int DefaultInactivityTimeout = 120000;

// (host, SHA-256 of the certificate) pairs the user let pass; for this run only.
QSet<QPair<QString, QByteArray>> &acceptedCertificates()
{
  static QSet<QPair<QString, QByteArray>> accepted;
  return accepted;
}

// Proxy logins the user gave, by "host:port"; in memory for this run only.
QHash<QString, QPair<QString, QString>> &proxyLogins()
{
  static QHash<QString, QPair<QString, QString>> logins;
  return logins;
}

QByteArray latin1(const QString &text)
{
  return text.toLatin1();
}

QString fingerprint(const QSslCertificate &certificate)
{
  return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

// The parts of an address that may hold secrets, in every written form.
QStringList secretsOf(const QUrl &url)
{
  QStringList secrets;
  for (const QUrl::ComponentFormattingOptions form :
       {QUrl::ComponentFormattingOptions(QUrl::FullyDecoded), QUrl::ComponentFormattingOptions(QUrl::PrettyDecoded),
        QUrl::ComponentFormattingOptions(QUrl::FullyEncoded)}) {
    secrets << url.userName(form) << url.password(form) << url.query(form);
  }
  secrets.removeAll(QString());
  secrets.removeDuplicates();
  return secrets;
}

bool holdsAny(const QString &text, const QStringList &secrets)
{
  return std::any_of(secrets.cbegin(), secrets.cend(),
                     [&text](const QString &secret) { return !secret.isEmpty() && text.contains(secret); });
}

// Stops a running timer, keeping what was left of it in remaining.
void pauseTimer(QTimer *timer, int &remaining)
{
  if (timer->isActive()) {
    remaining = timer->remainingTime();
    timer->stop();
  }
}

// Starts a timer that pauseTimer stopped with what was left of it.
void resumeTimer(QTimer *timer, int &remaining)
{
  if (remaining >= 0) {
    timer->start(qMax(remaining, 1));
    remaining = -1;
  }
}

} // namespace

HttpClient::HttpClient(QObject *parent, bool showProgressDialog)
  : QObject(parent)
{
  if (showProgressDialog) {
    progressDialog = new QProgressDialog();
    connect(progressDialog, &QProgressDialog::canceled, this, &HttpClient::slotCancelDownload);
  }

  manager = new QNetworkAccessManager(this);
  manager->setCookieJar(new QNetworkCookieJar(manager));
  connect(manager, &QNetworkAccessManager::authenticationRequired, this, &HttpClient::slotAuthenticationRequired);
  connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
          &HttpClient::slotProxyAuthenticationRequired);
  connect(manager, &QNetworkAccessManager::sslErrors, this, &HttpClient::slotSslErrors);

  timer = new QTimer(this);
  timer->setInterval(DefaultInactivityTimeout);
  connect(timer, &QTimer::timeout, this, &HttpClient::slotCancelDownload);

  overallTimer = new QTimer(this);
  overallTimer->setSingleShot(true);
  connect(overallTimer, &QTimer::timeout, this, &HttpClient::slotOverallTimeout);

  headerTimer = new QTimer(this);
  headerTimer->setSingleShot(true);
  connect(headerTimer, &QTimer::timeout, this, &HttpClient::slotHeaderTimeout);
}

HttpClient::~HttpClient()
{
  // A transfer still under way ends silently; the old destination stays.
  if (reply) {
    reply->disconnect(this);
    reply->abort();
    delete reply;
    reply = nullptr;
  }
  discardTemporaryFile();
  delete progressDialog;
}

void HttpClient::setInactivityTimeout(int milliseconds)
{
  timer->setInterval(milliseconds);
}

void HttpClient::setOverallTimeout(int milliseconds)
{
  overallLimit = milliseconds;
}

void HttpClient::setHeaderTimeout(int milliseconds)
{
  headerLimit = milliseconds;
}

QString HttpClient::loggable(const QString &url)
{
  const QUrl parsed(url, QUrl::TolerantMode);
  if (!parsed.isValid())
    return QStringLiteral("(invalid URL)");
  return parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QString HttpClient::withoutSecrets(const QString &text, const QString &url, const QString &generic,
                                   const QStringList &moreSecrets)
{
  const QUrl parsed(url, QUrl::TolerantMode);
  const QString shown = loggable(url);
  QString result = text;
  QStringList forms{url, parsed.toString(), parsed.toString(QUrl::FullyEncoded), parsed.toDisplayString()};
  forms.removeAll(QString());
  forms.removeDuplicates();
  // The longest first, so that no form is left half replaced.
  std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
  for (const QString &form : forms)
    result.replace(form, shown);

  QStringList secrets = secretsOf(parsed) + moreSecrets;
  secrets.removeAll(QString());
  if (holdsAny(result, secrets))
    return generic;
  return result;
}

void HttpClient::removeLeftovers(const QString &folder)
{
  // Older versions named them destination + ".yyyyMMdd_hhmmss".
  static const QRegularExpression older(QStringLiteral("\\.(tvr|aip|new)\\.\\d{8}_\\d{6}$"));
  const QDir dir(folder);
  const QFileInfoList entries =
    dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QFileInfo &info : entries) {
    const QString name = info.fileName();
    if (!name.endsWith(QLatin1String(TemporarySuffix)) && !older.match(name).hasMatch())
      continue;
    // A link goes itself; what it points at stays.
    if (!info.isSymLink() && !info.isFile())
      continue;
    if (QFile::remove(info.absoluteFilePath()))
      qCDebug(lcNetwork, "HttpClient(%d): removed %s, left by a download that did not end", __LINE__,
             latin1(info.absoluteFilePath()).constData());
  }
}

void HttpClient::forgetAcceptedCertificates()
{
  acceptedCertificates().clear();
}

void HttpClient::forgetProxyLogins()
{
  proxyLogins().clear();
}

bool HttpClient::parseProxy(const QString &text, QNetworkProxy &proxy)
{
  QString value = text.trimmed();
  if (value.isEmpty())
    return false;
  if (!value.contains(QLatin1String("://")))
    value.prepend(QLatin1String("http://"));

  const QUrl url(value, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty())
    return false;
  if (url.port() <= 0 || url.port() > 65535)
    return false;
  if (!(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery() || url.hasFragment())
    return false;

  proxy = QNetworkProxy(QNetworkProxy::HttpProxy, url.host(), quint16(url.port()), url.userName(),
                        url.password());
  return true;
}

bool HttpClient::applyProxy()
{
  QString text = globalSettings->value(QStringLiteral("/Internet/Proxy"), QString()).toString();
  if (text.isEmpty()) {
    text = qEnvironmentVariable("http_proxy");
    if (text.isEmpty())
      text = qEnvironmentVariable("HTTP_PROXY");
  }
  if (text.trimmed().isEmpty())
    return true;

  QNetworkProxy proxy;
  if (!parseProxy(text, proxy)) {
    // The text may hold a password anywhere: only a host found in it is shown.
    QString value = text.trimmed();
    if (!value.contains(QLatin1String("://")))
      value.prepend(QLatin1String("http://"));
    const QUrl parsed(value, QUrl::TolerantMode);
    QString host = parsed.isValid() ? parsed.host() : QString();
    if (holdsAny(host, secretsOf(parsed)))
      host.clear();
    if (host.isEmpty())
      qWarning("HttpClient(%d): The proxy setting cannot be used, nothing is downloaded!", __LINE__);
    else
      qWarning("HttpClient(%d): Proxy '%s' cannot be used, nothing is downloaded!", __LINE__,
               latin1(host).constData());
    failure = tr("the proxy setting cannot be used");
    return false;
  }
  manager->setProxy(proxy);
  proxySecrets = QStringList{proxy.user(), proxy.password()};
  proxySecrets.removeAll(QString());
  return true;
}

bool HttpClient::refuseStart(const QString &reason)
{
  failure = reason;
  return false;
}

bool HttpClient::downloadFile(const QString &urlText, const QString &destinationPath)
{
  if (downloadRunning) {
    qWarning("HttpClient(%d): download is running!", __LINE__);
    return false;
  }

  url = urlText;
  destination = destinationPath;
  failure.clear();

  const QUrl parsed(url, QUrl::TolerantMode);
  const bool web = parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https");
  if (url.isEmpty() || !parsed.isValid() || !web || QFileInfo(destination).fileName().isEmpty()) {
    qWarning("HttpClient(%d): Url or destination file are invalid!", __LINE__);
    return refuseStart(tr("the address or the destination is invalid"));
  }

  if (!applyProxy())
    return false;

  // Created with O_EXCL under a name nobody can foresee: a link planted in
  // the folder is never written through.
  const QFileInfo target(destination);
  tmpFile = new QTemporaryFile(target.absolutePath() + QLatin1Char('/') + target.fileName() +
                               QStringLiteral(".XXXXXX") + QLatin1String(TemporarySuffix));
  if (!tmpFile->open()) {
    const QString error = tmpFile->errorString();
    qWarning("HttpClient(%d): Unable to open a temporary file in %s: %s", __LINE__,
             latin1(target.absolutePath()).constData(), latin1(error).constData());
    delete tmpFile;
    tmpFile = nullptr;
    return refuseStart(tr("cannot write in %1: %2").arg(target.absolutePath(), error));
  }

  QNetworkRequest request(parsed);
  const QString agent = QCoreApplication::applicationName() + QLatin1Char('/') +
                        QCoreApplication::applicationVersion() + QStringLiteral(" (Qt") +
                        QString::fromLatin1(qVersion()) + QLatin1Char('/') + Platform::systemName() +
                        QLatin1Char(')');
  request.setRawHeader("User-Agent", agent.toLatin1());
  // Asked for by us, the encodings are unpacked here, not by Qt: so the
  // length the server announced is checked against the bytes that came, a
  // cut or broken stream is refused and a bomb stops early, each with its
  // reason.
  request.setRawHeader("Accept-Encoding", ContentDecoder::acceptedEncodings());
  // Qt 6 follows redirects unless told otherwise; what we store must come
  // from the address that was asked for.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

  reply = manager->get(request);
  if (!reply) {
    qWarning("HttpClient(%d): Reply object is invalid!", __LINE__);
    discardTemporaryFile();
    return refuseStart(tr("the request could not be made"));
  }

  reply->setReadBufferSize(0);
  refusal.clear();
  refusalCode = QNetworkReply::UnknownContentError;
  received = 0;
  rawReceived = 0;
  headerSeen = false;
  headerRemaining = -1;
  decoderReady = false;
  decoder = std::make_unique<ContentDecoder>();
  triedRememberedProxyLogin = false;
  overallRemaining = -1;
  connect(reply, &QNetworkReply::readyRead, this, &HttpClient::slotReadyRead);
  connect(reply, &QNetworkReply::errorOccurred, this, &HttpClient::slotError);
  connect(reply, &QNetworkReply::finished, this, &HttpClient::slotFinished);
  connect(reply, &QNetworkReply::downloadProgress, this, &HttpClient::slotDownloadProgress);
  // Qt gathers the response header by itself and tells nothing of it before
  // its end, so a header that never ends is bounded by time.
  connect(reply, &QNetworkReply::requestSent, this, [this] {
    if (!headerSeen)
      headerTimer->start(headerLimit);
  });
  connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
    headerSeen = true;
    headerTimer->stop();
  });
  downloadRunning = true;

  if (progressDialog) {
    progressDialog->setWindowTitle(tr("HTTP"));
    progressDialog->setLabelText(tr("Downloading %1").arg(QFileInfo(destination).fileName()));
    progressDialog->show();
  }

  timer->start();
  overallTimer->start(overallLimit);
  return true;
}

void HttpClient::slotReadyRead()
{
  if (!reply || !tmpFile)
    return;
  timer->start();
  if (!refusal.isEmpty())
    return;

  if (const QString fault = startDecoder(); !fault.isEmpty()) {
    refuseContent(fault);
    return;
  }
  const QByteArray raw = reply->readAll();
  // An encoded body in slices, so that what one slice unpacks to is checked
  // against the size cap before the next is unpacked.
  constexpr qsizetype Slice = 64 * 1024;
  for (qsizetype offset = 0; offset < raw.size(); offset += Slice) {
    const QByteArray piece = decoder->active() ? raw.mid(offset, Slice) : raw;
    rawReceived += piece.size();
    QByteArray unpacked;
    if (decoder->active() && !decoder->feed(piece, unpacked)) {
      refuseContent(decoder->fault());
      return;
    }
    const QByteArray &data = decoder->active() ? unpacked : piece;
    if (contentCheck.maxBytes > 0 && received + data.size() > contentCheck.maxBytes) {
      refuseContent(tr("larger than %1 bytes").arg(contentCheck.maxBytes));
      return;
    }
    if (!data.isEmpty() && tmpFile->write(data) != data.size()) {
      refuseContent(tr("cannot write %1: %2").arg(tmpFile->fileName(), tmpFile->errorString()));
      return;
    }
    received += data.size();
    if (!decoder->active())
      break;
  }
}

QString HttpClient::startDecoder()
{
  if (decoderReady)
    return QString();
  decoderReady = true;
  const QByteArray encoding = reply->rawHeader("Content-Encoding");
  if (!decoder->start(encoding))
    return tr("an encoding that is not read (%1)").arg(QString::fromLatin1(encoding.left(40)));
  return QString();
}

void HttpClient::refuseContent(const QString &reason, QNetworkReply::NetworkError code)
{
  refusal = reason;
  refusalCode = code;
  // The reply ends at once through slotFinished, which reports the refusal.
  reply->abort();
}

void HttpClient::slotDownloadProgress(qint64 receivedBytes, qint64 total)
{
  if (progressDialog) {
    progressDialog->setMaximum(int(qMin<qint64>(total, INT_MAX)));
    progressDialog->setValue(int(qMin<qint64>(receivedBytes, INT_MAX)));
  } else {
    emit downloadProgress(receivedBytes, total);
  }
  if (downloadRunning)
    timer->start();
}

QString HttpClient::errorText() const
{
  QStringList secrets = proxySecrets;
  for (const auto &[user, password] : std::as_const(proxyLogins()))
    secrets << user << password;
  return withoutSecrets(reply->errorString(), url, tr("network error %1").arg(int(reply->error())), secrets);
}

void HttpClient::slotError(QNetworkReply::NetworkError code)
{
  if (!reply)
    return;
  qWarning("HttpClient(%d): Network error %d, %s ", __LINE__, int(code), latin1(errorText()).constData());
  timer->start();
  if (code != QNetworkReply::NoError && code != QNetworkReply::OperationCanceledError && progressDialog) {
    progressDialog->reset();
    progressDialog->hide();
    UserInteraction::information(UserInteraction::parentWindow(), tr("HTTP-%1").arg(int(code)),
                                 tr("Download failed with: %1").arg(errorText().toHtmlEscaped()));
  }
}

QString HttpClient::lengthFault() const
{
  QStringList lengths;
  for (const QNetworkReply::RawHeaderPair &header : reply->rawHeaderPairs())
    if (header.first.compare("content-length", Qt::CaseInsensitive) == 0)
      for (const QByteArray &value : header.second.split(','))
        lengths.append(QString::fromLatin1(value.trimmed()));
  lengths.removeDuplicates();
  if (lengths.size() > 1)
    return tr("conflicting lengths (Content-Length %1)").arg(lengths.join(QStringLiteral(", ")));
  if (lengths.isEmpty())
    return QString();

  bool ok = false;
  const qint64 announced = lengths.first().toLongLong(&ok);
  if (!ok || announced < 0)
    return tr("a Content-Length that is no length (%1)").arg(lengths.first().left(40));
  // The length of the bytes sent, also of an encoded body.
  if (rawReceived < announced)
    return tr("cut short: %1 of the %2 bytes announced").arg(rawReceived).arg(announced);
  return QString();
}

void HttpClient::slotFinished()
{
  timer->stop();
  overallTimer->stop();
  headerTimer->stop();
  if (progressDialog) {
    progressDialog->reset();
    progressDialog->hide();
  }
  if (!reply || !tmpFile)
    return;

  // What is left of the body after the last readyRead.
  if (refusal.isEmpty() && reply->bytesAvailable() > 0)
    slotReadyRead();

  QNetworkReply::NetworkError code = reply->error();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (refusal.isEmpty() && code == QNetworkReply::NoError && status != 200)
    refusal = status >= 300 && status < 400 ? tr("status %1, redirects are not followed").arg(status)
                                            : tr("status %1").arg(status);
  // A connection closed before the announced end is a file cut short.
  if (refusal.isEmpty() && (code == QNetworkReply::NoError || code == QNetworkReply::RemoteHostClosedError) &&
      status == 200)
    refusal = lengthFault();
  // An encoded body that came whole must also end its stream (an empty one
  // did not start it).
  if (refusal.isEmpty() && code == QNetworkReply::NoError && status == 200) {
    refusal = startDecoder();
    if (refusal.isEmpty() && !decoder->finish())
      refusal = decoder->fault();
  }

  reply->close();
  if (refusal.isEmpty() && code == QNetworkReply::NoError && !tmpFile->flush())
    refusal = tr("cannot write %1: %2").arg(tmpFile->fileName(), tmpFile->errorString());
  tmpFile->close();

  if (refusal.isEmpty() && code == QNetworkReply::NoError && contentCheck.fault)
    refusal = contentCheck.fault(tmpFile->fileName(), destination);

  if (refusal.isEmpty() && code == QNetworkReply::NoError) {
    QString error;
    if (replaceFile(tmpFile->fileName(), destination, &error))
      tmpFile->setAutoRemove(false); // its name is the destination's now
    else
      refusal = tr("cannot replace %1: %2").arg(destination, error);
  }

  if (!refusal.isEmpty()) {
    qWarning("HttpClient(%d): %s not stored (%s), the old file is kept!", __LINE__,
             latin1(loggable(url)).constData(), latin1(refusal).constData());
    code = refusalCode;
    failure = refusal;
  } else if (code != QNetworkReply::NoError && status >= 300) {
    // The status itself is the failure.
    const QString phrase =
      QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()).left(60);
    failure = phrase.isEmpty() ? tr("status %1").arg(status) : tr("status %1 (%2)").arg(status).arg(phrase);
  } else if (code == QNetworkReply::RemoteHostClosedError) {
    // Came with a good status, then broke off (inside a chunk, say).
    failure = tr("the connection was closed before the end of the file");
  } else if (code != QNetworkReply::NoError) {
    failure = errorText();
  } else {
    failure.clear();
  }
  discardTemporaryFile();

  reply->deleteLater();
  reply = nullptr;
  downloadRunning = false;
  refusal.clear();
  emit finished(url, code);
}

void HttpClient::discardTemporaryFile()
{
  if (!tmpFile)
    return;
  tmpFile->close();
  // Removed unless it took the destination's place.
  delete tmpFile;
  tmpFile = nullptr;
}

void HttpClient::slotCancelDownload()
{
  qCDebug(lcNetwork, "HttpClient(%d): Download canceled!", __LINE__);
  const bool inactive = sender() == timer;
  timer->stop();
  if (progressDialog)
    progressDialog->reset();
  if (reply && refusal.isEmpty())
    refuseContent(inactive ? tr("no data for %1 s").arg(timer->interval() / 1000.0) : tr("canceled"),
                  QNetworkReply::OperationCanceledError);
}

void HttpClient::cancel()
{
  if (reply && refusal.isEmpty())
    refuseContent(tr("canceled"), QNetworkReply::OperationCanceledError);
}

void HttpClient::slotOverallTimeout()
{
  if (reply && refusal.isEmpty())
    refuseContent(tr("not done within %1 s").arg(overallLimit / 1000.0), QNetworkReply::TimeoutError);
}

void HttpClient::slotHeaderTimeout()
{
  if (reply && refusal.isEmpty())
    refuseContent(tr("the response header did not end within %1 s").arg(headerLimit / 1000.0),
                  QNetworkReply::TimeoutError);
}

void HttpClient::pauseTimers()
{
  timer->stop();
  pauseTimer(overallTimer, overallRemaining);
  pauseTimer(headerTimer, headerRemaining);
}

void HttpClient::resumeTimers()
{
  if (!downloadRunning)
    return;
  timer->start();
  resumeTimer(overallTimer, overallRemaining);
  resumeTimer(headerTimer, headerRemaining);
}

void HttpClient::slotAuthenticationRequired(QNetworkReply *authReply, QAuthenticator *authenticator)
{
  pauseTimers();
  // The challenge itself does not reach us, so every login over plain http
  // is taken for a Basic one, which sends the password readable.
  const bool unencrypted = authReply->url().scheme() == QLatin1String("http");
  getUserPassword(authenticator, tr("%1 at %2").arg(authenticator->realm(), QUrl(url).host()), unencrypted);
  resumeTimers();
}

void HttpClient::slotProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *authenticator)
{
  pauseTimers();
  const QString key = proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port());
  const auto remembered = proxyLogins().constFind(key);
  if (!triedRememberedProxyLogin && remembered != proxyLogins().constEnd()) {
    // Given earlier in this run; asked again only when the proxy refuses it.
    triedRememberedProxyLogin = true;
    authenticator->setUser(remembered->first);
    authenticator->setPassword(remembered->second);
  } else if (getUserPassword(authenticator, tr("Proxy %1 at %2").arg(authenticator->realm(), proxy.hostName()),
                             true)) {
    triedRememberedProxyLogin = true;
    proxyLogins().insert(key, {authenticator->user(), authenticator->password()});
  }
  const QStringList given{authenticator->user(), authenticator->password()};
  for (const QString &secret : given)
    if (!secret.isEmpty() && !proxySecrets.contains(secret))
      proxySecrets.append(secret);
  resumeTimers();
}

bool HttpClient::getUserPassword(QAuthenticator *authenticator, const QString &title, bool unencrypted)
{
  QString user;
  QString password;
  AuthDialog dialog(user, password, title, UserInteraction::parentWindow());
  dialog.setUnencryptedWarning(unencrypted);
  dialog.adjustSize();
  const bool accepted = UserInteraction::instance().execDialog(dialog) == QDialog::Accepted;
  if (accepted) {
    authenticator->setUser(user);
    authenticator->setPassword(password);
  }
  password.fill(QLatin1Char(' '));
  return accepted;
}

void HttpClient::slotSslErrors(QNetworkReply *sslReply, const QList<QSslError> &errors)
{
  QSslCertificate certificate = sslReply->sslConfiguration().peerCertificate();
  for (const QSslError &error : errors)
    if (certificate.isNull() && !error.certificate().isNull())
      certificate = error.certificate();

  const QString host = sslReply->url().host();
  const QPair<QString, QByteArray> key{host, certificate.digest(QCryptographicHash::Sha256)};
  if (!certificate.isNull() && acceptedCertificates().contains(key)) {
    sslReply->ignoreSslErrors(errors);
    return;
  }

  QStringList texts;
  for (const QSslError &error : errors)
    texts.append(error.errorString());

  pauseTimers();
  QString text = tr("One or more SSL errors has occurred: %1").arg(texts.join(QStringLiteral(", "))).toHtmlEscaped();
  if (!certificate.isNull()) {
    text += QStringLiteral("<br><br><table>");
    const auto row = [&text](const QString &label, const QString &value) {
      text += QStringLiteral("<tr><td>%1</td><td><b>%2</b></td></tr>").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
    };
    row(tr("Host:"), host);
    row(tr("Subject:"), certificate.subjectDisplayName());
    row(tr("Issuer:"), certificate.issuerDisplayName());
    row(tr("SHA-256:"), fingerprint(certificate));
    text += QStringLiteral("</table><br>") +
            tr("Ignore goes on with this certificate for this host until the program ends.").toHtmlEscaped();
  }
  const QMessageBox::StandardButton answer =
    UserInteraction::warning(UserInteraction::parentWindow(), tr("HTTP SSL Error"), text,
                             QMessageBox::Abort | QMessageBox::Ignore, QMessageBox::Abort);
  // A certificate we cannot name is never let through.
  if (answer == QMessageBox::Ignore && !certificate.isNull()) {
    acceptedCertificates().insert(key);
    sslReply->ignoreSslErrors(errors);
  }
  resumeTimers();
}
