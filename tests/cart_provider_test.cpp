#include "services/cart_provider.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <optional>

#include "coro_test.h"
#include "order_test_store.h"
#include "services/sp_util.h"
#include "temp_settings.h"
#include "test_clock.h"

namespace {

// A small store: a 10 % tax, an option group (max 2) with A, B and mandatory M, a request group
// (no limit) with R, and a burger with a combo section of two drinks.
struct CartStore {
  std::vector<std::shared_ptr<LeftmanuDataTaxes>> taxes = {storeTax(1, 10.0)};
  std::shared_ptr<LeftmanuDataModificationGroups> options =
      modificationGroupOf(10, 2,
                          {{.id = 1, .price = 0.5, .orderIndex = 1},
                           {.id = 2, .price = 0.5, .orderIndex = 2},
                           {.id = 3, .price = 0.25, .orderIndex = 3, .mandatory = true}},
                          1);
  std::shared_ptr<LeftmanuDataModificationGroups> requests =
      modificationGroupOf(20, 0, {{.id = 5, .price = 0.0}}, 0, "0");
  std::shared_ptr<LeftmanuDatamanuItems> drink =
      menuItemOf({.id = 301, .price = 1.0, .taxIds = {1}, .modifierGroupIds = {10}});
  std::shared_ptr<LeftmanuDatamanuItems> juice = menuItemOf({.id = 302, .price = 1.0});
  std::shared_ptr<ComboSection> section;
  std::shared_ptr<ComboSection> sameSection;

  CartStore() {
    section = sectionOf("s1", 1, false);
    sameSection = sectionOf("s2", 3, true);
  }

  std::shared_ptr<ComboSection> sectionOf(const char* id, int max, bool same) {
    auto s = recordOf<ComboSection>(
        {{"id", id},
         {"maxSelections", max},
         {"allowSameOption", same},
         {"orderIndex", 1},
         {"items", Json::array({{{"sectionId", id}, {"menuItemId", 301}, {"price", 1.5}},
                                {{"sectionId", id}, {"menuItemId", 302}, {"price", 0.5}}})}});
    s->items->at(0)->menuItem = drink;
    s->items->at(1)->menuItem = juice;
    return s;
  }

  std::shared_ptr<LeftmanuDatamanuItems> burger(std::int64_t id = 101, double price = 5.0) const {
    return menuItemOf({.id = id, .price = price, .taxIds = {1}, .modifierGroupIds = {10, 20}});
  }
  const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& option(int i) const {
    return options->modifierItems->at(std::size_t(i));
  }
  const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& request() const {
    return requests->modifierItems->front();
  }
};

// The cart with the store's lookups, a new take-out order and no selections.
CartProvider& freshCart(CartProvider& cart, const CartStore& store) {
  cart.setTaxes(store.taxes);
  cart.setPromotions({});
  cart.setModificationGroups(
      std::vector<std::shared_ptr<LeftmanuDataModificationGroups>>{store.options, store.requests});
  cart.setMenu(recordOf<LeftmanuDatamanus>({{"id", 4}}));
  cart.initOrder(3);
  cart.setSelectedOrderDetail(nullptr);
  cart.setSelectedModifierDetail(nullptr);
  cart.setSelectedComboItemDetail(nullptr);
  cart.setSelectedComboItemModifierDetail(nullptr);
  return cart;
}

int indexOf(const CartProvider::Lines& lines, const std::shared_ptr<OrderDetailsList>& line) {
  const auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? -1 : int(it - lines.begin());
}

}  // namespace

class CartProviderTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void readsTheSettings();
  void announcements_data();
  void announcements();
  void addItem();
  void initOrderStartsEmpty();
  void quantityBelowOne_data();
  void quantityBelowOne();
  void lastLineToZero();
  void removeThenAdd();
  void optionChosenAgain_data();
  void optionChosenAgain();
  void requestTwice();
  void minusWithoutEntry();
  void comboChosenAgain_data();
  void comboChosenAgain();
  void comboModifiersAndRemoval();
  void tips_data();
  void tips();
  void clearCartResetsTip();
  void settingCopiesFollowWrites();
  void inclusiveStoreFirstLine();
  void groupsLinkTheirItems();

 private:
  CartProvider& rootCart() { return settings_->root().cart(); }

  TestClock clock_;  // the root's
  std::optional<TempSettings> settings_;
};

