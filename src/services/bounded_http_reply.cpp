#include "services/bounded_http_reply.h"

#include <QLocale>
#include <QMetaObject>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <utility>

#include "services/bounded_network.h"

namespace {

// The language Qt's network asks for.
QByteArray acceptLanguage() {
  const QString name = QLocale::system().name().replace(u'_', u'-');
  if (name == QLatin1String("C")) return "en,*";
  if (name.startsWith(QLatin1String("en-"))) return (name + QLatin1String(",*")).toLatin1();
  return (name + QLatin1String(",en,*")).toLatin1();
}

bool isDigits(QByteArrayView text) {
  return !text.isEmpty() && text.size() <= 18 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The request's head and body as Qt's network sends them: the host first, the request's own
// fields in their order, then the length, the coding asked for, the language and the agent.
QByteArray requestBytes(const QNetworkRequest& request, const QByteArray& verb,
                        const std::optional<QByteArray>& body) {
  const QUrl url = request.url();
  // The path with its dot segments resolved, as Qt's network sends it ("/x/../a" as "/a").
  QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                    QUrl::RemoveFragment | QUrl::NormalizePathSegments);
  if (!target.startsWith('/')) target.prepend('/');
  QByteArray host = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePath |
                                  QUrl::RemoveQuery | QUrl::RemoveFragment);
  if (host.startsWith("//")) host.remove(0, 2);
  QByteArray out = verb + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
  const auto field = [&out](const QByteArray& name, const QByteArray& value) {
    out += name + ": " + value + "\r\n";
  };
  for (const QByteArray& name : request.rawHeaderList()) {
    const QByteArray lower = name.toLower();
    if (lower == "host" || lower == "content-length" || lower == "accept-encoding") continue;
    field(name, request.rawHeader(name));
  }
  if (body) field("Content-Length", QByteArray::number(body->size()));
  if (request.hasRawHeader("Accept-Encoding"))
    field("Accept-Encoding", request.rawHeader("Accept-Encoding"));
  if (!request.hasRawHeader("Accept-Language")) field("Accept-Language", acceptLanguage());
  if (!request.hasRawHeader("User-Agent")) field("User-Agent", "Mozilla/5.0");
  out += "\r\n";
  if (body) out += *body;
  return out;
}

QNetworkReply::NetworkError networkError(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
      return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
      return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
      return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
      return QNetworkReply::SslHandshakeFailedError;
    default:
      return QNetworkReply::UnknownNetworkError;
  }
}

}  // namespace

QNetworkReply::NetworkError httpStatusError(int status) {
  switch (status) {
    case 400:
    case 418:
      return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
      return QNetworkReply::AuthenticationRequiredError;
    case 403:
      return QNetworkReply::ContentAccessDenied;
    case 404:
      return QNetworkReply::ContentNotFoundError;
    case 405:
      return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
      return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
      return QNetworkReply::ContentConflictError;
    case 410:
      return QNetworkReply::ContentGoneError;
    case 500:
      return QNetworkReply::InternalServerError;
    case 501:
      return QNetworkReply::OperationNotImplementedError;
    case 503:
      return QNetworkReply::ServiceUnavailableError;
    default:
      if (status > 500) return QNetworkReply::UnknownServerError;
      if (status >= 400) return QNetworkReply::UnknownContentError;
      return QNetworkReply::NoError;
  }
}

BoundedHttpReply::BoundedHttpReply(QNetworkAccessManager::Operation op,
                                   const QNetworkRequest& request, QByteArray verb,
                                   std::optional<QByteArray> body, QObject* parent)
    : QNetworkReply(parent), verb_(std::move(verb)) {
  setRequest(request);
  setUrl(request.url());
  setOperation(op);
  QIODevice::open(QIODevice::ReadOnly);
  setAttribute(BoundedNetwork::requestWritten, false);
  bodyBytes_ = body ? body->size() : 0;
  request_ = requestBytes(request, verb_, body);
  QMetaObject::invokeMethod(this, &BoundedHttpReply::start, Qt::QueuedConnection);
}

