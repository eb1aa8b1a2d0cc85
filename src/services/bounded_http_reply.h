#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <optional>

#include "services/http_wire.h"

// The error Qt's network reports for an answer of that status (none below 400).
QNetworkReply::NetworkError httpStatusError(int status);

// One HTTP/1.1 exchange over a connection of its own (the request asks to close it), on the
// event loop: the request goes out as Qt's network sends it, and the answer is read strictly and
// only as fast as its reader takes it. The socket holds at most socketBufferBytes, and the
// system's buffer beneath it about kernelBufferBytes; the reply
// reads from it only while it holds less than its read buffer (readBufferSize(), 64 KiB when 0),
// so an answer of any framing (a length, chunks of any size, or the connection's end) takes no
// more memory than that, however fast it comes. The head (status line, fields, the empty line)
// fails past maxHeadBytes. A malformed head or chunk fails as ProtocolFailure; an answer cut
// short as RemoteHostClosedError. It signals as Qt's HTTP replies do (metaDataChanged, readyRead,
// downloadProgress, uploadProgress, errorOccurred, finished), never inside the call that started
// it, and carries their status attributes and headers. Answers are handed over as sent: no
// content coding is undone. Over TLS, on the request's QSslConfiguration, an answer needs a length
// or chunks: a connection cut without close_notify cannot be told from its end.
class BoundedHttpReply final : public QNetworkReply {
  Q_OBJECT
 public:
  static constexpr qsizetype maxHeadBytes = 64 * 1024;
  // Interim answers (100 Continue, 102 Processing, 103 Early Hints) passed over before the
  // answer: one more fails the reply as ProtocolFailure.
  static constexpr int maxInterimAnswers = 16;
  static constexpr qint64 socketBufferBytes = 64 * 1024;
  static constexpr qint64 headPieceBytes = 4096;
  // The system's receive buffer of the connection (which the system doubles for its own use).
  static constexpr int kernelBufferBytes = 256 * 1024;

  // body: the bytes to send after the head, when the request has a body.
  BoundedHttpReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request,
                   QByteArray verb, std::optional<QByteArray> body, QObject* parent);

  void abort() override;
  qint64 bytesAvailable() const override;
  void setReadBufferSize(qint64 size) override;

 Q_SIGNALS:
  // The first bytes of a head have arrived: the answer's or an interim answer's (Qt's replies
  // say nothing before the answer's head has ended).
  void headBegun();
  // An interim answer's head has ended; the next head is another one.
  void interimHeadEnded();

 protected:
  qint64 readData(char* out, qint64 max) override;

 private:
  enum class Framing { None, Length, Chunked, UntilClose };

  void start();
  void written(qint64 bytes);
  // Takes from the socket what the read buffer has room for.
  void pull();
  void pullSoon();
  void takeHead(QByteArray wire);
  void takeBody(QByteArrayView wire);
  void ended();
  void socketFailed(QAbstractSocket::SocketError error);
  void complete();
  void fail(NetworkError error, const QString& text);
  void finish();
  void dropSocket();

  QByteArray verb_;
  QByteArray request_;  // the head and body to send
  qint64 bodyBytes_ = 0;
  qint64 sent_ = 0;
  QPointer<QTcpSocket> socket_;
  QByteArray head_;  // of the answer so far
  bool headDone_ = false;
  int interim_ = 0;  // interim answers passed over
  Framing framing_ = Framing::None;
  qint64 left_ = 0;  // of a body with a length
  ChunkedBody chunks_;
  QByteArray buffer_;  // received and not read yet, from offset_
  qsizetype offset_ = 0;
  qint64 received_ = 0;
  qint64 announced_ = -1;
  bool pullQueued_ = false;
  bool failing_ = false;  // the error is set, the end queued
  // The server sends no more (its close, or TLS's close_notify): the socket holds the rest.
  bool serverEnded_ = false;
};
