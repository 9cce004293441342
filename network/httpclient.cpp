#include "network/httpclient.h"

#include "base/globalsettings.h"
#include "base/userinteraction.h"
#include "network/authdialog.h"
#include "platform/filereplace.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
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

QByteArray latin1(const QString &text)
{
  return text.toLatin1();
}

QString fingerprint(const QSslCertificate &certificate)
{
  return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}


// Qt's error texts name the whole URL: every address in them loses its user
// info and query as in the log lines.
QString errorText(const QNetworkReply *reply)
{
  static const QRegularExpression address(QStringLiteral("\\b[A-Za-z][A-Za-z0-9+.-]*://\\S+"));
  QString text = reply->errorString();
  QRegularExpressionMatchIterator matches = address.globalMatch(text);
  QList<QRegularExpressionMatch> found;
  while (matches.hasNext())
    found.prepend(matches.next());
  for (const QRegularExpressionMatch &match : found)
    text.replace(match.capturedStart(), match.capturedLength(), HttpClient::loggable(match.captured()));
  return text;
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
  connect(manager, &QNetworkAccessManager::sslErrors, this, &HttpClient::slotSslErrors);

  timer = new QTimer(this);
  timer->setInterval(DefaultInactivityTimeout);
  connect(timer, &QTimer::timeout, this, &HttpClient::slotCancelDownload);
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

QString HttpClient::loggable(const QString &url)
{
  const QUrl parsed(url, QUrl::TolerantMode);
  if (!parsed.isValid())
    return QStringLiteral("(invalid URL)");
  return parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

void HttpClient::forgetAcceptedCertificates()
{
  acceptedCertificates().clear();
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
    // The text may hold a password: only what follows the user info is shown.
    const QString shown = text.mid(text.lastIndexOf(QLatin1Char('@')) + 1).trimmed();
    qWarning("HttpClient(%d): Proxy '%s' cannot be used, nothing is downloaded!", __LINE__,
             latin1(shown).constData());
    return false;
  }
  manager->setProxy(proxy);
  return true;
}

bool HttpClient::downloadFile(const QString &urlText, const QString &destinationPath)
{
  if (downloadRunning) {
    qWarning("HttpClient(%d): download is running!", __LINE__);
    return false;
  }

  url = urlText;
  destination = destinationPath;

  const QUrl parsed(url, QUrl::TolerantMode);
  const bool web = parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https");
  if (url.isEmpty() || !parsed.isValid() || !web || QFileInfo(destination).fileName().isEmpty()) {
    qWarning("HttpClient(%d): Url or destination file are invalid!", __LINE__);
    return false;
  }

  if (!applyProxy())
    return false;

  const QString tmpName =
    destination + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
  tmpFile = new QFile(tmpName);
  if (!tmpFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    qWarning("HttpClient(%d): Unable to open the file %s: %s", __LINE__, latin1(tmpName).constData(),
             latin1(tmpFile->errorString()).constData());
    delete tmpFile;
    tmpFile = nullptr;
    return false;
  }

  QNetworkRequest request(parsed);
  const QString agent = QCoreApplication::applicationName() + QLatin1Char('/') +
                        QCoreApplication::applicationVersion() + QStringLiteral(" (Qt") +
                        QString::fromLatin1(qVersion()) + QStringLiteral("/X11)");
  request.setRawHeader("User-Agent", agent.toLatin1());
  // Qt 6 follows redirects unless told otherwise; what we store must come
  // from the address that was asked for.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

  reply = manager->get(request);
  if (!reply) {
    qWarning("HttpClient(%d): Reply object is invalid!", __LINE__);
    discardTemporaryFile();
    return false;
  }

  reply->setReadBufferSize(0);
  refusal.clear();
  connect(reply, &QNetworkReply::readyRead, this, &HttpClient::slotReadyRead);
  connect(reply, &QNetworkReply::errorOccurred, this, &HttpClient::slotError);
  connect(reply, &QNetworkReply::finished, this, &HttpClient::slotFinished);
  connect(reply, &QNetworkReply::downloadProgress, this, &HttpClient::slotDownloadProgress);
  downloadRunning = true;

  if (progressDialog) {
    progressDialog->setWindowTitle(tr("HTTP"));
    progressDialog->setLabelText(tr("Downloading %1").arg(QFileInfo(destination).fileName()));
    progressDialog->show();
  }

  timer->start();
  return true;
}

void HttpClient::slotReadyRead()
{
  if (!reply || !tmpFile)
    return;
  timer->start();
  if (!refusal.isEmpty())
    return;

  const QByteArray data = reply->readAll();
  if (data.isEmpty())
    return;
  if (contentCheck.maxBytes > 0 && tmpFile->size() + data.size() > contentCheck.maxBytes) {
    refuseContent(tr("larger than %1 bytes").arg(contentCheck.maxBytes));
    return;
  }
  if (tmpFile->write(data) != data.size()) {
    refuseContent(tr("cannot write %1: %2").arg(tmpFile->fileName(), tmpFile->errorString()));
    return;
  }
}

void HttpClient::refuseContent(const QString &reason)
{
  refusal = reason;
  // The reply ends at once through slotFinished, which reports the refusal.
  reply->abort();
}

void HttpClient::slotDownloadProgress(qint64 received, qint64 total)
{
  if (progressDialog) {
    progressDialog->setMaximum(int(qMin<qint64>(total, INT_MAX)));
    progressDialog->setValue(int(qMin<qint64>(received, INT_MAX)));
  } else {
    emit downloadProgress(received, total);
  }
  if (downloadRunning)
    timer->start();
}

void HttpClient::slotError(QNetworkReply::NetworkError code)
{
  if (!reply)
    return;
  qWarning("HttpClient(%d): Network error %d, %s ", __LINE__, int(code), latin1(errorText(reply)).constData());
  timer->start();
  if (code != QNetworkReply::NoError && code != QNetworkReply::OperationCanceledError && progressDialog) {
    progressDialog->reset();
    progressDialog->hide();
    UserInteraction::information(UserInteraction::parentWindow(), tr("HTTP-%1").arg(int(code)),
                                 tr("Download failed with: %1").arg(errorText(reply).toHtmlEscaped()));
  }
}

void HttpClient::slotFinished()
{
  timer->stop();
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

  reply->close();
  if (refusal.isEmpty() && code == QNetworkReply::NoError && !tmpFile->flush())
    refusal = tr("cannot write %1: %2").arg(tmpFile->fileName(), tmpFile->errorString());
  tmpFile->close();

  if (refusal.isEmpty() && code == QNetworkReply::NoError && contentCheck.accepts &&
      !contentCheck.accepts(tmpFile->fileName(), destination))
    refusal = tr("not the kind of file that was asked for");

  if (refusal.isEmpty() && code == QNetworkReply::NoError) {
    QString error;
    if (!replaceFile(tmpFile->fileName(), destination, &error))
      refusal = tr("cannot replace %1: %2").arg(destination, error);
  }

  if (!refusal.isEmpty()) {
    qWarning("HttpClient(%d): %s not stored (%s), the old file is kept!", __LINE__,
             latin1(loggable(url)).constData(), latin1(refusal).constData());
    code = QNetworkReply::UnknownContentError;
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
  // Gone already when it took the destination's place.
  if (QFile::exists(tmpFile->fileName()))
    tmpFile->remove();
  delete tmpFile;
  tmpFile = nullptr;
}

void HttpClient::slotCancelDownload()
{
  qDebug("HttpClient(%d): Download canceled!", __LINE__);
  timer->stop();
  if (progressDialog)
    progressDialog->reset();
  if (reply)
    reply->abort();
}

void HttpClient::slotAuthenticationRequired(QNetworkReply *authReply, QAuthenticator *authenticator)
{
  timer->stop();
  // The challenge itself does not reach us, so every login over plain http
  // is taken for a Basic one, which sends the password readable.
  const bool unencrypted = authReply->url().scheme() == QLatin1String("http");
  getUserPassword(authenticator, unencrypted);
  if (downloadRunning)
    timer->start();
}

void HttpClient::getUserPassword(QAuthenticator *authenticator, bool unencrypted)
{
  const QString title = tr("%1 at %2").arg(authenticator->realm(), QUrl(url).host());
  QString user;
  QString password;
  AuthDialog dialog(user, password, title, UserInteraction::parentWindow());
  dialog.setUnencryptedWarning(unencrypted);
  dialog.adjustSize();
  if (UserInteraction::instance().execDialog(dialog) == QDialog::Accepted) {
    authenticator->setUser(user);
    authenticator->setPassword(password);
  }
  password.fill(QLatin1Char(' '));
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

  timer->stop();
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
  if (downloadRunning)
    timer->start();
}
