#include "model/order_pricing.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

#include "model/left_menu_catalogue.h"
#include "model/order_promotions.h"
#include "services/math_helper.h"

namespace orders {

namespace {

template <class T>
std::vector<std::shared_ptr<T>>& listOf(rec::List<T>& list) {
  if (!list) list.emplace();
  return *list;
}

// Whether the tax's exclusion list names the order type.
bool excludes(const LeftmanuDataTaxes& tax, std::optional<std::int64_t> orderTypeID) {
  if (!tax.excludedOrderTypes || !orderTypeID) return false;
  for (const Json& entry : *tax.excludedOrderTypes) {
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

// "12,15" as whole numbers; nothing when a part is not one.
std::optional<std::vector<std::int64_t>> variantIds(std::string_view text) {
  std::vector<std::int64_t> ids;
  while (true) {
    const std::size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
    if (part.empty() || error != std::errc() || end != part.data() + part.size())
      return std::nullopt;
    ids.push_back(id);
    if (comma == std::string_view::npos) return ids;
    text.remove_prefix(comma + 1);
  }
}

// The price of the first price-list entry whose variant ids are the line's, in order.
const LeftmanuDatamanuItemsPriceList* matchingPrice(const LeftmanuDatamanuItems& item,
                                                    const OrderDetailsList& line) {
  if (!item.priceList || !line.variantList || line.variantList->empty()) return nullptr;
  std::vector<std::optional<std::int64_t>> lineIds;
  lineIds.reserve(line.variantList->size());
  for (const auto& v : *line.variantList) lineIds.push_back(v ? v->variantID : std::nullopt);
  for (const auto& entry : *item.priceList) {
    if (!entry || !entry->variantIds || entry->variantIds->empty()) continue;
    const auto ids = variantIds(*entry->variantIds);
    if (!ids || ids->size() != lineIds.size()) continue;
    if (std::equal(ids->begin(), ids->end(), lineIds.begin(),
                   [](std::int64_t a, const std::optional<std::int64_t>& b) { return b == a; }))
      return entry.get();
  }
  return nullptr;
}

}  // namespace

void _initTaxes(OrderDetailsList& line, const PricingContext& ctx) {
  if (!line.menuItem) return;
  chooseTaxes(*line.menuItem, line.orderTypeID, ctx, listOf(line.taxList),
              [&](OrderDetailsListTaxList& tax) { tax.orderDetailsID = line.id; });
}

void _initTaxes(OrderDetailsListComboDetailList& combo, std::optional<std::int64_t> orderTypeID,
                const PricingContext& ctx) {
  if (!combo.menuItem) return;
  chooseTaxes(*combo.menuItem, orderTypeID, ctx, listOf(combo.taxList),
              [&](ComboDetailListTaxList& tax) { tax.detailsID = combo.id; });
}

void _initPromotions(OrderDetailsList& line, const PricingContext& ctx) {
  if (!line.menuItem || !line.menuItem->promotionList) return;
  auto& links = *line.menuItem->promotionList;
  for (const auto& link : links)
    if (link) link->promotion = link->promotionID ? ctx.promotion(*link->promotionID) : nullptr;
  auto& entries = listOf(line.promotionList);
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

void calculateTotals(OrderDetailsList& line, const PricingContext& ctx) {
  if (!line.menuItem) return;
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

  double discounts = 0.0;
  if (line.promotionList)
    for (const auto& p : *line.promotionList)
      if (p) discounts += p->amt.value_or(0.0);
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

// The order's tax list built line by line: one entry per tax id (absent ids share one too), in
// the order of first appearance, amounts summed unrounded.
class OrderTaxes {
 public:
  explicit OrderTaxes(OrderEntity& order) : order_(order), taxes_(listOf(order.taxList)) {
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
  // Pricing a line depends on nothing that the promotion refresh and the buy-and-get share-out
  // read but its unit price, and those steps read no amount that pricing writes. So the lines
  // take their list price, their promotions are refreshed and shared out, and then each line is
  // priced once, with the sums and the tax list in the same pass: the outcome of pricing every
  // line before, during and after the promotion steps, touching each line's records far less.
  PromotionRefresh promotions(ctx, lines.size());
  for (const auto& line : lines) {
    takeListPrice(*line);
    promotions.refresh(*line);
  }
  promotions.shareOut(lines);

  double a = 0.0, b = 0.0, cost = 0.0;
  for (const auto& line : lines) {
    calculateTotals(*line, ctx);
    a += line->subtotalAmt.value_or(0.0) - line->totalDiscountAmt.value_or(0.0);
    b += line->totalDiscountAmt.value_or(0.0);
    cost += line->itemCost.value_or(0.0);
    taxes.add(*line);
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
