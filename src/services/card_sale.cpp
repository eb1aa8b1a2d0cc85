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

namespace {

using Post = CheckoutPayment::InvoicePost;

bool hasState(const Json& entry, const char* state) {
  return entry.is_object() && entry.value("state", Json()) == Json(state);
}

}  // namespace

CardSale::CardSale(CartProvider& cart, CheckoutService& checkout, UnbookedJournal& journal,
                   QObject* parent)
    : QObject(parent), cart_(cart), checkout_(checkout), journal_(journal) {
  connect(&cart_, &CartProvider::orderLeft, this, &CardSale::orderLeft);
}

void CardSale::keep(const PaymentHandle& payment) {
  if (std::find(unsettled_.begin(), unsettled_.end(), payment) == unsettled_.end())
    unsettled_.push_back(payment);
}

void CardSale::settled(const PaymentHandle& payment) { std::erase(unsettled_, payment); }

bool CardSale::isLeft(const PaymentHandle& payment) const {
  return payment && std::any_of(left_.begin(), left_.end(),
                                [&](const auto& order) { return order.lock() == payment->order; });
}

bool CardSale::hasBooking(const PaymentHandle& payment) const {
  return payment && payment->cardSale.booking.has_value();
}

void CardSale::orderLeft(const std::shared_ptr<OrderEntity>& order) {
  if (!order) return;
  std::erase_if(left_, [](const auto& left) { return left.expired(); });
  left_.push_back(order);
  // Booked as the watchdog books a walk-away; a copy, since a booking may change the list.
  for (const PaymentHandle& payment : std::vector(unsettled_)) {
    if (payment->order != order || !payment->creditCardTransaction || hasBooking(payment)) continue;
    LogHelper::logInfo(
        "approved card sale booked without a signature as the cart leaves its order: " +
        order->seqNum.value_or(""));
    // The booking builds its invoice before its first wait, while the cart still holds the order.
    runDetached(this, "book the card sale before the clear", book(payment, std::string()));
  }
}

bool CardSale::hold(CheckoutPayment& payment, Json entry) {
  payment.cardSale.entry = entry;
  payment.cardSale.held = true;
  return journal_.hold(std::move(entry));
}

void CardSale::report(CheckoutPayment& payment, Json entry) {
  payment.cardSale.entry = entry;
  payment.cardSale.held = false;
  journal_.record(std::move(entry));
}

void CardSale::restore(CheckoutPayment& payment, const Json& previous) {
  if (previous.is_null()) {
    journal_.forgetSale(payment.cardSale.eCRRefNum);
    payment.cardSale.entry = Json();
    payment.cardSale.held = false;
  } else if (hasState(previous, UnbookedJournal::stateApproved)) {
    hold(payment, previous);
  } else {
    report(payment, previous);
  }
}

Json CardSale::approvedEntry(const CheckoutPayment& payment) const {
  Json entry = checkout_.unbookedEntry(payment);
  entry["state"] = UnbookedJournal::stateApproved;
  entry["eCRRefNum"] = payment.cardSale.eCRRefNum;
  entry["orderId"] = payment.order->id.value_or("");
  return entry;
}

void CardSale::approvedAfterLeaving(CheckoutPayment& payment) {
  const OrderEntity& order = *payment.order;
  Json line = Json::object();
  line["orderId"] = order.id.value_or("");
  line["seqNum"] = order.seqNum.value_or("");
  line["totalAmt"] = order.totalAmt.value_or(0.0);
  const auto& transaction = payment.creditCardTransaction;
  line["transaction"] = transaction ? redactedForLog(*transaction) : Json();
  LogHelper::logError("card sale approved after the order was left: " + jsonText(line));
  // The money is taken but no screen will book it: staff reconcile it from the journal's line.
  report(payment, approvedEntry(payment));
}

