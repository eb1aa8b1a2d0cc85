// The checkout screens end to end through the real screens on the offscreen platform, against
// the fake local, print and payment servers, on the test clock: payment method, tip, card
// processing, signature and the pay-at-cashier dialog, with the inactivity watchdog.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>

#include "fakes/fake_payment_server.h"
#include "fakes/fake_print_server.h"
#include "model/left_menu_store.h"
#include "model/order_entity.h"
#include "order_test_store.h"
#include "pages/card_warning_dialog.h"
#include "pages/credit_card_processing_page.h"
#include "pages/credit_card_signature_page.h"
#include "pages/customer_name_dialog.h"
#include "pages/pay_at_cashier_dialog.h"
#include "pages/payment_method_page.h"
#include "pages/tip_input_page.h"
#include "route/inactivity_watchdog.h"
#include "services/card_sale.h"
#include "services/checkout_service.h"
#include "services/settings_provider.h"
#include "services/unbooked_journal.h"
#include "touch_keyboard_log.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"
#include "ui/toast_service.h"
#include "whole_road_fixture.h"
#include "widgets/signature_pad.h"
#include "widgets/tap_area.h"

namespace {

constexpr int kHost = 160;
using Mode = FakePaymentServer::Mode;

// Every value of a key anywhere in a JSON value.
void collect(const Json& value, const std::string& key, std::vector<Json>& out) {
  if (value.is_object()) {
    for (const auto& [k, v] : value.items()) {
      if (k == key) out.push_back(v);
      collect(v, key, out);
    }
  } else if (value.is_array()) {
    for (const auto& v : value) collect(v, key, out);
  }
}

QCoro::Task<bool> finished(QCoro::Task<> task) {
  co_await std::move(task);
  co_return true;
}

}  // namespace

class CheckoutScreensTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepareSetUpKiosk(), QString());
    fx_.options().keyboardPanel = &keyboard_;
    SpUtil::putString("printerId", "printer-1");
    SpUtil::putString("ccTerminalType", "pax");
    SpUtil::putString("TerminalIp", "127.0.0.99");
    SpUtil::putString("terminalModel", "a920");
    SpUtil::putBool("CreditCardTestingMode", false);
  }
  void init() {
    fx_.resetStore();
    fx_.makeRoad(QSize(540, 960));
    invoicesBefore_ = fx_.server().invoices().size();
    salesBefore_ = fx_.payment().sales().size();
  }
  void cleanup() {
    checkLogs();
    fx_.dropShell();
  }

  void cardWithSignature();
  void cardDeclinedThenRetried_data();
  void cardDeclinedThenRetried();
  void cardWarningClosesByATapBesideIt();
  void threeFailuresGoToTheCashier();
  void cashierNumberGiven();
  void cashierNumberZero();
  void cashTappedTwiceFilesOnce();
  void tipScreenRoads();
  void cardsOnlyBackGoesToTheReview();
  void methodGridFollowsTheSettings_data();
  void methodGridFollowsTheSettings();
  void emptyPadBooksNothing();
  void nameDialogAsksAndWrites();
  void nameFieldTakesPlainText_data();
  void nameFieldTakesPlainText();
  void noNameDialogWhenTheStoreAsksNone();
  void walkingAwayOnTheSignatureBooksOnce();
  void watchdogJoinsABookingInFlight();
  void watchdogClosesTheNameDialog();
  void refusedBookingIsNotPostedAgain();
  void lateApprovalIsLoggedForStaff_data();
  void lateApprovalIsLoggedForStaff();
  void newOrderQuestionOverAnApproval_data();
  void newOrderQuestionOverAnApproval();
  void slowSaleArmsTheWatchdog();

 private:
  CartProvider& cart() { return fx_.root().cart(); }

  // The attract screen (it loads the store settings), then a priced order in the cart and the
  // payment method screen opened on top.
  void openPaymentMethod() {
    QVERIFY(fx_.startOnAttractScreen());
    // The tip presets come with the menu download, which is not on this road.
    auto tips = std::make_shared<LeftMenuDataTipsSetting>();
    tips->fromJson(fx_.store()["tipsSetting"]);
    fx_.root().settings().setTipsSetting(tips);
    cart().setTaxes(std::vector<std::shared_ptr<LeftmanuDataTaxes>>{storeTax(1, 8.3, false)});
    cart().setPromotions({});
    cart().initOrder(3);
    cart().addItem(menuItemOf({.id = 101, .price = 10.0, .taxIds = {1}, .name = "Burger"}));
    fx_.navigator()->push(RouteNames::paymentMethod);
    QVERIFY(fx_.settleOn("PaymentMethodPage"));
  }
  // Through the tip screen (no tip) to the card processing screen and its first result.
  void toCardProcessing() {
    fx_.tapNamed("creditCardTile");
    QVERIFY(fx_.onPage("TipInputPage"));
    fx_.tapNamed("confirmButton");
    QVERIFY(fx_.onPage("CreditCardProcessingPage"));
  }
  // A card sale whose card carries no usable name, signed and confirmed.
  void signWithoutANameOnTheCard() {
    fx_.payment().setNameOnCard("VALUED CARDHOLDER");
    openPaymentMethod();
    toCardProcessing();
    QVERIFY(fx_.onPage("CreditCardSignaturePage"));
    QVERIFY(cart().order()->customerName.value_or("").empty());
    fx_.sign();
    fx_.tapNamed("confirmPayButton");
  }
  // No log line holds a signature or a card number beyond its last four digits.
  void checkLogs() {
    fx_.settle();
    static const QRegularExpression unmasked(QStringLiteral("\\*{4,}\\d{5,}|\\d{5,}\\*"));
    for (const auto& text : fx_.logTexts()) {
      const QString line = QString::fromStdString(text);
      QVERIFY2(!line.contains(QStringLiteral("iVBORw0KGgo")), qPrintable(line.left(200)));
      QVERIFY2(!line.contains(QStringLiteral("\"signature\"")), qPrintable(line.left(200)));
      QVERIFY2(!unmasked.match(line).hasMatch(), qPrintable(line.left(200)));
      QVERIFY2(!line.contains(QStringLiteral("DOE/JANE")), qPrintable(line.left(200)));
    }
  }

  TouchKeyboardLog keyboard_;
  WholeRoadFixture fx_{kHost};
  std::size_t invoicesBefore_ = 0, salesBefore_ = 0;
};

