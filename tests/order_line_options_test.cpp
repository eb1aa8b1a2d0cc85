#include "model/order_line_options.h"

#include <QTest>
#include <map>
#include <numeric>

#include "model/order_origin.h"
#include "model/order_pricing.h"
#include "model/order_start.h"
#include "order_test_store.h"

using namespace orders;

namespace {

// Links the item's modifier-group links to the groups, as the cart does when an item is added.
void linkGroups(LeftmanuDatamanuItems& item,
                const std::vector<std::shared_ptr<LeftmanuDataModificationGroups>>& groups) {
  for (const auto& link : *item.modifierGroups)
    for (const auto& group : groups)
      if (group->id == link->modifierGroupID) link->modifierGroup = group;
}

// Modifier items A, B, C (0.50 each) and mandatory M of one group, by letter.
struct ModifierFixture {
  std::shared_ptr<LeftmanuDataModificationGroups> group;
  std::map<QChar, std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>> items;
  std::map<std::int64_t, QChar> letters;

  ModifierFixture(std::int64_t maxSelections, std::string type = "1") {
    group = modificationGroupOf(10, maxSelections,
                                {{.id = 1, .price = 0.5, .orderIndex = 1},
                                 {.id = 2, .price = 0.5, .orderIndex = 2},
                                 {.id = 3, .price = 0.5, .orderIndex = 3},
                                 {.id = 4, .price = 0.5, .orderIndex = 4, .mandatory = true}},
                                0, std::move(type));
    const QString names = QStringLiteral("ABCM");
    for (int i = 0; i < 4; ++i) {
      items[names[i]] = group->modifierItems->at(std::size_t(i));
      letters[i + 1] = names[i];
    }
  }

  template <class Entries>
  QString describe(const Entries& entries) const {
    QStringList out;
    for (const auto& e : *entries)
      out << QString(letters.at(*e->modifierItemID)) + QString::number(*e->qty);
    return out.join(' ');
  }
};

// Runs "tA sA2 ..." (t: add the item, s: set its quantity) through add and set.
template <class Add, class Set>
void run(const QString& ops, const ModifierFixture& f, Add add, Set set) {
  for (const QString& op : ops.split(' ', Qt::SkipEmptyParts)) {
    const auto& item = f.items.at(op[1]);
    if (op[0] == 't')
      add(item);
    else
      set(*item, op.mid(2).toLongLong());
  }
}

}  // namespace

class OrderLineOptionsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void lineModifiers_data();
  void lineModifiers();
  void comboModifiers_data();
  void comboModifiers();
  void comboSections_data();
  void comboSections();
  void modifierEntry();
  void modifierOutsideLinkedGroups();
  void modifiersKeptInSortOrder();
  void modifierChangeMarksLine();
  void variants();
  void deletedVariants_data();
  void deletedVariants();
  void comboSize();
};

void OrderLineOptionsTest::lineModifiers_data() {
  QTest::addColumn<int>("maxSelections");
  QTest::addColumn<QString>("ops");
  QTest::addColumn<QString>("entries");
  QTest::addColumn<double>("subtotal");  // line of 2 units at 1.00

  QTest::newRow("one replaces") << 1 << "tA tB"
                                << "B1" << 3.0;
  QTest::newRow("full group refuses") << 2 << "tA tB tC"
                                      << "A1 B1" << 4.0;
  QTest::newRow("more while room") << 2 << "tA sA2"
                                   << "A2" << 4.0;
  QTest::newRow("more when full removes") << 2 << "tA sA2 sA3"
                                          << "" << 2.0;
  QTest::newRow("less when full removes") << 2 << "tA sA2 sA1"
                                          << "" << 2.0;
  QTest::newRow("less with room") << 3 << "tA sA2 sA1"
                                  << "A1" << 3.0;
  // below the limit the quantity is taken as asked
  QTest::newRow("more than room") << 3 << "tA tB sA5"
                                  << "A5 B1" << 8.0;
  QTest::newRow("no limit") << 0 << "tA tB tC sA7"
                            << "A7 B1 C1" << 11.0;
  QTest::newRow("no limit to zero") << 0 << "tA sA0"
                                    << "" << 2.0;
  QTest::newRow("mandatory stays") << 2 << "tM sM0"
                                   << "M1" << 3.0;
  QTest::newRow("mandatory below zero") << 0 << "tM sM-1"
                                        << "M1" << 3.0;
  QTest::newRow("mandatory up") << 3 << "tM sM2"
                                << "M2" << 4.0;
  QTest::newRow("set without entry") << 2 << "sA2"
                                     << "" << 2.0;
  // 0.50 × 3 per unit of the line
  QTest::newRow("amount per unit") << 0 << "tA sA3"
                                   << "A3" << 5.0;
}

