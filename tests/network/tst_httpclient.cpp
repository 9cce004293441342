#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "forwardingproxy.h"
#include "httptestserver.h"
#include "mixedtext.h"
#include "network/authdialog.h"
#include "network/httpclient.h"
#include "networkfixture.h"
#include "platform/systemname.h"
#include "testcertificates.h"
#include "testenv.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>

#include <memory>

using namespace NetworkFixture;

namespace {

QStringList capturedLines;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
  capturedLines.append(message);
}

const QByteArray OldContent = "old contents\n";
const QByteArray NewContent = "new contents, a little longer\n";

} // namespace

class TestHttpClient : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void successReplacesTheDestination();
  void failureKeepsTheOldFile_data();
  void failureKeepsTheOldFile();
  void refusedStarts();
  void inactivityCancels();
  void tricklingKeepsTheTransferAlive();
  void failedReplaceIsReported();
  void login_data();
  void login();
  void tlsRefusedByDefault();
  void tlsInformedAcceptance();
  void tlsTrustedAuthority();
  void proxyParse_data();
  void proxyParse();
  void downloadThroughProxy_data();
  void downloadThroughProxy();
  void unusableProxyDownloadsNothing();
  void logLinesKeepNoSecrets();
  void secretsWithSpacesStayOut_data();
  void secretsWithSpacesStayOut();
  void proxyLoginByDialog_data();
  void proxyLoginByDialog();
  void lengthsThatDisagreeAreRefused_data();
  void lengthsThatDisagreeAreRefused();
  void temporaryFileNeverFollowsALink_data();
  void temporaryFileNeverFollowsALink();
  void overallTimeLimit();
  void encodedBodiesAreUnpacked_data();
  void encodedBodiesAreUnpacked();
  void hostileBodiesSayWhy_data();
  void hostileBodiesSayWhy();
  void endlessHeaderIsRefused();

private:
  // Runs one download to the end; the code it finished with.
  QNetworkReply::NetworkError download(HttpClient &client, const QString &url, const QString &destination);

  std::unique_ptr<HttpTestServer> server;
  ScriptedUserInteraction *scripted = nullptr;
  TestCertificates certificates;
  bool haveCertificates = false;
};

void TestHttpClient::initTestCase()
{
  // The log lines checked for secrets include the debug lines.
  QLoggingCategory::setFilterRules(QStringLiteral("tevra.network.debug=true"));
  qunsetenv("http_proxy");
  qunsetenv("HTTP_PROXY");
  haveCertificates = certificates.generate(QDir::homePath() + "/certificates");
}

void TestHttpClient::init()
{
  globalSettings->clear();
  reset();
  scripted = ScriptedUserInteraction::installNew();
  HttpClient::forgetAcceptedCertificates();
  server = std::make_unique<HttpTestServer>(servedFolder());
  QVERIFY(server->listen());
  write(servedFolder() + "/a.txt", NewContent);
  write(targetFolder() + "/a.txt", OldContent);
}

void TestHttpClient::cleanup()
{
  server.reset();
  UserInteraction::install(nullptr);
  qunsetenv("http_proxy");
  HttpClient::forgetProxyLogins();
}

QNetworkReply::NetworkError TestHttpClient::download(HttpClient &client, const QString &url,
                                                     const QString &destination)
{
  QSignalSpy finished(&client, &HttpClient::finished);
  if (!client.downloadFile(url, destination))
    return QNetworkReply::ProtocolFailure; // not started
  if (!finished.wait(10000))
    return QNetworkReply::TimeoutError;
  if (finished.count() != 1 || finished.first().at(0).toString() != url)
    return QNetworkReply::UnknownServerError;
  return finished.first().at(1).value<QNetworkReply::NetworkError>();
}

