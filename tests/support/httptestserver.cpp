/*
 * Answers HTTP requests on the local host with fixture files, either intact or damaged in a chosen
 * way, so that a client's handling of bad answers can be tested. accept() collects bytes per
 * socket until parseHead() finds a whole head, records the request and hands it to serve(), where
 * the first part of the path picks the behaviour and the rest names the file. listen() or
 * listenTls() must run before port() or url(), which have no real port until then.
 */
#include "httptestserver.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Reads a request head from the socket as it arrives; true once complete.
bool parseHead(QByteArray &buffer, HttpTestServer::Request &request)
{
  // Until the blank line has arrived, buffer and request stay untouched, so the caller can append
  // more bytes and try again.
  const qsizetype end = buffer.indexOf("\r\n\r\n");
  if (end < 0)
    return false;
  const QList<QByteArray> lines = buffer.left(end).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  request.method = first.value(0);
  request.target = first.value(1);
  // Names are stored in lower case, which is why serve() looks up "authorization". A line without
  // a colon, or starting with one, is dropped.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon > 0)
      request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
  }
  buffer.remove(0, end + 4);
  return true;
}

// Works bit by bit: subtracting the low bit from zero gives a mask of all ones or all zeros, so
// the constant is mixed in only when that bit was set. Empty data gives 0.
quint32 crc32(const QByteArray &data)
{
  quint32 crc = 0xffffffffu;
  for (const char byte : data) {
    crc ^= quint8(byte);
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Lowest byte first: 0x01020304 is appended as 04 03 02 01.
void appendLittleEndian(QByteArray &bytes, quint32 value)
{
  for (int k = 0; k < 4; ++k)
    bytes.append(char((value >> (8 * k)) & 0xff));
}

} // namespace

QByteArray HttpTestServer::zlib(const QByteArray &data)
{
  // qCompress puts the length in four bytes before the zlib stream; of no
  // bytes it makes no stream.
  if (data.isEmpty())
    return QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
  return qCompress(data, 9).mid(4);
}

QByteArray HttpTestServer::gzip(const QByteArray &data)
{
  const QByteArray stream = zlib(data);
  // The raw deflate data between the zlib header (2 bytes) and its Adler-32 (4).
  QByteArray bytes("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  // For empty data the 8 byte stream leaves 2 bytes here. The gzip trailer then needs the checksum
  // before the length.
  bytes += stream.mid(2, stream.size() - 6);
  appendLittleEndian(bytes, crc32(data));
  appendLittleEndian(bytes, quint32(data.size()));
  return bytes;
}

HttpTestServer::HttpTestServer(const QString &fixtureFolder, QObject *parent)
  : QObject(parent), folder(fixtureFolder)
{
}

HttpTestServer::~HttpTestServer() = default;

bool HttpTestServer::listen()
{
  server = new QTcpServer(this);
  connect(server, &QTcpServer::pendingConnectionAvailable, this, &HttpTestServer::accept);
  return server->listen(QHostAddress::LocalHost, 0);
}

bool HttpTestServer::listenTls(const QSslCertificate &certificate, const QSslKey &key)
{
  auto *ssl = new QSslServer(this);
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(certificate);
  configuration.setPrivateKey(key);
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  ssl->setSslConfiguration(configuration);
  server = ssl;
  tls = true;
  // QSslServer queues a connection after its TLS handshake, so accept() receives sockets ready for
  // plain reads and writes, as it does without TLS.
  connect(server, &QTcpServer::pendingConnectionAvailable, this, &HttpTestServer::accept);
  return server->listen(QHostAddress::LocalHost, 0);
}

quint16 HttpTestServer::port() const
{
  return server ? server->serverPort() : 0;
}

QString HttpTestServer::url(const QString &path) const
{
  // The path goes in last, so an escape such as %20 in it is not taken for a placeholder by a
  // later arg().
  return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port()).arg(path);
}

QStringList HttpTestServer::paths() const
{
  QStringList list;
  for (const Request &request : requests)
    list.append(QString::fromLatin1(request.target));
  return list;
}

void HttpTestServer::accept()
{
  while (server->hasPendingConnections()) {
    QTcpSocket *socket = server->nextPendingConnection();
    auto *buffer = new QByteArray;
    connect(socket, &QObject::destroyed, socket, [buffer] { delete buffer; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      Request request;
      if (parseHead(*buffer, request)) {
        // Recorded before it is answered, so refused requests show up in paths() as well.
        requests.append(request);
        serve(socket, request);
      }
    });
  }
}

// A negative announcedLength means the true body size; any other value is sent as it is, so the
// header can contradict the body. The connection stays open here, as closing is up to serve().
void HttpTestServer::respond(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &body,
                             const QList<QByteArray> &extraHeaders, qint64 announcedLength)
{
  QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
  head += "Content-Length: " + QByteArray::number(announcedLength >= 0 ? announcedLength : body.size()) + "\r\n";
  head += "Connection: close\r\n";
  for (const QByteArray &header : extraHeaders)
    head += header + "\r\n";
  socket->write(head + "\r\n" + body);
}

void HttpTestServer::serve(QTcpSocket *socket, const Request &request)
{
  // /gzip/sub/a.txt?x=1 gives the mode gzip and the name sub/a.txt.
  const QString target = QString::fromLatin1(request.target);
  const QString mode = target.section(QLatin1Char('/'), 1, 1);
  const QString name = target.section(QLatin1Char('/'), 2).section(QLatin1Char('?'), 0, 0);

  QByteArray body;
  QFile file(QDir(folder).filePath(name));
  const bool found = !name.contains(QLatin1String("..")) && file.open(QIODevice::ReadOnly);
  if (found)
    body = file.readAll();

  // Qt sends what is still waiting to be written before it closes, so this may directly follow
  // respond().
  const auto close = [socket] { socket->disconnectFromHost(); };

  if (mode == QLatin1String("auth")) {
    const QByteArray expected = "Basic " + (user + ':' + password).toBase64();
    if (request.headers.value("authorization") != expected) {
      respond(socket, 401, "Unauthorized", "login needed", {"WWW-Authenticate: Basic realm=\"Tevra test\""});
      close();
      return;
    }
  }

  // Only files and auth report a file that could not be opened; the other modes carry on with an
  // empty body.
  if (mode == QLatin1String("missing") || ((mode == QLatin1String("files") || mode == QLatin1String("auth")) && !found)) {
    respond(socket, 404, "Not Found", "no such file");
  } else if (mode == QLatin1String("files") || mode == QLatin1String("auth")) {
    respond(socket, 200, "OK", body);
  } else if (mode == QLatin1String("error")) {
    respond(socket, 500, "Internal Server Error", "broken");
  } else if (mode == QLatin1String("moved") || mode == QLatin1String("found")) {
    respond(socket, mode == QLatin1String("moved") ? 301 : 302, "Elsewhere", "<html>moved</html>",
            {"Location: " + url(QStringLiteral("/files/") + name).toLatin1()});
  } else if (mode == QLatin1String("stall")) {
    // The client has been promised the whole size but gets half, and must give up on its own.
    respond(socket, 200, "OK", body.left(body.size() / 2), {}, body.size());
    return; // silence, the connection stays open
  } else if (mode == QLatin1String("trickle")) {
    respond(socket, 200, "OK", QByteArray(), {}, body.size());
    auto *timer = new QTimer(socket);
    // The counter is freed with the timer, and the timer with the socket, so a client that leaves
    // early ends the trickle. Ten bytes take ten ticks; the eleventh closes.
    auto *sent = new qsizetype(0);
    connect(timer, &QObject::destroyed, [sent] { delete sent; });
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
      if (*sent >= body.size()) {
        timer->stop();
        socket->disconnectFromHost();
        return;
      }
      socket->write(body.mid(*sent, 1));
      ++*sent;
    });
    timer->start(trickleInterval);
    return;
  } else if (mode == QLatin1String("short")) {
    respond(socket, 200, "OK", body, {}, body.size() + 100);
  } else if (mode == QLatin1String("http10")) {
    // Without a length, the closed connection is the only end mark, so half a file looks like a
    // complete answer.
    socket->write("HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + body.left(body.size() / 2));
  } else if (mode == QLatin1String("underlength")) {
    respond(socket, 200, "OK", body, {}, body.size() / 2);
  } else if (mode == QLatin1String("twolengths")) {
    respond(socket, 200, "OK", body, {"Content-Length: " + QByteArray::number(body.size() / 2)});
  } else if (mode == QLatin1String("garbled")) {
    QByteArray garbled = body.left(body.size() / 3);
    // A fixed seed gives the same wrong bytes on every run, and the total size still matches the
    // file.
    quint32 seed = 12345;
    while (garbled.size() < body.size()) {
      seed = seed * 1103515245u + 12345u;
      garbled.append(char(seed >> 24));
    }
    respond(socket, 200, "OK", garbled);
  } else if (mode == QLatin1String("chunkcut")) {
    // The chunk size is in hexadecimal: 1000 bytes are announced as 3e8, then 500 follow and no
    // closing chunk.
    socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                  QByteArray::number(body.size(), 16) + "\r\n" + body.left(body.size() / 2));
  } else if (mode == QLatin1String("gzipcut")) {
    const QByteArray packed = gzip(body);
    respond(socket, 200, "OK", packed.left(packed.size() / 2), {"Content-Encoding: gzip"}, packed.size());
  } else if (mode == QLatin1String("gzip")) {
    respond(socket, 200, "OK", gzip(body), {"Content-Encoding: gzip"});
  } else if (mode == QLatin1String("deflate")) {
    respond(socket, 200, "OK", zlib(body), {"Content-Encoding: deflate"});
  } else if (mode == QLatin1String("rawdeflate")) {
    const QByteArray stream = zlib(body);
    respond(socket, 200, "OK", stream.mid(2, stream.size() - 6), {"Content-Encoding: deflate"});
  } else if (mode == QLatin1String("gzipgarbled")) {
    QByteArray packed = gzip(body);
    // Inverts the middle third: of 300 bytes, 100 to 199.
    for (qsizetype i = packed.size() / 3; i < 2 * packed.size() / 3; ++i)
      packed[i] = char(~packed.at(i));
    respond(socket, 200, "OK", packed, {"Content-Encoding: gzip"});
  } else if (mode == QLatin1String("gzipnoend")) {
    // Takes off the 8 byte trailer and the last 4 bytes before it. The announced length fits what
    // is sent, so only unpacking reveals the cut.
    const QByteArray packed = gzip(body);
    respond(socket, 200, "OK", packed.left(packed.size() - 12), {"Content-Encoding: gzip"});
  } else if (mode == QLatin1String("brotli")) {
    respond(socket, 200, "OK", body, {"Content-Encoding: br"});
  } else if (mode == QLatin1String("gzipbomb") || mode == QLatin1String("deflatebomb")) {
    const bool gzipped = mode == QLatin1String("gzipbomb");
    const QByteArray zeros(bombBytes, '\0');
    respond(socket, 200, "OK", gzipped ? gzip(zeros) : zlib(zeros),
            {gzipped ? QByteArray("Content-Encoding: gzip") : QByteArray("Content-Encoding: deflate")});
  } else if (mode == QLatin1String("endlessheader")) {
    socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n");
    auto *timer = new QTimer(socket);
    // The lambda is mutable because it keeps its own count between ticks. The first filler line
    // has 1014 bytes; the head is completed, and the body sent, only once endlessHeaderBytes is
    // reached. headerBytesSent shows how much went out.
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, body, sent = qint64(0), line = 0]() mutable {
      if (sent >= endlessHeaderBytes) {
        timer->stop();
        socket->write("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        return;
      }
      const QByteArray filler = "X-Filler-" + QByteArray::number(++line) + ": " + QByteArray(1000, 'a') + "\r\n";
      socket->write(filler);
      sent += filler.size();
      headerBytesSent += filler.size();
    });
    timer->start(1);
    return;
  } else {
    respond(socket, 404, "Not Found", "no such mode");
  }
  // Reached by all modes that have written their whole answer; stall, trickle and endlessheader
  // return earlier.
  close();
}
