#include "fakes/fake_network.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include "fakes/fake_network_reply.h"
#include "fakes/fake_server.h"
#include "foundation/clock.h"

namespace {

// Qt sends a request once more when its connection closes before any answer, unless its body
// cannot be read again.
constexpr int kResends = 1;

// Turns of the event loop without a step of the network before it counts as settled.
constexpr int kQuietTurns = 3;

// A flood comes in blocks of this size, one a turn of the event loop, and after as much as the
// socket path sends it falls silent.
constexpr qsizetype kFloodBlock = 1024 * 1024;
constexpr qint64 kFloodMost = 512 * 1024 * 1024;

// The language Qt asks for, from the system locale.
QByteArray acceptLanguage() {
  const QString locale = QLocale::system().name();
  if (locale == QLatin1String("C")) return "en,*";
  if (locale.startsWith(QLatin1String("en-"))) return (locale + ",*").toLatin1();
  return (locale + ",en,*").toLatin1();
}

QString addressKey(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme + "://" + url.host().toLower() + ':' +
         QString::number(url.port(scheme == QLatin1String("https") ? 443 : 80));
}

QByteArray verbOf(QNetworkAccessManager::Operation op, const QNetworkRequest& request) {
  switch (op) {
    case QNetworkAccessManager::HeadOperation:
      return "HEAD";
    case QNetworkAccessManager::GetOperation:
      return "GET";
    case QNetworkAccessManager::PutOperation:
      return "PUT";
    case QNetworkAccessManager::PostOperation:
      return "POST";
    case QNetworkAccessManager::DeleteOperation:
      return "DELETE";
    default:
      return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
  }
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool sameOrigin(const QUrl& from, const QUrl& to) { return addressKey(from) == addressKey(to); }

}  // namespace

// One request on its way: what goes to the server now, and how often it went already.
struct FakeNetwork::Exchange {
  QByteArray verb;
  QUrl url;
  QNetworkRequest request;
  QByteArray body;
  bool sendsDevice = false;  // a body (even an empty one) goes with the request
  bool resendable = true;    // false for a body Qt cannot read again
  int redirects = 0;
  int resends = 0;
};

FakeNetwork::FakeNetwork(Clock& clock, QObject* parent) : ObservedNetwork(parent), clock_(clock) {}

void FakeNetwork::attach(FakeServer& server) { servers_[addressKey(server.url())] = &server; }

void FakeNetwork::detach(FakeServer& server) {
  const auto it = servers_.find(addressKey(server.url()));
  if (it != servers_.end() && it->second == &server) servers_.erase(it);
}

bool FakeNetwork::settle(const std::function<bool()>& done, int maxTurns) {
  for (int turn = 0, quiet = 0; turn < maxTurns; ++turn) {
    if (done && done()) return true;
    QCoreApplication::processEvents();
    quiet = idle() ? quiet + 1 : 0;
    if (quiet >= kQuietTurns) return true;
  }
  return idle();
}

FakeServer* FakeNetwork::serverAt(const QUrl& url) const {
  const auto it = servers_.find(addressKey(url));
  return it == servers_.end() ? nullptr : it->second.data();
}

QNetworkReply* FakeNetwork::createRequest(Operation op, const QNetworkRequest& request,
                                          QIODevice* body) {
  Exchange exchange{verbOf(op, request), request.url(), request, body ? body->readAll() : ""};
  // Qt keeps a copy of a sequential body unless told not to; without one it cannot resend.
  exchange.sendsDevice = body != nullptr;
  exchange.resendable =
      !body || !body->isSequential() ||
      !request.attribute(QNetworkRequest::DoNotBufferUploadDataAttribute).toBool();
  auto* reply = new FakeNetworkReply(op, request, this);
  observe(reply, !exchange.body.isEmpty());
  post([this, target = QPointer(reply), exchange] { send(target, exchange); });
  return reply;
}

void FakeNetwork::post(std::function<void()> step) {
  ++queued_;
  QMetaObject::invokeMethod(
      this,
      [this, step = std::move(step)] {
        --queued_;
        step();
      },
      Qt::QueuedConnection);
}

void FakeNetwork::send(QPointer<FakeNetworkReply> reply, Exchange exchange) {
  if (!reply || reply->isFinished()) return;
  FakeServer* server = serverAt(exchange.url);
  // A connection that fails before the request goes out: nothing reaches the server.
  switch (server ? server->connectFault() : FakeConnectFault::Refused) {
    case FakeConnectFault::None:
      break;
    case FakeConnectFault::Refused:
      reply->fail(QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused"));
      return;
    case FakeConnectFault::HostNotFound:
      reply->fail(QNetworkReply::HostNotFoundError, QStringLiteral("Host not found"));
      return;
    case FakeConnectFault::Timeout:
      return;  // until the client gives up
    case FakeConnectFault::TlsRefused:
      reply->fail(QNetworkReply::SslHandshakeFailedError,
                  QStringLiteral("The TLS handshake was refused"));
      return;
  }
  reply->written();
  if (!exchange.body.isEmpty()) reply->uploaded(exchange.body.size());
  if (!reply || reply->isFinished()) return;

  // The request as it arrives: the path and query of its request line, the request's headers in
  // their order, then the ones Qt adds.
  const QUrl wire = QUrl::fromEncoded(exchange.url.toEncoded(QUrl::RemoveFragment));
  RecordedRequest recorded;
  recorded.method = exchange.verb;
  recorded.path = wire.path();
  recorded.query = QUrlQuery(wire);
  recorded.headers.append({"Host", wire.authority(QUrl::FullyEncoded).toUtf8()});
  for (const QByteArray& name : exchange.request.rawHeaderList())
    recorded.headers.append({name, exchange.request.rawHeader(name)});
  if (exchange.sendsDevice && !exchange.request.hasRawHeader("Content-Length"))
    recorded.headers.append({"Content-Length", QByteArray::number(exchange.body.size())});
  recorded.headers.append({QByteArray("Accept-Encoding"), QByteArray("zstd, br, gzip, deflate")});
  recorded.headers.append({QByteArray("Accept-Language"), acceptLanguage()});
  recorded.headers.append({QByteArray("User-Agent"), QByteArray("Mozilla/5.0")});
  recorded.body = exchange.body;

  const FakeReply answer = server->dispatch(std::move(recorded));
  if (!reply || reply->isFinished()) return;
  if (answer.silent || holdAnswers_) {
    server->holdSilent(reply);
    return;
  }
  if (answer.delayMs > 0) {
    clock_.schedule(answer.delayMs, reply,
                    [this, reply, exchange, answer] { deliver(reply, exchange, answer); });
    return;
  }
  // One more turn of the event loop, as an answer over a socket takes: a caller that processes
  // the events once after starting a request still sees it in flight.
  post([this, reply, exchange, answer] { deliver(reply, exchange, answer); });
}

void FakeNetwork::deliver(QPointer<FakeNetworkReply> reply, Exchange exchange,
                          const FakeReply& answer) {
  if (!reply || reply->isFinished()) return;
  if (answer.drop) {
    if (exchange.resends < kResends && exchange.resendable) {
      ++exchange.resends;
      post([this, reply, exchange] { send(reply, exchange); });
    } else if (exchange.resends < kResends) {
      reply->fail(QNetworkReply::ContentReSendError,
                  QStringLiteral("Unable to resend the request: its body cannot be read again"));
    } else {
      reply->fail(QNetworkReply::RemoteHostClosedError, QStringLiteral("Connection closed"));
    }
    return;
  }

  const auto policy =
      exchange.request.attribute(QNetworkRequest::RedirectPolicyAttribute, redirectPolicy())
          .toInt();
  QByteArray location;
  for (const auto& [name, value] : answer.headers)
    if (name.compare("Location", Qt::CaseInsensitive) == 0) location = value;
  if (isRedirect(answer.status) && !location.isEmpty() &&
      policy != QNetworkRequest::ManualRedirectPolicy) {
    const QUrl target = exchange.url.resolved(QUrl::fromEncoded(location));
    if (exchange.redirects >= exchange.request.maximumRedirectsAllowed()) {
      reply->setMetaData(answer, false);
      reply->fail(QNetworkReply::TooManyRedirectsError, QStringLiteral("Too many redirects"));
      return;
    }
    const bool allowed =
        (policy == QNetworkRequest::SameOriginRedirectPolicy && sameOrigin(exchange.url, target)) ||
        (policy == QNetworkRequest::NoLessSafeRedirectPolicy &&
         !(exchange.url.scheme() == QLatin1String("https") &&
           target.scheme() == QLatin1String("http")));
    if (!allowed) {
      reply->fail(QNetworkReply::InsecureRedirectError, QStringLiteral("Insecure redirect"));
      return;
    }
    if (answer.status == 303 ||
        ((answer.status == 301 || answer.status == 302) && exchange.verb == "POST")) {
      exchange.verb = "GET";
      exchange.body.clear();
      exchange.sendsDevice = false;
    }
    ++exchange.redirects;
    exchange.url = target;
    exchange.request.setUrl(target);
    exchange.resends = 0;
    reply->redirectTo(target);
    post([this, reply, exchange] { send(reply, exchange); });
    return;
  }
  reply->answer(answer);
  if (!reply || reply->isFinished()) return;
  const bool endless = answer.dripMs > 0 || answer.flood;
  if (!endless && answer.claimedLength < 0) return;
  // Held open as the socket path holds its connection, until the client gives up.
  if (FakeServer* server = serverAt(exchange.url)) server->holdSilent(reply);
  if (answer.flood) {
    QByteArray block;
    while (block.size() < kFloodBlock)
      block += answer.body.isEmpty() ? QByteArray(" ") : answer.body;
    flood(reply, block, 0);
  } else if (answer.dripMs > 0) {
    drip(reply, answer.body, 0, answer.dripMs);
  }
}

void FakeNetwork::drip(QPointer<FakeNetworkReply> reply, QByteArray body, qsizetype next,
                       int everyMs) {
  if (!reply || reply->isFinished() || body.isEmpty()) return;
  reply->more(body.mid(next % body.size(), 1));
  if (!reply || reply->isFinished()) return;
  clock_.schedule(everyMs, reply,
                  [this, reply, body, next, everyMs] { drip(reply, body, next + 1, everyMs); });
}

void FakeNetwork::flood(QPointer<FakeNetworkReply> reply, QByteArray block, qint64 sent) {
  if (!reply || reply->isFinished() || sent > kFloodMost) return;  // then silence
  reply->more(block);
  // The next block on the next turn of the event loop, not within this one's processing: the
  // client reads and judges each block before the next one comes, as from a socket.
  ++queued_;
  QTimer::singleShot(0, this, [this, reply, block, sent] {
    --queued_;
    flood(reply, block, sent + block.size());
  });
}