void CheckoutScreensTest::cardWithSignature() {
  openPaymentMethod();
  auto* method = qobject_cast<PaymentMethodPage*>(fx_.navigator()->currentPage());
  QCOMPARE(fx_.named("topTotalView")->accessibleName(), QString("Total: $10.83"));
  Q_UNUSED(method);
  fx_.tapNamed("creditCardTile");
  QVERIFY(fx_.onPage("TipInputPage"));
  // Subtotal 10.00 is below the threshold: four fixed presets; $2.00 chosen.
  auto* tip = qobject_cast<TipInputPage*>(fx_.navigator()->currentPage());
  QCOMPARE(tip->paymentType(), TipInputPage::kCreditCard);
  QCOMPARE(int(tip->presetTiles().size()), 4);
  fx_.tap(tip->presetTiles()[1]);
  QCOMPARE(cart().order()->tipsAmt.value_or(0), 2.0);
  QCOMPARE(cart().selectedTip().index, std::int64_t(1));
  QCOMPARE(fx_.named<QLabel>("tipAmountText")->text(), QString("Tip: $2.00"));
  QVERIFY(fx_.named("topTotalView")->accessibleName().endsWith("$12.83"));
  fx_.tapNamed("confirmButton");
  QVERIFY(fx_.onPage("CreditCardProcessingPage"));
  QVERIFY2(fx_.onPage("CreditCardSignaturePage"), qPrintable(fx_.whereNow()));
  QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::ccSignature);
  QCOMPARE(int(fx_.payment().sales().size() - salesBefore_), 1);
  QCOMPARE(fx_.payment().sales().back().request["tip"].get<double>(), 2.0);
  // The name came with the card: no name dialog.
  QCOMPARE(cart().order()->customerName.value_or(""), std::string("DOE/JANE"));

  fx_.sign();
  fx_.tapNamed("confirmPayButton");
  fx_.tap(fx_.named("progressRing"));  // a second tap finds the ring
  QVERIFY(fx_.until([&] { return fx_.navigator()->currentRouteName() == RouteNames::receipt; }));
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.invoicePosts(), 1);
  QCOMPARE(fx_.dialogs()->count(), 0);
  // The signature is a transparent PNG in Base64.
  std::vector<Json> signatures;
  collect(fx_.server().invoices().back(), "signature", signatures);
  QCOMPARE(int(signatures.size()), 1);
  const QByteArray png =
      QByteArray::fromBase64(QByteArray::fromStdString(signatures[0].get<std::string>()));
  QImage image;
  QVERIFY(image.loadFromData(png, "PNG"));
  QVERIFY(image.hasAlphaChannel());
  QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
  QCOMPARE(cart().selectedTip().index, std::int64_t(-1));
}

