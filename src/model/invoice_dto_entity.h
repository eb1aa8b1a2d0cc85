#pragma once

#include <memory>
#include <string>

#include "generated/json/base/record.h"
#include "model/order_entity.h"

struct OrderOrigin;

// Record fields stay one per line, in key order.
// clang-format off

struct PaymentResponseData;

// ---- The order copy of the invoice schema (registry only; amounts held as integers) ---------

struct InvoiceDtoOrderTaxList {
  RECORD(InvoiceDtoOrderTaxList,
         (rec::Text, orderID),
         (rec::Int, taxID),
         (rec::Text, name),
         (rec::Int, taxRate),
         (rec::Int, amt))
};

struct InvoiceDtoOrderDiscountList {
  RECORD(InvoiceDtoOrderDiscountList,
         (rec::Text, id),
         (rec::Text, orderID),
         (rec::Int, discountID),
         (rec::Int, discountBy),
         (rec::Text, name),
         (rec::Int, rate),
         (rec::Int, amt),
         (rec::Bool, isAmtDiscount))
};

struct InvoiceDtoOrderDetailsListTaxList {
  RECORD(InvoiceDtoOrderDetailsListTaxList,
         (rec::Text, orderDetailsID),
         (rec::Int, taxID),
         (rec::Text, name),
         (rec::Int, taxRate),
         (rec::Int, amt))
};

struct InvoiceDtoOrderDetailsListDiscountList {
  RECORD(InvoiceDtoOrderDetailsListDiscountList,
         (rec::Text, id),
         (rec::Text, orderDetailsID),
         (rec::Int, discountID),
         (rec::Int, discountBy),
         (rec::Text, name),
         (rec::Int, rate),
         (rec::Int, amt),
         (rec::Bool, isAmtDiscount))
};

struct InvoiceDtoOrderDetailsListModifierList {
  RECORD(InvoiceDtoOrderDetailsListModifierList,
         (rec::Text, id),
         (rec::Text, orderDetailsID),
         (rec::Int, modifierItemID),
         (rec::Int, menuItemQty),
         (rec::Int, qty),
         (rec::Int, totalAmt))
};

struct InvoiceDtoOrderDetailsListVariantList {
  RECORD(InvoiceDtoOrderDetailsListVariantList,
         (rec::Text, orderDetailsID),
         (rec::Int, variantID))
};

struct InvoiceDtoOrderDetailsListPromotionList {
  RECORD(InvoiceDtoOrderDetailsListPromotionList,
         (rec::Text, id),
         (rec::Text, orderDetailsID),
         (rec::Int, promotionID),
         (rec::Text, description),
         (rec::Int, amt))
};

struct InvoiceDtoOrderDetailsList {
  RECORD(InvoiceDtoOrderDetailsList,
         (rec::Text, id),
         (rec::Text, orderID),
         (rec::Text, companyID),
         (rec::Int, menuItemID),
         (rec::Int, seat),
         (rec::Int, addedBy),
         (rec::Text, comment),
         (rec::Int, priceOverride),
         (rec::Int, price),
         (rec::Int, itemCost),
         (rec::Int, qty),
         (rec::Bool, isOpenItem),
         (rec::Int, subtotalAmt),
         (rec::Int, totalAmt),
         (rec::Int, taxAmt),
         (rec::Int, totalDiscountAmt),
         (rec::Bool, isCakeOrder),
         (rec::Bool, isUsingDesignFee),
         (rec::Int, designFee),
         (rec::Int, menuCategoryId, rec::init(0)),
         (rec::Int, menuGroupId),
         (rec::Int, salesCategoryId),
         (rec::Int, weight),
         (rec::Int, status),
         (rec::List<InvoiceDtoOrderDetailsListTaxList>, taxList),
         (rec::List<InvoiceDtoOrderDetailsListDiscountList>, discountList),
         (rec::List<InvoiceDtoOrderDetailsListModifierList>, modifierList),
         (rec::List<InvoiceDtoOrderDetailsListVariantList>, variantList),
         (rec::List<InvoiceDtoOrderDetailsListPromotionList>, promotionList))
};

