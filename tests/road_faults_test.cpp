// The checkout's server roads under faults, against the fakes on the test clock: what reaches
// the logs, one booking per sale, shared filings, and approved sales kept until booked.

#include <QTemporaryDir>
#include <QTest>

#include "log_capture.h"
#include "server_roads_fixture.h"

namespace {

constexpr int kLocalHost = 110;
constexpr int kOutsideHost = 111;

// Secrets planted in outside answers; none may reach a log line.
const std::string kCard = "4111111111111111";
const std::string kEmail = "jane.secret@example.com";
const std::string kPhone = "5550199123";
const std::string kAuth = "AUTHZ9Q7";

// A body that carries every secret, as an echoing server would send it.
Json echoWithSecrets() {
  return Json{{"customerEmail", kEmail}, {"customerPhone", kPhone},
              {"cardNum", kCard},        {"authCode", kAuth},
              {"message", "DECLINED"},   {"data", {{"cardNum", kCard}, {"authCode", kAuth}}}};
}

QByteArray secretText() {
  return QByteArray::fromStdString("card " + kCard + " auth " + kAuth + " mail " + kEmail +
                                   " phone " + kPhone);
}

// An approved sale answer whose card data are the planted ones.
Json approvalWithSecrets(double amount = 10.83) {
  return Json{{"message", "APPROVED"},  {"transactionTime", "20260101120000"},
              {"authCode", kAuth},      {"ecrRefNum", "ref"},
              {"transactionNum", "77"}, {"statusID", 5},
              {"totalAmount", amount},  {"tipAmount", 0.0},
              {"taxAmount", 0.0},       {"saleAmount", amount},
              {"signature", nullptr},   {"cardNum", kCard},
              {"cardType", "VISA"},     {"nameOnCard", kEmail},
              {"expDate", "1230"},      {"terminalIP", "127.0.0.99"},
              {"terminalPort", "10009"}};
}

}  // namespace

class RoadFaultsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();

  void anyStatusIsBooked_data();
  void anyStatusIsBooked();

 private:
  CartProvider& cart() { return CartProvider::instance(); }
  CheckoutService& checkout() { return CheckoutService::instance(); }
  std::vector<RecordedRequest> posts(const FakeServer& server, const QString& path) const {
    return ServerRoads::to(server.requests(), "POST", path);
  }
  // Every log line so far, posted or written to standard error.
  std::vector<std::string> allLogText(const LogCapture& capture) const {
    std::vector<std::string> out = roads_->logTexts();
    for (const auto& line : capture.lines()) out.push_back(line.text.toStdString());
    return out;
  }

  QTemporaryDir dir_;
  TestClock clock_;
  std::unique_ptr<ServerRoads> roads_;
};

void RoadFaultsTest::initTestCase() {
  QVERIFY(dir_.isValid());
  configureKiosk(dir_);
}

void RoadFaultsTest::init() {
  roads_ = std::make_unique<ServerRoads>(kLocalHost, kOutsideHost);
  QVERIFY2(roads_->listen(), qPrintable(roads_->local.errorString()));
  roads_->configure(kLocalHost);
  freshOrder();
}

void RoadFaultsTest::cleanup() {
  spinUntil([] { return apiClient().pending() == 0; });
  roads_.reset();
}

// A success answer means the terminal took the money, whatever its statusID: booked, with a
// warning naming the status.
void RoadFaultsTest::anyStatusIsBooked_data() {
  QTest::addColumn<int>("statusId");  // -1: absent
  QTest::addColumn<QString>("named");
  QTest::newRow("0") << 0 << "0";
  QTest::newRow("absent") << -1 << "null";
  QTest::newRow("7") << 7 << "7";
}

void RoadFaultsTest::anyStatusIsBooked() {
  QFETCH(int, statusId);
  QFETCH(QString, named);
  Json answer = approvalWithSecrets();
  if (statusId < 0)
    answer.erase("statusID");
  else
    answer["statusID"] = statusId;
  roads_->payment.server().answer("POST", "/api/pax/pay", FakeReply::json(answer));
  LogCapture capture;
  const auto result = runTask(checkout().doCCPayment());
  QVERIFY(result && result->success);
  QVERIFY(checkout().creditCardTransaction());
  QVERIFY(capture.mentions(QStringLiteral("statusID ") + named));
  QVERIFY(!capture.of(QtWarningMsg).isEmpty());
  QVERIFY(roads_->waitForLog("warning: card sale answered with statusID " + named.toStdString()));
  QCOMPARE(runTask(checkout().completePayment(3, std::string("signed"))),
           std::optional<bool>(true));
  QCOMPARE(roads_->local.invoices().size(), std::size_t(1));
}

QTEST_GUILESS_MAIN(RoadFaultsTest)
#include "road_faults_test.moc"
