#include "model/order_pricing.h"

#include <QTest>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include "model/money_text.h"
#include "model/order_origin.h"
#include "model/order_promotions.h"
#include "model/order_start.h"
#include "order_test_store.h"

using namespace orders;

namespace {

std::shared_ptr<OrderDetailsListModifierList> modifierEntry(double totalAmt) {
  auto entry = std::make_shared<OrderDetailsListModifierList>();
  entry->qty = 1;
  entry->totalAmt = totalAmt;
  return entry;
}

std::shared_ptr<OrderDetailsListComboDetailList> comboEntry(double subtotalAmt) {
  auto combo = std::make_shared<OrderDetailsListComboDetailList>();
  combo->subtotalAmt = subtotalAmt;
  return combo;
}

std::shared_ptr<OrderDetailsListPromotionList> promotionEntry(
    const std::shared_ptr<LeftmanuDataPromotions>& promotion) {
  auto entry = std::make_shared<OrderDetailsListPromotionList>(
      OrderDetailsListPromotionList::Args{"line", promotion->id},
      std::span<const std::shared_ptr<LeftmanuDataPromotions>>(&promotion, 1));
  return entry;
}

// "5.00x1,4.00x2" as (price, qty) pairs.
std::vector<std::pair<double, std::int64_t>> parseLines(const QString& text) {
  std::vector<std::pair<double, std::int64_t>> lines;
  for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
    const auto pq = part.split('x');
    lines.emplace_back(pq[0].toDouble(), pq[1].toLongLong());
  }
  return lines;
}

// The amounts of each line's entries of the promotion, "-" for none, joined by ",".
QString amountsOf(const std::vector<std::shared_ptr<OrderDetailsList>>& lines,
                  std::int64_t promotionId) {
  QStringList out;
  for (const auto& line : lines) {
    QStringList amounts;
    for (const auto& entry : *line->promotionList)
      if (entry->promotionID == promotionId)
        amounts << QString::fromStdString(shortestText(*entry->amt));
    out << (amounts.isEmpty() ? QStringLiteral("-") : amounts.join('+'));
  }
  return out.join(',');
}

}  // namespace

class OrderPricingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void taxAmount_data();
  void taxAmount();
  void singleLineOrder_data();
  void singleLineOrder();
  void promotionAmount_data();
  void promotionAmount();
  void buyAndGet_data();
  void buyAndGet();
  void variantPrice_data();
  void variantPrice();
  void priceListPriceStays();
  void priceOverride();
  void linesThatDoNotCount_data();
  void linesThatDoNotCount();
  void excludedOrderType_data();
  void excludedOrderType();
  void comboLine();
  void soldByWeight();
  void sameTaxMerges();
  void orderDiscount_data();
  void orderDiscount();
  void emptyOrder();
  void discountsCappedAtSubtotal();
  void smallestOrdinaryPromotionDropped();
  void expiredBuyAndGetKeepsLineOut();
  void initialPromotions();
  void newLineStamps();
  void firstLineOfInclusiveStore();
  void moneyTexts_data();
  void moneyTexts();
  void fixed2AgreesWithExactExpansion();
  void onePassAgreesWithStepByStep();
};

void OrderPricingTest::taxAmount_data() {
  QTest::addColumn<double>("rate");
  QTest::addColumn<double>("base");
  QTest::addColumn<bool>("inclusive");
  QTest::addColumn<double>("amt");
  // 10 × 0.0825 = 0.8250000000000001, 3 decimals: 0.825
  QTest::newRow("added") << 8.25 << 10.0 << false << 0.825;
  // 10 − 10 / 1.0825 = 0.76212…
  QTest::newRow("contained") << 8.25 << 10.0 << true << 0.762;
  // 0.0005 at 3 decimals rounds away from zero (0.1 × 0.005 = 0.0005000000000000001)
  QTest::newRow("half a thousandth") << 0.5 << 0.1 << false << 0.001;
  QTest::newRow("on nothing") << 8.25 << 0.0 << false << 0.0;
  QTest::newRow("negative base") << 10.0 << -1.0 << false << -0.1;
}

void OrderPricingTest::taxAmount() {
  QFETCH(double, rate);
  QFETCH(double, base);
  QFETCH(bool, inclusive);
  QFETCH(double, amt);
  TestStore store;
  store.taxes = {storeTax(1, rate, inclusive)};
  OrderDetailsListTaxList lineTax;
  lineTax.taxRate = rate;
  calculateAmount(lineTax, base, store.ctx());
  QCOMPARE_EXACT(*lineTax.amt, amt);
  ComboDetailListTaxList comboTax;
  comboTax.taxRate = rate;
  calculateAmount(comboTax, base, store.ctx());
  QCOMPARE_EXACT(*comboTax.amt, amt);
}

