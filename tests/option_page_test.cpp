// The option wizard with its summary pane, combo sections and the combo item screen, on the
// offscreen platform against the fake local server with the sample store, on the test clock.

#include "pages/option_page.h"

#include <QLabel>
#include <QSignalSpy>

#include "components/combo_section_view.h"
#include "components/configured_line.h"
#include "components/item_summary_pane.h"
#include "model/order_entity.h"
#include "ordering_store.h"
#include "pages/combo_item_option_page.h"
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"
#include "widgets/choice_tile.h"
#include "widgets/confirm_dialog.h"
#include "widgets/label_button.h"
#include "widgets/page_slider.h"

class OptionPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QCOMPARE(fx_.prepareSetUpKiosk(), QString()); }
  void init() { QVERIFY(fx_.startOrdering(3)); }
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
      if (at < pages - 1) tap(page->nextButton());
    }
    if (pages == 0) QCOMPARE(page->nextButton()->text(), QString("Next"));
    // Leaving through the last page keeps the line in the cart.
    if (item == 131) return;  // its sections ask for choices first
    if (item == 111) {
      tap(tile("modifierTile_2031"));
    }
    tap(page->nextButton());
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(int(cart().cartLines().size()), 1);
  }

  void defaultVariantAndVariantTiles() {
    OptionPage* page = open(101);
    const auto line = configuredLine(cart());
    QCOMPARE(line->variantList->front()->variantID, std::optional<std::int64_t>(11));
    QVERIFY(tile("variantTile_11")->isChosen());
    QVERIFY(!tile("variantTile_12")->isChosen());
    QCOMPARE(tile("variantTile_12")->price(), QString("$10.00"));
    QVERIFY(page->summary()->optionTexts().contains("Size: Regular"));
    tap(tile("variantTile_12"));
    QCOMPARE(line->variantList->front()->variantID, std::optional<std::int64_t>(12));
    QCOMPARE(page->currentPage(), 1);
    QVERIFY(page->summary()->optionTexts().contains("Size: Large"));
    QCOMPARE(page->summary()->totalText(), QString("Total: $10.00"));
    // Back to the variant page: the next button moves on without asking.
    tap(page->backButton());
    QCOMPARE(page->currentPage(), 0);
    QVERIFY(tile("variantTile_12")->isChosen());
  }

  void optionGroupWithinItsLimits() {
    OptionPage* page = open(101);
    tap(page->nextButton());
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
    tap(stepper->plus());
    tap(stepper->plus());
    QCOMPARE(cheese->count(), 2);
    QCOMPARE(cheese->badgeText(), QString("x2"));
    QVERIFY(stepper->minus()->isEnabled());
    tap(stepper->minus());
    QCOMPARE(cheese->count(), 1);
    tap(cheese);  // the tile counts up as plus does
    QCOMPARE(cheese->count(), 2);
    QVERIFY(page->summary()->optionTexts().contains("Toppings: Cheese* 2"));
    QCOMPARE(page->summary()->totalText(), QString("Total: $10.50"));
  }

  void modifierMinimumIsAskedOnLeaving() {
    OptionPage* page = open(111);
    tap(page->nextButton());
    QCOMPARE(page->currentPage(), 1);
    tap(page->nextButton());
    QVERIFY(fx_.root().toasts().isToastShowing());
    QCOMPARE(fx_.root().toasts().toastText(), QString("Please choose at least 1 to continue."));
    QCOMPARE(page->currentPage(), 1);
    // Going back is free; the minimum is asked again only when leaving forward.
    tap(page->backButton());
    QCOMPARE(page->currentPage(), 0);
    tap(page->nextButton());
    tap(tile("modifierTile_2031"));
    tap(tile("modifierTile_2032"));  // a group of one: the new choice replaces the old
    QVERIFY(!tile("modifierTile_2031")->isChosen());
    QVERIFY(tile("modifierTile_2032")->isChosen());
    tap(page->nextButton());
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(cart().cartLines().front()->modifierList->size(), std::size_t(1));
  }

  void modifierMinimumOfTwo() {
    Json store = fx_.store();
    for (Json& group : store["modificationGroups"])
      if (group["id"] == 203) {
        group["minSelections"] = 2;
        group["maxSelections"] = 2;
      }
    handStoreToCart(fx_.root().services(), store);
    OptionPage* page = open(111);
    QVERIFY(page);
    tap(page->nextButton());
    tap(tile("modifierTile_2031"));
    tap(page->nextButton());
    QVERIFY(fx_.root().toasts().isToastShowing());
    QCOMPARE(fx_.root().toasts().toastText(), QString("Please choose at least 2 to continue."));
    QCOMPARE(page->currentPage(), 1);
    fx_.root().toasts().dismiss();
    tap(tile("modifierTile_2032"));
    QVERIFY(tile("modifierTile_2031")->isChosen() && tile("modifierTile_2032")->isChosen());
    tap(page->nextButton());
    QVERIFY(!fx_.root().toasts().isToastShowing());
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(cart().cartLines().front()->modifierList->size(), std::size_t(2));
  }

  void twoUnmetComboSections_data() {
    QTest::addColumn<int>("sideOrderIndex");  // Main stands at 1
    QTest::addColumn<QString>("toast");
    QTest::newRow("listed as shown") << 2 << "Please choose at least 1 for Main.";
    QTest::newRow("the later listed shown first") << 0 << "Please choose at least 2 for Side.";
  }
  void twoUnmetComboSections() {
    QFETCH(int, sideOrderIndex);
    QFETCH(QString, toast);
    Json store = fx_.store();
    for (Json& item : store["menuItems"])
      if (item["id"] == 131)
        for (Json& section : item["comboSections"])
          if (section["id"] == "sec-side") {
            section["orderIndex"] = sideOrderIndex;
            section["minSelections"] = 2;
            section["maxSelections"] = 2;
          }
    handStoreToCart(fx_.root().services(), store);
    OptionPage* page = open(131);
    QVERIFY(page);
    tap(page->nextButton());
    QVERIFY(fx_.root().toasts().isToastShowing());
    QCOMPARE(fx_.root().toasts().toastText(), toast);
    QCOMPARE(page->currentPage(), 0);
  }

  void requestTilesToggle() {
    OptionPage* page = open(141);
    auto* onion = tile("modifierTile_2021");
    QCOMPARE(onion->price(), QString());  // a request without price shows none
    tap(onion);
    QVERIFY(onion->isChosen());
    QCOMPARE(page->currentPage(), 0);  // the last page: no move
    tap(onion);
    QVERIFY(!onion->isChosen());
    QVERIFY(!fx_.root().toasts().isToastShowing());
  }

  void backOnFirstPage_data() {
    QTest::addColumn<bool>("isEdit");
    QTest::newRow("new line is dropped") << false;
    QTest::newRow("edited line keeps its changes") << true;
  }
  void backOnFirstPage() {
    QFETCH(bool, isEdit);
    OptionPage* page = open(101, isEdit);
    tap(tile("variantTile_12"));
    tap(page->backButton());
    QCOMPARE(page->currentPage(), 0);
    tap(page->backButton());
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
    tap(pane->plus());
    QCOMPARE(pane->quantityText(), QString("2"));
    QVERIFY(pane->minus()->isEnabled());
    QCOMPARE(pane->totalText(), QString("Total: $17.00"));
    // "no" keeps the line and the wizard.
    tap(pane->remove());
    ConfirmDialog* dialog = confirmDialog();
    QVERIFY(dialog);
    QVERIFY(fx_.shell()->dialogs()->hasKeyedDialog());
    tap(dialog->no());
    QVERIFY(spinUntil([&] {
      fx_.clock().advance(300);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !fx_.find("confirmDialog");
    }));
    QCOMPARE(int(cart().cartLines().size()), 1);
    QCOMPARE(fx_.navigator()->currentPage(), page);
    // "yes" takes the line out and closes the wizard.
    tap(pane->remove());
    dialog = confirmDialog();
    tap(dialog->yes());
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(cart().cartLines().empty());
  }

  void comboSectionsAndComboItemScreen() {
    OptionPage* page = open(131);
    tap(page->nextButton());
    QCOMPARE(fx_.root().toasts().toastText(), QString("Please choose at least 1 for Main."));
    QCOMPARE(fx_.find<QLabel>("comboHeader_sec-drink")->text(), QString("Drink (Select 2)"));
    QCOMPARE(fx_.find<QLabel>("comboRequirement_sec-drink")->text(), QString("Optional"));
    QCOMPARE(fx_.find<QLabel>("comboHeader_sec-main")->text(), QString("Main (Select 1)"));
    // A combo item whose menu item has modifier groups opens its screen.
    tap(tile("comboTile_sec-main_102"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::comboOption);
    tap(fx_.find<LabelButton>("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    QVERIFY(tile("comboTile_sec-main_102")->isChosen());
    tap(page->nextButton());
    QCOMPARE(fx_.root().toasts().toastText(), QString("Please choose at least 1 for Side."));
    // Sizes: the first is taken; the sauce group's minimum holds the screen.
    tap(tile("comboTile_sec-side_111"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    QVERIFY(tile("sizeTile_11")->isChosen());
    tap(tile("sizeTile_12"));
    QVERIFY(tile("sizeTile_12")->isChosen());
    tap(fx_.find<LabelButton>("confirmButton"));
    QCOMPARE(fx_.root().toasts().toastText(), QString("Please choose at least 1 for Sauce."));
    tap(tile("modifierTile_2032"));
    QCOMPARE(tile("modifierTile_2032")->badgeText(), QString("x1"));
    tap(fx_.find<LabelButton>("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    const auto line = configuredLine(cart());
    QCOMPARE(line->comboDetailsList->size(), std::size_t(2));
    const QStringList texts = page->summary()->optionTexts();
    QVERIFY2(
        texts.contains("Fries") && texts.contains("Large") && texts.contains("(BBQ Sauce $0.50)"),
        qPrintable(texts.join(" | ")));
    tap(page->nextButton());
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
    tap(stepper->plus());
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    tap(fx_.find<LabelButton>("cancelButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    QVERIFY(!tile("comboTile_sec-drink_121")->isChosen());
    // Kept once, a second plus counts up without opening the screen again.
    tap(stepper->plus());
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    tap(fx_.find<LabelButton>("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    tap(stepper->plus());
    QCOMPARE(fx_.navigator()->currentPage()->objectName(), QString("OptionPage"));
    QCOMPARE(tile("comboTile_sec-drink_121")->badgeText(), QString("x2"));
    QVERIFY(stepper->minus()->isEnabled());
    tap(stepper->minus());
    tap(stepper->minus());
    QVERIFY(!tile("comboTile_sec-drink_121")->isChosen());
    QVERIFY(!stepper->minus()->isEnabled());
  }

  void comboItemWithoutItsMenuItemIsLeftOut() {
    Json store = fx_.store();
    for (auto& item : store["menuItems"])
      if (item["id"] == 131) item["comboSections"][0]["items"][0]["menuItemId"] = 999;
    handStoreToCart(fx_.root().services(), store);
    OptionPage* page = open(131);
    QVERIFY(!fx_.find("comboTile_sec-main_999"));
    QVERIFY(!fx_.find("comboTile_sec-main_101"));
    QVERIFY(tile("comboTile_sec-main_102"));
    QVERIFY(page->comboSections().front()->items->front()->menuItem.expired());
  }

  void orderClearedUnderTheScreens() {
    OptionPage* page = open(131);
    tap(tile("comboTile_sec-side_111"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    cart().clearCart();
    QCOMPARE(page->summary()->quantityText(), QString("0"));
    QCOMPARE(page->summary()->totalText(), QString("Total: $0.00"));
    QVERIFY(page->summary()->optionTexts().isEmpty());
    QVERIFY(!page->summary()->remove()->isEnabled());
    QVERIFY(!tile("sizeTile_11")->isChosen());
    QVERIFY(!tile("sizeTile_11")->isEnabled());
    tap(tile("modifierTile_2031"));  // nothing to add to
    tap(fx_.find<LabelButton>("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    QVERIFY(!tile("comboTile_sec-main_101")->isEnabled());
    tap(page->nextButton());
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(!cart().order());
  }

  // The steps slide over 300 ms along ease-in; taps during a slide act on nothing.
  void stepsSlideAndTapsWaitForThem() {
    OptionPage* page = open(101);
    PageSlider* slider = page->slider();
    QWidget* variants = fx_.find("variantPage_1");
    QWidget* toppings = fx_.find("modifierPage_201");
    QVERIFY(variants && toppings);
    QCOMPARE(toppings->isVisible(), false);
    // A double tap on a variant tile chooses it once and moves one step.
    fx_.tap(tile("variantTile_12"));
    fx_.clock().advance(100);
    fx_.tap(tile("variantTile_11"));
    QCOMPARE(configuredLine(cart())->variantList->front()->variantID,
             std::optional<std::int64_t>(12));
    QCOMPARE(page->currentPage(), 1);
    QVERIFY(slider->isSliding());
    fx_.clock().advance(50);
    // Half-way in time: both pages are on screen, the new one still right of its place and,
    // along ease-in, less than half-way in.
    const double position = slider->position();
    QVERIFY2(position > 0.1 && position < 0.5, qPrintable(QString::number(position)));
    QVERIFY(variants->isVisible() && toppings->isVisible());
    QVERIFY(toppings->x() > slider->width() / 2 && toppings->x() < slider->width());
    QCOMPARE(variants->x(), toppings->x() - slider->width());
    // Taps now land on the moving page or the footer: none of them acts.
    auto* cheese = tile("modifierTile_2011");
    fx_.tap(cheese);
    fx_.tap(page->nextButton());
    fx_.tap(page->backButton());
    QCOMPARE(cheese->count(), 0);
    QCOMPARE(page->currentPage(), 1);
    QVERIFY(!fx_.root().toasts().isToastShowing());
    fx_.clock().advance(150);
    QVERIFY(!slider->isSliding());
    QCOMPARE(slider->position(), 1.0);
    QCOMPARE(toppings->x(), 0);
    QVERIFY(!variants->isVisible());
    // In place, the step answers again, once per tap.
    fx_.tap(cheese);
    QCOMPARE(cheese->count(), 1);
    fx_.tap(page->nextButton());
    fx_.tap(page->nextButton());
    QCOMPARE(page->currentPage(), 2);
    fx_.clock().advance(PageSlider::kSlideMs);
    QCOMPARE(page->currentModifierGroup()->id, std::optional<std::int64_t>(202));
    fx_.tap(page->backButton());
    QCOMPARE(page->currentPage(), 1);
    QCOMPARE(page->currentModifierGroup()->id, std::optional<std::int64_t>(201));
    fx_.clock().advance(PageSlider::kSlideMs);
    QCOMPARE(toppings->x(), 0);
  }

  // The count badge of an option tile fades in and out over 300 ms.
  void optionBadgeFades() {
    OptionPage* page = open(101);
    tap(page->nextButton());
    auto* cheese = tile("modifierTile_2011");
    QCOMPARE(cheese->badgeOpacity(), 0.0);
    fx_.tap(cheese);
    QCOMPARE(cheese->badgeText(), QString("x1"));
    fx_.clock().advance(150);
    QVERIFY(cheese->badgeOpacity() > 0.3 && cheese->badgeOpacity() < 0.7);
    fx_.clock().advance(150);
    QCOMPARE(cheese->badgeOpacity(), 1.0);
    // A second choice changes the number; the badge stays.
    fx_.tap(cheese);
    QCOMPARE(cheese->badgeOpacity(), 1.0);
    auto* stepper = fx_.find<ChoiceStepper>("modifierTile_2011_stepper");
    fx_.tap(stepper->minus());
    fx_.tap(stepper->minus());
    QCOMPARE(cheese->badgeText(), QString());
    fx_.clock().advance(150);
    QVERIFY(cheese->badgeOpacity() > 0.3 && cheese->badgeOpacity() < 0.7);
    fx_.clock().advance(150);
    QCOMPARE(cheese->badgeOpacity(), 0.0);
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
  CartProvider& cart() const { return fx_.root().cart(); }

  // Adds the item to the cart and opens the wizard for its line, as the item tile does.
  OptionPage* open(std::int64_t id, bool isEdit = false) {
    const auto item = storeItem(fx_.root().services(), id);
    if (!item) return nullptr;
    cart().addItem(item);
    auto* page = new OptionPage(fx_.root().services(), fx_.root().toasts(), item, isEdit);
    fx_.navigator()->push(RouteNames::option, RouteTable::pageArgument(page));
    return fx_.settleOn("OptionPage") ? page : nullptr;
  }
  ChoiceTile* tile(const QString& name) const { return fx_.find<ChoiceTile>(name); }
  // A tap, then the time a page slide takes.
  void tap(QWidget* widget) {
    fx_.tap(widget);
    fx_.clock().advance(PageSlider::kSlideMs);
  }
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