void TestHttpClient::successReplacesTheDestination()
{
  HttpClient client;
  QCOMPARE(download(client, server->url("/files/a.txt"), targetFolder() + "/a.txt"), QNetworkReply::NoError);
  QCOMPARE(read(targetFolder() + "/a.txt"), NewContent);
  // The temporary file took the destination's place.
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
  QCOMPARE(server->requests.size(), 1);
  // The program, its version, the Qt version and the system it runs on.
#if defined(Q_OS_LINUX)
  const QByteArray system = "Linux";
#elif defined(Q_OS_WIN)
  const QByteArray system = "Windows";
#elif defined(Q_OS_MACOS)
  const QByteArray system = "macOS";
#else
  const QByteArray system = Platform::systemName().toLatin1();
#endif
  QCOMPARE(server->requests.first().headers.value("user-agent"),
           "tevra/" TEVRA_VERSION " (Qt" + QByteArray(qVersion()) + "/" + system + ")");
  QVERIFY(!client.isDownloading());
}

void TestHttpClient::failureKeepsTheOldFile_data()
{
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("code"); // -1: any error
  QTest::addColumn<qint64>("maxBytes");
  QTest::addColumn<bool>("accepts");
  QTest::newRow("404") << "/missing/a.txt" << int(QNetworkReply::ContentNotFoundError) << qint64(0) << true;
  QTest::newRow("500") << "/error/a.txt" << int(QNetworkReply::InternalServerError) << qint64(0) << true;
  QTest::newRow("body cut short") << "/short/a.txt" << -1 << qint64(0) << true;
  QTest::newRow("302 not followed") << "/found/a.txt" << int(QNetworkReply::UnknownContentError) << qint64(0) << true;
  QTest::newRow("301 not followed") << "/moved/a.txt" << int(QNetworkReply::UnknownContentError) << qint64(0) << true;
  QTest::newRow("content refused") << "/files/a.txt" << int(QNetworkReply::UnknownContentError) << qint64(0) << false;
  QTest::newRow("above the size cap") << "/files/a.txt" << int(QNetworkReply::UnknownContentError) << qint64(8) << true;
}

void TestHttpClient::failureKeepsTheOldFile()
{
  QFETCH(QString, path);
  QFETCH(int, code);
  QFETCH(qint64, maxBytes);
  QFETCH(bool, accepts);

  HttpClient client;
  client.setContentCheck({maxBytes, [accepts](const QString &, const QString &) {
                            return accepts ? QString() : QString("not wanted");
                          }});
  const QNetworkReply::NetworkError result = download(client, server->url(path), targetFolder() + "/a.txt");
  if (code < 0)
    QVERIFY(result != QNetworkReply::NoError && result != QNetworkReply::TimeoutError);
  else
    QCOMPARE(int(result), code);
  QCOMPARE(read(targetFolder() + "/a.txt"), OldContent);
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
  // A redirect is never followed.
  QCOMPARE(server->requests.size(), 1);
}