void OrderPricingTest::singleLineOrder_data() {
  QTest::addColumn<double>("price");
  QTest::addColumn<int>("qty");
  QTest::addColumn<double>("rate");  // 0: no tax
  QTest::addColumn<bool>("inclusive");
  QTest::addColumn<double>("modifier");    // totalAmt per unit of the line, 0: none
  QTest::addColumn<double>("combo");       // combo subtotal per unit, 0: none
  QTest::addColumn<double>("percentOff");  // a linked type 2 promotion, 0: none
  QTest::addColumn<double>("tips");
  QTest::addColumn<double>("lineSubtotal");
  QTest::addColumn<double>("lineDiscount");
  QTest::addColumn<double>("lineTax");
  QTest::addColumn<double>("lineTotal");
  QTest::addColumn<double>("orderSubtotal");
  QTest::addColumn<double>("orderTax");
  QTest::addColumn<double>("orderTotal");

  // tax 0.825 stays at 3 decimals on the line; the order rounds it to 0.83
  QTest::newRow("tax added") << 10.0 << 1 << 8.25 << false << 0.0 << 0.0 << 0.0 << 0.0 << 10.0
                             << 0.0 << 0.825 << 10.825 << 10.0 << 0.83 << 10.83;
  // the line total still adds the contained tax; the order total leaves it out
  QTest::newRow("tax contained") << 10.0 << 1 << 8.25 << true << 0.0 << 0.0 << 0.0 << 0.0 << 10.0
                                 << 0.0 << 0.762 << 10.762 << 10.0 << 0.76 << 10.0;
  // 2.00 × 3 + 0.50 × 3
  QTest::newRow("modifier per unit") << 2.0 << 3 << 0.0 << false << 0.5 << 0.0 << 0.0 << 0.0 << 7.5
                                     << 0.0 << 0.0 << 7.5 << 7.5 << 0.0 << 7.5;
  // 5.00 × 2 + 3.00 × 2
  QTest::newRow("combo per unit") << 5.0 << 2 << 0.0 << false << 0.0 << 3.0 << 0.0 << 0.0 << 16.0
                                  << 0.0 << 0.0 << 16.0 << 16.0 << 0.0 << 16.0;
  // 15 % of 9.98 = 1.497 -> 1.5; tax on 8.48: 0.6996 -> 0.7
  QTest::newRow("percentage promotion") << 4.99 << 2 << 8.25 << false << 0.0 << 0.0 << 15.0 << 0.0
                                        << 9.98 << 1.5 << 0.7 << 9.18 << 8.48 << 0.7 << 9.18;
  // 10.00 + 0.83 + 2.50
  QTest::newRow("tip") << 10.0 << 1 << 8.25 << false << 0.0 << 0.0 << 0.0 << 2.5 << 10.0 << 0.0
                       << 0.825 << 10.825 << 10.0 << 0.83 << 13.33;
  // contained in 8.48: 8.48 − 8.48 / 1.0825 = 0.64618… -> 0.646; order tax 0.65, left out
  QTest::newRow("tax contained with promotion")
      << 4.99 << 2 << 8.25 << true << 0.0 << 0.0 << 15.0 << 0.0 << 9.98 << 1.5 << 0.646
      << (0.646 + 9.98 - 1.5) << 8.48 << 0.65 << 8.48;
  // 3.00 × 2 + 0.25 × 2 + 1.00 × 2 = 8.50, all taxed by the line's 10 %
  QTest::newRow("modifier and combo taxed")
      << 3.0 << 2 << 10.0 << false << 0.25 << 1.0 << 0.0 << 0.0 << 8.5 << 0.0 << 0.85 << 9.35 << 8.5
      << 0.85 << 9.35;
}

void OrderPricingTest::singleLineOrder() {
  QFETCH(double, price);
  QFETCH(int, qty);
  QFETCH(double, rate);
  QFETCH(bool, inclusive);
  QFETCH(double, modifier);
  QFETCH(double, combo);
  QFETCH(double, percentOff);
  QFETCH(double, tips);

  TestStore store;
  ItemShape shape{.id = 1, .price = price};
  if (rate > 0) {
    store.taxes = {storeTax(1, rate, inclusive)};
    shape.taxIds = {1};
  }
  if (percentOff > 0) {
    store.promotions = {storePromotion({.id = 9, .type = 2, .pValue = percentOff})};
    shape.promotionIds = {9};
  }
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(*order, menuItemOf(shape), 1, store.ctx());
  line->qty = qty;
  if (modifier > 0) line->modifierList->push_back(modifierEntry(modifier));
  if (combo > 0) line->comboDetailsList->push_back(comboEntry(combo));
  order->tipsAmt = tips;
  calculateTotals(*order, store.ctx());

  QFETCH(double, lineSubtotal);
  QFETCH(double, lineDiscount);
  QFETCH(double, lineTax);
  QFETCH(double, lineTotal);
  QFETCH(double, orderSubtotal);
  QFETCH(double, orderTax);
  QFETCH(double, orderTotal);
  QCOMPARE_EXACT(*line->subtotalAmt, lineSubtotal);
  QCOMPARE_EXACT(*line->totalDiscountAmt, lineDiscount);
  QCOMPARE_EXACT(*line->taxAmt, lineTax);
  QCOMPARE_EXACT(*line->totalAmt, lineTotal);
  QCOMPARE_EXACT(*order->subtotalAmt, orderSubtotal);
  QCOMPARE_EXACT(*order->totalTaxAmt, orderTax);
  QCOMPARE_EXACT(*order->totalAmt, orderTotal);
  QCOMPARE_EXACT(*order->totalDiscountAmt, lineDiscount);
  QCOMPARE_EXACT(*order->orderDiscountAmt, 0.0);
  QCOMPARE(order->taxList->size(), std::size_t(rate > 0 ? 1 : 0));
  if (rate > 0) QCOMPARE_EXACT(*order->taxList->front()->amt, lineTax);
}

