#pragma once

// The order the kiosk builds: the order, its lines, and under them the taxes, discounts,
// modifiers, variants, promotions and combo items of each line. Fields are declared in key order;
// members outside RECORD(...) have no key and are neither read nor written.

#include <QDateTime>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "generated/json/base/record.h"

struct LeftmanuDatamanuItems;
struct LeftmanuDataModificationGroupsModifierItems;
struct LeftmanuDataVariantGroupsVariantList;
struct LeftmanuDataPromotions;
struct OrderOrigin;

// Record fields stay one per line, in key order.
// clang-format off

// The order's tax: one entry per tax id, summed over the lines that count.
struct OrderTaxList {
  RECORD(OrderTaxList,
         (rec::Text, orderID),
         (rec::Int, taxID),
         (rec::Text, name),
         (rec::Real, taxRate),
         (rec::Real, amt))
};

// An order discount; the kiosk makes none.
struct OrderDiscountList {
  RECORD(OrderDiscountList,
         (rec::Text, id),
         (rec::Text, orderID),
         (rec::Int, discountID),
         (rec::Int, discountBy),
         (rec::Text, name),
         (rec::Int, rate),
         (rec::Real, amt),
         (rec::Bool, isAmtDiscount))
};

// A line's tax, copied from a store tax.
struct OrderDetailsListTaxList {
  RECORD(OrderDetailsListTaxList,
         (rec::Text, orderDetailsID),
         (rec::Int, taxID),
         (rec::Text, name),
         (rec::Real, taxRate),
         (rec::Real, amt))
};

// A line discount; the kiosk makes none.
struct OrderDetailsListDiscountList {
  RECORD(OrderDetailsListDiscountList,
         (rec::Text, id),
         (rec::Text, orderDetailsID),
         (rec::Int, discountID),
         (rec::Int, discountBy),
         (rec::Text, name),
         (rec::Int, rate),
         (rec::Real, amt),
         (rec::Bool, isAmtDiscount))
};

// A modifier chosen on a line; totalAmt is the amount for one unit of the line.
struct OrderDetailsListModifierList {
  RECORD(OrderDetailsListModifierList,
         (rec::Text, id),
         (rec::Text, orderDetailsID),
         (rec::Int, modifierItemID),
         (rec::Int, menuItemQty),
         (rec::Int, qty),
         (rec::Real, totalAmt),
         (rec::Int, modifierGroupID))

  std::shared_ptr<LeftmanuDataModificationGroupsModifierItems> modifierItem;
  std::int64_t sortIndex = 0;
};

// A variant chosen on a line.
struct OrderDetailsListVariantList {
  RECORD(OrderDetailsListVariantList,
         (rec::Text, orderDetailsID),
         (rec::Int, variantID))

  std::shared_ptr<LeftmanuDataVariantGroupsVariantList> variant;
};

// A promotion on a line; amt and description are filled by the promotion refresh.
struct OrderDetailsListPromotionList {
  RECORD(OrderDetailsListPromotionList,
         (rec::Text, id),
         (rec::Text, orderDetailsID),
         (rec::Int, promotionID),
         (rec::Text, description),
         (rec::Real, amt, rec::init(0.0)))

  // The store promotion whose id is promotionID, from the promotions given when made.
  std::shared_ptr<LeftmanuDataPromotions> promotion;

  struct Args {
    rec::Text orderDetailsID{};
    rec::Int promotionID{};
  };

  // A new id, no promotion.
  OrderDetailsListPromotionList();
  // Also links the first of `promotions` whose id is args.promotionID.
  OrderDetailsListPromotionList(
      const Args& args, std::span<const std::shared_ptr<LeftmanuDataPromotions>> promotions);
};

// A combo line's tax.
struct ComboDetailListTaxList {
  static constexpr unsigned registryTables = rec::ReaderTable | rec::WriterTable;

  RECORD(ComboDetailListTaxList,
         (rec::Text, detailsID),
         (rec::Int, taxID),
         (rec::Text, name),
         (rec::Real, taxRate),
         (rec::Real, amt))
};

// A modifier chosen on a combo line; totalAmt is the modifier item's price times qty.
struct ComboDetailListModifierList {
  static constexpr unsigned registryTables = rec::ReaderTable | rec::WriterTable;

  RECORD(ComboDetailListModifierList,
         (rec::Text, id),
         (rec::Text, detailsID),
         (rec::Int, modifierItemID),
         (rec::Int, menuItemQty),
         (rec::Int, qty),
         (rec::Real, totalAmt),
         (rec::Int, orderIndex),
         (rec::Text, name),
         (rec::Int, modifierGroupID))

  std::shared_ptr<LeftmanuDataModificationGroupsModifierItems> modifierItem;

  struct Args {
    rec::Text detailsID{};
    rec::Int menuItemQty{};
    std::shared_ptr<LeftmanuDataModificationGroupsModifierItems> modifierItem{};
    rec::Int qty{};
  };

  // A new id and nothing else.
  ComboDetailListModifierList();
  explicit ComboDetailListModifierList(const Args& args);
};

// One combo item chosen in a combo section of a line.
struct OrderDetailsListComboDetailList {
  static constexpr unsigned registryTables = rec::ReaderTable | rec::WriterTable;

  RECORD(OrderDetailsListComboDetailList,
         (rec::Text, id),
         (rec::Int, menuItemID),
         (rec::Text, orderDetailsID),
         (rec::Text, comboSectionID),
         (rec::Int, variantID),
         (rec::Int, qty),
         (rec::Text, note),
         (rec::Text, name),
         (rec::Text, variantNem, rec::key("variantName")),
         (rec::Text, menuItemName),
         (rec::Real, price),
         (rec::Real, priceOverride),
         (rec::Real, subtotalAmt, rec::init(0.0)),
         (rec::Real, taxAmt, rec::init(0.0)),
         (rec::Real, totalAmt, rec::init(0.0)),
         (rec::Real, totalTaxAmt, rec::init(0.0)),
         (rec::Text, addedTime),
         (rec::Text, sendStatus),
         (rec::List<ComboDetailListTaxList>, taxList, rec::emptyList),
         (rec::List<ComboDetailListModifierList>, modifierList, rec::emptyList))

