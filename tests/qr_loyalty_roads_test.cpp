// Whole QR and loyalty roads through the real screens from the attract screen, against the fake
// local server, QR proxy, print server, messaging service and cloud API on the test clock: a QR
// payment paid at once or after pending answers, declined, cancelled by the customer, never
// scanned until the screen returns to the start, and paid but not booked; a loyalty sign-in by
// phone whose stored contact fills the receipt screen masked, and a join.

#include <QLabel>
#include <memory>
#include <set>

#include "fakes/fake_cloud_api.h"
#include "pages/pay_at_cashier_dialog.h"
#include "pages/qrcode_payment_page.h"
#include "services/translation_service.h"
#include "whole_road_fixture.h"
#include "widgets/number_key_pad.h"
#include "widgets/virtual_keyboard.h"

namespace {

using OrderType = WholeRoadFixture::OrderType;

QString dollars(double amount) { return QStringLiteral("$%1").arg(amount, 0, 'f', 2); }

}  // namespace

class QrLoyaltyRoadsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepare(), QString());
    fx_.attach(cloud_.server());
    cloud_.addMember({"cust-77", "Alice", "Wong", "alice.wong@example.com", "4155550123", "b"});
    fx_.useRoadKiosk();
    SpUtil::putString("cloudApiServer", cloud_.baseUrl().toString().toStdString());
  }
  void init() {
    SpUtil::putString("customerId", "");
    fx_.resetStore();
    fx_.makeRoad();
    cloud_.server().clearRequests();
  }
  void cleanup() {
    fx_.settle();
    // No payment code and no customer's contact data in any log line.
    for (const auto& text : fx_.logTexts())
      for (const char* secret :
           {"28476519036627", "4155550123", "415-555-0123", "alice.wong", "bo.li", "4155551234"})
        QVERIFY2(text.find(secret) == std::string::npos, secret);
    fx_.dropShell();
  }

  void qrRoads_data();
  void qrRoads();
  void noScanReturnsToTheStart();
  void loyaltyRoads_data();
  void loyaltyRoads();

 private:
  CartProvider& cart() const { return fx_.root().cart(); }
  double total() const { return cart().order() ? cart().order()->totalAmt.value_or(0) : 0; }
  QString seqNum() const {
    return cart().order() ? QString::fromStdString(cart().order()->seqNum.value_or("")) : QString();
  }
  QRcodePaymentPage* qrPage() const {
    return qobject_cast<QRcodePaymentPage*>(fx_.navigator()->currentPage());
  }
  // From the payment method screen: a QR tile, no tip, confirm, the QR screen with the order
  // filed once and its total shown.
  void toQrPayment() {
    QCOMPARE(fx_.totalBarText(), "Total: " + dollars(total()));
    fx_.tapNamed("qrTile1");
    QVERIFY(fx_.onPage("TipInputPage"));
    fx_.tapNamed("noTipButton");
    fx_.tapNamed("confirmButton");
    QVERIFY(fx_.onPage("QRcodePaymentPage"));
    QVERIFY(fx_.until([&] { return fx_.orderCreations() == 1 && !seqNum().isEmpty(); }));
    QCOMPARE(fx_.text("totalText"), "Total: " + dollars(total()));
  }
  // The processing dialog's result gone and nothing else open.
  bool noDialog() {
    return fx_.until([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return fx_.openDialogs() == 0 && fx_.dialogs()->isHidden();
    });
  }
  // A paid QR payment on the screen on view: the success, the receipt choice.
  void paidToReceipt() {
    QVERIFY(fx_.until([&] { return qrPage() && qrPage()->status() == QrcPaymentStatus::Success; }));
    QCOMPARE(fx_.text("qrDialogTitle"), QStringLiteral("Payment Successful"));
    QVERIFY(fx_.onPage("ReceiptSelectionPage"));
    QVERIFY(noDialog());
    QCOMPARE(fx_.text("thankYouText"), QStringLiteral("Thank You!"));
  }
  // "done" on a completion screen that shows the order number.
  void doneWith(const QString& number) {
    QVERIFY(!number.isEmpty() && number != "0");
    QCOMPARE(fx_.text("orderNumber"), number);
    fx_.tapNamed("doneButton");
    fx_.expectStartWithNothingOpen();
    QCOMPARE(fx_.navigator()->depth(), 1);
  }
  void pad(const QString& name) {
    auto* keys = fx_.named<NumberKeyPad>("NumberKeyPad");
    QWidget* key = keys ? keys->findChild<QWidget*>(name) : nullptr;
    QVERIFY2(key, qPrintable(name));
    fx_.tap(key);
  }
  void type(const QString& fieldName, const QString& text) {
    fx_.tapNamed(fieldName + "Box");
    const auto press = [&](const QString& name) {
      auto* keyboard = fx_.named<VirtualKeyboard>("VirtualKeyboard");
      QWidget* key = keyboard ? keyboard->findChild<QWidget*>(name) : nullptr;
      QVERIFY2(key, qPrintable(name));
      fx_.tap(key);
    };
    for (const QChar c : text) {
      const bool capital = c != c.toLower();
      if (capital) press(QStringLiteral("key_shift"));
      press("key_" + QString(c.toLower()));
      if (capital) press(QStringLiteral("key_shift"));
    }
  }
  int cloudRequests(const QString& suffix) const {
    int n = 0;
    for (const auto& request : cloud_.requests())
      if (request.path.endsWith(suffix)) ++n;
    return n;
  }

  WholeRoadFixture fx_{185};
  FakeCloudApi cloud_{fx_.clock(), testHost(185), 5010};
};

