#include "model/order_pricing.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>
#include <unordered_map>

#include "foundation/math_helper.h"
#include "generated/json/base/json.h"
#include "model/left_menu_catalogue.h"
#include "model/order_promotions.h"

namespace orders {

namespace {

// Whether the tax's exclusion list names the order type.
bool excludes(const LeftmanuDataTaxes& tax, std::optional<std::int64_t> orderTypeID) {
  if (!tax.excludedOrderTypes || !orderTypeID) return false;
  for (const rec::Any& box : *tax.excludedOrderTypes) {
    const Json& entry = *box;
    if (!entry.is_object()) continue;
    const auto it = entry.find("orderTypeId");
    if (it == entry.end() || !it->is_number()) continue;
    if (it->is_number_integer() ? it->get<std::int64_t>() == *orderTypeID
                                : it->get<double>() == double(*orderTypeID))
      return true;
  }
  return false;
}

// The store taxes that a menu item's tax links give a line of the order type, in link order.
template <class Entry, class Fill>
void chooseTaxes(const LeftmanuDatamanuItems& item, std::optional<std::int64_t> orderTypeID,
                 const PricingContext& ctx, std::vector<std::shared_ptr<Entry>>& out, Fill fill) {
  out.clear();
  if (!item.taxes) return;
  for (const auto& link : *item.taxes) {
    if (!link || !link->taxId) continue;
    const auto tax = ctx.tax(*link->taxId);
    if (!tax) continue;  // a link to no store tax gives nothing
    if (excludes(*tax, orderTypeID)) continue;
    if (!tax->isEnabled.value_or(false)) continue;
    auto entry = std::make_shared<Entry>();
    fill(*entry);
    entry->taxID = link->taxId;
    entry->name = tax->name;
    entry->taxRate = tax->rate;
    out.push_back(std::move(entry));
  }
}

double taxAmount(double rate, double base, const PricingContext& ctx) {
  const double r = rate / 100;
  const double amount = ctx.inclusive ? base - base / (1 + r) : base * r;
  return MathHelper::roundDouble(amount, 3);
}

// Whether the text "12,15" lists exactly the line's variant ids, in order; a part that is not a
// whole number matches nothing.
bool sameVariantIds(std::string_view text,
                    const std::vector<std::shared_ptr<OrderDetailsListVariantList>>& variants) {
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) return false;
    if (at == variants.size()) return false;
    const auto& variant = variants[at++];
    if (!variant || variant->variantID != id) return false;
    if (comma == std::string_view::npos) return at == variants.size();
    text.remove_prefix(comma + 1);
  }
}

// The price of the first price-list entry whose variant ids are the line's, in order.
const LeftmanuDatamanuItemsPriceList* matchingPrice(const LeftmanuDatamanuItems& item,
                                                    const OrderDetailsList& line) {
  if (!item.priceList || !line.variantList || line.variantList->empty()) return nullptr;
  for (const auto& entry : *item.priceList) {
    if (!entry || !entry->variantIds || entry->variantIds->empty()) continue;
    if (sameVariantIds(*entry->variantIds, *line.variantList)) return entry.get();
  }
  return nullptr;
}

}  // namespace

void _initTaxes(OrderDetailsList& line, const PricingContext& ctx) {
  if (!line.menuItem) return;
  chooseTaxes(*line.menuItem, line.orderTypeID, ctx, rec::ensure(line.taxList),
              [&](OrderDetailsListTaxList& tax) { tax.orderDetailsID = line.id; });
}

void _initTaxes(OrderDetailsListComboDetailList& combo, std::optional<std::int64_t> orderTypeID,
                const PricingContext& ctx) {
  if (!combo.menuItem) return;
  chooseTaxes(*combo.menuItem, orderTypeID, ctx, rec::ensure(combo.taxList),
              [&](ComboDetailListTaxList& tax) { tax.detailsID = combo.id; });
}

