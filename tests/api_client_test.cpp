#include "services/api_client.h"

#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslError>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <array>
#include <map>
#include <memory>

#include "coro_test.h"
#include "fakes/fake_flood_server.h"
#include "fakes/fake_raw_server.h"
#include "fakes/fake_server.h"
#include "fakes/fake_tls_server.h"
#include "generated/json/base/json_text.h"
#include "loopback.h"
#include "route/kiosk_services.h"
#include "services/bounded_http_reply.h"
#include "socket_root.h"
#include "test_clock.h"
#include "throwaway_ca.h"

namespace {

// The system gives the ports when the test starts; the other host takes the first port too,
// on the first loopback address after 127.0.0.6 where it is free.
const QHostAddress host = testHost(2);
quint16 kPort = 0;
quint16 kClosedPort = 0;  // free a moment ago, nobody listens
quint16 kOtherPort = 0;
QHostAddress otherHost;

QUrl at(const QString& path) {
  QUrl url;
  url.setScheme("http");
  url.setHost(host.toString());
  url.setPort(kPort);
  url.setPath(path);
  return url;
}

QByteArray dumpedBytes(const Json& value) { return QByteArray::fromStdString(value.dump()); }

// A begun head's deadline (ApiTimeouts::defaultHeadMs).
constexpr int kHeadMs = 5000;

// Steps of the wall clock.
constexpr int kHourMs = 3600000;
constexpr int kTenMinutesMs = 600000;

enum class BodyKind { None, Json, Text };

// Where a redirect points.
enum class Target { SameServer, OtherHost, OtherPort, OtherScheme };

// How far a request has come.
enum class Stage { Connecting, Sent, HeadBegun, HeadArrived };

QUrl targetUrl(Target target) {
  QUrl url = at("/moved");
  if (target == Target::OtherHost) url.setHost(otherHost.toString());
  if (target == Target::OtherPort) url.setPort(kOtherPort);
  if (target == Target::OtherScheme) url.setScheme("https");
  return url;
}

// GET, POST (with a JSON body), PUT, and "POST-" for a POST without body.
QCoro::Task<ApiResponse> request(ApiClient& api, const QByteArray& method, const QUrl& url,
                                 ApiTimeouts timeouts = {}) {
  if (method == "GET") return api.get(url, {}, timeouts);
  if (method == "PUT") return api.put(url, Json{{"a", 1}}, {}, timeouts);
  if (method == "POST-") return api.postWithoutBody(url, {}, timeouts);
  return api.post(url, Json{{"a", 1}}, {}, timeouts);
}

QByteArray wireMethod(const QByteArray& method) { return method == "POST-" ? "POST" : method; }

// The answer of a request that ended with one: its value or its error's.
std::optional<ApiResponse> answerOf(const TaskRun<ApiResponse>& run) {
  if (run.value()) return run.value();
  if (const auto* error = run.errorAs<ApiError>()) return error->response();
  return std::nullopt;
}

// The gzip form of text (RFC 1952): qCompress's deflate stream in gzip's frame.
QByteArray gzipped(const QByteArray& text) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  quint32 crc = 0xFFFFFFFFu;
  for (const char c : text) crc = table[(crc ^ quint8(c)) & 0xFF] ^ (crc >> 8);
  crc ^= 0xFFFFFFFFu;
  // qCompress: a 4-byte length, a 2-byte zlib header, the deflate data, a 4-byte checksum.
  const QByteArray zlib = qCompress(text, 9);
  QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10);
  out += zlib.mid(6, zlib.size() - 10);
  for (const quint32 word : {crc, quint32(text.size())})
    for (int i = 0; i < 4; ++i) out += char((word >> (8 * i)) & 0xFF);
  return out;
}

// An answer's bytes: a status line, its fields and body.
QByteArray rawAnswer(const QByteArray& fields, const QByteArray& body, bool withLength = true) {
  QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" + fields;
  if (withLength) out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  return out + "\r\n" + body;
}

// The most a sender's socket buffer holds on this system (the largest size it grows to).
qint64 systemSendBuffer() {
  QFile file(QStringLiteral("/proc/sys/net/ipv4/tcp_wmem"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return file.readAll().simplified().split(' ').last().toLongLong();
}

// The request runs until ms on the clock, and then ends with a time-out.
bool timesOutAt(TestClock& clock, const TaskRun<ApiResponse>& run, int ms) {
  clock.advance(ms - 1);
  if (spinUntil([&] { return run.done(); }, 50)) return false;
  clock.advance(1);
  if (!run.wait()) return false;
  const auto* error = run.errorAs<ApiError>();
  return error && error->kind() == ApiError::Kind::Timeout;
}

// A server the test answers by hand, on the request's one connection. The request is read and
// let go: a connection closed with bytes unread would be reset.
class ByHandServer {
 public:
  bool listen() { return server_.listen(host, 0); }
  QUrl url(const QString& path) const {
    QUrl url = at(path);
    url.setPort(server_.serverPort());
    return url;
  }
  // The request's connection once it has come; nullptr when none comes.
  QTcpSocket* accept() {
    if (!spinUntil([&] { return server_.hasPendingConnections(); })) return nullptr;
    QTcpSocket* connection = server_.nextPendingConnection();
    QObject::connect(connection, &QTcpSocket::readyRead, connection,
                     [this, connection] { requestBytes_ += connection->readAll().size(); });
    requestBytes_ += connection->readAll().size();
    return connection;
  }
  qint64 requestBytes() const { return requestBytes_; }

 private:
  QTcpServer server_;
  qint64 requestBytes_ = 0;
};

Json nestedLists(int depth) {
  Json value = Json::array();
  Json* inner = &value;
  for (int i = 1; i < depth; ++i) {
    inner->push_back(Json::array());
    inner = &inner->back();
  }
  return value;
}

// The kiosk's network, each request of which carries a TLS configuration that trusts the given
// authorities, as a road's request may: the system's store knows none of them.
class TrustingNetwork final : public ObservedNetwork {
 public:
  explicit TrustingNetwork(QList<QSslCertificate> authorities)
      : authorities_(std::move(authorities)) {
    setProxy(QNetworkProxy::NoProxy);
  }

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                               QIODevice* body) override {
    QNetworkRequest trusting(request);
    QSslConfiguration config = trusting.sslConfiguration();
    config.setCaCertificates(authorities_);
    trusting.setSslConfiguration(config);
    return ObservedNetwork::createRequest(op, trusting, body);
  }

 private:
  QList<QSslCertificate> authorities_;
};

// A server that answers the first bytes of every connection with a plain HTTP answer and closes.
class PlainHttpServer : public QTcpServer {
 public:
  PlainHttpServer() {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
          socket->readAll();
          socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
          socket->disconnectFromHost();
        });
      }
    });
  }
};

}  // namespace

Q_DECLARE_METATYPE(BodyKind)
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Stage)
Q_DECLARE_METATYPE(ApiHeaders)
Q_DECLARE_METATYPE(ApiTimeouts)
Q_DECLARE_METATYPE(FloodShape)
Q_DECLARE_METATYPE(FakeTlsServer::End)

class ApiClientTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    sockets_ = std::make_unique<SocketRoot>(clock_);
    server_ = std::make_unique<FakeServer>(clock_, host, 0);
    QVERIFY2(server_->listen(), qPrintable(server_->errorString()));
    kPort = server_->port();
    otherHost_ = std::make_unique<FakeServer>(clock_, testHost(6), kPort);
    QVERIFY2(listenOnFreeHost(*otherHost_), qPrintable(otherHost_->errorString()));
    otherHost = otherHost_->address();
    otherPort_ = std::make_unique<FakeServer>(clock_, host, 0);
    QVERIFY2(otherPort_->listen(), qPrintable(otherPort_->errorString()));
    kOtherPort = otherPort_->port();
    QTcpServer closed;
    QVERIFY(closed.listen(host, 0));
    kClosedPort = closed.serverPort();
  }
  void init() {
    clock_.restart();
    server_->reset();
    otherHost_->reset();
    otherPort_->reset();
  }
  void cleanup() { QTRY_COMPARE(network().openReplies(), 0); }

  void sendsMethodHeadersAndBody_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<BodyKind>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("ownType");
    QTest::addColumn<QByteArray>("wireType");

    const QByteArray json = R"({"b":1,"a":0.0,"list":[2.5,"x"]})";
    const QByteArray jsonType = "application/json; charset=utf-8";
    QTest::newRow("get") << QByteArray("GET") << BodyKind::None << QByteArray() << QByteArray()
                         << QByteArray();
    QTest::newRow("post json in key order")
        << QByteArray("POST") << BodyKind::Json << json << QByteArray() << jsonType;
    QTest::newRow("put json") << QByteArray("PUT") << BodyKind::Json << json << QByteArray()
                              << jsonType;
    QTest::newRow("post json text")
        << QByteArray("POST") << BodyKind::Json << QByteArray("\"start \\\"new\\\" order\"")
        << QByteArray() << jsonType;
    QTest::newRow("post text unchanged")
        << QByteArray("POST") << BodyKind::Text << QByteArray("  not {json} \xC3\xBC\n")
        << QByteArray() << jsonType;
    QTest::newRow("put text with own type")
        << QByteArray("PUT") << BodyKind::Text << QByteArray("a=1&b=2")
        << QByteArray("application/x-www-form-urlencoded")
        << QByteArray("application/x-www-form-urlencoded");
  }
  void sendsMethodHeadersAndBody() {
    QFETCH(QByteArray, method);
    QFETCH(BodyKind, kind);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, ownType);
    QFETCH(QByteArray, wireType);
    server_->answer(method, "/api/Orders/*", FakeReply::json({{"ok", true}}));

    QUrl url = at("/api/Orders/17");
    QUrlQuery query;
    query.addQueryItem("computer_name", "kiosk 1&2");
    url.setQuery(query);
    ApiHeaders headers{{"X-Token", "t-1"}, {"branch", "7"}};
    if (!ownType.isEmpty()) headers.push_back({"content-type", ownType});

    std::optional<ApiBody> payload;
    if (kind == BodyKind::Json) payload = ApiBody(Json::parse(body.toStdString()));
    if (kind == BodyKind::Text) payload = ApiBody(body);
    TaskRun run(method == "GET"    ? api().get(url, headers)
                : method == "POST" ? api().post(url, *payload, headers)
                                   : api().put(url, *payload, headers));
    QVERIFY(run.wait());
    QVERIFY(run.value());
    QCOMPARE(dumpedBytes(run.value()->data), R"({"ok":true})");

    QCOMPARE(server_->requests().size(), 1u);
    const RecordedRequest& got = server_->requests().front();
    QCOMPARE(got.method, method);
    QCOMPARE(got.path, QString("/api/Orders/17"));
    QCOMPARE(got.query.queryItemValue("computer_name"), QString("kiosk 1&2"));
    QCOMPARE(got.header("x-token"), QByteArray("t-1"));
    QCOMPARE(got.header("BRANCH"), QByteArray("7"));
    QCOMPARE(got.body, body);
    QCOMPARE(got.header("Content-Type"), wireType);
  }

  void decodesAnswer_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("data");  // the decoded value as JSON text

    QTest::newRow("map") << QByteArray("application/json")
                         << QByteArray(R"({"b":[true,null],"a":1})")
                         << QByteArray(R"({"b":[true,null],"a":1})");
    QTest::newRow("list with charset") << QByteArray("Application/JSON; charset=utf-8")
                                       << QByteArray("[1, 2.5]") << QByteArray("[1,2.5]");
    QTest::newRow("number") << QByteArray("application/json") << QByteArray("42")
                            << QByteArray("42");
    QTest::newRow("json text") << QByteArray("application/json") << QByteArray(R"("hi")")
                               << QByteArray(R"("hi")");
    QTest::newRow("+json type") << QByteArray("application/problem+json")
                                << QByteArray(R"({"title":"x"})") << QByteArray(R"({"title":"x"})");
    QTest::newRow("plain text stays text")
        << QByteArray("text/plain") << QByteArray(R"({"a":1})") << QByteArray("\"{\\\"a\\\":1}\"");
    QTest::newRow("broken json as text") << QByteArray("application/json") << QByteArray(R"({"a":)")
                                         << QByteArray("\"{\\\"a\\\":\"");
    QTest::newRow("bad utf-8 text")
        << QByteArray("text/plain") << QByteArray("ok\xFF") << QByteArray("\"ok\xEF\xBF\xBD\"");
    QTest::newRow("empty body") << QByteArray("application/json") << QByteArray()
                                << QByteArray("null");
  }
  void decodesAnswer() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, data);
    FakeReply reply;
    reply.body = body;
    reply.contentType = contentType;
    server_->answer("GET", "/answer", reply);

    const auto response = runTask(api().get(at("/answer")));
    QVERIFY(response);
    QCOMPARE(response->status, 200);
    QCOMPARE(response->statusText, QString("OK"));
    QCOMPARE(response->contentType, contentType);
    QCOMPARE(response->raw, body);
    QCOMPARE(dumpedBytes(response->data), data);
  }

  void statusOutside2xxFails_data() {
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<int>("status");  // 0: succeeds

    QTest::newRow("201 succeeds") << FakeReply::json({{"id", 5}}, 201) << 0;
    QTest::newRow("204 succeeds") << FakeReply::text("", 204) << 0;
    QTest::newRow("400 json kept") << FakeReply::json({{"message", "bad card"}}, 400) << 400;
    QTest::newRow("401") << FakeReply::json({{"message", "who"}}, 401) << 401;
    QTest::newRow("404") << FakeReply::json({{"message", "none"}}, 404) << 404;
    QTest::newRow("409") << FakeReply::json({{"message", "duplicate"}}, 409) << 409;
    QTest::newRow("500 text kept") << FakeReply::text("boom", 500) << 500;
    QTest::newRow("503") << FakeReply::text("later", 503) << 503;
    FakeReply noLocation = FakeReply::text("moved", 302);
    QTest::newRow("302 without location") << noLocation << 302;
  }
  void statusOutside2xxFails() {
    QFETCH(FakeReply, reply);
    QFETCH(int, status);
    server_->answer("POST", "/pay", reply);

    TaskRun run(api().post(at("/pay"), Json{{"amount", 1.5}}));
    QVERIFY(run.wait());
    if (status == 0) {
      QVERIFY(run.value());
      QCOMPARE(run.value()->status, reply.status);
      QCOMPARE(run.value()->raw, reply.body);
      return;
    }
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QVERIFY2(error->kind() == ApiError::Kind::Status, error->what());
    QCOMPARE(error->status(), status);
    QVERIFY(error->response());
    QVERIFY(!error->response()->statusText.isEmpty());
    // Method, address and status; the server's own words stay in the answer.
    QCOMPARE(QString(error->what()),
             QString("POST %1: HTTP %2").arg(at("/pay").toString()).arg(status));
    if (status / 100 == 3) return;  // Qt keeps no body of a redirect
    QCOMPARE(error->response()->raw, reply.body);
    QCOMPARE(dumpedBytes(error->response()->data),
             reply.contentType.startsWith("application/json")
                 ? reply.body
                 : dumpedBytes(Json(reply.body.toStdString())));
  }

  void connectionFailures_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<ApiHeaders>("headers");
    QTest::addColumn<bool>("reachesServer");

    QUrl closed = at("/x");
    closed.setPort(kClosedPort);
    QTest::newRow("dropped, not sent again") << at("/drop") << ApiHeaders{} << true;
    QTest::newRow("dropped after delay") << at("/drop-late") << ApiHeaders{} << true;
    QTest::newRow("nothing listening") << closed << ApiHeaders{} << false;
    QTest::newRow("empty host") << QUrl("http://:5000/api/log/info") << ApiHeaders{} << false;
    QTest::newRow("invalid url") << QUrl("http://[::1/x") << ApiHeaders{} << false;
    QTest::newRow("relative url") << QUrl("api/log/info") << ApiHeaders{} << false;
    QTest::newRow("empty url") << QUrl() << ApiHeaders{} << false;
    QTest::newRow("not http") << QUrl("file:///etc/hostname") << ApiHeaders{} << false;
    QTest::newRow("header with line break")
        << at("/drop") << ApiHeaders{{"X-A", "v\r\nX-Injected: 1"}} << false;
  }
  void connectionFailures() {
    QFETCH(QUrl, url);
    QFETCH(ApiHeaders, headers);
    QFETCH(bool, reachesServer);
    FakeReply drop;
    drop.drop = true;
    server_->answer("POST", "/drop", drop);
    drop.delayMs = 20;
    server_->answer("POST", "/drop-late", drop);

    TaskRun run(api().post(url, Json{{"a", 1}}, headers));
    if (reachesServer) {  // the late drop waits on the clock
      QVERIFY(spinUntil([&] { return run.done() || !server_->requests().empty(); }));
      clock_.advance(drop.delayMs);
    }
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
    QCOMPARE(error->status(), 0);
    QCOMPARE(server_->requests().size(), reachesServer ? 1u : 0u);
    // The transport knows whether any byte went out.
    QCOMPARE(error->requestSent(), reachesServer);
  }

  // Whether any byte of a failed request went out, as the transport knows it: none when the
  // client was closing before it, nor when its connection never completed (a listener whose
  // queue is full takes no more) and the send time-out or the close ended it; one that had gone
  // out when its time-out or the close ended it was sent.
  void whetherTheRequestWentOut_data() {
    QTest::addColumn<bool>("closedBefore");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<bool>("closedMeanwhile");  // else its send or receive time-out ends it
    QTest::newRow("the kiosk closing") << true << true << false;
    QTest::newRow("connect time-out") << false << false << false;
    QTest::newRow("closed while connecting") << false << false << true;
    QTest::newRow("time-out once sent") << false << true << false;
    QTest::newRow("closed once sent") << false << true << true;
  }
  void whetherTheRequestWentOut() {
    QFETCH(bool, closedBefore);
    QFETCH(bool, connects);
    QFETCH(bool, closedMeanwhile);
    TestClock& clock = clock_;
    ApiClient client(network(), clock);
    if (closedBefore) client.close();
    // A listener that takes one connection into its queue and no more: the next connect waits.
    QTcpServer full;
    full.setListenBacklogSize(0);
    QVERIFY(full.listen(host, 0));
    full.pauseAccepting();
    QTcpSocket queued;
    queued.connectToHost(host, full.serverPort());
    QVERIFY(spinUntil([&] { return queued.state() == QAbstractSocket::ConnectedState; }));
    server_->answer("POST", "/silent", FakeReply::silence());
    QUrl url = at("/silent");
    if (!connects) url.setPort(full.serverPort());
    const ApiTimeouts timeouts{500, 1000};
    TaskRun run(client.post(url, Json{{"a", 1}}, {}, timeouts));
    if (!closedBefore) {
      QVERIFY(spinUntil([&] {
        return connects ? server_->requests().size() == 1 && network().sending() == 0
                        : clock.pending() == 1;
      }));
      QVERIFY(!spinUntil([&] { return run.done(); }, 50));
      if (closedMeanwhile)
        client.close();
      else
        clock.advance(connects ? timeouts.receiveMs : timeouts.sendMs);
    }
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), closedBefore || closedMeanwhile ? ApiError::Kind::Connection
                                                            : ApiError::Kind::Timeout);
    QCOMPARE(error->requestSent(), connects && !closedBefore);
    QCOMPARE(clock.pending(), 0);
  }

  // A time-out that falls between a reply's own failure and its end, which Qt delivers one event
  // later, leaves the failure to end the request: aborting it would report a second error.
  void timeoutAfterFailureKeepsTheFailure() {
    QTest::failOnWarning(QRegularExpression("must only be called once"));
    TestClock& clock = clock_;
    QUrl closed = at("/x");
    closed.setPort(kClosedPort);
    // Moves the clock past the time-out just before the failed reply's next event.
    struct BetweenFailureAndEnd final : QObject {
      TestClock* clock;
      bool moved = false;
      explicit BetweenFailureAndEnd(TestClock* c) : clock(c) {}
      bool eventFilter(QObject* target, QEvent* event) override {
        auto* reply = qobject_cast<QNetworkReply*>(target);
        if (!moved && event->type() == QEvent::MetaCall && reply &&
            reply->error() != QNetworkReply::NoError && !reply->isFinished()) {
          moved = true;
          clock->advance(1000);
        }
        return false;
      }
    } between(&clock);
    QCoreApplication::instance()->installEventFilter(&between);

    TaskRun run(api().get(closed, {}, ApiTimeouts{0, 1000}));
    QVERIFY(run.wait());
    QCoreApplication::instance()->removeEventFilter(&between);
    QVERIFY(between.moved);
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
    QCOMPARE(clock.pending(), 0);
  }

  void receiveTimeout_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<ApiTimeouts>("timeouts");
    QTest::addColumn<bool>("timesOut");

    QTest::newRow("get slower than time-out")
        << QByteArray("GET") << 1500 << ApiTimeouts{0, 1000} << true;
    QTest::newRow("get faster than time-out")
        << QByteArray("GET") << 500 << ApiTimeouts{0, 1000} << false;
    QTest::newRow("post slower than time-outs")
        << QByteArray("POST") << 1500 << ApiTimeouts{1000, 1000} << true;
    QTest::newRow("post faster than time-outs")
        << QByteArray("POST") << 900 << ApiTimeouts{1000, 1000} << false;
    QTest::newRow("post send time-out ends once sent")
        << QByteArray("POST") << 500 << ApiTimeouts{100, 0} << false;
    // No request waits without limit: the default, also for a phase given as 0.
    QTest::newRow("default time-out ends a long wait")
        << QByteArray("POST") << 60000 << ApiTimeouts{} << true;
    QTest::newRow("zero takes the default")
        << QByteArray("GET") << 30000 << ApiTimeouts{0, 0} << true;
    QTest::newRow("default waits 30 s") << QByteArray("GET") << 29999 << ApiTimeouts{} << false;
  }
  void receiveTimeout() {
    QFETCH(QByteArray, method);
    QFETCH(int, delayMs);
    QFETCH(ApiTimeouts, timeouts);
    QFETCH(bool, timesOut);
    TestClock& clock = clock_;
    FakeReply slow = FakeReply::json({{"done", true}});
    slow.delayMs = delayMs;
    server_->answer(method, "/slow", slow);

    TaskRun run(method == "GET" ? api().get(at("/slow"), {}, timeouts)
                                : api().post(at("/slow"), Json{{"a", 1}}, {}, timeouts));
    QVERIFY(spinUntil([&] { return server_->requests().size() == 1; }));
    // The body is sent once only the receive time-out and the server's delay wait.
    QVERIFY(spinUntil([&] { return network().sending() == 0 && clock.pending() == 2; }));
    QVERIFY(!run.done());
    clock.advance(delayMs);
    QVERIFY(run.wait());
    if (timesOut) {
      const auto* error = run.errorAs<ApiError>();
      QVERIFY(error);
      QCOMPARE(error->kind(), ApiError::Kind::Timeout);
    } else {
      QVERIFY(run.value());
      QCOMPARE(dumpedBytes(run.value()->data), R"({"done":true})");
    }
    QCOMPARE(clock.pending(), 0);  // no time-out left behind
  }

  void overlappingRequests() {
    TestClock& clock = clock_;
    server_->on("GET", "/slow/*", [](const RecordedRequest& request) {
      FakeReply reply = FakeReply::json({{"path", request.path.toStdString()}});
      reply.delayMs = request.path.section('/', -1).toInt();
      return reply;
    });
    const std::array delays{300, 100, 200, 0};
    std::vector<std::unique_ptr<TaskRun<ApiResponse>>> runs;
    for (int delay : delays)
      runs.push_back(std::make_unique<TaskRun<ApiResponse>>(
          api().get(at(QString("/slow/%1").arg(delay)), {}, {0, 1000})));
    QCOMPARE(network().openReplies(), 4);
    QVERIFY(spinUntil([&] { return server_->requests().size() == delays.size(); }));
    QVERIFY(runs[3]->wait());
    clock.advance(300);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      QVERIFY(runs[i]->wait());
      QVERIFY(runs[i]->value());  // each answer reached its own request
      QCOMPARE(dumpedBytes(runs[i]->value()->data["path"]),
               dumpedBytes(QString("/slow/%1").arg(delays[i]).toStdString()));
    }
    QCOMPARE(clock.pending(), 0);
  }

  void redirects_data() {
    QTest::addColumn<int>("hops");
    QTest::addColumn<bool>("arrives");
    QTest::newRow("five followed") << 5 << true;
    QTest::newRow("six refused") << 6 << false;
  }
  void redirects() {
    QFETCH(int, hops);
    QFETCH(bool, arrives);
    server_->on("GET", "/hop/*", [](const RecordedRequest& request) {
      const int left = request.path.section('/', -1).toInt();
      if (left == 0) return FakeReply::json({{"arrived", true}});
      return FakeReply::redirect(at(QString("/hop/%1").arg(left - 1)));
    });

    TaskRun run(api().get(at(QString("/hop/%1").arg(hops))));
    QVERIFY(run.wait());
    if (arrives) {
      QVERIFY(run.value());
      QCOMPARE(dumpedBytes(run.value()->data), R"({"arrived":true})");
      QCOMPARE(server_->requests().size(), std::size_t(hops + 1));
    } else {
      const auto* error = run.errorAs<ApiError>();
      QVERIFY(error);
      QCOMPARE(error->kind(), ApiError::Kind::Connection);
      QCOMPARE(server_->requests().size(), std::size_t(ApiClient::maxRedirects + 1));
    }
  }

  // The request's head as it goes out, header by header: bodies, paths and headers stay as Qt's
  // own network sent them, but for the answer's encoding, which is asked to be none.
  void requestHeadOnTheWire_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("headers");
    const QByteArray start = "Host: (host)\nConnection: close\n";
    const QByteArray body = "Content-Type: application/json; charset=utf-8\nContent-Length: 7\n";
    const QByteArray end =
        "Accept-Encoding: identity\nAccept-Language: en,*\nUser-Agent: Mozilla/5.0\n";
    QTest::newRow("GET") << QByteArray("GET") << start + end;
    QTest::newRow("POST") << QByteArray("POST") << start + body + end;
    QTest::newRow("POST without a body") << QByteArray("POST-") << start + end;
    QTest::newRow("PUT") << QByteArray("PUT") << start + body + end;
  }
  void requestHeadOnTheWire() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, headers);
    server_->answer(wireMethod(method), "/head", FakeReply::json({{"ok", 1}}));
    QUrl url = at("/head");
    url.setQuery("a=1&b=x%20y");
    TaskRun run(request(api(), method, url));
    QVERIFY(run.wait());
    QVERIFY(run.value());
    QCOMPARE(server_->requests().size(), 1u);
    const RecordedRequest& got = server_->requests().front();
    QByteArray seen;
    for (const auto& [name, value] : got.headers) {
      if (name.toLower() == "host")
        seen += name + ": (host)\n";
      else
        seen += name + ": " + value + "\n";
    }
    QCOMPARE(seen, headers);
    QCOMPARE(got.path, QString("/head"));
    QCOMPARE(got.query.toString(QUrl::FullyEncoded), QString("a=1&b=x%20y"));
  }

  // The request's target as Qt's own network sent it for the same address: dot segments and a
  // doubled slash at the start resolved as QUrl resolves them, path and query fully encoded, no
  // fragment. The same client over a plain QNetworkAccessManager gives Qt's, for every method.
  void requestTargetAsQtSendsIt_data() {
    QTest::addColumn<QString>("address");  // "(host)": the server's address and port
    const struct {
      const char* name;
      const char* tail;  // after "http://(host)"
    } rows[] = {
        {"dot-dot segment", "/x/../cloud/api/Login"},
        {"dot segments", "/./cloud/./api/Login"},
        {"doubled slash first", "//cloud/api/Login"},
        {"doubled slashes inside", "/cloud//api///Login"},
        {"dot-dot past the root", "/../../cloud/api"},
        {"dot-dot at the end", "/cloud/api/.."},
        {"dot at the end", "/cloud/api/."},
        {"dot and dot-dot together", "/a/./b/../c?x=/./"},
        {"only a slash", "/"},
        {"only dot-dot", "/.."},
        {"only a dot", "/."},
        {"a dot and a slash", "/./"},
        {"a segment and dot-dot, query", "/a/..?q=1"},
        {"doubled slash only", "//"},
        {"doubled slash and dot-dot", "//..//a"},
        {"empty path", ""},
        {"empty path, query", "?a=1"},
        {"encoded dots", "/cloud/%2E%2E/api/%2e/x"},
        {"encoded slash", "/cloud/a%2Fb/api"},
        {"encoded unreserved", "/%61pi/%7Euser"},
        {"lower-case escapes", "/a%c3%bc/b"},
        {"space and non-ASCII", "/a b/caf\u00e9"},
        {"stray percent", "/a%zz/100%"},
        {"reserved in the path", "/a;p=1,2/b:c@d!$&'()*+="},
        {"query with odd characters", "/api?x=a b&y={}|^`\"<>&z=%41%2f/../"},
        {"query with a question mark and slashes", "/api?next=/a//b/../c?d"},
        {"fragment", "/api/Login#part"},
    };
    for (const auto& row : rows)
      QTest::newRow(row.name) << "http://(host)" + QString::fromUtf8(row.tail);
    QTest::newRow("user info") << QString("http://u:p@(host)/x/../api/Login");
  }
  void requestTargetAsQtSendsIt() {
    QFETCH(QString, address);
    QNetworkAccessManager qtNetwork;
    qtNetwork.setProxy(QNetworkProxy::NoProxy);
    ApiClient qtClient(qtNetwork, clock_);
    // The request line the server got.
    const auto requestLine = [&](ApiClient& client, const QByteArray& method) -> QByteArray {
      FakeRawServer server(rawAnswer("", "{}"));
      if (!server.listen(host, 0)) return "(no server)";
      QString text = address;
      const QUrl url(
          text.replace("(host)", host.toString() + ':' + QString::number(server.serverPort())));
      TaskRun run(request(client, method, url));
      if (!run.wait()) return "(no end)";
      return server.request().left(server.request().indexOf("\r\n"));
    };
    for (const QByteArray method : {"GET", "POST", "POST-", "PUT"})
      QCOMPARE(requestLine(api(), method), requestLine(qtClient, method));
  }

  // Qt follows no redirect: the client checks each one itself (see redirectPolicy).
  void requestPolicy() {
    const QNetworkRequest plain = ApiClient::buildRequest(at("/x"), {}, false);
    QCOMPARE(plain.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
             int(QNetworkRequest::ManualRedirectPolicy));
    QCOMPARE(plain.maximumRedirectsAllowed(), 5);
    QVERIFY(!plain.hasRawHeader("Content-Type"));

    const QNetworkRequest own =
        ApiClient::buildRequest(at("/x"), {{"Content-Type", "text/plain"}}, true);
    QCOMPARE(own.rawHeader("Content-Type"), QByteArray("text/plain"));
  }

  void redirectPolicy_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("follows");
    for (const int status : {301, 302, 303, 307, 308}) {
      for (const char* method : {"POST", "PUT", "POST-"}) {
        QTest::addRow("%s %d same server", method, status)
            << QByteArray(method) << status << Target::SameServer << false;
        QTest::addRow("%s %d other host", method, status)
            << QByteArray(method) << status << Target::OtherHost << false;
      }
      QTest::addRow("GET %d same server", status)
          << QByteArray("GET") << status << Target::SameServer << true;
      QTest::addRow("GET %d other host", status)
          << QByteArray("GET") << status << Target::OtherHost << false;
      QTest::addRow("GET %d other port", status)
          << QByteArray("GET") << status << Target::OtherPort << false;
      QTest::addRow("GET %d other scheme", status)
          << QByteArray("GET") << status << Target::OtherScheme << false;
    }
  }
  void redirectPolicy() {
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(Target, target);
    QFETCH(bool, follows);
    server_->answer(wireMethod(method), "/from", FakeReply::redirect(targetUrl(target), status));
    for (FakeServer* server : {server_.get(), otherHost_.get(), otherPort_.get()}) {
      for (const QByteArray verb : {"GET", "POST", "PUT"})
        server->answer(verb, "/moved", FakeReply::json({{"arrived", true}}));
    }

    TaskRun run(request(api(), method, at("/from")));
    QVERIFY(run.wait());
    if (follows) {
      QVERIFY(run.value());
      QCOMPARE(dumpedBytes(run.value()->data), R"({"arrived":true})");
      QCOMPARE(server_->requests().size(), 2u);
      QCOMPARE(server_->requests()[1].method, QByteArray("GET"));
      return;
    }
    const auto* error = run.errorAs<ApiError>();
    QVERIFY2(error, run.value() ? "followed" : "no ApiError");
    QVERIFY2(error->kind() == ApiError::Kind::Status, error->what());
    QCOMPARE(error->status(), status);
    // Nothing reached the address redirected to.
    QCOMPARE(server_->requests().size(), 1u);
    QVERIFY(otherHost_->requests().empty());
    QVERIFY(otherPort_->requests().empty());
  }

  // A server that accepts and never answers ends every kind of request with a time-out.
  void silentServerTimesOut_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<ApiTimeouts>("timeouts");
    QTest::addColumn<int>("expiresMs");
    for (const char* method : {"GET", "POST", "PUT", "POST-"})
      QTest::addRow("%s default", method) << QByteArray(method) << ApiTimeouts{} << 30000;
    QTest::newRow("GET download") << QByteArray("GET") << ApiTimeouts::download << 60000;
    QTest::newRow("POST filing") << QByteArray("POST") << ApiTimeouts::filing << 30000;
    QTest::newRow("PUT filing") << QByteArray("PUT") << ApiTimeouts::filing << 30000;
    QTest::newRow("POST print") << QByteArray("POST") << ApiTimeouts::print << 30000;
    QTest::newRow("POST message") << QByteArray("POST") << ApiTimeouts::message << 30000;
    QTest::newRow("POST qr pay") << QByteArray("POST") << ApiTimeouts::qrPay << 30000;
    QTest::newRow("POST card sale") << QByteArray("POST") << ApiTimeouts::cardSale << 120000;
    QTest::newRow("POST log") << QByteArray("POST") << ApiTimeouts::log << 5000;
    QTest::newRow("GET own") << QByteArray("GET") << ApiTimeouts{0, 1500} << 1500;
  }
  void silentServerTimesOut() {
    QFETCH(QByteArray, method);
    QFETCH(ApiTimeouts, timeouts);
    QFETCH(int, expiresMs);
    TestClock& clock = clock_;
    server_->answer(wireMethod(method), "/silent", FakeReply::silence());
    QUrl url = at("/silent");
    url.setQuery("token=secret-1");

    TaskRun run(request(api(), method, url, timeouts));
    QVERIFY(spinUntil([&] {
      return server_->requests().size() == 1 && network().sending() == 0 && clock.pending() == 1;
    }));
    QVERIFY(timesOutAt(clock, run, expiresMs));
    const auto* error = run.errorAs<ApiError>();
    QCOMPARE(QString(error->what()),
             QString("%1 %2: timed out").arg(wireMethod(method), at("/silent").toString()));
    QVERIFY(error->requestSent());
    QCOMPARE(clock.pending(), 0);
    // The abort reached the connection (Qt's network thread drops one still queued at exit).
    QVERIFY(spinUntil([&] { return server_->silentConnections() == 0; }));
  }

  // An answer dripped a byte a second keeps the idle time-out from firing; the overall deadline
  // ends the request (by default 60 s, never before the send and receive time-outs together).
  // The deadline is elapsed time: a step of the wall clock once the answer has begun moves it
  // neither out nor in.
  void drippingAnswerEndsByTheDeadline_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<ApiTimeouts>("timeouts");
    QTest::addColumn<int>("endsAtMs");
    QTest::addColumn<int>("stepMs");  // the wall clock's step after the first byte
    for (const char* method : {"GET", "POST", "PUT", "POST-"})
      QTest::addRow("%s default", method) << QByteArray(method) << ApiTimeouts{} << 60000 << 0;
    QTest::newRow("GET own deadline")
        << QByteArray("GET") << ApiTimeouts{0, 5000, 20000} << 20000 << 0;
    QTest::newRow("POST log") << QByteArray("POST") << ApiTimeouts::log << 10000 << 0;
    QTest::newRow("GET long idle wait kept")
        << QByteArray("GET") << ApiTimeouts{0, 90000} << 100000 << 0;
    QTest::newRow("POST card sale") << QByteArray("POST") << ApiTimeouts::cardSale << 150000 << 0;
    QTest::newRow("GET download, clock set back 1 h")
        << QByteArray("GET") << ApiTimeouts::download << 180000 << -kHourMs;
    QTest::newRow("GET own deadline, clock set forward 1 h")
        << QByteArray("GET") << ApiTimeouts{0, 5000, 20000} << 20000 << kHourMs;
    QTest::newRow("POST log, clock set forward 10 min")
        << QByteArray("POST") << ApiTimeouts::log << 10000 << kTenMinutesMs;
  }
  void drippingAnswerEndsByTheDeadline() {
    QFETCH(QByteArray, method);
    QFETCH(ApiTimeouts, timeouts);
    QFETCH(int, endsAtMs);
    QFETCH(int, stepMs);
    TestClock& clock = clock_;
    server_->answer(wireMethod(method), "/drip", FakeReply::endless(1000));

    const int arrivalsBefore = network().arrivals();
    TaskRun run(request(api(), method, at("/drip"), timeouts));
    int movedMs = 0;
    while (!run.done() && movedMs <= endsAtMs) {
      // The client has each byte dripped so far (one as the answer starts, then one a second)
      // before the clock moves on.
      const int dripped = movedMs / 1000 + 1;
      if (!spinUntil(
              [&] { return run.done() || network().arrivals() - arrivalsBefore >= dripped; }))
        break;
      if (run.done()) break;
      if (movedMs == 0) clock.setNow(clock.now().addMSecs(stepMs));
      clock.advance(1000);
      movedMs += 1000;
    }
    QVERIFY(run.wait());
    QCOMPARE(movedMs, endsAtMs);
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Timeout);
    QVERIFY(spinUntil([&] { return server_->silentConnections() == 0; }));
  }

  // The wall clock set forward while a request is in flight (the network time after start, staff
  // correcting the time), before its answer begins: the answer that then comes in pieces, each
  // within the idle time-out and all before the deadline, arrives whole. The test answers by
  // hand, a piece at a time as the clock moves on: the head headAfterMs after the step, then each
  // piece pieceMs after the one before, chunked or under the whole length.
  void clockStepKeepsAnswersInPieces_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<ApiTimeouts>("timeouts");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<int>("headAfterMs");
    QTest::addColumn<int>("pieceMs");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::newRow("store download in chunks, clock set forward 1 h")
        << QByteArray("GET") << ApiTimeouts::download << kHourMs << 0 << 2000 << true
        << QByteArrayList{R"({"menus":[)", R"({"id":1},)", R"({"id":2})", "]}"};
    QTest::newRow("card approval as head then body, clock set forward 10 min")
        << QByteArray("POST") << ApiTimeouts::cardSale << kTenMinutesMs << 40000 << 1000 << false
        << QByteArrayList{R"({"approved":true})"};
    QTest::newRow("card approval chunked, clock set forward 10 min")
        << QByteArray("POST") << ApiTimeouts::cardSale << kTenMinutesMs << 40000 << 500 << true
        << QByteArrayList{"{\"appro", "ved\":", "true}"};
  }
  void clockStepKeepsAnswersInPieces() {
    QFETCH(QByteArray, method);
    QFETCH(ApiTimeouts, timeouts);
    QFETCH(int, stepMs);
    QFETCH(int, headAfterMs);
    QFETCH(int, pieceMs);
    QFETCH(bool, chunked);
    QFETCH(QByteArrayList, pieces);
    TestClock& clock = clock_;
    ByHandServer byHand;
    QVERIFY(byHand.listen());

    TaskRun run(request(api(), method, byHand.url("/paced"), timeouts));
    QTcpSocket* connection = byHand.accept();
    QVERIFY(connection);
    QVERIFY(spinUntil([&] { return byHand.requestBytes() > 0 && network().sending() == 0; }));
    clock.setNow(clock.now().addMSecs(stepMs));
    clock.advance(headAfterMs);
    const QByteArray body = pieces.join();
    const int headsBefore = network().heads();
    connection->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" +
                      (chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                               : "Content-Length: " + QByteArray::number(body.size()) + "\r\n") +
                      "Connection: close\r\n\r\n");
    QVERIFY(spinUntil([&] { return run.done() || network().heads() > headsBefore; }));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      clock.advance(pieceMs);
      const int arrivalsBefore = network().arrivals();
      const bool last = i + 1 == pieces.size();
      if (chunked)
        connection->write(QByteArray::number(pieces[i].size(), 16) + "\r\n" + pieces[i] + "\r\n" +
                          (last ? "0\r\n\r\n" : ""));
      else
        connection->write(pieces[i]);
      if (last) connection->disconnectFromHost();
      QVERIFY(spinUntil([&] { return run.done() || network().arrivals() > arrivalsBefore; }));
    }
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY2(run.value(), error ? error->what() : "no answer");
    QCOMPARE(run.value()->status, 200);
    QCOMPARE(run.value()->raw, body);
    QCOMPARE(clock.pending(), 0);
  }

  // An answer's body beyond the request's bound, announced or received, fails the request.
  void answerBeyondTheBoundFails_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<qint64>("maxBodyBytes");  // 0: the default
    QTest::addColumn<bool>("refused");
    QTest::newRow("at the bound") << QByteArray("GET") << FakeReply::text(QByteArray(1000, 'a'))
                                  << qint64(1000) << false;
    QTest::newRow("a byte over, announced")
        << QByteArray("GET") << FakeReply::text(QByteArray(1001, 'a')) << qint64(1000) << true;
    QTest::newRow("error status over the bound")
        << QByteArray("POST") << FakeReply::text(QByteArray(1001, 'a'), 500) << qint64(1000)
        << true;
    QTest::newRow("chunked past the bound")
        << QByteArray("GET") << FakeReply::endless(0) << qint64(100000) << true;
    QTest::newRow("chunked past the default")
        << QByteArray("POST") << FakeReply::endless(0) << qint64(0) << true;
    QTest::newRow("announcing 10 GB")
        << QByteArray("PUT") << FakeReply::announcing(10'000'000'000) << qint64(0) << true;
    QTest::newRow("default bound kept")
        << QByteArray("GET") << FakeReply::text(QByteArray(ApiTimeouts::defaultMaxBodyBytes, 'a'))
        << qint64(0) << false;
  }
  void answerBeyondTheBoundFails() {
    QFETCH(QByteArray, method);
    QFETCH(FakeReply, reply);
    QFETCH(qint64, maxBodyBytes);
    QFETCH(bool, refused);
    server_->answer(wireMethod(method), "/big", reply);
    ApiTimeouts timeouts;
    timeouts.maxBodyBytes = maxBodyBytes;

    TaskRun run(request(api(), method, at("/big"), timeouts));
    QVERIFY(run.wait());
    QCOMPARE(server_->requests().size(), 1u);
    if (!refused) {
      QVERIFY(run.value());
      QCOMPARE(run.value()->raw, reply.body);
      return;
    }
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::TooLarge);
    const qint64 bound = maxBodyBytes > 0 ? maxBodyBytes : ApiTimeouts::defaultMaxBodyBytes;
    QCOMPARE(QString(error->what()), QString("%1 %2: answer larger than %3 bytes")
                                         .arg(wireMethod(method), at("/big").toString())
                                         .arg(bound));
    QVERIFY(spinUntil([&] { return server_->silentConnections() == 0; }));
  }

  // An answer that floods in while the kiosk's loop stands still, from a server that goes on
  // sending meanwhile: Qt's network thread reads no further ahead of the client than one buffer,
  // and the client takes a byte past the bound at most, so the request ends having taken no more
  // than the bound and one buffer from the network, whichever way its request starts.
  void floodStaysWithinItsBound_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<qint64>("maxBodyBytes");  // 0: the default
    QTest::addColumn<FloodShape>("shape");
    QTest::addColumn<bool>("atOnce");  // the answer follows the request without a pause
    const qint64 fourMiB = ApiTimeouts::filing.maxBodyBytes;
    QTest::newRow("log-in's POST, 4 MiB")
        << QByteArray("POST") << qint64(ApiTimeouts::cloud.maxBodyBytes) << FloodShape::Chunks
        << false;
    QTest::newRow("store download's GET, 64 MiB")
        << QByteArray("GET") << qint64(ApiTimeouts::download.maxBodyBytes) << FloodShape::Chunks
        << false;
    QTest::newRow("PUT, the default 1 MiB")
        << QByteArray("PUT") << qint64(0) << FloodShape::Chunks << false;
    QTest::newRow("POST without a body, 64 KiB")
        << QByteArray("POST-") << qint64(64 * 1024) << FloodShape::Chunks << false;
    QTest::newRow("one 2^31-byte chunk, 4 MiB")
        << QByteArray("POST") << fourMiB << FloodShape::OneChunk << false;
    QTest::newRow("one 2^31-byte chunk at once, 4 MiB")
        << QByteArray("POST") << fourMiB << FloodShape::OneChunk << true;
    QTest::newRow("one 2^31-byte chunk at once, GET, 1 MiB")
        << QByteArray("GET") << qint64(0) << FloodShape::OneChunk << true;
    QTest::newRow("chunks at once, 4 MiB")
        << QByteArray("POST") << fourMiB << FloodShape::Chunks << true;
    QTest::newRow("until the connection closes, at once, 4 MiB")
        << QByteArray("POST") << fourMiB << FloodShape::CloseDelimited << true;
  }
  void floodStaysWithinItsBound() {
    QFETCH(QByteArray, method);
    QFETCH(qint64, maxBodyBytes);
    QFETCH(FloodShape, shape);
    QFETCH(bool, atOnce);
    const qint64 bound = maxBodyBytes > 0 ? maxBodyBytes : ApiTimeouts::defaultMaxBodyBytes;
    FakeFloodServer flood(host, shape, !atOnce);
    QVERIFY(flood.listening());
    network().forgetAmounts();
    ApiTimeouts timeouts;
    timeouts.maxBodyBytes = maxBodyBytes;

    TaskRun run(request(api(), method, flood.url("/flood"), timeouts));
    QVERIFY(spinUntil([&] { return flood.sent() > 0; }));
    // The loop stands still until the server has sent twice the bound and more, or until nothing
    // more is taken from it.
    flood.waitWhileSending(2 * bound + (32 << 20), 300, 10000);
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::TooLarge);
    const qint64 buffer = ApiClient::readBufferFor(bound);
    QVERIFY2(network().mostReceived() <= bound + 1 + buffer,
             qPrintable(QString("%1 bytes taken").arg(network().mostReceived())));
    QVERIFY2(network().mostHeld() <= buffer,
             qPrintable(QString("the reply held %1 bytes").arg(network().mostHeld())));
    // Nor does anything beneath the reply read ahead: what the server got to send is what the
    // client took, its transport's buffers and the sockets' buffers in the system.
    const qint64 sendable = bound + 1 + buffer + BoundedHttpReply::socketBufferBytes +
                            2 * BoundedHttpReply::kernelBufferBytes + systemSendBuffer() +
                            (64 << 10);
    QVERIFY2(flood.sent() <= sendable,
             qPrintable(QString("%1 bytes sent, %2 could be").arg(flood.sent()).arg(sendable)));
  }

  // An answer whose framing or content is broken fails, naming the reason, whatever its status
  // says: it is never read as whole. No content coding is asked for, and an answer in one is
  // refused, so no bomb is unpacked and no cut or garbled one passes for the text.
  void brokenAnswerFails_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("reason");
    const QByteArray ok = R"({"ok":1})";
    const QByteArray coded = "Content-Encoding: gzip\r\n";
    const QByteArray refused = "answer in a content coding refused";
    const QByteArray badChunks = "Malformed chunked answer (ProtocolFailure)";
    const QByteArray bomb = gzipped(QByteArray(24 << 20, '0'));
    QByteArray store = "[";
    while (store.size() < (3 << 20)) store += R"({"id":1234,"name":"Burger","price":9.5},)";
    store += "{}]";
    const QByteArray small = gzipped(ok);
    QTest::newRow("gzip bomb") << rawAnswer(coded, bomb) << refused;
    QTest::newRow("compressed large body") << rawAnswer(coded, gzipped(store)) << refused;
    QTest::newRow("compressed small body") << rawAnswer(coded, small) << refused;
    QTest::newRow("gzip followed by garbage")
        << rawAnswer(coded, small + "garbage after the end") << refused;
    QTest::newRow("gzip cut short") << rawAnswer(coded, small.first(small.size() / 2)) << refused;
    QTest::newRow("deflate") << rawAnswer("Content-Encoding: deflate\r\n", qCompress(ok).mid(4))
                             << refused;
    QTest::newRow("chunk stream with a garbage size line")
        << rawAnswer("Transfer-Encoding: chunked\r\n", "8\r\n" + ok + "\r\nzz\r\n\r\n", false)
        << badChunks;
    QTest::newRow("chunk size with a sign")
        << rawAnswer("Transfer-Encoding: chunked\r\n", "+8\r\n" + ok + "\r\n0\r\n\r\n", false)
        << badChunks;
    QTest::newRow("chunk data longer than its size")
        << rawAnswer("Transfer-Encoding: chunked\r\n", "4\r\n" + ok + "\r\n0\r\n\r\n", false)
        << badChunks;
    QTest::newRow("two lengths that differ")
        << rawAnswer("Content-Length: 3\r\n", ok)
        << QByteArray("Malformed Content-Length (ProtocolFailure)");
    QTest::newRow("status line not HTTP")
        << QByteArray("HTTP/1.1 2OO OK\r\nContent-Length: 8\r\n\r\n" + ok)
        << QByteArray("Malformed answer head (ProtocolFailure)");
    QTest::newRow("one interim answer too many")
        << QByteArray("HTTP/1.1 102 Processing\r\n\r\n")
                   .repeated(BoundedHttpReply::maxInterimAnswers + 1) +
               rawAnswer("", ok)
        << QByteArray("More than ") + QByteArray::number(BoundedHttpReply::maxInterimAnswers) +
               " interim answers (ProtocolFailure)";
    // Read against the letter of HTTP/1.1.
    const QByteArray chunked = "Transfer-Encoding: chunked\r\n";
    const QByteArray chunks = "8\r\n" + ok + "\r\n0\r\n\r\n";
    const QByteArray head = "Malformed answer head (ProtocolFailure)";
    QTest::newRow("chunk size of 16 digits past its zeros")
        << rawAnswer(chunked, "00001000000000000008\r\n" + ok + "\r\n0\r\n\r\n", false)
        << badChunks;
    QTest::newRow("HTTP/1.0 answer with Transfer-Encoding")
        << "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n" + chunked + "\r\n" + chunks
        << QByteArray("Transfer coding in an HTTP/1.0 answer (ProtocolFailure)");
    QTest::newRow("form feed after chunked")
        << rawAnswer("Transfer-Encoding: chunked\f\r\n", chunks, false) << head;
    QTest::newRow("vertical tab before chunked")
        << rawAnswer("Transfer-Encoding:\vchunked\r\n", chunks, false) << head;
    QTest::newRow("vertical tab before a length")
        << rawAnswer("Content-Length: \v8\r\n", ok, false) << head;
    QTest::newRow("form feed after a length")
        << rawAnswer("Content-Length: 8\f\r\n", ok, false) << head;
    QTest::newRow("empty Transfer-Encoding beside a length")
        << rawAnswer("Transfer-Encoding:\r\n", ok)
        << QByteArray("Unsupported transfer coding (ProtocolFailure)");
    QTest::newRow("trailer line without a colon")
        << rawAnswer(chunked, "8\r\n" + ok + "\r\n0\r\nnot a field\r\n\r\n", false) << badChunks;
    QTest::newRow("trailer name with a blank")
        << rawAnswer(chunked, "8\r\n" + ok + "\r\n0\r\nX Sum: 1\r\n\r\n", false) << badChunks;
    QTest::newRow("trailer value with a control character")
        << rawAnswer(chunked, "8\r\n" + ok + "\r\n0\r\nX-Sum: 1\x01\r\n\r\n", false) << badChunks;
    QTest::newRow("trailer value with a vertical tab at its end")
        << rawAnswer(chunked, "8\r\n" + ok + "\r\n0\r\nX-Sum: 1\v\r\n\r\n", false) << badChunks;
    QTest::newRow("trailer beginning with a fold")
        << rawAnswer(chunked, "8\r\n" + ok + "\r\n0\r\n folded\r\n\r\n", false) << badChunks;
    QTest::newRow("fold right after the status line")
        << QByteArray("HTTP/1.1 200 OK\r\n X: 1\r\nContent-Length: 8\r\n\r\n" + ok) << head;
  }
  void brokenAnswerFails() {
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, reason);
    FakeRawServer server(answer);
    QVERIFY(server.listen(host, 0));
    TaskRun run(api().post(server.url("/broken"), Json{{"a", 1}}, {}, ApiTimeouts::download));
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY2(error, run.value() ? qPrintable("read as " + QString::number(run.value()->raw.size()) +
                                             " bytes")
                                : "no ApiError");
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
    QVERIFY2(QByteArray(error->what()).endsWith(": " + reason), error->what());
  }

  // The plain and identity forms of the same answer are read as ever.
  void uncodedAnswerRead_data() {
    QTest::addColumn<QByteArray>("answer");
    const QByteArray ok = R"({"ok":1})";
    QTest::newRow("length") << rawAnswer("", ok);
    QTest::newRow("identity coding") << rawAnswer("Content-Encoding: identity\r\n", ok);
    QTest::newRow("chunks with extensions and a trailer")
        << rawAnswer("Transfer-Encoding: chunked\r\n",
                     "3;a=b\r\n{\"o\r\n5\r\nk\":1}\r\n0\r\nX-Sum: 1\r\n\r\n", false);
    QTest::newRow("until the connection closes") << rawAnswer("", ok, false);
    QTest::newRow("after an interim answer") << "HTTP/1.1 100 Continue\r\n\r\n" + rawAnswer("", ok);
    QTest::newRow("after as many interim answers as are passed over")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\n")
                   .repeated(BoundedHttpReply::maxInterimAnswers) +
               rawAnswer("", ok);
    const QByteArray chunked = "Transfer-Encoding: chunked\r\n";
    QTest::newRow("chunk sizes padded with zeros")
        << rawAnswer(chunked, "0000000000000008\r\n" + ok + "\r\n0000000000000000\r\n\r\n", false);
    QTest::newRow("a later HTTP/1.x, chunked")
        << "HTTP/1.2 200 OK\r\nContent-Type: application/json\r\n" + chunked + "\r\n8\r\n" + ok +
               "\r\n0\r\n\r\n";
    QTest::newRow("trailer fields, one folded")
        << rawAnswer(chunked, "8\r\n" + ok + "\r\n0\r\nX-Sum: 1,\r\n 2\r\nX-B:\r\n\r\n", false);
  }
  void uncodedAnswerRead() {
    QFETCH(QByteArray, answer);
    FakeRawServer server(answer);
    QVERIFY(server.listen(host, 0));
    TaskRun run(api().post(server.url("/plain"), Json{{"a", 1}}));
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY2(run.value(), error ? error->what() : "no answer");
    QCOMPARE(dumpedBytes(run.value()->data), R"({"ok":1})");
  }

  // A field's value as the answer gives it: an obsolete fold is one space, the blanks (SP, HTAB)
  // at the value's edges are not part of it.
  void fieldValuesRead_data() {
    QTest::addColumn<QByteArray>("field");  // the Content-Type line(s), without the last CRLF
    QTest::addColumn<QByteArray>("value");
    const QByteArray json = "application/json; charset=utf-8";
    QTest::newRow("folded") << QByteArray("Content-Type: application/json;\r\n charset=utf-8")
                            << json;
    QTest::newRow("folded with blanks around the fold")
        << QByteArray("Content-Type: application/json; \t\r\n\t \tcharset=utf-8 ") << json;
    QTest::newRow("folded twice")
        << QByteArray("Content-Type: application/json;\r\n charset=utf-8;\r\n\tq=1")
        << QByteArray("application/json; charset=utf-8; q=1");
    QTest::newRow("a fold of blanks only")
        << QByteArray("Content-Type: application/json\r\n   ") << QByteArray("application/json");
    QTest::newRow("empty, then folded")
        << QByteArray("Content-Type:\r\n application/json") << QByteArray("application/json");
    QTest::newRow("blanks at the edges")
        << QByteArray("Content-Type: \t application/json \t") << QByteArray("application/json");
  }
  void fieldValuesRead() {
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, value);
    const QByteArray ok = R"({"ok":1})";
    FakeRawServer server("HTTP/1.1 200 OK\r\n" + field + "\r\nContent-Length: 8\r\n\r\n" + ok);
    QVERIFY(server.listen(host, 0));
    TaskRun run(api().get(server.url("/fields")));
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY2(run.value(), error ? error->what() : "no answer");
    QCOMPARE(run.value()->contentType, value);
    QCOMPARE(dumpedBytes(run.value()->data), ok);
  }

  // A head whose lines end otherwise than by CRLF fails as soon as the line end comes, not at the
  // head's deadline; the clock does not move, and the server keeps the connection open.
  void bareLineEndFailsAtOnce_data() {
    QTest::addColumn<QByteArray>("answer");
    const QByteArray ok = R"({"ok":1})";
    QTest::newRow("bare LF throughout") << QByteArray(
        "HTTP/1.1 200 OK\nContent-Type: application/json\nContent-Length: 8\n\n" + ok);
    QTest::newRow("bare LF after the status line")
        << QByteArray("HTTP/1.1 200 OK\nContent-Length: 8\r\n\r\n" + ok);
    QTest::newRow("bare LF at the head's end")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\n" + ok);
    QTest::newRow("bare LF, head not ended") << QByteArray("HTTP/1.1 200 OK\nContent-Le");
    QTest::newRow("bare CR, head not ended") << QByteArray("HTTP/1.1 200 OK\rContent-Le");
    QTest::newRow("bare LF in an interim answer")
        << QByteArray("HTTP/1.1 100 Continue\n\nHTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n" + ok);
  }
  void bareLineEndFailsAtOnce() {
    QFETCH(QByteArray, answer);
    FakeRawServer server(answer, true);
    QVERIFY(server.listen(host, 0));
    TaskRun run(api().post(server.url("/lines"), Json{{"a", 1}}, {}, ApiTimeouts::cardSale));
    QVERIFY2(run.wait(), "waiting for the head's deadline");
    const auto* error = run.errorAs<ApiError>();
    QVERIFY2(error, "read as an answer");
    QVERIFY2(QString(error->what()).endsWith(": Malformed answer head (ProtocolFailure)"),
             error->what());
    QCOMPARE(clock_.pending(), 0);
  }

  // A head that never ends, read from a server that writes it as fast as the socket takes it,
  // is refused once it passes the head's bound: nothing waits for a time-out, and nothing
  // beyond the bound is kept.
  void endlessHeadFails_data() {
    QTest::addColumn<FloodShape>("shape");
    QTest::addColumn<QString>("reason");
    const QString tooLarge =
        QString("Answer head larger than %1 bytes").arg(BoundedHttpReply::maxHeadBytes);
    QTest::newRow("endless status line") << FloodShape::EndlessStatusLine << tooLarge;
    QTest::newRow("endless header line") << FloodShape::EndlessHeaderLine << tooLarge;
    QTest::newRow("endless run of header lines") << FloodShape::EndlessHeaders << tooLarge;
    QTest::newRow("endless run of interim answers")
        << FloodShape::EndlessInterim
        << QString("More than %1 interim answers").arg(BoundedHttpReply::maxInterimAnswers);
  }
  void endlessHeadFails() {
    QFETCH(FloodShape, shape);
    QFETCH(QString, reason);
    FakeFloodServer flood(host, shape);
    QVERIFY(flood.listening());
    const int heads = network().heads();
    TaskRun run(api().post(flood.url("/head"), Json{{"a", 1}}, {}, ApiTimeouts::filing));
    QVERIFY2(run.wait(), "still reading the head");
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
    QVERIFY2(QString(error->what()).endsWith(": " + reason + " (ProtocolFailure)"), error->what());
    QCOMPARE(network().heads(), heads);
  }

  // A head that has begun ends within its own deadline, on the clock, however long the receive
  // time-out: the servers are on the kiosk's network, and only a body may be slow.
  void slowHeadTimesOut_data() {
    QTest::addColumn<QByteArray>("begun");
    QTest::newRow("status line begun") << QByteArray("HTTP/1.1 200");
    QTest::newRow("header line begun") << QByteArray("HTTP/1.1 200 OK\r\nContent-Ty");
    QTest::newRow("header lines without the empty line")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-A: 1\r\n");
  }
  void slowHeadTimesOut() {
    QFETCH(QByteArray, begun);
    TestClock& clock = clock_;
    FakeRawServer server(begun, true);
    QVERIFY(server.listen(host, 0));
    ApiTimeouts timeouts = ApiTimeouts::cardSale;  // the longest receive time-out
    timeouts.sendMs = ApiTimeouts::defaultSendMs;
    TaskRun run(api().post(server.url("/slow"), Json{{"a", 1}}, {}, timeouts));
    QVERIFY(spinUntil([&] { return server.answered(); }));
    // The head's first bytes have come: its deadline is the next.
    QVERIFY(spinUntil([&] { return clock.nextDueIn() == kHeadMs; }));
    QVERIFY(timesOutAt(clock, run, kHeadMs));
    QCOMPARE(clock.pending(), 0);
  }

  // An interim answer (100 Continue, 102, 103) ends its own head: the head after it has a
  // deadline of its own from its first byte, and the answer is waited for as long as the receive
  // time-out says, the card sale's two minutes included; a run of interim answers ends by the
  // overall deadline. The test answers by hand, each piece at its moment on the clock.
  void interimAnswersKeepTheWait_data() {
    QTest::addColumn<ApiTimeouts>("timeouts");
    QTest::addColumn<QByteArrayList>("pieces");  // each begins a head
    QTest::addColumn<QList<int>>("atMs");        // when each is written
    QTest::addColumn<int>("timesOutAtMs");       // 0: the answer is read
    const QByteArray go = "HTTP/1.1 100 Continue\r\n\r\n";
    const QByteArray processing = "HTTP/1.1 102 Processing\r\n\r\n";
    const QByteArray hints = "HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n\r\n";
    const QByteArray answer = rawAnswer("", R"({"ok":1})");
    const QByteArray begun = "HTTP/1.1 200 OK\r\nContent-";
    const ApiTimeouts filing = ApiTimeouts::filing;
    const ApiTimeouts card = ApiTimeouts::cardSale;
    QTest::newRow("100 Continue, the answer 7 s later")
        << filing << QByteArrayList{go, answer} << QList<int>{0, 7000} << 0;
    QTest::newRow("102 and 103, the answer 4 s after each")
        << filing << QByteArrayList{processing, hints, answer} << QList<int>{0, 4000, 8000} << 0;
    QTest::newRow("interim answers 29 s apart, the answer before the deadline")
        << filing << QByteArrayList{go, processing, answer} << QList<int>{0, 29000, 58000} << 0;
    QTest::newRow("interim answer and answer in one piece")
        << filing << QByteArrayList{go + answer} << QList<int>{0} << 0;
    QTest::newRow("card sale: 100 Continue, the answer 119 s later")
        << card << QByteArrayList{go, answer} << QList<int>{0, 119000} << 0;
    QTest::newRow("card sale: 100 Continue, then silence")
        << card << QByteArrayList{go} << QList<int>{0} << card.receiveMs;
    QTest::newRow("card sale: the answer's head begun 3 s after 100 Continue, never ended")
        << card << QByteArrayList{go, begun} << QList<int>{0, 3000} << 3000 + kHeadMs;
    QTest::newRow("card sale: an interim head begun, never ended")
        << card << QByteArrayList{go.first(14)} << QList<int>{0} << kHeadMs;
    QTest::newRow("card sale: interim answers 100 s apart, no answer")
        << card << QByteArrayList{go, processing} << QList<int>{0, 100000} << card.totalMs;
  }
  void interimAnswersKeepTheWait() {
    QFETCH(ApiTimeouts, timeouts);
    QFETCH(QByteArrayList, pieces);
    QFETCH(QList<int>, atMs);
    QFETCH(int, timesOutAtMs);
    TestClock& clock = clock_;
    ByHandServer byHand;
    QVERIFY(byHand.listen());

    TaskRun run(api().post(byHand.url("/interim"), Json{{"a", 1}}, {}, timeouts));
    QTcpSocket* connection = byHand.accept();
    QVERIFY(connection);
    QVERIFY(spinUntil([&] { return byHand.requestBytes() > 0 && network().sending() == 0; }));
    int nowMs = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      clock.advance(atMs[i] - nowMs);
      nowMs = atMs[i];
      QVERIFY2(!run.done(), qPrintable(QString("ended before the piece at %1 ms").arg(nowMs)));
      const int begun = network().headsBegun();
      connection->write(pieces[i]);
      QVERIFY(spinUntil([&] { return run.done() || network().headsBegun() > begun; }));
    }
    if (timesOutAtMs > 0) {
      QVERIFY(timesOutAt(clock, run, timesOutAtMs - nowMs));
    } else {
      QVERIFY(run.wait());
      const auto* error = run.errorAs<ApiError>();
      QVERIFY2(run.value(), error ? error->what() : "no answer");
      QCOMPARE(run.value()->raw, QByteArray(R"({"ok":1})"));
    }
    QCOMPARE(clock.pending(), 0);
  }

  // A server that never reads: the upload stalls in the buffers, and a time-out ends it.
  void stalledUploadTimesOut() {
    TestClock& clock = clock_;
    FakeStalledServer stalled;
    QVERIFY(stalled.listen(host, 0));
    QUrl url = at("/upload");
    url.setPort(stalled.serverPort());
    const ApiTimeouts timeouts{2000, 500};
    TaskRun run(api().post(url, ApiBody::text(QByteArray(64 << 20, 'x')), {}, timeouts));
    QVERIFY(spinUntil([&] { return clock.pending() == 1; }));
    QVERIFY(!spinUntil([&] { return run.done(); }, 200));
    clock.advance(std::max(timeouts.sendMs, timeouts.receiveMs));
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Timeout);
    QVERIFY(error->requestSent());  // its first bytes went out
    QCOMPARE(network().sending(), 0);
    QCOMPARE(clock.pending(), 0);
  }

  // Half an answer and a closed connection is a failure, never a short success.
  void halfAnswerFails_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<FakeReply>("reply");
    FakeReply half = FakeReply::json({{"seqNum", 1001}, {"status", "booked"}});
    half.halfBody = true;
    FakeReply empty = FakeReply::json(nullptr);
    empty.body.clear();
    empty.halfBody = true;
    QTest::newRow("GET") << QByteArray("GET") << half;
    QTest::newRow("POST") << QByteArray("POST") << half;
    QTest::newRow("POST nothing of it") << QByteArray("POST") << empty;
  }
  void halfAnswerFails() {
    QFETCH(QByteArray, method);
    QFETCH(FakeReply, reply);
    server_->answer(method, "/half", reply);
    TaskRun run(request(api(), method, at("/half")));
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY2(error, "a half answer succeeded");
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
    QVERIFY(error->requestSent());
    QCOMPARE(server_->requests().size(), 1u);
  }

  // An answer nested deeper than maxJsonDepth is kept as text, so it can be copied and written.
  void deepAnswerKeptAsText_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("decoded");
    const FakeReply deep = FakeReply::deepJson(300000);
    FakeReply unclosed;
    unclosed.body = QByteArray(300000, '[');
    FakeReply failed = deep;
    failed.status = 500;
    FakeReply inText;
    inText.body = "[\"" + QByteArray(300000, '[') + "\"]";
    QTest::newRow("GET 300000 nested") << QByteArray("GET") << deep << false;
    QTest::newRow("POST 300000 nested") << QByteArray("POST") << deep << false;
    QTest::newRow("GET 300000 unclosed") << QByteArray("GET") << unclosed << false;
    QTest::newRow("POST 300000 unclosed") << QByteArray("POST") << unclosed << false;
    QTest::newRow("POST error status nested") << QByteArray("POST") << failed << false;
    QTest::newRow("GET 129 levels") << QByteArray("GET") << FakeReply::deepJson(129) << false;
    QTest::newRow("GET 128 levels decoded")
        << QByteArray("GET") << FakeReply::deepJson(128) << true;
    QTest::newRow("brackets in a text do not count") << QByteArray("GET") << inText << true;
  }
  void deepAnswerKeptAsText() {
    QFETCH(QByteArray, method);
    QFETCH(FakeReply, reply);
    QFETCH(bool, decoded);
    server_->answer(method, "/deep", reply);
    TaskRun run(request(api(), method, at("/deep")));
    QVERIFY(run.wait());
    QCOMPARE(bool(run.value()), reply.status == 200);
    const std::optional<ApiResponse> answer = answerOf(run);
    QVERIFY(answer);
    QCOMPARE(answer->raw, reply.body);
    QCOMPARE(answer->data.is_array(), decoded);
    if (!decoded) QCOMPARE(QByteArray::fromStdString(answer->data.get<std::string>()), reply.body);
    // Copied, written and described without recursing through the answer.
    const std::vector<ApiResponse> copies(3, *answer);
    QVERIFY(!jsonText(copies.back().data).empty());
    QCOMPARE(QString::fromStdString(copies.back().describeForLog()),
             QString("HTTP %1, %2 bytes").arg(reply.status).arg(reply.body.size()));
  }

  void deepBodyRefused() {
    TaskRun run(api().post(at("/deep"), ApiBody::json(nestedLists(300000))));
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
    QVERIFY(QByteArray(error->what()).contains("nested too deeply"));
    QVERIFY(server_->requests().empty());

    // At the bound it goes out.
    server_->answer("POST", "/deep", FakeReply::json(true));
    QVERIFY(runTask(api().post(at("/deep"), ApiBody::json(nestedLists(128)))));
    QCOMPARE(server_->requests().front().body.count('['), 128);
  }

  // Error texts name the method and the address without user info, query and fragment; never
  // the answer. describeForLog adds only the answer's length.
  void errorTextsForLogs_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("forLog");
    QUrl failing = at("/fail");
    failing.setQuery("phoneNumber=5551234");
    failing.setFragment("token-frag");
    failing.setUserInfo("staff:secret-pw");
    QUrl closed = at("/x");
    closed.setPort(kClosedPort);
    closed.setQuery("token=secret-2");
    const QString base = at("/fail").toString();
    QTest::newRow("error status") << failing << "GET " + base + ": HTTP 500"
                                  << "GET " + base + ": HTTP 500 (18 bytes)";
    QTest::newRow("nothing listening") << closed
                                       << "GET " + closed.toString(QUrl::RemoveQuery) +
                                              ": Connection refused (ConnectionRefusedError)"
                                       << "GET " + closed.toString(QUrl::RemoveQuery) +
                                              ": Connection refused (ConnectionRefusedError)";
    QTest::newRow("invalid address with a query")
        << QUrl("http://[::1/x?token=secret-3") << "GET (invalid address): invalid address"
        << "GET (invalid address): invalid address";
    QTest::newRow("no host") << QUrl("http:///x?token=secret-4") << "GET http:///x: invalid address"
                             << "GET http:///x: invalid address";
    QTest::newRow("empty") << QUrl() << "GET (invalid address): invalid address"
                           << "GET (invalid address): invalid address";
  }
  void errorTextsForLogs() {
    QFETCH(QUrl, url);
    QFETCH(QString, what);
    QFETCH(QString, forLog);
    server_->answer("GET", "/fail", FakeReply::text("secret-answer-body", 500));
    TaskRun run(api().get(url));
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(QString(error->what()), what);
    QCOMPARE(QString::fromStdString(error->describeForLog()), forLog);
    if (error->response()) {
      QCOMPARE(QString::fromStdString(error->response()->describeForLog()),
               QString("HTTP 500, 18 bytes"));
    }
  }

  // Over TLS the request's own configuration says whom the kiosk trusts, and the host name goes
  // out in the hello. A certificate refused fails before any byte of the request, saying why.
  // An answer ends only by its length or its last chunk: without close_notify a cut connection
  // cannot be told from an end, so an answer framed by the connection's end is refused, and
  // close_notify ends the answer whether or not the connection stays open.
  void tlsAnswers_data() {
    QTest::addColumn<bool>("trusted");       // the request trusts the test's authority
    QTest::addColumn<QString>("certified");  // the host name of the server's certificate
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<FakeTlsServer::End>("end");
    QTest::addColumn<QString>("reason");  // empty: read whole; else the error's text ends so
    const QByteArray ok = R"({"ok":1})";
    const QByteArray chunked = "Transfer-Encoding: chunked\r\n";
    const QString local = QStringLiteral("localhost");
    const QString untilClose =
        QStringLiteral("Answer over TLS without a length or chunks (ProtocolFailure)");
    const QString closed = QStringLiteral("Connection closed (RemoteHostClosedError)");
    using End = FakeTlsServer::End;
    QTest::newRow("trusted certificate, a length")
        << true << local << rawAnswer("", ok) << End::Notified << QString();
    QTest::newRow("trusted certificate, chunks")
        << true << local << rawAnswer(chunked, "8\r\n" + ok + "\r\n0\r\n\r\n", false)
        << End::Notified << QString();
    QTest::newRow("unknown issuer")
        << false << local << rawAnswer("", ok) << End::Notified
        << QSslError(QSslError::UnableToGetLocalIssuerCertificate).errorString() +
               handshakeFailed();
    QTest::newRow("certificate for another host")
        << true << QStringLiteral("elsewhere.test") << rawAnswer("", ok) << End::Notified
        << QSslError(QSslError::HostNameMismatch).errorString() + handshakeFailed();
    QTest::newRow("until the end, cut without close_notify")
        << true << local << rawAnswer("", ok, false) << End::Cut << untilClose;
    QTest::newRow("until the end, close_notify")
        << true << local << rawAnswer("", ok, false) << End::Notified << untilClose;
    QTest::newRow("until the end, close_notify, connection kept open")
        << true << local << rawAnswer("", ok, false) << End::KeptOpen << untilClose;
    QTest::newRow("length, cut without close_notify")
        << true << local << rawAnswer("Content-Length: 20\r\n", ok, false) << End::Cut << closed;
    QTest::newRow("length, close_notify, connection kept open")
        << true << local << rawAnswer("Content-Length: 20\r\n", ok, false) << End::KeptOpen
        << closed;
    QTest::newRow("chunks, close_notify, connection kept open")
        << true << local << rawAnswer(chunked, "8\r\n" + ok + "\r\n", false) << End::KeptOpen
        << closed;
  }
  void tlsAnswers() {
    QFETCH(bool, trusted);
    QFETCH(QString, certified);
    QFETCH(QByteArray, answer);
    QFETCH(FakeTlsServer::End, end);
    QFETCH(QString, reason);
    ThrowawayCa& ca = authority();
    QVERIFY2(ca.isValid(), qPrintable(ca.error()));
    const ThrowawayCa::Identity& identity = certificateFor(certified);
    QVERIFY2(!identity.certificate.isNull(), qPrintable(ca.error()));
    FakeTlsServer server(identity.certificate, identity.key, answer, end);
    QVERIFY2(server.listen(), qPrintable(server.errorString()));
    TrustingNetwork network({ca.certificate()});
    ApiClient trusting(network, clock_);

    const QUrl url = server.url("/tls");
    TaskRun run((trusted ? trusting : api()).get(url));
    QVERIFY2(run.wait(), "still waiting");
    QCOMPARE(server.serverName(), url.host());
    if (reason.isEmpty()) {
      const auto* error = run.errorAs<ApiError>();
      QVERIFY2(run.value(), error ? error->what() : "no answer");
      QCOMPARE(dumpedBytes(run.value()->data), R"({"ok":1})");
      QVERIFY(server.received().startsWith("GET /tls HTTP/1.1\r\n"));
      return;
    }
    const auto* error = run.errorAs<ApiError>();
    QVERIFY2(error, run.value() ? qPrintable("read as " + run.value()->raw) : "no ApiError");
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
    QCOMPARE(QString(error->what()), "GET " + url.toString() + ": " + reason);
    // A certificate refused: nothing of the request went out.
    QCOMPARE(server.received().isEmpty(), reason.endsWith(handshakeFailed()));
    QVERIFY(spinUntil([&] { return server.openConnections() == 0; }));
  }

  // A handshake that fails or never ends: against a plain HTTP server it fails saying why; one
  // whose hello is never answered ends by the request's time-out, on the clock.
  void tlsHandshakeFails_data() {
    QTest::addColumn<bool>("plainServer");
    QTest::newRow("hello never answered") << false;
    QTest::newRow("plain HTTP server") << true;
  }
  void tlsHandshakeFails() {
    QFETCH(bool, plainServer);
    TestClock& clock = clock_;
    FakeRawServer silent(QByteArray(), true);
    PlainHttpServer plain;
    QTcpServer& server = plainServer ? static_cast<QTcpServer&>(plain) : silent;
    QVERIFY(server.listen(host, 0));
    QUrl url = at("/tls");
    url.setScheme("https");
    url.setPort(server.serverPort());
    const QString start = "GET " + url.toString() + ": ";
    TaskRun run(api().get(url, {}, ApiTimeouts{0, 1500}));
    if (!plainServer) {
      QVERIFY(spinUntil([&] { return clock.pending() == 1; }));
      QVERIFY(timesOutAt(clock, run, 1500));
      QCOMPARE(QString(run.errorAs<ApiError>()->what()), start + "timed out");
      QCOMPARE(clock.pending(), 0);
      return;
    }
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
    // The transport's words for it, before the error's name.
    const QString text = QString(error->what());
    QVERIFY2(text.startsWith(start) && text.endsWith(handshakeFailed()) &&
                 text.size() > start.size() + handshakeFailed().size() + 3,
             qPrintable(text));
  }

  void callerMayGoAway() {
    QCOMPARE(&api(), &sockets_->root().services().api);
    TestClock& clock = clock_;
    FakeReply slow = FakeReply::json({{"late", true}});
    slow.delayMs = 100;
    server_->answer("GET", "/slow", slow);
    server_->answer("POST", "/slow", slow);

    { auto dropped = api().get(at("/slow"), {}, {0, 50}); }
    { auto dropped = api().post(at("/slow"), "x"); }
    QCOMPARE(network().openReplies(), 2);
    QVERIFY(spinUntil([&] { return server_->requests().size() == 2; }));
    clock.advance(100);
    QVERIFY(spinUntil([&] { return network().openReplies() == 0; }));
    QCOMPARE(clock.pending(), 0);
  }

  // Closing the client (the kiosk ending, with a sale or a staff line in flight) ends a request
  // at any stage without a word from Qt's devices: an aborted reply is not read.
  void closingEndsRequestsQuietly_data() {
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QByteArray>("answer");  // what the server sends, keeping the connection open
    QTest::newRow("connecting") << Stage::Connecting << QByteArray();
    QTest::newRow("sent, no answer yet") << Stage::Sent << QByteArray();
    QTest::newRow("head begun") << Stage::HeadBegun << QByteArray("HTTP/1.1 200 OK\r\nConte");
    QTest::newRow("body under way")
        << Stage::HeadArrived << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{");
  }
  void closingEndsRequestsQuietly() {
    QFETCH(Stage, stage);
    QFETCH(QByteArray, answer);
    QTest::failOnWarning(QRegularExpression("QIODevice"));
    FakeRawServer server(answer, true);
    QVERIFY(server.listen(host, 0));
    ApiClient client(network(), clock_);
    const int heads = network().heads();
    const int begun = network().headsBegun();
    TaskRun run(client.post(server.url("/sale"), Json{{"a", 1}}, {}, ApiTimeouts::cardSale));
    if (stage == Stage::Sent) QVERIFY(spinUntil([&] { return server.answered(); }));
    if (stage == Stage::HeadBegun)
      QVERIFY(spinUntil([&] { return network().headsBegun() > begun; }));
    if (stage == Stage::HeadArrived) QVERIFY(spinUntil([&] { return network().heads() > heads; }));
    QCOMPARE(client.close(), 1);
    QVERIFY(run.done());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
  }

  void fakeServerScripts() {
    server_->answerSequence("GET", "/seq", {FakeReply::text("one"), FakeReply::text("two")});
    server_->answer("GET", "/api/*", FakeReply::text("prefix"));
    server_->answer("GET", "/api/datas/*", FakeReply::text("longer prefix"));
    server_->answer("GET", "/api/datas", FakeReply::text("exact"));
    QSignalSpy received(server_.get(), &FakeServer::requestReceived);

    const auto text = [this](const QString& path) -> QString {
      const auto response = runTask(api().get(at(path)));
      return response ? QString::fromStdString(response->data.get<std::string>()) : "failed";
    };
    QCOMPARE(text("/seq"), QString("one"));
    QCOMPARE(text("/seq"), QString("two"));
    QCOMPARE(text("/seq"), QString("two"));
    QCOMPARE(text("/api/x/y"), QString("prefix"));
    QCOMPARE(text("/api/datas/quillfern/3"), QString("longer prefix"));
    QCOMPARE(text("/api/datas"), QString("exact"));
    QCOMPARE(received.count(), 6);

    std::exception_ptr failure;
    QVERIFY(!runTask(api().get(at("/api")), &failure));
    try {
      std::rethrow_exception(failure);
    } catch (const ApiError& error) {
      QCOMPARE(error.status(), 404);
      QCOMPARE(dumpedBytes(error.response()->data["path"]), R"("/api")");
    }

    FakeServer second(clock_, host, kPort);
    QVERIFY(!second.listen());
    QVERIFY(second.errorString().contains(host.toString()));
  }

 private:
  ObservedNetwork& network() { return sockets_->network(); }
  ApiClient& api() { return sockets_->root().api(); }
  static QString handshakeFailed() { return QStringLiteral(" (SslHandshakeFailedError)"); }
  // The test's own authority, made at the first test over TLS, and the certificates it signed.
  ThrowawayCa& authority() {
    if (!ca_) ca_ = std::make_unique<ThrowawayCa>();
    return *ca_;
  }
  const ThrowawayCa::Identity& certificateFor(const QString& hostName) {
    auto found = certificates_.find(hostName);
    if (found == certificates_.end())
      found = certificates_.emplace(hostName, authority().issue(hostName)).first;
    return found->second;
  }

  TestClock clock_;  // the kiosk's and the servers', fresh for each test
  std::unique_ptr<SocketRoot> sockets_;
  std::unique_ptr<FakeServer> server_;
  std::unique_ptr<FakeServer> otherHost_;
  std::unique_ptr<FakeServer> otherPort_;
  std::unique_ptr<ThrowawayCa> ca_;
  std::map<QString, ThrowawayCa::Identity> certificates_;
};

QTEST_GUILESS_MAIN(ApiClientTest)
#include "api_client_test.moc"
