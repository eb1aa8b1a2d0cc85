// The staff log-in service against the fake cloud API, on the test clock: what each kind of
// answer becomes, what goes on the wire, and what the log may say.

#include "services/staff_login_service.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "coro_test.h"
#include "fakes/fake_cloud_api.h"
#include "log_capture.h"
#include "loopback.h"
#include "model/login_response_entity.h"
#include "network_root.h"
#include "services/api_timeouts.h"
#include "services/login_device.h"
#include "services/sp_util.h"
#include "test_clock.h"

namespace {

using LogIn = StaffLoginService::LogInResult::Outcome;
using Confirm = StaffLoginService::ConfirmResult::Outcome;

constexpr const char* kUser = "staff@example.com";
constexpr const char* kPassword = "pw-Secret-123";

}  // namespace

Q_DECLARE_METATYPE(LogIn)
Q_DECLARE_METATYPE(Confirm)

class StaffLoginServiceTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    LoginDevice::deviceId() = QStringLiteral("KIOSK-HOST-7");
    LoginDevice::deviceName() = QStringLiteral("Windows");
  }
  void init() {
    clock_ = std::make_unique<TestClock>();
    cloud_ = std::make_unique<FakeCloudApi>(*clock_, testHost(77), 5010);
    KioskRoot::Options options;
    options.settingsFile = dir_.filePath("settings.json");
    net_ = std::make_unique<NetworkRoot>(*clock_, options);
    QVERIFY(runTask(SpUtil::getInstance()));
    net_->attach(cloud_->server());
    cloud_->setAccount(kUser, kPassword);
    SpUtil::putString("cloudApiServer", cloud_->baseUrl().toString().toStdString());
  }
  void cleanup() {
    QVERIFY(net_->requestsEnded());
    net_.reset();
    cloud_.reset();
    clock_.reset();
  }

  void logInAnswers_data();
  void logInAnswers();
  void logInSendsTheFormAndTheDevice();
  void confirmationAnswers_data();
  void confirmationAnswers();
  void confirmationSendsItsHeadersOnly();

 private:
  // Applies a case's answer to one route of the cloud.
  void script(FakeCloudApi::Route route, const QString& path, FakeFault fault, int slowMs,
              const QByteArray& scripted) {
    cloud_->setFault(route, fault);
    if (slowMs > 0) cloud_->setSlowDelayMs(slowMs);
    if (!scripted.isEmpty())
      cloud_->server().answer("POST", cloud_->baseUrl().path() + path,
                              FakeReply::json(Json::parse(scripted.toStdString())));
  }
  // Runs a request until it is done, moving the clock by waitMs once the cloud has it.
  template <class T>
  std::optional<T> drive(QCoro::Task<T> task, int waitMs) {
    const std::size_t before = cloud_->requests().size();
    TaskRun<T> run(std::move(task));
    if (waitMs > 0) {
      if (!spinUntil([&] { return cloud_->requests().size() > before; })) return std::nullopt;
      clock_->advance(waitMs);
    }
    if (!run.wait()) return std::nullopt;
    return run.value();
  }
  // Logs in once with the account's user name and this password, returning the result.
  std::optional<StaffLoginService::LogInResult> logIn(const QString& password, int waitMs = 0) {
    return drive(
        StaffLoginService::logIn(net_->root().api(), net_->root().endpoints(), kUser, password),
        waitMs);
  }
  const RecordedRequest* last(const QString& suffix) const {
    const RecordedRequest* found = nullptr;
    for (const auto& request : cloud_->requests())
      if (request.path.endsWith(suffix)) found = &request;
    return found;
  }

  QTemporaryDir dir_;
  std::unique_ptr<TestClock> clock_;
  std::unique_ptr<FakeCloudApi> cloud_;
  std::unique_ptr<NetworkRoot> net_;
};