// The first attempt fails as the row says, the second is approved. Staff are told to check the
// terminal only for a sale that went out and whose outcome nobody knows.
void CheckoutScreensTest::cardDeclinedThenRetried_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<FakeConnectFault>("connectFault");  // of the payment server, first attempt
  QTest::addColumn<QString>("messageKey");
  QTest::addColumn<bool>("unknownOutcome");  // a staff line to check the terminal
  const auto none = FakeConnectFault::None;
  QTest::newRow("declined") << int(Mode::Decline) << none << "ccProcessing.somthingWrong" << false;
  QTest::newRow("unreachable terminal")
      << int(Mode::Unreachable) << none << "ccProcessing.cantReach" << false;
  QTest::newRow("cancelled on the terminal")
      << int(Mode::Cancel) << none << "ccProcessing.ccCancelled" << false;
  QTest::newRow("payment server error")
      << int(Mode::ServerError) << none << "ccProcessing.somthingWrong" << true;
  QTest::newRow("payment server refusing connections")
      << int(Mode::Approve) << FakeConnectFault::Refused << "ccProcessing.somthingWrong" << false;
  QTest::newRow("payment server's host not found")
      << int(Mode::Approve) << FakeConnectFault::HostNotFound << "ccProcessing.somthingWrong"
      << false;
}
void CheckoutScreensTest::cardDeclinedThenRetried() {
  QFETCH(int, mode);
  QFETCH(FakeConnectFault, connectFault);
  QFETCH(QString, messageKey);
  QFETCH(bool, unknownOutcome);
  fx_.payment().setModes({Mode(mode), Mode::Approve});
  fx_.payment().server().setConnectFault(connectFault);
  const auto reachable =
      qScopeGuard([&] { fx_.payment().server().setConnectFault(FakeConnectFault::None); });
  openPaymentMethod();
  toCardProcessing();
  auto* page = qobject_cast<CreditCardProcessingPage*>(fx_.navigator()->currentPage());
  QVERIFY(fx_.until([&] { return fx_.topDialog<CardWarningDialog>() != nullptr; }));
  QCOMPARE(fx_.topDialog<CardWarningDialog>()->message(),
           fx_.root().translations().translate(messageKey));
  QCOMPARE(page->failCount(), 1);
  QVERIFY(!page->isProcessing());
  QVERIFY(fx_.dialogs()->hasKeyedDialog());
  fx_.settle();
  QCOMPARE(fx_.logCount(UnbookedJournal::unknownOutcomePrefix), int(unknownOutcome));
  fx_.payment().server().setConnectFault(FakeConnectFault::None);
  fx_.tapNamed("cardWarningOk");
  QVERIFY(fx_.until([&] { return fx_.dialogs()->count() == 0; }));
  fx_.tapNamed("tryAgainButton");
  QVERIFY(fx_.onPage("CreditCardSignaturePage"));
  const int reached = connectFault == FakeConnectFault::None ? 2 : 1;
  QCOMPARE(int(fx_.payment().sales().size() - salesBefore_), reached);
  // Created on the first attempt, updated on the second.
  QCOMPARE(fx_.orderCreations(), 1);
  QCOMPARE(fx_.orderUpdates(), 1);
  fx_.sign();
  fx_.tapNamed("confirmPayButton");
  QVERIFY(fx_.until([&] { return fx_.navigator()->currentRouteName() == RouteNames::receipt; }));
  QCOMPARE(fx_.invoicePosts(), 1);
  QCOMPARE(fx_.dialogs()->count(), 0);
}

void CheckoutScreensTest::cardWarningClosesByATapBesideIt() {
  fx_.payment().setModes({Mode::Decline, Mode::Approve});
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(fx_.until([&] { return fx_.topDialog<CardWarningDialog>() != nullptr; }));
  auto* warning = fx_.topDialog<CardWarningDialog>();
  fx_.clock().advance(500);  // the drop-in ended
  // A tap on the box but beside "ok" keeps it; a tap beside the box closes it.
  fx_.tap(fx_.named("cardWarningMessage"));
  fx_.clock().advance(500);
  QCOMPARE(fx_.topDialog<CardWarningDialog>(), warning);
  fx_.tap(warning, QPoint(warning->box()->geometry().left() / 2, warning->height() / 2));
  QVERIFY(fx_.until([&] { return fx_.dialogs()->count() == 0; }));
  fx_.tapNamed("tryAgainButton");
  QVERIFY(fx_.onPage("CreditCardSignaturePage"));
  QCOMPARE(int(fx_.payment().sales().size() - salesBefore_), 2);
}

void CheckoutScreensTest::threeFailuresGoToTheCashier() {
  fx_.payment().setMode(Mode::Decline);
  openPaymentMethod();
  toCardProcessing();
  for (int warning = 1; warning <= 2; ++warning) {
    QVERIFY(fx_.until([&] { return fx_.topDialog<CardWarningDialog>() != nullptr; }));
    fx_.tapNamed("cardWarningOk");
    QVERIFY(fx_.until([&] { return fx_.dialogs()->count() == 0; }));
    fx_.tapNamed("tryAgainButton");
  }
  QVERIFY(fx_.until([&] { return fx_.topDialog<PayAtCashierDialog>() != nullptr; }));
  auto* page = qobject_cast<CreditCardProcessingPage*>(fx_.navigator()->currentPage());
  QCOMPARE(page->failCount(), 5);
  QCOMPARE(int(fx_.payment().sales().size() - salesBefore_), 3);
  QVERIFY(fx_.named<QLabel>("payAtCashierNumber")->text().startsWith("# 10"));
  QVERIFY(fx_.until([&] { return fx_.slipsPrinted() == 1; }));
  QVERIFY(fx_.until([&] {
    return fx_.logCount("Credit card payment failed change to cash payment automatically") == 1;
  }));
  // Exempt from the watchdog: the dialog waits however long it takes.
  fx_.clock().advance(InactivityWatchdog::kIdleMs + InactivityWatchdog::kDialogMs + 1000);
  QVERIFY(fx_.topDialog<PayAtCashierDialog>());
  fx_.tapNamed("payAtCashierOk");
  fx_.expectStartWithNothingOpen();
  QCOMPARE(fx_.navigator()->depth(), 1);
  QCOMPARE(fx_.slipsPrinted(), 1);
  QCOMPARE(fx_.invoicePosts(), 0);
  QCOMPARE(fx_.orderCreations(), 1);
}