void OrderPricingTest::promotionAmount_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("pValue");
  QTest::addColumn<bool>("isDollar");
  QTest::addColumn<double>("base");
  QTest::addColumn<int>("qty");
  QTest::addColumn<bool>("canUpdateBogo");
  QTest::addColumn<double>("amt");
  QTest::addColumn<QString>("description");  // empty: left absent

  // 15 % of 2 × 4.99: 1.497 -> 1.50
  QTest::newRow("percent off") << 2 << 15.0 << false << 9.98 << 2 << false << 1.5 << "-$1.5";
  QTest::newRow("amount off") << 2 << 2.0 << true << 9.98 << 2 << false << 2.0 << "-$2.0";
  QTest::newRow("amount off any qty") << 2 << 2.0 << true << 49.9 << 10 << false << 2.0 << "-$2.0";
  // set price 3.00: 8.00 − 6.00
  QTest::newRow("set price") << 1 << 3.0 << false << 8.0 << 2 << false << 2.0 << "-$2.0";
  // a set price above the unit price raises the total
  QTest::newRow("set price above") << 1 << 3.0 << false << 5.0 << 2 << false << -1.0 << "-$-1.0";
  QTest::newRow("buy-and-get untouched") << 3 << 100.0 << false << 3.0 << 1 << false << 0.0 << "";
  QTest::newRow("buy-and-get percent") << 3 << 100.0 << false << 3.0 << 1 << true << 3.0 << "-$3.0";
  QTest::newRow("buy-and-get dollar") << 3 << 1.0 << true << 3.0 << 2 << true << 2.0 << "-$2.0";
  QTest::newRow("buy-and-get paid unit")
      << 3 << 100.0 << false << 0.0 << 0 << true << 0.0 << "-$0.0";
  QTest::newRow("other type") << 4 << 5.0 << true << 3.0 << 1 << false << 0.0 << "-$0.0";
  // 0.125 is exact: the two-decimal text rounds the half away from zero
  QTest::newRow("exact half") << 2 << 0.125 << true << 1.0 << 1 << false << 0.13 << "-$0.13";
  // 1.005 is stored just below the half: 1.00
  QTest::newRow("stored below half") << 2 << 1.005 << true << 1.0 << 1 << false << 1.0 << "-$1.0";
  // 12.5 % of 0.99 = 0.12375 -> 0.1238 at 4 places -> 0.12
  QTest::newRow("four places first")
      << 2 << 12.5 << false << 0.99 << 1 << false << 0.12 << "-$0.12";
}

void OrderPricingTest::promotionAmount() {
  QFETCH(int, type);
  QFETCH(double, pValue);
  QFETCH(bool, isDollar);
  QFETCH(double, base);
  QFETCH(int, qty);
  QFETCH(bool, canUpdateBogo);
  QFETCH(double, amt);
  QFETCH(QString, description);
  auto entry = promotionEntry(storePromotion(
      {.id = 1, .type = type, .pValue = pValue, .isDollar = isDollar, .buyAmt = 1, .getAmt = 1}));
  QVERIFY(entry->promotion);
  updatePromotion(*entry, base, qty, canUpdateBogo);
  QCOMPARE_EXACT(*entry->amt, amt);
  QCOMPARE(entry->description ? QString::fromStdString(*entry->description) : QString(),
           description);
}

void OrderPricingTest::buyAndGet_data() {
  QTest::addColumn<int>("buy");
  QTest::addColumn<int>("get");
  QTest::addColumn<double>("pValue");
  QTest::addColumn<bool>("isDollar");
  QTest::addColumn<QString>("lines");    // price x qty, in order
  QTest::addColumn<QString>("amounts");  // each line's entry amount, "-" for none

  QTest::newRow("buy 2 get 1, cheapest given") << 2 << 1 << 100.0 << false << "5x1,4x1,3x1"
                                               << "0.0,0.0,3.0";
  QTest::newRow("dearest paid whatever the order") << 2 << 1 << 100.0 << false << "3x1,5x1,4x1"
                                                   << "3.0,0.0,0.0";
  QTest::newRow("one line of three") << 2 << 1 << 100.0 << false << "2x3"
                                     << "2.0";
  QTest::newRow("buy 1 get 1 on four") << 1 << 1 << 100.0 << false << "2.5x4"
                                       << "5.0";
  QTest::newRow("dollar value per unit") << 1 << 1 << 1.0 << true << "3x2"
                                         << "1.0";
  // sets 1, paid 1, free 1: one unit given, the rest of the walk ends
  QTest::newRow("buy 2 get 2 on four") << 2 << 2 << 100.0 << false << "4x1,3x1,2x1,1x1"
                                       << "0.0,3.0,-,-";
  QTest::newRow("too few units") << 2 << 1 << 100.0 << false << "5x1,4x1"
                                 << "-,-";
  // equal prices keep their order: the later line is the given one
  QTest::newRow("equal prices") << 1 << 1 << 100.0 << false << "2x1,2x1"
                                << "0.0,2.0";
  // 7 units, sets 2, paid 4, free 2: 5x3 paid, 4x2 has one paid unit and one given, 3x2 one
  QTest::newRow("split over lines") << 2 << 1 << 50.0 << false << "4x2,3x2,5x3"
                                    << "2.0,1.5,0.0";
}

void OrderPricingTest::buyAndGet() {
  QFETCH(int, buy);
  QFETCH(int, get);
  QFETCH(double, pValue);
  QFETCH(bool, isDollar);
  QFETCH(QString, lines);
  QFETCH(QString, amounts);
  TestStore store;
  store.promotions = {storePromotion(
      {.id = 30, .type = 3, .pValue = pValue, .isDollar = isDollar, .buyAmt = buy, .getAmt = get})};
  auto order = OrderEntity::origin(3, OrderOrigin{});
  std::vector<std::shared_ptr<OrderDetailsList>> made;
  std::int64_t id = 1;
  for (auto [price, qty] : parseLines(lines)) {
    auto line = createOrderDetailList(
        *order, menuItemOf({.id = id++, .price = price, .promotionIds = {30}}), 1, store.ctx());
    line->qty = qty;
    made.push_back(line);
  }
  calculateTotals(*order, store.ctx());
  QCOMPARE(amountsOf(made, 30), amounts);
  const auto entryIds = [&] {
    QStringList ids;
    for (const auto& line : made)
      for (const auto& entry : *line->promotionList) ids << QString::fromStdString(*entry->id);
    return ids;
  };
  const QStringList ids = entryIds();
  // A second pricing shares out the same again, each line keeping its entry; each line's
  // discount is its entry.
  calculateTotals(*order, store.ctx());
  QCOMPARE(amountsOf(made, 30), amounts);
  QCOMPARE(entryIds(), ids);
  for (const auto& line : made) {
    double discount = 0.0;
    for (const auto& entry : *line->promotionList) discount += *entry->amt;
    QCOMPARE_EXACT(*line->totalDiscountAmt, discount);
  }
}

