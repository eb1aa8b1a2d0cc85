// Building the invoice records from the order, its origin and fresh ids.

#include <array>
#include <charconv>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "foundation/ids.h"
#include "foundation/local_time.h"
#include "model/invoice_dto_entity.h"
#include "model/order_entity.h"
#include "model/order_origin.h"
#include "model/payment_response_entity.h"

namespace {

// The order's sequence number as a decimal integer.
std::int64_t seqNumber(const rec::Text& seqNum) {
  if (!seqNum) throw std::invalid_argument("the order has no sequence number");
  const std::string& text = *seqNum;
  std::int64_t value = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (text.empty() || error != std::errc() || end != last)
    throw std::invalid_argument("the order's sequence number is not an integer: " + text);
  return value;
}

template <class Out, class In, class Fill>
void appendEach(rec::List<Out>& out, const rec::List<In>& in, Fill fill) {
  for (const auto& source : rec::elements(in)) {
    if (!source) continue;
    auto record = std::make_shared<Out>();
    fill(*record, *source);
    out->push_back(std::move(record));
  }
}

// What a tax entry of the order carries over to its invoice copy.
template <class To, class From>
void copyTax(To& to, const From& from) {
  to.taxID = from.taxID;
  to.name = from.name;
  to.taxRate = from.taxRate;
  to.amt = from.amt;
}

// What a discount entry of the order carries over to its invoice copy, under a new id.
template <class To, class From>
void copyDiscount(To& to, const From& from) {
  to.id = newId();
  to.discountID = from.discountID;
  to.discountBy = from.discountBy;
  to.name = from.name;
  to.rate = from.rate;
  to.amt = from.amt;
  to.isAmtDiscount = from.isAmtDiscount;
}

}  // namespace

std::shared_ptr<InvoiceDtoInvoicesDetailsList> InvoiceDtoInvoicesDetailsList::init(
    const rec::Text& invoiceId, const rec::Text& invoiceTime, const OrderDetailsList& line,
    const OrderOrigin& from) {
  auto l = std::make_shared<InvoiceDtoInvoicesDetailsList>();
  l->menuItemID = l->qty = l->menuCategoryId = l->menuGroupId = l->salesCategoryId = l->weight =
      l->status = 0;
  l->price = l->itemCost = l->taxAmt = l->totalDiscountAmt = l->subTotalAmt = l->designFee = 0.0;
  l->isUsingDesignFee = false;
  l->modifierList.emplace();
  l->discountList.emplace();
  l->taxList.emplace();
  l->variantList.emplace();
  l->promotionList.emplace();

  l->id = newId();
  l->companyID = from.companyId;
  l->branchId = from.branchId;
  l->invoiceID = invoiceId;
  l->invoiceTime = invoiceTime;

  l->orderDetailsId = line.id;
  l->menuItemID = line.menuItemID;
  l->qty = line.qty;
  l->price = line.price;
  l->itemCost = line.itemCost;
  l->taxAmt = line.taxAmt;
  l->totalDiscountAmt = line.totalDiscountAmt;
  l->subTotalAmt = line.subtotalAmt;
  l->totalAmt = line.totalAmt;
  l->comment = line.comment;
  l->isUsingDesignFee = line.isUsingDesignFee;
  l->designFee = line.designFee;
  l->menuCategoryId = line.menuCategoryId;
  l->menuGroupId = line.menuGroupId;
  l->salesCategoryId = line.salesCategoryId;
  l->weight = line.weight;

  const rec::Text detailsId = l->id;
  appendEach(l->modifierList, line.modifierList, [&](auto& m, const auto& from) {
    m.id = newId();
    m.invoiceDetailsID = detailsId;
    m.modifierItemID = from.modifierItemID;
    m.qty = from.qty;
    m.totalAmt = from.totalAmt;
  });
  appendEach(l->variantList, line.variantList, [&](auto& v, const auto& from) {
    v.invoiceDetailsID = detailsId;
    v.variantID = from.variantID;
  });
  appendEach(l->taxList, line.taxList, [&](auto& t, const auto& from) {
    t.invoiceDetailsID = detailsId;
    copyTax(t, from);
  });
  appendEach(l->discountList, line.discountList, [&](auto& d, const auto& from) {
    copyDiscount(d, from);
    d.invoiceDetailsID = detailsId;
  });
  appendEach(l->promotionList, line.promotionList, [&](auto& p, const auto& from) {
    p.id = newId();
    p.invoiceDetailsID = detailsId;
    p.promotionID = from.promotionID;
    p.description = from.description;
    p.amt = from.amt;
  });

  l->calculateTotals();
  return l;
}