void CheckoutScreensTest::cashierNumberGiven() {
  openPaymentMethod();
  fx_.tapNamed("cashTile");
  QVERIFY(fx_.until(
      [&] { return fx_.navigator()->currentRouteName() == RouteNames::cashPaymentComplete; }));
  QCOMPARE(fx_.orderCreations(), 1);
  QVERIFY(cart().order()->seqNum.value_or("0") != "0");
  QCOMPARE(fx_.dialogs()->count(), 0);
  QCOMPARE(fx_.invoicePosts(), 0);
}

void CheckoutScreensTest::cashierNumberZero() {
  fx_.server().setRefuseOrders(true);
  openPaymentMethod();
  fx_.tapNamed("cashTile");
  QVERIFY(fx_.until([&] { return fx_.topDialog<PayAtCashierDialog>() != nullptr; }));
  QCOMPARE(fx_.named<QLabel>("payAtCashierNumber")->text(), QString("# 0"));
  QVERIFY(fx_.until([&] { return fx_.slipsPrinted() == 1; }));
  // A tap beside the dialog leaves it open; OK tapped twice clears once.
  fx_.tap(fx_.shell(), QPoint(3, 3));
  QVERIFY(fx_.topDialog<PayAtCashierDialog>());
  fx_.tapNamed("payAtCashierOk");
  if (QWidget* ok = fx_.find("payAtCashierOk")) fx_.tap(ok);
  fx_.expectStartWithNothingOpen();
  QCOMPARE(fx_.slipsPrinted(), 1);
  QCOMPARE(fx_.orderCreations(), 1);
}

void CheckoutScreensTest::cashTappedTwiceFilesOnce() {
  openPaymentMethod();
  auto* page = qobject_cast<PaymentMethodPage*>(fx_.navigator()->currentPage());
  fx_.tapNamed("cashTile");
  QVERIFY(page->isCashPaymentRunning());
  fx_.tapNamed("cashTile");
  fx_.tapNamed("creditCardTile");  // no moving on while the order is being filed
  QVERIFY(fx_.until(
      [&] { return fx_.navigator()->currentRouteName() == RouteNames::cashPaymentComplete; }));
  fx_.settle();
  QCOMPARE(fx_.orderCreations(), 1);
}

void CheckoutScreensTest::tipScreenRoads() {
  openPaymentMethod();
  fx_.tapNamed("qrTile2");
  QVERIFY(fx_.onPage("TipInputPage"));
  auto* tip = qobject_cast<TipInputPage*>(fx_.navigator()->currentPage());
  QCOMPARE(tip->paymentType(), TipInputPage::kQrCode);
  fx_.tap(tip->presetTiles()[2]);
  QCOMPARE(cart().selectedTip().index, std::int64_t(2));
  // Typing a tip: the preset's highlight goes, the order takes the typed amount.
  for (const char* key :
       {"numberKey_1", "numberKey_2", "numberKey_3", "numberKey_4", "numberKey_5"})
    fx_.tapNamed(key);
  QCOMPARE(tip->fieldText(), QString("$ 123.45"));
  QCOMPARE(cart().order()->tipsAmt.value_or(0), 123.45);
  QCOMPARE(cart().selectedTip().index, std::int64_t(-1));
  fx_.tapNamed("numberKey_backspace");
  QCOMPARE(tip->fieldText(), QString("$ 12.34"));
  QCOMPARE(cart().order()->tipsAmt.value_or(0), 12.34);
  QCOMPARE(fx_.named<QLabel>("tipAmountText")->text(), QString("Tip: $12.34"));
  // A preset while $ 12.34 shows: the field returns to zero, the preset applies.
  fx_.tap(tip->presetTiles()[0]);
  QCOMPARE(tip->fieldText(), QString("$ 0.00"));
  QCOMPARE(cart().order()->tipsAmt.value_or(0), 1.0);
  fx_.tapNamed("noTipButton");
  QCOMPARE(cart().order()->tipsAmt.value_or(-1), 0.0);
  QCOMPARE(cart().selectedTip().index, std::int64_t(-1));
  // Backspace at zero changes nothing; "0" applies a custom tip of 0.
  fx_.tapNamed("numberKey_backspace");
  QCOMPARE(tip->fieldText(), QString("$ 0.00"));
  fx_.tap(tip->presetTiles()[1]);
  QCOMPARE(cart().selectedTip().index, std::int64_t(1));
  QVERIFY(cart().order()->tipsAmt.value_or(0) > 0);
  fx_.tapNamed("numberKey_0");
  QCOMPARE(tip->fieldText(), QString("$ 0.00"));
  QCOMPARE(cart().selectedTip().index, std::int64_t(-1));  // no preset highlighted
  QCOMPARE(cart().order()->tipsAmt.value_or(-1), 0.0);
  QCOMPARE(fx_.named<QLabel>("tipAmountText")->text(), QString("Tip: $0.00"));
  // Back with cash accepted: the payment method screen again.
  fx_.tapNamed("backButton");
  QVERIFY(fx_.onPage("PaymentMethodPage"));
  QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::paymentMethod);
  fx_.tapNamed("qrTile1");
  QVERIFY(fx_.onPage("TipInputPage"));
  fx_.tapNamed("confirmButton");
  QVERIFY(fx_.until([&] { return fx_.navigator()->currentRouteName() == RouteNames::qrcodePay; }));
  QCOMPARE(fx_.payment().sales().size(), salesBefore_);
}