void TestHttpClient::refusedStarts()
{
  HttpClient client;
  QSignalSpy finished(&client, &HttpClient::finished);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Url or destination file are invalid!"));
  QVERIFY(!client.downloadFile(server->url("/files/a.txt"), targetFolder() + "/"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Url or destination file are invalid!"));
  QVERIFY(!client.downloadFile("file:///etc/hostname", targetFolder() + "/a.txt"));

  // A second start while one runs leaves the first alone.
  QVERIFY(client.downloadFile(server->url("/files/a.txt"), targetFolder() + "/a.txt"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("HttpClient\\(\\d+\\): download is running!"));
  QVERIFY(!client.downloadFile(server->url("/files/a.txt"), targetFolder() + "/b.txt"));
  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.first().at(1).value<QNetworkReply::NetworkError>(), QNetworkReply::NoError);
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
}

void TestHttpClient::inactivityCancels()
{
  HttpClient client;
  client.setInactivityTimeout(300);
  QSignalSpy finished(&client, &HttpClient::finished);
  QVERIFY(client.downloadFile(server->url("/stall/a.txt"), targetFolder() + "/a.txt"));

  // Meanwhile the body goes to a temporary file of its own (unnamed where
  // the system allows it).
  QTest::qWait(100);
  for (const QString &name : targetFiles())
    QVERIFY2(name == "a.txt" || QRegularExpression("^a\\.txt\\.\\w{6}\\.tevra-part$").match(name).hasMatch(),
             qPrintable(name));

  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.first().at(1).value<QNetworkReply::NetworkError>(), QNetworkReply::OperationCanceledError);
  QCOMPARE(read(targetFolder() + "/a.txt"), OldContent);
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
}

void TestHttpClient::tricklingKeepsTheTransferAlive()
{
  // A byte every 50 ms for about 1.5 s: longer than the timeout in all, but
  // never idle for a second (the margin allows for a loaded machine).
  HttpClient client;
  client.setInactivityTimeout(1000);
  QCOMPARE(download(client, server->url("/trickle/a.txt"), targetFolder() + "/a.txt"), QNetworkReply::NoError);
  QCOMPARE(read(targetFolder() + "/a.txt"), NewContent);
}

void TestHttpClient::failedReplaceIsReported()
{
  // A folder of that name cannot be replaced by a file.
  QVERIFY(QDir().mkpath(targetFolder() + "/b.txt"));
  write(targetFolder() + "/b.txt/inside", OldContent);
  HttpClient client;
  QCOMPARE(download(client, server->url("/files/a.txt"), targetFolder() + "/b.txt"),
           QNetworkReply::UnknownContentError);
  QCOMPARE(read(targetFolder() + "/b.txt/inside"), OldContent);
  QCOMPARE(targetFiles(), (QStringList{"a.txt", "b.txt"}));
}

void TestHttpClient::login_data()
{
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<bool>("accept");
  QTest::addColumn<int>("code");
  QTest::newRow("right login") << "pilot" << "secret" << true << int(QNetworkReply::NoError);
  QTest::newRow("cancelled") << "" << "" << false << int(QNetworkReply::AuthenticationRequiredError);
  QTest::newRow("wrong password") << "pilot" << "guess" << true << int(QNetworkReply::AuthenticationRequiredError);
}

void TestHttpClient::login()
{
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(bool, accept);
  QFETCH(int, code);

  bool warned = false;
  scripted->dialogs << [&](QDialog &dialog) {
    warned = !dialog.findChild<QLabel *>("unencrypted")->isHidden();
    dialog.findChild<QLineEdit *>("user")->setText(user);
    dialog.findChild<QLineEdit *>("password")->setText(password);
    if (accept)
      dialog.accept();
    else
      dialog.reject();
    return dialog.result();
  };

  HttpClient client;
  QCOMPARE(int(download(client, server->url("/auth/a.txt"), targetFolder() + "/a.txt")), code);
  QCOMPARE(read(targetFolder() + "/a.txt"), code == 0 ? NewContent : OldContent);
  // Asked once (a wrong login is asked again and then refused by the empty script).
  QCOMPARE(scripted->dialogTitles.value(0), QString("Tevra test at 127.0.0.1"));
  QCOMPARE(scripted->dialogTitles.size(), accept && code != 0 ? 2 : 1);
  // A login over plain http says that the password goes readable.
  QVERIFY(warned);
}

void TestHttpClient::tlsRefusedByDefault()
{
  if (!haveCertificates)
    QSKIP("openssl could not make the test certificates");
  HttpTestServer tls(servedFolder());
  QVERIFY(tls.listenTls(certificates.selfSigned, certificates.selfSignedKey));

  // The silent seam (batch runs) never lets a bad certificate pass.
  UserInteraction::install(nullptr);
  HttpClient client;
  QCOMPARE(download(client, tls.url("/files/a.txt"), targetFolder() + "/a.txt"),
           QNetworkReply::SslHandshakeFailedError);
  QCOMPARE(read(targetFolder() + "/a.txt"), OldContent);
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
  QVERIFY(tls.requests.isEmpty());
}

void TestHttpClient::tlsInformedAcceptance()
{
  if (!haveCertificates)
    QSKIP("openssl could not make the test certificates");
  HttpTestServer tls(servedFolder());
  QVERIFY(tls.listenTls(certificates.selfSigned, certificates.selfSignedKey));
  HttpClient client;

  // Abort: nothing is fetched.
  scripted->answers << QMessageBox::Abort;
  QCOMPARE(download(client, tls.url("/files/a.txt"), targetFolder() + "/a.txt"),
           QNetworkReply::SslHandshakeFailedError);
  QCOMPARE(read(targetFolder() + "/a.txt"), OldContent);

  // The box names host, subject, issuer and fingerprint; Ignore goes on.
  scripted->answers << QMessageBox::Ignore;
  QCOMPARE(download(client, tls.url("/files/a.txt"), targetFolder() + "/a.txt"), QNetworkReply::NoError);
  QCOMPARE(read(targetFolder() + "/a.txt"), NewContent);
  QCOMPARE(scripted->asked.size(), 2);
  const auto &box = scripted->asked.last();
  QCOMPARE(box.title, QString("HTTP SSL Error"));
  QCOMPARE(box.buttons, QMessageBox::Abort | QMessageBox::Ignore);
  QVERIFY(box.text.contains("127.0.0.1"));
  QVERIFY(box.text.contains("Self-signed 127.0.0.1"));
  QVERIFY(box.text.count("Self-signed 127.0.0.1") >= 2); // subject and issuer
  const QString sha256 =
    QString::fromLatin1(certificates.selfSigned.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
  QVERIFY2(box.text.contains(sha256), qPrintable(box.text));

  // The choice holds for this host and this certificate: not asked again, also by another client.
  HttpClient other;
  QCOMPARE(download(other, tls.url("/files/a.txt"), targetFolder() + "/c.txt"), QNetworkReply::NoError);
  QCOMPARE(scripted->asked.size(), 2);

  // Another certificate on the same host is asked about again.
  HttpTestServer second(servedFolder());
  QVERIFY(second.listenTls(certificates.signedCertificate, certificates.signedKey));
  QCOMPARE(download(client, second.url("/files/a.txt"), targetFolder() + "/d.txt"),
           QNetworkReply::SslHandshakeFailedError);
  QCOMPARE(scripted->asked.size(), 3);
}

void TestHttpClient::tlsTrustedAuthority()
{
  if (!haveCertificates)
    QSKIP("openssl could not make the test certificates");
  const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
  QSslConfiguration trusting = saved;
  trusting.addCaCertificate(certificates.ca);
  QSslConfiguration::setDefaultConfiguration(trusting);

  HttpTestServer tls(servedFolder());
  QVERIFY(tls.listenTls(certificates.signedCertificate, certificates.signedKey));
  HttpClient client;
  const QNetworkReply::NetworkError result = download(client, tls.url("/files/a.txt"), targetFolder() + "/a.txt");
  QSslConfiguration::setDefaultConfiguration(saved);
  QCOMPARE(result, QNetworkReply::NoError);
  QCOMPARE(read(targetFolder() + "/a.txt"), NewContent);
  QVERIFY(scripted->asked.isEmpty());
}

void TestHttpClient::proxyParse_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("parses");
  QTest::addColumn<QString>("host");
  QTest::addColumn<int>("port");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::newRow("host and port") << "proxy.example:3128" << true << "proxy.example" << 3128 << "" << "";
  QTest::newRow("blanks around") << "  proxy.example:3128 " << true << "proxy.example" << 3128 << "" << "";
  QTest::newRow("http scheme") << "http://proxy.example:3128" << true << "proxy.example" << 3128 << "" << "";
  QTest::newRow("trailing slash") << "http://proxy.example:3128/" << true << "proxy.example" << 3128 << "" << "";
  QTest::newRow("user info") << "http://ann:pa%40ss@proxy.example:8080" << true << "proxy.example" << 8080 << "ann"
                             << "pa@ss";
  QTest::newRow("IPv6") << "[::1]:3128" << true << "::1" << 3128 << "" << "";
  QTest::newRow("host alone") << "proxy.example" << false << "" << 0 << "" << "";
  QTest::newRow("colon only") << "proxy.example:" << false << "" << 0 << "" << "";
  QTest::newRow("three parts") << "a:b:c" << false << "" << 0 << "" << "";
  QTest::newRow("port not a number") << "proxy.example:31x8" << false << "" << 0 << "" << "";
  QTest::newRow("port too large") << "proxy.example:65536" << false << "" << 0 << "" << "";
  QTest::newRow("port zero") << "proxy.example:0" << false << "" << 0 << "" << "";
  QTest::newRow("a path") << "http://proxy.example:3128/proxy" << false << "" << 0 << "" << "";
  QTest::newRow("a query") << "http://proxy.example:3128/?x=1" << false << "" << 0 << "" << "";
  QTest::newRow("other scheme") << "socks5://proxy.example:1080" << false << "" << 0 << "" << "";
  QTest::newRow("empty") << "" << false << "" << 0 << "" << "";
}

void TestHttpClient::proxyParse()
{
  QFETCH(QString, text);
  QFETCH(bool, parses);
  QNetworkProxy proxy;
  QCOMPARE(HttpClient::parseProxy(text, proxy), parses);
  if (!parses)
    return;
  QFETCH(QString, host);
  QFETCH(int, port);
  QFETCH(QString, user);
  QFETCH(QString, password);
  QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
  QCOMPARE(proxy.hostName(), host);
  QCOMPARE(int(proxy.port()), port);
  QCOMPARE(proxy.user(), user);
  QCOMPARE(proxy.password(), password);
}

void TestHttpClient::downloadThroughProxy_data()
{
  QTest::addColumn<bool>("fromEnvironment");
  QTest::addColumn<bool>("login");
  QTest::newRow("setting") << false << false;
  QTest::newRow("environment") << true << false;
  QTest::newRow("setting with login") << false << true;
}

void TestHttpClient::downloadThroughProxy()
{
  QFETCH(bool, fromEnvironment);
  QFETCH(bool, login);
  ForwardingProxy proxy;
  QVERIFY(proxy.listen());
  if (login)
    proxy.credentials = "ann:pa@ss";
  const QString address =
    QString("http://") + (login ? "ann:pa%40ss@" : "") + QString("127.0.0.1:%1").arg(proxy.port());
  if (fromEnvironment)
    qputenv("http_proxy", address.toLatin1());
  else
    globalSettings->setValue("/Internet/Proxy", address);

  HttpClient client;
  QCOMPARE(download(client, server->url("/files/a.txt"), targetFolder() + "/a.txt"), QNetworkReply::NoError);
  QCOMPARE(read(targetFolder() + "/a.txt"), NewContent);
  QVERIFY(!proxy.requestLines.isEmpty());
  QCOMPARE(proxy.requestLines.last(), "GET " + server->url("/files/a.txt").toLatin1() + " HTTP/1.1");
  // The credentials stay where they were put.
  if (!fromEnvironment)
    QCOMPARE(globalSettings->value("/Internet/Proxy").toString(), address);
  QVERIFY(scripted->dialogTitles.isEmpty());
}

void TestHttpClient::unusableProxyDownloadsNothing()
{
  // Never a silent direct connection; the password does not reach the log.
  globalSettings->setValue("/Internet/Proxy", "ann:secret@proxy.example");
  HttpClient client;
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^HttpClient\\(\\d+\\): Proxy 'proxy.example' cannot be used, "
                                                        "nothing is downloaded!$"));
  QVERIFY(!client.downloadFile(server->url("/files/a.txt"), targetFolder() + "/a.txt"));

  // Without a host nothing of the text is shown.
  for (const char *text : {"ann:secret", "ann:se cret", "http://ann:secret@"}) {
    globalSettings->setValue("/Internet/Proxy", text);
    capturedLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    const bool started = client.downloadFile(server->url("/files/a.txt"), targetFolder() + "/a.txt");
    qInstallMessageHandler(previous);
    QVERIFY(!started);
    QVERIFY(!capturedLines.isEmpty());
    for (const QString &line : capturedLines + QStringList{client.failureReason()})
      QVERIFY2(!line.contains("secret") && !line.contains("cret"), qPrintable(line));
  }
  QTest::qWait(100);
  QVERIFY(server->requests.isEmpty());
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
}