void CartProviderTest::initTestCase() {
  QLoggingCategory::setFilterRules(QStringLiteral("kiosk.cart.debug=false"));
  settings_.emplace(clock_);
  QVERIFY(runTask(SpUtil::getInstance()));
  SpUtil::putString("branchId", "branch-1");
  SpUtil::putString("companyId", "company-1");
  SpUtil::putString("deviceId", "kiosk-1");
  SpUtil::putString("printerId", "printer-1");
}

void CartProviderTest::readsTheSettings() {
  QCOMPARE(rootCart().branchId(), std::string("branch-1"));
  QCOMPARE(rootCart().companyId(), std::string("company-1"));
  QCOMPARE(rootCart().posId(), std::string("kiosk-1"));
  QCOMPARE(rootCart().printerId(), std::string("printer-1"));
}

void CartProviderTest::announcements_data() {
  QTest::addColumn<QString>("operation");
  QTest::addColumn<int>("count");
  for (const char* op : {"clearCart",
                         "addItem",
                         "addToCart",
                         "removeItem",
                         "addQty",
                         "reduceQty",
                         "addNote",
                         "addVariant",
                         "addModifier",
                         "minusModifier",
                         "addRequestModifier",
                         "addComboItem",
                         "minusComboItem",
                         "removeComboItem",
                         "addComboItemVariant",
                         "addComboItemModifier",
                         "minusComboItemModifier",
                         "noTip",
                         "selectTip",
                         "inputTip"})
    QTest::newRow(op) << op << 1;
  for (const char* op : {"initOrder", "setItemQty", "setModifierQty", "setDefaultVariant",
                         "setSelectedTip", "setTaxes", "setModificationGroups"})
    QTest::newRow(op) << op << 0;
}

void CartProviderTest::announcements() {
  QFETCH(QString, operation);
  QFETCH(int, count);
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  auto line = cart.addItem(store.burger());
  cart.addModifier(store.option(0), true);
  cart.addComboItem(*store.sameSection->items->at(0), *store.sameSection);
  auto variant = recordOf<LeftmanuDataVariantGroupsVariantList>({{"id", 1}, {"variantGroupID", 9}});
  auto size = recordOf<ComboItemPrice>({{"variantId", 2}, {"price", 2.0}});

  const std::map<QString, std::function<void()>> ops = {
      {"clearCart", [&] { cart.clearCart(); }},
      {"addItem", [&] { cart.addItem(store.burger(102)); }},
      {"addToCart", [&] { cart.addToCart(); }},
      {"removeItem", [&] { cart.removeItem(); }},
      {"addQty", [&] { cart.addQty(); }},
      {"reduceQty", [&] { cart.reduceQty(); }},
      {"addNote", [&] { cart.addNote("no onions"); }},
      {"addVariant", [&] { cart.addVariant(variant); }},
      {"addModifier", [&] { cart.addModifier(store.option(1), true); }},
      {"minusModifier", [&] { cart.minusModifier(store.option(0)); }},
      {"addRequestModifier", [&] { cart.addRequestModifier(store.request()); }},
      {"addComboItem",
       [&] { cart.addComboItem(*store.sameSection->items->at(1), *store.sameSection); }},
      {"minusComboItem",
       [&] { cart.minusComboItem(*store.sameSection->items->at(0), *store.sameSection); }},
      {"removeComboItem", [&] { cart.removeComboItem(); }},
      {"addComboItemVariant", [&] { cart.addComboItemVariant(*size); }},
      {"addComboItemModifier", [&] { cart.addComboItemModifier(store.option(0), false); }},
      {"minusComboItemModifier", [&] { cart.minusComboItemModifier(store.option(0)); }},
      {"noTip", [&] { cart.noTip(); }},
      {"selectTip", [&] { cart.selectTip({.percentage = 10.0, .amount = 0.5, .index = 0}); }},
      {"inputTip", [&] { cart.inputTip(1.0); }},
      {"initOrder", [&] { cart.initOrder(5); }},
      {"setItemQty", [&] { cart.setItemQty(3); }},
      {"setModifierQty", [&] { cart.setModifierQty(2); }},
      {"setDefaultVariant", [&] { cart.setDefaultVariant(variant); }},
      {"setSelectedTip", [&] { cart.setSelectedTip({}); }},
      {"setTaxes", [&] { cart.setTaxes(store.taxes); }},
      {"setModificationGroups", [&] { cart.setModificationGroups(std::nullopt); }},
  };
  QVERIFY(line);
  QSignalSpy spy(&cart, &CartProvider::changed);
  ops.at(operation)();
  QCOMPARE(spy.count(), count);
}