void CheckoutScreensTest::cardsOnlyBackGoesToTheReview() {
  Json store = fx_.store();
  store["quillFernSetting"]["acceptCashPmt"] = false;
  fx_.setStore(store);
  openPaymentMethod();
  fx_.tapNamed("creditCardTile");
  QVERIFY(fx_.onPage("TipInputPage"));
  fx_.tapNamed("backButton");
  QVERIFY(fx_.until([&] { return fx_.navigator()->currentRouteName() == RouteNames::viewOrder; }));
}

void CheckoutScreensTest::methodGridFollowsTheSettings_data() {
  QTest::addColumn<bool>("cash");
  QTest::addColumn<bool>("qr");
  QTest::addColumn<QStringList>("tiles");
  QTest::addColumn<int>("columns");
  QTest::newRow("cash") << true << false << QStringList{"creditCardTile", "cashTile"} << 2;
  QTest::newRow("cash and QR") << true << true
                               << QStringList{"creditCardTile", "cashTile", "qrTile1", "qrTile2"}
                               << 2;
  QTest::newRow("QR") << false << true << QStringList{"creditCardTile", "qrTile1", "qrTile2"} << 3;
  QTest::newRow("card alone") << false << false << QStringList{"creditCardTile"} << 3;
}
void CheckoutScreensTest::methodGridFollowsTheSettings() {
  QFETCH(bool, cash);
  QFETCH(bool, qr);
  QFETCH(QStringList, tiles);
  QFETCH(int, columns);
  Json store = fx_.store();
  store["quillFernSetting"]["acceptCashPmt"] = cash;
  store["quillFernSetting"]["acceptCitconPmt"] = qr;
  fx_.setStore(store);
  openPaymentMethod();
  auto* page = qobject_cast<PaymentMethodPage*>(fx_.navigator()->currentPage());
  QStringList names;
  for (QWidget* tile : page->tiles()) names << tile->objectName();
  QCOMPARE(names, tiles);
  QCOMPARE(page->columns(), columns);
  // Square tiles; back always opens the review.
  const QSize size = page->tiles().front()->size();
  QCOMPARE(size.width(), size.height());
  fx_.tapNamed("backButton");
  QVERIFY(fx_.until([&] { return fx_.navigator()->currentRouteName() == RouteNames::viewOrder; }));
}

void CheckoutScreensTest::emptyPadBooksNothing() {
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(fx_.onPage("CreditCardSignaturePage"));
  fx_.tapNamed("confirmPayButton");
  QCOMPARE(fx_.root().toasts().toastText(),
           fx_.root().translations().translate("signature.signName"));
  QVERIFY(fx_.named("confirmPayButton")->isVisible());
  fx_.sign();
  fx_.tapNamed("clearButton");
  QVERIFY(fx_.named<SignaturePad>("signaturePad")->isEmpty());
  fx_.tapNamed("confirmPayButton");
  fx_.settle();
  QCOMPARE(fx_.invoicePosts(), 0);
}

void CheckoutScreensTest::nameDialogAsksAndWrites() {
  TouchKeyboardLog& keyboard = keyboard_;
  keyboard.take();
  fx_.payment().setNameOnCard("VALUED CARDHOLDER");
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(fx_.onPage("CreditCardSignaturePage"));
  QVERIFY(cart().order()->customerName.value_or("").empty());
  fx_.sign();
  QCOMPARE(keyboard.take(), QStringList());
  fx_.tapNamed("confirmPayButton");
  QVERIFY(fx_.until([&] { return fx_.topDialog<CustomerNameDialog>() != nullptr; }));
  auto* dialog = fx_.topDialog<CustomerNameDialog>();
  // The touch keyboard comes up as the dialog opens, again at a tap on the field, and goes
  // with a valid name only.
  QCOMPARE(keyboard.take(), QStringList{"show"});
  fx_.tap(dialog->field());
  QCOMPARE(keyboard.take(), QStringList{"show"});
  QVERIFY(dialog->field()->hasFocus());
  QVERIFY(!fx_.dialogs()->hasKeyedDialog());
  QCOMPARE(fx_.named<QLabel>("namePrompt")->text(), CustomerNameDialog::prompt());
  // Typed and erased: the order's name is empty again and confirm is refused.
  QTest::keyClicks(dialog->field(), "Al");
  QCOMPARE(cart().order()->customerName.value_or(""), std::string("Al"));
  dialog->field()->clear();
  QCOMPARE(cart().order()->customerName.value_or("x"), std::string());
  fx_.tapNamed("nameConfirm");
  QCOMPARE(dialog->errorText(), fx_.root().translations().translate("enterYourName"));
  QVERIFY(fx_.topDialog<CustomerNameDialog>());
  QCOMPARE(keyboard.take(), QStringList());
  QTest::keyClicks(dialog->field(), "Alice");
  fx_.tapNamed("nameConfirm");
  QCOMPARE(keyboard.take(), QStringList{"hide"});
  QVERIFY(fx_.until([&] { return fx_.navigator()->currentRouteName() == RouteNames::receipt; }));
  QCOMPARE(fx_.invoicePosts(), 1);
  std::vector<Json> names;
  collect(fx_.server().invoices().back(), "customerName", names);
  QVERIFY(!names.empty());
  QCOMPARE(names.front().get<std::string>(), std::string("Alice"));
  QVERIFY(fx_.until([&] { return fx_.dialogs()->count() == 0; }));
}

