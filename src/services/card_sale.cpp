#include "services/card_sale.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "generated/json/base/json_text.h"
#include "model/invoice_dto_entity.h"
#include "model/log_redaction.h"
#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "services/checkout_service.h"
#include "services/detached_task.h"
#include "services/log_helper.h"
#include "services/unbooked_journal.h"

CardSale::CardSale(CartProvider& cart, CheckoutService& checkout, UnbookedJournal& journal,
                   QObject* parent)
    : QObject(parent), cart_(cart), checkout_(checkout), journal_(journal) {
  connect(&cart_, &CartProvider::orderLeft, this, &CardSale::orderLeft);
}

std::shared_ptr<CardSale::Sale> CardSale::saleOf(const PaymentHandle& payment) const {
  if (!payment) return nullptr;
  for (const auto& sale : sales_)
    if (sale->payment.lock() == payment) return sale;
  return nullptr;
}

std::shared_ptr<CardSale::Sale> CardSale::saleFor(const PaymentHandle& payment) {
  std::erase_if(sales_, [](const auto& sale) { return sale->payment.expired(); });
  if (auto sale = saleOf(payment)) return sale;
  auto sale = std::make_shared<Sale>();
  sale->payment = payment;
  sales_.push_back(sale);
  return sale;
}

bool CardSale::isLeft(const PaymentHandle& payment) const {
  return payment && std::any_of(left_.begin(), left_.end(),
                                [&](const auto& order) { return order.lock() == payment->order; });
}

bool CardSale::hasBooking(const PaymentHandle& payment) const {
  const auto sale = saleOf(payment);
  return sale && sale->bookingStarted;
}

void CardSale::orderLeft(const std::shared_ptr<OrderEntity>& order) {
  if (!order) return;
  std::erase_if(left_, [](const auto& left) { return left.expired(); });
  left_.push_back(order);
  // Booked as the watchdog books a walk-away; a copy, since a booking may change the list.
  for (const auto& sale : std::vector(sales_)) {
    const PaymentHandle payment = sale->payment.lock();
    if (!payment || payment->order != order || !sale->approved || sale->bookingStarted) continue;
    LogHelper::logInfo("approved card sale booked without a signature as its order is cleared: " +
                       order->seqNum.value_or(""));
    // The booking builds its invoice before its first wait, while the cart still holds the order.
    runDetached(this, "book the card sale before the clear", book(payment, std::string()));
  }
}

bool CardSale::hold(Sale& sale, Json entry) {
  sale.entry = entry;
  sale.held = true;
  return journal_.hold(std::move(entry));
}

void CardSale::report(Sale& sale, Json entry) {
  sale.entry = entry;
  sale.held = false;
  journal_.record(std::move(entry));
}

void CardSale::restore(Sale& sale, const Json& previous) {
  if (previous.is_null()) {
    journal_.forgetSale(sale.eCRRefNum);
    sale.entry = Json();
    sale.held = false;
  } else if (previous.value("state", Json()) == Json(UnbookedJournal::stateApproved)) {
    hold(sale, previous);
  } else {
    report(sale, previous);
  }
}

Json CardSale::approvedEntry(const Sale& sale, const CheckoutPayment& payment) const {
  Json entry = checkout_.unbookedEntry(payment);
  entry["state"] = UnbookedJournal::stateApproved;
  entry["eCRRefNum"] = sale.eCRRefNum;
  entry["orderId"] = payment.order->id.value_or("");
  return entry;
}

void CardSale::approvedAfterLeaving(Sale& sale, const CheckoutPayment& payment) {
  const OrderEntity& order = *payment.order;
  Json line = Json::object();
  line["orderId"] = order.id.value_or("");
  line["seqNum"] = order.seqNum.value_or("");
  line["totalAmt"] = order.totalAmt.value_or(0.0);
  const auto& transaction = payment.creditCardTransaction;
  line["transaction"] = transaction ? redactedForLog(*transaction) : Json();
  LogHelper::logError("card sale approved after the order was left: " + jsonText(line));
  // The money is taken but no screen will book it: staff reconcile it from the journal's line.
  report(sale, approvedEntry(sale, payment));
}

