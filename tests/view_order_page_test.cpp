// The order review on the offscreen platform against the fake local server with the sample
// store, on the test clock: tiles and footer, quantity, notes, delete, edit and check-out by the
// payment settings, the cashier road's refusals and double taps, and an order cleared under it.

#include "pages/view_order_page.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "components/notes_dialog.h"
#include "model/left_menu_entity.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "ordering_store.h"
#include "pages/option_page.h"
#include "pages/pay_at_cashier_dialog.h"
#include "quick_taps.h"
#include "services/settings_keys.h"
#include "services/settings_provider.h"
#include "shell_fixture.h"
#include "touch_keyboard_log.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"
#include "widgets/choice_tile.h"
#include "widgets/confirm_dialog.h"
#include "widgets/label_button.h"
#include "widgets/list_view.h"
#include "widgets/page_slider.h"

using Control = ViewOrderPage::Control;

namespace {
QString money(const std::optional<double>& amount) {
  return QString::fromStdString(moneyText(amount.value_or(0.0)));
}
}  // namespace

class ViewOrderPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepareSetUpKiosk(), QString());
    fx_.options().keyboardPanel = &keyboard_;
  }
  void init() {
    QVERIFY(fx_.startOrdering(3));
    SpUtil::putBool(SettingsKeys::acceptCreditCardPayment, false);
  }
  void cleanup() {
    fx_.server().setRefuseOrders(false);
    fx_.server().setFault(FakeLocalServer::Route::CreateOrder, FakeFault::None);
    fx_.resetStore();
    fx_.dropShell();
  }

  void emptyOrder() {
    ViewOrderPage* page = open();
    QCOMPARE(page->list()->model()->rowCount(), 0);
    QCOMPARE(page->countText(), QString("Items in order: 0"));
    QCOMPARE(page->subtotalText(), QString("$0.00"));
    QCOMPARE(page->taxText(), QString());
    QCOMPARE(page->totalText(), QString("$0.00"));
    QVERIFY(!page->checkOut()->isEnabled());
    QVERIFY(page->back()->isEnabled());
  }

  void tileTexts() {
    SpUtil::putString(SettingsKeys::logoUrl, "http://logo.invalid/logo.png");
    add(101, /*variant=*/11, {{2011, 3}});
    add(103);
    const auto& lines = cart().cartLines();
    const OrderLineTexts burger = orderLineTexts(fx_.root().myOrder(), fx_.root().kioskSettings(),
                                                 fx_.root().translations(), *lines[0]);
    QCOMPARE(burger.name, QString("Classic Burger (Regular)"));
    QCOMPARE(burger.modifiers, QString("Cheese* 3"));
    QCOMPARE(burger.price, QString("$11.50"));
    QVERIFY(burger.imageUrl.endsWith("item-101.png"));
    const OrderLineTexts veggie = orderLineTexts(fx_.root().myOrder(), fx_.root().kioskSettings(),
                                                 fx_.root().translations(), *lines[1]);
    QCOMPARE(veggie.name, QString("Veggie Burger"));
    QCOMPARE(veggie.modifiers, QString());
    QCOMPARE(veggie.imageUrl, QString("http://logo.invalid/logo.png"));  // no picture: the logo
    ViewOrderPage* page = open();
    QCOMPARE(page->list()->model()->rowCount(), 2);
    QCOMPARE(page->countText(), QString("Items in order: 2"));
    QCOMPARE(page->subtotalText(), money(cart().order()->subtotalAmt));
    QVERIFY(!page->taxText().isEmpty());  // the state tax
    fx_.root().translations().setLocale(u"zh_CH");
    QCOMPARE(orderLineTexts(fx_.root().myOrder(), fx_.root().kioskSettings(),
                            fx_.root().translations(), *lines[0])
                 .name,
             QString("经典汉堡 (常规)"));
    QCOMPARE(page->countText(), QString("商品数量：2"));
    fx_.root().translations().setLocale(u"en_US");
  }

  void promotionTexts_data() {
    QTest::addColumn<double>("firstAmt");
    QTest::addColumn<double>("secondAmt");
    QTest::addColumn<QStringList>("amounts");  // under the price
    QTest::newRow("first with an amount") << 1.5 << 0.0 << QStringList{"Buy one", ""};
    QTest::newRow("both with amounts") << 1.5 << 2.0 << QStringList{"Buy one", "Lunch"};
    QTest::newRow("first without an amount") << 0.0 << 2.0 << QStringList{};
  }
  void promotionTexts() {
    QFETCH(double, firstAmt);
    QFETCH(double, secondAmt);
    QFETCH(QStringList, amounts);
    add(103);
    OrderDetailsList line = *cart().cartLines().front();
    // Each promotion's first name whatever its language; the second has no names.
    const auto promotion = [](std::vector<std::pair<std::int64_t, std::string>> names) {
      auto record = std::make_shared<LeftmanuDataPromotions>();
      record->nameList.emplace();
      for (const auto& [language, name] : names) {
        auto entry = std::make_shared<LeftmanuDataPromotionsNameList>();
        entry->languageID = language;
        entry->name = name;
        record->nameList->push_back(entry);
      }
      return record;
    };
    const auto entry = [](std::shared_ptr<LeftmanuDataPromotions> record, std::string description,
                          double amt) {
      auto applied = std::make_shared<OrderDetailsListPromotionList>();
      applied->promotion = std::move(record);
      applied->description = std::move(description);
      applied->amt = amt;
      return applied;
    };
    line.promotionList.emplace();
    line.promotionList->push_back(
        entry(promotion({{2, "买一送一"}, {1, "BOGO"}}), "Buy one", firstAmt));
    line.promotionList->push_back(entry(promotion({}), "Lunch", secondAmt));
    const OrderLineTexts texts = orderLineTexts(fx_.root().myOrder(), fx_.root().kioskSettings(),
                                                fx_.root().translations(), line);
    QCOMPARE(texts.promotions, (QStringList{QString::fromUtf8("Promo: 买一送一"), "Promo: "}));
    QCOMPARE(texts.promotionAmounts, amounts);
  }

  void quantityControls() {
    add(103);
    ViewOrderPage* page = open();
    const auto line = cart().cartLines().front();
    tap(page, 0, Control::Minus);  // disabled at 1
    QCOMPARE(line->qty, std::optional<std::int64_t>(1));
    tap(page, 0, Control::Plus);
    QCOMPARE(line->qty, std::optional<std::int64_t>(2));
    QCOMPARE(page->countText(), QString("Items in order: 2"));
    QCOMPARE(page->subtotalText(), money(cart().order()->subtotalAmt));
    QCOMPARE(orderLineTexts(fx_.root().myOrder(), fx_.root().kioskSettings(),
                            fx_.root().translations(), *line)
                 .price,
             money(line->subtotalAmt));
    tap(page, 0, Control::Minus);
    QCOMPARE(line->qty, std::optional<std::int64_t>(1));
  }

  // Every press and release on plus or minus is a tap, however soon it follows the one before
  // (Qt delivers such a press as a double click).
  void quickTapsOnTheQuantity_data() {
    QTest::addColumn<bool>("plus");
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("everyMs");
    QTest::addColumn<int>("quantity");  // from 4
    QTest::newRow("plus, 2 taps 300 ms apart") << true << 2 << 300 << 6;
    QTest::newRow("plus, 3 taps 150 ms apart") << true << 3 << 150 << 7;
    QTest::newRow("minus, 2 taps 250 ms apart") << false << 2 << 250 << 2;
    QTest::newRow("minus, 3 taps 150 ms apart") << false << 3 << 150 << 1;
  }
  void quickTapsOnTheQuantity() {
    QFETCH(bool, plus);
    QFETCH(int, taps);
    QFETCH(int, everyMs);
    QFETCH(int, quantity);
    add(103);
    cart().setSelectedOrderDetail(cart().cartLines().front());
    for (int i = 0; i < 3; ++i) cart().addQty();
    ViewOrderPage* page = open();
    const QRect place = page->controlRect(0, plus ? Control::Plus : Control::Minus);
    quickTaps(fx_.shell()->windowHandle(),
              page->list()->viewport()->mapTo(fx_.shell(), place.center()), taps, everyMs,
              [this](int ms) { fx_.clock().advance(ms); });
    QCOMPARE(cart().cartLines().front()->qty, std::optional<std::int64_t>(quantity));
    QCOMPARE(page->countText(), QString("Items in order: %1").arg(quantity));
  }

  void deleteAsksFirst() {
    add(103);
    ViewOrderPage* page = open();
    tap(page, 0, Control::Delete);
    ConfirmDialog* dialog = waitFor<ConfirmDialog>("confirmDialog");
    QVERIFY(fx_.shell()->dialogs()->hasKeyedDialog());
    fx_.tap(dialog, QPoint(3, 3));  // outside the box: closes without a result
    QVERIFY(closed());
    QCOMPARE(int(cart().cartLines().size()), 1);
    tap(page, 0, Control::Delete);
    fx_.tap(waitFor<ConfirmDialog>("confirmDialog")->no());
    QVERIFY(closed());
    QCOMPARE(int(cart().cartLines().size()), 1);
    tap(page, 0, Control::Delete);
    fx_.tap(waitFor<ConfirmDialog>("confirmDialog")->yes());
    QVERIFY(closed());
    QVERIFY(cart().cartLines().empty());
    QCOMPARE(page->list()->model()->rowCount(), 0);
    QVERIFY(!page->checkOut()->isEnabled());
    QCOMPARE(fx_.navigator()->currentPage(), page);
  }

  void notesAreSharedAndLimited() {
    add(103);
    add(102);
    ViewOrderPage* page = open();
    const auto first = cart().cartLines()[0], second = cart().cartLines()[1];
    tap(page, 0, Control::Notes);
    auto* dialog = waitFor<NotesDialog>("notesDialog");
    fx_.tap(dialog, QPoint(3, 3));  // a tap outside does not close it
    fx_.clock().advance(500);
    QVERIFY(fx_.find<NotesDialog>("notesDialog"));
    QTest::keyClicks(dialog->field(), QString(81, QLatin1Char('n')));
    QCOMPARE(dialog->field()->toPlainText().size(), 80);  // the 81st is refused
    QCOMPARE(dialog->counterText(), QString("80/80"));
    dialog->field()->clear();
    QTest::keyClicks(dialog->field(), "no onion");
    QCOMPARE(first->comment, std::optional<std::string>("no onion"));  // written as typed
    fx_.tap(dialog->cancel());
    QVERIFY(closed());
    QCOMPARE(first->comment, std::optional<std::string>("no onion"));
    // The second line's dialog starts with the text typed for the first.
    tap(page, 1, Control::Notes);
    dialog = waitFor<NotesDialog>("notesDialog");
    QCOMPARE(dialog->field()->toPlainText(), QString("no onion"));
    fx_.tap(dialog->confirm());
    QVERIFY(closed());
    QCOMPARE(second->comment, std::optional<std::string>("no onion"));
    QCOMPARE(orderLineTexts(fx_.root().myOrder(), fx_.root().kioskSettings(),
                            fx_.root().translations(), *second)
                 .comment,
             QString("no onion"));
  }

  // Text pasted into the note or committed by an input method: a paste brings in what fits
  // within the 80 characters; both are kept without control or format characters (line breaks
  // of a paste kept, as Enter makes them; a tab as a blank), typing going on where they ended;
  // the note written into the line is what the field holds.
  void noteTakesPlainText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");      // where the text goes in the typed text; -1: at its end
    QTest::addColumn<bool>("committed");  // by an input method; else pasted
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("then");  // typed after it
    QTest::addColumn<QString>("kept");
    QTest::newRow("200 KiB into an empty note")
        << QString() << -1 << false << QString(200 * 1024, 'p') << QString()
        << QString(NotesDialog::kMaxLength, 'p');
    QTest::newRow("64 KiB after typed text")
        << "no onion " << -1 << false << QString(64 * 1024, 'x') << QString()
        << "no onion " + QString(NotesDialog::kMaxLength - 9, 'x');
    QTest::newRow("control and format characters")
        << "salt" << -1 << false << QStringLiteral("\x1b[0m\a \u202Eless\r\nplease\t!\u0000")
        << QString() << "salt[0m less\nplease !";
    // Cut between characters as the reader sees them: 3 places left take no half of a flag.
    QTest::newRow("flag at the cut") << QString(NotesDialog::kMaxLength - 3, 'x') << -1 << false
                                     << QString::fromUcs4(U"\U0001F1E9\U0001F1EA") << QString()
                                     << QString(NotesDialog::kMaxLength - 3, 'x');
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QTest::newRow("ZWJ family kept")
        << "for " << -1 << false << family << QString() << "for " + family;
    QTest::newRow("input method: ESC, RLO and BEL")
        << "salt" << -1 << true << QStringLiteral("\x1b[0m\u202Eless\a") << "#"
        << "salt[0mless#";
    QTest::newRow("input method: in the middle")
        << "salt" << 2 << true << QStringLiteral("\a!\u202E") << "#"
        << "sa!#lt";
    QTest::newRow("input method: tab") << "no" << -1 << true << QStringLiteral("\tonion") << "#"
                                       << "no onion#";
  }
  void noteTakesPlainText() {
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(bool, committed);
    QFETCH(QString, text);
    QFETCH(QString, then);
    QFETCH(QString, kept);
    add(103);
    ViewOrderPage* page = open();
    const auto line = cart().cartLines()[0];
    tap(page, 0, Control::Notes);
    auto* dialog = waitFor<NotesDialog>("notesDialog");
    QVERIFY(dialog);
    QTest::keyClicks(dialog->field(), typed);
    if (cursor >= 0) {
      QTextCursor at = dialog->field()->textCursor();
      at.setPosition(cursor);
      dialog->field()->setTextCursor(at);
    }
    if (committed) {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QCoreApplication::sendEvent(dialog->field(), &commit);
    } else {
      QGuiApplication::clipboard()->setText(text);
      QVERIFY(dialog->field()->canPaste());
      QTest::keySequence(dialog->field(), QKeySequence::Paste);
    }
    QTest::keyClicks(dialog->field(), then);
    QCOMPARE(dialog->field()->toPlainText(), kept);
    QCOMPARE(dialog->counterText(), QStringLiteral("%1/80").arg(kept.size()));
    QCOMPARE(QString::fromStdString(line->comment.value_or("")), kept);
    fx_.tap(dialog->confirm());
    QVERIFY(closed());
    QCOMPARE(QString::fromStdString(line->comment.value_or("")), kept);
  }

  // The touch keyboard comes up when the note field is tapped and goes when the note is
  // confirmed or the dialog cancelled; opening the dialog or a tap outside it brings none.
  void noteFieldBringsUpTheTouchKeyboard() {
    TouchKeyboardLog& keyboard = keyboard_;
    keyboard.take();
    add(103);
    ViewOrderPage* page = open();
    for (const bool confirm : {true, false}) {
      tap(page, 0, Control::Notes);
      auto* dialog = waitFor<NotesDialog>("notesDialog");
      fx_.tap(dialog, QPoint(3, 3));
      QCOMPARE(keyboard.take(), QStringList());
      fx_.tap(dialog->field());
      QCOMPARE(keyboard.take(), QStringList{"show"});
      QVERIFY(dialog->field()->hasFocus());
      QTest::keyClicks(dialog->field(), "no onion");
      fx_.tap(confirm ? dialog->confirm() : dialog->cancel());
      QCOMPARE(keyboard.take(), QStringList{"hide"});
      QVERIFY(closed());
    }
  }

  void editComesBackWithItsChoices() {
    add(101, 12, {{2012, 1}});
    ViewOrderPage* page = open();
    tap(page, 0, Control::Edit);
    QVERIFY(fx_.settleOn("OptionPage"));
    auto* wizard = qobject_cast<OptionPage*>(fx_.navigator()->currentPage());
    QVERIFY(wizard->isEdit());
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::viewOrder);
    QVERIFY(fx_.find<ChoiceTile>("variantTile_12")->isChosen());
    fx_.tap(wizard->nextButton());
    fx_.clock().advance(PageSlider::kSlideMs);  // the next step slides in
    QVERIFY(fx_.find<ChoiceTile>("modifierTile_2012")->isChosen());
    fx_.tap(fx_.find<ChoiceTile>("modifierTile_2011"));
    fx_.tap(wizard->backButton());
    fx_.clock().advance(PageSlider::kSlideMs);
    fx_.tap(wizard->backButton());  // page 0 of an edit: the line stays with its changes
    QVERIFY(fx_.settleOn("ViewOrderPage"));
    QCOMPARE(int(cart().cartLines().size()), 1);
    QCOMPARE(orderLineTexts(fx_.root().myOrder(), fx_.root().kioskSettings(),
                            fx_.root().translations(), *cart().cartLines().front())
                 .modifiers,
             QString("Bacon, Cheese"));
  }

  void backOpensTheMenu() {
    ViewOrderPage* page = open();
    fx_.tap(page->back());
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
  }

  void checkOutBySettings_data() {
    QTest::addColumn<bool>("cash");
    QTest::addColumn<bool>("card");
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("filed");
    QTest::newRow("cash and card") << true << true << RouteNames::paymentMethod << 0;
    QTest::newRow("card only") << false << true << RouteNames::tipInput << 0;
    QTest::newRow("cash, card off") << true << false << RouteNames::cashPaymentComplete << 1;
    QTest::newRow("neither") << false << false << RouteNames::cashPaymentComplete << 1;
  }
  void checkOutBySettings() {
    QFETCH(bool, cash);
    QFETCH(bool, card);
    QFETCH(QString, route);
    QFETCH(int, filed);
    fx_.root().settings().kioskSetting()->acceptCashPmt = cash;
    SpUtil::putBool(SettingsKeys::acceptCreditCardPayment, card);
    add(103);
    ViewOrderPage* page = open();
    fx_.tap(page->checkOut());
    QVERIFY(spinUntil([&] { return fx_.navigator()->currentRouteName() == route; }));
    QCOMPARE(orderPosts(), filed);
    if (filed) QVERIFY(cart().order()->seqNum.value_or("0") != "0");
  }

  void refusedCashOrderEndsAtTheCashier_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("the server answers 0") << true;
    QTest::newRow("the server fails") << false;
  }
  void refusedCashOrderEndsAtTheCashier() {
    QFETCH(bool, refused);
    if (refused)
      fx_.server().setRefuseOrders(true);
    else
      fx_.server().setFault(FakeLocalServer::Route::CreateOrder, FakeFault::ServerError);
    add(103);
    ViewOrderPage* page = open();
    fx_.tap(page->checkOut());
    fx_.tap(page->checkOut());  // a second tap while the order is on its way
    QVERIFY(spinUntil([&] { return fx_.find("payAtCashierDialog") != nullptr; }));
    fx_.clock().advance(1000);
    // One way to the cashier, with the number the order has: none.
    const QList<PayAtCashierDialog*> raised = fx_.shell()->findChildren<PayAtCashierDialog*>();
    QCOMPARE(raised.size(), 1);
    auto* number = raised.front()->findChild<QLabel*>("payAtCashierNumber");
    QVERIFY(number);
    QCOMPARE(number->text(), QStringLiteral("# 0"));
    QCOMPARE(orderPosts(), 1);
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::viewOrder);
  }

  void doubleTapFilesOnce() {
    add(103);
    ViewOrderPage* page = open();
    fx_.tap(page->checkOut());
    fx_.tap(page->checkOut());
    QVERIFY(spinUntil(
        [&] { return fx_.navigator()->currentRouteName() == RouteNames::cashPaymentComplete; }));
    fx_.clock().advance(1000);
    QCOMPARE(orderPosts(), 1);
  }

  void orderClearedUnderTheReview() {
    add(101, 11, {});
    add(103);
    ViewOrderPage* page = open();
    cart().clearCart();
    QCOMPARE(page->list()->model()->rowCount(), 0);
    QCOMPARE(page->countText(), QString("Items in order: 0"));
    QCOMPARE(page->totalText(), QString("$0.00"));
    QVERIFY(!page->checkOut()->isEnabled());
    page->tapControl(0, Control::Plus);  // no line there any more
    page->grab();                        // paints without a line
  }

 private:
  CartProvider& cart() const { return fx_.root().cart(); }

  ViewOrderPage* open() {
    fx_.navigator()->push(RouteNames::viewOrder);
    return fx_.settleOn("ViewOrderPage")
               ? qobject_cast<ViewOrderPage*>(fx_.navigator()->currentPage())
               : nullptr;
  }
  // A line of the item, with a variant and modifiers (id, quantity) when given.
  void add(std::int64_t id, std::int64_t variant = 0,
           std::vector<std::pair<std::int64_t, int>> modifiers = {}) {
    addStoreLine(fx_.root().services(), id, variant, modifiers);
  }
  void tap(ViewOrderPage* page, int row, Control control) {
    const QRect place = page->controlRect(row, control);
    QVERIFY(!place.isEmpty());
    fx_.tap(page->list()->viewport(), place.center());
  }
  template <class W>
  W* waitFor(const QString& name) {
    W* widget = nullptr;
    spinUntil([&] {
      fx_.clock().advance(300);
      widget = fx_.find<W>(name);
      return widget != nullptr;
    });
    fx_.clock().advance(300);
    return widget;
  }
  bool closed() {
    return spinUntil([&] {
      fx_.clock().advance(300);
      // Closed and gone, its opener resumed.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return fx_.shell()->dialogs()->count() == 0 && !fx_.find("confirmDialog") &&
             !fx_.find("notesDialog");
    });
  }
  int orderPosts() {
    int count = 0;
    for (const auto& request : fx_.server().requests())
      if (request.method == "POST" && request.path == "/api/Orders") ++count;
    return count;
  }

  TouchKeyboardLog keyboard_;
  ShellFixture fx_{151};
};

QTEST_MAIN(ViewOrderPageTest)
#include "view_order_page_test.moc"
