// Registering the kiosk as a terminal of the local server: the request, the answers it takes, and
// what it stores.
#include "services/terminal_registration.h"

#include <QTest>
#include <memory>
#include <optional>
#include <string>

#include "coro_test.h"
#include "fakes/fake_local_server.h"
#include "loopback.h"
#include "network_root.h"
#include "services/api_timeouts.h"
#include "services/settings_keys.h"
#include "services/sp_util.h"
#include "temp_settings.h"
#include "test_clock.h"

namespace {

constexpr int kRegistrationHost = 113;
const std::string kEarlierName = "EARLIER-NAME";
using Outcome = TerminalRegistration::Outcome;

}  // namespace

Q_DECLARE_METATYPE(TerminalRegistration::Outcome)

class TerminalRegistrationTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void answers_data();
  void answers();
  void registersWithTheFakesName_data();
  void registersWithTheFakesName();
  void deviceIdIsOneQueryValue_data();
  void deviceIdIsOneQueryValue();
  void silentServerTimesOutOnTheClock();
  void noLocalServerSendsNothing();

 private:
  TerminalRegistration registerNow();

  TestClock clock_;  // the roots' and the fake's, fresh for each test
  std::optional<TempSettings> settings_;
  std::unique_ptr<FakeLocalServer> local_;
  std::unique_ptr<NetworkRoot> net_;
};

void TerminalRegistrationTest::init() {
  settings_.emplace(clock_);
  SpUtil::putString(SettingsKeys::localServerIP,
                    testHost(kRegistrationHost).toString().toStdString());
  SpUtil::putString(SettingsKeys::deviceId, "KIOSK-PC");
  SpUtil::putString(SettingsKeys::terminalName, kEarlierName);
  local_ = std::make_unique<FakeLocalServer>(clock_, testHost(kRegistrationHost));
  net_ = std::make_unique<NetworkRoot>(clock_, settings_->options());
  net_->attach(local_->server());
}

void TerminalRegistrationTest::cleanup() {
  QVERIFY(net_->requestsEnded());
  net_.reset();
  local_.reset();
  settings_.reset();
  clock_.restart();
}

TerminalRegistration TerminalRegistrationTest::registerNow() {
  TaskRun<TerminalRegistration> run(TerminalRegistration::run(
      net_->root().api(), net_->root().endpoints(), net_->root().kioskSettings()));
  if (!run.wait() || !run.value()) return {};
  return *run.value();
}

void TerminalRegistrationTest::answers_data() {
  QTest::addColumn<FakeReply>("reply");
  QTest::addColumn<Outcome>("outcome");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("stored");

  const QString success = QString::fromLatin1(TerminalRegistration::kSuccessMessage);
  const QString earlier = QString::fromStdString(kEarlierName);
  FakeReply untyped = FakeReply::text("KIOSK-9");
  untyped.contentType.clear();
  FakeReply html = FakeReply::text("<html><body>KIOSK-10</body></html>");
  html.contentType = "text/html";
  FakeReply brokenJson = FakeReply::text("{\"name\":");
  brokenJson.contentType = "application/json";
  FakeReply dropped;
  dropped.drop = true;

  QTest::newRow("200 plain text") << FakeReply::text("KIOSK-7") << Outcome::Registered << success
                                  << "KIOSK-7";
  QTest::newRow("200 JSON string")
      << FakeReply::json("KIOSK 8 \"bar\"") << Outcome::Registered << success << "KIOSK 8 \"bar\"";
  QTest::newRow("200 without content type")
      << untyped << Outcome::Registered << success << "KIOSK-9";
  QTest::newRow("200 JSON object")
      << FakeReply::json({{"name", "KIOSK-11"}}) << Outcome::Failed << "" << earlier;
  QTest::newRow("200 JSON number") << FakeReply::json(42) << Outcome::Failed << "" << earlier;
  QTest::newRow("200 JSON null") << FakeReply::json(nullptr) << Outcome::Failed << "" << earlier;
  QTest::newRow("200 broken JSON") << brokenJson << Outcome::Failed << "" << earlier;
  QTest::newRow("200 HTML page") << html << Outcome::Failed << "" << earlier;
  QTest::newRow("200 empty body") << FakeReply::text("") << Outcome::Failed << "" << earlier;
  QTest::newRow("201 by its reason phrase")
      << FakeReply::text("KIOSK-12", 201) << Outcome::OtherSuccess << "Created" << earlier;
  QTest::newRow("202") << FakeReply::json("KIOSK-13", 202) << Outcome::OtherSuccess << "Accepted"
                       << earlier;
  QTest::newRow("204") << FakeReply::text("", 204) << Outcome::OtherSuccess << "No Content"
                       << earlier;
  QTest::newRow("299") << FakeReply::text("", 299) << Outcome::OtherSuccess << "Status" << earlier;
  QTest::newRow("404") << FakeReply::text("KIOSK-14", 404) << Outcome::Failed << "" << earlier;
  QTest::newRow("500") << FakeReply::json({{"message", "down"}}, 500) << Outcome::Failed << ""
                       << earlier;
  QTest::newRow("dropped") << dropped << Outcome::Failed << "" << earlier;
  // The name is kept as one plain line of at most 64 characters.
  QTest::newRow("name with control characters") << FakeReply::text("KIOSK\r\n-15\x1b[2J\x07")
                                                << Outcome::Registered << success << "KIOSK -15[2J";
  QTest::newRow("name of 60 KiB") << FakeReply::text(QByteArray(60 << 10, 'N'))
                                  << Outcome::Registered << success << QString(64, 'N');
  QTest::newRow("answer of 1 MiB: past the bound")
      << FakeReply::text(QByteArray(1 << 20, 'N')) << Outcome::Failed << "" << earlier;
  QTest::newRow("name of control characters only")
      << FakeReply::text("\x01\x02\r\n") << Outcome::Failed << "" << earlier;
}

