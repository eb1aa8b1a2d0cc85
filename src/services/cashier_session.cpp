#include "services/cashier_session.h"

#include <QPointer>
#include <exception>

#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "services/checkout_service.h"
#include "services/error_kind.h"
#include "services/log_categories.h"

CashierSession::CashierSession(CheckoutService& checkout, CartProvider& cart, QObject* parent)
    : QObject(parent), checkout_(checkout), cart_(cart) {
  connect(&cart_, &CartProvider::orderLeft, this,
          [this](const std::shared_ptr<OrderEntity>& order) {
            if (payment_ && payment_->order == order) left_ = true;
          });
}

QCoro::Task<CashierSession::Outcome> CashierSession::file() {
  if (running_) co_return Outcome::Busy;
  if (!payment_ || left_) {
    payment_ = CheckoutPayment::of(cart_.order());
    left_ = false;
  }
  const PaymentHandle payment = payment_;
  if (!payment) co_return Outcome::Dropped;
  QPointer<CashierSession> self(this);
  running_ = true;
  bool filed = false;
  try {
    filed = co_await checkout_.doCashPayment(payment);
  } catch (const std::exception& error) {
    qCWarning(kioskLog, "cash order failed: %s", errorKind(error).c_str());
  }
  if (!self) co_return Outcome::Dropped;  // closed meanwhile
  // The cart left the order meanwhile: nothing follows for it.
  const Outcome outcome = left_ ? Outcome::Dropped : filed ? Outcome::Filed : Outcome::NotFiled;
  if (outcome != Outcome::NotFiled) running_ = false;
  co_return outcome;
}
