/*
 * Passes plain HTTP requests from local clients on to the server named in the request and pipes
 * the answer back. listen() comes first, as port() is 0 until then. accept() gives each client
 * socket its own head buffer and, once the head is complete and the login fits, its own origin
 * socket.
 */
#include "forwardingproxy.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

ForwardingProxy::ForwardingProxy(QObject *parent)
  : QObject(parent)
{
}

bool ForwardingProxy::listen()
{
  server = new QTcpServer(this);
  connect(server, &QTcpServer::pendingConnectionAvailable, this, &ForwardingProxy::accept);
  return server->listen(QHostAddress::LocalHost, 0);
}

quint16 ForwardingProxy::port() const
{
  return server ? server->serverPort() : 0;
}

void ForwardingProxy::accept()
{
  while (server->hasPendingConnections()) {
    QTcpSocket *client = server->nextPendingConnection();
    // The lambdas use this buffer after the function has returned, so it lives until the client
    // socket is destroyed.
    auto *head = new QByteArray;
    connect(client, &QObject::destroyed, client, [head] { delete head; });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QTcpSocket::readyRead, this, [this, client, head] {
      if (client->property("forwarding").toBool())
        return; // the rest goes through the pipe below
      head->append(client->readAll());
      const qsizetype end = head->indexOf("\r\n\r\n");
      if (end < 0)
        return;
      QList<QByteArray> lines = head->left(end).split('\n');
      const QByteArray requestLine = lines.takeFirst().trimmed();
      // Recorded before the login check, so a request refused with 407 is listed too.
      requestLines.append(requestLine);
      const QList<QByteArray> parts = requestLine.split(' ');
      const QUrl target(QString::fromLatin1(parts.value(1)));

      QByteArray forwarded = parts.value(0) + ' ' + target.path(QUrl::FullyEncoded).toLatin1() + " HTTP/1.1\r\n";
      QByteArray login;
      for (const QByteArray &line : lines) {
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        if (name == "proxy-authorization")
          login = line.mid(line.indexOf(':') + 1).trimmed();
        else if (name != "proxy-connection")
          forwarded += line.trimmed() + "\r\n";
      }
      forwarded += "\r\n";

      if (!credentials.isEmpty() && login != "Basic " + credentials.toBase64()) {
        client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n"
                      "Content-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return;
      }

      client->setProperty("forwarding", true);
      // As a child of the client, the origin socket is deleted with it. The rewritten head waits
      // for the connection.
      auto *origin = new QTcpSocket(client);
      connect(origin, &QTcpSocket::connected, origin, [origin, forwarded] { origin->write(forwarded); });
      connect(origin, &QTcpSocket::readyRead, client, [origin, client] { client->write(origin->readAll()); });
      connect(origin, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
      connect(origin, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
      // Port 80 applies when the URL names none.
      origin->connectToHost(target.host(), quint16(target.port(80)));
    });
  }
}
