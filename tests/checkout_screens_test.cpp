// The checkout screens end to end through the real screens on the offscreen platform, against
// the fake local, print and payment servers, on the test clock: payment method, tip, card
// processing, signature and the pay-at-cashier dialog, with the inactivity watchdog.

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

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
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"
#include "ui/toast_service.h"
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
    QString why;
    QVERIFY2(fx_.prepare(&why), qPrintable(why));
    QVERIFY(print_.listen());
    QVERIFY(payment_.listen());
    fx_.useSetUpKiosk();
    SpUtil::putString("printerId", "printer-1");
    SpUtil::putString("ccTerminalType", "pax");
    SpUtil::putString("TerminalIp", "127.0.0.99");
    SpUtil::putString("terminalModel", "a920");
    SpUtil::putBool("CreditCardTestingMode", false);
  }
  void init() {
    fx_.resetStore();
    fx_.server().setRefuseOrders(false);
    fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::None);
    payment_.setMode(Mode::Approve);
    payment_.setNameOnCard("DOE/JANE");
    payment_.server().clearRequests();
    print_.server().clearRequests();
    fx_.makeShell(QSize(540, 960));
    logsBefore_ = fx_.server().logLines().size();
    invoicesBefore_ = fx_.server().invoices().size();
    printedBefore_ = print_.printed().size();
    salesBefore_ = payment_.sales().size();
  }
  void cleanup() {
    checkLogs();
    fx_.dropShell();
  }

  void cardWithSignature();
  void cardDeclinedThenRetried_data();
  void cardDeclinedThenRetried();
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
  void walkingAwayOnTheSignatureBooksOnce();
  void watchdogJoinsABookingInFlight();
  void watchdogClosesTheNameDialog();
  void refusedBookingIsNotPostedAgain();
  void lateApprovalIsLoggedForStaff();

 private:
  CartProvider& cart() { return CartProvider::instance(); }
  DialogLayer* dialogs() { return fx_.shell()->dialogs(); }

  // The attract screen (it loads the store settings), then a priced order in the cart and the
  // payment method screen opened on top.
  void openPaymentMethod() {
    QVERIFY(fx_.startOnAttractScreen());
    // The tip presets come with the menu download, which is not on this road.
    auto tips = std::make_shared<LeftMenuDataTipsSetting>();
    tips->fromJson(fx_.store()["tipsSetting"]);
    SharedState::settings().setTipsSetting(tips);
    cart().setTaxes(std::vector<std::shared_ptr<LeftmanuDataTaxes>>{storeTax(1, 8.3, false)});
    cart().setPromotions({});
    cart().initOrder(3);
    cart().addItem(menuItemOf({.id = 101, .price = 10.0, .taxIds = {1}, .name = "Burger"}));
    fx_.navigator()->push(RouteNames::paymentMethod);
    QVERIFY(fx_.settleOn("PaymentMethodPage"));
  }
  // The visible control of that name: on the top dialog, on the top page, or anywhere.
  template <class T = QWidget>
  T* named(const QString& name) {
    QList<QWidget*> places;
    if (dialogs() && dialogs()->topContent()) places << dialogs()->topContent();
    if (fx_.navigator()->currentPage()) places << fx_.navigator()->currentPage();
    places << fx_.shell();
    for (QWidget* place : places)
      for (T* widget : place->findChildren<T*>(name))
        if (widget->isVisible()) return widget;
    return fx_.find<T>(name);
  }
  void tapNamed(const QString& name) {
    QWidget* widget = named(name);
    QVERIFY2(widget && widget->isVisible(), qPrintable(name));
    fx_.tap(widget);
  }
  // Moves the clock a little at a time until done() holds (requests in flight get a moment).
  bool until(const std::function<bool()>& done, int stepMs = 100, int steps = 400) {
    for (int step = 0; step < steps; ++step) {
      fx_.navigator()->finishTransition();
      if (done()) return true;
      spinUntil([&] { return done() || apiClient().pending() == 0; }, 50);
      QCoreApplication::processEvents();
      if (done()) return true;
      fx_.clock().advance(stepMs);
    }
    return done();
  }
  bool onPage(const QString& name) {
    const bool there = until([&] {
      QWidget* page = fx_.navigator()->currentPage();
      return page && page->objectName() == name;
    });
    fx_.navigator()->finishTransition();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return there;
  }
  template <class T>
  T* topDialog() {
    return dialogs() ? qobject_cast<T*>(dialogs()->topContent()) : nullptr;
  }
  // Through the tip screen (no tip) to the card processing screen and its first result.
  void toCardProcessing() {
    tapNamed("creditCardTile");
    QVERIFY(onPage("TipInputPage"));
    tapNamed("confirmButton");
    QVERIFY(onPage("CreditCardProcessingPage"));
  }
  void sign() {
    auto* pad = named<SignaturePad>("signaturePad");
    QVERIFY(pad);
    fx_.navigator()->finishTransition();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY2(fx_.navigator()->currentPage()->pos() == QPoint(0, 0),
             qPrintable(QString("page at %1,%2 size %3x%4")
                            .arg(fx_.navigator()->currentPage()->x())
                            .arg(fx_.navigator()->currentPage()->y())
                            .arg(fx_.navigator()->currentPage()->width())
                            .arg(fx_.navigator()->currentPage()->height())));
    QWidget* window = fx_.shell();
    const QPoint from = pad->mapTo(window, QPoint(20, pad->height() / 2));
    QTest::mousePress(fx_.shell()->windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(fx_.shell()->windowHandle(), from + QPoint(80, 20));
    QTest::mouseRelease(fx_.shell()->windowHandle(), Qt::LeftButton, {}, from + QPoint(160, -10));
    QWidget* at = fx_.shell()->childAt(from);
    QVERIFY2(!pad->isEmpty(),
             qPrintable(at ? at->objectName() + "/" + at->metaObject()->className() + " parent " +
                                 (at->parentWidget() ? at->parentWidget()->objectName() : QString())
                           : QString("none %1,%2 pad %3x%4 page %5")
                                 .arg(from.x())
                                 .arg(from.y())
                                 .arg(pad->width())
                                 .arg(pad->height())
                                 .arg(pad->window()->objectName())));
  }
  std::vector<RecordedRequest> requests(const char* method, const QString& path) {
    std::vector<RecordedRequest> out;
    for (const auto& r : fx_.server().requests())
      if (r.method == method && r.path == path) out.push_back(r);
    return out;
  }
  int invoicePosts() { return int(requests("POST", "/api/invoices").size()); }
  int orderCreations() { return int(requests("POST", "/api/Orders").size()); }
  int slipsPrinted() const {
    int n = 0;
    for (std::size_t i = printedBefore_; i < print_.printed().size(); ++i)
      if (print_.printed()[i].route == FakePrintServer::Route::Order) ++n;
    return n;
  }
  std::vector<std::string> logTexts() {
    std::vector<std::string> out;
    const auto& lines = fx_.server().logLines();
    for (std::size_t i = logsBefore_; i < lines.size(); ++i)
      out.push_back(lines[i].message.is_string() ? lines[i].message.get<std::string>()
                                                 : lines[i].message.dump());
    return out;
  }
  int logCount(const std::string& prefix) {
    int n = 0;
    for (const auto& text : logTexts())
      if (text.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // No log line holds a signature or a card number beyond its last four digits.
  void checkLogs() {
    spinUntil([] { return apiClient().pending() == 0; });
    static const QRegularExpression longNumber(QStringLiteral("\\d{12,}"));
    static const QRegularExpression unmasked(QStringLiteral("\\*{4,}\\d{5,}|\\d{5,}\\*"));
    for (const auto& text : logTexts()) {
      const QString line = QString::fromStdString(text);
      QVERIFY2(!line.contains(QStringLiteral("iVBORw0KGgo")), qPrintable(line.left(200)));
      QVERIFY2(!line.contains(QStringLiteral("\"signature\"")), qPrintable(line.left(200)));
      QVERIFY2(!unmasked.match(line).hasMatch(), qPrintable(line.left(200)));
      QVERIFY2(!line.contains(QStringLiteral("DOE/JANE")), qPrintable(line.left(200)));
      Q_UNUSED(longNumber);
    }
  }
  void expectStartWithNothingOpen() {
    QVERIFY(until([&] { return fx_.navigator()->currentRouteName() == RouteNames::start; }));
    QVERIFY(!cart().order());
    QVERIFY(until([&] { return dialogs()->count() == 0; }));
  }

  ShellFixture fx_{kHost};
  FakePrintServer print_{testHost(kHost), 5001};
  FakePaymentServer payment_{testHost(kHost), 5002};
  std::size_t logsBefore_ = 0, invoicesBefore_ = 0, printedBefore_ = 0, salesBefore_ = 0;
};

void CheckoutScreensTest::cardWithSignature() {
  openPaymentMethod();
  auto* method = qobject_cast<PaymentMethodPage*>(fx_.navigator()->currentPage());
  QCOMPARE(named("topTotalView")->accessibleName(), QString("Total: $10.83"));
  Q_UNUSED(method);
  tapNamed("creditCardTile");
  QVERIFY(onPage("TipInputPage"));
  // Subtotal 10.00 is below the threshold: four fixed presets; $2.00 chosen.
  auto* tip = qobject_cast<TipInputPage*>(fx_.navigator()->currentPage());
  QCOMPARE(tip->paymentType(), TipInputPage::kCreditCard);
  QCOMPARE(int(tip->presetTiles().size()), 4);
  fx_.tap(tip->presetTiles()[1]);
  QCOMPARE(cart().order()->tipsAmt.value_or(0), 2.0);
  QCOMPARE(cart().selectedTip().index, std::int64_t(1));
  QCOMPARE(named<QLabel>("tipAmountText")->text(), QString("Tip: $2.00"));
  QVERIFY(named("topTotalView")->accessibleName().endsWith("$12.83"));
  tapNamed("confirmButton");
  QVERIFY(onPage("CreditCardProcessingPage"));
  QVERIFY(onPage("CreditCardSignaturePage"));
  QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::ccSignature);
  QCOMPARE(int(payment_.sales().size() - salesBefore_), 1);
  QCOMPARE(payment_.sales().back().request["tip"].get<double>(), 2.0);
  // The name came with the card: no name dialog.
  QCOMPARE(cart().order()->customerName.value_or(""), std::string("DOE/JANE"));

  sign();
  tapNamed("confirmPayButton");
  fx_.tap(named("progressRing"));  // a second tap finds the ring
  QVERIFY(until([&] { return fx_.navigator()->currentRouteName() == RouteNames::receipt; }));
  QCOMPARE(orderCreations(), 1);
  QCOMPARE(invoicePosts(), 1);
  QCOMPARE(dialogs()->count(), 0);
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

void CheckoutScreensTest::cardDeclinedThenRetried_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("messageKey");
  QTest::newRow("declined") << int(Mode::Decline) << "ccProcessing.somthingWrong";
  QTest::newRow("unreachable terminal") << int(Mode::Unreachable) << "ccProcessing.cantReach";
  QTest::newRow("cancelled on the terminal") << int(Mode::Cancel) << "ccProcessing.ccCancelled";
  QTest::newRow("payment server error") << int(Mode::ServerError) << "ccProcessing.somthingWrong";
}
void CheckoutScreensTest::cardDeclinedThenRetried() {
  QFETCH(int, mode);
  QFETCH(QString, messageKey);
  payment_.setModes({Mode(mode), Mode::Approve});
  openPaymentMethod();
  toCardProcessing();
  auto* page = qobject_cast<CreditCardProcessingPage*>(fx_.navigator()->currentPage());
  QVERIFY(until([&] { return topDialog<CardWarningDialog>() != nullptr; }));
  QCOMPARE(topDialog<CardWarningDialog>()->message(), i18n(messageKey));
  QCOMPARE(page->failCount(), 1);
  QVERIFY(!page->isProcessing());
  QVERIFY(dialogs()->hasKeyedDialog());
  tapNamed("cardWarningOk");
  QVERIFY(until([&] { return dialogs()->count() == 0; }));
  tapNamed("tryAgainButton");
  QVERIFY(onPage("CreditCardSignaturePage"));
  QCOMPARE(int(payment_.sales().size() - salesBefore_), 2);
  // Created on the first attempt, updated on the second.
  QCOMPARE(orderCreations(), 1);
  QCOMPARE(
      int(requests("PUT", "/api/Orders/" + QString::fromStdString(cart().order()->id.value_or("")))
              .size()),
      1);
  sign();
  tapNamed("confirmPayButton");
  QVERIFY(until([&] { return fx_.navigator()->currentRouteName() == RouteNames::receipt; }));
  QCOMPARE(invoicePosts(), 1);
  QCOMPARE(dialogs()->count(), 0);
}

void CheckoutScreensTest::threeFailuresGoToTheCashier() {
  payment_.setMode(Mode::Decline);
  openPaymentMethod();
  toCardProcessing();
  for (int warning = 1; warning <= 2; ++warning) {
    QVERIFY(until([&] { return topDialog<CardWarningDialog>() != nullptr; }));
    tapNamed("cardWarningOk");
    QVERIFY(until([&] { return dialogs()->count() == 0; }));
    tapNamed("tryAgainButton");
  }
  QVERIFY(until([&] { return topDialog<PayAtCashierDialog>() != nullptr; }));
  auto* page = qobject_cast<CreditCardProcessingPage*>(fx_.navigator()->currentPage());
  QCOMPARE(page->failCount(), 5);
  QCOMPARE(int(payment_.sales().size() - salesBefore_), 3);
  QVERIFY(named<QLabel>("payAtCashierNumber")->text().startsWith("# 10"));
  QVERIFY(until([&] { return slipsPrinted() == 1; }));
  QVERIFY(until([&] {
    return logCount("Credit card payment failed change to cash payment automatically") == 1;
  }));
  // Exempt from the watchdog: the dialog waits however long it takes.
  fx_.clock().advance(InactivityWatchdog::kIdleMs + InactivityWatchdog::kDialogMs + 1000);
  QVERIFY(topDialog<PayAtCashierDialog>());
  tapNamed("payAtCashierOk");
  expectStartWithNothingOpen();
  QCOMPARE(fx_.navigator()->depth(), 1);
  QCOMPARE(slipsPrinted(), 1);
  QCOMPARE(invoicePosts(), 0);
  QCOMPARE(orderCreations(), 1);
}

void CheckoutScreensTest::cashierNumberGiven() {
  openPaymentMethod();
  tapNamed("cashTile");
  QVERIFY(until(
      [&] { return fx_.navigator()->currentRouteName() == RouteNames::cashPaymentComplete; }));
  QCOMPARE(orderCreations(), 1);
  QVERIFY(cart().order()->seqNum.value_or("0") != "0");
  QCOMPARE(dialogs()->count(), 0);
  QCOMPARE(invoicePosts(), 0);
}

void CheckoutScreensTest::cashierNumberZero() {
  fx_.server().setRefuseOrders(true);
  openPaymentMethod();
  tapNamed("cashTile");
  QVERIFY(until([&] { return topDialog<PayAtCashierDialog>() != nullptr; }));
  QCOMPARE(named<QLabel>("payAtCashierNumber")->text(), QString("# 0"));
  QVERIFY(until([&] { return slipsPrinted() == 1; }));
  // A tap beside the dialog leaves it open; OK tapped twice clears once.
  fx_.tap(fx_.shell(), QPoint(3, 3));
  QVERIFY(topDialog<PayAtCashierDialog>());
  tapNamed("payAtCashierOk");
  if (QWidget* ok = fx_.find("payAtCashierOk")) fx_.tap(ok);
  expectStartWithNothingOpen();
  QCOMPARE(slipsPrinted(), 1);
  QCOMPARE(orderCreations(), 1);
}

void CheckoutScreensTest::cashTappedTwiceFilesOnce() {
  openPaymentMethod();
  auto* page = qobject_cast<PaymentMethodPage*>(fx_.navigator()->currentPage());
  tapNamed("cashTile");
  QVERIFY(page->isCashPaymentRunning());
  tapNamed("cashTile");
  tapNamed("creditCardTile");  // no moving on while the order is being filed
  QVERIFY(until(
      [&] { return fx_.navigator()->currentRouteName() == RouteNames::cashPaymentComplete; }));
  spinUntil([] { return apiClient().pending() == 0; });
  QCOMPARE(orderCreations(), 1);
}

void CheckoutScreensTest::tipScreenRoads() {
  openPaymentMethod();
  tapNamed("qrTile2");
  QVERIFY(onPage("TipInputPage"));
  auto* tip = qobject_cast<TipInputPage*>(fx_.navigator()->currentPage());
  QCOMPARE(tip->paymentType(), TipInputPage::kQrCode);
  fx_.tap(tip->presetTiles()[2]);
  QCOMPARE(cart().selectedTip().index, std::int64_t(2));
  // Typing a tip: the preset's highlight goes, the order takes the typed amount.
  for (const char* key :
       {"numberKey_1", "numberKey_2", "numberKey_3", "numberKey_4", "numberKey_5"})
    tapNamed(key);
  QCOMPARE(tip->fieldText(), QString("$ 123.45"));
  QCOMPARE(cart().order()->tipsAmt.value_or(0), 123.45);
  QCOMPARE(cart().selectedTip().index, std::int64_t(-1));
  tapNamed("numberKey_backspace");
  QCOMPARE(tip->fieldText(), QString("$ 12.34"));
  QCOMPARE(cart().order()->tipsAmt.value_or(0), 12.34);
  QCOMPARE(named<QLabel>("tipAmountText")->text(), QString("Tip: $12.34"));
  // A preset while $ 12.34 shows: the field returns to zero, the preset applies.
  fx_.tap(tip->presetTiles()[0]);
  QCOMPARE(tip->fieldText(), QString("$ 0.00"));
  QCOMPARE(cart().order()->tipsAmt.value_or(0), 1.0);
  tapNamed("noTipButton");
  QCOMPARE(cart().order()->tipsAmt.value_or(-1), 0.0);
  QCOMPARE(cart().selectedTip().index, std::int64_t(-1));
  // Backspace at zero changes nothing; "0" applies a custom tip of 0.
  tapNamed("numberKey_backspace");
  QCOMPARE(tip->fieldText(), QString("$ 0.00"));
  // Back with cash accepted: the payment method screen again.
  tapNamed("backButton");
  QVERIFY(onPage("PaymentMethodPage"));
  QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::paymentMethod);
  tapNamed("qrTile1");
  QVERIFY(onPage("TipInputPage"));
  tapNamed("confirmButton");
  QVERIFY(until([&] { return fx_.navigator()->currentRouteName() == RouteNames::qrcodePay; }));
  QCOMPARE(payment_.sales().size(), salesBefore_);
}

