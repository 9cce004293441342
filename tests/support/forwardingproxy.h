#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class QTcpServer;

// A forwarding HTTP proxy on 127.0.0.1 for plain http: takes requests in
// absolute form ("GET http://host:port/path HTTP/1.1"), passes them on to
// the origin and the answer back. With credentials set it demands a Basic
// proxy login first. Records the request lines it was sent.
class ForwardingProxy : public QObject
{
  Q_OBJECT

public:
  explicit ForwardingProxy(QObject *parent = nullptr);

  bool listen();
  quint16 port() const;

  QList<QByteArray> requestLines;
  QByteArray credentials; // "user:password"; empty: no login

private:
  void accept();

  QTcpServer *server = nullptr; // Qt child
};