// A name pasted into the name dialog, enormous or with control characters: the field and the
// order hold at most the field's limit of plain text, and the invoice is booked with that name.
void CheckoutScreensTest::nameFieldTakesPlainText_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("kept");
  QTest::newRow("32,767 characters")
      << QString() << QString(32767, 'a') << QString(CustomerNameDialog::kMaxLength, 'a');
  QTest::newRow("after typed text")
      << "Al " << QString(1000, 'b') << "Al " + QString(CustomerNameDialog::kMaxLength - 3, 'b');
  QTest::newRow("control and format characters")
      << "Al" << QStringLiteral("\x1b[1mice\a \u202EWong\r\n\u0000") << "Al[1mice Wong ";
}

void CheckoutScreensTest::nameFieldTakesPlainText() {
  QFETCH(QString, typed);
  QFETCH(QString, pasted);
  QFETCH(QString, kept);
  signWithoutANameOnTheCard();
  if (QTest::currentTestFailed()) return;
  QVERIFY(fx_.until([&] { return fx_.topDialog<CustomerNameDialog>() != nullptr; }));
  auto* dialog = fx_.topDialog<CustomerNameDialog>();
  QTest::keyClicks(dialog->field(), typed);
  QGuiApplication::clipboard()->setText(pasted);
  QTest::keySequence(dialog->field(), QKeySequence::Paste);
  QCOMPARE(dialog->field()->text(), kept);
  QCOMPARE(QString::fromStdString(cart().order()->customerName.value_or("")), kept);
  fx_.tapNamed("nameConfirm");
  QVERIFY(fx_.until([&] { return fx_.navigator()->currentRouteName() == RouteNames::receipt; }));
  std::vector<Json> names;
  collect(fx_.server().invoices().back(), "customerName", names);
  QVERIFY(!names.empty());
  QCOMPARE(QString::fromStdString(names.front().get<std::string>()), kept);
}

void CheckoutScreensTest::noNameDialogWhenTheStoreAsksNone() {
  Json store = fx_.store();
  store["quillFernSetting"]["displayCustomerName"] = false;
  fx_.setStore(store);
  signWithoutANameOnTheCard();
  if (QTest::currentTestFailed()) return;
  bool asked = false;
  QVERIFY(fx_.until([&] {
    asked = asked || fx_.topDialog<CustomerNameDialog>() != nullptr;
    return fx_.navigator()->currentRouteName() == RouteNames::receipt;
  }));
  QVERIFY(!asked);
  QCOMPARE(fx_.invoicePosts(), 1);
  QVERIFY(cart().order()->customerName.value_or("").empty());
}

void CheckoutScreensTest::walkingAwayOnTheSignatureBooksOnce() {
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(fx_.onPage("CreditCardSignaturePage"));
  fx_.tap(fx_.find("pleaseSignText"));  // arms the watchdog
  fx_.clock().advance(InactivityWatchdog::kIdleMs + 100);
  QVERIFY(fx_.shell()->watchdog()->isAsking());
  fx_.clock().advance(InactivityWatchdog::kDialogMs + 100);
  fx_.expectStartWithNothingOpen();
  fx_.settle();
  QCOMPARE(fx_.invoicePosts(), 1);
  std::vector<Json> signatures;
  collect(fx_.server().invoices().back(), "signature", signatures);
  QCOMPARE(int(signatures.size()), 1);
  QCOMPARE(signatures[0].get<std::string>(), std::string());
  QVERIFY(fx_.logCount("inactivity at: /ccSignature") == 1 ||
          fx_.until([&] { return fx_.logCount("inactivity at: /ccSignature") == 1; }));
}

