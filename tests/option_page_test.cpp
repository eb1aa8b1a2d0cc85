// The option wizard with its summary pane, combo sections and the combo item screen, on the
// offscreen platform against the fake local server with the sample store, on the test clock.

#include "pages/option_page.h"

#include <QLabel>
#include <QSignalSpy>

#include "components/combo_section_view.h"
#include "components/configured_line.h"
#include "widgets/confirm_dialog.h"
#include "components/item_summary_pane.h"
#include "model/order_entity.h"
#include "ordering_store.h"
#include "pages/combo_item_option_page.h"
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"
#include "widgets/choice_tile.h"
#include "widgets/label_button.h"

class OptionPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(fx_.prepare(&why), qPrintable(why));
    fx_.useSetUpKiosk();
  }
  void init() {
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    handStoreToCart(fx_.store());
    cart().initOrder(3);
  }
  void cleanup() {
    fx_.resetStore();
    fx_.dropShell();
  }

  void pagesAndNextLabels_data() {
    QTest::addColumn<qint64>("item");
    QTest::addColumn<int>("pages");
    QTest::newRow("variant and two modifier groups") << qint64(101) << 3;
    QTest::newRow("variant and one modifier group") << qint64(111) << 2;
    QTest::newRow("combo sections") << qint64(131) << 1;
    QTest::newRow("requests only") << qint64(141) << 1;
    QTest::newRow("no options") << qint64(103) << 0;
  }
  void pagesAndNextLabels() {
    QFETCH(qint64, item);
    QFETCH(int, pages);
    OptionPage* page = open(item);
    QCOMPARE(page->pageCount(), pages);
    for (int at = 0; at < pages; ++at) {
      QCOMPARE(page->currentPage(), at);
      QCOMPARE(page->nextButton()->text(),
               at == pages - 1 ? QString("Add to Cart") : QString("Next"));
      if (at < pages - 1) fx_.tap(page->nextButton());
    }
    if (pages == 0) QCOMPARE(page->nextButton()->text(), QString("Next"));
    // Leaving through the last page keeps the line in the cart.
    if (item == 131) return;  // its sections ask for choices first
    if (item == 111) {
      fx_.tap(tile("modifierTile_2031"));
    }
    fx_.tap(page->nextButton());
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(int(cart().cartLines().size()), 1);
  }

  void defaultVariantAndVariantTiles() {
    OptionPage* page = open(101);
    const auto line = configuredLine();
    QCOMPARE(line->variantList->front()->variantID, std::optional<std::int64_t>(11));
    QVERIFY(tile("variantTile_11")->isChosen());
    QVERIFY(!tile("variantTile_12")->isChosen());
    QCOMPARE(tile("variantTile_12")->price(), QString("$10.00"));
    QVERIFY(page->summary()->optionTexts().contains("Size: Regular"));
    fx_.tap(tile("variantTile_12"));
    QCOMPARE(line->variantList->front()->variantID, std::optional<std::int64_t>(12));
    QCOMPARE(page->currentPage(), 1);
    QVERIFY(page->summary()->optionTexts().contains("Size: Large"));
    QCOMPARE(page->summary()->totalText(), QString("Total: $10.00"));
    // Back to the variant page: the next button moves on without asking.
    fx_.tap(page->backButton());
    QCOMPARE(page->currentPage(), 0);
    QVERIFY(tile("variantTile_12")->isChosen());
  }

  void optionGroupWithinItsLimits() {
    OptionPage* page = open(101);
    fx_.tap(page->nextButton());
    QCOMPARE(page->currentModifierGroup()->id, std::optional<std::int64_t>(201));
    QCOMPARE(fx_.find("modifierPage_201")->findChild<QLabel*>("pageHeader")->text(),
             QString("Select 3 Toppings"));
    QCOMPARE(fx_.find("modifierPage_201")->findChild<QLabel*>("pageRequirement")->text(),
             QString("Optional"));
    auto* cheese = tile("modifierTile_2011");
    auto* stepper = fx_.find<ChoiceStepper>("modifierTile_2011_stepper");
    QVERIFY(stepper);
    QVERIFY(!stepper->minus()->isEnabled());
    QCOMPARE(cheese->price(), QString("$1.00"));
    fx_.tap(stepper->plus());
    fx_.tap(stepper->plus());
    QCOMPARE(cheese->count(), 2);
    QCOMPARE(cheese->badgeText(), QString("x2"));
    QVERIFY(stepper->minus()->isEnabled());
    fx_.tap(stepper->minus());
    QCOMPARE(cheese->count(), 1);
    fx_.tap(cheese);  // the tile counts up as plus does
    QCOMPARE(cheese->count(), 2);
    QVERIFY(page->summary()->optionTexts().contains("Toppings: Cheese* 2"));
    QCOMPARE(page->summary()->totalText(), QString("Total: $10.50"));
  }

  void modifierMinimumIsAskedOnLeaving() {
    OptionPage* page = open(111);
    fx_.tap(page->nextButton());
    QCOMPARE(page->currentPage(), 1);
    fx_.tap(page->nextButton());
    QVERIFY(ToastService::isToastShowing());
    QCOMPARE(ToastService::toastText(), QString("Please choose at least 1 to continue."));
    QCOMPARE(page->currentPage(), 1);
    // Going back is free; the minimum is asked again only when leaving forward.
    fx_.tap(page->backButton());
    QCOMPARE(page->currentPage(), 0);
    fx_.tap(page->nextButton());
    fx_.tap(tile("modifierTile_2031"));
    fx_.tap(tile("modifierTile_2032"));  // a group of one: the new choice replaces the old
    QVERIFY(!tile("modifierTile_2031")->isChosen());
    QVERIFY(tile("modifierTile_2032")->isChosen());
    fx_.tap(page->nextButton());
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(cart().cartLines().front()->modifierList->size(), std::size_t(1));
  }

  void requestTilesToggle() {
    OptionPage* page = open(141);
    auto* onion = tile("modifierTile_2021");
    QCOMPARE(onion->price(), QString());  // a request without price shows none
    fx_.tap(onion);
    QVERIFY(onion->isChosen());
    QCOMPARE(page->currentPage(), 0);  // the last page: no move
    fx_.tap(onion);
    QVERIFY(!onion->isChosen());
    QVERIFY(!ToastService::isToastShowing());
  }

  void backOnFirstPage_data() {
    QTest::addColumn<bool>("isEdit");
    QTest::newRow("new line is dropped") << false;
    QTest::newRow("edited line keeps its changes") << true;
  }
  void backOnFirstPage() {
    QFETCH(bool, isEdit);
    OptionPage* page = open(101, isEdit);
    fx_.tap(tile("variantTile_12"));
    fx_.tap(page->backButton());
    QCOMPARE(page->currentPage(), 0);
    fx_.tap(page->backButton());
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(int(cart().cartLines().size()), isEdit ? 1 : 0);
    if (isEdit)
      QCOMPARE(cart().cartLines().front()->variantList->front()->variantID,
               std::optional<std::int64_t>(12));
  }

  void summaryQuantityAndRemove() {
    OptionPage* page = open(101);
    ItemSummaryPane* pane = page->summary();
    QCOMPARE(pane->quantityText(), QString("1"));
    QVERIFY(!pane->minus()->isEnabled());
    QVERIFY(pane->picture());
    fx_.tap(pane->plus());
    QCOMPARE(pane->quantityText(), QString("2"));
    QVERIFY(pane->minus()->isEnabled());
    QCOMPARE(pane->totalText(), QString("Total: $17.00"));
    // "no" keeps the line and the wizard.
    fx_.tap(pane->remove());
    ConfirmDialog* dialog = confirmDialog();
    QVERIFY(dialog);
    QVERIFY(fx_.shell()->dialogs()->hasKeyedDialog());
    fx_.tap(dialog->no());
    QVERIFY(spinUntil([&] {
      fx_.clock().advance(300);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !fx_.find("confirmDialog");
    }));
    QCOMPARE(int(cart().cartLines().size()), 1);
    QCOMPARE(fx_.navigator()->currentPage(), page);
    // "yes" takes the line out and closes the wizard.
    fx_.tap(pane->remove());
    dialog = confirmDialog();
    fx_.tap(dialog->yes());
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(cart().cartLines().empty());
  }

  void comboSectionsAndComboItemScreen() {
    OptionPage* page = open(131);
    fx_.tap(page->nextButton());
    QCOMPARE(ToastService::toastText(), QString("Please choose at least 1 for Main."));
    QCOMPARE(fx_.find<QLabel>("comboHeader_sec-drink")->text(), QString("Drink (Select 2)"));
    QCOMPARE(fx_.find<QLabel>("comboRequirement_sec-drink")->text(), QString("Optional"));
    QCOMPARE(fx_.find<QLabel>("comboHeader_sec-main")->text(), QString("Main (Select 1)"));
    // A combo item whose menu item has modifier groups opens its screen.
    fx_.tap(tile("comboTile_sec-main_102"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::comboOption);
    fx_.tap(fx_.find<LabelButton>("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    QVERIFY(tile("comboTile_sec-main_102")->isChosen());
    fx_.tap(page->nextButton());
    QCOMPARE(ToastService::toastText(), QString("Please choose at least 1 for Side."));
    // Sizes: the first is taken; the sauce group's minimum holds the screen.
    fx_.tap(tile("comboTile_sec-side_111"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    QVERIFY(tile("sizeTile_11")->isChosen());
    fx_.tap(tile("sizeTile_12"));
    QVERIFY(tile("sizeTile_12")->isChosen());
    fx_.tap(fx_.find<LabelButton>("confirmButton"));
    QCOMPARE(ToastService::toastText(), QString("Please choose at least 1 for Sauce."));
    fx_.tap(tile("modifierTile_2032"));
    QCOMPARE(tile("modifierTile_2032")->badgeText(), QString("x1"));
    fx_.tap(fx_.find<LabelButton>("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    const auto line = configuredLine();
    QCOMPARE(line->comboDetailsList->size(), std::size_t(2));
    const QStringList texts = page->summary()->optionTexts();
    QVERIFY2(
        texts.contains("Fries") && texts.contains("Large") && texts.contains("(BBQ Sauce $0.50)"),
        qPrintable(texts.join(" | ")));
    fx_.tap(page->nextButton());
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(int(cart().cartLines().size()), 1);
  }

  void sameOptionSectionCountsAndCancel() {
    OptionPage* page = open(131);
    Q_UNUSED(page);
    // A drink with sizes opens the combo screen; cancel removes its combo line.
    auto* stepper = fx_.find<ChoiceStepper>("comboTile_sec-drink_121_stepper");
    QVERIFY(stepper);
    QVERIFY(!stepper->minus()->isEnabled());
    fx_.tap(stepper->plus());
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    fx_.tap(fx_.find<LabelButton>("cancelButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    QVERIFY(!tile("comboTile_sec-drink_121")->isChosen());
    // Kept once, a second plus counts up without opening the screen again.
    fx_.tap(stepper->plus());
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    fx_.tap(fx_.find<LabelButton>("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    fx_.tap(stepper->plus());
    QCOMPARE(fx_.navigator()->currentPage()->objectName(), QString("OptionPage"));
    QCOMPARE(tile("comboTile_sec-drink_121")->badgeText(), QString("x2"));
    QVERIFY(stepper->minus()->isEnabled());
    fx_.tap(stepper->minus());
    fx_.tap(stepper->minus());
    QVERIFY(!tile("comboTile_sec-drink_121")->isChosen());
    QVERIFY(!stepper->minus()->isEnabled());
  }

  void comboItemWithoutItsMenuItemIsLeftOut() {
    Json store = fx_.store();
    for (auto& item : store["menuItems"])
      if (item["id"] == 131) item["comboSections"][0]["items"][0]["menuItemId"] = 999;
    handStoreToCart(store);
    OptionPage* page = open(131);
    QVERIFY(!fx_.find("comboTile_sec-main_999"));
    QVERIFY(!fx_.find("comboTile_sec-main_101"));
    QVERIFY(tile("comboTile_sec-main_102"));
    QVERIFY(page->comboSections().front()->items->front()->menuItem.expired());
  }

  void orderClearedUnderTheScreens() {
    OptionPage* page = open(131);
    fx_.tap(tile("comboTile_sec-side_111"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    cart().clearCart();
    QCOMPARE(page->summary()->quantityText(), QString("0"));
    QCOMPARE(page->summary()->totalText(), QString("Total: $0.00"));
    QVERIFY(page->summary()->optionTexts().isEmpty());
    QVERIFY(!page->summary()->remove()->isEnabled());
    QVERIFY(!tile("sizeTile_11")->isChosen());
    QVERIFY(!tile("sizeTile_11")->isEnabled());
    fx_.tap(tile("modifierTile_2031"));  // nothing to add to
    fx_.tap(fx_.find<LabelButton>("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    QVERIFY(!tile("comboTile_sec-main_101")->isEnabled());
    fx_.tap(page->nextButton());
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(!cart().order());
  }

  void doubleTapAddsOnceAndClosesOnce() {
    OptionPage* page = open(141);
    QSignalSpy changes(&cart(), &CartProvider::changed);
    fx_.tap(page->nextButton());
    fx_.tap(page->nextButton());
    QCOMPARE(changes.count(), 1);
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(fx_.navigator()->depth(), 1);
    QCOMPARE(int(cart().cartLines().size()), 1);
  }

  void doubleTapOnComboConfirmClosesOnce() {
    open(131);
    fx_.tap(tile("comboTile_sec-main_101"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    auto* confirm = fx_.find<LabelButton>("confirmButton");
    fx_.tap(confirm);
    fx_.tap(confirm);
    QVERIFY(fx_.settleOn("OptionPage"));
    QCOMPARE(fx_.navigator()->depth(), 2);
  }

 private:
  static CartProvider& cart() { return SharedState::cart(); }

  // Adds the item to the cart and opens the wizard for its line, as the item tile does.
  OptionPage* open(std::int64_t id, bool isEdit = false) {
    const auto item = storeItem(id);
    if (!item) return nullptr;
    cart().addItem(item);
    auto* page = new OptionPage(item, isEdit);
    fx_.navigator()->push(RouteNames::option, RouteTable::pageArgument(page));
    return fx_.settleOn("OptionPage") ? page : nullptr;
  }
  ChoiceTile* tile(const QString& name) const { return fx_.find<ChoiceTile>(name); }
  ConfirmDialog* confirmDialog() {
    ConfirmDialog* dialog = nullptr;
    spinUntil([&] {
      fx_.clock().advance(300);
      dialog = fx_.find<ConfirmDialog>("confirmDialog");
      return dialog != nullptr;
    });
    return dialog;
  }

  ShellFixture fx_{150};
};

QTEST_MAIN(OptionPageTest)
#include "option_page_test.moc"
