// The invoice post after a card payment (with its one retry) and the receipt message.

#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "server_roads_fixture.h"
#include "services/card_sale.h"

#define QCOMPARE_JSON(actual, expected) \
  QVERIFY2(                             \
      Json(actual) == Json(expected),   \
      qPrintable(QString::fromStdString(Json(actual).dump() + " != " + Json(expected).dump())))

namespace {

const std::string kSignature = "iVBORw0KGgoSIGNATURE";

std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : object.items()) keys.push_back(k);
  return keys;
}

}  // namespace

class OrderSubmissionTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();

  void cardCompletion_data();
  void cardCompletion();
  void notPaidInFull();
  void invoiceRefusedIsNotRetried();
  void invoiceRetriedOnce_data();
  void invoiceRetriedOnce();
  void invoiceFailsTwice();
  void receiptMessage();
  void receiptWithoutBranchSendsNothing();

 private:
  CartProvider& cart() { return roadsRoot().cart(); }
  CheckoutService& checkout() { return roadsRoot().checkout(); }
  // A filed order with an approved card sale.
  void paidByCard();
  std::vector<RecordedRequest> invoicePosts() const {
    return ServerRoads::to(roads_->local.requests(), "POST", "/api/invoices");
  }

  QTemporaryDir dir_;
  TestClock& clock_ = NetworkRoot::programClock();  // the clock the roads run on
  std::unique_ptr<ServerRoads> roads_;
};

void OrderSubmissionTest::initTestCase() {
  QVERIFY(dir_.isValid());
  configureKiosk(dir_);
}

void OrderSubmissionTest::init() {
  roads_ = std::make_unique<ServerRoads>(72, 73);
  roads_->configure();
  SpUtil::putString("ccTerminalType", "pax");
  SpUtil::putString("orderNo", "");
  freshOrder();
}

void OrderSubmissionTest::cleanup() {
  roads_->settle();
  roads_.reset();
}

void OrderSubmissionTest::paidByCard() {
  const auto result = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(result && result->success);
  QVERIFY(roadPayment()->creditCardTransaction);
}

void OrderSubmissionTest::cardCompletion_data() {
  QTest::addColumn<QString>("terminal");
  QTest::addColumn<bool>("watchdog");
  QTest::addColumn<int>("terminalType");
  QTest::newRow("pax, signed") << "pax" << false << 2;
  QTest::newRow("dejavoo, signed") << "dejavoo" << false << 1;
  QTest::newRow("pax, watchdog") << "pax" << true << 2;
}

void OrderSubmissionTest::cardCompletion() {
  QFETCH(QString, terminal);
  QFETCH(bool, watchdog);
  QFETCH(int, terminalType);
  SpUtil::putString("ccTerminalType", terminal.toStdString());
  paidByCard();
  const auto answer =
      runTask(roadsRoot().cardSale().book(roadPayment(), watchdog ? "" : kSignature));
  QCOMPARE(answer, std::optional<bool>(true));
  QCOMPARE(*cart().order()->orderStatus, std::int64_t(2));
  QCOMPARE(SpUtil::getString("orderNo"), std::string("1001"));

  const auto posts = invoicePosts();
  QCOMPARE(posts.size(), std::size_t(1));
  QCOMPARE(posts[0].header("company_id"), QByteArray("company-1"));
  QCOMPARE(posts[0].header("pos_id"), QByteArray("kiosk-1"));
  const Json body = posts[0].json();
  QCOMPARE(keysOf(body), (std::vector<std::string>{"isNewOrder", "order", "invoices"}));
  QCOMPARE_JSON(body["isNewOrder"], false);
  QCOMPARE_JSON(body["order"]["orderStatus"], 2);
  const Json& invoice = body["invoices"][0];
  QCOMPARE_JSON(invoice["id"], Json(*roadPayment()->invoice->id));
  const Json& tx = invoice["paymentList"][0]["creditCardTransactions"][0];
  QCOMPARE_JSON(tx["signature"], watchdog ? Json("") : Json(kSignature));
  QCOMPARE_JSON(tx["paymentId"], "3");
  QCOMPARE_JSON(tx["invoiceNumber"], "1001");
  QCOMPARE_JSON(tx["invoiceId"], invoice["id"]);
  QCOMPARE_JSON(tx["creditTerminalType"], terminalType);
  QCOMPARE_JSON(tx["status"], "Approved");
  // The receipt printing reads what was posted.
  QVERIFY(lastRoadPayment()->invoiceDto);
  QCOMPARE(roadPayment()->invoices.size(), std::size_t(1));
  QVERIFY(roads_->waitForLog("create invoice API:{"));
  QVERIFY(roads_->waitForLog("done payment call invoice API:1001"));
}

