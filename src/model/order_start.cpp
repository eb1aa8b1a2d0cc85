#include "model/order_start.h"

#include "foundation/local_time.h"
#include "model/left_menu_catalogue.h"
#include "model/order_pricing.h"

namespace orders {

std::shared_ptr<OrderDetailsList> newOrderLine(const OrderEntity& order,
                                               std::shared_ptr<LeftmanuDatamanuItems> menuItem,
                                               rec::Int menuGroupId, const PricingContext& ctx) {
  auto line = OrderDetailsList::origin(order.id, order.orderTypeID, std::move(menuItem),
                                       menuGroupId, order.companyID);
  _initTaxes(*line, ctx);
  _initPromotions(*line, ctx);
  line->_maskAsNew();
  calculateTotals(*line, ctx);
  return line;
}

std::shared_ptr<OrderDetailsList> createOrderDetailList(
    OrderEntity& order, std::shared_ptr<LeftmanuDatamanuItems> menuItem, rec::Int menuGroupId,
    const PricingContext& ctx) {
  if (!menuItem) return nullptr;
  if (rec::ensure(order.detailsList).empty()) order.checkInTime = localTimeText(ctx.now);
  if (menuItem->isUsingPickUpDate.value_or(false) && !order.toGoTime)
    order.toGoTime = localTimeText(ctx.now.addSecs(24 * 60 * 60));
  auto line = newOrderLine(order, std::move(menuItem), menuGroupId, ctx);
  order.detailsList->push_back(line);
  order.taxInclusive = anyInclusiveTax(ctx.taxes);
  calculateTotals(order, ctx);
  return line;
}

std::shared_ptr<OrderDetailsListComboDetailList> newComboLine(
    const OrderDetailsListComboDetailList::Args& args, rec::Int lineOrderTypeID,
    const PricingContext& ctx) {
  OrderDetailsListComboDetailList::Args added = args;
  added.addedAt = ctx.now;
  auto combo = std::make_shared<OrderDetailsListComboDetailList>(added);
  _initTaxes(*combo, lineOrderTypeID, ctx);
  return combo;
}

}  // namespace orders