void QrLoyaltyRoadsTest::qrRoads_data() {
  QTest::addColumn<FakeQrProxy::Mode>("mode");
  QTest::addColumn<QString>("outcome");  // paid, refused, cashier
  QTest::addColumn<QString>("title");    // of the processing dialog's result
  QTest::addColumn<int>("inquiries");
  QTest::newRow("paid at once") << FakeQrProxy::Mode::Success << "paid"
                                << "Payment Successful" << 0;
  QTest::newRow("pending, then paid") << FakeQrProxy::Mode::PendingThenSuccess << "paid"
                                      << "Payment Successful" << 3;
  QTest::newRow("declined") << FakeQrProxy::Mode::Declined << "refused"
                            << "Payment Declined" << 0;
  QTest::newRow("cancelled by the customer") << FakeQrProxy::Mode::PendingForever << "cancelled"
                                             << "Payment Declined" << -1;
  QTest::newRow("paid, but not booked") << FakeQrProxy::Mode::Success << "cashier"
                                        << "" << 0;
}
void QrLoyaltyRoadsTest::qrRoads() {
  QFETCH(FakeQrProxy::Mode, mode);
  QFETCH(QString, outcome);
  QFETCH(QString, title);
  QFETCH(int, inquiries);
  fx_.qr().setMode(mode);
  if (outcome == "cashier")
    fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::ServerError);
  fx_.toPaymentMethod(OrderType::TakeOut);
  if (QTest::currentTestFailed()) return;
  toQrPayment();
  if (QTest::currentTestFailed()) return;
  const double due = total();
  fx_.scan(kScannedCode);
  QVERIFY(qrPage()->processingDialog());
  QCOMPARE(fx_.text("qrDialogTitle"), QStringLiteral("Processing payment..."));

  QStringList routes{RouteNames::start,    RouteNames::home,      RouteNames::menu,
                     RouteNames::option,   RouteNames::viewOrder, RouteNames::paymentMethod,
                     RouteNames::tipInput, RouteNames::qrcodePay};
  if (outcome == "paid") {
    paidToReceipt();
    if (QTest::currentTestFailed()) return;
    fx_.tapNamed("printTile");
    QVERIFY(fx_.onPage("CreditCardPaymentCompletePage"));
    QCOMPARE(fx_.text("allSetText"), QStringLiteral("You're All Set!"));
    QVERIFY(fx_.until([&] { return fx_.receiptsPrinted() == 1; }));
    doneWith(seqNum());
    routes << RouteNames::receipt << RouteNames::ccPaymentComplete;
  } else if (outcome == "cashier") {
    // The slip and the order number at the cashier, never a success.
    QVERIFY(fx_.until([&] { return fx_.topDialog<PayAtCashierDialog>() != nullptr; }));
    QCOMPARE(qrPage()->status(), QrcPaymentStatus::Pending);
    const QString number = seqNum();
    QVERIFY(!number.isEmpty() && number != "0");
    QCOMPARE(fx_.named<QLabel>("payAtCashierNumber")->text(), "# " + number);
    QCOMPARE(fx_.text("payAtCashierTitle"), QStringLiteral("Payment Failed"));
    QVERIFY(fx_.until([&] { return fx_.slipsPrinted() == 1; }));
    fx_.tapNamed("payAtCashierOk");
    fx_.expectStartWithNothingOpen();
    QCOMPARE(fx_.slipsPrinted(), 1);
  } else {
    if (outcome == "cancelled") {
      // "cancel" once offered, 15 s after the scan; the proxy cancels the transaction.
      QVERIFY(fx_.until([&] { return qrPage()->showCancel(); }, 250, 100));
      QVERIFY(fx_.until([&] { return fx_.named("qrCancelButton") != nullptr; }));
      fx_.tapNamed("qrCancelButton");
      QVERIFY(fx_.until(
          [&] { return CheckoutShell::count(fx_.qr().requests(), "POST", "/cancel") == 1; }));
    }
    QVERIFY(fx_.until([&] { return qrPage()->status() != QrcPaymentStatus::Pending; }, 250, 200));
    QCOMPARE(fx_.text("qrDialogTitle"), title);
    fx_.tapNamed("qrTryAgainButton");
    QVERIFY(noDialog());
    // Back to the payment methods, then payment at the cashier.
    fx_.tapNamed("backButton");
    QVERIFY(fx_.onPage("TipInputPage"));
    fx_.tapNamed("backButton");
    QVERIFY(fx_.onPage("PaymentMethodPage"));
    fx_.tapNamed("cashTile");
    QVERIFY(fx_.onPage("CashPaymentCompletePage"));
    QVERIFY(fx_.text("totalText").endsWith(dollars(due)));
    QVERIFY(fx_.until([&] { return fx_.slipsPrinted() == 1; }));
    doneWith(seqNum());
    routes << RouteNames::tipInput << RouteNames::paymentMethod << RouteNames::cashPaymentComplete;
  }
  if (QTest::currentTestFailed()) return;
  routes << RouteNames::start;
  QCOMPARE(fx_.routesPassed(), routes);
  // One order filed; one code paid at the proxy with the order's total; at most one invoice.
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.payRequests(), 1);
  QCOMPARE(fx_.qr().requests().front().json()["total"].get<double>(), due);
  if (inquiries >= 0)
    QCOMPARE(CheckoutShell::count(fx_.qr().requests(), "POST", "/inquiry"), inquiries);
  // A refused invoice is posted again as the same invoice, never as a second one.
  std::set<std::string> invoiceIds;
  for (const auto& post : fx_.localRequests("POST", "/api/invoices"))
    invoiceIds.insert(post.json()["invoices"][0]["id"].get<std::string>());
  QCOMPARE(int(invoiceIds.size()), outcome == "paid" || outcome == "cashier" ? 1 : 0);
  if (outcome == "paid") QCOMPARE(fx_.invoicePosts(), 1);
  if (outcome == "paid") {
    const Json& payment = fx_.server().invoices().back()["invoices"][0]["paymentList"][0];
    QCOMPARE(payment["paymentTypeID"].get<int>(), 11);
    QCOMPARE(payment["paidAmt"].get<double>(), due);
  }
  QCOMPARE(fx_.cardSales(), 0);
  QCOMPARE(fx_.receiptsPrinted(), outcome == "paid" ? 1 : 0);
}

