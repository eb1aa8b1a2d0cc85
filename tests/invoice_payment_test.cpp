// The invoice built from the order, its totals, the booking of card and QR payments, the
// invoice post's entity and the redacted log forms.

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <set>
#include <stdexcept>

#include "coro_test.h"
#include "foundation/local_time.h"
#include "model/citcon_records.h"
#include "model/invoice_dto_entity.h"
#include "model/invoice_print_entity.h"
#include "model/log_redaction.h"
#include "model/order_entity.h"
#include "model/order_origin.h"
#include "model/payment_response_entity.h"
#include "test_clock.h"

namespace {

// The test's clock: the records are made at its moment.
const TestClock testClock(QDateTime(QDate(2026, 3, 4), QTime(12, 0, 5, 250)));

// Where the records are made: company "c1", branch "b1", at the test clock's moment.
OrderOrigin origin() { return {"c1", "b1", "T1", testClock.now()}; }

bool isNewId(const rec::Text& id) {
  static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
  return id && hex32.match(QString::fromStdString(*id)).hasMatch();
}

constexpr double kAbsent = -1;  // a table's "no value"

rec::Real optional(double value) { return value == kAbsent ? rec::Real() : rec::Real(value); }

template <class T>
std::shared_ptr<T> add(rec::List<T>& list) {
  auto record = std::make_shared<T>();
  list->push_back(record);
  return record;
}

// An order as the cart leaves it before the payment: one line, one tax of 8 %.
std::shared_ptr<OrderEntity> makeOrder(double subtotal, double tax, double tips) {
  auto order = OrderEntity::origin(3, origin());
  order->seqNum = "57";
  order->createdBy = 7;
  order->customerName = "Jane";
  order->subtotalAmt = subtotal;
  order->totalTaxAmt = tax;
  order->tipsAmt = tips;
  order->totalAmt = subtotal + tax + tips;  // the order adds its amounts without rounding

  auto orderTax = add(order->taxList);
  orderTax->taxID = 1;
  orderTax->name = "Tax";
  orderTax->taxRate = 8.0;
  orderTax->amt = tax;

  auto line = OrderDetailsList::origin(order->id, 3, nullptr, 1, order->companyID);
  line->id = "line-1";
  line->menuItemID = 11;
  line->price = subtotal;
  line->subtotalAmt = subtotal;
  line->totalAmt = subtotal + tax;
  auto lineTax = add(line->taxList);
  lineTax->taxID = 1;
  lineTax->name = "Tax";
  lineTax->taxRate = 8.0;
  lineTax->amt = tax;
  order->detailsList->push_back(line);
  return order;
}

PaymentResponseData cardAnswer(double total, double tip) {
  PaymentResponseData answer;
  answer.statusID = 5;
  answer.totalAmount = total;
  answer.tipAmount = optional(tip);
  answer.saleAmount = total;
  answer.cardNum = "************4242";
  answer.cardType = "VISA";
  answer.authCode = "A1B2C3";
  answer.nameOnCard = "JANE DOE";
  answer.expDate = "1229";
  answer.transactionNum = "77";
  answer.transactionTime = "2026-03-04 12:00:30";
  answer.taxAmount = 9.99;
  return answer;
}

// What the cart does on a completed payment, up to the invoice post's entity.
struct Completed {
  std::shared_ptr<OrderEntity> order;
  std::shared_ptr<InvoiceDtoInvoice> invoice;
  std::shared_ptr<InvoiceDtoInvoicesPaymantList> payment;
  std::shared_ptr<InvoiceDtoEntity> entity;
};

Completed complete(std::shared_ptr<OrderEntity> order, bool storeHasInclusiveTax, int type,
                   double amount, double reportedTip) {
  Completed c{order, InvoiceDtoInvoice::init(*order, storeHasInclusiveTax, origin()), nullptr,
              nullptr};
  c.invoice->calculateTotals();
  std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions> transaction;
  if (type == 3) {
    transaction = InvoiceDtoInvoicesPaymantListCreditCardTransactions::init(
        cardAnswer(amount, reportedTip), order->totalTaxAmt, origin(), true);
    transaction->signature = "data:image/png;base64,SIGNATURE";
    transaction->invoiceId = c.invoice->id;
    transaction->invoiceNumber = order->seqNum;
    transaction->paymentId = "3";
    transaction->staffId = c.invoice->createdBy;
    transaction->invoiceType = c.invoice->status;
  }
  c.payment = c.invoice->makePayment(type, amount, transaction);
  c.entity = InvoiceDtoEntity::init(order, {c.invoice});
  return c;
}

}  // namespace

class InvoicePaymentTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void invoiceIsBuiltFromTheOrder();
  void removedLinesAreLeftOut();
  void sequenceNumberMustBeAnInteger_data();
  void sequenceNumberMustBeAnInteger();
  void cardTransactionFromTheAnswer_data();
  void cardTransactionFromTheAnswer();
  void lineTotals_data();
  void lineTotals();
  void totalsRoundHalfAwayFromZero_data();
  void totalsRoundHalfAwayFromZero();
  void bookingAPayment_data();
  void bookingAPayment();
  void paidInvoiceTakesNoSecondPayment();
  void entityOfThePost();
  void redactedForLogCarriesNoSecrets();
};

void InvoicePaymentTest::invoiceIsBuiltFromTheOrder() {
  auto order = makeOrder(20.0, 1.6, 3.0);
  order->orderDiscountAmt = 4.0;
  order->totalTaxAmt = 99.0;  // not taken: the invoice sums its own tax records
  const auto invoice = InvoiceDtoInvoice::init(*order, false, origin());

  QVERIFY(isNewId(invoice->id));
  QCOMPARE(*invoice->companyID, std::string("c1"));
  QCOMPARE(*invoice->branchID, std::string("b1"));
  QCOMPARE(*invoice->status, InvoiceDtoInvoice::kOpen);
  QCOMPARE(*invoice->invoiceTime, localTimeText(testClock.now()));
  QCOMPARE(*invoice->orderSeqNum, 57);
  QCOMPARE(*invoice->invoiceNum, std::string("57"));
  QCOMPARE(*invoice->orderID, *order->id);
  QCOMPARE(*invoice->orderBy, 7);
  QCOMPARE(*invoice->createdBy, 7);
  QCOMPARE(*invoice->customerName, std::string("Jane"));
  QCOMPARE(*invoice->orderDiscountAmt, 0.0);
  QVERIFY(!invoice->totalTaxAmt);
  QCOMPARE(*invoice->balanceAmt, *invoice->totalAmt);
  QCOMPARE(*invoice->splitType, 0);
  QVERIFY(invoice->paymentList && invoice->paymentList->empty());
  QVERIFY(invoice->discountList && invoice->discountList->empty());

  QCOMPARE(invoice->taxList->size(), std::size_t(1));
  const auto& tax = *invoice->taxList->at(0);
  QVERIFY(isNewId(tax.id));
  QCOMPARE(*tax.invoiceID, *invoice->id);
  QCOMPARE(*tax.amt, 1.6);

  QCOMPARE(invoice->detailsList->size(), std::size_t(1));
  const auto& line = *invoice->detailsList->at(0);
  QVERIFY(isNewId(line.id));
  QCOMPARE(*line.orderDetailsId, std::string("line-1"));
  QCOMPARE(*line.invoiceID, *invoice->id);
  QCOMPARE(*line.invoiceTime, *invoice->invoiceTime);
  QCOMPARE(*line.branchId, std::string("b1"));
  QCOMPARE(*line.status, 0);
  QCOMPARE(*line.subTotalAmt, 20.0);
  QVERIFY(line.modifierList && line.modifierList->empty());
  QVERIFY(line.promotionList && line.promotionList->empty());
  QCOMPARE(line.taxList->size(), std::size_t(1));
  QVERIFY(!line.taxList->at(0)->toJson().contains("id"));  // tax sub-lines carry no id
  QCOMPARE(*line.taxList->at(0)->invoiceDetailsID, *line.id);
  QCOMPARE(*line.totalAmt, 21.6);  // the line's own totals ran

  // Every list is written, even empty.
  const Json json = invoice->toJson();
  for (const char* key : {"paymentList", "detailsList", "discountList", "taxList"})
    QVERIFY2(json[key].is_array(), key);
  QVERIFY(json["detailsList"][0]["promotionList"] == Json::array());

  // A second invoice of the same order shares no id.
  const auto again = InvoiceDtoInvoice::init(*order, false, origin());
  QVERIFY(*again->id != *invoice->id);
  QVERIFY(*again->taxList->at(0)->id != *tax.id);
  QVERIFY(*again->detailsList->at(0)->id != *line.id);
}

