#include "services/card_sale.h"

#include <exception>

#include "generated/json/base/json_text.h"
#include "model/invoice_dto_entity.h"
#include "model/log_redaction.h"
#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "services/checkout_payment.h"
#include "services/checkout_service.h"
#include "services/detached_task.h"
#include "services/log_helper.h"

namespace {
constexpr std::int64_t kCardPayment = 3;
}  // namespace

CardSale::CardSale(CartProvider& cart, CheckoutService& checkout, QObject* parent)
    : QObject(parent), cart_(cart), checkout_(checkout) {
  connect(&cart_, &CartProvider::aboutToClear, this, &CardSale::bookBeforeClear);
}

void CardSale::bookBeforeClear() {
  const std::shared_ptr<OrderEntity> order = cart_.order();
  const auto payment = checkout_.payment();
  if (!order || !payment || payment->order != order || !payment->creditCardTransaction ||
      hasBooking(order))
    return;
  LogHelper::logInfo("approved card sale booked without a signature as its order is cleared: " +
                     order->seqNum.value_or(""));
  // The booking builds its invoice before its first wait, while the cart still holds the order.
  runDetached(this, "book the card sale before the clear", book(std::string()));
}

QCoro::Task<PaymentProcessResult> CardSale::attempt() {
  const std::shared_ptr<OrderEntity> order = cart_.order();
  QCoro::Task<PaymentProcessResult> sale = checkout_.doCCPayment();
  // The sale has made its order's payment before its first wait.
  const std::shared_ptr<const CheckoutPayment> payment = checkout_.payment();
  PaymentProcessResult result = co_await std::move(sale);
  if (result.success && order && cart_.order() != order) {
    Json line = Json::object();
    line["orderId"] = order->id.value_or("");
    line["seqNum"] = order->seqNum.value_or("");
    line["totalAmt"] = order->totalAmt.value_or(0.0);
    const auto transaction = payment ? payment->creditCardTransaction : nullptr;
    line["transaction"] = transaction ? redactedForLog(*transaction) : Json();
    LogHelper::logError("card sale approved after the order was left: " + jsonText(line));
  }
  co_return result;
}

const CardSale::Booking* CardSale::find(const std::shared_ptr<OrderEntity>& order) const {
  for (const Booking& booking : bookings_)
    if (!booking.order.owner_before(order) && !order.owner_before(booking.order) &&
        !booking.order.expired())
      return &booking;
  return nullptr;
}

bool CardSale::hasBooking(const std::shared_ptr<OrderEntity>& order) const {
  return order && find(order);
}

QCoro::Task<bool> CardSale::book(std::optional<std::string> signature) {
  const std::shared_ptr<OrderEntity> order = cart_.order();
  if (!order) co_return false;
  if (const Booking* booking = find(order)) {
    const PendingResult<bool> answer = booking->answer;
    co_return co_await answer;
  }
  std::erase_if(bookings_, [](const Booking& b) { return b.order.expired(); });
  PendingResult<bool> answer;
  bookings_.push_back({order, answer});
  Q_EMIT bookingStarted();
  runDetached(this, "book the card sale", run(order, answer, std::move(signature)));
  co_return co_await answer;
}

QCoro::Task<> CardSale::run(std::shared_ptr<OrderEntity> order, PendingResult<bool> answer,
                            std::optional<std::string> signature) {
  bool booked = false;
  try {
    // The cart still holds the order here: the booking takes what it needs before it waits.
    if (cart_.order() == order)
      booked = co_await checkout_.completePayment(kCardPayment, std::move(signature));
  } catch (const std::exception& error) {
    LogHelper::logError(std::string("create invoice API exception: ") + error.what());
  } catch (...) {
    LogHelper::logError("create invoice API exception");
  }
  answer.complete(booked);
}