std::shared_ptr<InvoiceDtoInvoice> InvoiceDtoInvoice::init(const OrderEntity& order,
                                                           bool storeHasInclusiveTax,
                                                           const OrderOrigin& from) {
  const std::int64_t seq = seqNumber(order.seqNum);
  auto inv = std::make_shared<InvoiceDtoInvoice>();

  inv->serviceChargeAmt = inv->totalDiscountAmt = inv->orderDiscountAmt = inv->totalCost =
      inv->paidAmt = inv->changeAmt = inv->depositAmt = inv->balanceAmt = inv->deliveryFee = 0.0;
  inv->isLastCheck = inv->isReprint = inv->isCakeOrder = false;
  inv->orderTypeID = inv->printedCount = inv->splitTotal = inv->splitIndex = inv->splitType = 0;
  inv->paymentList.emplace();
  inv->detailsList.emplace();
  inv->discountList.emplace();
  inv->taxList.emplace();

  inv->id = newId();
  inv->companyID = from.companyId;
  inv->branchID = from.branchId;
  inv->orderSeqNum = seq;
  inv->orderID = order.id;
  inv->numOfGuest = order.numOfGuest;
  inv->invoiceTime = localTimeText(from.moment);
  inv->status = kOpen;
  inv->orderBy = order.createdBy;
  inv->createdBy = order.createdBy;
  inv->customerID = order.customerID;
  inv->tipsAmt = order.tipsAmt;
  inv->serviceChargeAmt = order.serviceChargeAmt;
  inv->totalDiscountAmt = order.totalDiscountAmt;
  inv->subTotalAmt = order.subtotalAmt;
  inv->totalAmt = order.totalAmt;
  inv->totalCost = order.totalCost;
  inv->paidAmt = order.paidAmt;
  inv->changeAmt = order.changeAmt;
  inv->deliveryFee = order.deliveryFee;
  inv->orderTypeID = order.orderTypeID;
  inv->terminal = order.terminal;
  inv->pickupLocation = order.pickupLocation;
  inv->toGoTime = order.toGoTime;
  inv->customerPhone = order.customerPhone;
  inv->customerAddress = order.customerAddress;
  inv->customerName = order.customerName;
  inv->tableID = order.tableID;
  inv->tableName = order.tableName;
  inv->invoiceNum = order.seqNum;

  const rec::Text invoiceId = inv->id;
  appendEach(inv->taxList, order.taxList, [&](auto& t, const auto& from) {
    t.id = newId();
    t.invoiceID = invoiceId;
    copyTax(t, from);
  });
  for (const auto& line : order.getNonDeletedDetails())
    if (line)
      inv->detailsList->push_back(
          InvoiceDtoInvoicesDetailsList::init(invoiceId, inv->invoiceTime, *line, from));
  appendEach(inv->discountList, order.discountList, [&](auto& d, const auto& from) {
    copyDiscount(d, from);
    d.invoiceID = invoiceId;
  });
  inv->taxInclusive = storeHasInclusiveTax;
  inv->balanceAmt = inv->totalAmt;
  return inv;
}

rec::Int InvoiceDtoInvoicesPaymantListCreditCardTransactions::cardTypeIdOf(
    const rec::Text& cardType) {
  static constexpr std::array<std::string_view, 10> kTypes = {
      "OTHER",  "AMEX",  "DISCOVER", "MASTERCARD", "VISA",
      "WECHAT", "VENMO", "ALIPAY",   "GOOGLEPAY",  "APPLEPAY"};
  if (!cardType) return std::nullopt;
  for (std::size_t i = 0; i < kTypes.size(); ++i)
    if (*cardType == kTypes[i]) return std::int64_t(i);
  return std::nullopt;
}