void OrderSubmissionTest::notPaidInFull() {
  paidByCard();
  // A tip added after the sale leaves a balance on the invoice.
  cart().inputTip(2.0);
  const auto answer = runTask(roadsRoot().cardSale().book(roadPayment(), kSignature));
  QCOMPARE(answer, std::optional<bool>(false));
  QCOMPARE(roadPayment()->invoice->status, std::optional<std::int64_t>(3));
  QCOMPARE(*cart().order()->orderStatus, std::int64_t(1));
  QCOMPARE(SpUtil::getString("orderNo"), std::string("1001"));
  QCOMPARE(invoicePosts().size(), std::size_t(1));
  QVERIFY(roads_->waitForLog("Order not pay in full"));
}

void OrderSubmissionTest::invoiceRefusedIsNotRetried() {
  paidByCard();
  roads_->local.server().answer("POST", "/api/invoices",
                                FakeReply::json({{"message", "Invoice rejected"}}, 400));
  TaskRun run(roadsRoot().cardSale().book(roadPayment(), kSignature));
  QVERIFY(roads_->drive(run, clock_));
  QCOMPARE(run.value(), std::optional<bool>(false));
  QCOMPARE(invoicePosts().size(), std::size_t(1));
  QCOMPARE(SpUtil::getString("orderNo"), std::string());
  QVERIFY(roads_->waitForLog("error send invoice API:\"Bad Request\""));
  // The card was charged: the payment is named for reconciling, redacted.
  QVERIFY(roads_->waitForLog("invoice not booked for a taken payment: "));
}

void OrderSubmissionTest::invoiceRetriedOnce_data() {
  QTest::addColumn<int>("fault");
  QTest::newRow("server error") << int(FakeFault::ServerError);
  QTest::newRow("dropped") << int(FakeFault::Drop);
  QTest::newRow("time-out") << int(FakeFault::Slow);
}

void OrderSubmissionTest::invoiceRetriedOnce() {
  QFETCH(int, fault);
  paidByCard();
  roads_->local.setSlowDelayMs(120000);
  roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault(fault));
  // The second post gets through.
  QObject::connect(&roads_->local.server(), &FakeServer::requestReceived, &roads_->local.server(),
                   [this] {
                     if (invoicePosts().size() == 2)
                       roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault::None);
                   });
  TaskRun run(roadsRoot().cardSale().book(roadPayment(), kSignature));
  QVERIFY(roads_->drive(run, clock_));
  QCOMPARE(run.value(), std::optional<bool>(true));
  const auto posts = invoicePosts();
  QCOMPARE(posts.size(), std::size_t(2));
  // The same invoice, ids and all, so the server books it once.
  QCOMPARE(posts[0].body, posts[1].body);
  // A post that timed out may have reached the server: both carry the one invoice id.
  std::set<std::string> ids;
  for (const Json& post : roads_->local.invoices())
    ids.insert(post["invoices"][0]["id"].get<std::string>());
  QCOMPARE(ids.size(), std::size_t(1));
  QCOMPARE(SpUtil::getString("orderNo"), std::string("1001"));
  QVERIFY(roads_->waitForLog("error send invoice API:"));
  QCOMPARE(roads_->logCount("invoice not booked"), 0);
}