struct InvoiceDtoOrder {
  RECORD(InvoiceDtoOrder,
         (rec::Text, id),
         (rec::Text, seqNum),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Int, orderTypeID),
         (rec::Int, orderStatus),
         (rec::Int, numOfGuest),
         (rec::Int, createdBy),
         (rec::Int, voidedBy),
         (rec::Int, completedBy),
         (rec::Int, splittedBy),
         (rec::Text, customerID),
         (rec::Text, checkInTime),
         (rec::Text, toGoTime),
         (rec::Int, tipsPercentage),
         (rec::Int, serviceChargePercentage),
         (rec::Int, tipsAmt),
         (rec::Int, serviceChargeAmt, rec::init(0)),
         (rec::Int, deliveryFee),
         (rec::Int, subtotalAmt),
         (rec::Int, totalAmt),
         (rec::Int, totalCost, rec::init(0)),
         (rec::Int, paidAmt),
         (rec::Int, changeAmt),
         (rec::Int, totalTaxAmt),
         (rec::Int, totalDiscountAmt, rec::init(0)),
         (rec::Int, orderDiscountAmt, rec::init(0)),
         (rec::Int, depositAmt, rec::init(0)),
         (rec::Int, voidReasonId, rec::init(0)),
         (rec::Bool, isCakeOrder, rec::init(false)),
         (rec::Text, pickupLocation),
         (rec::Text, note),
         (rec::Text, terminal),
         (rec::Text, customerPhone),
         (rec::Text, customerAddress),
         (rec::Text, customerName),
         (rec::Text, tableID),
         (rec::Text, tableName),
         (rec::Bool, isReprint, rec::init(false)),
         (rec::Int, printedCount, rec::init(0)),
         (rec::Bool, taxExempt, rec::init(false)),
         (rec::List<InvoiceDtoOrderTaxList>, taxList),
         (rec::List<InvoiceDtoOrderDiscountList>, discountList),
         (rec::List<InvoiceDtoOrderDetailsList>, detailsList))
};

// ---- The invoice --------------------------------------------------------------------------

struct InvoiceDtoInvoicesTaxList {
  RECORD(InvoiceDtoInvoicesTaxList,
         (rec::Text, id),
         (rec::Text, invoiceID),
         (rec::Int, taxID),
         (rec::Text, name),
         (rec::Real, taxRate),
         (rec::Real, amt))
};

struct InvoiceDtoInvoicesDiscountList {
  RECORD(InvoiceDtoInvoicesDiscountList,
         (rec::Text, id),
         (rec::Text, invoiceID),
         (rec::Int, discountID),
         (rec::Int, discountBy),
         (rec::Text, name),
         (rec::Int, rate),
         (rec::Real, amt))

  // Not on the wire: true when amt is a fixed amount, false when it follows from rate.
  rec::Bool isAmtDiscount;
};

struct InvoiceDtoInvoicesDetailsListModifierList {
  RECORD(InvoiceDtoInvoicesDetailsListModifierList,
         (rec::Text, id),
         (rec::Text, invoiceDetailsID),
         (rec::Int, modifierItemID),
         (rec::Int, qty),
         (rec::Real, totalAmt))
};

struct InvoiceDtoInvoicesDetailsListDiscountList {
  RECORD(InvoiceDtoInvoicesDetailsListDiscountList,
         (rec::Text, id),
         (rec::Text, invoiceDetailsID),
         (rec::Int, discountID),
         (rec::Int, discountBy),
         (rec::Text, name),
         (rec::Int, rate),
         (rec::Real, amt))

  // Not on the wire: true when amt is a fixed amount, false when it follows from rate.
  rec::Bool isAmtDiscount;
};

struct InvoiceDtoInvoicesDetailsListTaxList {
  RECORD(InvoiceDtoInvoicesDetailsListTaxList,
         (rec::Text, invoiceDetailsID),
         (rec::Int, taxID),
         (rec::Text, name),
         (rec::Real, taxRate),
         (rec::Real, amt))
};

struct InvoiceDtoInvoicesDetailsListVariantList {
  RECORD(InvoiceDtoInvoicesDetailsListVariantList,
         (rec::Text, invoiceDetailsID),
         (rec::Int, variantID))
};

struct InvoiceDtoInvoicesDetailsListPromotionList {
  RECORD(InvoiceDtoInvoicesDetailsListPromotionList,
         (rec::Text, id),
         (rec::Text, invoiceDetailsID),
         (rec::Int, promotionID),
         (rec::Text, description),
         (rec::Real, amt))
};

// One invoice line, made from one order line.
struct InvoiceDtoInvoicesDetailsList {
  RECORD(InvoiceDtoInvoicesDetailsList,
         (rec::Text, id),
         (rec::Text, orderDetailsId),
         (rec::Text, invoiceID),
         (rec::Text, companyID),
         (rec::Text, invoiceTime),
         (rec::Text, branchId),
         (rec::Int, menuItemID),
         (rec::Int, qty),
         (rec::Real, price),
         (rec::Real, itemCost),
         (rec::Real, taxAmt),
         (rec::Real, totalDiscountAmt),
         (rec::Real, subTotalAmt),
         (rec::Real, totalAmt),
         (rec::Text, comment),
         (rec::Bool, isUsingDesignFee),
         (rec::Real, designFee),
         (rec::Int, menuCategoryId),
         (rec::Int, menuGroupId),
         (rec::Int, salesCategoryId),
         (rec::Int, weight),
         (rec::Int, status),
         (rec::List<InvoiceDtoInvoicesDetailsListModifierList>, modifierList),
         (rec::List<InvoiceDtoInvoicesDetailsListDiscountList>, discountList),
         (rec::List<InvoiceDtoInvoicesDetailsListTaxList>, taxList),
         (rec::List<InvoiceDtoInvoicesDetailsListVariantList>, variantList),
         (rec::List<InvoiceDtoInvoicesDetailsListPromotionList>, promotionList))

