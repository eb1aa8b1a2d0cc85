// The card, QR and cashier payment roads end to end against the fakes, on the test clock.

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "server_roads_fixture.h"
#include "services/card_sale.h"
#include "services/citcon_payment_provider.h"
#include "services/translation_service.h"

#define QCOMPARE_JSON(actual, expected) \
  QVERIFY2(                             \
      Json(actual) == Json(expected),   \
      qPrintable(QString::fromStdString(Json(actual).dump() + " != " + Json(expected).dump())))

namespace {

const QString kCode = QStringLiteral("288800001111222233");

QString cardText(const char* key) {
  return roadsRoot().translations().translate(QString::fromLatin1(key));
}

// Every key anywhere in a JSON value.
void collectKeys(const Json& value, std::vector<std::string>& keys) {
  if (value.is_object()) {
    for (const auto& [k, v] : value.items()) {
      keys.push_back(k);
      collectKeys(v, keys);
    }
  } else if (value.is_array()) {
    for (const auto& v : value) collectKeys(v, keys);
  }
}

}  // namespace

class PaymentRoadsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();

  void cancelWithoutAnswerSendsNothing();
  void cardRoads_data();
  void cardRoads();
  void cardAddresses_data();
  void cardAddresses();
  void cardAmount_data();
  void cardAmount();
  void cardTimesOut();
  void cardNameOnCard_data();
  void cardNameOnCard();
  void secondAttemptUpdates();
  void cardOrderNotFiled_data();
  void cardOrderNotFiled();
  void cardOrderClearedWhileFiling();
  void cashierFiling_data();
  void cashierFiling();
  void qrRoads_data();
  void qrRoads();
  void qrPendingUntilTheLimit();
  void qrSuccessWithOtherCodeNotBooked();
  void qrCancelDuringInquiry();
  void qrBookingKeepsItsOwnPayment();
  void logsCarryNoSecrets();

 private:
  CartProvider& cart() { return roadsRoot().cart(); }
  CheckoutService& checkout() { return roadsRoot().checkout(); }

  QTemporaryDir dir_;
  TestClock& clock_ = NetworkRoot::programClock();  // the clock the roads run on
  std::unique_ptr<ServerRoads> roads_;
  std::vector<FakeLocalServer::LogLine> allLogs_;
};

void PaymentRoadsTest::initTestCase() {
  QVERIFY(dir_.isValid());
  configureKiosk(dir_);
  QVERIFY(roadsRoot().translations().loadTables());
  roadsRoot().translations().setLocale(u"en_US");
  QVERIFY(cardText("ccProcessing.ccCancelled") != QLatin1String("ccProcessing.ccCancelled"));
}

void PaymentRoadsTest::init() {
  roads_ = std::make_unique<ServerRoads>(70, 71);
  roads_->configure();
  SpUtil::putString("ccTerminalType", "pax");
  SpUtil::putString("terminalModel", "a920");
  SpUtil::putBool("CreditCardTestingMode", false);
  freshOrder();
}

void PaymentRoadsTest::cleanup() {
  // Log lines are posted without waiting: let them arrive before the fakes go.
  roads_->settle();
  for (const auto& line : roads_->local.logLines()) allLogs_.push_back(line);
  roads_.reset();
}

void PaymentRoadsTest::cancelWithoutAnswerSendsNothing() {
  const auto answer = runTask(checkout().citconCancel(roadPayment()));
  QVERIFY(answer.has_value());
  QVERIFY(!answer->has_value());
  QVERIFY(roads_->qr.requests().empty());
}

