#include "model/order_promotions.h"

#include <algorithm>
#include <cstdlib>

#include "model/left_menu_catalogue.h"
#include "model/money_text.h"
#include "model/order_pricing.h"
#include "services/math_helper.h"

namespace orders {

namespace {

bool isOrdinary(const OrderDetailsListPromotionList& entry) {
  return entry.promotion && entry.promotion->type != 3;
}

}  // namespace

void updatePromotion(OrderDetailsListPromotionList& entry, double base, std::int64_t qty,
                     bool canUpdateBogo) {
  if (!entry.promotion) return;
  const LeftmanuDataPromotions& p = *entry.promotion;
  if (!canUpdateBogo && p.type == 3) return;
  const double value = p.pValue.value_or(0.0);
  const bool dollar = p.isDollar.value_or(false);
  double d = 0.0;
  switch (p.type.value_or(0)) {
    case 1:
      d = base - value * double(qty);
      break;
    case 2:
      d = dollar ? value : base * (value / 100);
      break;
    case 3:
      d = base == 0 ? 0.0 : dollar ? value * double(qty) : value * (base / 100);
      break;
    default:
      break;
  }
  d = MathHelper::roundDouble(d, 4);
  entry.amt = std::strtod(fixed2Text(d).c_str(), nullptr);
  entry.description = "-$" + shortestText(*entry.amt);
}

void removePromotion(OrderDetailsList& line, std::span<const std::int64_t> promotionIds,
                     const PricingContext& ctx) {
  if (line.promotionList) {
    auto& entries = *line.promotionList;
    std::erase_if(entries, [&](const auto& entry) {
      return entry && entry->promotionID &&
             std::find(promotionIds.begin(), promotionIds.end(), *entry->promotionID) !=
                 promotionIds.end();
    });
    const std::int64_t qty = line.qty.value_or(0);
    for (const auto& entry : entries)
      if (entry) updatePromotion(*entry, line.price.value_or(0.0) * double(qty), qty, false);
  }
  calculateTotals(line, ctx);
}

void updatePromotion(OrderDetailsList& line, const PricingContext& ctx) {
  if (!line.promotionList) return;
  auto& entries = *line.promotionList;
  std::shared_ptr<OrderDetailsListPromotionList> smallest;
  int ordinary = 0;
  for (const auto& entry : entries) {
    if (!entry || !isOrdinary(*entry)) continue;
    ++ordinary;
    // The first of the smallest amount goes, as a stable sort would put it first.
    if (!smallest || entry->amt.value_or(0.0) < smallest->amt.value_or(0.0)) smallest = entry;
  }
  if (ordinary < 2) return;
  entries.erase(std::find(entries.begin(), entries.end(), smallest));
  calculateTotals(line, ctx);
}

bool _isPartBogo(const OrderDetailsList& line) {
  if (!line.promotionList) return false;
  for (const auto& entry : *line.promotionList)
    if (entry && (!entry->promotion || entry->promotion->type == 3)) return true;
  return false;
}

bool _canApplyPromotion(const OrderDetailsList& line, std::int64_t promotionId) {
  return line.menuItem && line.menuItem->canApplyPromotion(promotionId) && !_isPartBogo(line);
}

std::vector<std::shared_ptr<LeftmanuDataPromotions>> _getBOGO(const PricingContext& ctx) {
  std::vector<std::shared_ptr<LeftmanuDataPromotions>> bogo;
  for (const auto& p : ctx.promotions)
    if (p && p->type == 3 && p->isActive(ctx.now)) bogo.push_back(p);
  return bogo;
}

void _updatePromotion(OrderEntity& /*order*/,
                      std::span<const std::shared_ptr<OrderDetailsList>> lines,
                      const PricingContext& ctx) {
  const auto bogo = _getBOGO(ctx);
  std::vector<std::int64_t> ids;
  ids.reserve(bogo.size());
  for (const auto& p : bogo)
    if (p->id) ids.push_back(*p->id);

  for (const auto& line : lines) {
    removePromotion(*line, ids, ctx);
    updatePromotion(*line, ctx);
  }

  for (const auto& p : bogo) {
    if (!p->id) continue;
    std::vector<std::shared_ptr<OrderDetailsList>> e;
    for (const auto& line : lines)
      if (_canApplyPromotion(*line, *p->id)) e.push_back(line);
    std::stable_sort(e.begin(), e.end(), [](const auto& a, const auto& b) {
      return a->price.value_or(0.0) > b->price.value_or(0.0);
    });

    std::int64_t total = 0;
    for (const auto& line : e) total += line->qty.value_or(0);
    const std::int64_t getAmt = p->getAmt.value_or(0), buyAmt = p->buyAmt.value_or(0);
    if (getAmt < 1 || getAmt + buyAmt < 1) continue;
    const std::int64_t sets = total / (getAmt + buyAmt);
    const std::int64_t paid = sets * buyAmt / getAmt;
    std::int64_t free = sets;
    if (sets < 1) continue;

    const auto give = [&](OrderDetailsList& line, double base, std::int64_t qty) {
      if (_isPartBogo(line)) return;
      auto entry = std::make_shared<OrderDetailsListPromotionList>(
          OrderDetailsListPromotionList::Args{line.id, p->id}, ctx.promotions);
      updatePromotion(*entry, base, qty, true);
      if (!line.promotionList) line.promotionList.emplace();
      line.promotionList->push_back(std::move(entry));
      calculateTotals(line, ctx);
    };

    std::int64_t sum = 0;
    for (const auto& line : e) {
      const std::int64_t qty = line->qty.value_or(0);
      sum += qty;
      if (sum <= paid) {
        give(*line, 0.0, 0);
        continue;
      }
      const std::int64_t l = std::min({sum - paid, free, qty});
      if (l < 1) break;
      give(*line, line->price.value_or(0.0) * double(l), l);
      free -= l;
    }
  }
}

}  // namespace orders