void TestHttpClient::logLinesKeepNoSecrets()
{
  QCOMPARE(HttpClient::loggable("https://ann:secret@host.example:8443/a/b.aip?key=secret#x"),
           QString("https://host.example:8443/a/b.aip"));

  capturedLines.clear();
  const QtMessageHandler previous = qInstallMessageHandler(capture);
  HttpClient client;
  const QString url = server->url("/missing/a.txt?token=secret").replace("://", "://ann:secret@");
  const QNetworkReply::NetworkError result = download(client, url, targetFolder() + "/a.txt");
  qInstallMessageHandler(previous);
  QCOMPARE(result, QNetworkReply::ContentNotFoundError);
  QVERIFY(!capturedLines.isEmpty());
  for (const QString &line : capturedLines)
    QVERIFY2(!line.contains("secret"), qPrintable(line));
}

void TestHttpClient::secretsWithSpacesStayOut_data()
{
  // Blanks and other space characters are shown decoded in Qt's texts.
  QTest::addColumn<QString>("path"); // served path, query appended
  QTest::addColumn<QString>("userInfo");
  QTest::addColumn<QString>("query");
  QTest::newRow("password with %20") << "/missing/a.txt" << "ann:a%20secret" << "";
  QTest::newRow("query with %20") << "/missing/a.txt" << "" << "token=a%20secret";
  QTest::newRow("user with a tab") << "/error/a.txt" << "a%09secret:pw" << "";
  QTest::newRow("no-break space") << "/missing/a.txt" << "ann:a%C2%A0secret" << "key=a%C2%A0secret";
  QTest::newRow("em space, @ and #") << "/error/a.txt" << "ann:a%E2%80%83secret%40x" << "t=a%23secret%20x";
  QTest::newRow("new line") << "/missing/a.txt" << "ann:a%0Asecret" << "t=a%0Asecret";
}

