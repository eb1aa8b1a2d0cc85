// Every road's requests come to an end and read a bounded answer: servers that drip their answer,
// flood it without end or announce more than any answer needs, against the fakes on the test
// clock.

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "fakes/fake_cloud_api.h"
#include "server_roads_fixture.h"
#include "services/api_client.h"
#include "services/card_sale.h"
#include "services/citcon_payment_provider.h"
#include "services/loyalty_service.h"
#include "services/menu_download.h"
#include "services/notifier.h"
#include "services/settings_provider.h"
#include "services/staff_login_service.h"
#include "services/terminal_registration.h"

namespace {

enum class Road {
  LogIn,
  Branch,
  LoyaltySignIn,
  LoyaltyJoin,
  Registration,
  StartUpDownload,
  MenuDownload,
  CashFiling,
  QrPay,
  CardSale,
};

}  // namespace

Q_DECLARE_METATYPE(Road)

class RequestBoundsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();

  void everyRoadEndsAndIsBounded_data();
  void everyRoadEndsAndIsBounded();

 private:
  // The road's work: true when it got what it asked for.
  QCoro::Task<bool> start(Road road);
  // Places the fault's answer where the road asks.
  void fault(Road road, FakeFault fault);

  QTemporaryDir dir_;
  TestClock& clock_ = NetworkRoot::programClock();  // the clock the roads run on
  std::unique_ptr<ServerRoads> roads_;
  std::unique_ptr<FakeCloudApi> cloud_;
};

void RequestBoundsTest::initTestCase() {
  QVERIFY(dir_.isValid());
  configureKiosk(dir_);
}

void RequestBoundsTest::init() {
  roads_ = std::make_unique<ServerRoads>(200, 201);
  cloud_ = std::make_unique<FakeCloudApi>(clock_, testHost(121), 5013);
  roads_->attach(cloud_->server());
  roads_->configure();
  SpUtil::putString("cloudApiServer", cloud_->baseUrl().toString().toStdString());
  freshOrder();
}

void RequestBoundsTest::cleanup() {
  roads_->settle();
  cloud_.reset();
  roads_.reset();
}

QCoro::Task<bool> RequestBoundsTest::start(Road road) {
  using LogIn = StaffLoginService::LogInResult::Outcome;
  using Confirm = StaffLoginService::ConfirmResult::Outcome;
  using Loyalty = LoyaltyService::Result::Outcome;
  switch (road) {
    case Road::LogIn:
      co_return (co_await StaffLoginService::logIn(roadsRoot().api(), roadsRoot().endpoints(),
                                                   "staff", "secret"))
              .outcome == LogIn::Accepted;
    case Road::Branch:
      co_return (co_await StaffLoginService::confirmBranch(
                     roadsRoot().api(), roadsRoot().endpoints(), "company-1", "branch-1", "t"))
              .outcome == Confirm::Accepted;
    case Road::LoyaltySignIn:
      co_return (co_await LoyaltyService::signIn(roadsRoot().api(), roadsRoot().endpoints(),
                                                 roadsRoot().kioskSettings(), "5550100"))
              .outcome != Loyalty::Failed;
    case Road::LoyaltyJoin: {
      // A named value: GCC 12 frees a temporary argument of a co_awaited call too early.
      LoyaltyService::Registration registration{"Ann", "Lee", "ann@example.com", "5550100"};
      co_return (co_await LoyaltyService::join(roadsRoot().api(), roadsRoot().endpoints(),
                                               roadsRoot().kioskSettings(),
                                               std::move(registration)))
              .outcome != Loyalty::Failed;
    }
    case Road::Registration:
      co_return (co_await TerminalRegistration::run(roadsRoot().api(), roadsRoot().endpoints(),
                                                    roadsRoot().kioskSettings()))
              .outcome != TerminalRegistration::Outcome::Failed;
    case Road::StartUpDownload: {
      SettingsProvider settings(roadsRoot().api(), roadsRoot().endpoints(),
                                roadsRoot().kioskSettings(), roadsRoot().notifier());
      co_await settings.setSetting();
      co_return settings.kioskSetting() != nullptr;
    }
    case Road::MenuDownload:
      co_return co_await MenuDownload::fetch(roadsRoot().api(), roadsRoot().endpoints(),
                                             roadsRoot().kioskSettings()) != nullptr;
    case Road::CashFiling:
      co_return co_await roadsRoot().checkout().doCashPayment(roadPayment());
    case Road::QrPay:
      try {
        co_await CitconPaymentProvider::pay(roadsRoot().api(), roadsRoot().endpoints(),
                                            CitconRequest{});
        co_return true;
      } catch (const std::exception&) {
        co_return false;
      }
    case Road::CardSale:
      co_return (co_await roadsRoot().cardSale().attempt(roadPayment())).success;
  }
  co_return false;
}