void InvoicePaymentTest::removedLinesAreLeftOut() {
  auto order = makeOrder(20.0, 1.6, 0.0);
  for (auto [status, qty] : {std::pair{3, 1}, {4, 1}, {0, 0}}) {
    auto removed = OrderDetailsList::origin(order->id, 3, nullptr, 1, order->companyID);
    removed->status = status;
    removed->qty = qty;
    auto modifier = add(removed->modifierList);
    modifier->modifierItemID = 5;
    order->detailsList->push_back(removed);
  }
  auto withOptions = OrderDetailsList::origin(order->id, 3, nullptr, 1, order->companyID);
  add(withOptions->modifierList)->modifierItemID = 5;
  add(withOptions->variantList)->variantID = 6;
  add(withOptions->promotionList)->promotionID = 8;
  order->detailsList->push_back(withOptions);

  const auto invoice = InvoiceDtoInvoice::init(*order, false, origin());
  QCOMPARE(invoice->detailsList->size(), std::size_t(2));
  QCOMPARE(invoice->taxList->size(), std::size_t(1));
  QCOMPARE(*invoice->taxList->at(0)->amt, 1.6);  // still the order's own tax total

  const auto& line = *invoice->detailsList->at(1);
  QVERIFY(isNewId(line.modifierList->at(0)->id));
  QCOMPARE(*line.modifierList->at(0)->modifierItemID, 5);
  QCOMPARE(*line.variantList->at(0)->variantID, 6);
  QVERIFY(!line.variantList->at(0)->toJson().contains("id"));
  QVERIFY(isNewId(line.promotionList->at(0)->id));
  QCOMPARE(*line.promotionList->at(0)->invoiceDetailsID, *line.id);
}

void InvoicePaymentTest::sequenceNumberMustBeAnInteger_data() {
  QTest::addColumn<QString>("seqNum");
  QTest::addColumn<bool>("absent");
  QTest::addColumn<int>("expected");  // -1: fails
  QTest::newRow("zero") << "0" << false << 0;
  QTest::newRow("answered number") << "1042" << false << 1042;
  QTest::newRow("text") << "A12" << false << -1;
  QTest::newRow("trailing text") << "12a" << false << -1;
  QTest::newRow("empty") << "" << false << -1;
  QTest::newRow("absent") << "" << true << -1;
}

void InvoicePaymentTest::sequenceNumberMustBeAnInteger() {
  QFETCH(QString, seqNum);
  QFETCH(bool, absent);
  QFETCH(int, expected);
  auto order = makeOrder(10.0, 0.8, 0.0);
  order->seqNum = absent ? rec::Text() : rec::Text(seqNum.toStdString());
  if (expected < 0) {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             InvoiceDtoInvoice::init(*order, false, origin()));
    order->seqNum = "5";
    auto invoice = InvoiceDtoInvoice::init(*order, false, origin());
    order->seqNum = absent ? rec::Text() : rec::Text(seqNum.toStdString());
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, InvoiceDtoEntity::init(order, {invoice}));
    return;
  }
  const auto invoice = InvoiceDtoInvoice::init(*order, false, origin());
  QCOMPARE(*invoice->orderSeqNum, expected);
  QCOMPARE(*invoice->invoiceNum, seqNum.toStdString());
  const auto entity = InvoiceDtoEntity::init(order, {invoice});
  QCOMPARE(*entity->isNewOrder, false);
  QCOMPARE(*invoice->orderSeqNum, expected);
}