void TestHttpClient::secretsWithSpacesStayOut()
{
  QFETCH(QString, path);
  QFETCH(QString, userInfo);
  QFETCH(QString, query);
  QString url = server->url(path);
  if (!userInfo.isEmpty())
    url.replace("://", "://" + userInfo + "@");
  if (!query.isEmpty())
    url += "?" + query;

  capturedLines.clear();
  const QtMessageHandler previous = qInstallMessageHandler(capture);
  HttpClient client;
  const QNetworkReply::NetworkError result = download(client, url, targetFolder() + "/a.txt");
  qInstallMessageHandler(previous);
  QVERIFY(result != QNetworkReply::NoError);
  QVERIFY(!capturedLines.isEmpty());
  // Neither in any log line nor in the reason a message shows.
  for (const QString &line : capturedLines + QStringList{client.failureReason()})
    QVERIFY2(!line.contains("secret"), qPrintable(line));
}

void TestHttpClient::proxyLoginByDialog_data()
{
  QTest::addColumn<bool>("accept");
  QTest::addColumn<int>("code");
  QTest::newRow("login given") << true << int(QNetworkReply::NoError);
  QTest::newRow("cancelled") << false << int(QNetworkReply::ProxyAuthenticationRequiredError);
}

void TestHttpClient::proxyLoginByDialog()
{
  QFETCH(bool, accept);
  QFETCH(int, code);
  ForwardingProxy proxy;
  QVERIFY(proxy.listen());
  proxy.credentials = "ann:top secret";
  const QString setting = QString("127.0.0.1:%1").arg(proxy.port());
  globalSettings->setValue("/Internet/Proxy", setting);

  bool warned = false;
  scripted->dialogs << [&](QDialog &dialog) {
    warned = !dialog.findChild<QLabel *>("unencrypted")->isHidden();
    dialog.findChild<QLineEdit *>("user")->setText("ann");
    dialog.findChild<QLineEdit *>("password")->setText("top secret");
    if (accept)
      dialog.accept();
    else
      dialog.reject();
    return dialog.result();
  };

  capturedLines.clear();
  const QtMessageHandler previous = qInstallMessageHandler(capture);
  HttpClient client;
  const int result = int(download(client, server->url("/files/a.txt"), targetFolder() + "/a.txt"));
  // For this run: a second client does not ask again.
  HttpClient second;
  const int again = accept ? int(download(second, server->url("/files/a.txt"), targetFolder() + "/b.txt")) : 0;
  qInstallMessageHandler(previous);

  QCOMPARE(result, code);
  QCOMPARE(again, 0);
  QCOMPARE(scripted->dialogTitles, QStringList{"Proxy proxy at 127.0.0.1"});
  QVERIFY(warned);
  QCOMPARE(read(targetFolder() + "/a.txt"), accept ? NewContent : OldContent);
  // Never stored, never logged.
  QCOMPARE(globalSettings->value("/Internet/Proxy").toString(), setting);
  globalSettings->sync();
  QVERIFY(!read(globalSettings->fileName()).contains("secret"));
  for (const QString &line : capturedLines)
    QVERIFY2(!line.contains("secret"), qPrintable(line));
}

