#include "fakes/fake_server.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <exception>
#include <memory>

#include "foundation/byte_view.h"
#include "foundation/clock.h"
#include "generated/json/base/json_text.h"

QByteArray httpReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    case 422:
      return "Unprocessable Entity";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return "Status";
  }
}

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
  const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
  return key ? QByteArray(key).toUpper() : QByteArray("UNKNOWN");
}

QByteArray jsonBytes(const Json& value) {
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(text.data(), qsizetype(text.size()));
}

FakeReply missingReply(const QByteArray& method, const QString& path) {
  return FakeReply::json(
      {{"error", "no route"}, {"method", method.toStdString()}, {"path", path.toStdString()}}, 404);
}

RecordedRequest record(const QHttpServerRequest& request) {
  RecordedRequest recorded;
  recorded.method = methodName(request.method());
  recorded.path = request.url().path();
  recorded.query = request.query();
  for (const auto& [name, value] : request.headers()) recorded.headers.append({name, value});
  recorded.body = request.body();
  return recorded;
}

}  // namespace

QByteArray RecordedRequest::header(QByteArrayView name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

Json RecordedRequest::json() const {
  Json parsed = parseJson(viewOf(body));
  return parsed.is_discarded() ? Json() : parsed;
}

FakeReply FakeReply::json(const Json& value, int status) {
  FakeReply reply;
  reply.status = status;
  reply.body = jsonBytes(value);
  return reply;
}

FakeReply FakeReply::text(QByteArray body, int status) {
  FakeReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.contentType = "text/plain; charset=utf-8";
  return reply;
}

FakeReply FakeReply::redirect(const QUrl& location, int status) {
  FakeReply reply;
  reply.status = status;
  reply.contentType.clear();
  reply.headers.append({"Location", location.toEncoded()});
  return reply;
}

FakeReply FakeReply::deepJson(int depth) {
  FakeReply reply;
  reply.body = QByteArray(depth, '[') + QByteArray(depth, ']');
  return reply;
}

FakeReply FakeReply::silence() {
  FakeReply reply;
  reply.silent = true;
  return reply;
}

QByteArray FakeReply::sentBody() const {
  return halfBody ? body.left(std::min(body.size() / 2, body.size() - 1)) : body;
}

qsizetype FakeReply::announcedLength() const {
  if (claimedLength >= 0) return claimedLength;
  return std::max(body.size(), sentBody().size() + (halfBody ? 1 : 0));
}

FakeReply FakeReply::endless(int dripMs) {
  FakeReply reply = json(Json::array({"endless"}));
  reply.dripMs = dripMs;
  reply.flood = dripMs <= 0;
  return reply;
}

FakeReply FakeReply::announcing(qint64 length) {
  FakeReply reply;
  reply.claimedLength = length;
  return reply;
}

FakeServer::FakeServer(Clock& clock, QHostAddress address, quint16 port, QObject* parent)
    : QAbstractHttpServer(parent), clock_(clock), address_(std::move(address)), port_(port) {}

bool FakeServer::setDown(bool down) {
  down_ = down;
  bool ok = true;
  for (QTcpServer* server : findChildren<QTcpServer*>()) {
    if (down) {
      server->close();
    } else if (!server->isListening()) {
      ok = server->listen(address_, port_) && ok;
    }
  }
  return ok;
}

bool FakeServer::listen() {
  auto* server = new QTcpServer(this);
  if (!server->listen(address_, port_)) {
    error_ = QStringLiteral("cannot listen on %1:%2: %3")
                 .arg(address_.toString())
                 .arg(port_)
                 .arg(server->errorString());
    qWarning("FakeServer: %s", qPrintable(error_));
    delete server;
    return false;
  }
  port_ = server->serverPort();
  error_.clear();
  bind(server);
  return true;
}

QUrl fakeUrl(const QHostAddress& address, quint16 port, const QString& path) {
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(address.toString());
  url.setPort(port);
  url.setPath(path);
  return url;
}

QUrl FakeServer::url(const QString& path) const { return fakeUrl(address_, port_, path); }

void FakeServer::on(QByteArray method, QString path, Handler handler) {
  routes_[{method.toUpper(), std::move(path)}] = std::move(handler);
}

void FakeServer::answer(QByteArray method, QString path, FakeReply reply) {
  on(std::move(method), std::move(path),
     [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void FakeServer::answerSequence(QByteArray method, QString path, std::vector<FakeReply> replies) {
  struct Sequence {
    std::vector<FakeReply> replies;
    std::size_t next = 0;
  };
  auto sequence = std::make_shared<Sequence>(Sequence{std::move(replies)});
  on(std::move(method), std::move(path), [sequence](const RecordedRequest&) {
    if (sequence->replies.empty()) return FakeReply{};
    const FakeReply& reply = sequence->replies[sequence->next];
    if (sequence->next + 1 < sequence->replies.size()) ++sequence->next;
    return reply;
  });
}

const FakeServer::Handler* FakeServer::find(const QByteArray& method, const QString& path) const {
  if (auto it = routes_.find({method, path}); it != routes_.end()) return &it->second;
  const Handler* best = nullptr;
  qsizetype bestLength = -1;
  for (const auto& [route, handler] : routes_) {
    if (route.first != method || !route.second.endsWith(QLatin1String("/*"))) continue;
    const QStringView prefix = QStringView(route.second).chopped(1);  // keeps the "/"
    if (path.size() > prefix.size() && path.startsWith(prefix) && prefix.size() > bestLength) {
      best = &handler;
      bestLength = prefix.size();
    }
  }
  return best;
}

std::optional<FakeReply> FakeServer::answerFor(RecordedRequest request) {
  requests_.push_back(request);
  if (requests_.size() > recordLimit_) requests_.erase(requests_.begin());
  Q_EMIT requestReceived();

  const Handler* found = find(request.method, request.path);
  if (!found) return std::nullopt;
  const Handler handler = *found;  // the handler may change the script
  try {
    return handler(request);
  } catch (const std::exception& e) {
    return FakeReply::json({{"error", std::string("handler failed: ") + e.what()}}, 500);
  } catch (...) {
    return FakeReply::json({{"error", "handler failed"}}, 500);
  }
}

FakeReply FakeServer::dispatch(RecordedRequest request) {
  const QByteArray method = request.method;
  const QString path = request.path;
  return answerFor(std::move(request)).value_or(missingReply(method, path));
}

void FakeServer::hold(QObject* connection) {
  std::erase_if(silent_, [](const QPointer<QObject>& held) { return !held; });
  silent_.emplace_back(connection);
}

void FakeServer::holdSilent(QNetworkReply* reply) { hold(reply); }

bool FakeServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  const std::optional<FakeReply> answer = answerFor(record(request));
  if (!answer) return false;
  const FakeReply& reply = *answer;
  if (reply.silent) {  // the connection stays open until the client gives up
    hold(socket);
    return true;
  }
  if (reply.delayMs <= 0 && !reply.drop) {
    respond(socket, reply);
    return true;
  }
  QPointer<QTcpSocket> target = socket;
  auto deliver = [this, target, reply] {
    if (target) respond(target, reply);
  };
  if (reply.delayMs > 0)
    clock_.schedule(reply.delayMs, socket, deliver);
  else  // drop after the server is done with this request
    QMetaObject::invokeMethod(socket, deliver, Qt::QueuedConnection);
  return true;
}

void FakeServer::drip(Clock& clock, QPointer<QTcpSocket> socket, QByteArray body, qsizetype next,
                      int everyMs) {
  if (!socket || socket->state() != QAbstractSocket::ConnectedState || body.isEmpty()) return;
  socket->write("1\r\n" + body.mid(next % body.size(), 1) + "\r\n");
  QTcpSocket* owner = socket.data();
  clock.schedule(everyMs, owner, [&clock, socket, body, next, everyMs] {
    drip(clock, socket, body, next + 1, everyMs);
  });
}

void FakeServer::flood(QTcpSocket* socket, QByteArray body) {
  constexpr qint64 kChunk = 64 * 1024;
  constexpr qint64 kQueued = 256 * 1024;
  constexpr qint64 kMost = 512 * 1024 * 1024;  // then silence: a client without a bound waits
  QByteArray block;
  while (block.size() < kChunk) block += body.isEmpty() ? QByteArray(" ") : body;
  const QByteArray chunk = QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n";
  QPointer<QTcpSocket> target = socket;
  auto sent = std::make_shared<qint64>(0);
  auto fill = [target, chunk, sent] {
    while (target && target->state() == QAbstractSocket::ConnectedState &&
           target->bytesToWrite() < kQueued) {
      if (*sent > kMost) return;
      *sent += target->write(chunk);
    }
  };
  QObject::connect(socket, &QTcpSocket::bytesWritten, socket, fill);
  fill();
}

int FakeServer::silentConnections() const {
  return int(std::count_if(silent_.begin(), silent_.end(), [](const QPointer<QObject>& held) {
    if (const auto* socket = qobject_cast<const QTcpSocket*>(held.data()))
      return socket->state() == QAbstractSocket::ConnectedState;
    const auto* reply = qobject_cast<const QNetworkReply*>(held.data());
    return reply && reply->isRunning();
  }));
}

void FakeServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  respond(socket, missingReply(methodName(request.method()), request.url().path()));
}

void FakeServer::respond(QTcpSocket* socket, const FakeReply& reply) {
  if (reply.drop) {
    socket->abort();
    return;
  }
  if (socket->state() != QAbstractSocket::ConnectedState) return;
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                    httpReasonPhrase(reply.status) + "\r\n";
  if (!reply.contentType.isEmpty()) head += "Content-Type: " + reply.contentType + "\r\n";
  const QByteArray body = reply.sentBody();
  const bool chunked = reply.dripMs > 0 || reply.flood;
  if (chunked)
    head += "Transfer-Encoding: chunked\r\n";
  else
    head += "Content-Length: " + QByteArray::number(reply.announcedLength()) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  // One request per connection: the client never finds a connection that this server (or a
  // server that bound the same address before it) has closed meanwhile.
  head += "Connection: close\r\n\r\n";
  if (chunked) {  // never ends: the client has to give up
    socket->write(head);
    hold(socket);
    if (reply.flood)
      flood(socket, reply.body);
    else
      drip(clock_, socket, reply.body, 0, reply.dripMs);
    return;
  }
  socket->write(head + body);
  if (reply.claimedLength >= 0) {  // the rest never comes
    hold(socket);
    return;
  }
  socket->disconnectFromHost();
}