void CartProviderTest::addItem() {
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  auto burger = store.burger();
  QSignalSpy spy(&cart, &CartProvider::changed);
  auto line = cart.addItem(burger);
  QCOMPARE(spy.count(), 1);
  QVERIFY(line);
  QCOMPARE(cart.selectedOrderDetail(), line);
  QCOMPARE(cart.selectedMenuItem(), burger);
  QVERIFY(!cart.selectedModifierDetail());
  QCOMPARE(cart.cartLines().size(), std::size_t(1));
  QCOMPARE(cart.order()->detailsList->size(), std::size_t(1));
  QCOMPARE(*line->menuGroupId, 4);
  // links resolved against the lookups; the line and the order priced
  QCOMPARE(burger->taxes->front()->tax, store.taxes.front());
  QCOMPARE(burger->modifierGroups->at(0)->modifierGroup, store.options);
  QCOMPARE(burger->modifierGroups->at(1)->modifierGroup, store.requests);
  QCOMPARE_EXACT(*line->totalAmt, 5.5);
  QCOMPARE_EXACT(*cart.order()->totalAmt, 5.5);
  // options chosen in the wizard reprice the line, confirming reprices the order
  cart.addModifier(store.option(0), true);
  QCOMPARE_EXACT(*line->subtotalAmt, 5.5);
  QCOMPARE_EXACT(*cart.order()->subtotalAmt, 5.0);
  cart.addToCart();
  QCOMPARE_EXACT(*cart.order()->subtotalAmt, 5.5);
  QCOMPARE_EXACT(*cart.order()->totalAmt, 6.05);
}

void CartProviderTest::initOrderStartsEmpty() {
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  cart.addItem(store.burger());
  const auto first = cart.order();
  QSignalSpy spy(&cart, &CartProvider::changed);
  cart.initOrder(5);
  QCOMPARE(spy.count(), 0);
  QVERIFY(cart.order() != first);
  QCOMPARE(*cart.order()->orderTypeID, 5);
  QVERIFY(cart.cartLines().empty());
  QCOMPARE(*cart.order()->companyID, std::string("company-1"));
  QCOMPARE_EXACT(*cart.order()->totalAmt, 0.0);
}

void CartProviderTest::quantityBelowOne_data() {
  QTest::addColumn<int>("selected");
  QTest::addColumn<bool>("removedFirst");  // removeItem ran before, on another line
  QTest::addColumn<int>("nowSelected");    // position among the remaining cart lines
  QTest::newRow("second selected") << 1 << false << 0;
  QTest::newRow("first selected") << 0 << false << 0;
  QTest::newRow("third selected") << 2 << false << 1;
  QTest::newRow("after a removal") << 1 << true << 0;
}

void CartProviderTest::quantityBelowOne() {
  QFETCH(int, selected);
  QFETCH(bool, removedFirst);
  QFETCH(int, nowSelected);
  CartStore store;
  store.taxes.clear();
  CartProvider& cart = freshCart(rootCart(), store);
  std::vector<std::shared_ptr<OrderDetailsList>> lines;
  for (int i = 0; i < 4; ++i) lines.push_back(cart.addItem(store.burger(101 + i, 1.0 + i)));
  if (removedFirst) {
    cart.setSelectedOrderDetail(lines[3]);
    cart.removeItem();
  } else {
    cart.setSelectedOrderDetail(lines[3]);
    cart.setItemQty(0);  // leaves the cart lines, stays in the order
  }
  const auto target = lines[std::size_t(selected)];
  cart.setSelectedOrderDetail(target);
  QSignalSpy spy(&cart, &CartProvider::changed);
  cart.setItemQty(0);
  QCOMPARE(spy.count(), 0);
  QCOMPARE(cart.cartLines().size(), std::size_t(2));
  QCOMPARE(indexOf(cart.cartLines(), target), -1);
  QCOMPARE(indexOf(cart.cartLines(), cart.selectedOrderDetail()), nowSelected);
  // after removeItem the cart lines are the order's lines; before it the line stays there
  QCOMPARE(indexOf(*cart.order()->detailsList, target) >= 0, !removedFirst);
  double expected = 0.0;
  for (const auto& line : cart.cartLines()) expected += *line->price;
  QCOMPARE_EXACT(*cart.order()->subtotalAmt, expected);
}