void TestHttpClient::lengthsThatDisagreeAreRefused_data()
{
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("reason");
  QTest::newRow("two lengths") << "twolengths" << "conflicting lengths (Content-Length 30, 15)";
  QTest::newRow("body shorter than its length") << "short" << "cut short: 30 of the 130 bytes announced";
}

void TestHttpClient::lengthsThatDisagreeAreRefused()
{
  QFETCH(QString, mode);
  QFETCH(QString, reason);
  HttpClient client;
  QCOMPARE(download(client, server->url("/" + mode + "/a.txt"), targetFolder() + "/a.txt"),
           QNetworkReply::UnknownContentError);
  QCOMPARE(client.failureReason(), reason);
  QCOMPARE(read(targetFolder() + "/a.txt"), OldContent);
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
}

void TestHttpClient::temporaryFileNeverFollowsALink_data()
{
  QTest::addColumn<bool>("accepted");
  QTest::newRow("refused body") << false;
  QTest::newRow("stored body") << true;
}

void TestHttpClient::temporaryFileNeverFollowsALink()
{
  QFETCH(bool, accepted);
  // Links planted at every name a time stamp would give in the next seconds.
  const QString outside = QDir::homePath() + "/outside.txt";
  write(outside, "outside\n");
  const QDateTime now = QDateTime::currentDateTime();
  for (int s = -1; s < 8; ++s) {
    const QString stamp = now.addSecs(s).toString("yyyyMMdd_hhmmss");
    QVERIFY(QFile::link(outside, targetFolder() + "/a.txt." + stamp));
  }
  const QStringList planted = targetFiles();

  HttpClient client;
  client.setContentCheck({0, [accepted](const QString &, const QString &) {
                            return accepted ? QString() : QString("not wanted");
                          }});
  const QNetworkReply::NetworkError result = download(client, server->url("/files/a.txt"), targetFolder() + "/a.txt");
  QCOMPARE(result, accepted ? QNetworkReply::NoError : QNetworkReply::UnknownContentError);
  QCOMPARE(read(outside), QByteArray("outside\n"));
  QCOMPARE(read(targetFolder() + "/a.txt"), accepted ? NewContent : OldContent);
  QVERIFY(!QFileInfo(targetFolder() + "/a.txt").isSymLink());
  // Nothing of the download is left beside it.
  QCOMPARE(targetFiles(), planted);
}