void OrderLineOptionsTest::lineModifiers() {
  QFETCH(int, maxSelections);
  QFETCH(QString, ops);
  QFETCH(QString, entries);
  QFETCH(double, subtotal);
  TestStore store;
  ModifierFixture f(maxSelections);
  auto item = menuItemOf({.price = 1.0, .modifierGroupIds = {10}});
  linkGroups(*item, {f.group});
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(*order, item, 1, store.ctx());
  line->qty = 2;
  run(
      ops, f, [&](const auto& m) { toggleModifierItem(*line, m, store.ctx()); },
      [&](const auto& m, std::int64_t n) { modifierItemSetQty(*line, m, n, store.ctx()); });
  calculateTotals(*line, store.ctx());
  QCOMPARE(f.describe(line->modifierList), entries);
  for (const auto& e : *line->modifierList) QCOMPARE_EXACT(*e->totalAmt, 0.5 * double(*e->qty));
  QCOMPARE_EXACT(*line->subtotalAmt, subtotal);
  QCOMPARE(getModifierDetailsInGroup(*line, 10),
           std::accumulate(line->modifierList->begin(), line->modifierList->end(), std::int64_t(0),
                           [](std::int64_t s, const auto& e) { return s + *e->qty; }));
  QCOMPARE(getOrderDetailsModifierList(*line, 10).size(), line->modifierList->size());
  QVERIFY(getOrderDetailsModifierList(*line, 11).empty());
}

void OrderLineOptionsTest::comboModifiers_data() {
  QTest::addColumn<int>("maxSelections");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("ops");
  QTest::addColumn<QString>("entries");

  QTest::newRow("one replaces") << 1 << "1"
                                << "tA tB"
                                << "B1";
  QTest::newRow("last by default") << 0 << "1"
                                   << "tA tB tC"
                                   << "A1 B1 C1";
  QTest::newRow("request first") << 0 << "0"
                                 << "tA tB tC"
                                 << "C1 B1 A1";
  // adding counts entries, not units
  QTest::newRow("entries counted") << 2 << "1"
                                   << "tA sA5 tB"
                                   << "A5 B1";
  QTest::newRow("full refuses") << 2 << "1"
                                << "tA tB tC"
                                << "A1 B1";
  QTest::newRow("set within room") << 3 << "1"
                                   << "tA sA2"
                                   << "A2";
  QTest::newRow("set when full removes") << 2 << "1"
                                         << "tA tB sA2"
                                         << "B1";
  QTest::newRow("mandatory stays") << 2 << "1"
                                   << "tM sM0"
                                   << "M1";
}