void CartProviderTest::lastLineToZero() {
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  cart.addItem(store.burger());
  cart.setItemQty(0);
  QVERIFY(!cart.selectedOrderDetail());
  QVERIFY(cart.cartLines().empty());
  QCOMPARE(cart.order()->detailsList->size(), std::size_t(1));
  QCOMPARE_EXACT(*cart.order()->subtotalAmt, 0.0);
  QCOMPARE_EXACT(*cart.order()->totalAmt, 0.0);
  QVERIFY(cart.order()->taxList->empty());
  QSignalSpy spy(&cart, &CartProvider::changed);
  cart.reduceQty();  // nothing selected: only the announcement
  QCOMPARE(spy.count(), 1);
}

void CartProviderTest::removeThenAdd() {
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  auto first = cart.addItem(store.burger(101));
  cart.addItem(store.burger(102));
  cart.setSelectedOrderDetail(first);
  cart.removeItem();
  QCOMPARE(cart.cartLines().size(), std::size_t(1));
  QCOMPARE(cart.order()->detailsList->size(), std::size_t(1));
  QCOMPARE(cart.selectedOrderDetail(), first);  // the selection is left as it is
  cart.addItem(store.burger(103));
  QCOMPARE(cart.cartLines().size(), std::size_t(2));  // entered once, through the order
  QCOMPARE(&cart.cartLines(), &*cart.order()->detailsList);
  QCOMPARE_EXACT(*cart.order()->subtotalAmt, 10.0);
}

void CartProviderTest::optionChosenAgain_data() {
  QTest::addColumn<int>("option");
  QTest::addColumn<bool>("allowSameOption");
  QTest::addColumn<bool>("full");  // another option fills the group (max 2) first
  QTest::addColumn<int>("qty");    // 0: gone
  QTest::newRow("same option adds") << 0 << true << false << 2;
  QTest::newRow("same option when full") << 0 << true << true << 0;
  QTest::newRow("not same option") << 0 << false << false << 0;
  QTest::newRow("mandatory kept") << 2 << false << false << 1;
}

void CartProviderTest::optionChosenAgain() {
  QFETCH(int, option);
  QFETCH(bool, allowSameOption);
  QFETCH(bool, full);
  QFETCH(int, qty);
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  auto line = cart.addItem(store.burger());
  if (full) cart.addModifier(store.option(1), allowSameOption);
  cart.addModifier(store.option(option), allowSameOption);
  QVERIFY(cart.selectedModifierDetail());
  cart.addModifier(store.option(option), allowSameOption);
  std::int64_t found = 0;
  for (const auto& e : *line->modifierList)
    if (e->modifierItemID == store.option(option)->id) found = *e->qty;
  QCOMPARE(found, qty);
  if (qty == 0)  // the last entry left, or none
    QCOMPARE(cart.selectedModifierDetail(),
             line->modifierList->empty() ? nullptr : line->modifierList->back());
  else
    QCOMPARE(*cart.selectedModifierDetail()->qty, qty);
}

void CartProviderTest::requestTwice() {
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  auto line = cart.addItem(store.burger());
  QVERIFY(cart.addRequestModifier(store.request()));
  QCOMPARE(line->modifierList->size(), std::size_t(1));
  QVERIFY(!cart.addRequestModifier(store.request()));
  QVERIFY(line->modifierList->empty());
  QVERIFY(!cart.selectedModifierDetail());
}

void CartProviderTest::minusWithoutEntry() {
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  auto line = cart.addItem(store.burger());
  cart.addModifier(store.option(0), true);
  QVERIFY(cart.selectedModifierDetail());
  QSignalSpy spy(&cart, &CartProvider::changed);
  cart.minusModifier(store.option(1));
  QVERIFY(!cart.selectedModifierDetail());
  QCOMPARE(line->modifierList->size(), std::size_t(1));
  cart.minusComboItem(*store.section->items->at(0), *store.section);
  QVERIFY(!cart.selectedComboItemDetail());
  QCOMPARE(spy.count(), 2);
}

