#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QSslCertificate;
class QSslKey;
class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the download tests, plain or TLS.
// It serves the files of a fixture folder; the first segment of the path
// chooses how:
//
//   /files/NAME     200 with the file
//   /missing/NAME   404
//   /auth/NAME      401 with a Basic challenge unless the request carries
//                   user:password, then 200 with the file
//   /error/NAME     500
//   /moved/NAME     301, /found/NAME 302, both to /files/NAME
//   /stall/NAME     200, the first half of the file, then silence
//   /trickle/NAME   200, the file a byte at a time every trickleInterval ms
//   /short/NAME     200 announcing more than the file, then the connection closes
//   /http10/NAME    an HTTP/1.0 200 without Content-Length: the first half
//                   of the file, then a clean close
//   /underlength/NAME  200 announcing half of the file, then all of it
//   /twolengths/NAME   200 with two different Content-Length headers
//   /garbled/NAME   200, the first third of the file and random bytes for the
//                   rest (the length of the file)
//   /chunkcut/NAME  200 chunked: one chunk announcing the whole file, half of
//                   it, then the connection closes
//   /gzipcut/NAME   200 gzip-encoded, announcing the whole compressed file,
//                   half of it, then the connection closes
//   /gzip/NAME, /deflate/NAME, /rawdeflate/NAME  200 with the file encoded
//                   (deflate: the zlib form; rawdeflate: deflate without it)
//   /gzipgarbled/NAME  200 gzip-encoded, the middle of the stream inverted
//   /gzipnoend/NAME 200 gzip-encoded, the whole length announced and sent but
//                   the stream's last bytes left out
//   /brotli/NAME    200 with "Content-Encoding: br" (the file as it is)
//   /gzipbomb/NAME, /deflatebomb/NAME  200 gzip- or deflate-encoded: bombBytes
//                   zeros, which compress to about a thousandth
//   /endlessheader/NAME  200, then header lines of about a kilobyte every
//                   millisecond; after endlessHeaderBytes the header ends and
//                   the file follows (so a client that never refuses still
//                   ends)
//
// Every request is recorded. Each response closes its connection.
class HttpTestServer : public QObject
{
  Q_OBJECT

public:
  struct Request
  {
    QByteArray method;
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
  };

  explicit HttpTestServer(const QString &fixtureFolder, QObject *parent = nullptr);
  ~HttpTestServer() override;

  bool listen();
  bool listenTls(const QSslCertificate &certificate, const QSslKey &key);

  quint16 port() const;
  // "http://127.0.0.1:PORT" + path ("https" for TLS).
  QString url(const QString &path) const;

  // The paths asked for, in order.
  QStringList paths() const;

  QList<Request> requests;
  QByteArray user = "pilot";
  QByteArray password = "secret";
  int trickleInterval = 50;
  qint64 bombBytes = 64 * 1024 * 1024;
  qint64 endlessHeaderBytes = 4 * 1024 * 1024;
  // Header bytes the endless header mode sent, of all its responses.
  qint64 headerBytesSent = 0;

  // The gzip form of data (RFC 1952) and the zlib form, which HTTP calls
  // deflate.
  static QByteArray gzip(const QByteArray &data);
  static QByteArray zlib(const QByteArray &data);

private:
  void accept();
  void serve(QTcpSocket *socket, const Request &request);
  static void respond(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &body,
                      const QList<QByteArray> &extraHeaders = {}, qint64 announcedLength = -1);

  QString folder;
  QTcpServer *server = nullptr; // Qt child
  bool tls = false;
};
