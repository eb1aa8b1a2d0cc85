#include "services/card_signature_session.h"

#include <QPointer>
#include <utility>

#include "model/left_menu_store.h"
#include "model/order_entity.h"
#include "model/tip_selection.h"
#include "services/card_sale.h"
#include "services/cart_provider.h"
#include "services/settings_provider.h"

CardSignatureSession::CardSignatureSession(CardSale& sale, CartProvider& cart,
                                           SettingsProvider& settings, PaymentHandle payment,
                                           QObject* parent)
    : QObject(parent),
      sale_(sale),
      cart_(cart),
      settings_(settings),
      payment_(std::move(payment)) {}

void CardSignatureSession::setSubmitting(bool submitting) {
  submitting_ = submitting;
  Q_EMIT submittingChanged(submitting);
}

QCoro::Task<CardSignatureSession::Outcome> CardSignatureSession::confirm(
    bool signed_, NameQuestion askName, std::function<std::string()> signature) {
  if (submitting_) co_return Outcome::Ignored;
  QPointer<CardSignatureSession> self(this);
  CartProvider& cart = cart_;
  CardSale& sale = sale_;
  const PaymentHandle payment = payment_;
  const std::shared_ptr<OrderEntity> order = payment ? payment->order : nullptr;
  setSubmitting(true);
  if (!signed_) {
    setSubmitting(false);
    co_return Outcome::Unsigned;
  }
  // Booked already (the watchdog's booking is running or done): nothing more to do here.
  if (!order || sale.isLeft(payment) || sale.hasBooking(payment)) co_return Outcome::Dropped;

  const auto& setting = settings_.kioskSetting();
  const bool wantsName = setting && setting->displayCustomerName.value_or(false);
  if (wantsName && order->customerName.value_or("").empty()) {
    const bool named = co_await askName(order);
    if (!self) co_return Outcome::Dropped;
    // Closed by anything but its confirm (the watchdog's reset): the order is not this visit's
    // to book any more.
    if (!named || sale.isLeft(payment) || sale.hasBooking(payment)) co_return Outcome::Dropped;
  }

  const bool booked = co_await sale.book(payment, signature());
  if (!self) co_return Outcome::Dropped;
  cart.setSelectedTip(TipSelection{});
  setSubmitting(false);
  if (sale.isLeft(payment)) co_return Outcome::Dropped;  // the order was dropped meanwhile
  co_return booked ? Outcome::Booked : Outcome::Refused;
}