void OrderPricingTest::variantPrice_data() {
  QTest::addColumn<QString>("chosen");  // the line's variant ids, in order
  QTest::addColumn<double>("price");
  QTest::newRow("same ids same order") << "12,15" << 8.0;
  QTest::newRow("one id") << "12" << 6.0;
  QTest::newRow("reversed order") << "15,12" << 7.0;
  QTest::newRow("no entry") << "15" << 5.0;
  QTest::newRow("no variants") << "" << 5.0;
}

void OrderPricingTest::variantPrice() {
  QFETCH(QString, chosen);
  QFETCH(double, price);
  TestStore store;
  const Json priceList = Json::array({{{"variantIds", ""}, {"price", 1.0}},
                                      {{"variantIds", "15,12"}, {"price", 7.0}},
                                      {{"variantIds", "x"}, {"price", 2.0}},
                                      {{"variantIds", "12"}, {"price", 6.0}},
                                      {{"variantIds", "12,15"}, {"price", 8.0}},
                                      {{"variantIds", "12,15"}, {"price", 9.0}}});
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(*order, menuItemOf({.price = 5.0, .priceList = priceList}), 1,
                                    store.ctx());
  for (const QString& id : chosen.split(',', Qt::SkipEmptyParts)) {
    auto entry = std::make_shared<OrderDetailsListVariantList>();
    entry->variantID = id.toLongLong();
    line->variantList->push_back(entry);
  }
  line->qty = 2;
  calculateTotals(*line, store.ctx());
  QCOMPARE_EXACT(*line->price, price);
  QCOMPARE_EXACT(*line->subtotalAmt, price * 2);
}

void OrderPricingTest::priceListPriceStays() {
  TestStore store;
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(
      *order,
      menuItemOf({.price = 5.0, .priceList = Json::array({{{"variantIds", "1"}, {"price", 6.5}}})}),
      1, store.ctx());
  auto entry = std::make_shared<OrderDetailsListVariantList>();
  entry->variantID = 1;
  line->variantList->push_back(entry);
  calculateTotals(*line, store.ctx());
  QCOMPARE_EXACT(*line->price, 6.5);
  entry->variantID = 2;  // no entry for this one: the price stays replaced
  calculateTotals(*line, store.ctx());
  QCOMPARE_EXACT(*line->price, 6.5);
  QCOMPARE_EXACT(*line->subtotalAmt, 6.5);
}

void OrderPricingTest::priceOverride() {
  TestStore store;
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(*order, menuItemOf({.price = 5.0}), 1, store.ctx());
  line->priceOverride = 3;
  line->qty = 2;
  line->modifierList->push_back(modifierEntry(0.5));
  calculateTotals(*line, store.ctx());
  QCOMPARE_EXACT(*line->subtotalAmt, 7.0);
  QCOMPARE_EXACT(*line->price, 5.0);
}

void OrderPricingTest::linesThatDoNotCount_data() {
  QTest::addColumn<int>("qty");
  QTest::addColumn<int>("status");
  QTest::newRow("quantity 0") << 0 << 0;
  QTest::newRow("status 3") << 1 << 3;
  QTest::newRow("status 4") << 1 << 4;
}

void OrderPricingTest::linesThatDoNotCount() {
  QFETCH(int, qty);
  QFETCH(int, status);
  TestStore store;
  store.taxes = {storeTax(1, 10.0), storeTax(2, 5.0)};
  auto order = OrderEntity::origin(3, OrderOrigin{});
  createOrderDetailList(*order, menuItemOf({.id = 1, .price = 4.0, .taxIds = {1}}), 1, store.ctx());
  auto gone = createOrderDetailList(*order, menuItemOf({.id = 2, .price = 6.0, .taxIds = {2}}), 1,
                                    store.ctx());
  gone->qty = qty;
  gone->status = status;
  calculateTotals(*order, store.ctx());
  QCOMPARE(order->getNonDeletedDetails().size(), std::size_t(1));
  QCOMPARE_EXACT(*order->subtotalAmt, 4.0);
  QCOMPARE_EXACT(*order->totalTaxAmt, 0.4);
  QCOMPARE_EXACT(*order->totalAmt, 4.4);
  QCOMPARE(order->taxList->size(), std::size_t(1));
  QCOMPARE(*order->taxList->front()->taxID, 1);
}

void OrderPricingTest::excludedOrderType_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<int>("taxes");
  QTest::newRow("take-out excluded") << 3 << 0;
  QTest::newRow("eat-in taxed") << 5 << 1;
}