void OrderLineOptionsTest::comboModifiers() {
  QFETCH(int, maxSelections);
  QFETCH(QString, type);
  QFETCH(QString, ops);
  QFETCH(QString, entries);
  TestStore store;
  ModifierFixture f(maxSelections, type.toStdString());
  auto comboItem = menuItemOf({.id = 201, .modifierGroupIds = {10}});
  linkGroups(*comboItem, {f.group});
  auto combo = newComboLine(
      comboArgs({.menuItem = comboItem, .orderDetailsID = "line", .price = 2.0, .qty = 3}), 3,
      store.ctx());
  run(
      ops, f, [&](const auto& m) { toggleModifierItem(*combo, m, store.ctx()); },
      [&](const auto& m, std::int64_t n) { modifierItemSetQty(*combo, m, n, store.ctx()); });
  QCOMPARE(f.describe(combo->modifierList), entries);
  double expected = 2.0 * 3;
  for (const auto& e : *combo->modifierList) {
    QCOMPARE_EXACT(*e->totalAmt, 0.5 * double(*e->qty));
    QCOMPARE(*e->detailsID, *combo->id);
    QCOMPARE(*e->menuItemQty, 3);
    expected += *e->totalAmt * 3;
  }
  QCOMPARE_EXACT(*combo->subtotalAmt, expected);
  QCOMPARE(getComboDetailsModifierList(*combo, 10).size(), combo->modifierList->size());
}

void OrderLineOptionsTest::comboSections_data() {
  QTest::addColumn<int>("maxSelections");
  QTest::addColumn<bool>("allowSameOption");
  QTest::addColumn<QString>("ops");  // t: choose a new one, s: set its quantity
  QTest::addColumn<QString>("lines");

  QTest::newRow("one replaces") << 1 << false << "tX tY"
                                << "Y1";
  QTest::newRow("full refuses") << 2 << false << "tX tY tZ"
                                << "X1 Y1";
  QTest::newRow("again removes") << 2 << false << "tX tY sX2"
                                 << "Y1";
  QTest::newRow("same option up") << 3 << true << "tX sX2 sX3"
                                  << "X3";
  QTest::newRow("same option past max") << 3 << true << "tX sX2 sX3 sX4"
                                        << "";
  QTest::newRow("full by units") << 2 << true << "tX sX2 tY"
                                 << "X2";
  QTest::newRow("no limit to zero") << 0 << true << "tX sX0"
                                    << "";
  QTest::newRow("no limit") << 0 << true << "tX sX9"
                            << "X9";
}

void OrderLineOptionsTest::comboSections() {
  QFETCH(int, maxSelections);
  QFETCH(bool, allowSameOption);
  QFETCH(QString, ops);
  QFETCH(QString, lines);
  TestStore store;
  store.taxes = {storeTax(1, 10.0, false, {5})};
  std::map<QChar, std::shared_ptr<LeftmanuDatamanuItems>> menuItems;
  Json items = Json::array();
  for (int i = 0; i < 3; ++i) {
    const QChar name = QStringLiteral("XYZ")[i];
    menuItems[name] = menuItemOf({.id = 201 + i, .taxIds = {1}});
    items.push_back({{"sectionId", "s1"}, {"menuItemId", 201 + i}, {"price", 1.25}});
  }
  auto section = recordOf<ComboSection>({{"id", "s1"},
                                         {"maxSelections", maxSelections},
                                         {"allowSameOption", allowSameOption},
                                         {"orderIndex", 4},
                                         {"items", items}});
  std::map<QChar, std::shared_ptr<ComboItem>> comboItems;
  for (int i = 0; i < 3; ++i) {
    const QChar name = QStringLiteral("XYZ")[i];
    comboItems[name] = section->items->at(std::size_t(i));
    comboItems[name]->menuItem = menuItems[name];
  }
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(*order, menuItemOf({.price = 5.0}), 1, store.ctx());
  const auto comboOf = [&](QChar name) -> std::shared_ptr<OrderDetailsListComboDetailList> {
    for (const auto& c : *line->comboDetailsList)
      if (c->menuItemID == 201 + QStringLiteral("XYZ").indexOf(name)) return c;
    return nullptr;
  };
  for (const QString& op : ops.split(' ', Qt::SkipEmptyParts)) {
    if (op[0] == 't') {
      const auto made = toggleComboItem(*line, *comboItems[op[1]], *section, store.ctx());
      if (made) QCOMPARE(made, comboOf(op[1]));
    } else if (const auto combo = comboOf(op[1])) {
      comboItemSetQty(*line, *combo, op.mid(2).toLongLong(), *section, store.ctx());
    }
  }
  QStringList out;
  for (const auto& c : *line->comboDetailsList) {
    out << QString(QStringLiteral("XYZ")[int(*c->menuItemID - 201)]) + QString::number(*c->qty);
    QCOMPARE(*c->comboSectionID, std::string("s1"));
    QCOMPARE(*c->orderDetailsID, *line->id);
    QCOMPARE(*c->orderIndex, 4);
    QCOMPARE_EXACT(*c->subtotalAmt, 1.25 * double(*c->qty));
    QCOMPARE(c->taxList->size(), std::size_t(1));  // taxed: the line is take-out
  }
  QCOMPARE(out.join(' '), lines);
  QCOMPARE(_getComboItemsInDetails(*line, "s1").size(), line->comboDetailsList->size());
}