void CheckoutScreensTest::watchdogJoinsABookingInFlight() {
  fx_.server().setSlowDelayMs(5000);
  fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::Slow);
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(fx_.onPage("CreditCardSignaturePage"));
  fx_.sign();
  fx_.tapNamed("confirmPayButton");
  QVERIFY(fx_.until([&] { return fx_.invoicePosts() == 1; }, 10, 200));
  // The customer walks away while the signed booking is on its way: the watchdog waits for it.
  TaskRun<bool> reset(finished(fx_.shell()->watchdog()->_handleInactivity()));
  QVERIFY(!reset.done());
  fx_.expectStartWithNothingOpen();
  QVERIFY(reset.wait());
  fx_.settle();
  QCOMPARE(fx_.invoicePosts(), 1);
  QCOMPARE(int(fx_.server().invoices().size() - invoicesBefore_), 1);
  fx_.server().setSlowDelayMs(30000);
}

void CheckoutScreensTest::watchdogClosesTheNameDialog() {
  fx_.payment().setNameOnCard("CARDHOLDER");
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(fx_.onPage("CreditCardSignaturePage"));
  fx_.sign();
  fx_.tapNamed("confirmPayButton");
  QVERIFY(fx_.until([&] { return fx_.topDialog<CustomerNameDialog>() != nullptr; }));
  QPointer<CustomerNameDialog> dialog = fx_.topDialog<CustomerNameDialog>();
  QTest::keyClicks(dialog->field(), "Bo");
  fx_.clock().advance(InactivityWatchdog::kIdleMs + 100);
  QVERIFY(fx_.shell()->watchdog()->isAsking());
  QVERIFY(dialog);  // the question does not close it
  fx_.clock().advance(InactivityWatchdog::kDialogMs + 100);
  fx_.expectStartWithNothingOpen();
  fx_.settle();
  QVERIFY(!dialog || !dialog->isVisible());
  QCOMPARE(fx_.invoicePosts(), 1);
  std::vector<Json> signatures;
  collect(fx_.server().invoices().back(), "signature", signatures);
  QCOMPARE(signatures.at(0).get<std::string>(), std::string());  // the watchdog's booking
  QCOMPARE(fx_.dialogs()->count(), 0);
}

void CheckoutScreensTest::refusedBookingIsNotPostedAgain() {
  fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::ServerError);
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(fx_.onPage("CreditCardSignaturePage"));
  fx_.sign();
  fx_.tapNamed("confirmPayButton");
  QVERIFY(fx_.until([&] { return fx_.topDialog<PayAtCashierDialog>() != nullptr; }));
  QCOMPARE(cart().selectedTip().index, std::int64_t(-1));
  QVERIFY(fx_.until([&] { return fx_.slipsPrinted() == 1; }));
  const int posts = fx_.invoicePosts();  // the post and its one resend
  QVERIFY(posts >= 1);
  QVERIFY(fx_.until([&] { return fx_.logCount("invoice not booked for a taken payment: ") == 1; }));
  // Left open: the watchdog closes it and its booking posts nothing more.
  fx_.clock().advance(InactivityWatchdog::kIdleMs + 100);
  QVERIFY(fx_.shell()->watchdog()->isAsking());
  QVERIFY(!fx_.topDialog<PayAtCashierDialog>());
  fx_.clock().advance(InactivityWatchdog::kDialogMs + 100);
  fx_.expectStartWithNothingOpen();
  fx_.settle();
  QCOMPARE(fx_.invoicePosts(), posts);
  QCOMPARE(fx_.slipsPrinted(), 1);
}

// The terminal approves 30 s after the order was left (cleared, or "new order" answered "yes"
// while the sale waited): the approval is logged for staff and kept in the journal with its
// order, whose line reaches staff as a failed booking's does.
void CheckoutScreensTest::lateApprovalIsLoggedForStaff_data() {
  QTest::addColumn<bool>("byNewOrderButton");
  QTest::newRow("cleared") << false;
  QTest::newRow("new order, yes") << true;
}

void CheckoutScreensTest::lateApprovalIsLoggedForStaff() {
  QFETCH(bool, byNewOrderButton);
  QFile::remove(fx_.root().journal().path());
  fx_.payment().setSlowDelayMs(35000);
  fx_.payment().setMode(Mode::Slow);
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(
      fx_.until([&] { return int(fx_.payment().sales().size() - salesBefore_) == 1; }, 10, 200));
  const std::string orderId = cart().order()->id.value_or("");
  const std::string seqNum = cart().order()->seqNum.value_or("");
  if (byNewOrderButton) {
    fx_.tapNamed("newOrderButton");
    QVERIFY(fx_.until([&] {
      QWidget* yes = fx_.named("yesButton");
      return yes && yes->isVisible();
    }));
    fx_.tapNamed("yesButton");
    fx_.expectStartWithNothingOpen();
  } else {
    // The customer gives up and a new order starts before the terminal answers.
    cart().clearCart();
    fx_.navigator()->pushNamedAndRemoveAll(RouteNames::start);
    cart().initOrder(5);
  }
  QVERIFY(
      fx_.until([&] { return fx_.logCount("card sale approved after the order was left: ") == 1; },
                1000, 100));
  const auto texts = fx_.logTexts();
  std::string line;
  for (const auto& text : texts)
    if (text.rfind("card sale approved after the order was left: ", 0) == 0) line = text;
  QVERIFY(line.find(orderId) != std::string::npos);
  QVERIFY(line.find("4242") != std::string::npos);
  QVERIFY(line.find("DOE/JANE") == std::string::npos);
  QVERIFY(fx_.navigator()->currentRouteName() != RouteNames::ccSignature);
  QCOMPARE(fx_.invoicePosts(), 0);
  QVERIFY(fx_.until([&] { return fx_.logCount(UnbookedJournal::linePrefix) == 1; }));
  for (const auto& text : fx_.logTexts())
    if (text.rfind(UnbookedJournal::linePrefix, 0) == 0) line = text;
  QVERIFY2(line.find("orderSeqNum: " + seqNum + ",") != std::string::npos, line.c_str());
  QVERIFY2(line.find("4242") != std::string::npos, line.c_str());
  QVERIFY(line.find("DOE/JANE") == std::string::npos);
  QVERIFY(fx_.until([&] { return !QFile::exists(fx_.root().journal().path()); }));
  cart().clearCart();
  fx_.payment().setSlowDelayMs(130000);
}