void BoundedHttpReply::start() {
  if (isFinished()) return;
  const QUrl target = url();
  const bool tls = target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
  QTcpSocket* socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
  socket_ = socket;
  socket->setProxy(QNetworkProxy::NoProxy);  // every address the kiosk calls is reached directly
  socket->setReadBufferSize(socketBufferBytes);
  connect(socket, &QAbstractSocket::readyRead, this, &BoundedHttpReply::pull);
  connect(socket, &QAbstractSocket::bytesWritten, this, &BoundedHttpReply::written);
  connect(socket, &QAbstractSocket::disconnected, this, &BoundedHttpReply::pull);
  connect(socket, &QAbstractSocket::errorOccurred, this, &BoundedHttpReply::socketFailed);
  const quint16 port = quint16(target.port(tls ? 443 : 80));
  // The system's buffer too: it would otherwise grow to many MiB at loopback speed.
  connect(socket, &QAbstractSocket::connected, this, [socket] {
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kernelBufferBytes);
  });
  if (tls) {
    auto* secure = static_cast<QSslSocket*>(socket);
    // The request's TLS settings (the authorities it trusts, its protocols), as Qt's network
    // applies them.
    secure->setSslConfiguration(request().sslConfiguration());
    if (const QString name = request().peerVerifyName(); !name.isEmpty())
      secure->setPeerVerifyName(name);
    connect(secure, &QSslSocket::encrypted, this, [this, secure] { secure->write(request_); });
    secure->connectToHostEncrypted(target.host(), port);
  } else {
    connect(socket, &QAbstractSocket::connected, this, [this, socket] { socket->write(request_); });
    socket->connectToHost(target.host(), port);
  }
}

void BoundedHttpReply::written(qint64 bytes) {
  if (bytes > 0) setAttribute(BoundedNetwork::requestWritten, true);
  const qint64 total = request_.size();
  if (isFinished() || sent_ >= total) return;
  sent_ += bytes;
  if (sent_ < total) return;
  request_ = QByteArray();
  if (bodyBytes_ > 0) Q_EMIT uploadProgress(bodyBytes_, bodyBytes_);
}

void BoundedHttpReply::setReadBufferSize(qint64 size) {
  QNetworkReply::setReadBufferSize(size);
  pullSoon();
}

qint64 BoundedHttpReply::bytesAvailable() const {
  return qint64(buffer_.size() - offset_) + QNetworkReply::bytesAvailable();
}

qint64 BoundedHttpReply::readData(char* out, qint64 max) {
  const qint64 n = std::min(max, qint64(buffer_.size() - offset_));
  if (n <= 0) return isFinished() ? -1 : 0;
  std::memcpy(out, buffer_.constData() + offset_, size_t(n));
  offset_ += qsizetype(n);
  if (offset_ == buffer_.size()) {
    buffer_.clear();
    offset_ = 0;
  }
  pullSoon();
  return n;
}

void BoundedHttpReply::pullSoon() {
  if (pullQueued_ || isFinished() || !socket_) return;
  pullQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        pullQueued_ = false;
        pull();
      },
      Qt::QueuedConnection);
}

void BoundedHttpReply::pull() {
  const QPointer<BoundedHttpReply> alive(this);
  while (alive && !isFinished() && !failing_ && socket_) {
    if (!headDone_) {
      // In small pieces: what comes after the head counts against the read buffer.
      const QByteArray wire =
          socket_->read(std::min<qint64>(headPieceBytes, maxHeadBytes + 4 - head_.size()));
      if (wire.isEmpty()) break;
      takeHead(wire);
      continue;
    }
    const qint64 most = readBufferSize() > 0 ? readBufferSize() : socketBufferBytes;
    // What the reader holds unread, in this reply and in the device's own buffer.
    const qint64 room = most - bytesAvailable();
    if (room <= 0) return;
    const QByteArray wire = socket_->read(std::min(room, socketBufferBytes));
    if (wire.isEmpty()) break;
    takeBody(wire);
  }
  if (alive && !isFinished() && !failing_ && socket_ &&
      (serverEnded_ || socket_->state() == QAbstractSocket::UnconnectedState) &&
      socket_->bytesAvailable() == 0)
    ended();
}