void OrderSubmissionTest::invoiceFailsTwice() {
  paidByCard();
  roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault::ServerError);
  TaskRun run(roadsRoot().cardSale().book(roadPayment(), kSignature));
  QVERIFY(roads_->drive(run, clock_));
  QCOMPARE(run.value(), std::optional<bool>(false));
  QCOMPARE(invoicePosts().size(), std::size_t(2));
  QCOMPARE(SpUtil::getString("orderNo"), std::string());
  QVERIFY(roads_->waitForLog("error send invoice API:\"Internal Server Error\"", 2));
  QVERIFY(roads_->waitForLog("invoice not booked for a taken payment: "));
  std::string line;
  for (const auto& text : roads_->logTexts())
    if (text.rfind("invoice not booked", 0) == 0) line = text;
  // Names the approved transaction without its card data.
  QVERIFY(line.find(*roadPayment()->creditCardTransaction->id) != std::string::npos);
  QVERIFY(line.find("****4242") != std::string::npos);
  QVERIFY(line.find(*roadPayment()->invoice->id) != std::string::npos);
  for (const char* bad :
       {"************", "authCode", "expDate", "nameOnCard", "signature", "SIGNATURE", "DOE/JANE"})
    QVERIFY2(line.find(bad) == std::string::npos, bad);
  // No line of the completion carries the signature or the card holder.
  for (const auto& text : roads_->logTexts()) {
    QVERIFY2(text.find("SIGNATURE") == std::string::npos, text.c_str());
    QVERIFY2(text.find("DOE/JANE") == std::string::npos, text.c_str());
    QVERIFY2(text.find("\"customerName\"") == std::string::npos, text.c_str());
  }
}

void OrderSubmissionTest::receiptMessage() {
  SpUtil::putString("branch", Json{{"id", "branch-1"},
                                   {"name", "Quill Cafe"},
                                   {"street", "1 Main St"},
                                   {"phone", "555-0100"}}
                                  .dump());
  cart().addQty();  // 2 burgers
  cart().addItem(menuItemOf({.id = 102, .price = 2.5, .taxIds = {1}, .name = "Fries"}));
  cart().addItem(menuItemOf({.id = 103, .price = 1.0, .taxIds = {1}, .name = "Soda"}));
  cart().setItemQty(0);  // still in the order's lines, quantity 0
  QCOMPARE(cart().order()->detailsList->size(), std::size_t(3));
  cart().inputTip(1.5);
  QCOMPARE(runTask(checkout().doCashPayment(roadPayment())), std::optional<bool>(true));

  TaskRun run(completed(checkout().sendReceipt(cart().order(), QStringLiteral("5550100200"),
                                               QStringLiteral("text"))));
  QVERIFY(run.wait());
  QVERIFY(spinUntil([&] { return roads_->messaging.sent().size() == 1; }));
  const auto& order = *cart().order();
  QCOMPARE_EXACT(*order.subtotalAmt, 22.5);
  const std::string expected =
      "Thank you for visiting Quill Cafe \n \n Order# 1001 \n \n 2x Burger\n 1x Fries\n "
      " ------------------\n Subtotal: $ 22.50 \n Tax: $ 1.87 \n Tips: $ 1.50 \n Total: $ 25.87"
      " \n ------------------\n Quill Cafe.\n 1 Main St \n 555-0100";
  QCOMPARE(
      CheckoutService::receiptMessage(order, LeftmanuDataBranches().fromJson(*SpUtil::getObject())),
      expected);
  const auto& requests = roads_->messaging.requests();
  QCOMPARE(requests.size(), std::size_t(1));
  const Json body = requests[0].json();
  QCOMPARE(keysOf(body), (std::vector<std::string>{"type", "to", "message", "subject"}));
  QCOMPARE_JSON(body["type"], "text");
  QCOMPARE_JSON(body["to"], "5550100200");
  QCOMPARE_JSON(body["message"], expected);
  QCOMPARE_JSON(body["subject"], " Sales receipt");
  roads_->settle();
  for (const auto& text : roads_->logTexts())
    QVERIFY2(text.find("5550100200") == std::string::npos, text.c_str());
}

void OrderSubmissionTest::receiptWithoutBranchSendsNothing() {
  SpUtil::putString("branch", "");
  TaskRun run(completed(checkout().sendReceipt(cart().order(), QStringLiteral("a@b.example"),
                                               QStringLiteral("email"))));
  QVERIFY(run.wait());
  roads_->settle();
  QVERIFY(roads_->messaging.requests().empty());
}

QTEST_GUILESS_MAIN(OrderSubmissionTest)
#include "order_submission_test.moc"