void InvoicePaymentTest::cardTransactionFromTheAnswer_data() {
  QTest::addColumn<QString>("cardType");
  QTest::addColumn<QString>("terminalType");
  QTest::addColumn<int>("cardTypeID");  // -1: absent
  QTest::addColumn<QString>("port");
  QTest::newRow("VISA on pax") << "VISA"
                               << "pax" << 4 << "10009";
  QTest::newRow("visa in lower case") << "visa"
                                      << "pax" << -1 << "10009";
  QTest::newRow("OTHER on dejavoo") << "OTHER"
                                    << "dejavoo" << 0 << "8443";
  QTest::newRow("APPLEPAY, terminal unset") << "APPLEPAY"
                                            << "" << 9 << "8443";
  QTest::newRow("MASTERCARD") << "MASTERCARD"
                              << "pax" << 3 << "10009";
}

void InvoicePaymentTest::cardTransactionFromTheAnswer() {
  QFETCH(QString, cardType);
  QFETCH(QString, terminalType);
  QFETCH(int, cardTypeID);
  QFETCH(QString, port);
  auto answer = cardAnswer(24.6, 3.0);
  answer.cardType = cardType.toStdString();
  answer.statusID = 0;  // a repeated sale is booked the same way
  answer.terminalIP = "10.0.0.9";

  const auto t = InvoiceDtoInvoicesPaymantListCreditCardTransactions::init(
      answer, 1.6, origin(), terminalType == QLatin1String("pax"));
  QVERIFY(isNewId(t->id));
  QCOMPARE(*t->companyID, std::string("c1"));
  QCOMPARE(*t->branchID, std::string("b1"));
  QCOMPARE(t->cardTypeID, cardTypeID < 0 ? rec::Int() : rec::Int(cardTypeID));
  QCOMPARE(*t->terminalPort, port.toStdString());
  QCOMPARE(*t->status, std::string("Approved"));
  QCOMPARE(*t->statusID, 0);
  QCOMPARE(*t->taxAmount, 1.6);  // the order's tax, not the server's 9.99
  QCOMPARE(*t->refNum, std::string("77"));
  QCOMPARE(*t->totalAmount, 24.6);
  QCOMPARE(*t->tipAmount, 3.0);
  QCOMPARE(*t->terminalIP, std::string("10.0.0.9"));
  QCOMPARE(*t->creditTerminalType, 2);
  QCOMPARE(*t->posName, std::string("quillfern"));
  QCOMPARE(*t->isBatchClosed, false);
  QVERIFY(!t->signature && !t->invoiceId && !t->orderIndex);
}

void InvoicePaymentTest::lineTotals_data() {
  QTest::addColumn<double>("subtotal");
  QTest::addColumn<double>("promotion");
  QTest::addColumn<double>("discount");
  QTest::addColumn<double>("expectedDiscount");
  QTest::addColumn<double>("expectedTax");
  QTest::addColumn<double>("expectedTotal");
  QTest::newRow("tax on the full amount") << 10.0 << 0.0 << 0.0 << 0.0 << 0.8 << 10.8;
  QTest::newRow("tax after promotion and discount") << 10.0 << 1.0 << 1.5 << 2.5 << 0.6 << 8.1;
  QTest::newRow("discounts capped at the subtotal") << 5.0 << 3.0 << 4.0 << 5.0 << 0.0 << 0.0;
  QTest::newRow("total to the cent") << 1.99 << 0.0 << 0.0 << 0.0 << 0.1592 << 2.15;
}

void InvoicePaymentTest::lineTotals() {
  QFETCH(double, subtotal);
  QFETCH(double, promotion);
  QFETCH(double, discount);
  QFETCH(double, expectedDiscount);
  QFETCH(double, expectedTax);
  QFETCH(double, expectedTotal);
  InvoiceDtoInvoicesDetailsList line;
  line.subTotalAmt = subtotal;
  line.promotionList.emplace();
  add(line.promotionList)->amt = promotion;
  line.discountList.emplace();
  auto d = add(line.discountList);
  d->amt = discount;
  d->isAmtDiscount = true;
  line.taxList.emplace();
  add(line.taxList)->taxRate = 8.0;
  line.calculateTotals();
  QCOMPARE(*line.totalDiscountAmt, expectedDiscount);
  QVERIFY(std::abs(*line.taxAmt - expectedTax) < 1e-9);
  QCOMPARE(*line.taxList->at(0)->amt, *line.taxAmt);
  QCOMPARE(*line.totalAmt, expectedTotal);
}