void OrderPricingTest::excludedOrderType() {
  QFETCH(int, orderType);
  QFETCH(int, taxes);
  TestStore store;
  store.taxes = {storeTax(1, 10.0, false, {3}), storeTax(2, 5.0, false, {}, false)};
  auto order = OrderEntity::origin(orderType, OrderOrigin{});
  auto comboItem = menuItemOf({.id = 2, .price = 1.0, .taxIds = {1, 2}});
  auto line = createOrderDetailList(
      *order, menuItemOf({.id = 1, .price = 4.0, .taxIds = {1, 2, 99}}), 1, store.ctx());
  QCOMPARE(int(line->taxList->size()), taxes);  // the disabled tax and the unknown link give none
  auto combo =
      newComboLine(comboArgs({.menuItem = comboItem, .orderDetailsID = line->id, .qty = 1}),
                   line->orderTypeID, store.ctx());
  QCOMPARE(int(combo->taxList->size()), taxes);
  if (taxes) {
    QCOMPARE(*line->taxList->front()->orderDetailsID, *line->id);
    QCOMPARE(*line->taxList->front()->name, std::string("Tax 1"));
    QCOMPARE(*combo->taxList->front()->detailsID, *combo->id);
  }
}

void OrderPricingTest::comboLine() {
  TestStore store;
  store.taxes = {storeTax(1, 10.0)};
  auto order = OrderEntity::origin(5, OrderOrigin{});
  auto line = createOrderDetailList(*order, menuItemOf({.id = 1, .price = 5.0}), 1, store.ctx());
  auto combo = newComboLine(comboArgs({.menuItem = menuItemOf({.id = 2, .taxIds = {1}}),
                                       .orderDetailsID = line->id,
                                       .price = 1.5,
                                       .qty = 2}),
                            line->orderTypeID, store.ctx());
  auto modifier = std::make_shared<ComboDetailListModifierList>();
  modifier->totalAmt = 0.5;
  combo->modifierList->push_back(modifier);
  calculateTotals(*combo, store.ctx());
  // 1.50 × 2 + 0.50 × 2; its 10 % tax is reported on the combo line alone
  QCOMPARE_EXACT(*combo->subtotalAmt, 4.0);
  QCOMPARE_EXACT(*combo->taxAmt, 0.4);
  QCOMPARE_EXACT(*combo->totalAmt, 4.4);
  line->comboDetailsList->push_back(combo);
  line->qty = 2;
  calculateTotals(*order, store.ctx());
  QCOMPARE_EXACT(*line->subtotalAmt, 18.0);  // 5 × 2 + 4 × 2
  QCOMPARE_EXACT(*order->totalAmt, 18.0);    // the line has no tax of its own
  combo->priceOverride = 1.0;
  calculateTotals(*combo, store.ctx());
  QCOMPARE_EXACT(*combo->subtotalAmt, 3.0);
}

void OrderPricingTest::soldByWeight() {
  TestStore store;
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line =
      createOrderDetailList(*order, menuItemOf({.price = 5.0, .useScale = true}), 1, store.ctx());
  line->modifierList->push_back(modifierEntry(0.75));
  calculateTotals(*order, store.ctx());
  QCOMPARE_EXACT(*line->subtotalAmt, 0.75);  // weight 0: no base, the modifier still counts
  line->weight = 3;
  calculateTotals(*order, store.ctx());
  QCOMPARE_EXACT(*line->subtotalAmt, 15.75);
}

void OrderPricingTest::sameTaxMerges() {
  TestStore store;
  store.taxes = {storeTax(1, 8.25), storeTax(2, 1.0)};
  auto order = OrderEntity::origin(3, OrderOrigin{});
  createOrderDetailList(*order, menuItemOf({.id = 1, .price = 10.0, .taxIds = {1}}), 1,
                        store.ctx());
  createOrderDetailList(*order, menuItemOf({.id = 2, .price = 1.01, .taxIds = {2, 1}}), 1,
                        store.ctx());
  calculateTotals(*order, store.ctx());
  // 0.825 + 1.01 × 0.0825 (0.083325 -> 0.083), unrounded; tax 2 first seen second
  QCOMPARE(order->taxList->size(), std::size_t(2));
  QCOMPARE(*order->taxList->at(0)->taxID, 1);
  QCOMPARE_EXACT(*order->taxList->at(0)->amt, 0.825 + 0.083);
  QCOMPARE(*order->taxList->at(0)->orderID, *order->id);
  QCOMPARE_EXACT(*order->taxList->at(1)->amt, 0.01);
  // (0.908 + 0.01) at 2 places
  QCOMPARE_EXACT(*order->totalTaxAmt, 0.92);
}

void OrderPricingTest::orderDiscount_data() {
  QTest::addColumn<bool>("isAmount");
  QTest::addColumn<int>("rate");
  QTest::addColumn<double>("amt");
  QTest::addColumn<double>("orderDiscount");
  QTest::addColumn<double>("total");
  // the whole-number rate is the factor itself: 1 takes all of A
  QTest::newRow("rate 1") << false << 1 << 0.0 << 10.0 << 0.0;
  QTest::newRow("rate 0") << false << 0 << 5.0 << 0.0 << 10.0;
  QTest::newRow("amount") << true << 0 << 2.5 << 2.5 << 7.5;
  QTest::newRow("amount above A") << true << 0 << 12.0 << 10.0 << 0.0;
}

void OrderPricingTest::orderDiscount() {
  QFETCH(bool, isAmount);
  QFETCH(int, rate);
  QFETCH(double, amt);
  QFETCH(double, orderDiscount);
  QFETCH(double, total);
  TestStore store;
  auto order = OrderEntity::origin(3, OrderOrigin{});
  createOrderDetailList(*order, menuItemOf({.price = 10.0}), 1, store.ctx());
  auto discount = std::make_shared<OrderDiscountList>();
  discount->isAmtDiscount = isAmount;
  discount->rate = rate;
  discount->amt = amt;
  order->discountList->push_back(discount);
  calculateTotals(*order, store.ctx());
  QCOMPARE_EXACT(*order->orderDiscountAmt, orderDiscount);
  QCOMPARE_EXACT(*order->totalDiscountAmt, orderDiscount);
  QCOMPARE_EXACT(*order->subtotalAmt, 10.0);
  QCOMPARE_EXACT(*order->totalAmt, total);
}