// Nobody scans: the screen's own count returns to the start in English with the order dropped.
void QrLoyaltyRoadsTest::noScanReturnsToTheStart() {
  fx_.toPaymentMethod(OrderType::EatIn, false);
  if (QTest::currentTestFailed()) return;
  toQrPayment();
  if (QTest::currentTestFailed()) return;
  fx_.root().translations().setLocale(u"zh_CH");
  QVERIFY(fx_.until([&] { return qrPage() && qrPage()->showCountdown(); }, 1000, 40));
  QCOMPARE(fx_.text("qrCountdown"), QStringLiteral("60"));
  QVERIFY(fx_.until([&] { return fx_.navigator()->currentRouteName() == RouteNames::start; }, 1000,
                    80));
  fx_.expectStartWithNothingOpen();
  QCOMPARE(fx_.root().translations().currentLocale(), QStringLiteral("en_US"));
  // The log line is posted without waiting: it may arrive after the start screen shows.
  QVERIFY(fx_.until([&] { return fx_.logCount("inactivity at: qrcode payment screen") == 1; }));
  QCOMPARE(fx_.routesPassed(),
           (QStringList{RouteNames::start, RouteNames::home, RouteNames::menu,
                        RouteNames::viewOrder, RouteNames::paymentMethod, RouteNames::tipInput,
                        RouteNames::qrcodePay, RouteNames::start}));
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.anyOrderUpdates(), 0);
  QCOMPARE(fx_.payRequests(), 0);
  QCOMPARE(fx_.invoicePosts(), 0);
  QCOMPARE(fx_.slipsPrinted(), 0);
}