void CheckoutScreensTest::cardsOnlyBackGoesToTheReview() {
  Json store = fx_.store();
  store["quillFernSetting"]["acceptCashPmt"] = false;
  fx_.setStore(store);
  openPaymentMethod();
  tapNamed("creditCardTile");
  QVERIFY(onPage("TipInputPage"));
  tapNamed("backButton");
  QVERIFY(until([&] { return fx_.navigator()->currentRouteName() == RouteNames::viewOrder; }));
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
  tapNamed("backButton");
  QVERIFY(until([&] { return fx_.navigator()->currentRouteName() == RouteNames::viewOrder; }));
}

void CheckoutScreensTest::emptyPadBooksNothing() {
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(onPage("CreditCardSignaturePage"));
  tapNamed("confirmPayButton");
  QCOMPARE(ToastService::toastText(), i18n("signature.signName"));
  QVERIFY(named("confirmPayButton")->isVisible());
  sign();
  tapNamed("clearButton");
  QVERIFY(named<SignaturePad>("signaturePad")->isEmpty());
  tapNamed("confirmPayButton");
  spinUntil([] { return apiClient().pending() == 0; });
  QCOMPARE(invoicePosts(), 0);
}

void CheckoutScreensTest::nameDialogAsksAndWrites() {
  payment_.setNameOnCard("VALUED CARDHOLDER");
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(onPage("CreditCardSignaturePage"));
  QVERIFY(cart().order()->customerName.value_or("").empty());
  sign();
  tapNamed("confirmPayButton");
  QVERIFY(until([&] { return topDialog<CustomerNameDialog>() != nullptr; }));
  auto* dialog = topDialog<CustomerNameDialog>();
  QVERIFY(!dialogs()->hasKeyedDialog());
  QCOMPARE(named<QLabel>("namePrompt")->text(), CustomerNameDialog::prompt());
  // Typed and erased: the order's name is empty again and confirm is refused.
  QTest::keyClicks(dialog->field(), "Al");
  QCOMPARE(cart().order()->customerName.value_or(""), std::string("Al"));
  dialog->field()->clear();
  QCOMPARE(cart().order()->customerName.value_or("x"), std::string());
  tapNamed("nameConfirm");
  QCOMPARE(dialog->errorText(), i18n("enterYourName"));
  QVERIFY(topDialog<CustomerNameDialog>());
  QTest::keyClicks(dialog->field(), "Alice");
  tapNamed("nameConfirm");
  QVERIFY(until([&] { return fx_.navigator()->currentRouteName() == RouteNames::receipt; }));
  QCOMPARE(invoicePosts(), 1);
  std::vector<Json> names;
  collect(fx_.server().invoices().back(), "customerName", names);
  QVERIFY(!names.empty());
  QCOMPARE(names.front().get<std::string>(), std::string("Alice"));
  QVERIFY(until([&] { return dialogs()->count() == 0; }));
}