void CartProviderTest::comboChosenAgain_data() {
  QTest::addColumn<bool>("allowSameOption");
  QTest::addColumn<int>("qty");  // 0: gone
  QTest::newRow("same option adds") << true << 2;
  QTest::newRow("not same option removes") << false << 0;
}

void CartProviderTest::comboChosenAgain() {
  QFETCH(bool, allowSameOption);
  QFETCH(int, qty);
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  const auto section = allowSameOption ? store.sameSection : store.section;
  auto line = cart.addItem(store.burger());
  QVERIFY(cart.addComboItem(*section->items->at(0), *section));
  QCOMPARE(line->comboDetailsList->size(), std::size_t(1));
  QCOMPARE_EXACT(*line->subtotalAmt, 6.5);  // repriced with the combo line
  QVERIFY(!cart.addComboItem(*section->items->at(0), *section));
  QCOMPARE(line->comboDetailsList->size(), std::size_t(qty ? 1 : 0));
  if (qty) QCOMPARE(*line->comboDetailsList->front()->qty, qty);
  QCOMPARE_EXACT(*line->subtotalAmt, 5.0 + 1.5 * qty);
  // the drink's modifier groups were resolved when it was chosen
  QCOMPARE(store.drink->modifierGroups->front()->modifierGroup, store.options);
}

void CartProviderTest::comboModifiersAndRemoval() {
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  auto line = cart.addItem(store.burger());
  QVERIFY(cart.addComboItem(*store.sameSection->items->at(0), *store.sameSection));
  auto combo = cart.selectedComboItemDetail();
  QVERIFY(combo);
  QCOMPARE(*combo->addedTime, std::string("2026-03-04 12:00:00.000"));  // the cart's clock
  QCOMPARE(combo->taxList->size(), std::size_t(1));
  cart.addComboItemModifier(store.option(0), true);
  cart.addComboItemModifier(store.option(0), true);
  QCOMPARE(*combo->modifierList->front()->qty, 2);
  QCOMPARE_EXACT(*combo->subtotalAmt, 2.5);  // 1.50 + 0.50 × 2
  QCOMPARE_EXACT(*line->subtotalAmt, 7.5);
  cart.minusComboItemModifier(store.option(0));  // the group (max 2) is full: the entry goes
  QVERIFY(combo->modifierList->empty());
  QVERIFY(cart.selectedComboItemModifierDetail());  // kept, no reselection
  QCOMPARE_EXACT(*line->subtotalAmt, 6.5);
  auto size = recordOf<ComboItemPrice>({{"variantId", 2}, {"variantName", "L"}, {"price", 2.0}});
  cart.addComboItemVariant(*size);
  QCOMPARE_EXACT(*combo->subtotalAmt, 2.0);
  QCOMPARE_EXACT(*line->subtotalAmt, 6.5);  // the parent line is not repriced by the size
  cart.addToCart();
  QCOMPARE_EXACT(*line->subtotalAmt, 7.0);
  cart.removeComboItem();
  QVERIFY(line->comboDetailsList->empty());
  QCOMPARE_EXACT(*line->subtotalAmt, 5.0);
  QCOMPARE_EXACT(*cart.order()->subtotalAmt, 5.0);
}

void CartProviderTest::tips_data() {
  QTest::addColumn<QString>("operation");
  QTest::addColumn<double>("tipsAmt");
  QTest::addColumn<double>("tipsPercentage");  // -1: absent
  QTest::addColumn<int>("index");
  QTest::addColumn<double>("total");
  // 5.00 + 0.50 tax + the tip
  QTest::newRow("preset rounds half away") << "select" << 4.13 << 15.0 << 2 << (5.5 + 4.13);
  QTest::newRow("fixed preset") << "selectFixed" << 4.13 << -1.0 << 1 << (5.5 + 4.13);
  QTest::newRow("typed taken as given") << "input" << 4.125 << 0.0 << -1 << (5.5 + 4.125);
  QTest::newRow("no tip") << "none" << 0.0 << 0.0 << -1 << 5.5;
}