void TerminalRegistrationTest::answers() {
  QFETCH(FakeReply, reply);
  QFETCH(Outcome, outcome);
  QFETCH(QString, message);
  QFETCH(QString, stored);
  local_->server().answer("GET", QStringLiteral("/api/Data/terminal"), reply);

  const TerminalRegistration result = registerNow();
  QCOMPARE(result.outcome, outcome);
  QCOMPARE(result.message, message);
  QCOMPARE(QString::fromStdString(SpUtil::getString(SettingsKeys::terminalName)), stored);
  if (outcome == Outcome::Registered) QCOMPARE(result.terminalName, stored);
  // One request; Qt sends a GET again once when the connection drops without an answer.
  QVERIFY(!local_->requests().empty());
  QVERIFY(local_->requests().size() <= (reply.drop ? 2u : 1u));
  for (const RecordedRequest& request : local_->requests()) {
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QStringLiteral("/api/Data/terminal"));
    QCOMPARE(request.query.queryItemValue(QStringLiteral("computer_name")),
             QStringLiteral("KIOSK-PC"));
  }
}

void TerminalRegistrationTest::registersWithTheFakesName_data() {
  QTest::addColumn<bool>("asJson");
  QTest::newRow("plain text") << false;
  QTest::newRow("JSON string") << true;
}

void TerminalRegistrationTest::registersWithTheFakesName() {
  QFETCH(bool, asJson);
  local_->setTerminalName(QStringLiteral("Front Kiosk"), asJson);
  const TerminalRegistration result = registerNow();
  QCOMPARE(result.outcome, Outcome::Registered);
  QCOMPARE(result.terminalName, QStringLiteral("Front Kiosk"));
  QCOMPARE(SpUtil::getString(SettingsKeys::terminalName), std::string("Front Kiosk"));

  // The fake knows no terminal without a name: nothing changes.
  SpUtil::putString(SettingsKeys::deviceId, "");
  QCOMPARE(registerNow().outcome, Outcome::Failed);
  QCOMPARE(SpUtil::getString(SettingsKeys::terminalName), std::string("Front Kiosk"));
}

void TerminalRegistrationTest::deviceIdIsOneQueryValue_data() {
  QTest::addColumn<QString>("deviceId");
  QTest::newRow("host name") << "KIOSK-PC";
  QTest::newRow("none") << "";
  QTest::newRow("query delimiters") << "a&computer_name=b";
  QTest::newRow("plus and space") << "front desk+1";
  QTest::newRow("percent") << "50%25off";
  QTest::newRow("fragment") << "pc#2";
  QTest::newRow("path") << "../../api/invoices?x=1";
  QTest::newRow("non-ASCII") << QString::fromUtf8("Caf\u00e9-\u00fc");
}

void TerminalRegistrationTest::deviceIdIsOneQueryValue() {
  QFETCH(QString, deviceId);
  SpUtil::putString(SettingsKeys::deviceId, deviceId.toStdString());
  local_->server().answer("GET", QStringLiteral("/api/Data/terminal"), FakeReply::text("T1"));

  const QUrl url = TerminalRegistration::requestUrl(net_->root().endpoints(), deviceId);
  QCOMPARE(url.path(), QStringLiteral("/api/Data/terminal"));
  QCOMPARE(url.host(), testHost(kRegistrationHost).toString());
  QVERIFY(!url.hasFragment());

  QCOMPARE(registerNow().outcome, Outcome::Registered);
  QCOMPARE(int(local_->requests().size()), 1);
  const RecordedRequest& request = local_->requests().front();
  QCOMPARE(request.path, QStringLiteral("/api/Data/terminal"));
  const auto items = request.query.queryItems(QUrl::FullyDecoded);
  QCOMPARE(items.size(), 1);
  QCOMPARE(items.first().first, QStringLiteral("computer_name"));
  QCOMPARE(items.first().second, deviceId);
}

void TerminalRegistrationTest::silentServerTimesOutOnTheClock() {
  TestClock& clock = clock_;
  local_->setFault(FakeLocalServer::Route::Terminal, FakeFault::Slow);
  local_->setSlowDelayMs(10 * 60 * 1000);
  TaskRun<TerminalRegistration> run(TerminalRegistration::run(
      net_->root().api(), net_->root().endpoints(), net_->root().kioskSettings()));
  QVERIFY(spinUntil([&] { return !local_->requests().empty(); }));
  QVERIFY(!run.done());
  clock.advance(ApiTimeouts::registration.receiveMs + 1);
  QVERIFY(run.wait());
  QVERIFY(run.value());
  QCOMPARE(run.value()->outcome, Outcome::Failed);
  QCOMPARE(run.value()->message, QString());
  QCOMPARE(SpUtil::getString(SettingsKeys::terminalName), kEarlierName);
}

void TerminalRegistrationTest::noLocalServerSendsNothing() {
  SpUtil::putString(SettingsKeys::localServerIP, "");
  const TerminalRegistration result = registerNow();
  QCOMPARE(result.outcome, Outcome::Failed);
  QVERIFY(result.message.isEmpty());
  QVERIFY(!TerminalRegistration::requestUrl(net_->root().endpoints(), QStringLiteral("KIOSK-PC"))
               .isValid() ||
          TerminalRegistration::requestUrl(net_->root().endpoints(), QStringLiteral("KIOSK-PC"))
              .host()
              .isEmpty());
  QCOMPARE(int(local_->requests().size()), 0);
  QCOMPARE(SpUtil::getString(SettingsKeys::terminalName), kEarlierName);
}

QTEST_GUILESS_MAIN(TerminalRegistrationTest)
#include "terminal_registration_test.moc"
