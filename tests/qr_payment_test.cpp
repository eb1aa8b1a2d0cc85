// The QR payment road through the real screens, from a filled cart on "/qrcodePay" to the
// receipt choice or back to the start, against the fake local server, print server and QR proxy
// on the test clock.

#include "checkout_shell_fixture.h"
#include "pages/qrcode_payment_page.h"
#include "route/inactivity_watchdog.h"
#include "services/translation_service.h"
#include "widgets/text_button.h"

Q_DECLARE_METATYPE(QrcPaymentStatus)

class QrPaymentTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepare(), QString());
    fx_.useCheckoutKiosk();
  }
  void init() {
    fx_.makeCheckout();
    QVERIFY(fx_.open(RouteNames::qrcodePay, "QRcodePaymentPage"));
    page_ = qobject_cast<QRcodePaymentPage*>(fx_.navigator()->currentPage());
    QVERIFY(page_);
    // Opening files the order at once, before any code.
    QVERIFY(spinUntil([&] { return fx_.orderPosts() == 1 && fx_.network().openReplies() == 0; }));
  }
  void cleanup() {
    // No payment code in any log line, whatever the road.
    QVERIFY(fx_.allLogText().find(kScannedCode.toStdString()) == std::string::npos);
    fx_.dropShell();
  }

  // A paid code: the success shows once the invoice is booked, then the receipt choice.
  void paidRoads_data() {
    QTest::addColumn<FakeQrProxy::Mode>("mode");
    QTest::addColumn<int>("inquiries");
    QTest::newRow("paid at once") << FakeQrProxy::Mode::Success << 0;
    QTest::newRow("pending, then paid") << FakeQrProxy::Mode::PendingThenSuccess << 3;
  }
  void paidRoads() {
    QFETCH(FakeQrProxy::Mode, mode);
    QFETCH(int, inquiries);
    fx_.qr().setMode(mode);
    fx_.server().setSlowDelayMs(4000);
    fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::Slow);
    fx_.scan(kScannedCode);
    QVERIFY(page_->processingDialog());
    QCOMPARE(fx_.text("qrDialogTitle"), QStringLiteral("Processing payment..."));

    // Paid at the proxy, the invoice still on its way: no success shown yet.
    QVERIFY(
        fx_.drive([&] { return fx_.server().requests().size() > 0 && fx_.invoicePosts() == 1; }));
    QCOMPARE(page_->status(), QrcPaymentStatus::Pending);
    QVERIFY(fx_.drive([&] { return page_->status() == QrcPaymentStatus::Success; }));
    QCOMPARE(fx_.text("qrDialogTitle"), QStringLiteral("Payment Successful"));
    QVERIFY(fx_.drive([&] { return fx_.route() == RouteNames::receipt; }, 3500));
    QVERIFY(fx_.settleOn("ReceiptSelectionPage"));
    QVERIFY(spinUntil([&] { return fx_.openDialogs() == 0; }));

    // One order, one pay request with the code and the order's total, one invoice of type 11.
    QCOMPARE(fx_.orderPosts(), 1);
    QCOMPARE(fx_.payRequests(), 1);
    const Json pay = fx_.qr().requests().front().json();
    QVERIFY(pay["barcode"] == kScannedCode.toStdString());
    QCOMPARE(pay["total"].get<double>(), 10.83);
    QVERIFY(pay["merchant"] == "branch-1");
    QCOMPARE(fx_.invoicePosts(), 1);
    const Json invoice = fx_.server().invoices().back();
    const Json& payment = invoice["invoices"][0]["paymentList"][0];
    QCOMPARE(payment["paymentTypeID"].get<int>(), 11);
    QCOMPARE(payment["paidAmt"].get<double>(), 10.83);
    QCOMPARE(CheckoutShell::count(fx_.qr().requests(), "POST", "/inquiry"), inquiries);
  }

  // A refused code stays on screen until "try again"; the next code pays the same order.
  void refusedRoads_data() {
    QTest::addColumn<FakeQrProxy::Mode>("mode");
    QTest::addColumn<QrcPaymentStatus>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::newRow("declined") << FakeQrProxy::Mode::Declined << QrcPaymentStatus::Failed
                              << "Payment Declined"
                              << "Your payment was declined. Please try again or choose another "
                                 "way to pay.";
    QTest::newRow("invalid code") << FakeQrProxy::Mode::InvalidCode
                                  << QrcPaymentStatus::InvalidBarcode << "Invalid Code"
                                  << "This code cannot be used. Please show a valid payment code "
                                     "and try again.";
    QTest::newRow("cancelled by the customer")
        << FakeQrProxy::Mode::Cancelled << QrcPaymentStatus::Cancelled << "Payment Cancelled"
        << "";
    QTest::newRow("pending, then cancelled at the proxy")
        << FakeQrProxy::Mode::PendingThenCancelled << QrcPaymentStatus::Failed << "Payment Declined"
        << "Your payment was declined. Please try again or choose another way to pay.";
  }
  void refusedRoads() {
    QFETCH(FakeQrProxy::Mode, mode);
    QFETCH(QrcPaymentStatus, status);
    QFETCH(QString, title);
    QFETCH(QString, description);
    fx_.qr().setMode(mode);
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return page_->status() == status; }));
    QCOMPARE(fx_.text("qrDialogTitle"), title);
    QCOMPARE(fx_.text("qrDialogDescription"), description);
    // It stays: no timer leads anywhere while the result shows.
    fx_.clock().advance(200000);
    QCOMPARE(fx_.route(), RouteNames::qrcodePay);
    QCOMPARE(fx_.invoicePosts(), 0);

    fx_.tap(dialogButton("qrTryAgainButton"));
    QVERIFY(spinUntil([&] { return fx_.openDialogs() == 0; }));
    QCOMPARE(page_->status(), QrcPaymentStatus::Pending);
    fx_.qr().setMode(FakeQrProxy::Mode::Success);
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return fx_.route() == RouteNames::receipt; }));
    QCOMPARE(fx_.orderPosts(), 1);
    QCOMPARE(fx_.payRequests(), 2);
    QCOMPARE(fx_.invoicePosts(), 1);
  }

  // A proxy that cannot be asked ends in a failure with try again, not an endless wait.
  void proxyErrors_data() {
    QTest::addColumn<bool>("duringInquiry");
    QTest::newRow("pay request") << false;
    QTest::newRow("inquiry") << true;
  }
  void proxyErrors() {
    QFETCH(bool, duringInquiry);
    fx_.qr().setMode(duringInquiry ? FakeQrProxy::Mode::PendingForever
                                   : FakeQrProxy::Mode::ServerError);
    fx_.scan(kScannedCode);
    if (duringInquiry) {
      QVERIFY(fx_.drive([&] { return fx_.payRequests() == 1; }));
      fx_.qr().setMode(FakeQrProxy::Mode::ServerError);
    }
    QVERIFY(fx_.drive([&] { return page_->status() == QrcPaymentStatus::Failed; }, 70000));
    QCOMPARE(fx_.text("qrDialogDescription"),
             QStringLiteral("The payment service did not answer. Please try again."));
    QVERIFY(dialogButton("qrTryAgainButton")->isVisible());
    fx_.tap(dialogButton("qrTryAgainButton"));
    QVERIFY(spinUntil([&] { return fx_.openDialogs() == 0; }));
    QCOMPARE(fx_.invoicePosts(), 0);
  }

  // "cancel" comes 15 s after the scan, and only once the proxy has named the transaction.
  void cancelOnlyForAKnownTransaction() {
    fx_.qr().setMode(FakeQrProxy::Mode::PendingForever);
    // The pay answer held back for 20 s on the kiosk clock.
    fx_.qr().setPayDelayMs(20000);
    fx_.scan(kScannedCode);
    auto* cancel = dialogButton("qrCancelButton");
    QVERIFY(fx_.drive([&] { return page_->showCancel(); }, 16000));
    QVERIFY(!cancel->isVisible());  // due, but nothing known to cancel yet
    fx_.clock().advance(1000);
    QVERIFY(!cancel->isVisible());
    QVERIFY(fx_.drive([&] { return cancel->isVisible(); }, 10000));
    fx_.tap(cancel);
    QVERIFY(spinUntil(
        [&] { return CheckoutShell::count(fx_.qr().requests(), "POST", "/cancel") == 1; }));
    const Json body = fx_.qr().requests().back().json();
    const auto& transactions = fx_.qr().transactions();
    const auto cancelled = transactions.find(body["transactionId"].get<std::string>());
    QVERIFY(cancelled != transactions.end());
    QCOMPARE(int(cancelled->second.state), int(FakeQrProxy::State::Cancelled));
    QVERIFY(!cancel->isVisible());
    QVERIFY(fx_.drive([&] { return page_->status() == QrcPaymentStatus::Failed; }, 10000));
    QCOMPARE(fx_.invoicePosts(), 0);
  }

  // A cancel with a known transaction: the proxy cancels, the road ends as the proxy says.
  void cancelPendingPayment() {
    fx_.qr().setMode(FakeQrProxy::Mode::PendingForever);
    fx_.scan(kScannedCode);
    auto* cancel = dialogButton("qrCancelButton");
    fx_.drive([] { return false; }, 14000);
    QVERIFY(!cancel->isVisible());
    QVERIFY(fx_.drive([&] { return cancel->isVisible(); }, 2000));
    fx_.tap(cancel);
    QVERIFY(fx_.drive([&] { return page_->status() != QrcPaymentStatus::Pending; }, 10000));
    QCOMPARE(CheckoutShell::count(fx_.qr().requests(), "POST", "/cancel"), 1);
    QCOMPARE(page_->status(), QrcPaymentStatus::Failed);  // "CANCELLED" is not code "89"
    QCOMPARE(fx_.invoicePosts(), 0);
  }

  // No code reaches the proxy before the order is on the local server.
  void codeWaitsForTheFiling() {
    fx_.dropShell();
    fx_.makeCheckout();
    fx_.server().setSlowDelayMs(5000);
    fx_.server().setFault(FakeLocalServer::Route::CreateOrder, FakeFault::Slow);
    QVERIFY(fx_.open(RouteNames::qrcodePay, "QRcodePaymentPage"));
    page_ = qobject_cast<QRcodePaymentPage*>(fx_.navigator()->currentPage());
    QVERIFY(spinUntil([&] { return fx_.orderPosts() == 1; }));
    fx_.scan(kScannedCode);
    QVERIFY(page_->processingDialog());
    fx_.drive([] { return false; }, 4000);
    QCOMPARE(fx_.payRequests(), 0);
    QVERIFY(fx_.drive([&] { return fx_.payRequests() == 1; }, 3000));
    QVERIFY(fx_.drive([&] { return fx_.route() == RouteNames::receipt; }));
    QCOMPARE(fx_.orderPosts(), 1);
    QCOMPARE(fx_.invoicePosts(), 1);
  }

  // An order the local server did not take: no payment; "try again" files it again first.
  void orderNotFiled() {
    fx_.dropShell();
    fx_.makeCheckout();
    fx_.server().setRefuseOrders(true);
    QVERIFY(fx_.open(RouteNames::qrcodePay, "QRcodePaymentPage"));
    page_ = qobject_cast<QRcodePaymentPage*>(fx_.navigator()->currentPage());
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return page_->status() == QrcPaymentStatus::Failed; }));
    QCOMPARE(fx_.text("qrDialogDescription"),
             QStringLiteral("Your order could not be sent to the restaurant. Please try again."));
    QCOMPARE(fx_.payRequests(), 0);
    fx_.server().setRefuseOrders(false);
    fx_.tap(dialogButton("qrTryAgainButton"));
    QVERIFY(fx_.drive([&] { return fx_.orderPosts() == 2; }));
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return fx_.route() == RouteNames::receipt; }));
    QCOMPARE(fx_.payRequests(), 1);
    QCOMPARE(fx_.invoicePosts(), 1);
  }

  // Paid but not booked: the processing dialog gives way to the pay-at-cashier dialog of the card
  // road, with the order slip printed once and the order number; its OK leads to the start.
  void bookingFailsToTheCashier() {
    fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::ServerError);
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return fx_.find("payAtCashierDialog") != nullptr; }));
    QCOMPARE(page_->status(), QrcPaymentStatus::Pending);  // never shown as a success
    QVERIFY(!page_->processingDialog());
    QVERIFY(fx_.drive(
        [&] {
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return fx_.openDialogs() == 1 && !fx_.find("qrProcessingDialog");
        },
        2000, 50));
    QCOMPARE(fx_.text("payAtCashierTitle"), QStringLiteral("Payment Failed"));
    const QString seqNum = QString::fromStdString(*fx_.root().cart().order()->seqNum);
    QVERIFY(seqNum != "0");
    QCOMPARE(fx_.text("payAtCashierNumber"), "# " + seqNum);
    QVERIFY(fx_.drive([&] {
      return CheckoutShell::count(fx_.print().requests(), "POST", "/api/print/order/image") == 1;
    }));
    // It waits for the customer: the screen's timers do not run while it is open.
    fx_.clock().advance(200000);
    QVERIFY(fx_.find("payAtCashierDialog"));
    QCOMPARE(fx_.route(), RouteNames::qrcodePay);
    fx_.tap(fx_.find("payAtCashierOk"));
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(fx_.drive(
        [&] {
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return fx_.openDialogs() == 0;
        },
        2000, 50));
    QVERIFY(!fx_.root().cart().order());
    QCOMPARE(fx_.payRequests(), 1);
    QCOMPARE(fx_.orderPosts(), 1);
    QCOMPARE(CheckoutShell::count(fx_.print().requests(), "POST", "/api/print/order/image"), 1);
    QVERIFY(fx_.route() != RouteNames::receipt);
  }

  // A second Enter while the first code is being paid, and a code after the success, pay nothing.
  void oneCodeOnePayment() {
    fx_.qr().setMode(FakeQrProxy::Mode::PendingThenSuccess);
    fx_.scan(kScannedCode);
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return page_->status() == QrcPaymentStatus::Success; }));
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return fx_.route() == RouteNames::receipt; }));
    QCOMPARE(fx_.payRequests(), 1);
    QCOMPARE(fx_.invoicePosts(), 1);
  }

  // Nobody scans: 30 s, then 60 to 0 that a touch puts back, then the start in English, no order.
  void noScanReturnsToTheStart() {
    fx_.root().translations().setLocale(u"zh_CH");
    fx_.root().cart().setSelectedTip(TipSelection{15.0, 1.5, 1});
    fx_.clock().advance(20000);
    fx_.tap(page_);  // a touch in the first 30 s does not lengthen the wait
    fx_.clock().advance(10000);
    QVERIFY(page_->showCountdown());
    QCOMPARE(fx_.text("qrCountdown"), QStringLiteral("60"));
    fx_.clock().advance(25000);
    QCOMPARE(fx_.text("qrCountdown"), QStringLiteral("35"));
    fx_.tap(fx_.find("qrTitle"));
    QCOMPARE(fx_.text("qrCountdown"), QStringLiteral("60"));
    QVERIFY(page_->showCountdown());
    // The help dialog is open when time runs out: it is closed on the way.
    fx_.tap(fx_.find("qrHelpButton"));
    QVERIFY(spinUntil([&] { return fx_.openDialogs() == 1; }));
    fx_.clock().advance(60000);
    QCOMPARE(fx_.route(), RouteNames::qrcodePay);
    fx_.clock().advance(1000);
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(spinUntil([&] { return fx_.openDialogs() == 0; }));
    QVERIFY(!fx_.root().cart().order());
    QCOMPARE(fx_.root().cart().selectedTip().index, -1);
    QCOMPARE(fx_.root().translations().currentLocale(), QStringLiteral("en_US"));
    QCOMPARE(fx_.payRequests(), 0);
    QVERIFY(spinUntil([&] {
      return fx_.allLogText().find("inactivity at: qrcode payment screen") != std::string::npos;
    }));
    // The order filed on opening stays as it was.
    QCOMPARE(fx_.orderPosts(), 1);
    for (const auto& request : fx_.server().requests()) QVERIFY(request.method != "PUT");
  }

  // Once "cancel" was offered, the next scan's dialog offers it as soon as the transaction is
  // known; a try again gives a fresh 30 s wait.
  void tryAgainKeepsTheCancelOffer() {
    fx_.qr().setMode(FakeQrProxy::Mode::PendingThenCancelled);
    fx_.qr().setPendingPolls(10);
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return page_->showCancel(); }, 16000));
    QVERIFY(fx_.drive([&] { return page_->status() == QrcPaymentStatus::Failed; }, 30000));
    fx_.tap(dialogButton("qrTryAgainButton"));
    QVERIFY(spinUntil([&] { return fx_.openDialogs() == 0; }));
    QVERIFY(!page_->showCountdown());
    fx_.qr().setMode(FakeQrProxy::Mode::PendingForever);
    fx_.scan(kScannedCode);
    auto* cancel = dialogButton("qrCancelButton");
    QVERIFY(fx_.drive([&] { return cancel->isVisible(); }, 2000));
  }

  // Back leaves for the tip screen in place of this one; no payment.
  void backToTheTip() {
    fx_.tap(fx_.find("backButton"));
    QVERIFY(spinUntil([&] { return fx_.route() == RouteNames::tipInput; }));
    QVERIFY(spinUntil([&] {
      fx_.navigator()->finishTransition();
      return fx_.navigator()->currentPage()->objectName() != "QRcodePaymentPage";
    }));
    QCOMPARE(fx_.payRequests(), 0);
  }

  // The total shown is the order's.
  void showsTheTotal() { QCOMPARE(fx_.text("totalText"), QStringLiteral("Total: $10.83")); }

  // The scanner's Enter with no code, or with a text no payment code can be, starts nothing;
  // the field is emptied and the next real code pays.
  void strangeCodesStartNothing_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("Enter alone") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("a blank inside") << QStringLiteral("2847 6519036627");
    QTest::newRow("longer than a code") << QString(QrPaymentSession::kMaxCodeLength + 1, '7');
    QTest::newRow("control character") << QStringLiteral("2847\u00016519036627");
    QTest::newRow("not ASCII") << QStringLiteral("２８４７６５１９０３６６２７");
  }
  void strangeCodesStartNothing() {
    QFETCH(QString, code);
    auto* field = fx_.find<QLineEdit>("scannerField");
    QVERIFY(field);
    field->setText(code);
    QTest::keyClick(field, Qt::Key_Return);
    fx_.drive([] { return false; }, 2000);
    QVERIFY(!page_->processingDialog());
    QCOMPARE(fx_.openDialogs(), 0);
    QCOMPARE(fx_.payRequests(), 0);
    QCOMPARE(field->text(), QString());
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return fx_.route() == RouteNames::receipt; }));
    QCOMPARE(fx_.payRequests(), 1);
    QCOMPARE(fx_.invoicePosts(), 1);
  }

  // Paid 65 s after the last touch (the watchdog's time ran out on this screen, which it leaves
  // alone): the receipt choice arms it, so the paid order does not stay in the cart for good.
  void latePaymentArmsTheWatchdog() {
    InactivityWatchdog* watchdog = fx_.shell()->watchdog();
    fx_.tap(fx_.find("qrTitle"));
    QVERIFY(watchdog->isArmed());
    fx_.qr().setPayDelayMs(25000);
    fx_.qr().setPendingPolls(19);
    fx_.qr().setMode(FakeQrProxy::Mode::PendingThenSuccess);
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return fx_.route() == RouteNames::receipt; }, 90000));
    QVERIFY(fx_.settleOn("ReceiptSelectionPage"));
    QCOMPARE(fx_.invoicePosts(), 1);
    QVERIFY(watchdog->isArmed());
    fx_.clock().advance(InactivityWatchdog::kIdleMs + 100);
    QVERIFY(watchdog->isAsking());
    fx_.clock().advance(InactivityWatchdog::kDialogMs + 100);
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(!fx_.root().cart().order());
    QCOMPARE(fx_.invoicePosts(), 1);
  }

 private:
  // A button of the processing dialog on view (a closed one may still be fading out).
  QWidget* dialogButton(const char* name) const {
    QrProcessingDialog* dialog = page_->processingDialog();
    return dialog ? dialog->findChild<QWidget*>(QLatin1String(name)) : nullptr;
  }

  CheckoutShell fx_{170};
  QRcodePaymentPage* page_ = nullptr;
};

QTEST_MAIN(QrPaymentTest)
#include "qr_payment_test.moc"