QCoro::Task<PaymentProcessResult> CardSale::attempt(PaymentHandle payment) {
  if (!payment) co_return PaymentProcessResult{false, std::nullopt};
  if (auto failure = co_await checkout_.fileForCardSale(CheckoutService::CardSteps(), payment))
    co_return *failure;
  // The cart moved on while the order was being filed: no sale for an order nobody sees.
  if (isLeft(payment)) co_return CheckoutService::orderProblem();
  CheckoutPayment::CardSaleState& sale = payment->cardSale;
  Json previous;  // the entry an earlier attempt of the same ref left
  Json sent;
  bool held = false;  // this attempt's entry is on disk
  const auto writeAhead = [&](const CheckoutService::CardSaleRequest& request) {
    sale.eCRRefNum = request.eCRRefNum;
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
    keep(payment);
    if (hold(*payment, sent)) {
      held = true;
      return true;
    }
    // Nothing may go to the terminal that the disk does not hold first.
    LogHelper::logError(
        "card sale not sent: its entry could not be written to the journal of unbooked sales "
        "(order " +
        order.seqNum.value_or("") + ")");
    restore(*payment, previous);
    if (!payment->creditCardTransaction) settled(payment);
    return false;
  };
  const CheckoutService::CardSaleAnswer answer =
      co_await checkout_.sendCardSale(CheckoutService::CardSteps(), payment, writeAhead);
  using Outcome = CheckoutService::CardSaleOutcome;
  switch (answer.outcome) {
    case Outcome::NotSent:
      if (!held) break;  // no entry was written for it
      [[fallthrough]];   // nothing went out: the terminal has not seen it
    case Outcome::Refused:
      restore(*payment, previous);
      if (!payment->creditCardTransaction) settled(payment);
      break;
    case Outcome::Unknown:
      sent["state"] = UnbookedJournal::stateUnknown;
      report(*payment, sent);
      // Nothing to book: staff check the terminal.
      if (!payment->creditCardTransaction) settled(payment);
      break;
    case Outcome::Approved:
      if (isLeft(payment)) {
        approvedAfterLeaving(*payment);
        settled(payment);  // nobody books it: staff have it
      } else {
        hold(*payment, approvedEntry(*payment));  // in memory, with a staff line, if not on disk
      }
      break;
  }
  co_return answer.result;
}

QCoro::Task<bool> CardSale::bookUnsigned() {
  PaymentHandle approved;
  for (const PaymentHandle& payment : unsettled_)
    if (payment->creditCardTransaction && !isLeft(payment)) approved = payment;
  if (!approved) co_return false;
  co_return co_await book(approved, std::string());
}

QCoro::Task<bool> CardSale::book(PaymentHandle payment, std::optional<std::string> signature) {
  if (!payment) co_return false;
  CheckoutPayment::CardSaleState& sale = payment->cardSale;
  // One in flight, or one the server answered: its answer, nothing posted.
  if (sale.booking && (!sale.booking->isDone() || payment->invoicePost != Post::Unanswered)) {
    const PendingResult<bool> booking = *sale.booking;
    co_return co_await booking;
  }
  const bool first = !sale.booking;
  PendingResult<bool> answer;
  sale.booking = answer;
  keep(payment);
  if (first) Q_EMIT bookingStarted();
  // A booking the server never answered is posted again as it was built, under its invoice id.
  const bool again = !first && !payment->invoiceBody.isEmpty();
  runDetached(this, "book the card sale", run(payment, answer, std::move(signature), again));
  co_return co_await answer;
}

QCoro::Task<> CardSale::run(PaymentHandle payment, PendingResult<bool> answer,
                            std::optional<std::string> signature, bool again) {
  bool booked = false;
  try {
    booked = again ? co_await checkout_.postInvoiceAgain(CheckoutService::CardSteps(), payment)
                   : co_await checkout_.completePayment(CheckoutService::CardSteps(), payment,
                                                        std::move(signature));
  } catch (const std::exception& error) {
    LogHelper::logError(std::string("create invoice API exception: ") + error.what());
  } catch (...) {
    LogHelper::logError("create invoice API exception");
  }
  CheckoutPayment::CardSaleState& sale = payment->cardSale;
  if (payment->invoicePost == Post::Taken) {
    const Json invoiceId = sale.entry.is_object() ? sale.entry.value("invoiceId", Json()) : Json();
    if (!sale.eCRRefNum.empty())
      journal_.forgetSale(sale.eCRRefNum);
    else if (invoiceId.is_string())  // a sale this kiosk did not send, kept by its invoice
      journal_.forget(invoiceId.get<std::string>());
    sale.entry = Json();
    sale.held = false;
  } else {
    // Not taken: staff get its line, with the invoice and transaction it was booked under and
    // this moment; once per invoice (a repeat posts the same one).
    Json entry =
        sale.eCRRefNum.empty() ? checkout_.unbookedEntry(*payment) : approvedEntry(*payment);
    const bool reported = sale.entry.is_object() &&
                          sale.entry.value("invoiceId", Json()) == entry.value("invoiceId", Json());
    if (sale.held || !reported) report(*payment, std::move(entry));
  }
  // Taken or refused, the server has answered for good; unanswered, it may be asked again.
  if (payment->invoicePost != Post::Unanswered) settled(payment);
  answer.complete(booked);
}

void CardSale::close() {
  for (const PaymentHandle& payment : std::vector(unsettled_)) {
    if (!payment->cardSale.held) continue;
    Json entry = payment->cardSale.entry;
    if (hasState(entry, UnbookedJournal::stateSent)) entry["state"] = UnbookedJournal::stateUnknown;
    report(*payment, std::move(entry));
  }
}
