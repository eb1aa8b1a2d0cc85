// Whole card and cash roads through the real screens from the attract screen, against the fake
// local, payment, print and messaging servers on the test clock: card with signature and each
// receipt kind, a failed card sale tried again, three failures sent to the cashier, payment at
// the cashier with a number and with number 0, and a kiosk with cards switched off.

#include <QLabel>

#include "pages/card_warning_dialog.h"
#include "pages/pay_at_cashier_dialog.h"
#include "pages/tip_input_page.h"
#include "services/translation_service.h"
#include "whole_road_fixture.h"
#include "widgets/tap_area.h"

namespace {

using Mode = FakePaymentServer::Mode;
using OrderType = WholeRoadFixture::OrderType;

// The amount as the kiosk shows money.
QString dollars(double amount) { return QStringLiteral("$%1").arg(amount, 0, 'f', 2); }

}  // namespace

Q_DECLARE_METATYPE(std::vector<FakePaymentServer::Mode>)

class CardCashRoadsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepare(), QString());
    fx_.useRoadKiosk();
  }
  void init() {
    SpUtil::putBool(SettingsKeys::acceptCreditCardPayment, true);
    fx_.resetStore();
    fx_.makeRoad();
  }
  void cleanup() {
    fx_.settle();
    // No card holder's name, phone or e-mail in any log line.
    for (const auto& text : fx_.logTexts())
      for (const char* secret : {"DOE/JANE", "415-555-0123", "4155550123", "ann@ex.com"})
        QVERIFY2(text.find(secret) == std::string::npos, secret);
    fx_.dropShell();
  }

  void cardRoads_data();
  void cardRoads();
  void threeFailuresGoToTheCashier_data();
  void threeFailuresGoToTheCashier();
  void cashierRoads_data();
  void cashierRoads();
  void cashCompletionWithThePrintServerDown();
  void cardsSwitchedOff_data();
  void cardsSwitchedOff();

 private:
  CartProvider& cart() const { return fx_.root().cart(); }
  double total() const { return cart().order() ? cart().order()->totalAmt.value_or(0) : 0; }
  double tip() const { return cart().order() ? cart().order()->tipsAmt.value_or(0) : 0; }
  QString seqNum() const {
    return cart().order() ? QString::fromStdString(cart().order()->seqNum.value_or("")) : QString();
  }
  // The review's and the total bar's totals are the cart's.
  void checkTotalShown() {
    QVERIFY(total() > 0);
    QCOMPARE(fx_.totalBarText(), "Total: " + dollars(total()));
  }
  // The walk to the payment method screen, the totals checked on the review and there.
  void walkToPaymentMethod(OrderType type) {
    fx_.toPaymentMethod(type, true, [&] {
      QCOMPARE(int(cart().cartLines().size()), 2);
      QCOMPARE(cart().order()->orderTypeID, type == OrderType::EatIn ? 5 : 3);
      auto* review = qobject_cast<ViewOrderPage*>(fx_.navigator()->currentPage());
      QVERIFY(review);
      QCOMPARE(review->totalText(), dollars(total()));
    });
    if (QTest::currentTestFailed()) return;
    checkTotalShown();
    QCOMPARE(fx_.orderCreations(), 0);  // nothing filed before a way to pay is chosen
  }
  // Card tile, the tip preset of that index or no tip (-1), the processing screen. The order's
  // total takes the tip in, and the tip screen's total bar with it.
  void toCardProcessing(int tipPreset = -1) {
    fx_.tapNamed("creditCardTile");
    QVERIFY(fx_.onPage("TipInputPage"));
    checkTotalShown();
    auto* tip = qobject_cast<TipInputPage*>(fx_.navigator()->currentPage());
    QVERIFY(tip);
    if (tipPreset < 0) {
      fx_.tapNamed("noTipButton");
      QCOMPARE(cart().order()->tipsAmt.value_or(-1), 0.0);
    } else {
      QVERIFY(int(tip->presetTiles().size()) > tipPreset);
      fx_.tap(tip->presetTiles()[tipPreset]);
      QVERIFY(cart().order()->tipsAmt.value_or(0) > 0);
    }
    checkTotalShown();
    fx_.tapNamed("confirmButton");
    QVERIFY(fx_.onPage("CreditCardProcessingPage"));
  }
  // The warning of a failed sale, closed; then "try again".
  void acknowledgeFailure(const QString& messageKey) {
    QVERIFY(fx_.until([&] { return fx_.topDialog<CardWarningDialog>() != nullptr; }));
    QCOMPARE(fx_.topDialog<CardWarningDialog>()->message(),
             fx_.root().translations().translate(messageKey));
    fx_.tapNamed("cardWarningOk");
    QVERIFY(fx_.until([&] { return fx_.openDialogs() == 0; }));
    fx_.tapNamed("tryAgainButton");
  }
  // The pay-at-cashier dialog with that number, the order slip printed while it shows, and OK.
  void payAtCashier(const QString& number) {
    QVERIFY(fx_.until([&] { return fx_.topDialog<PayAtCashierDialog>() != nullptr; }));
    QCOMPARE(fx_.named<QLabel>("payAtCashierNumber")->text(), "# " + number);
    QCOMPARE(fx_.text("payAtCashierTitle"), QStringLiteral("Payment Failed"));
    QCOMPARE(fx_.text("payAtCashierInstruction"),
             QStringLiteral("Please take your order slip and pay at the cashier with this order "
                            "number."));
    QVERIFY(fx_.until([&] { return fx_.slipsPrinted() == 1; }));
    fx_.tapNamed("payAtCashierOk");
    fx_.expectStartWithNothingOpen();
    QCOMPARE(fx_.slipsPrinted(), 1);
  }
  // "done" on a completion screen.
  void done() {
    fx_.tapNamed("doneButton");
    fx_.expectStartWithNothingOpen();
    QCOMPARE(fx_.navigator()->depth(), 1);
  }

  WholeRoadFixture fx_{180};
};

