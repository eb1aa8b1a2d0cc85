// After a QR payment through the real screens: the receipt choice, the receipt by text or
// e-mail with a member's stored contact, and both completion screens, against the fake local
// server, print server, QR proxy and messaging service on the test clock.

#include "checkout_shell_fixture.h"
#include "pages/text_or_email_page.h"
#include "route/inactivity_watchdog.h"
#include "services/checkout_service.h"
#include "services/translation_service.h"

class ReceiptRoadsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepare(), QString());
    fx_.useCheckoutKiosk();
  }
  void cleanup() {
    // Neither the customer's phone or e-mail nor the payment code in any log line.
    const std::string logs = fx_.allLogText();
    for (const char* secret : {"555-0123", "5550123", "alice.wong", "ann@", "28476519036627"})
      QVERIFY2(logs.find(secret) == std::string::npos, secret);
    fx_.dropShell();
  }

  // "print": the receipt of the booked invoice, and the completion screen at once.
  void printedReceipt_data() {
    QTest::addColumn<bool>("printServerDown");
    QTest::newRow("printed") << false;
    QTest::newRow("print server down") << true;
  }
  void printedReceipt() {
    QFETCH(bool, printServerDown);
    payByQr();
    fx_.print().setFault(FakePrintServer::Route::Invoice,
                         printServerDown ? FakeFault::Drop : FakeFault::None);
    fx_.tap(fx_.find("printTile"));
    QVERIFY(fx_.settleOn("CreditCardPaymentCompletePage"));
    QCOMPARE(fx_.route(), RouteNames::ccPaymentComplete);
    QCOMPARE(fx_.text("orderNumber"), seqNum());
    QCOMPARE(fx_.text("allSetText"), QStringLiteral("You're All Set!"));
    if (!printServerDown) {
      QVERIFY(spinUntil([&] { return !fx_.print().printed().empty(); }));
      QCOMPARE(fx_.print().printed().back().route, FakePrintServer::Route::Invoice);
    }
    QVERIFY(spinUntil([&] {
      return CheckoutShell::count(fx_.print().requests(), "POST", "/api/print/invoice/image") == 1;
    }));
    done();
    QCOMPARE(fx_.messaging().requests().size(), std::size_t(0));
    QCOMPARE(fx_.invoicePosts(), 1);
    QCOMPARE(fx_.orderPosts(), 1);
  }

  // The phone entry: typed on the pad, checked on confirm, sent as shown.
  void textReceipt_data() {
    QTest::addColumn<QString>("keys");  // digits, "<" for backspace
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    QTest::newRow("ten digits") << "4155550123"
                                << "415-555-0123"
                                << "";
    QTest::newRow("an eleventh digit changes nothing") << "41555501239"
                                                       << "415-555-0123"
                                                       << "";
    QTest::newRow("nine digits") << "415555012"
                                 << "415-555-012"
                                 << "Please enter a valid 10-digit phone number";
    QTest::newRow("nothing") << ""
                             << ""
                             << "Please enter your phone number";
    QTest::newRow("backspace keeps the hyphen") << "1234<"
                                                << "123-"
                                                << "Please enter a valid 10-digit phone number";
  }
  void textReceipt() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    payByQr();
    fx_.tap(fx_.find("textTile"));
    QVERIFY(fx_.settleOn("TextOrEmailPage"));
    QCOMPARE(fx_.text("entryHint"), QStringLiteral("Your phone number"));
    for (const QChar key : keys)
      fx_.tap(fx_.find(key == QLatin1Char('<') ? QStringLiteral("padBackspace")
                                               : QStringLiteral("pad_") + key));
    QCOMPARE(fx_.text("entryText"), shown);
    fx_.tap(fx_.find("confirmButton"));
    if (!error.isEmpty()) {
      QCOMPARE(fx_.text("entryError"), error);
      QCOMPARE(fx_.route(), RouteNames::textOrEmail);
      QCOMPARE(fx_.messaging().requests().size(), std::size_t(0));
      return;
    }
    QVERIFY(fx_.settleOn("CreditCardPaymentCompletePage"));
    QVERIFY(spinUntil([&] { return fx_.messaging().requests().size() == 1; }));
    const auto& sent = fx_.messaging().sent().back();
    QCOMPARE(sent.type, QStringLiteral("text"));
    QCOMPARE(sent.to, shown);
    QVERIFY(sent.message.contains("Order# " + seqNum()));
    QVERIFY(sent.message.contains("1x Burger"));
    QVERIFY(sent.message.contains("Total: $ 10.83"));
    QVERIFY(sent.message.contains("Fern Cafe"));
    done();
    QCOMPARE(fx_.print().requests().size(), std::size_t(0));
  }

  // The e-mail entry on the on-screen keyboard.
  void emailReceipt_data() {
    QTest::addColumn<QStringList>("keys");  // key names after "key_"
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    QTest::newRow("address") << QStringList{"a", "n", "n", "@", "e", "x", ".com"} << "ann@ex.com"
                             << "";
    QTest::newRow("shift gives a capital, twice small again")
        << QStringList{"shift", "a", "shift", "n", "n", "@", "e", "x", ".com"} << "Ann@ex.com"
        << "";
    QTest::newRow("space and return enter nothing")
        << QStringList{"a", "space", "return", "n", "n", "@", "e", "x", ".com"} << "ann@ex.com"
        << "";
    QTest::newRow("no domain dot") << QStringList{"a", "n", "n", "@", "e", "x"} << "ann@ex"
                                   << "Please enter a valid e-mail address";
    QTest::newRow("nothing") << QStringList{"backspace"} << ""
                             << "Please enter your e-mail address";
  }
  void emailReceipt() {
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    payByQr();
    fx_.tap(fx_.find("emailTile"));
    QVERIFY(fx_.settleOn("TextOrEmailPage"));
    QCOMPARE(fx_.text("entryHint"), QStringLiteral("Your e-mail address"));
    for (const QString& key : keys) {
      QWidget* button = fx_.find("key_" + key);
      QVERIFY2(button, qPrintable(key));
      fx_.tap(button);
    }
    QCOMPARE(fx_.text("entryText"), shown);
    fx_.tap(fx_.find("confirmButton"));
    if (!error.isEmpty()) {
      QCOMPARE(fx_.text("entryError"), error);
      QCOMPARE(fx_.messaging().requests().size(), std::size_t(0));
      return;
    }
    QVERIFY(fx_.settleOn("CreditCardPaymentCompletePage"));
    QVERIFY(spinUntil([&] { return fx_.messaging().requests().size() == 1; }));
    QCOMPARE(fx_.messaging().sent().back().type, QStringLiteral("email"));
    QCOMPARE(fx_.messaging().sent().back().to, shown);
    QCOMPARE(fx_.messaging().sent().back().subject, QStringLiteral(" Sales receipt"));
    done();
  }

  // A member's stored phone and e-mail show masked; confirm sends the stored value itself, and
  // a key typed replaces it with the customer's own entry.
  void storedContact_data() {
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("masked");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("retype");
    QTest::newRow("phone confirmed") << "textTile"
                                     << "***-***-0123"
                                     << "415-555-0123" << false;
    QTest::newRow("e-mail confirmed") << "emailTile"
                                      << "a***@example.com"
                                      << "alice.wong@example.com" << false;
    QTest::newRow("phone replaced") << "textTile"
                                    << "***-***-0123"
                                    << "212-555-7788" << true;
    QTest::newRow("e-mail replaced") << "emailTile"
                                     << "a***@example.com"
                                     << "bo@ex.com" << true;
  }
  void storedContact() {
    QFETCH(QString, tile);
    QFETCH(QString, masked);
    QFETCH(QString, sent);
    QFETCH(bool, retype);
    payByQr([this] {
      // As the loyalty sign-in leaves the order, the phone written with brackets.
      auto order = fx_.root().cart().order();
      order->customerPhone = "(415) 555-0123";
      order->customerEmail = "alice.wong@example.com";
    });
    fx_.tap(fx_.find(tile));
    QVERIFY(fx_.settleOn("TextOrEmailPage"));
    QCOMPARE(fx_.text("entryText"), masked);
    QVERIFY(!fx_.text("storedNote").isEmpty());
    // "back" and the same choice again start from the stored value once more.
    if (!retype) {
      fx_.tap(fx_.find(tile == "textTile" ? "pad_9" : "key_x"));
      fx_.tap(fx_.navigator()->currentPage()->findChild<QWidget*>("backButton"));
      QVERIFY(fx_.settleOn("ReceiptSelectionPage"));
      fx_.tap(fx_.find(tile));
      QVERIFY(fx_.settleOn("TextOrEmailPage"));
      QCOMPARE(fx_.text("entryText"), masked);
    } else if (tile == "textTile") {
      for (const QChar digit : QStringLiteral("2125557788"))
        fx_.tap(fx_.find(QStringLiteral("pad_") + digit));
      QCOMPARE(fx_.text("entryText"), sent);
    } else {
      for (const char* key : {"b", "o", "@", "e", "x", ".com"})
        fx_.tap(fx_.find(QStringLiteral("key_") + key));
      QCOMPARE(fx_.text("entryText"), sent);
    }
    fx_.tap(fx_.find("confirmButton"));
    QVERIFY(fx_.settleOn("CreditCardPaymentCompletePage"));
    QVERIFY(spinUntil([&] { return fx_.messaging().requests().size() == 1; }));
    QCOMPARE(fx_.messaging().sent().back().to, sent);
    // The screen shows no contact data after it.
    for (QLabel* label : fx_.shell()->findChildren<QLabel*>())
      QVERIFY(!label->isVisible() || !label->text().contains("0123"));
    done();
  }

  // A messaging service that does not answer holds nothing up.
  void messagingDown() {
    payByQr();
    fx_.messaging().setFault(FakeFault::Drop);
    fx_.tap(fx_.find("textTile"));
    QVERIFY(fx_.settleOn("TextOrEmailPage"));
    for (const QChar digit : QStringLiteral("4155550123"))
      fx_.tap(fx_.find(QStringLiteral("pad_") + digit));
    fx_.tap(fx_.find("confirmButton"));
    QVERIFY(fx_.settleOn("CreditCardPaymentCompletePage"));
    QVERIFY(spinUntil([&] { return fx_.messaging().requests().size() == 1; }));
    fx_.messaging().setFault(FakeFault::None);
    done();
  }

  // Payment at the cashier: one order slip as the screen opens, the total and the number.
  void cashCompletion() {
    fx_.makeCheckout();
    fx_.root().translations().setLocale(u"zh_CH");
    QVERIFY(runTask(
        fx_.root().checkout().doCashPayment(CheckoutPayment::of(fx_.root().cart().order()))));
    QVERIFY(fx_.open(RouteNames::cashPaymentComplete, "CashPaymentCompletePage"));
    QCOMPARE(fx_.text("orderNumber"), seqNum());
    QVERIFY(seqNum() != "0");
    QVERIFY(fx_.text("totalText").endsWith("$10.83"));
    QVERIFY(spinUntil([&] {
      return CheckoutShell::count(fx_.print().requests(), "POST", "/api/print/order/image") == 1;
    }));
    // Redraws print nothing more.
    fx_.root().translations().setLocale(u"en_US");
    fx_.root().translations().setLocale(u"zh_CH");
    fx_.shell()->resize(600, 1000);
    QCoreApplication::processEvents();
    done();
    QCOMPARE(CheckoutShell::count(fx_.print().requests(), "POST", "/api/print/order/image"), 1);
    QCOMPARE(fx_.invoicePosts(), 0);
  }

  // Left alone, a completion screen gives way to the watchdog after 60 s and to the start 10 s on.
  void completionLeftAlone() {
    payByQr();
    fx_.tap(fx_.find("printTile"));
    QVERIFY(fx_.settleOn("CreditCardPaymentCompletePage"));
    fx_.clock().advance(60200);
    QVERIFY(fx_.shell()->watchdog()->isAsking());
    fx_.clock().advance(10200);
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(!fx_.root().cart().order());
  }

 private:
  // The number the local server gave the cart's order.
  QString seqNum() const {
    const auto& order = fx_.root().cart().order();
    return order ? QString::fromStdString(order->seqNum.value_or("")) : QString();
  }
  // The QR road to the receipt choice; `before` changes the order before the payment.
  void payByQr(const std::function<void()>& before = {}) {
    fx_.makeCheckout();
    if (before) before();
    QVERIFY(fx_.open(RouteNames::qrcodePay, "QRcodePaymentPage"));
    fx_.scan(kScannedCode);
    QVERIFY(fx_.drive([&] { return fx_.route() == RouteNames::receipt; }));
    QVERIFY(fx_.settleOn("ReceiptSelectionPage"));
    QVERIFY(spinUntil([&] { return fx_.openDialogs() == 0; }));
    // The processing dialog's closing fade, whose barrier takes taps while it lasts.
    fx_.clock().advance(400);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(fx_.text("thankYouText"), QStringLiteral("Thank You!"));
  }
  // "done" on a completion screen: the start in English with an empty cart.
  void done() {
    fx_.root().translations().setLocale(u"zh_CH");
    fx_.tap(fx_.find("doneButton"));
    QCOMPARE(fx_.root().translations().currentLocale(), QStringLiteral("en_US"));
    QVERIFY(!fx_.root().cart().order());
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(fx_.navigator()->depth(), 1);
    QCOMPARE(fx_.openDialogs(), 0);
  }

  CheckoutShell fx_{171};
};

QTEST_MAIN(ReceiptRoadsTest)
#include "receipt_roads_test.moc"