void InvoicePaymentTest::totalsRoundHalfAwayFromZero_data() {
  QTest::addColumn<double>("serviceCharge");
  QTest::addColumn<double>("total");
  QTest::newRow("1.125") << 1.125 << 1.13;
  QTest::newRow("-1.125") << -1.125 << -1.13;
}

void InvoicePaymentTest::totalsRoundHalfAwayFromZero() {
  QFETCH(double, serviceCharge);
  QFETCH(double, total);
  InvoiceDtoInvoice invoice;
  invoice.subTotalAmt = 0.0;
  invoice.serviceChargeAmt = serviceCharge;
  invoice.calculateTotals();
  QCOMPARE(*invoice.totalAmt, total);
  QCOMPARE(*invoice.balanceAmt, total);
}

// Worked cases on an order of 20.00 with 1.60 tax and 3.00 tips unless a row says otherwise.
void InvoicePaymentTest::bookingAPayment_data() {
  QTest::addColumn<double>("subtotal");
  QTest::addColumn<double>("tax");
  QTest::addColumn<double>("orderTips");
  QTest::addColumn<bool>("inclusive");
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("amount");  // kAbsent: the order's own total
  QTest::addColumn<double>("reportedTip");
  QTest::addColumn<bool>("booked");
  QTest::addColumn<double>("paymentTax");
  QTest::addColumn<double>("paymentTips");
  QTest::addColumn<double>("tips");
  QTest::addColumn<double>("total");
  QTest::addColumn<double>("paid");
  QTest::addColumn<double>("change");
  QTest::addColumn<double>("balance");
  QTest::addColumn<int>("status");

  QTest::newRow("card paid in full") << 20.0 << 1.6 << 3.0 << false << 3 << 24.6 << 3.0 << true
                                     << 1.6 << 3.0 << 3.0 << 24.6 << 24.6 << 0.0 << 0.0 << 1;
  QTest::newRow("card with a larger tip raises the total")
      << 20.0 << 1.6 << 3.0 << false << 3 << 26.6 << 5.0 << true << 1.6 << 5.0 << 5.0 << 26.6
      << 26.6 << 0.0 << 0.0 << 1;
  QTest::newRow("card over-paid gives change")
      << 20.0 << 1.6 << 3.0 << false << 3 << 30.0 << 3.0 << true << 1.6 << 3.0 << 3.0 << 24.6
      << 30.0 << 5.4 << 0.0 << 1;
  QTest::newRow("card under-paid leaves the rest due")
      << 20.0 << 1.6 << 3.0 << false << 3 << 20.0 << 3.0 << true << 1.6 << 3.0 << 3.0 << 24.6
      << 20.0 << 0.0 << 4.6 << 3;
  QTest::newRow("card under-paid, tips remaining larger")
      << 20.0 << 1.6 << 3.0 << false << 3 << 23.0 << 1.0 << true << 1.6 << 1.0 << 3.0 << 24.6
      << 23.0 << 0.0 << 2.0 << 3;
  QTest::newRow("card tip below the invoice's keeps it open")
      << 20.0 << 1.6 << 3.0 << false << 3 << 24.6 << 1.0 << true << 1.6 << 1.0 << 3.0 << 24.6
      << 24.6 << 0.0 << 2.0 << 3;
  QTest::newRow("card answer without a tip counts it as 0")
      << 20.0 << 1.6 << 0.0 << false << 3 << 21.6 << kAbsent << true << 1.6 << 0.0 << 0.0 << 21.6
      << 21.6 << 0.0 << 0.0 << 1;
  QTest::newRow("QR paid in full") << 20.0 << 1.6 << 3.0 << false << 11 << kAbsent << 0.0 << true
                                   << 1.6 << 3.0 << 3.0 << 24.6 << 24.6 << 0.0 << 0.0 << 1;
  QTest::newRow("QR with inclusive tax: the total leaves the tax out")
      << 20.0 << 1.6 << 3.0 << true << 11 << 23.0 << 0.0 << true << 1.6 << 3.0 << 3.0 << 23.0
      << 23.0 << 0.0 << 0.0 << 1;
  QTest::newRow("QR of the unrounded order total pays in full")
      << 0.7 << 0.1 << 0.0 << false << 11 << kAbsent << 0.0 << true << 0.1 << 0.0 << 0.0 << 0.8
      << 0.8 << 0.0 << 0.0 << 1;
  QTest::newRow("QR of 1.90 with 1.60 tax and 0.30 tips pays in full")
      << 0.0 << 1.6 << 0.3 << false << 11 << 1.9 << 0.0 << true << 1.6 << 0.3 << 0.3 << 1.9 << 1.9
      << 0.0 << 0.0 << 1;
  QTest::newRow("zero amount books nothing")
      << 20.0 << 1.6 << 3.0 << false << 11 << 0.0 << 0.0 << false << 0.0 << 0.0 << 3.0 << 24.6
      << 0.0 << 0.0 << 24.6 << 3;
  QTest::newRow("another payment type books nothing")
      << 20.0 << 1.6 << 3.0 << false << 6 << 24.6 << 0.0 << false << 0.0 << 0.0 << 3.0 << 24.6
      << 0.0 << 0.0 << 24.6 << 3;
}