  // A new line of the invoice from an order line for the origin's company and branch, its totals
  // computed.
  static std::shared_ptr<InvoiceDtoInvoicesDetailsList> init(const rec::Text& invoiceId,
                                                             const rec::Text& invoiceTime,
                                                             const OrderDetailsList& line,
                                                             const OrderOrigin& from);
  // Discounts (capped at the subtotal), taxes on the discounted amount, total to the cent.
  void calculateTotals();
};

// One card transaction, made from the payment server's answer to the sale.
struct InvoiceDtoInvoicesPaymantListCreditCardTransactions {
  RECORD(InvoiceDtoInvoicesPaymantListCreditCardTransactions,
         (rec::Text, id),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Text, paymentId),
         (rec::Text, invoiceId),
         (rec::Int, orderIndex),
         (rec::Int, staffId),
         (rec::Int, invoiceType),
         (rec::Real, saleAmount),
         (rec::Real, totalAmount),
         (rec::Text, authCode),
         (rec::Text, cardNum),
         (rec::Text, cardType),
         (rec::Int, cardTypeID),
         (rec::Text, ecrRefNum),
         (rec::Text, expDate),
         (rec::Bool, isBatchClosed),
         (rec::Text, nameOnCard),
         (rec::Text, refNum),
         (rec::Text, status),
         (rec::Int, statusID),
         (rec::Real, taxAmount),
         (rec::Real, tipAmount),
         (rec::Text, transactionTime),
         (rec::Text, signature),
         (rec::Int, creditTerminalType),
         (rec::Text, posName),
         (rec::Text, terminalIP),
         (rec::Text, terminalPort),
         (rec::Text, invoiceNumber, rec::NoRead))

  // Fills a transaction from the sale's answer for the origin's company and branch; taxAmount is
  // the order's total tax, paxTerminal whether the card terminal is a "pax" one.
  static std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions> init(
      const PaymentResponseData& answer, rec::Real taxAmount, const OrderOrigin& from,
      bool paxTerminal);
  // The brand code of a card type text ("VISA" 4, ...), absent for any other text.
  static rec::Int cardTypeIdOf(const rec::Text& cardType);
};

struct InvoiceDtoInvoice;

// One payment of an invoice.
struct InvoiceDtoInvoicesPaymantList {
  RECORD(InvoiceDtoInvoicesPaymantList,
         (rec::Text, id),
         (rec::Text, invoiceID),
         (rec::Text, staffName),
         (rec::Int, paymentTypeID),
         (rec::Real, orderAmt),
         (rec::Real, paidAmt),
         (rec::Real, tipsAmt),
         (rec::Text, cardNumber),
         (rec::Int, creditCardTypeId),
         (rec::Int, certificateID),
         (rec::Text, companyID),
         (rec::Text, branchId),
         (rec::Text, invoiceTime),
         (rec::Int, voucherGroupID),
         (rec::Bool, isVoided),
         (rec::Bool, isDeposit),
         (rec::Bool, isCouponRate),
         (rec::Text, couponID),
         (rec::Int, couponAmt),
         (rec::Text, customName),
         (rec::Text, customerID),
         (rec::Text, note),
         (rec::List<InvoiceDtoInvoicesPaymantListCreditCardTransactions>, creditCardTransactions,
          rec::NoRead, rec::WriteNull),
         (rec::Real, taxAmt, rec::NoRead))

  // Not on the wire: the invoice whose payments a payment made by withInvoice makes.
  InvoiceDtoInvoice* invoice = nullptr;

  using Transaction = InvoiceDtoInvoicesPaymantListCreditCardTransactions;