void CardCashRoadsTest::cardRoads_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<std::vector<Mode>>("modes");  // one per sale
  QTest::addColumn<QString>("warningKey");       // of the first sale's failure
  QTest::addColumn<QString>("receipt");          // print, text, email
  QTest::addColumn<QStringList>("keys");         // typed on the receipt screen
  QTest::addColumn<QString>("sentTo");
  QTest::addColumn<int>("tipPreset");  // -1: no tip
  QTest::newRow("approved, printed receipt")
      << int(OrderType::TakeOut) << std::vector<Mode>{Mode::Approve} << QString() << "print"
      << QStringList() << QString() << -1;
  QTest::newRow("approved with a tip, printed receipt")
      << int(OrderType::EatIn) << std::vector<Mode>{Mode::Approve} << QString() << "print"
      << QStringList() << QString() << 1;
  QTest::newRow("approved, eat-in, text receipt")
      << int(OrderType::EatIn) << std::vector<Mode>{Mode::Approve} << QString() << "text"
      << QStringList{"pad_4", "pad_1", "pad_5", "pad_5", "pad_5",
                     "pad_5", "pad_0", "pad_1", "pad_2", "pad_3"}
      << "415-555-0123" << -1;
  QTest::newRow("approved, e-mail receipt")
      << int(OrderType::TakeOut) << std::vector<Mode>{Mode::Approve} << QString() << "email"
      << QStringList{"key_a", "key_n", "key_n", "key_@", "key_e", "key_x", "key_.com"}
      << "ann@ex.com" << 0;
  QTest::newRow("declined, tried again")
      << int(OrderType::TakeOut) << std::vector<Mode>{Mode::Decline, Mode::Approve}
      << "ccProcessing.somthingWrong"
      << "print" << QStringList() << QString() << -1;
  QTest::newRow("unreachable terminal, tried again")
      << int(OrderType::EatIn) << std::vector<Mode>{Mode::Unreachable, Mode::Approve}
      << "ccProcessing.cantReach"
      << "print" << QStringList() << QString() << -1;
  QTest::newRow("payment server silent, tried again")
      << int(OrderType::TakeOut) << std::vector<Mode>{Mode::Drop, Mode::Approve}
      << "ccProcessing.somthingWrong"
      << "text" << QStringList{"pad_2", "pad_1", "pad_2", "pad_5", "pad_5",
                               "pad_5", "pad_7", "pad_7", "pad_8", "pad_8"}
      << "212-555-7788" << 2;
}
void CardCashRoadsTest::cardRoads() {
  QFETCH(int, orderType);
  QFETCH(std::vector<Mode>, modes);
  QFETCH(QString, warningKey);
  QFETCH(QString, receipt);
  QFETCH(QStringList, keys);
  QFETCH(QString, sentTo);
  QFETCH(int, tipPreset);
  fx_.payment().setModes(modes);
  walkToPaymentMethod(OrderType(orderType));
  if (QTest::currentTestFailed()) return;
  const double due = total();
  toCardProcessing(tipPreset);
  if (QTest::currentTestFailed()) return;
  const double tipped = tip();
  if (!warningKey.isEmpty()) acknowledgeFailure(warningKey);
  QVERIFY(fx_.onPage("CreditCardSignaturePage"));
  QCOMPARE(fx_.cardSales(), int(modes.size()));
  QCOMPARE(fx_.payment().sales().back().request["amount"].get<double>(), due);
  QCOMPARE(fx_.payment().sales().back().request["tip"].get<double>(), tipped);
  fx_.sign();
  fx_.tapNamed("confirmPayButton");
  QVERIFY(fx_.onPage("ReceiptSelectionPage"));
  QCOMPARE(fx_.text("thankYouText"), QStringLiteral("Thank You!"));
  QVERIFY(fx_.until([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return fx_.openDialogs() == 0;
  }));
  // The processing dialog's closing fade, whose barrier takes taps while it lasts.
  fx_.clock().advance(400);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  fx_.tapNamed(receipt + "Tile");
  if (receipt != "print") {
    QVERIFY(fx_.onPage("TextOrEmailPage"));
    for (const QString& key : keys) fx_.tapNamed(key);
    QCOMPARE(fx_.text("entryText"), sentTo);
    fx_.tapNamed("confirmButton");
  }
  QVERIFY(fx_.onPage("CreditCardPaymentCompletePage"));
  QCOMPARE(fx_.text("allSetText"), QStringLiteral("You're All Set!"));
  const QString number = seqNum();
  QVERIFY(!number.isEmpty() && number != "0");
  QCOMPARE(fx_.text("orderNumber"), number);
  if (receipt == "print") {
    QVERIFY(fx_.until([&] { return fx_.receiptsPrinted() == 1; }));
  } else {
    QVERIFY(fx_.until([&] { return fx_.messagesSent() == 1; }));
    const auto& sent = fx_.messaging().sent().back();
    QCOMPARE(sent.type, receipt);
    QCOMPARE(sent.to, sentTo);
    if (receipt == "text") {
      QVERIFY(sent.message.contains("Order# " + number));
      QVERIFY2(sent.message.contains("Total: $ " + dollars(total()).mid(1)),
               qPrintable(sent.message));
    }
  }
  done();
  if (QTest::currentTestFailed()) return;

  QStringList routes{RouteNames::start, RouteNames::home};
  routes << RouteNames::menu << RouteNames::option << RouteNames::viewOrder
         << RouteNames::paymentMethod << RouteNames::tipInput << RouteNames::ccProcessing
         << RouteNames::ccSignature << RouteNames::receipt;
  if (receipt != "print") routes << RouteNames::textOrEmail;
  routes << RouteNames::ccPaymentComplete << RouteNames::start;
  QCOMPARE(fx_.routesPassed(), routes);
  // One order filed, updated on each try after the first; one invoice; one sale approved.
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.anyOrderUpdates(), int(modes.size()) - 1);
  QCOMPARE(fx_.invoicePosts(), 1);
  QCOMPARE(fx_.cardSales(), int(modes.size()));
  QCOMPARE(fx_.receiptsPrinted(), receipt == "print" ? 1 : 0);
  QCOMPARE(fx_.slipsPrinted(), 0);
  QCOMPARE(fx_.messagesSent(), receipt == "print" ? 0 : 1);
  // The booked invoice carries what the customer saw and paid.
  const Json& booked = fx_.server().invoices().back()["order"];
  QCOMPARE(booked["totalAmt"].get<double>(), due + tipped);
  QCOMPARE(booked["tipsAmt"].get<double>(), tipped);
  QCOMPARE(booked["paidAmt"].get<double>(), due + tipped);
  QCOMPARE(QString::fromStdString(booked["seqNum"].get<std::string>()), number);
}

