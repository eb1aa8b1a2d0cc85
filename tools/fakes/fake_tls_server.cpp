#include "fakes/fake_tls_server.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <algorithm>
#include <utility>

namespace {

// Big-endian numbers and byte runs of a TLS message, each checked against what is left.
struct TlsReader {
  QByteArrayView bytes;
  qsizetype at = 0;
  bool ok = true;

  bool atEnd() const { return !ok || at >= bytes.size(); }
  quint32 number(int width) {
    if (!ok || width > bytes.size() - at) {
      ok = false;
      return 0;
    }
    quint32 value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | quint8(bytes[at + i]);
    at += width;
    return value;
  }
  QByteArrayView take(qsizetype count) {
    if (!ok || count > bytes.size() - at) {
      ok = false;
      return {};
    }
    const QByteArrayView run = bytes.sliced(at, count);
    at += count;
    return run;
  }
};

}  // namespace

QString helloServerName(QByteArrayView hello) {
  TlsReader wire{hello};
  // The record (handshake, 22) and in it the ClientHello (1).
  if (wire.number(1) != 22) return {};
  wire.number(2);
  TlsReader record{wire.take(wire.number(2))};
  if (!wire.ok || record.number(1) != 1) return {};
  TlsReader body{record.take(record.number(3))};
  body.take(2 + 32);          // version, random
  body.take(body.number(1));  // session id
  body.take(body.number(2));  // cipher suites
  body.take(body.number(1));  // compression methods
  TlsReader extensions{body.take(body.number(2))};
  if (!body.ok) return {};
  while (!extensions.atEnd()) {
    const quint32 type = extensions.number(2);
    TlsReader data{extensions.take(extensions.number(2))};
    if (type != 0) continue;  // server_name
    TlsReader names{data.take(data.number(2))};
    while (!names.atEnd()) {
      const quint32 kind = names.number(1);
      const QByteArrayView name = names.take(names.number(2));
      if (names.ok && kind == 0) return QString::fromLatin1(name);  // host_name
    }
  }
  return {};
}

FakeTlsServer::FakeTlsServer(const QSslCertificate& certificate, const QSslKey& key,
                             QByteArray answer, End end)
    : answer_(std::move(answer)), end_(end) {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(certificate);
  config.setPrivateKey(key);
  config.setPeerVerifyMode(QSslSocket::VerifyNone);
  tls_.setSslConfiguration(config);
  QObject::connect(&tls_, &QTcpServer::pendingConnectionAvailable, &tls_, [this] {
    while (QTcpSocket* socket = tls_.nextPendingConnection())
      serve(static_cast<QSslSocket*>(socket));
  });
  QObject::connect(&front_, &QTcpServer::newConnection, &front_, [this] {
    while (QTcpSocket* client = front_.nextPendingConnection()) relay(client);
  });
}

bool FakeTlsServer::listen() {
  return tls_.listen(QHostAddress::LocalHost, 0) && front_.listen(QHostAddress::LocalHost, 0);
}

QString FakeTlsServer::errorString() const {
  return tls_.errorString().isEmpty() ? front_.errorString() : tls_.errorString();
}

QUrl FakeTlsServer::url(const QString& path) const {
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(QStringLiteral("localhost"));
  url.setPort(front_.serverPort());
  url.setPath(path);
  return url;
}

int FakeTlsServer::openConnections() const {
  return int(std::count_if(clients_.begin(), clients_.end(), [](const QPointer<QTcpSocket>& c) {
    return c && c->state() != QAbstractSocket::UnconnectedState;
  }));
}

void FakeTlsServer::serve(QSslSocket* socket) {
  QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] {
    received_ += socket->readAll();
    if (answered_ || !received_.contains("\r\n\r\n")) return;
    answered_ = true;
    socket->write(answer_);
    if (end_ != End::Cut) {
      socket->disconnectFromHost();  // close_notify after the answer
      return;
    }
    // Once every byte is on the wire, the connection goes without close_notify.
    const auto cut = [socket] {
      if (socket->bytesToWrite() == 0 && socket->encryptedBytesToWrite() == 0) socket->abort();
    };
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, cut);
    socket->flush();
    cut();
  });
}

void FakeTlsServer::relay(QTcpSocket* client) {
  clients_.append(client);
  auto* server = new QTcpSocket(client);
  const auto forward = [this, client, server] {
    if (server->state() != QAbstractSocket::ConnectedState) return;
    const QByteArray bytes = client->readAll();
    // The hello is the client's first record (at most 16 KiB and its header).
    if (serverName_.isEmpty() && hello_.size() < 16389) {
      hello_ += bytes;
      serverName_ = helloServerName(hello_);
    }
    server->write(bytes);
  };
  QObject::connect(client, &QIODevice::readyRead, server, forward);
  QObject::connect(server, &QAbstractSocket::connected, server, forward);
  QObject::connect(server, &QIODevice::readyRead, client,
                   [client, server] { client->write(server->readAll()); });
  QObject::connect(server, &QAbstractSocket::disconnected, client, [this, client, server] {
    client->write(server->readAll());
    if (end_ != End::KeptOpen) client->disconnectFromHost();
  });
  QObject::connect(client, &QAbstractSocket::disconnected, server,
                   [server] { server->disconnectFromHost(); });
  serverName_.clear();
  hello_.clear();
  server->connectToHost(QHostAddress::LocalHost, tls_.serverPort());
}
