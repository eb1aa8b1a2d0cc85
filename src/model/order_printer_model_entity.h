#pragma once

#include "generated/json/base/record.h"
#include "model/order_entity.h"

// Record fields stay one per line, in key order.
// clang-format off


// The order slip print request: the cart's order, written by the order's own writer.
struct OrderPrinterModelEntity {
  RECORD(OrderPrinterModelEntity,
         (rec::Text, PrinterID),
         (rec::Ptr<OrderEntity>, order))
};

// Mirror of an order for the registry; the print request carries the order record itself.
struct OrderPrinterModelOrderDetailsListModifierList {
  RECORD(OrderPrinterModelOrderDetailsListModifierList,
         (rec::Text, id),
         (rec::Text, orderDetailsID),
         (rec::Int, modifierItemID),
         (rec::Any, menuItemQty),
         (rec::Int, qty),
         (rec::Real, totalAmt))
};

struct OrderPrinterModelOrderDetailsListVariantList {
  RECORD(OrderPrinterModelOrderDetailsListVariantList,
         (rec::Text, orderDetailsID),
         (rec::Int, variantID))
};

struct OrderPrinterModelOrderDetailsList {
  RECORD(OrderPrinterModelOrderDetailsList,
         (rec::Text, id),
         (rec::Text, orderID),
         (rec::Text, companyID),
         (rec::Int, menuItemID),
         (rec::Any, seat),
         (rec::Int, addedBy),
         (rec::Any, comment),
         (rec::Any, priceOverride),
         (rec::Real, price),
         (rec::Any, itemCost),
         (rec::Int, qty),
         (rec::Any, isOpenItem),
         (rec::Real, subtotalAmt),
         (rec::Real, totalAmt),
         (rec::Real, taxAmt),
         (rec::Any, totalDiscountAmt),
         (rec::Any, isCakeOrder),
         (rec::Any, isUsingDesignFee),
         (rec::Any, designFee),
         (rec::Int, menuCategoryId),
         (rec::Int, menuGroupId),
         (rec::Int, salesCategoryId),
         (rec::Any, weight),
         (rec::Any, status),
         (rec::List<OrderPrinterModelOrderDetailsListModifierList>, modifierList),
         (rec::List<OrderPrinterModelOrderDetailsListVariantList>, variantList))
};

struct OrderPrinterModelOrder {
  RECORD(OrderPrinterModelOrder,
         (rec::Text, id),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Int, orderTypeID),
         (rec::Any, numOfGuest),
         (rec::Int, createdBy),
         (rec::Any, customerID),
         (rec::Text, checkInTime),
         (rec::Any, toGoTime),
         (rec::Any, tipsPercentage),
         (rec::Any, serviceChargePercentage),
         (rec::Any, tipsAmt),
         (rec::Any, serviceChargeAmt),
         (rec::Any, deliveryFee),
         (rec::Real, subtotalAmt),
         (rec::Real, totalAmt),
         (rec::Any, totalCost),
         (rec::Any, paidAmt),
         (rec::Any, changeAmt),
         (rec::Real, totalTaxAmt),
         (rec::Any, totalDiscountAmt),
         (rec::Any, orderDiscountAmt),
         (rec::Any, isCakeOrder),
         (rec::Any, pickupLocation),
         (rec::Any, note),
         (rec::Text, terminal),
         (rec::Any, customerPhone),
         (rec::Any, customerAddress),
         (rec::Any, customerName),
         (rec::Any, tableID),
         (rec::Any, tableName),
         (rec::Any, taxExempt),
         (rec::Values, taxList),
         (rec::List<OrderPrinterModelOrderDetailsList>, detailsList))
};
// clang-format on