void OrderPricingTest::emptyOrder() {
  TestStore store;
  store.taxes = {storeTax(1, 8.25)};
  auto order = OrderEntity::origin(3, OrderOrigin{});
  order->serviceChargeAmt = 1.25;
  order->tipsAmt = 2.0;
  calculateTotals(*order, store.ctx());
  QCOMPARE_EXACT(*order->subtotalAmt, 0.0);
  QCOMPARE_EXACT(*order->totalDiscountAmt, 0.0);
  QCOMPARE_EXACT(*order->orderDiscountAmt, 0.0);
  QCOMPARE_EXACT(*order->totalTaxAmt, 0.0);
  QCOMPARE_EXACT(*order->totalCost, 0.0);
  QVERIFY(order->taxList && order->taxList->empty());
  QCOMPARE_EXACT(*order->totalAmt, 3.25);
}

void OrderPricingTest::discountsCappedAtSubtotal() {
  TestStore store;
  store.taxes = {storeTax(1, 10.0)};
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line =
      createOrderDetailList(*order, menuItemOf({.price = 1.234, .taxIds = {1}}), 1, store.ctx());
  auto discount = std::make_shared<OrderDetailsListDiscountList>();
  discount->amt = 5.0;
  line->discountList->push_back(discount);
  calculateTotals(*order, store.ctx());
  QCOMPARE_EXACT(*line->totalDiscountAmt, 1.23);
  // taxed on 1.234 − 1.23 = 0.0040000000000000036: 0.0004 -> 0.0
  QCOMPARE_EXACT(*line->taxList->front()->amt, 0.0);
  QCOMPARE_EXACT(*line->totalAmt, 0.0 + 1.234 - 1.23);
}

void OrderPricingTest::smallestOrdinaryPromotionDropped() {
  TestStore store;
  store.promotions = {storePromotion({.id = 1, .type = 2, .pValue = 1.0, .isDollar = true}),
                      storePromotion({.id = 2, .type = 2, .pValue = 2.0, .isDollar = true}),
                      storePromotion({.id = 3, .type = 2, .pValue = 0.5, .isDollar = true}),
                      storePromotion({.id = 4, .type = 2, .pValue = 2.0, .isDollar = true})};
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto two = createOrderDetailList(
      *order, menuItemOf({.id = 1, .price = 10.0, .promotionIds = {1, 2}}), 1, store.ctx());
  // made and priced with the order: the 1.0 entry has gone already
  QCOMPARE(amountsOf({two}, 2), QStringLiteral("2.0"));
  QCOMPARE(two->promotionList->size(), std::size_t(1));
  QCOMPARE_EXACT(*two->totalDiscountAmt, 2.0);

  auto three = createOrderDetailList(
      *order, menuItemOf({.id = 2, .price = 10.0, .promotionIds = {3, 2, 1}}), 1, store.ctx());
  QCOMPARE(three->promotionList->size(), std::size_t(2));  // one goes per pricing
  QCOMPARE(*three->promotionList->at(0)->promotionID, 2);
  QCOMPARE(*three->promotionList->at(1)->promotionID, 1);
  calculateTotals(*order, store.ctx());
  QCOMPARE(three->promotionList->size(), std::size_t(1));
  QCOMPARE(*three->promotionList->front()->promotionID, 2);

  auto equal = createOrderDetailList(
      *order, menuItemOf({.id = 3, .price = 10.0, .promotionIds = {2, 4}}), 1, store.ctx());
  QCOMPARE(equal->promotionList->size(), std::size_t(1));
  QCOMPARE(*equal->promotionList->front()->promotionID, 4);  // the earlier of equal amounts went
}

void OrderPricingTest::expiredBuyAndGetKeepsLineOut() {
  TestStore store;
  auto expired = storePromotion({.id = 31, .type = 3, .pValue = 100.0, .buyAmt = 1, .getAmt = 1});
  auto other = storePromotion({.id = 32, .type = 3, .pValue = 100.0, .buyAmt = 1, .getAmt = 1});
  store.promotions = {expired, other};
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = createOrderDetailList(
      *order, menuItemOf({.id = 1, .price = 2.0, .promotionIds = {31, 32}}), 1, store.ctx());
  line->qty = 2;
  calculateTotals(*order, store.ctx());
  QCOMPARE(amountsOf({line}, 31), QStringLiteral("2.0"));
  QCOMPARE(amountsOf({line}, 32), QStringLiteral("-"));
  expired->endDate = "2026-02-01T00:00:00";
  calculateTotals(*order, store.ctx());
  QCOMPARE(amountsOf({line}, 31), QStringLiteral("2.0"));  // kept with its last amount
  QCOMPARE(amountsOf({line}, 32), QStringLiteral("-"));
  QCOMPARE_EXACT(*line->totalDiscountAmt, 2.0);
}