void InvoicePaymentTest::bookingAPayment() {
  QFETCH(double, subtotal);
  QFETCH(double, tax);
  QFETCH(double, orderTips);
  QFETCH(bool, inclusive);
  QFETCH(int, type);
  QFETCH(double, amount);
  QFETCH(double, reportedTip);
  QFETCH(bool, booked);
  QFETCH(double, paymentTax);
  QFETCH(double, paymentTips);
  QFETCH(double, tips);
  QFETCH(double, total);
  QFETCH(double, paid);
  QFETCH(double, change);
  QFETCH(double, balance);
  QFETCH(int, status);

  auto order = makeOrder(subtotal, tax, orderTips);
  if (inclusive) order->totalAmt = subtotal + orderTips;
  if (amount == kAbsent) amount = *order->totalAmt;
  const Completed c = complete(order, inclusive, type, amount, reportedTip);
  const InvoiceDtoInvoice& inv = *c.invoice;

  QCOMPARE(bool(c.payment), booked);
  QCOMPARE(inv.paymentList->size(), std::size_t(booked ? 1 : 0));
  QCOMPARE(*inv.tipsAmt, tips);
  QCOMPARE(*inv.totalAmt, total);
  QCOMPARE(*inv.paidAmt, paid);
  QCOMPARE(*inv.changeAmt, change);
  QCOMPARE(*inv.balanceAmt, balance);
  QCOMPARE(*inv.status, std::int64_t(status));
  QCOMPARE(*c.order->paidAmt, paid);
  if (inclusive) QCOMPARE(*inv.detailsList->at(0)->totalAmt, 21.6);  // the line still adds tax

  if (!booked) return;
  const auto& p = *c.payment;
  QCOMPARE(*p.paymentTypeID, std::int64_t(type));
  QCOMPARE(*p.paidAmt, paid);
  QCOMPARE(*p.taxAmt, paymentTax);
  QCOMPARE(*p.tipsAmt, paymentTips);
  QCOMPARE(*p.orderAmt, total);
  QCOMPARE(*p.invoiceID, *inv.id);
  QCOMPARE(*p.staffName, std::string("Quill fern"));
  QVERIFY(isNewId(p.id));
  const Json json = p.toJson();
  if (type == 3) {
    QCOMPARE(p.creditCardTransactions->size(), std::size_t(1));
    QCOMPARE(*p.cardNumber, std::string("************4242"));
    QCOMPARE(*p.invoiceTime, std::string("2026-03-04 12:00:30"));
    QCOMPARE(*p.creditCardTransactions->at(0)->invoiceNumber, std::string("57"));
    QCOMPARE(json["creditCardTransactions"].size(), std::size_t(1));
  } else {
    QVERIFY(json["creditCardTransactions"] == Json::array());
    QCOMPARE(*p.invoiceTime, *inv.invoiceTime);
  }
}