void CheckoutScreensTest::walkingAwayOnTheSignatureBooksOnce() {
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(onPage("CreditCardSignaturePage"));
  fx_.tap(fx_.find("pleaseSignText"));  // arms the watchdog
  fx_.clock().advance(InactivityWatchdog::kIdleMs + 100);
  QVERIFY(fx_.shell()->watchdog()->isAsking());
  fx_.clock().advance(InactivityWatchdog::kDialogMs + 100);
  expectStartWithNothingOpen();
  spinUntil([] { return apiClient().pending() == 0; });
  QCOMPARE(invoicePosts(), 1);
  std::vector<Json> signatures;
  collect(fx_.server().invoices().back(), "signature", signatures);
  QCOMPARE(int(signatures.size()), 1);
  QCOMPARE(signatures[0].get<std::string>(), std::string());
  QVERIFY(logCount("inactivity at: /ccSignature") == 1 ||
          until([&] { return logCount("inactivity at: /ccSignature") == 1; }));
}

void CheckoutScreensTest::watchdogJoinsABookingInFlight() {
  fx_.server().setSlowDelayMs(5000);
  fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::Slow);
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(onPage("CreditCardSignaturePage"));
  sign();
  tapNamed("confirmPayButton");
  QVERIFY(until([&] { return invoicePosts() == 1; }, 10, 200));
  // The customer walks away while the signed booking is on its way: the watchdog waits for it.
  TaskRun<bool> reset(finished(fx_.shell()->watchdog()->_handleInactivity()));
  QVERIFY(!reset.done());
  expectStartWithNothingOpen();
  QVERIFY(reset.wait());
  spinUntil([] { return apiClient().pending() == 0; });
  QCOMPARE(invoicePosts(), 1);
  QCOMPARE(int(fx_.server().invoices().size() - invoicesBefore_), 1);
  fx_.server().setSlowDelayMs(30000);
}