void OrderLineOptionsTest::modifierEntry() {
  auto group = modificationGroupOf(10, 0, {{.id = 7, .price = 0.75, .orderIndex = 3}}, 1);
  const auto entry = withModifierItem("line-1", 4, group->modifierItems->front());
  QCOMPARE(entry->id->size(), std::size_t(32));
  QCOMPARE(*entry->orderDetailsID, std::string("line-1"));
  QCOMPARE(*entry->menuItemQty, 4);
  QCOMPARE(*entry->modifierItemID, 7);
  QCOMPARE(*entry->qty, 1);
  QCOMPARE_EXACT(*entry->totalAmt, 0.75);
  QCOMPARE(*entry->modifierGroupID, 10);
  QCOMPARE(entry->sortIndex, 53);  // group 1 × 50 + item 3
}

void OrderLineOptionsTest::modifierOutsideLinkedGroups() {
  TestStore store;
  ModifierFixture f(0);
  auto item = menuItemOf({.price = 1.0});  // links no group
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(*order, item, 1, store.ctx());
  QVERIFY(!toggleModifierItem(*line, f.items.at('A'), store.ctx()));
  QVERIFY(line->modifierList->empty());
}

void OrderLineOptionsTest::modifiersKeptInSortOrder() {
  TestStore store;
  auto late = modificationGroupOf(10, 0, {{.id = 1, .orderIndex = 3}}, 1);
  auto early =
      modificationGroupOf(11, 0, {{.id = 2, .orderIndex = 7}, {.id = 3, .orderIndex = 7}}, 0);
  auto item = menuItemOf({.price = 1.0, .modifierGroupIds = {10, 11}});
  linkGroups(*item, {late, early});
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(*order, item, 1, store.ctx());
  toggleModifierItem(*line, late->modifierItems->front(), store.ctx());
  toggleModifierItem(*line, early->modifierItems->at(1), store.ctx());
  toggleModifierItem(*line, early->modifierItems->at(0), store.ctx());
  // sortIndex 7, 7 (in the order added), 53
  QCOMPARE(*line->modifierList->at(0)->modifierItemID, 3);
  QCOMPARE(*line->modifierList->at(1)->modifierItemID, 2);
  QCOMPARE(*line->modifierList->at(2)->modifierItemID, 1);
}

void OrderLineOptionsTest::modifierChangeMarksLine() {
  TestStore store;
  ModifierFixture f(0);
  auto item = menuItemOf({.price = 1.0, .modifierGroupIds = {10}});
  linkGroups(*item, {f.group});
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(*order, item, 1, store.ctx());
  toggleModifierItem(*line, f.items.at('A'), store.ctx());
  QCOMPARE(*line->status, 0);  // a new line stays new
  line->status = 1;
  modifierItemSetQty(*line, *f.items.at('A'), 2, store.ctx());
  QCOMPARE(*line->status, 2);
  line->status = 1;
  toggleModifierItem(*line, f.items.at('B'), store.ctx());
  QCOMPARE(*line->status, 2);
}