void CartProviderTest::tips() {
  QFETCH(QString, operation);
  QFETCH(double, tipsAmt);
  QFETCH(double, tipsPercentage);
  QFETCH(int, index);
  QFETCH(double, total);
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  cart.addItem(store.burger());
  cart.selectTip({.percentage = 10.0, .amount = 1.0, .index = 3});
  if (operation == "select")
    cart.selectTip({.percentage = 15.0, .amount = 4.125, .index = 2});
  else if (operation == "selectFixed")
    cart.selectTip({.percentage = std::nullopt, .amount = 4.125, .index = 1});
  else if (operation == "input")
    cart.inputTip(4.125);
  else
    cart.noTip();
  QCOMPARE_EXACT(*cart.order()->tipsAmt, tipsAmt);
  if (tipsPercentage < 0)
    QVERIFY(!cart.order()->tipsPercentage);
  else
    QCOMPARE_EXACT(*cart.order()->tipsPercentage, tipsPercentage);
  QCOMPARE(cart.selectedTip().index, index);
  QCOMPARE_EXACT(*cart.order()->totalAmt, total);
}

// A new order starts with no tip selected.
void CartProviderTest::clearCartResetsTip() {
  CartStore store;
  CartProvider& cart = freshCart(rootCart(), store);
  cart.addItem(store.burger());
  cart.selectTip({.percentage = 15.0, .amount = 0.83, .index = 1});
  QSignalSpy spy(&cart, &CartProvider::changed);
  cart.clearCart();
  QCOMPARE(spy.count(), 1);
  QVERIFY(!cart.order());
  QVERIFY(cart.cartLines().empty());
  QCOMPARE(cart.selectedTip().index, -1);
  QVERIFY(!cart.selectedTip().amount);
  QVERIFY(!cart.selectedTip().percentage);
  QCOMPARE(cart.taxes()->size(), std::size_t(1));  // the lookups stay
  cart.initOrder(3);
  QVERIFY(cart.cartLines().empty());
  QCOMPARE_EXACT(*cart.order()->tipsAmt, 0.0);
}

// A branch chosen after the cart was made reaches the cart's copies.
void CartProviderTest::settingCopiesFollowWrites() {
  CartProvider& cart = rootCart();
  SpUtil::putString("branchId", "branch-2");
  SpUtil::putString("companyId", "company-2");
  SpUtil::putString("deviceId", "kiosk-2");
  SpUtil::putString("printerId", "printer-2");
  SpUtil::putString("terminalName", "T9");
  QCOMPARE(cart.branchId(), std::string("branch-2"));
  QCOMPARE(cart.companyId(), std::string("company-2"));
  QCOMPARE(cart.posId(), std::string("kiosk-2"));
  QCOMPARE(cart.printerId(), std::string("printer-2"));
  cart.initOrder(3);
  QCOMPARE(*cart.order()->branchID, std::string("branch-2"));
  QCOMPARE(*cart.order()->terminal, std::string("T9"));
}

// The order total of a tax-inclusive store leaves the tax out from its first line on.
void CartProviderTest::inclusiveStoreFirstLine() {
  CartStore store;
  store.taxes = {storeTax(1, 8.25, true)};
  CartProvider& cart = freshCart(rootCart(), store);
  auto line = cart.addItem(menuItemOf({.price = 10.0, .taxIds = {1}}));
  QCOMPARE_EXACT(*line->taxAmt, 0.762);
  QVERIFY(cart.order()->taxInclusive);
  QCOMPARE_EXACT(*cart.order()->totalTaxAmt, 0.76);
  QCOMPARE_EXACT(*cart.order()->totalAmt, 10.0);
}

void CartProviderTest::groupsLinkTheirItems() {
  CartStore store;
  auto old = store.options;
  CartProvider& cart = freshCart(rootCart(), store);
  QCOMPARE(store.option(0)->modifierGroup.lock(), old);
  auto fresh = modificationGroupOf(10, 2, {{.id = 1}}, 1);
  fresh->modifierItems->front()->modifierGroup.reset();
  cart.setModificationGroups(std::vector<std::shared_ptr<LeftmanuDataModificationGroups>>{fresh});
  QCOMPARE(fresh->modifierItems->front()->modifierGroup.lock(), fresh);
  QCOMPARE(store.option(0)->modifierGroup.lock(), old);  // an earlier download's item keeps its
}

QTEST_GUILESS_MAIN(CartProviderTest)
#include "cart_provider_test.moc"