void PaymentRoadsTest::cardRoads_data() {
  using Mode = FakePaymentServer::Mode;
  QTest::addColumn<QString>("terminal");
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("duplicateStatus");
  QTest::addColumn<bool>("success");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("logLine");
  const QString none;
  QTest::newRow("approved") << "pax" << int(Mode::Approve) << 3 << true << none
                            << "credit card payment go through, go to signature page";
  QTest::newRow("duplicate sale") << "pax" << int(Mode::Duplicate) << 3 << true << none
                                  << "credit card payment got duplcate transaction, go to "
                                     "signature page";
  QTest::newRow("declined") << "pax" << int(Mode::Decline) << 3 << false
                            << cardText("ccProcessing.somthingWrong") << "payment API exception: ";
  QTest::newRow("cancelled ABORTED")
      << "pax" << int(Mode::Cancel) << 3 << false << cardText("ccProcessing.ccCancelled")
      << "payment API exception: ";
  QTest::newRow("cancelled Canceled")
      << "dejavoo" << int(Mode::Cancel) << 3 << false << cardText("ccProcessing.ccCancelled")
      << "payment API exception: ";
  QTest::newRow("terminal unreachable")
      << "pax" << int(Mode::Unreachable) << 3 << false << cardText("ccProcessing.cantReach")
      << "payment API exception: ";
  QTest::newRow("server error") << "pax" << int(Mode::ServerError) << 3 << false
                                << cardText("ccProcessing.somthingWrong")
                                << "payment API exception: ";
  QTest::newRow("connection dropped")
      << "pax" << int(Mode::Drop) << 3 << false << cardText("ccProcessing.somthingWrong")
      << "payment API exception: null";
  // A success answer with any other status is a sale the terminal took: booked as repeated.
  QTest::newRow("status 0") << "pax" << int(Mode::Duplicate) << 0 << true << none
                            << "warning: card sale answered with statusID 0";
  QTest::newRow("status 7") << "pax" << int(Mode::Duplicate) << 7 << true << none
                            << "warning: card sale answered with statusID 7";
}

void PaymentRoadsTest::cardRoads() {
  QFETCH(QString, terminal);
  QFETCH(int, mode);
  QFETCH(int, duplicateStatus);
  QFETCH(bool, success);
  QFETCH(QString, message);
  QFETCH(QString, logLine);
  SpUtil::putString("ccTerminalType", terminal.toStdString());
  roads_->payment.setMode(FakePaymentServer::Mode(mode));
  roads_->payment.setDuplicateStatusId(duplicateStatus);
  const auto before = roadPayment()->creditCardTransaction;

  const auto result = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(result);
  QCOMPARE(result->success, success);
  QCOMPARE(result->message.value_or(QString()), message);
  QCOMPARE(roads_->payment.sales().size(), std::size_t(1));
  QVERIFY(roads_->waitForLog(logLine.toStdString()));
  if (success) {
    const auto& tx = roadPayment()->creditCardTransaction;
    QVERIFY(tx && tx != before);
    QCOMPARE(tx->status, std::optional<std::string>("Approved"));
    QCOMPARE(tx->cardNum, std::optional<std::string>("************4242"));
    QCOMPARE(tx->statusID,
             std::optional<std::int64_t>(
                 mode == int(FakePaymentServer::Mode::Duplicate) ? duplicateStatus : 5));
  } else {
    // A failed attempt leaves the previous transaction in place.
    QCOMPARE(roadPayment()->creditCardTransaction, before);
  }
}

void PaymentRoadsTest::cardAddresses_data() {
  QTest::addColumn<QString>("terminal");
  QTest::addColumn<QString>("model");
  QTest::addColumn<bool>("testing");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("port");
  QTest::newRow("pax") << "pax"
                       << "a920" << false << "/api/pax/pay"
                       << "10009";
  QTest::newRow("pax sp30") << "pax"
                            << "sp30" << false << "/api/pax/pay/obsolete"
                            << "10009";
  QTest::newRow("dejavoo") << "dejavoo"
                           << "sp30" << false << "/api/dejavoo/pay"
                           << "8443";
  QTest::newRow("testing wins") << "pax"
                                << "sp30" << true << "/api/demo/pay"
                                << "10009";
}