void QrLoyaltyRoadsTest::loyaltyRoads_data() {
  QTest::addColumn<bool>("join");
  QTest::addColumn<QString>("receipt");   // text or email
  QTest::addColumn<QStringList>("keys");  // typed over the stored contact; none: confirmed
  QTest::addColumn<QString>("shown");     // in the entry before confirm
  QTest::addColumn<QString>("sentTo");
  QTest::newRow("sign-in, stored phone confirmed")
      << false << "text" << QStringList() << "***-***-0123"
      << "415-555-0123";
  QTest::newRow("sign-in, stored e-mail confirmed")
      << false << "email" << QStringList() << "a***@example.com"
      << "alice.wong@example.com";
  QTest::newRow("sign-in, another phone typed")
      << false << "text" << QStringList{"pad_2", "pad_1", "pad_2", "pad_5", "pad_5",
                                        "pad_5", "pad_7", "pad_7", "pad_8", "pad_8"}
      << "212-555-7788"
      << "212-555-7788";
  QTest::newRow("join, stored e-mail confirmed")
      << true << "email" << QStringList() << "b***@example.com"
      << "bo.li@example.com";
}
void QrLoyaltyRoadsTest::loyaltyRoads() {
  QFETCH(bool, join);
  QFETCH(QString, receipt);
  QFETCH(QStringList, keys);
  QFETCH(QString, shown);
  QFETCH(QString, sentTo);
  fx_.dropShell();
  fx_.setKioskFlags(false, true);
  fx_.makeRoad();
  fx_.qr().setMode(FakeQrProxy::Mode::Success);

  QVERIFY(fx_.startOnAttractScreen());
  fx_.tapNamed("tapArea");
  QVERIFY(fx_.onPage("JoinLoyaltyPage"));
  fx_.clock().advance(1500);  // every block faded in
  if (join) {
    type("firstNameField", "Bo");
    type("lastNameField", "Li");
    type("phoneField", "4155551234");
    type("emailField", "bo.li@example.com");
  } else {
    fx_.tapNamed("memberButton");
    fx_.tapNamed("phoneFieldBox");
    for (const QChar digit : QStringLiteral("4155550123"))
      pad(QStringLiteral("numberKey_") + digit);
  }
  if (QTest::currentTestFailed()) return;
  fx_.tapNamed("actionButton");
  QVERIFY(fx_.onPage("MenuPage"));
  QCOMPARE(cloudRequests(join ? "/register-quill-fern" : "/quill-fern"), 1);
  QCOMPARE(cloudRequests(join ? "/quill-fern" : "/register-quill-fern"), 0);
  const auto member = cart().order();
  QVERIFY(member);
  QCOMPARE(member->customerName.value_or(""), std::string(join ? "Bo Li" : "Alice Wong"));
  QVERIFY(fx_.until([&] { return fx_.menu() && !fx_.menu()->isLoading(); }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  fx_.addPlainItem(WholeRoadFixture::kPlainItem);
  fx_.toReview();
  fx_.checkOut();
  QVERIFY(fx_.onPage("PaymentMethodPage"));
  toQrPayment();
  if (QTest::currentTestFailed()) return;
  fx_.scan(kScannedCode);
  paidToReceipt();
  if (QTest::currentTestFailed()) return;

  // The member's stored contact shows masked; confirmed, it is sent whole.
  fx_.tapNamed(receipt + "Tile");
  QVERIFY(fx_.onPage("TextOrEmailPage"));
  for (const QString& key : keys) fx_.tapNamed(key);
  QCOMPARE(fx_.text("entryText"), shown);
  fx_.tapNamed("confirmButton");
  QVERIFY(fx_.onPage("CreditCardPaymentCompletePage"));
  QVERIFY(fx_.until([&] { return fx_.messagesSent() == 1; }));
  const auto& sent = fx_.messaging().sent().back();
  QCOMPARE(sent.type, receipt);
  QCOMPARE(sent.to, sentTo);
  const QString number = seqNum();
  if (receipt == "text") QVERIFY(sent.message.contains("Order# " + number));
  doneWith(number);
  if (QTest::currentTestFailed()) return;

  QCOMPARE(fx_.routesPassed(),
           (QStringList{RouteNames::start, RouteNames::joinLoyalty, RouteNames::menu,
                        RouteNames::viewOrder, RouteNames::paymentMethod, RouteNames::tipInput,
                        RouteNames::qrcodePay, RouteNames::receipt, RouteNames::textOrEmail,
                        RouteNames::ccPaymentComplete, RouteNames::start}));
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.payRequests(), 1);
  QCOMPARE(fx_.invoicePosts(), 1);
  // The order went to the local server with the member on it.
  const Json created = fx_.localRequests("POST", "/api/Orders").front().json();
  QVERIFY(created["customerName"] == (join ? "Bo Li" : "Alice Wong"));
  QCOMPARE(fx_.messagesSent(), 1);
  QCOMPARE(fx_.receiptsPrinted(), 0);
}

QTEST_MAIN(QrLoyaltyRoadsTest)
#include "qr_loyalty_roads_test.moc"