  // A new payment of the invoice, with its company, branch and time.
  static std::shared_ptr<InvoiceDtoInvoicesPaymantList> init(const InvoiceDtoInvoice& invoice);
  // A payment maker bound to the invoice; never added to it.
  static InvoiceDtoInvoicesPaymantList withInvoice(InvoiceDtoInvoice& invoice);
  // On a maker: a card (3) or QR (11) payment of the amount, or nullptr when it is not above 0.
  std::shared_ptr<InvoiceDtoInvoicesPaymantList> makeCCPayment(
      double amount, const std::shared_ptr<Transaction>& transaction) const;
  std::shared_ptr<InvoiceDtoInvoicesPaymantList> makeAlipay(double amount) const;
  // Sets the amount still due that this payment covers (and a coupon's value); returns the
  // smaller of orderAmt and paidAmt.
  double updatePayment(double remaining, double invoiceTotal);
};

// One invoice of the order, with its payments, lines, order discounts and taxes.
struct InvoiceDtoInvoice {
  RECORD(InvoiceDtoInvoice,
         (rec::Text, id),
         (rec::Int, orderSeqNum, rec::NoRead),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Text, orderID),
         (rec::Int, numOfGuest),
         (rec::Text, invoiceTime),
         (rec::Text, closeTime),
         (rec::Int, status),
         (rec::Int, orderBy),
         (rec::Int, createdBy),
         (rec::Int, voidedBy),
         (rec::Text, customerID),
         (rec::Real, tipsAmt),
         (rec::Real, serviceChargeAmt),
         (rec::Real, totalTaxAmt),
         (rec::Real, totalDiscountAmt),
         (rec::Real, orderDiscountAmt),
         (rec::Real, subTotalAmt),
         (rec::Real, totalAmt),
         (rec::Real, totalCost),
         (rec::Real, paidAmt),
         (rec::Real, changeAmt),
         (rec::Real, depositAmt),
         (rec::Real, balanceAmt),
         (rec::Real, deliveryFee),
         (rec::Bool, isLastCheck),
         (rec::Int, orderTypeID),
         (rec::Text, terminal),
         (rec::Bool, isReprint),
         (rec::Int, printedCount),
         (rec::Text, pickupLocation),
         (rec::Text, toGoTime),
         (rec::Bool, isCakeOrder),
         (rec::Text, customerPhone),
         (rec::Text, customerAddress),
         (rec::Text, customerName),
         (rec::Text, tableID),
         (rec::Text, tableName),
         (rec::Int, splitTotal),
         (rec::Int, splitIndex),
         (rec::Int, splitType),
         (rec::Text, invoiceNum, rec::NoRead),
         (rec::List<InvoiceDtoInvoicesPaymantList>, paymentList),
         (rec::List<InvoiceDtoInvoicesDetailsList>, detailsList),
         (rec::List<InvoiceDtoInvoicesDiscountList>, discountList),
         (rec::List<InvoiceDtoInvoicesTaxList>, taxList))

  // Not on the wire: the store has an inclusive tax, so the invoice total leaves the tax out.
  bool taxInclusive = false;

  static constexpr std::int64_t kOpen = 3;
  static constexpr std::int64_t kPaid = 1;
  static constexpr std::int64_t kDepositCovered = 6;
  static constexpr std::int64_t kCardPayment = 3;
  static constexpr std::int64_t kQrPayment = 11;

  // A new open invoice of the order, made where and when the origin says. storeHasInclusiveTax:
  // any tax of the store's tax list is inclusive. Throws std::invalid_argument when the order's
  // seqNum is not a decimal integer.
  static std::shared_ptr<InvoiceDtoInvoice> init(const OrderEntity& order,
                                                 bool storeHasInclusiveTax,
                                                 const OrderOrigin& from);

  // Line totals, discounts, total tax, total and balance.
  void calculateTotals();
  // Books a card (3, with its transaction) or QR (11) payment of the amount unless the invoice
  // is paid; then recomputes the payment totals. Returns the payment added, or nullptr.
  std::shared_ptr<InvoiceDtoInvoicesPaymantList> makePayment(
      std::int64_t paymentType, double amount,
      const std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions>& transactions =
          nullptr);
  // Tips, total, paid, change, balance and status from the payments.
  void calculatePaymentTotals();
  // Every card transaction of the invoice takes the invoice number.
  void updateInvoiceNumToChild();
};

// The body of the invoice post: the order (written by its own writer) and its invoices.
struct InvoiceDtoEntity {
  RECORD(InvoiceDtoEntity,
         (rec::Bool, isNewOrder, rec::NoRead),
         (rec::Ptr<OrderEntity>, order, rec::NoRead),
         (rec::List<InvoiceDtoInvoice>, invoices))

  // Sets the order's paidAmt to the invoices' paid amounts. Throws std::invalid_argument when
  // the order's seqNum is not a decimal integer.
  static std::shared_ptr<InvoiceDtoEntity> init(
      const std::shared_ptr<OrderEntity>& order,
      const std::vector<std::shared_ptr<InvoiceDtoInvoice>>& invoices);
};
// clang-format on