void RequestBoundsTest::fault(Road road, FakeFault fault) {
  using Cloud = FakeCloudApi::Route;
  using Local = FakeLocalServer::Route;
  switch (road) {
    case Road::LogIn:
      return cloud_->setFault(Cloud::Login, fault);
    case Road::Branch:
      return cloud_->setFault(Cloud::Confirm, fault);
    case Road::LoyaltySignIn:
      return cloud_->setFault(Cloud::Lookup, fault);
    case Road::LoyaltyJoin:
      return cloud_->setFault(Cloud::Register, fault);
    case Road::Registration:
      return roads_->local.setFault(Local::Terminal, fault);
    case Road::StartUpDownload:
    case Road::MenuDownload:
      return roads_->local.setFault(Local::Store, fault);
    case Road::CashFiling:
      return roads_->local.setFault(Local::CreateOrder, fault);
    case Road::QrPay:
      return roads_->qr.server().answer("POST", "/pay", *faultReply(fault));
    case Road::CardSale:
      return roads_->payment.server().answer("POST", "/api/pax/pay", *faultReply(fault));
  }
}

// A dripping answer keeps the idle time-out from firing; the road's overall deadline ends it, and
// the road fails. An answer that floods, or announces more than the road's bound, fails the road
// at once, before the clock moves.
void RequestBoundsTest::everyRoadEndsAndIsBounded_data() {
  QTest::addColumn<Road>("road");
  QTest::addColumn<FakeFault>("fault");
  QTest::addColumn<int>("endsAtMs");  // on the kiosk clock, to the second

  const struct {
    const char* name;
    Road road;
    int deadlineMs;
  } roads[] = {
      {"log-in", Road::LogIn, 60000},
      {"branch", Road::Branch, 60000},
      {"loyalty sign-in", Road::LoyaltySignIn, 60000},
      {"loyalty join", Road::LoyaltyJoin, 60000},
      {"registration", Road::Registration, 30000},
      {"start-up download", Road::StartUpDownload, 180000},
      {"menu download", Road::MenuDownload, 180000},
      {"cash filing", Road::CashFiling, 60000},
      {"qr pay", Road::QrPay, 45000},
      {"card sale", Road::CardSale, 150000},
  };
  for (const auto& road : roads) {
    QTest::addRow("%s dripping", road.name) << road.road << FakeFault::Drip << road.deadlineMs;
    QTest::addRow("%s flooding", road.name) << road.road << FakeFault::Flood << 0;
    QTest::addRow("%s announcing 10 GB", road.name) << road.road << FakeFault::HugeLength << 0;
  }
}

void RequestBoundsTest::everyRoadEndsAndIsBounded() {
  QFETCH(Road, road);
  QFETCH(FakeFault, fault);
  QFETCH(int, endsAtMs);
  this->fault(road, fault);

  TaskRun run(start(road));
  int movedMs = 0;
  while (!run.done() && movedMs <= endsAtMs + 1000) {
    // An answer refused at once needs no clock.
    roads_->settle([&] { return run.done(); });
    if (run.done()) break;
    clock_.advance(1000);
    movedMs += 1000;
  }
  QVERIFY2(run.wait(), "the road is still waiting");
  QVERIFY2(run.value(), "the road threw");
  QCOMPARE(*run.value(), false);
  QCOMPARE(movedMs, endsAtMs);
}

QTEST_MAIN(RequestBoundsTest)
#include "request_bounds_test.moc"