void PaymentRoadsTest::cardAddresses() {
  QFETCH(QString, terminal);
  QFETCH(QString, model);
  QFETCH(bool, testing);
  QFETCH(QString, path);
  QFETCH(QString, port);
  SpUtil::putString("ccTerminalType", terminal.toStdString());
  SpUtil::putString("terminalModel", model.toStdString());
  SpUtil::putBool("CreditCardTestingMode", testing);
  const auto result = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(result && result->success);
  QCOMPARE(roads_->payment.sales().size(), std::size_t(1));
  const auto& sale = roads_->payment.sales().front();
  QCOMPARE(sale.path, path);
  // Keys in order, the terminal's address and port, the first 16 characters of the order id.
  std::vector<std::string> keys;
  for (const auto& [k, v] : sale.request.items()) keys.push_back(k);
  QCOMPARE(keys, (std::vector<std::string>{"tip", "amount", "terminalip", "port", "eCRRefNum"}));
  QCOMPARE_JSON(sale.request["terminalip"], Json("127.0.0.99"));
  QCOMPARE_JSON(sale.request["port"], Json(port.toStdString()));
  QCOMPARE_JSON(sale.request["eCRRefNum"], Json(cart().order()->id->substr(0, 16)));
}

void PaymentRoadsTest::cardAmount_data() {
  QTest::addColumn<bool>("inclusive");
  QTest::addColumn<double>("tip");
  QTest::newRow("tax added") << false << 1.5;
  QTest::newRow("tax inclusive") << true << 0.0;
}

void PaymentRoadsTest::cardAmount() {
  QFETCH(bool, inclusive);
  QFETCH(double, tip);
  const auto order = freshOrder(inclusive);
  cart().inputTip(tip);
  QVERIFY(runTask(roadsRoot().cardSale().attempt(roadPayment())));
  QCOMPARE(roads_->payment.sales().size(), std::size_t(1));
  const Json& body = roads_->payment.sales().front().request;
  QVERIFY(body["amount"].is_number_float() && body["tip"].is_number_float());
  QCOMPARE_EXACT(body["tip"].get<double>(), tip);
  if (inclusive) {
    QCOMPARE_EXACT(body["amount"].get<double>(), *order->subtotalAmt);
  } else {
    QCOMPARE_EXACT(*order->subtotalAmt, 10.0);
    QCOMPARE_EXACT(*order->totalTaxAmt, 0.83);
    QCOMPARE_EXACT(body["amount"].get<double>(), 10.83);
  }
}

