// Invoice arithmetic: line and invoice totals, booking a payment, and paid, change, balance,
// tips and status from the payments. An absent amount counts as 0. Amounts of money that are
// compared or booked are taken to the cent, so that float noise (0.70 + 0.10 is
// 0.7999999999999999) neither leaves a balance nor keeps an invoice open.

#include <algorithm>
#include <span>

#include "foundation/math_helper.h"
#include "model/invoice_dto_entity.h"

namespace {

using Payment = InvoiceDtoInvoicesPaymantList;

double money(const rec::Real& value) { return value.value_or(0.0); }
double cents(double value) { return MathHelper::roundDouble(value, 2); }

template <class T>
std::span<const std::shared_ptr<T>> each(const rec::List<T>& list) {
  if (!list) return {};
  return *list;
}

bool counts(const Payment& payment) { return !payment.isVoided.value_or(false); }

// A discount given as a rate takes rate times the base (the rate is a plain factor).
template <class Discount>
double discountAmount(Discount& discount, double base) {
  if (discount.isAmtDiscount == false) discount.amt = double(discount.rate.value_or(0)) * base;
  return money(discount.amt);
}

double invoiceTotal(const InvoiceDtoInvoice& invoice) {
  return cents(money(invoice.subTotalAmt) - money(invoice.orderDiscountAmt) +
               (invoice.taxInclusive ? 0.0 : money(invoice.totalTaxAmt)) +
               money(invoice.serviceChargeAmt) + money(invoice.tipsAmt));
}

double tipsOfPayments(const InvoiceDtoInvoice& invoice) {
  double tips = 0.0;
  for (const auto& payment : each(invoice.paymentList))
    if (payment && counts(*payment)) tips += money(payment->tipsAmt);
  return tips;
}

// The split of a new payment of x: at most the invoice's tax, then at most its own tip.
bool doGenericPayment(Payment& payment, std::int64_t paymentType, double x) {
  payment.paymentTypeID = paymentType;
  payment.taxAmt = std::min(x, money(payment.taxAmt));
  payment.tipsAmt = std::min(cents(x - *payment.taxAmt), money(payment.tipsAmt));
  payment.paidAmt = x;
  return x > 0;
}

}  // namespace

void InvoiceDtoInvoicesDetailsList::calculateTotals() {
  const double subtotal = money(subTotalAmt);
  double promotions = 0.0;
  for (const auto& promotion : each(promotionList))
    if (promotion) promotions += money(promotion->amt);
  double discounts = 0.0;
  for (const auto& discount : each(discountList))
    if (discount) discounts += discountAmount(*discount, subtotal);
  const double discount = std::min(discounts + promotions, subtotal);
  totalDiscountAmt = discount;
  double tax = 0.0;
  for (const auto& line : each(taxList)) {
    if (!line) continue;
    line->amt = (subtotal - discount) * money(line->taxRate) / 100;
    tax += *line->amt;
  }
  taxAmt = tax;
  totalAmt = cents(tax + subtotal - discount);
}

void InvoiceDtoInvoice::calculateTotals() {
  if (splitType.value_or(0) != 0) return;
  double lineDiscounts = 0.0;
  for (const auto& line : each(detailsList)) {
    if (!line) continue;
    line->calculateTotals();
    lineDiscounts += money(line->totalDiscountAmt);
  }
  const double subtotal = money(subTotalAmt);
  double orderDiscounts = 0.0;
  for (const auto& discount : each(discountList))
    if (discount) orderDiscounts += discountAmount(*discount, subtotal);
  orderDiscountAmt = std::min(orderDiscounts, subtotal);
  totalDiscountAmt = lineDiscounts + *orderDiscountAmt;
  double tax = 0.0;
  for (const auto& line : each(taxList))
    if (line) tax += money(line->amt);
  totalTaxAmt = cents(tax);
  totalAmt = invoiceTotal(*this);
  balanceAmt = cents(*totalAmt - (money(paidAmt) - money(changeAmt)));
}

