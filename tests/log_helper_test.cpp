#include "services/log_helper.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "coro_test.h"
#include "fakes/fake_server.h"
#include "loopback.h"
#include "network_root.h"
#include "services/api_timeouts.h"
#include "services/sp_util.h"
#include "test_clock.h"

// Remote log lines: fire and forget, posted to the local server as JSON, through an in-process
// network.
class LogHelperTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init() { clock_.restart(); }
  void cleanup();
  void textGoesAsJsonStringAndRecordAsObject();
  void followsTheCurrentLocalServer();
  void unreachableServerLeavesNoTrace();
  void silentServerPostsEndSoon();

 private:
  QTemporaryDir dir_;
  TestClock clock_;  // the root's and the fakes', fresh for each test
  std::unique_ptr<NetworkRoot> net_;
};

void LogHelperTest::initTestCase() {
  KioskRoot::Options options;
  options.settingsFile = dir_.filePath("settings.json");
  net_ = std::make_unique<NetworkRoot>(clock_, options);
}

// Every post runs to its end before the next case, so none is cut off at exit.
void LogHelperTest::cleanup() { QVERIFY(net_->requestsEnded()); }

void LogHelperTest::textGoesAsJsonStringAndRecordAsObject() {
  FakeServer server(clock_, testHost(3), 5000);
  net_->attach(server);
  server.answer("POST", "/api/log/info", FakeReply::json(true));
  server.answer("POST", "/api/log/error", FakeReply::json(true));
  SpUtil::putString("localServerIP", "127.0.0.3");

  LogHelper::logInfo("start new order click");
  LogHelper::logError(Json::parse(R"({"statusID": 5, "amount": 1.0})"));
  QVERIFY(spinUntil([&] { return server.requests().size() == 2; }));

  const auto& info =
      server.requests()[0].path == "/api/log/info" ? server.requests()[0] : server.requests()[1];
  const auto& error = &info == &server.requests()[0] ? server.requests()[1] : server.requests()[0];
  QCOMPARE(info.body, QByteArray(R"("start new order click")"));
  QCOMPARE(error.path, QStringLiteral("/api/log/error"));
  QCOMPARE(error.body, QByteArray(R"({"statusID":5,"amount":1.0})"));
  QVERIFY(info.header("Content-Type").startsWith("application/json"));
}

void LogHelperTest::followsTheCurrentLocalServer() {
  FakeServer first(clock_, testHost(3), 5000);
  FakeServer second(clock_, testHost(4), 5000);
  net_->attach(first);
  net_->attach(second);
  SpUtil::putString("localServerIP", "127.0.0.3");
  LogHelper::logInfo("one");
  SpUtil::putString("localServerIP", "127.0.0.4");
  LogHelper::logInfo("two");
  QVERIFY(spinUntil([&] { return first.requests().size() == 1 && second.requests().size() == 1; }));
  QCOMPARE(second.requests()[0].body, QByteArray(R"("two")"));
}

void LogHelperTest::unreachableServerLeavesNoTrace() {
  SpUtil::putString("localServerIP", "127.0.0.5");  // nothing serves there
  LogHelper::logInfo("lost");
  SpUtil::putString("localServerIP", "");
  LogHelper::logError("no host at all");
  // Returns at once and nothing escapes; give the failed posts time to finish.
  FakeServer marker(clock_, testHost(5), 5000);
  net_->attach(marker);
  SpUtil::putString("localServerIP", "127.0.0.5");
  LogHelper::logInfo("after");
  QVERIFY(spinUntil([&] { return !marker.requests().empty(); }));
}

// Posts to a server that accepts and never answers end with the short log time-out, so they
// never pile up.
void LogHelperTest::silentServerPostsEndSoon() {
  TestClock& clock = clock_;
  FakeServer server(clock, testHost(3), 5000);
  net_->attach(server);
  server.answer("POST", "/api/log/info", FakeReply::silence());
  SpUtil::putString("localServerIP", "127.0.0.3");
  for (int i = 0; i < 3; ++i) LogHelper::logInfo("unheard");
  QVERIFY(spinUntil([&] {
    return server.requests().size() == 3 && net_->network().sending() == 0 && clock.pending() == 3;
  }));
  clock.advance(ApiTimeouts::log.receiveMs - 1);
  QVERIFY(!spinUntil([&] { return net_->network().openReplies() < 3; }, 50));
  clock.advance(1);
  QVERIFY(spinUntil([&] { return net_->network().openReplies() == 0; }));
  QCOMPARE(clock.pending(), 0);
  // The server holds no connection open any more.
  QVERIFY(spinUntil([&] { return server.silentConnections() == 0; }));
}

QTEST_GUILESS_MAIN(LogHelperTest)
#include "log_helper_test.moc"