void OrderPricingTest::initialPromotions() {
  TestStore store;
  store.promotions = {
      storePromotion({.id = 1, .type = 2, .pValue = 1.0, .isDollar = true}),
      storePromotion({.id = 2, .type = 3, .pValue = 100.0, .buyAmt = 5, .getAmt = 1}),
      storePromotion({.id = 3, .type = 2, .pValue = 1.0, .startDate = "2026-04-01T00:00:00"}),
      storePromotion({.id = 4, .type = 1, .pValue = 1.0})};
  auto item = menuItemOf({.price = 3.0, .promotionIds = {1, 2, 3, 4, 77}});
  auto order = OrderEntity::origin(3, OrderOrigin{});
  auto line = newOrderLine(*order, item, 1, store.ctx());
  // in force and not buy-and-get: 1 and 4; the link to no promotion gives nothing
  QCOMPARE(line->promotionList->size(), std::size_t(2));
  QCOMPARE(*line->promotionList->at(0)->promotionID, 1);
  QCOMPARE(*line->promotionList->at(1)->promotionID, 4);
  QCOMPARE(*line->promotionList->at(0)->orderDetailsID, *line->id);
  QCOMPARE(line->promotionList->at(1)->promotion, store.promotions[3]);
  QCOMPARE(item->promotionList->at(1)->promotion, store.promotions[1]);
  QVERIFY(!item->promotionList->at(4)->promotion);
  QCOMPARE(*line->status, 0);
}

void OrderPricingTest::newLineStamps() {
  TestStore store;
  auto order = OrderEntity::origin(5, OrderOrigin{});
  QVERIFY(!createOrderDetailList(*order, nullptr, 1, store.ctx()));
  QVERIFY(!order->checkInTime);
  createOrderDetailList(*order, menuItemOf({.id = 1, .price = 1.0}), 4, store.ctx());
  QCOMPARE(*order->checkInTime, std::string("2026-03-04 12:00:00.000"));
  QVERIFY(!order->toGoTime);
  store.now = store.now.addSecs(60);
  auto line = createOrderDetailList(*order, menuItemOf({.id = 2, .price = 1.0, .pickUp = true}), 4,
                                    store.ctx());
  QCOMPARE(*order->checkInTime, std::string("2026-03-04 12:00:00.000"));
  QCOMPARE(*order->toGoTime, std::string("2026-03-05 12:01:00.000"));
  store.now = store.now.addSecs(60);
  createOrderDetailList(*order, menuItemOf({.id = 3, .price = 1.0, .pickUp = true}), 4,
                        store.ctx());
  QCOMPARE(*order->toGoTime, std::string("2026-03-05 12:01:00.000"));
  QCOMPARE(order->detailsList->size(), std::size_t(3));
  QCOMPARE(*line->orderTypeID, 5);
  QCOMPARE(*line->menuGroupId, 4);
  QCOMPARE(*line->orderID, *order->id);
  QCOMPARE(*line->name, std::string("Item"));
}

// The order total of a tax-inclusive store leaves the tax out from its first line on.
void OrderPricingTest::firstLineOfInclusiveStore() {
  TestStore store;
  store.taxes = {storeTax(1, 8.25, true)};
  auto order = OrderEntity::origin(3, OrderOrigin{});
  QVERIFY(!order->taxInclusive);
  createOrderDetailList(*order, menuItemOf({.price = 10.0, .taxIds = {1}}), 1, store.ctx());
  QVERIFY(order->taxInclusive);
  QCOMPARE_EXACT(*order->totalTaxAmt, 0.76);
  QCOMPARE_EXACT(*order->totalAmt, 10.0);
}

void OrderPricingTest::moneyTexts_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("fixed2");
  QTest::addColumn<QString>("shortest");
  QTest::newRow("whole") << 2.0 << "2.00"
                         << "2.0";
  QTest::newRow("half") << 1.5 << "1.50"
                        << "1.5";
  QTest::newRow("zero") << 0.0 << "0.00"
                        << "0.0";
  QTest::newRow("exact half up") << 0.125 << "0.13"
                                 << "0.125";
  QTest::newRow("negative half") << -0.125 << "-0.13"
                                 << "-0.125";
  QTest::newRow("below half") << 1.005 << "1.00"
                              << "1.005";
  QTest::newRow("2.675 stored below") << 2.675 << "2.67"
                                      << "2.675";
  QTest::newRow("carry") << 9.999 << "10.00"
                         << "9.999";
  QTest::newRow("large") << 123456789.0 << "123456789.00"
                         << "123456789.0";
  QTest::newRow("sum of tenths") << (0.1 + 0.2) << "0.30"
                                 << "0.30000000000000004";
}

void OrderPricingTest::moneyTexts() {
  QFETCH(double, value);
  QFETCH(QString, fixed2);
  QFETCH(QString, shortest);
  QCOMPARE(QString::fromStdString(fixed2Text(value)), fixed2);
  QCOMPARE(QString::fromStdString(shortestText(value)), shortest);
  QCOMPARE(QString::fromStdString(moneyText(value)), "$" + fixed2);
  QCOMPARE_EXACT(roundFixed2(value), fixed2.toDouble());
}

// The quick two-decimal rounding agrees with the exact expansion on amounts of every size.
void OrderPricingTest::fixed2AgreesWithExactExpansion() {
  std::mt19937_64 random(42);
  std::uniform_int_distribution<std::int64_t> cents(-100000000, 100000000);
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t c = cents(random);
    // halves of a cent, their neighbours, and amounts past the quick range
    for (double value : {double(c) / 1000.0, (double(c) + 0.5) / 100.0,
                         std::nextafter((double(c) + 0.5) / 100.0, 0.0), double(c) * 1.37}) {
      char buffer[400];
      std::snprintf(buffer, sizeof buffer, "%.60f", std::fabs(value));
      // reference: decide on the third decimal of the exact digits
      std::string digits(buffer);
      const auto point = digits.find('.');
      const bool up = digits[point + 3] >= '5';
      long double whole = std::strtold(digits.substr(0, point + 3).c_str(), nullptr);
      if (up) whole += 0.01L;
      char expected[400];
      std::snprintf(expected, sizeof expected, "%s%.2Lf", value < 0 ? "-" : "", whole);
      QCOMPARE(QString::fromStdString(fixed2Text(value)), QString::fromLatin1(expected));
      QCOMPARE_EXACT(roundFixed2(value), std::strtod(expected, nullptr));
    }
  }
}