  std::shared_ptr<LeftmanuDatamanuItems> menuItem;
  rec::Int orderIndex;  // the combo section's; the screens sort a line's combo lines by it

  struct Args {
    rec::Text comboSectionID{};
    std::shared_ptr<LeftmanuDatamanuItems> menuItem{};
    rec::Text orderDetailsID{};
    rec::Int orderIndex{};
    rec::Real price{};  // 0.0 when not given
    rec::Int qty{};
    QDateTime addedAt{};  // the moment the line is added, as addedTime; none: no addedTime
  };

  // A new id, no addedTime.
  OrderDetailsListComboDetailList();
  explicit OrderDetailsListComboDetailList(const Args& args);
};

// One order line.
struct OrderDetailsList {
  RECORD(OrderDetailsList,
         (rec::Text, id),
         (rec::Text, name),
         (rec::Text, orderID),
         (rec::Text, companyID),
         (rec::Int, menuItemID),
         (rec::Int, seat, rec::init(0)),
         (rec::Int, addedBy),
         (rec::Text, comment),
         (rec::Int, priceOverride),
         (rec::Real, price),
         (rec::Real, itemCost, rec::init(0.0)),
         (rec::Int, qty),
         (rec::Bool, isOpenItem, rec::init(false)),
         (rec::Real, subtotalAmt),
         (rec::Real, totalAmt),
         (rec::Real, taxAmt),
         (rec::Real, totalDiscountAmt, rec::init(0.0)),
         (rec::Bool, isCakeOrder, rec::init(false)),
         (rec::Bool, isUsingDesignFee, rec::init(false)),
         (rec::Real, designFee, rec::init(0.0)),
         (rec::Int, menuCategoryId),
         (rec::Int, menuGroupId),
         (rec::Int, salesCategoryId),
         (rec::Int, weight, rec::init(0)),
         (rec::Int, status, rec::init(0)),
         (rec::Int, orderTypeID),
         (rec::List<OrderDetailsListTaxList>, taxList),
         (rec::List<OrderDetailsListDiscountList>, discountList),
         (rec::List<OrderDetailsListModifierList>, modifierList),
         (rec::List<OrderDetailsListVariantList>, variantList),
         (rec::List<OrderDetailsListPromotionList>, promotionList),
         (rec::List<OrderDetailsListComboDetailList>, comboDetailsList))

  std::shared_ptr<LeftmanuDatamanuItems> menuItem;  // the item the line was made from

  // A line made from a menu item with the fields of a new kiosk line and status 0. Taxes,
  // promotions and totals are left to the pricing.
  static std::shared_ptr<OrderDetailsList> origin(rec::Text orderID, rec::Int orderTypeID,
                                                  std::shared_ptr<LeftmanuDatamanuItems> menuItem,
                                                  rec::Int menuGroupId, rec::Text companyID);

  void _maskAsNew() { status = 0; }
};

// The order.
struct OrderEntity {
  RECORD(OrderEntity,
         (rec::Text, id),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Int, orderTypeID),
         (rec::Int, numOfGuest, rec::init(1)),
         (rec::Int, createdBy),
         (rec::Text, customerID),
         (rec::Text, checkInTime),
         (rec::Text, toGoTime),
         (rec::Real, tipsPercentage, rec::init(0.0)),
         (rec::Int, serviceChargePercentage, rec::init(0)),
         (rec::Real, tipsAmt, rec::init(0.0)),
         (rec::Real, serviceChargeAmt, rec::init(0.0)),
         (rec::Real, deliveryFee, rec::init(0.0)),
         (rec::Int, orderStatus),
         (rec::Real, subtotalAmt, rec::init(0.0)),
         (rec::Real, totalAmt, rec::init(0.0)),
         (rec::Real, totalCost, rec::init(0.0)),
         (rec::Real, paidAmt),
         (rec::Real, changeAmt, rec::init(0.0)),
         (rec::Real, totalTaxAmt, rec::init(0.0)),
         (rec::Real, totalDiscountAmt, rec::init(0.0)),
         (rec::Real, orderDiscountAmt, rec::init(0.0)),
         (rec::Bool, isCakeOrder, rec::init(false)),
         (rec::Text, pickupLocation),
         (rec::Text, note),
         (rec::Text, terminal),
         (rec::Text, customerPhone),
         (rec::Text, customerEmail, rec::NoRead),
         (rec::Text, customerAddress),
         (rec::Text, customerName),
         (rec::Text, tableID),
         (rec::Text, tableName),
         (rec::Bool, taxExempt, rec::init(false)),
         (rec::Text, seqNum, rec::alsoAs("orderNum"), rec::init("0")),
         (rec::List<OrderTaxList>, taxList),
         (rec::List<OrderDiscountList>, discountList),
         (rec::List<OrderDetailsList>, detailsList))

  // At least one store tax is inclusive, as seen when the last line was added.
  bool taxInclusive = false;

  // A new kiosk order of the given type (3 take-out, 5 eat-in) made where the origin says.
  static std::shared_ptr<OrderEntity> origin(std::int64_t orderTypeID, const OrderOrigin& from);

  // The lines that count, in order: qty above 0 and status neither 3 nor 4.
  std::vector<std::shared_ptr<OrderDetailsList>> getNonDeletedDetails() const;
};
// clang-format on