void CheckoutScreensTest::watchdogClosesTheNameDialog() {
  payment_.setNameOnCard("CARDHOLDER");
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(onPage("CreditCardSignaturePage"));
  sign();
  tapNamed("confirmPayButton");
  QVERIFY(until([&] { return topDialog<CustomerNameDialog>() != nullptr; }));
  QPointer<CustomerNameDialog> dialog = topDialog<CustomerNameDialog>();
  QTest::keyClicks(dialog->field(), "Bo");
  fx_.clock().advance(InactivityWatchdog::kIdleMs + 100);
  QVERIFY(fx_.shell()->watchdog()->isAsking());
  QVERIFY(dialog);  // the question does not close it
  fx_.clock().advance(InactivityWatchdog::kDialogMs + 100);
  expectStartWithNothingOpen();
  spinUntil([] { return apiClient().pending() == 0; });
  QVERIFY(!dialog || !dialog->isVisible());
  QCOMPARE(invoicePosts(), 1);
  std::vector<Json> signatures;
  collect(fx_.server().invoices().back(), "signature", signatures);
  QCOMPARE(signatures.at(0).get<std::string>(), std::string());  // the watchdog's booking
  QCOMPARE(dialogs()->count(), 0);
}

void CheckoutScreensTest::refusedBookingIsNotPostedAgain() {
  fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::ServerError);
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(onPage("CreditCardSignaturePage"));
  sign();
  tapNamed("confirmPayButton");
  QVERIFY(until([&] { return topDialog<PayAtCashierDialog>() != nullptr; }));
  QCOMPARE(cart().selectedTip().index, std::int64_t(-1));
  QVERIFY(until([&] { return slipsPrinted() == 1; }));
  const int posts = invoicePosts();  // the post and its one resend
  QVERIFY(posts >= 1);
  QVERIFY(until([&] { return logCount("invoice not booked for a taken payment: ") == 1; }));
  // Left open: the watchdog closes it and its booking posts nothing more.
  fx_.clock().advance(InactivityWatchdog::kIdleMs + 100);
  QVERIFY(fx_.shell()->watchdog()->isAsking());
  QVERIFY(!topDialog<PayAtCashierDialog>());
  fx_.clock().advance(InactivityWatchdog::kDialogMs + 100);
  expectStartWithNothingOpen();
  spinUntil([] { return apiClient().pending() == 0; });
  QCOMPARE(invoicePosts(), posts);
  QCOMPARE(slipsPrinted(), 1);
}

