#pragma once

#include "generated/json/base/record.h"
#include "model/invoice_dto_entity.h"

// Record fields stay one per line, in key order.
// clang-format off

// The invoice receipt print request: one invoice, written by the invoice's own writer. Only
// "PrinterID" is read back.
struct InvoicePrintEntity {
  RECORD(InvoicePrintEntity,
         (rec::Text, PrinterID),
         (rec::Ptr<InvoiceDtoInvoice>, Invoice, rec::NoRead),
         (rec::Bool, includeCCDetails, rec::NoRead),
         (rec::Bool, isQuillFern, rec::NoRead))
};

// Mirror of the invoice post for the registry; the print request carries the invoice itself.
struct InvoicePrintInvoiceOrderDetailsListModifierList {
  RECORD(InvoicePrintInvoiceOrderDetailsListModifierList,
         (rec::Text, id),
         (rec::Text, orderDetailsID),
         (rec::Int, modifierItemID),
         (rec::Any, menuItemQty),
         (rec::Int, qty),
         (rec::Real, totalAmt))
};

struct InvoicePrintInvoiceOrderDetailsListVariantList {
  RECORD(InvoicePrintInvoiceOrderDetailsListVariantList,
         (rec::Text, orderDetailsID),
         (rec::Int, variantID))
};

struct InvoicePrintInvoiceOrderDetailsList {
  RECORD(InvoicePrintInvoiceOrderDetailsList,
         (rec::Text, id),
         (rec::Text, name),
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
         (rec::List<InvoicePrintInvoiceOrderDetailsListModifierList>, modifierList),
         (rec::List<InvoicePrintInvoiceOrderDetailsListVariantList>, variantList))
};

struct InvoicePrintInvoiceOrder {
  RECORD(InvoicePrintInvoiceOrder,
         (rec::Text, id),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Int, orderTypeID),
         (rec::Any, numOfGuest),
         (rec::Int, createdBy),
         (rec::Any, customerID),
         (rec::Text, checkInTime),
         (rec::Any, toGoTime),
         (rec::Int, tipsPercentage),
         (rec::Any, serviceChargePercentage),
         (rec::Real, tipsAmt),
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
         (rec::List<InvoicePrintInvoiceOrderDetailsList>, detailsList))
};

struct InvoicePrintInvoiceInvoicesPaymantList {
  RECORD(InvoicePrintInvoiceInvoicesPaymantList,
         (rec::Text, id),
         (rec::Text, invoiceID),
         (rec::Text, staffName),
         (rec::Any, paymentTypeID),
         (rec::Real, orderAmt),
         (rec::Any, paidAmt),
         (rec::Real, tipsAmt),
         (rec::Any, cardNumber),
         (rec::Any, creditCardTypeId),
         (rec::Any, certificateID),
         (rec::Text, companyID),
         (rec::Text, branchId),
         (rec::Any, invoiceTime),
         (rec::Any, voucherGroupID),
         (rec::Any, isVoided),
         (rec::Any, isDeposit),
         (rec::Any, isCouponRate),
         (rec::Any, couponID),
         (rec::Any, couponAmt),
         (rec::Any, customName),
         (rec::Any, customerID),
         (rec::Any, note))
};

struct InvoicePrintInvoiceInvoicesDetailsListModifierList {
  RECORD(InvoicePrintInvoiceInvoicesDetailsListModifierList,
         (rec::Text, id),
         (rec::Text, invoiceDetailsID),
         (rec::Int, modifierItemID),
         (rec::Int, qty),
         (rec::Real, totalAmt))
};

struct InvoicePrintInvoiceInvoicesDetailsListVariantList {
  RECORD(InvoicePrintInvoiceInvoicesDetailsListVariantList,
         (rec::Text, invoiceDetailsID),
         (rec::Int, variantID))
};

struct InvoicePrintInvoiceInvoicesDetailsList {
  RECORD(InvoicePrintInvoiceInvoicesDetailsList,
         (rec::Text, id),
         (rec::Text, orderDetailsId),
         (rec::Text, invoiceID),
         (rec::Text, companyID),
         (rec::Text, invoiceTime),
         (rec::Text, branchId),
         (rec::Int, menuItemID),
         (rec::Int, qty),
         (rec::Real, price),
         (rec::Any, itemCost),
         (rec::Real, taxAmt),
         (rec::Any, totalDiscountAmt),
         (rec::Real, subTotalAmt),
         (rec::Real, totalAmt),
         (rec::Any, comment),
         (rec::Any, isUsingDesignFee),
         (rec::Any, designFee),
         (rec::Int, menuCategoryId),
         (rec::Int, menuGroupId),
         (rec::Any, salesCategoryId),
         (rec::Any, weight),
         (rec::Any, status),
         (rec::List<InvoicePrintInvoiceInvoicesDetailsListModifierList>, modifierList),
         (rec::List<InvoicePrintInvoiceInvoicesDetailsListVariantList>, variantList))
};

struct InvoicePrintInvoiceInvoice {
  RECORD(InvoicePrintInvoiceInvoice,
         (rec::Text, id),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Text, orderID),
         (rec::Int, numOfGuest),
         (rec::Text, invoiceTime),
         (rec::Text, closeTime),
         (rec::Int, status),
         (rec::Int, orderBy),
         (rec::Int, createdBy),
         (rec::Any, voidedBy),
         (rec::Any, customerID),
         (rec::Real, tipsAmt),
         (rec::Any, serviceChargeAmt),
         (rec::Real, totalTaxAmt),
         (rec::Any, totalDiscountAmt),
         (rec::Any, orderDiscountAmt),
         (rec::Real, subTotalAmt),
         (rec::Real, totalAmt),
         (rec::Any, totalCost),
         (rec::Real, paidAmt),
         (rec::Any, changeAmt),
         (rec::Any, depositAmt),
         (rec::Any, balanceAmt),
         (rec::Any, deliveryFee),
         (rec::Bool, isLastCheck),
         (rec::Int, orderTypeID),
         (rec::Text, terminal),
         (rec::Bool, isReprint),
         (rec::Any, printedCount),
         (rec::Any, pickupLocation),
         (rec::Any, toGoTime),
         (rec::Any, isCakeOrder),
         (rec::Any, customerPhone),
         (rec::Any, customerAddress),
         (rec::Any, customerName),
         (rec::Any, tableID),
         (rec::Any, tableName),
         (rec::Any, splitTotal),
         (rec::Any, splitIndex),
         (rec::Any, splitType),
         (rec::List<InvoicePrintInvoiceInvoicesPaymantList>, paymentList),
         (rec::List<InvoicePrintInvoiceInvoicesDetailsList>, detailsList))
};

struct InvoicePrintInvoice {
  RECORD(InvoicePrintInvoice,
         (rec::Bool, isNewOrder),
         (rec::Ptr<InvoicePrintInvoiceOrder>, order),
         (rec::List<InvoicePrintInvoiceInvoice>, invoices))
};
// clang-format on
