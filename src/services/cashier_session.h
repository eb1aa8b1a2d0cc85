#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>

#include "services/checkout_payment.h"

class CartProvider;
class CheckoutService;

// Payment at the cashier, without the screen, as every screen that ends there uses it: the order
// filed for it once however often it is asked (a double tap, check-out and the cash tile), then
// the cash completion, or, when it could not be filed, the order slip and the way to the cashier
// with the order's number. The cart's notice that it left the order (orderLeft) ends the
// session's payment.
class CashierSession : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Busy,      // a filing of this session is under way
    Dropped,   // no order, or the cart dropped it meanwhile
    Filed,     // the cash completion follows
    NotFiled,  // the order slip and the cashier follow
  };

  CashierSession(CheckoutService& checkout, CartProvider& cart, QObject* parent = nullptr);

  // Files the cart's order for payment at the cashier; the session's payment is made for the
  // order the cart holds then. Busy from the call to the end of its road: the filing, and after
  // NotFiled until finish().
  QCoro::Task<Outcome> file();
  // The way to the cashier has ended (its dialog closed): the next call files again.
  void finish() { running_ = false; }
  bool isRunning() const { return running_; }
  const PaymentHandle& payment() const { return payment_; }

 private:
  CheckoutService& checkout_;
  CartProvider& cart_;
  PaymentHandle payment_;
  bool left_ = false;  // the cart has left the payment's order
  bool running_ = false;
};
