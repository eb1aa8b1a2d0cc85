#include "model/order_entity.h"

#include <algorithm>

#include "foundation/ids.h"
#include "foundation/local_time.h"
#include "model/left_menu_entity.h"
#include "model/order_origin.h"
#include "model/order_status.h"

namespace {
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> emptyList() {
  return std::vector<std::shared_ptr<T>>{};
}
}  // namespace

// ---- promotion entry -----------------------------------------------------------------------

OrderDetailsListPromotionList::OrderDetailsListPromotionList()
    : OrderDetailsListPromotionList({}, {}) {}

OrderDetailsListPromotionList::OrderDetailsListPromotionList(
    const Args& args, std::span<const std::shared_ptr<LeftmanuDataPromotions>> promotions) {
  id = newId();
  orderDetailsID = args.orderDetailsID;
  promotionID = args.promotionID;
  promotion = rec::findById(promotions, promotionID);
}

// ---- combo modifier entry ------------------------------------------------------------------

ComboDetailListModifierList::ComboDetailListModifierList() : ComboDetailListModifierList(Args{}) {}

ComboDetailListModifierList::ComboDetailListModifierList(const Args& args) {
  id = newId();
  detailsID = args.detailsID;
  menuItemQty = args.menuItemQty;
  qty = args.qty;
  modifierItem = args.modifierItem;
  if (!modifierItem) return;
  // A modifier item without a price, or an entry without qty, costs nothing.
  totalAmt = modifierItem->price.value_or(0.0) * double(qty.value_or(0));
  modifierItemID = modifierItem->id;
  orderIndex = modifierItem->orderIndex;
  modifierGroupID = modifierItem->modifierGroupID;
}

// ---- combo line ----------------------------------------------------------------------------

OrderDetailsListComboDetailList::OrderDetailsListComboDetailList()
    : OrderDetailsListComboDetailList(Args{}) {}

OrderDetailsListComboDetailList::OrderDetailsListComboDetailList(const Args& args) {
  id = newId();
  orderDetailsID = args.orderDetailsID;
  comboSectionID = args.comboSectionID;
  qty = args.qty;
  price = args.price.value_or(0.0);
  menuItem = args.menuItem;
  orderIndex = args.orderIndex;
  if (menuItem) menuItemID = menuItem->id;
  if (args.addedAt.isValid()) addedTime = localTimeText(args.addedAt);
}

// ---- order line ----------------------------------------------------------------------------

std::shared_ptr<OrderDetailsList> OrderDetailsList::origin(
    rec::Text orderID, rec::Int orderTypeID, std::shared_ptr<LeftmanuDatamanuItems> menuItem,
    rec::Int menuGroupId, rec::Text companyID) {
  auto line = std::make_shared<OrderDetailsList>();
  line->id = newId();
  line->orderID = std::move(orderID);
  line->orderTypeID = orderTypeID;
  line->menuGroupId = menuGroupId;
  line->companyID = std::move(companyID);
  line->qty = 1;
  line->comment = "";
  line->addedBy = 0;
  line->taxList = emptyList<OrderDetailsListTaxList>();
  line->discountList = emptyList<OrderDetailsListDiscountList>();
  line->modifierList = emptyList<OrderDetailsListModifierList>();
  line->variantList = emptyList<OrderDetailsListVariantList>();
  line->promotionList = emptyList<OrderDetailsListPromotionList>();
  line->comboDetailsList = emptyList<OrderDetailsListComboDetailList>();
  if (menuItem) {
    if (menuItem->nameList) {
      for (const auto& entry : *menuItem->nameList) {
        if (entry && entry->languageID == 1) {
          line->name = entry->localName;
          break;
        }
      }
    }
    line->menuItemID = menuItem->id;
    line->menuCategoryId = menuItem->menuCategoryID;
    line->salesCategoryId = menuItem->salesCategoryID;
    line->isOpenItem = menuItem->isOpenItem;
    line->isUsingDesignFee = menuItem->isUsingDesignFee;
    line->price = menuItem->defaultPrice;
  }
  line->menuItem = std::move(menuItem);
  line->_maskAsNew();
  return line;
}

// ---- order ---------------------------------------------------------------------------------

std::shared_ptr<OrderEntity> OrderEntity::origin(std::int64_t orderTypeID,
                                                 const OrderOrigin& from) {
  auto order = std::make_shared<OrderEntity>();
  order->id = newId();
  order->companyID = from.companyId;
  order->branchID = from.branchId;
  order->pickupLocation = from.branchId;
  order->terminal = from.terminal;
  order->orderTypeID = orderTypeID;
  order->createdBy = 0;
  order->orderStatus = OrderStatus::open;
  order->paidAmt = 0.0;
  order->taxList = emptyList<OrderTaxList>();
  order->discountList = emptyList<OrderDiscountList>();
  order->detailsList = emptyList<OrderDetailsList>();
  return order;
}

std::vector<std::shared_ptr<OrderDetailsList>> OrderEntity::getNonDeletedDetails() const {
  std::vector<std::shared_ptr<OrderDetailsList>> lines;
  if (!detailsList) return lines;
  for (const auto& line : *detailsList) {
    if (!line || !line->qty || *line->qty <= 0) continue;
    if (line->status == 3 || line->status == 4) continue;
    lines.push_back(line);
  }
  return lines;
}
