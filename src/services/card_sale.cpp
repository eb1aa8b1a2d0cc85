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

CardSale::CardSale(CartProvider& cart, CheckoutService& checkout, QObject* parent)
    : QObject(parent), cart_(cart), checkout_(checkout) {
  connect(&cart_, &CartProvider::aboutToClear, this, &CardSale::bookBeforeClear);
}

void CardSale::bookBeforeClear() {
  const std::shared_ptr<OrderEntity> order = cart_.order();
  if (!order) return;
  // Booked as the watchdog books a walk-away; a copy, since each booking leaves the list.
  for (const PaymentHandle& payment : std::vector(approved_)) {
    if (payment->order != order) continue;
    LogHelper::logInfo("approved card sale booked without a signature as its order is cleared: " +
                       order->seqNum.value_or(""));
    // The booking builds its invoice before its first wait, while the cart still holds the order.
    runDetached(this, "book the card sale before the clear", book(payment, std::string()));
  }
}

void CardSale::close() {
  for (const PaymentHandle& payment : std::exchange(approved_, {}))
    if (!hasBooking(payment)) checkout_.journalUnbooked(*payment);
}

bool CardSale::hasBooking(const PaymentHandle& payment) const {
  return payment && std::any_of(bookings_.begin(), bookings_.end(), [&](const Booking& booking) {
           return booking.payment.lock() == payment;
         });
}

QCoro::Task<PaymentProcessResult> CardSale::attempt(PaymentHandle payment) {
  if (!payment) co_return PaymentProcessResult{false, std::nullopt};
  const std::shared_ptr<OrderEntity> order = payment->order;
  PaymentProcessResult result = co_await checkout_.doCCPayment(payment);
  if (!result.success) co_return result;
  if (cart_.order() != order) {
    Json line = Json::object();
    line["orderId"] = order->id.value_or("");
    line["seqNum"] = order->seqNum.value_or("");
    line["totalAmt"] = order->totalAmt.value_or(0.0);
    const auto& transaction = payment->creditCardTransaction;
    line["transaction"] = transaction ? redactedForLog(*transaction) : Json();
    LogHelper::logError("card sale approved after the order was left: " + jsonText(line));
    co_return result;
  }
  if (!hasBooking(payment) &&
      std::find(approved_.begin(), approved_.end(), payment) == approved_.end())
    approved_.push_back(payment);
  co_return result;
}

QCoro::Task<bool> CardSale::book(PaymentHandle payment, std::optional<std::string> signature) {
  if (!payment) co_return false;
  std::erase_if(bookings_, [](const Booking& b) { return b.payment.expired(); });
  for (const Booking& booking : bookings_)
    if (booking.payment.lock() == payment) {
      const PendingResult<bool> answer = booking.answer;
      co_return co_await answer;
    }
  std::erase(approved_, payment);
  PendingResult<bool> answer;
  bookings_.push_back({payment, answer});
  Q_EMIT bookingStarted();
  runDetached(this, "book the card sale", run(payment, answer, std::move(signature)));
  co_return co_await answer;
}

QCoro::Task<> CardSale::run(PaymentHandle payment, PendingResult<bool> answer,
                            std::optional<std::string> signature) {
  bool booked = false;
  try {
    booked = co_await checkout_.completePayment(payment, InvoiceDtoInvoice::kCardPayment,
                                                std::move(signature));
  } catch (const std::exception& error) {
    LogHelper::logError(std::string("create invoice API exception: ") + error.what());
  } catch (...) {
    LogHelper::logError("create invoice API exception");
  }
  answer.complete(booked);
}
