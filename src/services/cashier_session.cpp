#include "services/cashier_session.h"

#include <QPointer>
#include <exception>

#include "services/cart_provider.h"
#include "services/checkout_service.h"
#include "services/error_kind.h"
#include "services/log_categories.h"

CashierSession::CashierSession(CheckoutService& checkout, CartProvider& cart, QObject* parent)
    : QObject(parent), checkout_(checkout), cart_(cart) {}

QCoro::Task<CashierSession::Outcome> CashierSession::file() {
  if (running_) co_return Outcome::Busy;
  if (!payment_ || payment_->order != cart_.order()) payment_ = CheckoutPayment::of(cart_.order());
  const PaymentHandle payment = payment_;
  if (!payment) co_return Outcome::Dropped;
  QPointer<CashierSession> self(this);
  CartProvider& cart = cart_;
  running_ = true;
  bool filed = false;
  try {
    filed = co_await checkout_.doCashPayment(payment);
  } catch (const std::exception& error) {
    qCWarning(kioskLog, "cash order failed: %s", errorKind(error).c_str());
  }
  Outcome outcome = filed ? Outcome::Filed : Outcome::NotFiled;
  if (cart.order() != payment->order) outcome = Outcome::Dropped;  // the order went away meanwhile
  if (self && outcome != Outcome::NotFiled) self->running_ = false;
  co_return outcome;
}
