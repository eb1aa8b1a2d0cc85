#include "fakes/fake_network.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <cstring>
#include <memory>

#include "coro_test.h"
#include "fakes/fake_server.h"
#include "loopback.h"
#include "services/one_shot_body.h"
#include "test_clock.h"

// The in-process network answers as Qt's own network does over a socket to the same FakeServer:
// every case runs both ways and the two outcomes must agree, field by field.

namespace {

const QHostAddress kNetworkTestHost(QHostAddress::LocalHost);

struct NetCase {
  QByteArray method = "GET";
  QString path = "/thing";
  QString query;
  QByteArray body;
  int policy = QNetworkRequest::ManualRedirectPolicy;
  std::vector<FakeReply> script;  // answered in order at method + path
  bool served = true;             // false: nobody at the address
  bool once = false;              // the body as a device that can be read once
};

// What the client saw of one request, and what the server recorded.
struct NetOutcome {
  bool answeredBeforeTheClock = false;
  bool finished = false;
  int finishedSignals = 0;
  int errorSignals = 0;
  int redirectedSignals = 0;
  bool metaData = false;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QVariant status;
  QByteArray reason;
  QVariant redirectTarget;
  QString finalPath;
  QList<QNetworkReply::RawHeaderPair> headers;
  QByteArray body;
  qint64 uploaded = 0;
  qint64 progressTotal = -2;  // the last downloadProgress total
  QStringList requests;       // as the server recorded them, one line each
};

QString requestLine(const RecordedRequest& r) {
  QStringList headers;
  for (const auto& [name, value] : r.headers) headers << QString(name + ": " + value);
  return QString(r.method) + ' ' + r.path + '?' + r.query.toString(QUrl::FullyEncoded) + " [" +
         headers.join(" | ") + "] " + QString::fromUtf8(r.body);
}

int netDelayOf(const NetCase& c) {
  int delay = 0;
  for (const FakeReply& reply : c.script) delay = std::max(delay, reply.delayMs);
  return delay;
}

bool netSilentCase(const NetCase& c) {
  for (const FakeReply& reply : c.script)
    if (reply.silent) return true;
  return false;
}

// An answer that never ends: dripped, flooded, or announcing more than it sends.
const FakeReply* netEndless(const NetCase& c) {
  for (const FakeReply& reply : c.script)
    if (reply.dripMs > 0 || reply.flood || reply.claimedLength >= 0) return &reply;
  return nullptr;
}

// Bytes of a dripped answer watched, one a drip apart; of a flood, the bytes compared.
constexpr int kNetDripBytes = 3;
constexpr qsizetype kNetFloodBytes = 2 * 1024 * 1024;

// Processes the network's events; stops early once enough() holds (a flood never settles).
using NetSettle = std::function<void(const std::function<bool()>& enough)>;

// Sends the case's request through the network to the server and drives it to its end: events
// first, then the clock past any delay; a silent answer is aborted.
NetOutcome netExchange(QNetworkAccessManager& network, FakeServer& server, const NetCase& c,
                       TestClock& clock, const NetSettle& settleUntil) {
  server.reset();
  if (!c.script.empty()) server.answerSequence(c.method, c.path, c.script);
  QUrl url = server.url(c.path);
  if (!c.query.isEmpty()) url.setQuery(c.query);
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, c.policy);
  request.setRawHeader("Connection", "close");
  request.setRawHeader("x-token", "t-1");
  if (!c.body.isEmpty()) request.setRawHeader("Content-Type", "application/json; charset=utf-8");
  QNetworkReply* started = nullptr;
  if (c.once) {
    request.setHeader(QNetworkRequest::ContentLengthHeader, c.body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* device = new OneShotBody(c.body);
    started = network.sendCustomRequest(request, c.method, device);
    device->setParent(started);
  } else {
    started = c.method == "GET" ? network.get(request)
                                : network.sendCustomRequest(request, c.method, c.body);
  }
  std::unique_ptr<QNetworkReply> reply(started);

  NetOutcome out;
  QObject::connect(reply.get(), &QNetworkReply::finished, [&] { ++out.finishedSignals; });
  QObject::connect(reply.get(), &QNetworkReply::errorOccurred, [&] { ++out.errorSignals; });
  QObject::connect(reply.get(), &QNetworkReply::redirected, [&] { ++out.redirectedSignals; });
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] { out.metaData = true; });
  QObject::connect(reply.get(), &QNetworkReply::uploadProgress,
                   [&](qint64 sent, qint64) { out.uploaded = std::max(out.uploaded, sent); });
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress,
                   [&](qint64, qint64 total) { out.progressTotal = total; });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] { out.body += reply->readAll(); });
  const auto settle = [&] {
    settleUntil([&] { return out.body.size() >= kNetFloodBytes || reply->isFinished(); });
  };

  const FakeReply* endless = netEndless(c);
  const bool held = netDelayOf(c) > 0 || netSilentCase(c) || endless;
  if (held) {
    // Nothing before the clock moves, once the request is in.
    spinUntil([&] { return !server.requests().empty() || reply->isFinished(); });
    settle();
    out.answeredBeforeTheClock = reply->isFinished();
    clock.advance(netDelayOf(c));
  }
  if (endless && endless->dripMs > 0) {
    // A byte at once, then one each time the clock moves on by a drip, and none in between.
    for (int byte = 1; byte <= kNetDripBytes; ++byte) {
      spinUntil([&] { return out.body.size() >= byte; }, 2000);
      if (byte < kNetDripBytes) clock.advance(endless->dripMs);
    }
    settle();
    QTest::qWait(20);
    out.finished = reply->isFinished();
    reply->abort();
  } else if (endless && endless->flood) {
    spinUntil([&] { return out.body.size() >= kNetFloodBytes || reply->isFinished(); });
    out.finished = reply->isFinished();
    reply->abort();
  } else if (netSilentCase(c) || endless) {
    // An announced length comes with the status line; a socket gets the time to show it.
    if (endless) spinUntil([&] { return out.metaData || reply->isFinished(); }, 2000);
    settle();
    QTest::qWait(20);  // a socket gets a moment to show an answer that should not come
    out.finished = reply->isFinished();
    reply->abort();
  } else {
    spinUntil([&] { return reply->isFinished(); });
    out.finished = reply->isFinished();
  }
  settle();
  out.error = reply->error();
  out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  out.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
  out.redirectTarget = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
  out.finalPath = reply->url().path();
  out.headers = reply->rawHeaderPairs();
  if (reply->isOpen()) out.body += reply->readAll();
  if (endless && endless->flood) {
    // How much came differs; that the end reports all of it as done does not.
    out.progressTotal = out.progressTotal == out.body.size() ? -3 : out.progressTotal;
    out.body.truncate(kNetFloodBytes);
  }
  for (const RecordedRequest& r : server.requests()) out.requests << requestLine(r);
  return out;
}