void _initPromotions(OrderDetailsList& line, const PricingContext& ctx) {
  if (!line.menuItem || !line.menuItem->promotionList) return;
  auto& links = *line.menuItem->promotionList;
  for (const auto& link : links)
    if (link) link->promotion = link->promotionID ? ctx.promotion(*link->promotionID) : nullptr;
  auto& entries = rec::ensure(line.promotionList);
  for (const auto& link : links) {
    if (!link || !link->promotion) continue;  // a link to no store promotion gives nothing
    if (link->promotion->type == 3 || !link->promotion->isActive(ctx.now)) continue;
    entries.push_back(std::make_shared<OrderDetailsListPromotionList>(
        OrderDetailsListPromotionList::Args{line.id, link->promotionID}, ctx.promotions));
  }
}

void calculateAmount(OrderDetailsListTaxList& tax, double base, const PricingContext& ctx) {
  tax.amt = taxAmount(tax.taxRate.value_or(0.0), base, ctx);
}

void calculateAmount(ComboDetailListTaxList& tax, double base, const PricingContext& ctx) {
  tax.amt = taxAmount(tax.taxRate.value_or(0.0), base, ctx);
}

void takeListPrice(OrderDetailsList& line) {
  if (!line.menuItem) return;
  if (const auto* entry = matchingPrice(*line.menuItem, line)) line.price = entry->price;
}

namespace {

// The line's amount before discounts and taxes: its price (or price override) with the
// modifiers and combo lines, all by its quantity. Takes the list price first.
double lineSubtotal(OrderDetailsList& line) {
  const LeftmanuDatamanuItems& item = *line.menuItem;
  const double factor = item.useScale.value_or(false) ? double(line.weight.value_or(0)) : 1.0;
  const double qty = double(line.qty.value_or(0));

  takeListPrice(line);
  double base = line.price.value_or(0.0) * factor * qty;
  if (line.priceOverride) base = double(*line.priceOverride) * qty;

  double subtotal = base;
  if (line.modifierList)
    for (const auto& m : *line.modifierList)
      if (m) subtotal += m->totalAmt.value_or(0.0) * qty;
  if (line.comboDetailsList)
    for (const auto& c : *line.comboDetailsList)
      if (c) subtotal += c->subtotalAmt.value_or(0.0) * qty;
  return subtotal;
}

// The sum of the line's promotion amounts, in list order.
double promotionDiscounts(const OrderDetailsList& line) {
  double sum = 0.0;
  if (line.promotionList)
    for (const auto& p : *line.promotionList)
      if (p) sum += p->amt.value_or(0.0);
  return sum;
}

// The rest of the line's pricing on its subtotal and promotion amounts: discounts, taxes, total.
void finishTotals(OrderDetailsList& line, double subtotal, double promotions,
                  const PricingContext& ctx) {
  double discounts = promotions;
  if (line.discountList)
    for (const auto& d : *line.discountList)
      if (d) discounts += d->amt.value_or(0.0);

  line.totalDiscountAmt = MathHelper::roundDouble(std::min(subtotal, discounts), 2);
  line.subtotalAmt = subtotal;
  double taxAmt = 0.0;
  if (line.taxList)
    for (const auto& tax : *line.taxList) {
      if (!tax) continue;
      calculateAmount(*tax, subtotal - *line.totalDiscountAmt, ctx);
      taxAmt += *tax->amt;
    }
  line.taxAmt = taxAmt;
  line.totalAmt = taxAmt + subtotal - *line.totalDiscountAmt;
}

}  // namespace

void calculateTotals(OrderDetailsList& line, const PricingContext& ctx) {
  if (!line.menuItem) return;
  finishTotals(line, lineSubtotal(line), promotionDiscounts(line), ctx);
}

void calculateTotals(OrderDetailsListComboDetailList& combo, const PricingContext& ctx) {
  if (!combo.menuItem) return;
  const double qty = double(combo.qty.value_or(0));
  double x = combo.priceOverride.value_or(combo.price.value_or(0.0)) * qty;
  if (combo.modifierList)
    for (const auto& m : *combo.modifierList)
      if (m) x += m->totalAmt.value_or(0.0) * qty;
  combo.subtotalAmt = x;
  double taxAmt = 0.0;
  if (combo.taxList)
    for (const auto& tax : *combo.taxList) {
      if (!tax) continue;
      calculateAmount(*tax, x, ctx);
      taxAmt += *tax->amt;
    }
  combo.taxAmt = taxAmt;
  combo.totalAmt = taxAmt + x;
}