std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions>
InvoiceDtoInvoicesPaymantListCreditCardTransactions::init(const PaymentResponseData& answer,
                                                          rec::Real taxAmount,
                                                          const OrderOrigin& from,
                                                          bool paxTerminal) {
  auto t = std::make_shared<InvoiceDtoInvoicesPaymantListCreditCardTransactions>();
  t->id = newId();
  t->companyID = from.companyId;
  t->branchID = from.branchId;
  t->saleAmount = answer.saleAmount;
  t->totalAmount = answer.totalAmount;
  t->authCode = answer.authCode;
  t->cardNum = answer.cardNum;
  t->cardType = answer.cardType;
  t->cardTypeID = cardTypeIdOf(answer.cardType);
  t->ecrRefNum = answer.ecrRefNum;
  t->expDate = answer.expDate;
  t->isBatchClosed = false;
  t->nameOnCard = answer.nameOnCard;
  t->refNum = answer.transactionNum;
  t->status = "Approved";
  t->statusID = answer.statusID;
  t->taxAmount = taxAmount;
  t->tipAmount = answer.tipAmount;
  t->transactionTime = answer.transactionTime;
  t->creditTerminalType = 2;
  t->posName = "quillfern";
  t->terminalIP = answer.terminalIP;
  t->terminalPort = paxTerminal ? "10009" : "8443";
  return t;
}

std::shared_ptr<InvoiceDtoInvoicesPaymantList> InvoiceDtoInvoicesPaymantList::init(
    const InvoiceDtoInvoice& invoice) {
  auto p = std::make_shared<InvoiceDtoInvoicesPaymantList>();
  p->id = newId();
  p->invoiceID = invoice.id;
  p->staffName = "Quill fern";
  p->paymentTypeID = InvoiceDtoInvoice::kCardPayment;
  p->paidAmt = 0.0;
  p->companyID = invoice.companyID;
  p->branchId = invoice.branchID;
  p->invoiceTime = invoice.invoiceTime;
  p->isVoided = p->isDeposit = p->isCouponRate = false;
  p->couponAmt = 0;
  p->creditCardTransactions.emplace();
  p->taxAmt = 0.0;
  return p;
}

InvoiceDtoInvoicesPaymantList InvoiceDtoInvoicesPaymantList::withInvoice(
    InvoiceDtoInvoice& invoice) {
  InvoiceDtoInvoicesPaymantList maker;
  maker.paidAmt = 0.0;
  maker.isVoided = maker.isDeposit = maker.isCouponRate = false;
  maker.couponAmt = 0;
  maker.taxAmt = 0.0;
  maker.invoice = &invoice;
  return maker;
}

void InvoiceDtoInvoice::updateInvoiceNumToChild() {
  for (const auto& payment : rec::elements(paymentList))
    if (payment)
      for (const auto& transaction : rec::elements(payment->creditCardTransactions))
        if (transaction) transaction->invoiceNumber = invoiceNum;
}

std::shared_ptr<InvoiceDtoEntity> InvoiceDtoEntity::init(
    const std::shared_ptr<OrderEntity>& order,
    const std::vector<std::shared_ptr<InvoiceDtoInvoice>>& invoices) {
  if (!order) throw std::invalid_argument("an invoice needs its order");
  auto entity = std::make_shared<InvoiceDtoEntity>();
  entity->order = order;
  entity->isNewOrder = !order->seqNum.has_value();
  for (const auto& invoice : invoices) {
    if (!invoice) continue;
    invoice->orderSeqNum = seqNumber(order->seqNum);
    invoice->updateInvoiceNumToChild();
  }
  entity->invoices = invoices;
  double paid = 0.0;
  for (const auto& invoice : invoices)
    if (invoice) paid += invoice->paidAmt.value_or(0.0);
  order->paidAmt = paid;
  return entity;
}