void TestHttpClient::overallTimeLimit()
{
  // Never idle for long, but not done in time.
  HttpClient client;
  client.setOverallTimeout(500);
  QCOMPARE(download(client, server->url("/trickle/a.txt"), targetFolder() + "/a.txt"), QNetworkReply::TimeoutError);
  QCOMPARE(client.failureReason(), QString("not done within 0.5 s"));
  QCOMPARE(read(targetFolder() + "/a.txt"), OldContent);
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
}

void TestHttpClient::encodedBodiesAreUnpacked_data()
{
  QTest::addColumn<QString>("mode");
  QTest::addColumn<int>("size");
  QTest::newRow("gzip") << "gzip" << 200000;
  QTest::newRow("deflate, zlib form") << "deflate" << 200000;
  QTest::newRow("deflate, raw") << "rawdeflate" << 200000;
  QTest::newRow("gzip of an empty file") << "gzip" << 0;
  // Repeats: far more than 40 times smaller, but below the safety threshold.
  QTest::newRow("gzip of 5 MB of one line") << "gzip" << -5000000;
}

// What the server encoded arrives as it was, with the encodings asked for.
void TestHttpClient::encodedBodiesAreUnpacked()
{
  QFETCH(QString, mode);
  QFETCH(int, size);
  const QByteArray text = size < 0 ? NewContent.repeated(-size / NewContent.size()) : mixedText(size, 7);
  write(servedFolder() + "/a.txt", text);
  HttpClient client;
  QCOMPARE(download(client, server->url("/" + mode + "/a.txt"), targetFolder() + "/a.txt"), QNetworkReply::NoError);
  QVERIFY(read(targetFolder() + "/a.txt") == text);
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
  QCOMPARE(server->requests.first().headers.value("accept-encoding"), QByteArray("gzip, deflate"));
}