// The customer taps the new-order button during the sale and the terminal approves while the
// question is open: "yes" books the approved sale without a signature before the order goes, or,
// when the local server does not take the invoice, keeps it in the journal with its staff line.
void CheckoutScreensTest::newOrderQuestionOverAnApproval_data() {
  QTest::addColumn<int>("fault");
  QTest::newRow("invoice taken") << int(FakeFault::None);
  QTest::newRow("invoice refused by the server") << int(FakeFault::ServerError);
}

void CheckoutScreensTest::newOrderQuestionOverAnApproval() {
  QFETCH(int, fault);
  QFile::remove(fx_.root().journal().path());
  fx_.payment().setSlowDelayMs(5000);
  fx_.payment().setMode(Mode::Slow);
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(fx_.until([&] { return fx_.cardSales() == 1; }, 10, 200));
  const std::string seqNum = cart().order()->seqNum.value_or("");
  fx_.tapNamed("newOrderButton");
  QVERIFY(fx_.until([&] {
    QWidget* yes = fx_.named("yesButton");
    return yes && yes->isVisible();
  }));
  fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault(fault));
  QVERIFY(fx_.onRoute(RouteNames::ccSignature));  // approved under the question
  QCOMPARE(fx_.invoicePosts(), 0);
  fx_.tapNamed("yesButton");
  fx_.expectStartWithNothingOpen();
  QVERIFY(fx_.until([&] { return fx_.invoicePosts() >= 1 && fx_.network().openReplies() == 0; }));
  std::vector<Json> signatures;
  collect(fx_.localRequests("POST", "/api/invoices").front().json(), "signature", signatures);
  QCOMPARE(int(signatures.size()), 1);
  QCOMPARE(signatures[0].get<std::string>(), std::string());
  if (FakeFault(fault) == FakeFault::None) {
    QCOMPARE(fx_.invoicePosts(), 1);
    QCOMPARE(int(fx_.server().invoices().size() - invoicesBefore_), 1);
  } else {
    QVERIFY(fx_.until([&] { return fx_.logCount(UnbookedJournal::linePrefix) == 1; }));
    std::string line;
    for (const auto& text : fx_.logTexts())
      if (text.rfind(UnbookedJournal::linePrefix, 0) == 0) line = text;
    QVERIFY2(line.find("orderSeqNum: " + seqNum + ",") != std::string::npos, line.c_str());
  }
  fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::None);
  fx_.payment().setSlowDelayMs(130000);
}

// The terminal approves 70 s after the tip's confirm, when the watchdog's time has run out on
// the processing screen: the signature screen arms it, and walking away books the sale.
void CheckoutScreensTest::slowSaleArmsTheWatchdog() {
  fx_.payment().setSlowDelayMs(70000);
  fx_.payment().setMode(Mode::Slow);
  openPaymentMethod();
  toCardProcessing();
  InactivityWatchdog* watchdog = fx_.shell()->watchdog();
  QVERIFY(fx_.until([&] { return fx_.onPageNow("CreditCardSignaturePage"); }, 1000, 200));
  QVERIFY(watchdog->isArmed());
  fx_.clock().advance(InactivityWatchdog::kIdleMs + 100);
  QVERIFY(watchdog->isAsking());
  fx_.clock().advance(InactivityWatchdog::kDialogMs + 100);
  fx_.expectStartWithNothingOpen();
  QVERIFY(fx_.until([&] { return fx_.invoicePosts() == 1 && fx_.network().openReplies() == 0; }));
  std::vector<Json> signatures;
  collect(fx_.server().invoices().back(), "signature", signatures);
  QCOMPARE(int(signatures.size()), 1);
  QCOMPARE(signatures[0].get<std::string>(), std::string());
  fx_.payment().setSlowDelayMs(130000);
}

QTEST_MAIN(CheckoutScreensTest)
#include "checkout_screens_test.moc"
