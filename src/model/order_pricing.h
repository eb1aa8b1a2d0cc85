#pragma once

// Pricing of order lines, combo lines and the order. Everything is recomputed from the stored
// prices and quantities; the results are fields of the records. Rounding points (half away from
// zero): a tax entry's amt to 3 decimals, a line's totalDiscountAmt to 2, the order's subtotalAmt
// and totalTaxAmt to 2; promotion amounts see order_promotions.h. Nothing else is rounded.

#include <vector>

#include "model/order_entity.h"
#include "model/pricing_context.h"

namespace orders {

// Chooses a new line's taxes from its menu item's tax links: the enabled store taxes that do not
// exclude the line's order type. A link naming no store tax is skipped. Run once per line.
void _initTaxes(OrderDetailsList& line, const PricingContext& ctx);
// The same for a combo line; orderTypeID is that of the order line it is chosen for.
void _initTaxes(OrderDetailsListComboDetailList& combo, std::optional<std::int64_t> orderTypeID,
                const PricingContext& ctx);

// Links the menu item's promotion links to the store promotions and gives the new line an entry
// for each linked promotion in force that is not a buy-and-get. Run once per line, after taxes.
void _initPromotions(OrderDetailsList& line, const PricingContext& ctx);

// Sets the tax entry's amt from the base: the tax contained in it (inclusive store) or added to it.
void calculateAmount(OrderDetailsListTaxList& tax, double base, const PricingContext& ctx);
void calculateAmount(ComboDetailListTaxList& tax, double base, const PricingContext& ctx);

// Takes the unit price of the first price-list entry whose variant ids are the line's, in order;
// once taken it stays. Part of pricing a line.
void takeListPrice(OrderDetailsList& line);

// Prices one line: unit price from the price list by variants, modifiers and combo lines per
// unit, discounts capped at the subtotal, taxes on what remains. A line without menu item is left.
void calculateTotals(OrderDetailsList& line, const PricingContext& ctx);
// Prices one combo line; it has no discount.
void calculateTotals(OrderDetailsListComboDetailList& combo, const PricingContext& ctx);
// Prices every line that counts, refreshes promotions, then the order's totals and tax list.
void calculateTotals(OrderEntity& order, const PricingContext& ctx);

// Rebuilds the order's tax list from the lines that count (one entry per tax id, amounts summed)
// and returns it.
std::vector<std::shared_ptr<OrderTaxList>>& _getOrderTaxList(OrderEntity& order);

}  // namespace orders