namespace {

// The order's pricing walks its lines in order and follows pointers from each line to its lists
// and their records. Once an order's records outgrow the core's cache, that walk would go at the
// speed of memory; so each pass asks early for what it is going to read: the line records eight
// lines ahead, their list buffers four ahead and the records in those lists two ahead.
constexpr std::size_t recordsAhead = 8, buffersAhead = 4, listRecordsAhead = 2;

template <class T>
void prefetchBuffer(const rec::List<T>& list) {
  if (list && !list->empty()) __builtin_prefetch(list->data());
}

template <class T, class... Fields>
void prefetchEach(const rec::List<T>& list, Fields T::*... fields) {
  if (!list) return;
  for (const auto& record : *list)
    if (record) (__builtin_prefetch(&(*record.*fields)), ...);
}

// Ahead of the first pass: list price, subtotal and promotion refresh.
void prefetchForSubtotal(std::span<const std::shared_ptr<OrderDetailsList>> lines, std::size_t i) {
  if (i + recordsAhead < lines.size()) {
    const OrderDetailsList& line = *lines[i + recordsAhead];
    __builtin_prefetch(&line.price);
    __builtin_prefetch(&line.variantList);
    __builtin_prefetch(&line.comboDetailsList);
    __builtin_prefetch(&line.menuItem);
  }
  if (i + buffersAhead < lines.size()) {
    const OrderDetailsList& line = *lines[i + buffersAhead];
    prefetchBuffer(line.variantList);
    prefetchBuffer(line.modifierList);
    prefetchBuffer(line.comboDetailsList);
    prefetchBuffer(line.promotionList);
  }
  if (i + listRecordsAhead < lines.size()) {
    const OrderDetailsList& line = *lines[i + listRecordsAhead];
    prefetchEach(line.variantList, &OrderDetailsListVariantList::variantID);
    prefetchEach(line.modifierList, &OrderDetailsListModifierList::totalAmt);
    prefetchEach(line.comboDetailsList, &OrderDetailsListComboDetailList::subtotalAmt);
    prefetchEach(line.promotionList, &OrderDetailsListPromotionList::promotionID,
                 &OrderDetailsListPromotionList::amt);
  }
}

// Ahead of the second pass: discounts, taxes, totals and the order's sums.
void prefetchForTotals(std::span<const std::shared_ptr<OrderDetailsList>> lines, std::size_t i) {
  if (i + recordsAhead < lines.size()) {
    const OrderDetailsList& line = *lines[i + recordsAhead];
    __builtin_prefetch(&line.itemCost);
    __builtin_prefetch(&line.subtotalAmt);
    __builtin_prefetch(&line.totalDiscountAmt);
    __builtin_prefetch(&line.taxList);
  }
  if (i + buffersAhead < lines.size()) prefetchBuffer(lines[i + buffersAhead]->taxList);
  if (i + listRecordsAhead < lines.size())
    prefetchEach(lines[i + listRecordsAhead]->taxList, &OrderDetailsListTaxList::taxRate,
                 &OrderDetailsListTaxList::amt);
}

// The order's tax list built line by line: one entry per tax id (absent ids share one too), in
// the order of first appearance, amounts summed unrounded.
class OrderTaxes {
 public:
  explicit OrderTaxes(OrderEntity& order) : order_(order), taxes_(rec::ensure(order.taxList)) {
    taxes_.clear();
  }