void BoundedHttpReply::takeHead(QByteArray wire) {
  if (head_.isEmpty() && !wire.isEmpty()) {
    const QPointer<BoundedHttpReply> alive(this);
    Q_EMIT headBegun();
    if (!alive || isFinished()) return;
  }
  const qsizetype from = head_.size() - 1;  // a CR at the end may begin a CRLF
  head_ += wire;
  const qsizetype end = head_.indexOf("\r\n\r\n");
  // A line ended otherwise than by CRLF fails as soon as it comes, not at the head's deadline.
  if (hasBareLineEnd(QByteArrayView(head_).first(end < 0 ? head_.size() : end + 4), from)) {
    fail(ProtocolFailure, QStringLiteral("Malformed answer head"));
    return;
  }
  if (end < 0) {
    if (head_.size() > maxHeadBytes)
      fail(ProtocolFailure, QStringLiteral("Answer head larger than %1 bytes").arg(maxHeadBytes));
    return;
  }
  const std::optional<HttpAnswerHead> head =
      HttpAnswerHead::parse(QByteArrayView(head_).first(end));
  QByteArray rest = head_.mid(end + 4);
  head_.clear();
  if (!head) {
    fail(ProtocolFailure, QStringLiteral("Malformed answer head"));
    return;
  }
  // An interim answer (100 Continue) is passed over; what follows it is the answer.
  if (head->status < 200 && head->status != 101) {
    if (++interim_ > maxInterimAnswers) {
      fail(ProtocolFailure, QStringLiteral("More than %1 interim answers").arg(maxInterimAnswers));
      return;
    }
    const QPointer<BoundedHttpReply> alive(this);
    Q_EMIT interimHeadEnded();
    if (!alive || isFinished()) return;
    if (!rest.isEmpty()) takeHead(std::move(rest));
    return;
  }
  const QByteArray coding = head->field("Transfer-Encoding").toLower();
  const QByteArray length = head->field("Content-Length");
  if (verb_ == "HEAD" || head->status == 204 || head->status == 304 || head->status < 200) {
    framing_ = Framing::None;
  } else if (head->has("Transfer-Encoding")) {
    // HTTP/1.0 has no transfer codings: an answer with one is framed faultily.
    if (head->minor == 0) {
      fail(ProtocolFailure, QStringLiteral("Transfer coding in an HTTP/1.0 answer"));
      return;
    }
    // Only chunked alone (an empty field is none of it); a length beside it would frame the body
    // twice.
    if (coding != "chunked" || head->has("Content-Length")) {
      fail(ProtocolFailure, QStringLiteral("Unsupported transfer coding"));
      return;
    }
    framing_ = Framing::Chunked;
  } else if (head->has("Content-Length")) {
    // Repeated lengths must agree ("5, 5").
    const QList<QByteArray> values = length.split(',');
    for (const QByteArray& value : values) {
      if (!isDigits(value.trimmed()) || value.trimmed() != values.first().trimmed()) {
        fail(ProtocolFailure, QStringLiteral("Malformed Content-Length"));
        return;
      }
    }
    framing_ = Framing::Length;
    left_ = announced_ = values.first().trimmed().toLongLong();
  } else {
    framing_ = Framing::UntilClose;
  }
  // Over TLS a cut connection (no close_notify) cannot be told from one that ended the answer.
  if (framing_ == Framing::UntilClose && qobject_cast<QSslSocket*>(socket_)) {
    fail(ProtocolFailure, QStringLiteral("Answer over TLS without a length or chunks"));
    return;
  }
  headDone_ = true;
  setAttribute(QNetworkRequest::HttpStatusCodeAttribute, head->status);
  setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, head->reason);
  for (const auto& [name, value] : head->fields) {
    if (!hasRawHeader(name)) setRawHeader(name, head->field(name));
  }
  const QPointer<BoundedHttpReply> alive(this);
  Q_EMIT metaDataChanged();
  if (!alive || isFinished()) return;
  if (framing_ == Framing::None || (framing_ == Framing::Length && left_ == 0)) {
    complete();
    return;
  }
  takeBody(rest);
}

