#pragma once

// Starting the lines of an order: a line from a tapped menu item and a combo line from a chosen
// combo item, each with its taxes, promotions and first pricing. The order itself is
// OrderEntity::origin.

#include <memory>

#include "model/order_entity.h"
#include "model/pricing_context.h"

namespace orders {

// A line made from the menu item (OrderDetailsList::origin) for the order's company, with its
// taxes and promotion entries chosen, status 0, and priced.
std::shared_ptr<OrderDetailsList> newOrderLine(const OrderEntity& order,
                                               std::shared_ptr<LeftmanuDatamanuItems> menuItem,
                                               rec::Int menuGroupId, const PricingContext& ctx);

// Appends a new line for the menu item to the order and prices the order; nullptr without an
// item. The first line stamps checkInTime, the first pick-up item toGoTime (a day later). The
// order's taxInclusive is refreshed from the store taxes before the order is priced, so the
// order total of a tax-inclusive store leaves the tax out from the first line on.
std::shared_ptr<OrderDetailsList> createOrderDetailList(
    OrderEntity& order, std::shared_ptr<LeftmanuDatamanuItems> menuItem, rec::Int menuGroupId,
    const PricingContext& ctx);

// A combo line added at the context's moment, with its taxes chosen for the order type of the line
// it belongs to.
std::shared_ptr<OrderDetailsListComboDetailList> newComboLine(
    const OrderDetailsListComboDetailList::Args& args, rec::Int lineOrderTypeID,
    const PricingContext& ctx);

}  // namespace orders