void CardCashRoadsTest::threeFailuresGoToTheCashier_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("warningKey");
  QTest::newRow("declined") << int(Mode::Decline) << "ccProcessing.somthingWrong";
  QTest::newRow("unreachable terminal") << int(Mode::Unreachable) << "ccProcessing.cantReach";
}
void CardCashRoadsTest::threeFailuresGoToTheCashier() {
  QFETCH(int, mode);
  QFETCH(QString, warningKey);
  fx_.payment().setMode(Mode(mode));
  walkToPaymentMethod(OrderType::TakeOut);
  if (QTest::currentTestFailed()) return;
  toCardProcessing();
  for (int failure = 1; failure <= 2 && !QTest::currentTestFailed(); ++failure)
    acknowledgeFailure(warningKey);
  QVERIFY(fx_.until([&] { return fx_.topDialog<PayAtCashierDialog>() != nullptr; }));
  const QString number = seqNum();
  QVERIFY(!number.isEmpty() && number != "0");
  payAtCashier(number);
  if (QTest::currentTestFailed()) return;
  QCOMPARE(fx_.routesPassed(),
           (QStringList{RouteNames::start, RouteNames::home, RouteNames::menu, RouteNames::option,
                        RouteNames::viewOrder, RouteNames::paymentMethod, RouteNames::tipInput,
                        RouteNames::ccProcessing, RouteNames::start}));
  QCOMPARE(fx_.cardSales(), 3);
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.anyOrderUpdates(), 2);
  QCOMPARE(fx_.invoicePosts(), 0);
  QCOMPARE(fx_.receiptsPrinted(), 0);
  QVERIFY(fx_.until([&] {
    return fx_.logCount("Credit card payment failed change to cash payment automatically") == 1;
  }));
}