void BoundedHttpReply::takeBody(QByteArrayView wire) {
  if (wire.isEmpty()) return;
  const qsizetype before = buffer_.size();
  bool done = false;
  if (framing_ == Framing::Length) {
    const qsizetype take = qsizetype(std::min<qint64>(left_, wire.size()));
    buffer_.append(wire.first(take));
    left_ -= take;
    done = left_ == 0;
  } else if (framing_ == Framing::Chunked) {
    const ChunkedBody::State state = chunks_.feed(wire, buffer_);
    if (state == ChunkedBody::State::Broken) {
      fail(ProtocolFailure, QStringLiteral("Malformed chunked answer"));
      return;
    }
    done = state == ChunkedBody::State::Done;
  } else {
    buffer_.append(wire);
  }
  const qint64 arrived = buffer_.size() - before;
  received_ += arrived;
  const QPointer<BoundedHttpReply> alive(this);
  if (arrived > 0) {
    Q_EMIT readyRead();
    if (!alive || isFinished()) return;
    Q_EMIT downloadProgress(received_, announced_);
    if (!alive || isFinished()) return;
  }
  if (done) complete();
}

void BoundedHttpReply::ended() {
  if (headDone_ && framing_ == Framing::UntilClose) {
    complete();
    return;
  }
  fail(RemoteHostClosedError, QStringLiteral("Connection closed"));
}

void BoundedHttpReply::socketFailed(QAbstractSocket::SocketError error) {
  if (isFinished() || failing_ || !socket_) return;
  // The server's close (or its close_notify, after which TLS may leave the connection open) is
  // the end of what it sends, once what it sent is read.
  if (error == QAbstractSocket::RemoteHostClosedError) {
    serverEnded_ = true;
    pull();
    return;
  }
  fail(networkError(error), socket_->errorString());
}

void BoundedHttpReply::complete() {
  if (isFinished()) return;
  const int status = attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (const NetworkError error = httpStatusError(status); error != NoError) {
    setError(error, QStringLiteral("Error transferring %1 - server replied: %2")
                        .arg(url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery),
                             attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    Q_EMIT errorOccurred(error);
  }
  finish();
}

void BoundedHttpReply::fail(NetworkError error, const QString& text) {
  if (isFinished() || failing_) return;
  // As in Qt's network, the end follows the error an event later.
  failing_ = true;
  dropSocket();
  setError(error, text);
  Q_EMIT errorOccurred(error);
  QMetaObject::invokeMethod(this, &BoundedHttpReply::finish, Qt::QueuedConnection);
}

void BoundedHttpReply::abort() {
  if (isFinished()) return;
  close();
  if (!failing_) {
    setError(OperationCanceledError, QStringLiteral("Operation canceled"));
    Q_EMIT errorOccurred(OperationCanceledError);
  }
  finish();
}

void BoundedHttpReply::dropSocket() {
  if (!socket_) return;
  socket_->disconnect(this);
  socket_->abort();
  socket_->deleteLater();
  socket_ = nullptr;
}

void BoundedHttpReply::finish() {
  if (isFinished()) return;
  setFinished(true);
  dropSocket();
  if (announced_ < 0 || received_ == announced_) Q_EMIT downloadProgress(received_, received_);
  Q_EMIT readChannelFinished();
  Q_EMIT finished();
}
