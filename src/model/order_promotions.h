#pragma once

// Promotions on order lines: the amount of each entry, the drop of a line's smallest ordinary
// promotion, and the sharing out of buy-and-get promotions over the order. Runs inside the
// order's pricing.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/order_entity.h"
#include "model/pricing_context.h"

namespace orders {

// Sets the entry's amt and description from its promotion. Type 1 set price, 2 amount or percent
// off, 3 buy-and-get (only with canUpdateBogo); any other type gives 0. The amount is rounded to
// 4 decimals, then to 2 as text; description is "-$" and the shortest text of amt.
void updatePromotion(OrderDetailsListPromotionList& entry, double base, std::int64_t qty,
                     bool canUpdateBogo = false);

// The line holds an entry without promotion or of a buy-and-get promotion.
bool _isPartBogo(const OrderDetailsList& line);

// The store's buy-and-get promotions in force, in store order.
std::vector<std::shared_ptr<LeftmanuDataPromotions>> _getBOGO(const PricingContext& ctx);

// Refreshes the promotions of the lines that count and shares out the buy-and-get promotions
// (the dearest units are paid, the cheapest given); every line ends priced.
void _updatePromotion(OrderEntity& order, std::span<const std::shared_ptr<OrderDetailsList>> lines,
                      const PricingContext& ctx);

// _updatePromotion in its two steps, without pricing the lines: the order's pricing prices each
// line once afterwards. The entries of the buy-and-get promotions in force are taken off at the
// refresh, and a line given the same promotion again gets its entry back (same id) rather than a
// new one.
class PromotionRefresh {
 public:
  PromotionRefresh(const PricingContext& ctx, std::size_t lines);
  // Takes the line's entries of the buy-and-get promotions off and recomputes the others from
  // price × qty, then drops the smallest ordinary entry when there are two or more. Called
  // once for each line, in the order of the lines later given to shareOut.
  void refresh(OrderDetailsList& line);
  // Shares the buy-and-get promotions out over the refreshed lines.
  void shareOut(std::span<const std::shared_ptr<OrderDetailsList>> lines);
  // The entry the share-out put last on the line at that position, if any (at most one).
  const OrderDetailsListPromotionList* givenEntry(std::size_t index) const {
    return index < given_.size() ? given_[index] : nullptr;
  }

 private:
  std::shared_ptr<OrderDetailsListPromotionList> entryFor(std::size_t index,
                                                          const OrderDetailsList& line,
                                                          const LeftmanuDataPromotions& p);

  // What the share-out reads of a refreshed line, kept together so that it does not walk the
  // lines' records again for each promotion.
  struct LineFacts {
    OrderDetailsList* line;
    double price;
    std::int64_t qty;
    bool partBogo;
  };

  const PricingContext& ctx_;
  std::vector<std::shared_ptr<LeftmanuDataPromotions>> bogo_;  // those with an id
  std::vector<std::int64_t> ids_;                              // their ids
  std::vector<LineFacts> facts_;
  // By line position, then by promotion in bogo_: the line's menu item links the promotion.
  std::vector<char> links_;
  std::vector<const OrderDetailsListPromotionList*> given_;  // by line position
  // By line position: the entry of a buy-and-get promotion in force that the refresh took off.
  std::vector<std::shared_ptr<OrderDetailsListPromotionList>> previous_;
};

}  // namespace orders