void CardCashRoadsTest::cashierRoads_data() {
  QTest::addColumn<bool>("refused");
  QTest::addColumn<bool>("cardFirst");  // a declined card sale, then back to the methods
  QTest::newRow("number given") << false << false;
  QTest::newRow("number 0") << true << false;
  QTest::newRow("after a declined card sale") << false << true;
}
void CardCashRoadsTest::cashierRoads() {
  QFETCH(bool, refused);
  QFETCH(bool, cardFirst);
  fx_.server().setRefuseOrders(refused);
  walkToPaymentMethod(OrderType::EatIn);
  if (QTest::currentTestFailed()) return;
  const double due = total();
  if (cardFirst) {
    fx_.payment().setMode(Mode::Decline);
    toCardProcessing();
    QVERIFY(fx_.until([&] { return fx_.topDialog<CardWarningDialog>() != nullptr; }));
    fx_.tapNamed("cardWarningOk");
    QVERIFY(fx_.until([&] { return fx_.openDialogs() == 0; }));
    QVERIFY(seqNum() != "0");  // filed with the card sale
    fx_.tapNamed("backButton");
    QVERIFY(fx_.onPage("TipInputPage"));
    fx_.tapNamed("backButton");
    QVERIFY(fx_.onPage("PaymentMethodPage"));
    checkTotalShown();
  }
  fx_.tapNamed("cashTile");
  if (refused) {
    payAtCashier("0");
  } else {
    QVERIFY(fx_.onPage("CashPaymentCompletePage"));
    const QString number = seqNum();
    QVERIFY(!number.isEmpty() && number != "0");
    QCOMPARE(fx_.text("orderNumber"), number);
    QVERIFY(fx_.text("totalText").endsWith(dollars(due)));
    QVERIFY(fx_.until([&] { return fx_.slipsPrinted() == 1; }));
    done();
  }
  if (QTest::currentTestFailed()) return;
  QStringList routes{RouteNames::start,  RouteNames::home,      RouteNames::menu,
                     RouteNames::option, RouteNames::viewOrder, RouteNames::paymentMethod};
  if (cardFirst)
    routes << RouteNames::tipInput << RouteNames::ccProcessing << RouteNames::tipInput
           << RouteNames::paymentMethod;
  if (!refused) routes << RouteNames::cashPaymentComplete;
  routes << RouteNames::start;
  QCOMPARE(fx_.routesPassed(), routes);
  // Filed once; the cash payment of a filed order updates it.
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.anyOrderUpdates(), cardFirst ? 1 : 0);
  QCOMPARE(fx_.invoicePosts(), 0);
  QCOMPARE(fx_.cardSales(), cardFirst ? 1 : 0);
  QCOMPARE(fx_.slipsPrinted(), 1);
  QCOMPARE(fx_.receiptsPrinted(), 0);
}