QCoro::Task<PaymentProcessResult> CardSale::attempt(PaymentHandle payment) {
  if (!payment) co_return PaymentProcessResult{false, std::nullopt};
  if (auto failure = co_await checkout_.fileForCardSale(payment)) co_return *failure;
  // The cart moved on while the order was being filed: no sale for an order nobody sees.
  if (isLeft(payment)) co_return CheckoutService::orderProblem();
  const std::shared_ptr<Sale> sale = saleFor(payment);
  Json previous;  // the entry an earlier attempt of the same ref left
  Json sent;
  const auto writeAhead = [&](const CheckoutService::CardSaleRequest& request) {
    sale->eCRRefNum = request.eCRRefNum;
    previous = journal_.saleEntry(request.eCRRefNum);
    const OrderEntity& order = *payment->order;
    sent = Json::object();
    sent["state"] = UnbookedJournal::stateSent;
    sent["eCRRefNum"] = request.eCRRefNum;
    sent["orderId"] = order.id.value_or("");
    sent["orderSeqNum"] = order.seqNum.value_or("");
    sent["amount"] = request.amount;
    sent["tip"] = request.tip;
    sent["moment"] = checkout_.momentText();
    sale->kept = payment;
    if (hold(*sale, sent)) return true;
    // Nothing may go to the terminal that the disk does not hold first.
    LogHelper::logError(
        "card sale not sent: its entry could not be written to the journal of unbooked sales "
        "(order " +
        order.seqNum.value_or("") + ")");
    restore(*sale, previous);
    if (!sale->approved) sale->kept.reset();
    return false;
  };
  const CheckoutService::CardSaleAnswer answer =
      co_await checkout_.sendCardSale(payment, writeAhead);
  using Outcome = CheckoutService::CardSaleOutcome;
  switch (answer.outcome) {
    case Outcome::NotSent:
      break;
    case Outcome::Refused:
      restore(*sale, previous);
      if (!sale->approved) sale->kept.reset();
      break;
    case Outcome::Unknown:
      sent["state"] = UnbookedJournal::stateUnknown;
      report(*sale, sent);
      if (!sale->approved) sale->kept.reset();  // nothing to book: staff check the terminal
      break;
    case Outcome::Approved:
      sale->approved = true;
      if (isLeft(payment))
        approvedAfterLeaving(*sale, *payment);
      else
        hold(*sale,
             approvedEntry(*sale, *payment));  // in memory, with a staff line, if not on disk
      break;
  }
  co_return answer.result;
}

QCoro::Task<bool> CardSale::bookUnsigned() {
  const std::shared_ptr<OrderEntity> order = cart_.order();
  PaymentHandle approved;
  for (const auto& sale : sales_)
    if (const PaymentHandle payment = sale->payment.lock();
        payment && order && payment->order == order && sale->approved)
      approved = payment;
  if (!approved) co_return false;
  co_return co_await book(approved, std::string());
}

QCoro::Task<bool> CardSale::book(PaymentHandle payment, std::optional<std::string> signature) {
  if (!payment) co_return false;
  const std::shared_ptr<Sale> sale = saleFor(payment);
  if (sale->running) {
    const PendingResult<bool> running = *sale->running;
    co_return co_await running;
  }
  if (sale->answer) co_return *sale->answer;
  PendingResult<bool> answer;
  sale->running = answer;
  const bool first = !std::exchange(sale->bookingStarted, true);
  if (first) Q_EMIT bookingStarted();
  // A booking the server never answered is posted again as it was built, under its invoice id.
  const bool again = !first && !payment->invoiceBody.isEmpty();
  runDetached(this, "book the card sale", run(sale, payment, answer, std::move(signature), again));
  co_return co_await answer;
}

QCoro::Task<> CardSale::run(std::shared_ptr<Sale> sale, PaymentHandle payment,
                            PendingResult<bool> answer, std::optional<std::string> signature,
                            bool again) {
  bool booked = false;
  try {
    booked = again ? co_await checkout_.postInvoiceAgain(payment)
                   : co_await checkout_.completePayment(payment, InvoiceDtoInvoice::kCardPayment,
                                                        std::move(signature));
  } catch (const std::exception& error) {
    LogHelper::logError(std::string("create invoice API exception: ") + error.what());
  } catch (...) {
    LogHelper::logError("create invoice API exception");
  }
  using Post = CheckoutPayment::InvoicePost;
  // Taken or refused, the server has answered for good; unanswered, it may be asked again.
  if (payment->invoicePost != Post::Unanswered) sale->answer = booked;
  if (payment->invoicePost == Post::Taken) {
    if (!sale->eCRRefNum.empty()) journal_.forgetSale(sale->eCRRefNum);
    sale->entry = Json();
    sale->held = false;
    sale->kept.reset();
  } else if (sale->eCRRefNum.empty()) {
    checkout_.journalUnbooked(*payment);  // a sale this kiosk did not send
  } else {
    // Not taken: staff get its line, with the invoice it was booked under.
    Json entry = sale->entry.is_object() ? sale->entry : approvedEntry(*sale, *payment);
    const Json unbooked = checkout_.unbookedEntry(*payment);
    entry["invoiceId"] = unbooked["invoiceId"];
    if (sale->held || entry != sale->entry) report(*sale, std::move(entry));
  }
  sale->running.reset();
  answer.complete(booked);
}

void CardSale::close() {
  for (const auto& sale : sales_) {
    if (!sale->held) continue;
    Json entry = sale->entry;
    if (entry.value("state", Json()) == Json(UnbookedJournal::stateSent))
      entry["state"] = UnbookedJournal::stateUnknown;
    report(*sale, std::move(entry));
  }
}