void OrderLineOptionsTest::variants() {
  TestStore store;
  auto size = recordOf<LeftmanuDataVariantGroups>(
      {{"id", 50},
       {"variantList",
        Json::array({{{"id", 1}, {"variantGroupID", 50}}, {{"id", 2}, {"variantGroupID", 50}}})}});
  auto heat = recordOf<LeftmanuDataVariantGroups>(
      {{"id", 60},
       {"variantList",
        Json::array({{{"id", 3}, {"variantGroupID", 60}}, {{"id", 4}, {"variantGroupID", 60}}})}});
  const Json priceList = Json::array({{{"variantIds", "3,2"}, {"price", 4.5}}});
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(
      *order, menuItemOf({.price = 3.0, .variantGroupIds = {50, 60}, .priceList = priceList}), 1,
      store.ctx());
  QVERIFY(!toggleVariant(*line, nullptr, store.ctx()));
  QVERIFY(toggleVariant(*line, size->variantList->at(0), store.ctx()));
  QVERIFY(toggleVariant(*line, heat->variantList->at(0), store.ctx()));
  QVERIFY(toggleVariant(*line, size->variantList->at(1), store.ctx()));
  const auto ids = [&] {
    QStringList out;
    for (const auto& v : *line->variantList) out << QString::number(*v->variantID);
    return out.join(',');
  };
  QCOMPARE(ids(), QStringLiteral("3,2"));
  QCOMPARE(*line->variantList->back()->orderDetailsID, *line->id);
  QCOMPARE_EXACT(*line->subtotalAmt, 4.5);  // priced: the price list matched 3,2
  QVERIFY(toggleVariant(*line, heat->variantList->at(0), store.ctx()));
  QCOMPARE(ids(), QStringLiteral("3,2"));  // chosen again: nothing changes
}

void OrderLineOptionsTest::deletedVariants_data() {
  QTest::addColumn<int>("group");
  QTest::addColumn<bool>("taken");
  QTest::newRow("group the item links") << 50 << true;
  QTest::newRow("group it does not link") << 70 << false;
}

void OrderLineOptionsTest::deletedVariants() {
  QFETCH(int, group);
  QFETCH(bool, taken);
  TestStore store;
  auto variant = recordOf<LeftmanuDataVariantGroupsVariantList>(
      {{"id", 9}, {"variantGroupID", group}, {"isDeleted", true}});
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(*order, menuItemOf({.variantGroupIds = {50}}), 1, store.ctx());
  QCOMPARE(toggleVariant(*line, variant, store.ctx()), taken);
  QCOMPARE(line->variantList->size(), std::size_t(taken ? 1 : 0));
}

void OrderLineOptionsTest::comboSize() {
  TestStore store;
  auto combo = newComboLine(
      comboArgs({.menuItem = menuItemOf({.id = 201}), .orderDetailsID = "line", .qty = 2}), 3,
      store.ctx());
  QCOMPARE_EXACT(*combo->price, 0.0);
  auto price = recordOf<ComboItemPrice>(
      {{"menuItemId", 201}, {"variantId", 8}, {"variantName", "Large"}, {"price", 1.75}});
  toggleVariant(*combo, *price, store.ctx());
  QCOMPARE(*combo->variantID, 8);
  QCOMPARE(*combo->variantNem, std::string("Large"));
  QVERIFY(combo->toJson()["variantName"] == Json("Large"));
  QCOMPARE_EXACT(*combo->subtotalAmt, 3.5);
}

QTEST_GUILESS_MAIN(OrderLineOptionsTest)
#include "order_line_options_test.moc"