std::shared_ptr<Payment> Payment::makeCCPayment(
    double amount, const std::shared_ptr<Transaction>& transaction) const {
  if (!invoice) return nullptr;
  auto payment = init(*invoice);
  if (transaction) {
    payment->creditCardTransactions->push_back(transaction);
    payment->cardNumber = transaction->cardNum;
    payment->tipsAmt = transaction->tipAmount;
    payment->invoiceTime = transaction->transactionTime;
  }
  payment->orderAmt = payment->paidAmt = invoice->totalAmt;
  payment->taxAmt = invoice->totalTaxAmt;
  return doGenericPayment(*payment, InvoiceDtoInvoice::kCardPayment, amount) ? payment : nullptr;
}

std::shared_ptr<Payment> Payment::makeAlipay(double amount) const {
  if (!invoice) return nullptr;
  auto payment = init(*invoice);
  payment->orderAmt = payment->paidAmt = invoice->totalAmt;
  payment->taxAmt = invoice->totalTaxAmt;
  payment->tipsAmt = invoice->tipsAmt;
  payment->invoiceTime = invoice->invoiceTime;
  return doGenericPayment(*payment, InvoiceDtoInvoice::kQrPayment, amount) ? payment : nullptr;
}

double Payment::updatePayment(double remaining, double invoiceTotal) {
  if (!isDeposit.value_or(false) && !isVoided.value_or(false)) orderAmt = remaining;
  if (paymentTypeID == 6) {
    const double coupon = double(couponAmt.value_or(0));
    paidAmt =
        isCouponRate.value_or(false) ? MathHelper::roundDouble(invoiceTotal * coupon, 0) : coupon;
  }
  return std::min(money(orderAmt), money(paidAmt));
}

std::shared_ptr<Payment> InvoiceDtoInvoice::makePayment(
    std::int64_t paymentType, double amount,
    const std::shared_ptr<Payment::Transaction>& transactions) {
  std::shared_ptr<Payment> payment;
  const double paid = cents(amount);
  if (paid > 0 && status != kPaid) {
    const Payment maker = Payment::withInvoice(*this);
    if (paymentType == kCardPayment)
      payment = maker.makeCCPayment(paid, transactions);
    else if (paymentType == kQrPayment)
      payment = maker.makeAlipay(paid);
    if (payment) {
      rec::ensure(paymentList).push_back(payment);
    }
  }
  calculatePaymentTotals();
  return payment;
}

void InvoiceDtoInvoice::calculatePaymentTotals() {
  changeAmt = paidAmt = balanceAmt = 0.0;
  const double paymentTips = tipsOfPayments(*this);
  tipsAmt = std::max(money(tipsAmt), paymentTips);
  if (splitType.value_or(0) != 4) totalAmt = invoiceTotal(*this);
  const double total = money(totalAmt);
  const double deposit = money(depositAmt);
  const double target = status == kOpen && deposit > 0 ? deposit : total;

  double paid = 0.0;
  double noChange = 0.0;  // paid by payments that give no change
  for (const auto& payment : each(paymentList)) {
    if (!payment || !counts(*payment)) continue;
    payment->updatePayment(cents(total - paid), total);
    const std::int64_t type = payment->paymentTypeID.value_or(0);
    if (type != 0) paid += money(payment->paidAmt);
    if (type == 2 || type == 4 || type == 6) noChange += money(payment->paidAmt);
  }
  paid = cents(paid);
  noChange = cents(noChange);

  double change = 0.0;
  if (paid >= target) {
    change = paid - target;
    if (noChange > target) {
      noChange -= target;
      change = paid - target - noChange;
    } else {
      noChange = 0.0;
    }
  } else {
    noChange = 0.0;
  }
  change = cents(change);
  paidAmt = paid;
  changeAmt = change;

  double balance = cents(total - paid - change + noChange);
  const double tipsRemaining = cents(money(tipsAmt) - paymentTips);
  if (balance < tipsRemaining) balance = tipsRemaining;
  balanceAmt = balance;

  // The status.
  if (deposit > 0 && deposit <= cents(paid - change) && status == kOpen) {
    for (const auto& payment : each(paymentList))
      if (payment) payment->isDeposit = true;
    status = kDepositCovered;
    return;
  }
  const double due = deposit > 0 && status == kOpen ? cents(deposit - paid) : balance;
  status = due > 0 ? kOpen : kPaid;
}
