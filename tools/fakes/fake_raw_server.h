#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include "fakes/fake_server.h"

// A server on the event loop that answers every connection with the bytes it is given, exactly
// as given (a broken head, a broken chunk, an answer in a coding), once the request's head has
// come; then it closes the connection, or with keepOpen stays silent on it.
class FakeRawServer : public QTcpServer {
 public:
  explicit FakeRawServer(QByteArray answer, bool keepOpen = false)
      : answer_(std::move(answer)), keepOpen_(keepOpen) {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          request_ += socket->readAll();
          if (answered_ || !request_.contains("\r\n\r\n")) return;
          answered_ = true;
          socket->write(answer_);
          if (!keepOpen_) socket->disconnectFromHost();
        });
      }
    });
  }

  QUrl url(const QString& path) const { return fakeUrl(serverAddress(), serverPort(), path); }
  bool answered() const { return answered_; }
  // The request's bytes as they came.
  const QByteArray& request() const { return request_; }

 private:
  QByteArray answer_;
  bool keepOpen_;
  QByteArray request_;
  bool answered_ = false;
};