void InvoicePaymentTest::paidInvoiceTakesNoSecondPayment() {
  const Completed c = complete(makeOrder(20.0, 1.6, 3.0), false, 11, 24.6, 0.0);
  QCOMPARE(*c.invoice->status, InvoiceDtoInvoice::kPaid);
  QVERIFY(!c.invoice->makePayment(11, 5.0));
  QVERIFY(!c.invoice->makePayment(3, 5.0, nullptr));
  QCOMPARE(c.invoice->paymentList->size(), std::size_t(1));
  QCOMPARE(*c.invoice->paidAmt, 24.6);
  QCOMPARE(*c.invoice->status, InvoiceDtoInvoice::kPaid);
}

void InvoicePaymentTest::entityOfThePost() {
  const Completed c = complete(makeOrder(20.0, 1.6, 3.0), false, 3, 24.6, 3.0);
  const InvoiceDtoEntity& entity = *c.entity;
  QCOMPARE(*entity.isNewOrder, false);
  QVERIFY(entity.order == c.order);
  QVERIFY(entity.invoices->at(0) == c.invoice);
  QCOMPARE(*c.order->paidAmt, *c.invoice->paidAmt);

  const Json json = entity.toJson();
  QVERIFY(json["order"] == c.order->toJson());
  const Json& invoice = json["invoices"][0];
  QCOMPARE(invoice["orderSeqNum"].get<int>(), 57);
  QVERIFY(invoice["paymentList"][0]["creditCardTransactions"][0]["invoiceNumber"] == Json("57"));
  // Reals keep their decimal point on the wire.
  QVERIFY(QString::fromStdString(json.dump()).contains(R"("changeAmt":0.0)"));
}

void InvoicePaymentTest::redactedForLogCarriesNoSecrets() {
  const auto answer = cardAnswer(24.6, 3.0);
  const Json redactedAnswer = redactedForLog(answer);
  QVERIFY(redactedAnswer["cardNum"] == Json("****4242"));
  for (const char* key : {"authCode", "nameOnCard", "expDate", "signature"})
    QVERIFY2(!redactedAnswer.contains(key), key);
  QVERIFY(redactedAnswer["totalAmount"] == Json(24.6));
  QVERIFY(redactedAnswer["statusID"] == Json(5));

  const Completed c = complete(makeOrder(20.0, 1.6, 3.0), false, 3, 24.6, 3.0);
  InvoicePrintEntity print;
  print.PrinterID = "p1";
  print.Invoice = c.invoice;
  CitconRequest pay;
  pay.barcode = "281234567890123456";
  pay.total = 24.6;
  for (const Json& redacted :
       {redactedForLog(*c.entity), redactedForLog(*c.invoice), redactedForLog(print),
        redactedForLog(*c.payment), redactedForLog(pay)}) {
    const QString text = QString::fromStdString(redacted.dump());
    for (const char* secret :
         {"************4242", "A1B2C3", "JANE DOE", "1229", "SIGNATURE", "281234567890123456"})
      QVERIFY2(!text.contains(secret), qPrintable(text));
  }
  const Json payment = redactedForLog(*c.entity)["invoices"][0]["paymentList"][0];
  QVERIFY(payment["cardNumber"] == Json("****4242"));
  QVERIFY(payment["creditCardTransactions"][0]["cardNum"] == Json("****4242"));
  QVERIFY(payment["paidAmt"] == Json(24.6));
  QVERIFY(!redactedForLog(pay).contains("barcode"));
  QVERIFY(redactedForLog(pay)["total"] == Json(24.6));
  // The records themselves are untouched.
  QCOMPARE(*c.payment->cardNumber, std::string("************4242"));
  QVERIFY(maskedCardNumber(rec::Text()) == std::nullopt);
  QCOMPARE(*maskedCardNumber(std::string("12")), std::string("****12"));
}

QTEST_GUILESS_MAIN(InvoicePaymentTest)
#include "invoice_payment_test.moc"
