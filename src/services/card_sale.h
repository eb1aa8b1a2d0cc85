#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/payment_process_result.h"
#include "services/pending_result.h"

class CartProvider;
class CheckoutService;
struct OrderEntity;

// The card sale of the cart's order as the card screens and the inactivity watchdog run it:
// the sale attempt, whose late approval is never lost, and one booking per approved sale,
// whoever asks for it. An approved sale not booked yet when the cart drops its order (the
// new-order button, any clear) is booked first without a signature, as the watchdog books it;
// a booking that fails keeps the sale in the unbooked-sales journal.
class CardSale : public QObject {
  Q_OBJECT
 public:
  CardSale(CartProvider& cart, CheckoutService& checkout, QObject* parent = nullptr);

  // One sale attempt for the cart's order (the checkout's doCCPayment). When the terminal
  // approves after the cart has moved on (the customer started a new order, or the order was
  // dropped), the approval is logged for staff with the order and the redacted transaction.
  QCoro::Task<PaymentProcessResult> attempt();

  // Books the approved sale of the cart's order (payment type 3) with the signature, once per
  // order: while a booking of the order is in flight another call waits for it and posts
  // nothing; once it has ended, later calls give its answer and post nothing either. False
  // without an order.
  QCoro::Task<bool> book(std::optional<std::string> signature);
  // Whether a booking of the order has started (in flight or ended).
  bool hasBooking(const std::shared_ptr<OrderEntity>& order) const;

 Q_SIGNALS:
  // A booking of the order has started; screens waiting on the same sale stop asking.
  void bookingStarted();

 private:
  struct Booking {
    std::weak_ptr<OrderEntity> order;
    PendingResult<bool> answer;
  };
  const Booking* find(const std::shared_ptr<OrderEntity>& order) const;
  void bookBeforeClear();
  QCoro::Task<> run(std::shared_ptr<OrderEntity> order, PendingResult<bool> answer,
                    std::optional<std::string> signature);

  CartProvider& cart_;
  CheckoutService& checkout_;
  std::vector<Booking> bookings_;
};