void StaffLoginServiceTest::logInAnswers_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<FakeFault>("fault");
  QTest::addColumn<int>("slowMs");  // the fake's delay; the clock moves by as much
  QTest::addColumn<QByteArray>("scripted");
  QTest::addColumn<LogIn>("outcome");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("logged");  // the warning's error kind; empty for none

  const QString ok = kPassword;
  const FakeFault none = FakeFault::None;
  QTest::newRow("accepted") << ok << none << 0 << QByteArray() << LogIn::Accepted << "success"
                            << "";
  QTest::newRow("refused account")
      << "wrong" << none << 0 << QByteArray() << LogIn::Refused << "Invalid username or password"
      << "";
  QTest::newRow("no code: refused") << ok << none << 0 << QByteArray(R"({"message":"Try later"})")
                                    << LogIn::Refused << "Try later"
                                    << "";
  QTest::newRow("code 0 without data")
      << ok << none << 0 << QByteArray(R"({"code":0,"message":"No branch yet"})") << LogIn::NoData
      << "No branch yet"
      << "";
  QTest::newRow("slow, within the time-out")
      << ok << FakeFault::Slow << 5000 << QByteArray() << LogIn::Accepted << "success"
      << "";
  QTest::newRow("slow past the time-out")
      << ok << FakeFault::Slow << ApiTimeouts::cloud.receiveMs + 30000 << QByteArray()
      << LogIn::Failed << ""
      << "time-out";
  QTest::newRow("server error") << ok << FakeFault::ServerError << 0 << QByteArray()
                                << LogIn::Failed << ""
                                << "HTTP status 500";
  QTest::newRow("connection dropped")
      << ok << FakeFault::Drop << 0 << QByteArray() << LogIn::Failed << ""
      << "no connection";
  QTest::newRow("garbage") << ok << FakeFault::Garbage << 0 << QByteArray() << LogIn::Failed << ""
                           << "unreadable answer (LoginResponseEntity)";
  QTest::newRow("not an object") << ok << none << 0 << QByteArray("[1,2]") << LogIn::Failed << ""
                                 << "unreadable answer (LoginResponseEntity)";
  QTest::newRow("code of the wrong kind")
      << ok << none << 0 << QByteArray(R"({"code":"0","message":"x"})") << LogIn::Failed << ""
      << "unreadable answer (LoginResponseEntity.code)";
  QTest::newRow("data of the wrong kind")
      << ok << none << 0 << QByteArray(R"({"code":0,"data":[]})") << LogIn::Failed << ""
      << "unreadable answer (LoginResponseEntity.data)";
}

void StaffLoginServiceTest::logInAnswers() {
  QFETCH(QString, password);
  QFETCH(FakeFault, fault);
  QFETCH(int, slowMs);
  QFETCH(QByteArray, scripted);
  QFETCH(LogIn, outcome);
  QFETCH(QString, message);
  QFETCH(QString, logged);
  script(FakeCloudApi::Route::Login, "api/v1/login/quill-fern/pre", fault, slowMs, scripted);

  LogCapture log;
  const auto result = logIn(password, slowMs);
  QVERIFY(result);
  QCOMPARE(result->outcome, outcome);
  QCOMPARE(result->message, message);
  QCOMPARE(bool(result->data), outcome == LogIn::Accepted);
  if (outcome == LogIn::Accepted) {
    QCOMPARE(result->data->companyID.value_or(""), std::string("company-1"));
    QVERIFY(result->data->availableBranches);
    QCOMPARE(result->data->availableBranches->size(), std::size_t(2));
    QCOMPARE(result->data->token.value_or(""), cloud_->tokens().back());
  }
  // A failure is named by its kind; the password never shows.
  // Qt itself may warn of a dropped connection; the kiosk's own line is checked here.
  if (logged.isEmpty()) {
    QCOMPARE(log.of(QtWarningMsg), QStringList());
  } else {
    QCOMPARE(log.of(QtWarningMsg, "kiosk"), QStringList({"kiosk: staff log-in failed: " + logged}));
  }
  QVERIFY(!log.mentions(kPassword));
  QVERIFY(!log.mentions(QStringLiteral("api/v1")));
}

void StaffLoginServiceTest::logInSendsTheFormAndTheDevice() {
  QVERIFY(logIn(QStringLiteral("  pw  ")));  // sent as typed
  const RecordedRequest* sent = last("api/v1/login/quill-fern/pre");
  QVERIFY(sent);
  QCOMPARE(sent->method, QByteArray("POST"));
  QCOMPARE(QString::fromStdString(sent->json().dump()),
           QString(R"({"UserName":"staff@example.com","Passcode":"  pw  "})"));
  QStringList deviceHeaders;
  for (const auto& [name, value] : sent->headers)
    if (name.startsWith("device_")) deviceHeaders << QString(name + "=" + value);
  QCOMPARE(deviceHeaders, QStringList({"device_type=quillfernkiosk", "device_id=KIOSK-HOST-7",
                                       "device_name=Windows"}));
}