FakeReply netWithHeaders(FakeReply reply, QList<std::pair<QByteArray, QByteArray>> headers) {
  reply.headers = std::move(headers);
  return reply;
}
FakeReply netDelayed(FakeReply reply, int ms) {
  reply.delayMs = ms;
  return reply;
}
FakeReply netDropped() {
  FakeReply reply;
  reply.drop = true;
  return reply;
}
FakeReply netHalf(FakeReply reply) {
  reply.halfBody = true;
  return reply;
}

}  // namespace

Q_DECLARE_METATYPE(NetCase)

class FakeNetworkTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init() { clock_.restart(); }
  void answersAsOverASocket_data();
  void answersAsOverASocket();
  void answersOnlyFromTheEventLoop();
  void countsOpenReplies();
  void refusesAnAddressLeftBehind();

 private:
  TestClock clock_;  // the servers', the networks' and each test's, fresh for each
  std::unique_ptr<FakeServer> socketServer_;
  std::unique_ptr<FakeServer> inProcess_;
};

void FakeNetworkTest::initTestCase() {
  socketServer_ = std::make_unique<FakeServer>(clock_, kNetworkTestHost, 0);
  QVERIFY2(socketServer_->listen(), qPrintable(socketServer_->errorString()));
  // The same address, without a socket: the recorded Host headers agree.
  inProcess_ = std::make_unique<FakeServer>(clock_, kNetworkTestHost, socketServer_->port());
}