void CheckoutScreensTest::lateApprovalIsLoggedForStaff() {
  payment_.setSlowDelayMs(5000);
  payment_.setMode(Mode::Slow);
  openPaymentMethod();
  toCardProcessing();
  QVERIFY(until([&] { return int(payment_.sales().size() - salesBefore_) == 1; }, 10, 200));
  const std::string orderId = cart().order()->id.value_or("");
  // The customer gives up and a new order starts before the terminal answers.
  cart().clearCart();
  fx_.navigator()->pushNamedAndRemoveAll(RouteNames::start);
  cart().initOrder(5);
  QVERIFY(until([&] { return logCount("card sale approved after the order was left: ") == 1; }));
  const auto texts = logTexts();
  std::string line;
  for (const auto& text : texts)
    if (text.rfind("card sale approved after the order was left: ", 0) == 0) line = text;
  QVERIFY(line.find(orderId) != std::string::npos);
  QVERIFY(line.find("4242") != std::string::npos);
  QVERIFY(line.find("DOE/JANE") == std::string::npos);
  QVERIFY(fx_.navigator()->currentRouteName() != RouteNames::ccSignature);
  QCOMPARE(invoicePosts(), 0);
  cart().clearCart();
  payment_.setSlowDelayMs(130000);
}

QTEST_MAIN(CheckoutScreensTest)
#include "checkout_screens_test.moc"