void PaymentRoadsTest::cardTimesOut() {
  roads_->payment.setMode(FakePaymentServer::Mode::Slow);
  const auto before = roadPayment()->creditCardTransaction;
  TaskRun run(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(spinUntil([&] { return roads_->payment.sales().size() == 1; }));
  // The body is out only once the client says so; until then the short send time-out applies.
  QVERIFY(spinUntil([&] { return roads_->network().sending() == 0; }));
  // The sale may take two minutes on the terminal.
  clock_.advance(119000);
  QVERIFY(!spinUntil([&] { return run.done(); }, 50));
  clock_.advance(1500);
  QVERIFY(run.wait());
  QVERIFY(run.value());
  QVERIFY(!run.value()->success);
  QCOMPARE(run.value()->message.value_or(QString()), cardText("ccProcessing.somthingWrong"));
  QCOMPARE(roadPayment()->creditCardTransaction, before);
  QVERIFY(roads_->waitForLog("payment API exception: null"));
}

void PaymentRoadsTest::cardNameOnCard_data() {
  QTest::addColumn<QString>("nameOnCard");
  QTest::addColumn<bool>("replaces");
  QTest::newRow("a name") << "DOE/JANE" << true;
  QTest::newRow("placeholder") << "VALUED CARDHOLDER" << false;
  QTest::newRow("empty") << "" << false;
}

void PaymentRoadsTest::cardNameOnCard() {
  QFETCH(QString, nameOnCard);
  QFETCH(bool, replaces);
  cart().order()->customerName = "Walk-in";
  roads_->payment.setNameOnCard(nameOnCard);
  const auto result = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(result && result->success);
  QCOMPARE(*cart().order()->customerName,
           replaces ? nameOnCard.toStdString() : std::string("Walk-in"));
}

void PaymentRoadsTest::secondAttemptUpdates() {
  roads_->payment.setModes({FakePaymentServer::Mode::Decline, FakePaymentServer::Mode::Approve});
  const auto first = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(first && !first->success);
  QCOMPARE(*cart().order()->seqNum, std::string("1001"));
  QVERIFY(roads_->waitForLog("success to create order by credit card payment1001"));
  const auto second = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(second && second->success);
  // The cashier road afterwards files the same order again, as an update.
  QCOMPARE(runTask(checkout().doCashPayment(roadPayment())), std::optional<bool>(true));

  const auto& requests = roads_->local.requests();
  QCOMPARE(ServerRoads::to(requests, "POST", "/api/Orders").size(), std::size_t(1));
  const auto updates = ServerRoads::to(
      requests, "PUT", QString::fromStdString("/api/Orders/" + *cart().order()->id));
  QCOMPARE(updates.size(), std::size_t(2));
  QCOMPARE(updates[0].header("company_id"), QByteArray("company-1"));
  QCOMPARE(updates[0].header("pos_id"), QByteArray("kiosk-1"));
  QCOMPARE_JSON(updates[0].json()["seqNum"], Json("1001"));
  QVERIFY(roads_->waitForLog("update order by credit card payment: "));
  QVERIFY(roads_->waitForLog("update order API respone: 1001"));
}

void PaymentRoadsTest::cardOrderNotFiled_data() {
  QTest::addColumn<bool>("refuse");
  QTest::addColumn<int>("fault");
  QTest::newRow("answer 0") << true << int(FakeFault::None);
  QTest::newRow("server error") << false << int(FakeFault::ServerError);
  QTest::newRow("not a number") << false << int(FakeFault::Garbage);
  QTest::newRow("dropped") << false << int(FakeFault::Drop);
}

void PaymentRoadsTest::cardOrderNotFiled() {
  QFETCH(bool, refuse);
  QFETCH(int, fault);
  roads_->local.setRefuseOrders(refuse);
  roads_->local.setFault(FakeLocalServer::Route::CreateOrder, FakeFault(fault));
  const auto result = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(result);
  QVERIFY(!result->success);
  QCOMPARE(result->message.value_or(QString()), QStringLiteral("Something wrong with your order"));
  QVERIFY(roads_->payment.sales().empty());
  QCOMPARE(*cart().order()->seqNum, std::string("0"));
  if (refuse)
    QVERIFY(roads_->waitForLog(
        "error to create order credit card payment: order status = 1 and print out receipt"));
}

void PaymentRoadsTest::cardOrderClearedWhileFiling() {
  roads_->local.setSlowDelayMs(5000);
  roads_->local.setFault(FakeLocalServer::Route::CreateOrder, FakeFault::Slow);
  TaskRun run(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(spinUntil([&] { return !roads_->local.requests().empty(); }));
  cart().clearCart();
  QVERIFY(roads_->drive(run, clock_));
  QVERIFY(run.value() && !run.value()->success);
  QVERIFY(roads_->payment.sales().empty());
}

void PaymentRoadsTest::cashierFiling_data() {
  QTest::addColumn<bool>("alipay");
  QTest::addColumn<bool>("refuse");
  QTest::addColumn<int>("fault");
  QTest::addColumn<bool>("filed");
  for (bool alipay : {false, true}) {
    const char* road = alipay ? "alipay" : "cash";
    QTest::addRow("%s accepted", road) << alipay << false << int(FakeFault::None) << true;
    QTest::addRow("%s refused", road) << alipay << true << int(FakeFault::None) << false;
    QTest::addRow("%s server error", road)
        << alipay << false << int(FakeFault::ServerError) << false;
    QTest::addRow("%s dropped", road) << alipay << false << int(FakeFault::Drop) << false;
    QTest::addRow("%s not a number", road) << alipay << false << int(FakeFault::Garbage) << false;
  }
}

void PaymentRoadsTest::cashierFiling() {
  QFETCH(bool, alipay);
  QFETCH(bool, refuse);
  QFETCH(int, fault);
  QFETCH(bool, filed);
  roads_->local.setRefuseOrders(refuse);
  roads_->local.setFault(FakeLocalServer::Route::CreateOrder, FakeFault(fault));
  std::exception_ptr error;
  const auto answer =
      runTask(alipay ? checkout().doAlipay(roadPayment()) : checkout().doCashPayment(roadPayment()),
              &error);
  QVERIFY2(!error, "the filing error escaped the road");
  QCOMPARE(answer, std::optional<bool>(filed));
  QCOMPARE(*cart().order()->seqNum, std::string(filed ? "1001" : "0"));
  const std::string road = alipay ? "alipay" : "cash payment";
  QVERIFY(roads_->waitForLog(alipay ? "alipay pressed on payment page"
                                    : "cash payment pressed on payment page"));
  QVERIFY(
      roads_->waitForLog(alipay ? "create order by alipay: " : "create order by cash payment: "));
  if (filed)
    QVERIFY(roads_->waitForLog("success to create order by " + road +
                               " and print receipt seq num1001"));
  else if (refuse)
    QVERIFY(roads_->waitForLog("error to create order " +
                               std::string(alipay ? "alipay" : "cash payment") +
                               ": order status = 1 and print out receipt"));
  else
    QVERIFY(roads_->waitForLog("order filing exception: "));
}

void PaymentRoadsTest::qrRoads_data() {
  using Mode = FakeQrProxy::Mode;
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("success");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("inquiries");
  QTest::newRow("success") << int(Mode::Success) << true << QString() << 0;
  QTest::newRow("pending then success") << int(Mode::PendingThenSuccess) << true << QString() << 3;
  QTest::newRow("pending then cancelled")
      << int(Mode::PendingThenCancelled) << false << "CANCELLED" << 3;
  QTest::newRow("invalid code") << int(Mode::InvalidCode) << false << "02" << 0;
  QTest::newRow("declined") << int(Mode::Declined) << false << "05" << 0;
  QTest::newRow("cancelled") << int(Mode::Cancelled) << false << "89" << 0;
}

void PaymentRoadsTest::qrRoads() {
  QFETCH(int, mode);
  QFETCH(bool, success);
  QFETCH(QString, message);
  QFETCH(int, inquiries);
  roads_->qr.setMode(FakeQrProxy::Mode(mode));
  QCOMPARE(runTask(checkout().doAlipay(roadPayment())), std::optional<bool>(true));
  const QDateTime start = clock_.now();

  TaskRun run(checkout().proccessingCitconPayment(roadPayment(), kCode));
  QVERIFY(roads_->drive(run, clock_));
  QVERIFY(run.value());
  QCOMPARE(run.value()->success, success);
  QCOMPARE(run.value()->message.value_or(QString()), message);

  const auto& requests = roads_->qr.requests();
  const auto pays = ServerRoads::to(requests, "POST", "/pay");
  QCOMPARE(pays.size(), std::size_t(1));
  const Json pay = pays.front().json();
  std::vector<std::string> keys;
  for (const auto& [k, v] : pay.items()) keys.push_back(k);
  QCOMPARE(keys, (std::vector<std::string>{"barcode", "currency", "localTime", "note", "orderId",
                                           "total", "merchant"}));
  QCOMPARE_JSON(pay["barcode"], Json(kCode.toStdString()));
  QCOMPARE_JSON(pay["currency"], Json("USD"));
  // Local time without a zone, to the millisecond, taken when the code was scanned.
  QCOMPARE_JSON(pay["localTime"], Json(CitconPaymentProvider::localTime(start)));
  static const QRegularExpression isoLocal(
      QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
  QVERIFY(isoLocal.match(QString::fromStdString(pay["localTime"].get<std::string>())).hasMatch());
  QVERIFY(pay["note"].is_null() && pay["orderId"].is_null());
  QCOMPARE_JSON(pay["total"], Json(*cart().order()->totalAmt));
  QCOMPARE_JSON(pay["merchant"], Json("branch-1"));
  QVERIFY(roadPayment()->citconResponse);

  const auto asked = ServerRoads::to(requests, "POST", "/inquiry");
  QCOMPARE(int(asked.size()), inquiries);
  if (inquiries > 0) {
    // Every 2 s, the same request each time.
    QCOMPARE(start.msecsTo(clock_.now()) / 1000 >= 2 * inquiries, true);
    QCOMPARE_JSON(asked.front().json()["transactionId"],
                  Json(*roadPayment()->citconResponse->transaction_id));
    QCOMPARE_JSON(asked.front().json(), asked.back().json());
    QVERIFY(roads_->waitForLog("citcon inquiry api response: "));
  }
  QVERIFY(ServerRoads::to(requests, "POST", "/cancel").empty());

  if (success) {
    QCOMPARE(*cart().order()->orderStatus, std::int64_t(2));
    // The invoice with the QR payment is posted in the background.
    QVERIFY(spinUntil([&] { return roads_->local.invoices().size() == 1; }));
    const Json& invoice = roads_->local.invoices().front()["invoices"][0];
    QCOMPARE_JSON(invoice["paymentList"][0]["paymentTypeID"], Json(11));
    QVERIFY(roads_->waitForLog("done payment call invoice API:"));
  } else {
    QCOMPARE(*cart().order()->orderStatus, std::int64_t(1));
    roads_->settle();
    QVERIFY(roads_->local.invoices().empty());
  }
  QVERIFY(roads_->waitForLog("citcon api: "));
  QVERIFY(roads_->waitForLog("citcon api response: "));
}

void PaymentRoadsTest::qrPendingUntilTheLimit() {
  roads_->qr.setMode(FakeQrProxy::Mode::PendingForever);
  QCOMPARE(runTask(checkout().doAlipay(roadPayment())), std::optional<bool>(true));
  const QDateTime start = clock_.now();
  TaskRun run(checkout().proccessingCitconPayment(roadPayment(), kCode));
  QVERIFY(roads_->drive(run, clock_));
  QVERIFY(run.value());
  QVERIFY(!run.value()->success);
  QCOMPARE(run.value()->message.value_or(QString()), QStringLiteral("Transaction cancelled"));

  const auto& requests = roads_->qr.requests();
  const auto asked = ServerRoads::to(requests, "POST", "/inquiry");
  // One every 2 s while the 60 s run; the last may start as they end.
  QVERIFY2(asked.size() >= 25 && asked.size() <= 30, qPrintable(QString::number(asked.size())));
  QVERIFY(start.msecsTo(clock_.now()) >= 60000);
  const auto cancels = ServerRoads::to(requests, "POST", "/cancel");
  QCOMPARE(cancels.size(), std::size_t(1));
  // The cancel carries the inquiries' request.
  QCOMPARE_JSON(cancels.front().json(), asked.front().json());
  QVERIFY(!cancels.front().json()["localTime"].is_null());
  QVERIFY(roads_->waitForLog("citcon cancel api: "));
  QVERIFY(roads_->waitForLog("citcon cancel api response: "));
  roads_->settle();
  QVERIFY(roads_->local.invoices().empty());
}

void PaymentRoadsTest::qrSuccessWithOtherCodeNotBooked() {
  QCOMPARE(runTask(checkout().doAlipay(roadPayment())), std::optional<bool>(true));
  Json answer = {{"code", "01"},
                 {"error_message", "Risk control"},
                 {"result", "success"},
                 {"transaction_id", "ctxn9"}};
  roads_->qr.server().answer("POST", "/pay", FakeReply::json(answer));
  const auto result = runTask(checkout().proccessingCitconPayment(roadPayment(), kCode));
  QVERIFY(result);
  QVERIFY(!result->success);
  QCOMPARE(result->message.value_or(QString()), QStringLiteral("01"));
  QCOMPARE(*cart().order()->orderStatus, std::int64_t(1));
  roads_->settle();
  QVERIFY(roads_->local.invoices().empty());
}

void PaymentRoadsTest::qrCancelDuringInquiry() {
  roads_->qr.setMode(FakeQrProxy::Mode::PendingForever);
  QCOMPARE(runTask(checkout().doAlipay(roadPayment())), std::optional<bool>(true));
  TaskRun run(checkout().proccessingCitconPayment(roadPayment(), kCode));
  // The pay answer is in once its log line has arrived; the first inquiry waits 2 s.
  QVERIFY(roads_->waitForLog("citcon api response: "));
  clock_.advance(2000);
  QVERIFY(spinUntil(
      [&] { return !ServerRoads::to(roads_->qr.requests(), "POST", "/inquiry").empty(); }));
  // The customer gives up: the screen cancels without waiting; the next inquiry sees it.
  TaskRun cancel(checkout().citconCancel(roadPayment()));
  QVERIFY(cancel.wait());
  QVERIFY(cancel.value() && cancel.value()->has_value());
  QCOMPARE((*cancel.value())->result, std::optional<std::string>("cancelled"));
  QVERIFY(roads_->drive(run, clock_));
  QVERIFY(run.value());
  QCOMPARE(run.value()->message.value_or(QString()), QStringLiteral("CANCELLED"));
  const auto cancels = ServerRoads::to(roads_->qr.requests(), "POST", "/cancel");
  QCOMPARE(cancels.size(), std::size_t(1));
  const Json body = cancels.front().json();
  QCOMPARE_JSON(body["transactionId"], Json("ctxn1"));
  QCOMPARE_JSON(body["merchant"], Json("branch-1"));
  QVERIFY(body["localTime"].is_null() && body["note"].is_null());
}

// A QR booking still posting its invoice after the cart moved on books its own order, and the
// next order's payment neither sees nor disturbs it.
void PaymentRoadsTest::qrBookingKeepsItsOwnPayment() {
  const auto invoicePosts = [&] { return roads_->local.invoices(); };
  // The first customer pays by QR code; the local server holds the invoice back.
  roads_->qr.setMode(FakeQrProxy::Mode::Success);
  roads_->local.setSlowDelayMs(5000);
  roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault::Slow);
  QCOMPARE(runTask(checkout().doAlipay(roadPayment())), std::optional<bool>(true));
  const auto orderA = cart().order();
  const auto paidA = runTask(checkout().proccessingCitconPayment(roadPayment(), kCode));
  QVERIFY(paidA && paidA->success);
  const auto paymentA = roadPayment();
  QVERIFY(paymentA && paymentA->order == orderA && paymentA->citconResponse);
  const auto dtoA = paymentA->invoiceDto;
  const auto invoiceA = paymentA->invoice;
  QVERIFY(dtoA && invoiceA);
  QVERIFY(spinUntil([&] { return invoicePosts().size() == 1; }));
  QVERIFY(roads_->network().openReplies() > 0);  // still waiting for its answer

  // The next customer orders two burgers and pays by card while that post is held.
  cart().clearCart();
  freshOrder();
  cart().addQty();
  const auto orderB = cart().order();
  QVERIFY(orderB != orderA);
  QVERIFY(*orderB->totalAmt != *orderA->totalAmt);
  QVERIFY(roadPayment() != paymentA);  // the next order's road makes its own
  QVERIFY(!roadPayment()->citconResponse && !roadPayment()->invoice &&
          !roadPayment()->creditCardTransaction);
  roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault::None);
  const auto paidB = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(paidB && paidB->success);
  const auto paymentB = roadPayment();
  QVERIFY(paymentB && paymentB != paymentA && paymentB->order == orderB);
  QVERIFY(paymentB->creditCardTransaction && !paymentB->citconResponse);
  QCOMPARE(runTask(roadsRoot().cardSale().book(roadPayment(), std::string("signed"))),
           std::optional<bool>(true));
  QCOMPARE(invoicePosts().size(), std::size_t(2));
  QCOMPARE(lastRoadPayment()->invoiceDto, paymentB->invoiceDto);
  // The held booking's payment is as it left it.
  QCOMPARE(paymentA->invoiceDto, dtoA);
  QCOMPARE(paymentA->invoice, invoiceA);
  QCOMPARE(paymentA->invoices.size(), std::size_t(1));
  QVERIFY(!paymentA->creditCardTransaction);

  // Now the first post is answered.
  const auto dtoB = paymentB->invoiceDto;
  const auto invoiceB = paymentB->invoice;
  roads_->settle();  // the log lines in flight are sent before the clock moves
  clock_.advance(5000);
  QVERIFY(roads_->waitForLog("done payment call invoice API:", 2));
  QCOMPARE(invoicePosts().size(), std::size_t(2));
  QCOMPARE(roads_->logCount("invoice not booked"), 0);

  // Each post carries its own order, invoice, payment and amounts.
  const Json postA = invoicePosts()[0];
  const Json postB = invoicePosts()[1];
  QCOMPARE_JSON(postA["order"]["id"], Json(*orderA->id));
  QCOMPARE_JSON(postA["invoices"][0]["id"], Json(*invoiceA->id));
  QCOMPARE_JSON(postA["invoices"][0]["paymentList"][0]["paymentTypeID"], Json(11));
  const auto cents = [](const Json& amount, const rec::Real& expected) {
    return amount.is_number() && qAbs(amount.get<double>() - expected.value_or(-1)) < 0.005;
  };
  QVERIFY(cents(postA["invoices"][0]["paymentList"][0]["paidAmt"], orderA->totalAmt));
  QVERIFY(cents(postA["invoices"][0]["totalAmt"], orderA->totalAmt));
  QCOMPARE_JSON(postB["order"]["id"], Json(*orderB->id));
  QCOMPARE_JSON(postB["invoices"][0]["id"], Json(*invoiceB->id));
  QCOMPARE_JSON(postB["invoices"][0]["paymentList"][0]["paymentTypeID"], Json(3));
  QVERIFY(cents(postB["invoices"][0]["totalAmt"], orderB->totalAmt));
  QCOMPARE(*orderA->orderStatus, std::int64_t(2));
  QCOMPARE(*orderB->orderStatus, std::int64_t(2));
  // The second order's payment is untouched by the first booking's end.
  QCOMPARE(roadPayment(), paymentB);
  QCOMPARE(paymentB->invoiceDto, dtoB);
  QCOMPARE(paymentB->invoice, invoiceB);
  QVERIFY(!paymentB->citconResponse);
  QCOMPARE(lastRoadPayment()->invoiceDto, dtoB);
}

// Every log line of this file: prefixes kept, no card or payment-code data, no contact data.
void PaymentRoadsTest::logsCarryNoSecrets() {
  QVERIFY(allLogs_.size() > 50);
  const std::vector<std::string> forbiddenKeys = {
      "authCode",     "expDate",       "nameOnCard",    "signature",      "barcode",
      "customerName", "customerPhone", "customerEmail", "customerAddress"};
  const std::vector<std::string> forbiddenTexts = {
      "************", "DOE/JANE", kCode.toStdString(), "A00001",   "A00002",       "Walk-in",
      "authCode:",    "expDate:", "nameOnCard:",       "barcode:", "customerName:"};
  bool sawResponse = false, sawCitcon = false, sawCreate = false, sawMasked = false;
  for (const auto& line : allLogs_) {
    const std::string text =
        line.message.is_string() ? line.message.get<std::string>() : line.message.dump();
    for (const auto& bad : forbiddenTexts)
      QVERIFY2(text.find(bad) == std::string::npos, (bad + " in: " + text).c_str());
    if (line.message.is_object()) {
      std::vector<std::string> keys;
      collectKeys(line.message, keys);
      for (const auto& key : keys)
        for (const auto& bad : forbiddenKeys) QVERIFY2(key != bad, (bad + " in: " + text).c_str());
    }
    // JSON text inside text lines.
    const auto brace = text.find('{');
    if (line.message.is_string() && brace != std::string::npos) {
      const Json inner = Json::parse(text.substr(brace), nullptr, false);
      if (!inner.is_discarded()) {
        std::vector<std::string> keys;
        collectKeys(inner, keys);
        for (const auto& key : keys)
          for (const auto& bad : forbiddenKeys)
            QVERIFY2(key != bad, (bad + " in: " + text).c_str());
      }
    }
    sawResponse |= text.rfind("payment API response: {", 0) == 0;
    sawCitcon |= text.rfind("citcon api: {", 0) == 0;
    sawCreate |= text.rfind("create order by credit card payment: {", 0) == 0;
    sawMasked |= text.find("****4242") != std::string::npos;
  }
  QVERIFY(sawResponse && sawCitcon && sawCreate && sawMasked);
}

QTEST_GUILESS_MAIN(PaymentRoadsTest)
#include "payment_roads_test.moc"