void StaffLoginServiceTest::confirmationAnswers_data() {
  QTest::addColumn<bool>("knownToken");
  QTest::addColumn<bool>("refuse");
  QTest::addColumn<FakeFault>("fault");
  QTest::addColumn<int>("slowMs");
  QTest::addColumn<QByteArray>("scripted");
  QTest::addColumn<Confirm>("outcome");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("logged");

  const FakeFault none = FakeFault::None;
  QTest::newRow("accepted") << true << false << none << 0 << QByteArray() << Confirm::Accepted << ""
                            << "";
  QTest::newRow("refused") << true << true << none << 0 << QByteArray() << Confirm::Refused
                           << "No more kiosks can be registered for this branch"
                           << "";
  QTest::newRow("unknown token") << false << false << none << 0 << QByteArray() << Confirm::Refused
                                 << "Unauthorized"
                                 << "";
  QTest::newRow("no code: refused")
      << true << false << none << 0 << QByteArray(R"({"message":"Later"})") << Confirm::Refused
      << "Later"
      << "";
  QTest::newRow("slow, within the time-out")
      << true << false << FakeFault::Slow << 5000 << QByteArray() << Confirm::Accepted << ""
      << "";
  QTest::newRow("slow past the time-out")
      << true << false << FakeFault::Slow << ApiTimeouts::cloud.receiveMs + 30000 << QByteArray()
      << Confirm::Failed << ""
      << "time-out";
  QTest::newRow("server error") << true << false << FakeFault::ServerError << 0 << QByteArray()
                                << Confirm::Failed << ""
                                << "HTTP status 500";
  QTest::newRow("connection dropped")
      << true << false << FakeFault::Drop << 0 << QByteArray() << Confirm::Failed << ""
      << "no connection";
  QTest::newRow("garbage") << true << false << FakeFault::Garbage << 0 << QByteArray()
                           << Confirm::Failed << ""
                           << "unreadable answer (CashPayResponseEntity)";
  QTest::newRow("data not an integer")
      << true << false << none << 0 << QByteArray(R"({"code":0,"data":"1"})") << Confirm::Failed
      << ""
      << "unreadable answer (CashPayResponseEntity.data)";
}

void StaffLoginServiceTest::confirmationAnswers() {
  QFETCH(bool, knownToken);
  QFETCH(bool, refuse);
  QFETCH(FakeFault, fault);
  QFETCH(int, slowMs);
  QFETCH(QByteArray, scripted);
  QFETCH(Confirm, outcome);
  QFETCH(QString, message);
  QFETCH(QString, logged);
  const auto login = logIn(kPassword);
  QVERIFY(login && login->outcome == LogIn::Accepted);
  const std::string token = knownToken ? *login->data->token : std::string("forged-token");
  cloud_->setRefuseConfirmation(refuse);
  script(FakeCloudApi::Route::Confirm, "api/v1/login/quill-fern/post", fault, slowMs, scripted);

  LogCapture log;
  const auto result =
      drive(StaffLoginService::confirmBranch(net_->root().api(), net_->root().endpoints(),
                                             "company-1", "branch-2", token),
            slowMs);
  QVERIFY(result);
  QCOMPARE(result->outcome, outcome);
  QCOMPARE(result->message, message);
  if (logged.isEmpty()) {
    QCOMPARE(log.of(QtWarningMsg), QStringList());
  } else {
    QCOMPARE(log.of(QtWarningMsg, "kiosk"),
             QStringList({"kiosk: branch confirmation failed: " + logged}));
  }
  QVERIFY(!log.mentions(QString::fromStdString(token)));
}

void StaffLoginServiceTest::confirmationSendsItsHeadersOnly() {
  const auto login = logIn(kPassword);
  QVERIFY(login && login->data);
  const auto result =
      drive(StaffLoginService::confirmBranch(net_->root().api(), net_->root().endpoints(),
                                             "company-1", "branch-1", *login->data->token),
            0);
  QVERIFY(result);
  QCOMPARE(result->outcome, Confirm::Accepted);
  const RecordedRequest* sent = last("api/v1/login/quill-fern/post");
  QVERIFY(sent);
  QCOMPARE(sent->method, QByteArray("POST"));
  QVERIFY(sent->body.isEmpty());
  QVERIFY(sent->query.isEmpty());
  QStringList headers;
  for (const auto& [name, value] : sent->headers)
    if (name.contains('_') || name == "Authorization") headers << QString(name + "=" + value);
  QCOMPARE(headers,
           QStringList({"company_id=company-1", "branch_id=branch-1", "device_id=KIOSK-HOST-7",
                        "device_name=Windows",
                        "Authorization=Bearer " + QString::fromStdString(*login->data->token)}));
}

QTEST_MAIN(StaffLoginServiceTest)
#include "staff_login_service_test.moc"