  void add(const OrderDetailsList& line) {
    if (!line.taxList) return;
    for (const auto& tax : *line.taxList) {
      if (!tax) continue;
      std::optional<std::size_t> at;
      if (tax->taxID) {
        if (const auto it = byId_.find(*tax->taxID); it != byId_.end()) at = it->second;
      } else {
        at = absentId_;
      }
      if (at) {
        auto& entry = *taxes_[*at];
        entry.amt = entry.amt.value_or(0.0) + tax->amt.value_or(0.0);
        continue;
      }
      auto entry = std::make_shared<OrderTaxList>();
      entry->orderID = order_.id;
      entry->taxID = tax->taxID;
      entry->name = tax->name;
      entry->taxRate = tax->taxRate;
      entry->amt = tax->amt;
      if (tax->taxID)
        byId_.emplace(*tax->taxID, taxes_.size());
      else
        absentId_ = taxes_.size();
      taxes_.push_back(std::move(entry));
    }
  }

  std::vector<std::shared_ptr<OrderTaxList>>& list() { return taxes_; }

 private:
  OrderEntity& order_;
  std::vector<std::shared_ptr<OrderTaxList>>& taxes_;
  std::unordered_map<std::int64_t, std::size_t> byId_;
  std::optional<std::size_t> absentId_;
};

}  // namespace

std::vector<std::shared_ptr<OrderTaxList>>& _getOrderTaxList(OrderEntity& order) {
  OrderTaxes taxes(order);
  for (const auto& line : order.getNonDeletedDetails()) taxes.add(*line);
  return taxes.list();
}

void calculateTotals(OrderEntity& order, const PricingContext& ctx) {
  order.totalCost = 0.0;
  OrderTaxes taxes(order);  // starts the tax list empty

  const auto lines = order.getNonDeletedDetails();
  // The promotion steps read of a line only its unit price and quantity, and change only its
  // promotion entries, the share-out by adding one at the end. So each line takes its list price,
  // has its subtotal summed, its promotions refreshed and their amounts summed in one visit; after
  // the share-out each line gets its discounts (the share-out's entry added last, as the sum in
  // list order would), taxes and total, with the order's sums and tax list in the same pass. The
  // outcome is that of pricing every line before, during and after the promotion steps, with each
  // line's records visited twice.
  PromotionRefresh promotions(ctx, lines.size());
  struct Visit {
    double subtotal = 0.0;
    double promotions = 0.0;
  };
  std::vector<Visit> visits(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    prefetchForSubtotal(lines, i);
    OrderDetailsList& line = *lines[i];
    if (line.menuItem) visits[i].subtotal = lineSubtotal(line);
    promotions.refresh(line);
    visits[i].promotions = promotionDiscounts(line);
  }
  promotions.shareOut(lines);

  double a = 0.0, b = 0.0, cost = 0.0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    prefetchForTotals(lines, i);
    OrderDetailsList& line = *lines[i];
    if (line.menuItem) {
      double promotionSum = visits[i].promotions;
      if (const auto* given = promotions.givenEntry(i)) promotionSum += given->amt.value_or(0.0);
      finishTotals(line, visits[i].subtotal, promotionSum, ctx);
    }
    a += line.subtotalAmt.value_or(0.0) - line.totalDiscountAmt.value_or(0.0);
    b += line.totalDiscountAmt.value_or(0.0);
    cost += line.itemCost.value_or(0.0);
    taxes.add(line);
  }
  order.totalCost = cost;

  double d = 0.0;
  if (order.discountList)
    for (const auto& discount : *order.discountList) {
      if (!discount) continue;
      if (!discount->isAmtDiscount.value_or(false))
        discount->amt = double(discount->rate.value_or(0)) * a;
      d += discount->amt.value_or(0.0);
    }

  order.orderDiscountAmt = std::min(d, a);
  order.subtotalAmt = MathHelper::roundDouble(a, 2);
  order.totalDiscountAmt = b + *order.orderDiscountAmt;

  double taxSum = 0.0;
  for (const auto& tax : taxes.list()) taxSum += tax->amt.value_or(0.0);
  order.totalTaxAmt = MathHelper::roundDouble(taxSum, 2);

  order.totalAmt = (*order.subtotalAmt - *order.orderDiscountAmt) +
                   (order.taxInclusive ? 0.0 : *order.totalTaxAmt) +
                   order.serviceChargeAmt.value_or(0.0) + order.tipsAmt.value_or(0.0);
}

}  // namespace orders
