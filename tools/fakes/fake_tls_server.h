#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// The host name a TLS ClientHello asks for (its server_name extension, RFC 6066); empty when the
// hello names none or is not a whole ClientHello record.
QString helloServerName(QByteArrayView hello);

// An HTTPS server on the event loop, on 127.0.0.1, that answers every request's head with the
// bytes it is given, exactly as given, under its certificate. The client reaches it through a
// relay of its own, which passes the bytes on both ways and reads the client's hello for the host
// name it asked for, and which ends the connection as asked: after TLS's close_notify, cut
// without it, or with close_notify while the connection stays open.
class FakeTlsServer {
 public:
  enum class End {
    Notified,  // close_notify, then the connection closes
    Cut,       // the connection closes without close_notify
    KeptOpen,  // close_notify, and the connection stays open
  };

  FakeTlsServer(const QSslCertificate& certificate, const QSslKey& key, QByteArray answer,
                End end = End::Notified);
  FakeTlsServer(const FakeTlsServer&) = delete;
  FakeTlsServer& operator=(const FakeTlsServer&) = delete;

  bool listen();
  QString errorString() const;
  // https://localhost:<port><path>: a name, so that the client sends it in its hello.
  QUrl url(const QString& path) const;

  // The host name of the last client's hello.
  QString serverName() const { return serverName_; }
  // What the server read of requests over TLS.
  QByteArray received() const { return received_; }
  bool answered() const { return answered_; }
  // Connections the relay holds open towards a client.
  int openConnections() const;

 private:
  void serve(QSslSocket* socket);
  void relay(QTcpSocket* client);

  QByteArray answer_;
  End end_;
  QList<QPointer<QTcpSocket>> clients_;
  QByteArray hello_;  // of the last client, until it is whole
  QString serverName_;
  QByteArray received_;
  bool answered_ = false;
  // Last, so that their sockets go before what their handlers touch.
  QSslServer tls_;
  QTcpServer front_;
};
