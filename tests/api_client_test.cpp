#include "services/api_client.h"

#include <QSignalSpy>
#include <QTest>
#include <array>
#include <memory>

#include "coro_test.h"
#include "fakes/fake_server.h"
#include "loopback.h"
#include "test_clock.h"

namespace {

const QHostAddress host = testHost(2);
constexpr quint16 kPort = 5000;  // a fixed service port, free on this test's own address
constexpr quint16 kClosedPort = 5009;

QUrl at(const QString& path) {
  QUrl url;
  url.setScheme("http");
  url.setHost(host.toString());
  url.setPort(kPort);
  url.setPath(path);
  return url;
}

QByteArray dumped(const Json& value) { return QByteArray::fromStdString(value.dump()); }

enum class BodyKind { None, Json, Text };

}  // namespace

Q_DECLARE_METATYPE(BodyKind)
Q_DECLARE_METATYPE(FakeReply)
Q_DECLARE_METATYPE(ApiHeaders)
Q_DECLARE_METATYPE(ApiTimeouts)

class ApiClientTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    server_ = std::make_unique<FakeServer>(host, kPort);
    QVERIFY2(server_->listen(), qPrintable(server_->errorString()));
  }
  void init() { server_->reset(); }
  void cleanup() { QTRY_COMPARE(apiClient().pending(), 0); }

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
    TaskRun run(method == "GET"    ? apiClient().get(url, headers)
                : method == "POST" ? apiClient().post(url, *payload, headers)
                                   : apiClient().put(url, *payload, headers));
    QVERIFY(run.wait());
    QVERIFY(run.value());
    QCOMPARE(dumped(run.value()->data), R"({"ok":true})");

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

    const auto response = runTask(apiClient().get(at("/answer")));
    QVERIFY(response);
    QCOMPARE(response->status, 200);
    QCOMPARE(response->statusText, QString("OK"));
    QCOMPARE(response->contentType, contentType);
    QCOMPARE(response->raw, body);
    QCOMPARE(dumped(response->data), data);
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

    TaskRun run(apiClient().post(at("/pay"), Json{{"amount", 1.5}}));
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
    if (status / 100 == 3) return;  // Qt keeps no body of a redirect
    QCOMPARE(error->response()->raw, reply.body);
    QCOMPARE(dumped(error->response()->data), reply.contentType.startsWith("application/json")
                                                  ? reply.body
                                                  : dumped(Json(reply.body.toStdString())));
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

    TaskRun run(apiClient().post(url, Json{{"a", 1}}, headers));
    QVERIFY(run.wait());
    const auto* error = run.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Connection);
    QCOMPARE(error->status(), 0);
    QCOMPARE(server_->requests().size(), reachesServer ? 1u : 0u);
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
    QTest::newRow("no time-out waits") << QByteArray("POST") << 60000 << ApiTimeouts{} << false;
  }
  void receiveTimeout() {
    QFETCH(QByteArray, method);
    QFETCH(int, delayMs);
    QFETCH(ApiTimeouts, timeouts);
    QFETCH(bool, timesOut);
    TestClock clock;
    FakeReply slow = FakeReply::json({{"done", true}});
    slow.delayMs = delayMs;
    server_->answer(method, "/slow", slow);

    TaskRun run(method == "GET" ? apiClient().get(at("/slow"), {}, timeouts)
                                : apiClient().post(at("/slow"), Json{{"a", 1}}, {}, timeouts));
    QVERIFY(spinUntil([&] { return server_->requests().size() == 1; }));
    // The body is sent once only the receive time-out (if any) and the server's delay wait.
    const int waiting = 1 + (timeouts.receiveMs > 0 ? 1 : 0);
    QVERIFY(spinUntil([&] { return clock.pending() == waiting; }));
    QVERIFY(!run.done());
    clock.advance(delayMs);
    QVERIFY(run.wait());
    if (timesOut) {
      const auto* error = run.errorAs<ApiError>();
      QVERIFY(error);
      QCOMPARE(error->kind(), ApiError::Kind::Timeout);
    } else {
      QVERIFY(run.value());
      QCOMPARE(dumped(run.value()->data), R"({"done":true})");
    }
    QCOMPARE(clock.pending(), 0);  // no time-out left behind
  }

  void overlappingRequests() {
    TestClock clock;
    server_->on("GET", "/slow/*", [](const RecordedRequest& request) {
      FakeReply reply = FakeReply::json({{"path", request.path.toStdString()}});
      reply.delayMs = request.path.section('/', -1).toInt();
      return reply;
    });
    const std::array delays{300, 100, 200, 0};
    std::vector<std::unique_ptr<TaskRun<ApiResponse>>> runs;
    for (int delay : delays)
      runs.push_back(std::make_unique<TaskRun<ApiResponse>>(
          apiClient().get(at(QString("/slow/%1").arg(delay)), {}, {0, 1000})));
    QCOMPARE(apiClient().pending(), 4);
    QVERIFY(spinUntil([&] { return server_->requests().size() == delays.size(); }));
    QVERIFY(runs[3]->wait());
    clock.advance(300);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      QVERIFY(runs[i]->wait());
      QVERIFY(runs[i]->value());  // each answer reached its own request
      QCOMPARE(dumped(runs[i]->value()->data["path"]),
               dumped(QString("/slow/%1").arg(delays[i]).toStdString()));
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

    TaskRun run(apiClient().get(at(QString("/hop/%1").arg(hops))));
    QVERIFY(run.wait());
    if (arrives) {
      QVERIFY(run.value());
      QCOMPARE(dumped(run.value()->data), R"({"arrived":true})");
      QCOMPARE(server_->requests().size(), std::size_t(hops + 1));
    } else {
      const auto* error = run.errorAs<ApiError>();
      QVERIFY(error);
      QCOMPARE(error->kind(), ApiError::Kind::Connection);
      QCOMPARE(server_->requests().size(), std::size_t(ApiClient::maxRedirects + 1));
    }
  }

  // Refusing an https -> http redirect is Qt's policy; proving it on the wire would need a TLS
  // server with a trusted certificate, so the request is checked to carry that policy.
  void requestPolicy() {
    const QNetworkRequest plain = ApiClient::buildRequest(at("/x"), {}, false);
    QCOMPARE(plain.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
             int(QNetworkRequest::NoLessSafeRedirectPolicy));
    QCOMPARE(plain.maximumRedirectsAllowed(), 5);
    QVERIFY(!plain.hasRawHeader("Content-Type"));

    const QNetworkRequest own =
        ApiClient::buildRequest(at("/x"), {{"Content-Type", "text/plain"}}, true);
    QCOMPARE(own.rawHeader("Content-Type"), QByteArray("text/plain"));
  }

  void callerMayGoAway() {
    QCOMPARE(&apiClient(), &apiClient());
    TestClock clock;
    FakeReply slow = FakeReply::json({{"late", true}});
    slow.delayMs = 100;
    server_->answer("GET", "/slow", slow);
    server_->answer("POST", "/slow", slow);

    { auto dropped = apiClient().get(at("/slow"), {}, {0, 50}); }
    { auto dropped = apiClient().post(at("/slow"), "x"); }
    QCOMPARE(apiClient().pending(), 2);
    QVERIFY(spinUntil([&] { return server_->requests().size() == 2; }));
    clock.advance(100);
    QVERIFY(spinUntil([] { return apiClient().pending() == 0; }));
    QCOMPARE(clock.pending(), 0);
  }

  void fakeServerScripts() {
    server_->answerSequence("GET", "/seq", {FakeReply::text("one"), FakeReply::text("two")});
    server_->answer("GET", "/api/*", FakeReply::text("prefix"));
    server_->answer("GET", "/api/datas/*", FakeReply::text("longer prefix"));
    server_->answer("GET", "/api/datas", FakeReply::text("exact"));
    QSignalSpy received(server_.get(), &FakeServer::requestReceived);

    const auto text = [](const QString& path) -> QString {
      const auto response = runTask(apiClient().get(at(path)));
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
    QVERIFY(!runTask(apiClient().get(at("/api")), &failure));
    try {
      std::rethrow_exception(failure);
    } catch (const ApiError& error) {
      QCOMPARE(error.status(), 404);
      QCOMPARE(dumped(error.response()->data["path"]), R"("/api")");
    }

    FakeServer second(host, kPort);
    QVERIFY(!second.listen());
    QVERIFY(second.errorString().contains(host.toString()));
  }

 private:
  std::unique_ptr<FakeServer> server_;
};

QTEST_GUILESS_MAIN(ApiClientTest)
#include "api_client_test.moc"