void CardCashRoadsTest::cashCompletionWithThePrintServerDown() {
  QVERIFY(fx_.print().server().setDown(true));
  walkToPaymentMethod(OrderType::TakeOut);
  if (QTest::currentTestFailed()) return;
  const double due = total();
  fx_.tapNamed("cashTile");
  // The slip does not come out; the screen shows the number and the total all the same.
  QVERIFY(fx_.onPage("CashPaymentCompletePage"));
  const QString number = seqNum();
  QVERIFY(!number.isEmpty() && number != "0");
  QCOMPARE(fx_.text("orderNumber"), number);
  QVERIFY(fx_.text("totalText").endsWith(dollars(due)));
  fx_.settle();
  QCOMPARE(fx_.slipsPrinted(), 0);
  QCOMPARE(fx_.openDialogs(), 0);
  done();
  if (QTest::currentTestFailed()) return;
  QCOMPARE(fx_.routesPassed().back(), RouteNames::start);
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.invoicePosts(), 0);
  QVERIFY(fx_.print().server().setDown(false));
}

void CardCashRoadsTest::cardsSwitchedOff_data() {
  QTest::addColumn<QString>("server");  // how the local server takes the cash order
  QTest::newRow("filed") << "filed";
  QTest::newRow("refused") << "refused";
  QTest::newRow("failing") << "failing";
}
void CardCashRoadsTest::cardsSwitchedOff() {
  QFETCH(QString, server);
  SpUtil::putBool(SettingsKeys::acceptCreditCardPayment, false);
  if (server == "refused") fx_.server().setRefuseOrders(true);
  if (server == "failing")
    fx_.server().setFault(FakeLocalServer::Route::CreateOrder, FakeFault::ServerError);
  fx_.toMenu(OrderType::TakeOut);
  if (QTest::currentTestFailed()) return;
  fx_.addPlainItem(WholeRoadFixture::kPlainItem);
  fx_.toReview();
  if (QTest::currentTestFailed()) return;
  const double due = total();
  fx_.checkOut();
  if (server == "filed") {
    QVERIFY(fx_.onPage("CashPaymentCompletePage"));
    QVERIFY(fx_.text("totalText").endsWith(dollars(due)));
    QCOMPARE(fx_.text("orderNumber"), seqNum());
    QVERIFY(fx_.until([&] { return fx_.slipsPrinted() == 1; }));
    done();
  } else {
    payAtCashier("0");
  }
  if (QTest::currentTestFailed()) return;
  QStringList routes{RouteNames::start, RouteNames::home, RouteNames::menu, RouteNames::viewOrder};
  if (server == "filed") routes << RouteNames::cashPaymentComplete;
  routes << RouteNames::start;
  QCOMPARE(fx_.routesPassed(), routes);
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.invoicePosts(), 0);
  QCOMPARE(fx_.cardSales(), 0);
  QCOMPARE(fx_.slipsPrinted(), 1);
}

QTEST_MAIN(CardCashRoadsTest)
#include "card_cash_roads_test.moc"
