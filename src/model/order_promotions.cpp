#include "model/order_promotions.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/math_helper.h"
#include "model/left_menu_catalogue.h"
#include "model/money_text.h"
#include "model/order_pricing.h"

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
  entry.amt = roundFixed2(d);
  entry.description = "-$" + shortestText(*entry.amt);
}

namespace {

// Removes the entries of the promotion ids and recomputes the others from price × qty, without
// pricing the line.
void refreshEntries(OrderDetailsList& line, std::span<const std::int64_t> promotionIds) {
  if (!line.promotionList) return;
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

// Drops the first of the smallest ordinary entries when there are two or more.
void dropSmallest(OrderDetailsList& line) {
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
}

}  // namespace

bool _isPartBogo(const OrderDetailsList& line) {
  if (!line.promotionList) return false;
  for (const auto& entry : *line.promotionList)
    if (entry && (!entry->promotion || entry->promotion->type == 3)) return true;
  return false;
}

std::vector<std::shared_ptr<LeftmanuDataPromotions>> _getBOGO(const PricingContext& ctx) {
  std::vector<std::shared_ptr<LeftmanuDataPromotions>> bogo;
  for (const auto& p : ctx.promotions)
    if (p && p->type == 3 && p->isActive(ctx.now)) bogo.push_back(p);
  return bogo;
}

PromotionRefresh::PromotionRefresh(const PricingContext& ctx, std::size_t lines)
    : ctx_(ctx), bogo_(_getBOGO(ctx)) {
  std::erase_if(bogo_, [](const auto& p) { return !p->id; });
  ids_.reserve(bogo_.size());
  for (const auto& p : bogo_) ids_.push_back(*p->id);
  if (ids_.empty()) return;
  previous_.reserve(lines);
  facts_.reserve(lines);
  links_.reserve(lines * ids_.size());
}

void PromotionRefresh::refresh(OrderDetailsList& line) {
  if (!ids_.empty()) {
    std::shared_ptr<OrderDetailsListPromotionList> taken;
    if (line.promotionList)
      for (const auto& entry : *line.promotionList)
        if (entry && entry->promotionID &&
            std::find(ids_.begin(), ids_.end(), *entry->promotionID) != ids_.end()) {
          taken = entry;
          break;
        }
    previous_.push_back(std::move(taken));
  }
  refreshEntries(line, ids_);
  dropSmallest(line);
  if (ids_.empty()) return;
  facts_.push_back({&line, line.price.value_or(0.0), line.qty.value_or(0), _isPartBogo(line)});
  for (const std::int64_t id : ids_)
    links_.push_back(line.menuItem && line.menuItem->canApplyPromotion(id));
}

std::shared_ptr<OrderDetailsListPromotionList> PromotionRefresh::entryFor(
    std::size_t index, const OrderDetailsList& line, const LeftmanuDataPromotions& p) {
  if (index < previous_.size() && previous_[index] && previous_[index]->promotionID == p.id) {
    auto kept = std::move(previous_[index]);
    kept->promotion = ctx_.promotion(*p.id);
    return kept;
  }
  return std::make_shared<OrderDetailsListPromotionList>(
      OrderDetailsListPromotionList::Args{line.id, p.id}, ctx_.promotions);
}

void PromotionRefresh::shareOut(std::span<const std::shared_ptr<OrderDetailsList>> lines) {
  if (facts_.size() != lines.size()) return;  // refresh was not called for each of the lines
  struct Candidate {
    std::size_t index;
    double price;
  };
  std::vector<Candidate> e;
  e.reserve(facts_.size());
  given_.assign(facts_.size(), nullptr);
  for (std::size_t k = 0; k < ids_.size(); ++k) {
    const LeftmanuDataPromotions& p = *bogo_[k];
    e.clear();
    for (std::size_t i = 0; i < facts_.size(); ++i)
      if (links_[i * ids_.size() + k] && !facts_[i].partBogo) e.push_back({i, facts_[i].price});
    std::stable_sort(e.begin(), e.end(),
                     [](const Candidate& a, const Candidate& b) { return a.price > b.price; });

    std::int64_t total = 0;
    for (const auto& c : e) total += facts_[c.index].qty;
    const std::int64_t getAmt = p.getAmt.value_or(0), buyAmt = p.buyAmt.value_or(0);
    if (getAmt < 1 || getAmt + buyAmt < 1) continue;
    const std::int64_t sets = total / (getAmt + buyAmt);
    const std::int64_t paid = sets * buyAmt / getAmt;
    std::int64_t free = sets;
    if (sets < 1) continue;

    const auto give = [&](const Candidate& c, double base, std::int64_t qty) {
      LineFacts& facts = facts_[c.index];
      OrderDetailsList& line = *facts.line;
      auto entry = entryFor(c.index, line, p);
      updatePromotion(*entry, base, qty, true);
      given_[c.index] = entry.get();
      rec::ensure(line.promotionList).push_back(std::move(entry));
      facts.partBogo = true;  // it holds a buy-and-get entry now
    };

    std::int64_t sum = 0;
    for (std::size_t j = 0; j < e.size(); ++j) {
      const Candidate& c = e[j];
      // The lines come in price order, not in memory order: ask early for what the next give
      // touches.
      if (j + 4 < e.size()) {
        const std::size_t ahead = e[j + 4].index;
        __builtin_prefetch(&facts_[ahead].line->promotionList);
        if (ahead < previous_.size() && previous_[ahead])
          __builtin_prefetch(&previous_[ahead]->amt);
      }
      const std::int64_t qty = facts_[c.index].qty;
      sum += qty;
      if (sum <= paid) {
        give(c, 0.0, 0);
        continue;
      }
      const std::int64_t l = std::min({sum - paid, free, qty});
      if (l < 1) break;
      give(c, c.price * double(l), l);
      free -= l;
    }
  }
}

void _updatePromotion(OrderEntity& /*order*/,
                      std::span<const std::shared_ptr<OrderDetailsList>> lines,
                      const PricingContext& ctx) {
  PromotionRefresh refresh(ctx, lines.size());
  for (const auto& line : lines) refresh.refresh(*line);
  refresh.shareOut(lines);
  // Every line ends priced on its final promotions.
  for (const auto& line : lines) calculateTotals(*line, ctx);
}

}  // namespace orders