namespace {

// A mixed order drawn from the seed: ordinary and buy-and-get promotions, variant prices,
// modifiers, combo lines, line discounts, price overrides, removed and empty lines.
std::shared_ptr<OrderEntity> drawnOrder(const TestStore& store, unsigned seed) {
  std::mt19937 draw(seed);
  const auto pick = [&](int n) { return int(draw() % unsigned(n)); };
  std::vector<std::shared_ptr<LeftmanuDatamanuItems>> items;
  for (int i = 0; i < 8; ++i) {
    std::vector<std::int64_t> promotions;
    for (std::int64_t id : {1, 2, 3, 30, 31})
      if (pick(3) == 0) promotions.push_back(id);
    items.push_back(menuItemOf(
        {.id = 100 + i,
         .price = 1.25 + 0.75 * i,
         .taxIds = i % 3 ? std::vector<std::int64_t>{1, 2} : std::vector<std::int64_t>{2},
         .promotionIds = promotions,
         .priceList = Json::array({{{"variantIds", "7"}, {"price", 4.5 + i}}})}));
  }
  auto order = OrderEntity::origin(pick(2) ? 3 : 4, OrderOrigin{});
  order->taxInclusive = pick(4) == 0;
  const auto ctx = store.ctx();
  for (int n = 0, lines = 5 + pick(40); n < lines; ++n) {
    auto line = createOrderDetailList(*order, items[std::size_t(pick(8))], 1, ctx);
    line->qty = pick(5) == 0 ? 0 : 1 + pick(4);
    if (pick(6) == 0) line->status = 3 + pick(2);
    if (pick(3) == 0) {
      auto variant = std::make_shared<OrderDetailsListVariantList>();
      variant->variantID = 7;
      line->variantList->push_back(variant);
    }
    for (int m = pick(3); m > 0; --m) line->modifierList->push_back(modifierEntry(0.35 * m));
    if (pick(4) == 0) line->comboDetailsList->push_back(comboEntry(2.2));
    if (pick(5) == 0) line->priceOverride = 3;
    if (pick(5) == 0) {
      auto discount = std::make_shared<OrderDetailsListDiscountList>();
      discount->amt = 0.5;
      if (!line->discountList) line->discountList.emplace();
      line->discountList->push_back(discount);
    }
  }
  return order;
}

}  // namespace

// The order's pricing visits each line twice; it must come out as pricing every line, refreshing
// and sharing out the promotions, then pricing every line again.
void OrderPricingTest::onePassAgreesWithStepByStep() {
  TestStore store;
  store.taxes = {storeTax(1, 8.25), storeTax(2, 1.5)};
  store.promotions = {
      storePromotion({.id = 1, .type = 2, .pValue = 10.0}),
      storePromotion({.id = 2, .type = 2, .pValue = 0.75, .isDollar = true}),
      storePromotion({.id = 3, .type = 1, .pValue = 2.0}),
      storePromotion({.id = 30, .type = 3, .pValue = 100.0, .buyAmt = 2, .getAmt = 1}),
      storePromotion({.id = 31, .type = 3, .pValue = 50.0, .buyAmt = 1, .getAmt = 1})};
  const auto ctx = store.ctx();
  for (unsigned seed = 1; seed <= 200; ++seed) {
    const auto order = drawnOrder(store, seed), reference = drawnOrder(store, seed);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass starts from priced lines
      calculateTotals(*order, ctx);
      const auto lines = reference->getNonDeletedDetails();
      for (const auto& line : lines) calculateTotals(*line, ctx);
      _updatePromotion(*reference, lines, ctx);
    }
    const auto& got = *order->detailsList;
    const auto& want = *reference->detailsList;
    QCOMPARE(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const QByteArray where = QByteArray("seed ") + QByteArray::number(seed) + " line " +
                               QByteArray::number(qulonglong(i));
      const OrderDetailsList &a = *got[i], &b = *want[i];
      QVERIFY2(a.subtotalAmt == b.subtotalAmt && a.totalDiscountAmt == b.totalDiscountAmt &&
                   a.taxAmt == b.taxAmt && a.totalAmt == b.totalAmt && a.price == b.price,
               where);
      QVERIFY2(a.promotionList->size() == b.promotionList->size(), where);
      for (std::size_t k = 0; k < a.promotionList->size(); ++k) {
        const auto &pa = *(*a.promotionList)[k], &pb = *(*b.promotionList)[k];
        QVERIFY2(pa.promotionID == pb.promotionID && pa.amt == pb.amt &&
                     pa.description == pb.description,
                 where);
      }
      for (std::size_t k = 0; k < a.taxList->size(); ++k)
        QVERIFY2((*a.taxList)[k]->amt == (*b.taxList)[k]->amt, where);
    }
    const auto& referenceTaxes = _getOrderTaxList(*reference);
    QCOMPARE(order->taxList->size(), referenceTaxes.size());
    for (std::size_t k = 0; k < referenceTaxes.size(); ++k)
      QCOMPARE_EXACT(*(*order->taxList)[k]->amt, *referenceTaxes[k]->amt);
  }
}

QTEST_GUILESS_MAIN(OrderPricingTest)
#include "order_pricing_test.moc"