void FakeNetworkTest::answersAsOverASocket_data() {
  QTest::addColumn<NetCase>("c");
  const Json object{{"ok", true}, {"n", 3}};
  QTest::newRow("get json") << NetCase{.script = {FakeReply::json(object)}};
  QTest::newRow("get with a query")
      << NetCase{.query = "a=1&b=two%20words&c=%26", .script = {FakeReply::json(object)}};
  QTest::newRow("post json 201") << NetCase{
      .method = "POST", .body = R"({"id":1})", .script = {FakeReply::json(object, 201)}};
  QTest::newRow("put text") << NetCase{
      .method = "PUT", .body = "plain words", .script = {FakeReply::text("fine")}};
  QTest::newRow("post without a body")
      << NetCase{.method = "POST", .script = {FakeReply::json(Json::array())}};
  QTest::newRow("204 empty") << NetCase{.script = {FakeReply::text("", 204)}};
  QTest::newRow("unscripted 404") << NetCase{.path = "/nowhere"};
  QTest::newRow("escapes in the path") << NetCase{.path = "/datas/B%201%2F2%5Cx%C3%A9"};
  for (const int status : {400, 401, 403, 405, 409, 422, 500, 502, 503})
    QTest::addRow("status %d", status)
        << NetCase{.script = {FakeReply::json({{"message", "no"}}, status)}};
  QTest::newRow("extra headers") << NetCase{
      .script = {netWithHeaders(FakeReply::json(object),
                                {{"X-Request-Id", "r-9"}, {"Cache-Control", "no-store"}})}};
  QTest::newRow("manual redirect")
      << NetCase{.script = {FakeReply::redirect(QUrl("/elsewhere?x=1"), 302)}};
  QTest::newRow("manual redirect of a post")
      << NetCase{.method = "POST", .body = "{}", .script = {FakeReply::redirect(QUrl("/b"), 307)}};
  QTest::newRow("followed redirect, same server")
      << NetCase{.policy = QNetworkRequest::NoLessSafeRedirectPolicy,
                 .script = {FakeReply::redirect(QUrl("/thing"), 301), FakeReply::json(object)}};
  QTest::newRow("redirect loop") << NetCase{.policy = QNetworkRequest::NoLessSafeRedirectPolicy,
                                            .script = {FakeReply::redirect(QUrl("/thing"), 302)}};
  QTest::newRow("dropped get") << NetCase{.script = {netDropped()}};
  QTest::newRow("dropped get, then answered")
      << NetCase{.script = {netDropped(), FakeReply::json(object)}};
  QTest::newRow("dropped post") << NetCase{
      .method = "POST", .body = "{}", .script = {netDropped()}};
  QTest::newRow("dropped post read once")
      << NetCase{.method = "POST", .body = R"({"a":1})", .script = {netDropped()}, .once = true};
  QTest::newRow("post read once") << NetCase{
      .method = "POST", .body = R"({"a":1})", .script = {FakeReply::json(object)}, .once = true};
  QTest::newRow("half a body") << NetCase{
      .script = {netHalf(FakeReply::json({{"text", std::string(400, 'x')}}))}};
  QTest::newRow("delayed on the clock")
      << NetCase{.script = {netDelayed(FakeReply::json(object), 1500)}};
  QTest::newRow("delayed error on the clock") << NetCase{
      .method = "POST", .body = "{}", .script = {netDelayed(FakeReply::text("x", 500), 800)}};
  QTest::newRow("silent until aborted") << NetCase{.script = {FakeReply::silence()}};
  QTest::newRow("dripping on the clock") << NetCase{.script = {FakeReply::endless(1000)}};
  QTest::newRow("dripping a post's answer")
      << NetCase{.method = "POST", .body = "{}", .script = {FakeReply::endless(250)}};
  QTest::newRow("flooding") << NetCase{.script = {FakeReply::endless(0)}};
  QTest::newRow("announcing 10 GB") << NetCase{.script = {FakeReply::announcing(10'000'000'000)}};
  QTest::newRow("announcing more than the body")
      << NetCase{.script = {[] {
                   FakeReply reply = FakeReply::json({{"part", 1}});
                   reply.claimedLength = 4096;
                   return reply;
                 }()}};
  QTest::newRow("nobody there") << NetCase{.served = false};
}

void FakeNetworkTest::answersAsOverASocket() {
  QFETCH(NetCase, c);
  TestClock& clock = clock_;

  QNetworkAccessManager qtNetwork;
  qtNetwork.setProxy(QNetworkProxy::NoProxy);
  NetOutcome overSocket;
  if (c.served) {
    overSocket = netExchange(qtNetwork, *socketServer_, c, clock,
                             [](const auto&) { QCoreApplication::processEvents(); });
  } else {
    QTcpServer gone;  // an address that was free a moment ago
    QVERIFY(gone.listen(kNetworkTestHost, 0));
    FakeServer absent(clock, kNetworkTestHost, gone.serverPort());
    gone.close();
    overSocket = netExchange(qtNetwork, absent, c, clock,
                             [](const auto&) { QCoreApplication::processEvents(); });
  }

  FakeNetwork network(clock);
  FakeServer absent(clock, kNetworkTestHost, 1);
  FakeServer& server = c.served ? *inProcess_ : absent;
  if (c.served) network.attach(server);
  const NetOutcome inProcess =
      netExchange(network, server, c, clock,
                  [&](const std::function<bool()>& enough) { network.settle(enough); });
  if (!c.served) {  // the refused port differs; the rest must agree
    overSocket.requests = inProcess.requests;
  }

  QCOMPARE(inProcess.requests, overSocket.requests);
  QCOMPARE(inProcess.answeredBeforeTheClock, overSocket.answeredBeforeTheClock);
  QCOMPARE(inProcess.finished, overSocket.finished);
  QCOMPARE(inProcess.error, overSocket.error);
  QCOMPARE(inProcess.status, overSocket.status);
  QCOMPARE(inProcess.reason, overSocket.reason);
  QCOMPARE(inProcess.redirectTarget, overSocket.redirectTarget);
  QCOMPARE(inProcess.finalPath, overSocket.finalPath);
  QCOMPARE(inProcess.headers, overSocket.headers);
  QCOMPARE(inProcess.body, overSocket.body);
  QCOMPARE(inProcess.metaData, overSocket.metaData);
  QCOMPARE(inProcess.uploaded, overSocket.uploaded);
  QCOMPARE(inProcess.progressTotal, overSocket.progressTotal);
  QCOMPARE(inProcess.redirectedSignals, overSocket.redirectedSignals);
  QCOMPARE(inProcess.errorSignals, overSocket.errorSignals);
  QCOMPARE(inProcess.finishedSignals, 1);
  QCOMPARE(overSocket.finishedSignals, 1);
}

// Not a signal comes inside the call that starts a request, so a caller connects afterwards, and
// the answer takes a turn of its own, so a request is seen in flight.
void FakeNetworkTest::answersOnlyFromTheEventLoop() {
  FakeNetwork network(clock_);
  network.attach(*inProcess_);
  inProcess_->reset();
  inProcess_->answer("GET", "/now", FakeReply::json({{"ok", true}}));
  std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(inProcess_->url("/now"))));
  QVERIFY(!reply->isFinished());
  QVERIFY(inProcess_->requests().empty());
  QVERIFY(!network.idle());
  QSignalSpy finished(reply.get(), &QNetworkReply::finished);
  // One pass over the events takes the request to the server; its answer comes on the next.
  QCoreApplication::processEvents();
  QCOMPARE(inProcess_->requests().size(), std::size_t(1));
  QVERIFY(!reply->isFinished());
  QVERIFY(network.settle());
  QCOMPARE(finished.count(), 1);
  QCOMPARE(inProcess_->requests().size(), std::size_t(1));
  QCOMPARE(reply->readAll(), QByteArray(R"({"ok":true})"));
}

// Open replies and silent connections are known without a socket; an abort ends both.
void FakeNetworkTest::countsOpenReplies() {
  TestClock& clock = clock_;
  FakeNetwork network(clock);
  network.attach(*inProcess_);
  inProcess_->reset();
  inProcess_->answer("GET", "/quiet", FakeReply::silence());
  inProcess_->answer("POST", "/slow", netDelayed(FakeReply::json(Json::object()), 1000));
  std::unique_ptr<QNetworkReply> quiet(network.get(QNetworkRequest(inProcess_->url("/quiet"))));
  std::unique_ptr<QNetworkReply> slow(
      network.sendCustomRequest(QNetworkRequest(inProcess_->url("/slow")), "POST", "{}"));
  QCOMPARE(network.openReplies(), 2);
  QCOMPARE(network.sending(), 1);
  QVERIFY(network.settle());
  QCOMPARE(network.sending(), 0);
  QCOMPARE(network.openReplies(), 2);
  QCOMPARE(inProcess_->silentConnections(), 1);
  clock.advance(999);
  QVERIFY(network.settle());
  QVERIFY(slow->isRunning());
  clock.advance(1);
  QVERIFY(slow->isFinished());
  QCOMPARE(network.openReplies(), 1);
  quiet->abort();
  QCOMPARE(quiet->error(), QNetworkReply::OperationCanceledError);
  QCOMPARE(network.openReplies(), 0);
  QCOMPARE(inProcess_->silentConnections(), 0);
}

// A server gone (or detached) leaves its address refusing, as a closed port does.
void FakeNetworkTest::refusesAnAddressLeftBehind() {
  FakeNetwork network(clock_);
  QUrl url;
  {
    FakeServer server(clock_, testHost(9), 5000);
    network.attach(server);
    url = server.url("/x");
  }
  std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
  QVERIFY(network.settle());
  QCOMPARE(reply->error(), QNetworkReply::ConnectionRefusedError);

  FakeServer second(clock_, testHost(9), 5000);
  network.attach(second);
  network.detach(second);
  std::unique_ptr<QNetworkReply> again(network.get(QNetworkRequest(url)));
  QVERIFY(network.settle());
  QCOMPARE(again->error(), QNetworkReply::ConnectionRefusedError);
  QVERIFY(second.requests().empty());
}

QTEST_GUILESS_MAIN(FakeNetworkTest)
#include "fake_network_test.moc"
