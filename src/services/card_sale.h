#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/checkout_payment.h"
#include "services/payment_process_result.h"

class CartProvider;
class CheckoutService;

// The card sales of the card screens and the inactivity watchdog, each on the payment its
// session made: the sale attempt, whose late approval is never lost, and one booking per
// approved sale, whoever asks for it. It holds each approved sale until a booking starts for it:
// one still unbooked when the cart drops its order (the new-order button, any clear) is booked
// first without a signature, as the watchdog books it, and one still unbooked when the kiosk
// closes goes to the unbooked-sales journal, as a booking that fails does.
class CardSale : public QObject {
  Q_OBJECT
 public:
  CardSale(CartProvider& cart, CheckoutService& checkout, QObject* parent = nullptr);

  // One sale attempt for the payment (the checkout's doCCPayment). When the terminal approves
  // after the cart has moved on (the customer started a new order, or the order was dropped),
  // the checkout journals the sale and staff get a line with the order and the redacted
  // transaction.
  QCoro::Task<PaymentProcessResult> attempt(PaymentHandle payment);

  // Books the payment's approved sale (payment type 3) with the signature, once: while its
  // booking is in flight another call waits for it and posts nothing; once it has ended, later
  // calls give its answer and post nothing either. False without a payment.
  QCoro::Task<bool> book(PaymentHandle payment, std::optional<std::string> signature);
  // Whether a booking of the payment has started (in flight or ended).
  bool hasBooking(const PaymentHandle& payment) const;

  // The kiosk closes: every approved sale no booking has started for goes to the journal.
  void close();

 Q_SIGNALS:
  // A booking has started; screens waiting on the same sale stop asking.
  void bookingStarted();

 private:
  void bookBeforeClear();
  QCoro::Task<> run(PaymentHandle payment, PendingResult<bool> answer,
                    std::optional<std::string> signature);

  CartProvider& cart_;
  CheckoutService& checkout_;
  // Approved, no booking started yet.
  std::vector<PaymentHandle> approved_;
  // The bookings started, while their payments live.
  struct Booking {
    std::weak_ptr<CheckoutPayment> payment;
    PendingResult<bool> answer;
  };
  std::vector<Booking> bookings_;
};