void TestHttpClient::hostileBodiesSayWhy_data()
{
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("reason");
  QTest::newRow("cut inside a chunk") << "chunkcut" << "the connection was closed before the end of the file";
  QTest::newRow("cut with a content encoding") << "gzipcut" << "cut short: ";
  QTest::newRow("broken gzip") << "gzipgarbled" << "decompression failed: ";
  QTest::newRow("gzip stream that does not end") << "gzipnoend" << "decompression failed: the compressed data ends early";
  QTest::newRow("unknown encoding") << "brotli" << "an encoding that is not read (br)";
  QTest::newRow("gzip bomb") << "gzipbomb" << "too large: it unpacks to more than 40 times";
  QTest::newRow("deflate bomb") << "deflatebomb" << "too large: it unpacks to more than 40 times";
}

// A body that breaks off or does not decompress is refused with what went
// wrong, not with the status 200 it came with.
void TestHttpClient::hostileBodiesSayWhy()
{
  QFETCH(QString, mode);
  QFETCH(QString, reason);
  // Long enough to be cut in the middle of its compressed form.
  write(servedFolder() + "/a.txt", mixedText(200000, 7));
  HttpClient client;
  const QNetworkReply::NetworkError result = download(client, server->url("/" + mode + "/a.txt"), targetFolder() + "/a.txt");
  QVERIFY(result != QNetworkReply::NoError && result != QNetworkReply::TimeoutError);
  QVERIFY2(client.failureReason().startsWith(reason), qPrintable(client.failureReason()));
  QVERIFY2(!client.failureReason().contains("status 200"), qPrintable(client.failureReason()));
  QCOMPARE(read(targetFolder() + "/a.txt"), OldContent);
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
}

// A header that never ends is refused in time: the server would send 4 MB
// of it over about 4 s.
void TestHttpClient::endlessHeaderIsRefused()
{
  HttpClient client;
  client.setHeaderTimeout(500);
  const QNetworkReply::NetworkError result =
    download(client, server->url("/endlessheader/a.txt"), targetFolder() + "/a.txt");
  QCOMPARE(result, QNetworkReply::TimeoutError);
  QCOMPARE(client.failureReason(), QString("the response header did not end within 0.5 s"));
  QVERIFY2(server->headerBytesSent < server->endlessHeaderBytes, qPrintable(QString::number(server->headerBytesSent)));
  QCOMPARE(read(targetFolder() + "/a.txt"), OldContent);
  QCOMPARE(targetFiles(), QStringList{"a.txt"});
}

TEVRA_TEST_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
