#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "services/checkout_payment.h"

class CardSale;
class CartProvider;
class SettingsProvider;
struct OrderEntity;

// One visit of the signature screen, without the screen: the confirm that books the payment's
// approved card sale with the customer's signature, after the customer's name when the store
// wants one and the order has none. A sale booked meanwhile by someone else (the inactivity
// watchdog) or an order dropped meanwhile is not this visit's to book any more.
class CardSignatureSession : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Ignored,   // a confirm is under way already
    Unsigned,  // nothing signed: nothing booked
    Dropped,   // booked elsewhere, or the order left the cart
    Booked,    // the invoice was taken: the receipt choice follows
    Refused,   // not booked: the order slip and the cashier follow
  };
  // Asks for the order's name; true once confirmed with one.
  using NameQuestion = std::function<QCoro::Task<bool>(std::shared_ptr<OrderEntity>)>;

  // payment: the approved sale the card processing screen hands over (nullptr: nothing to book).
  CardSignatureSession(CardSale& sale, CartProvider& cart, SettingsProvider& settings,
                       PaymentHandle payment, QObject* parent = nullptr);

  // The confirm: `signature` gives the signature's text (PNG in Base64) when it is needed.
  QCoro::Task<Outcome> confirm(bool signed_, NameQuestion askName,
                               std::function<std::string()> signature);

  bool isSubmitting() const { return submitting_; }
  const PaymentHandle& payment() const { return payment_; }

 Q_SIGNALS:
  void submittingChanged(bool submitting);

 private:
  void setSubmitting(bool submitting);

  CardSale& sale_;
  CartProvider& cart_;
  SettingsProvider& settings_;
  const PaymentHandle payment_;
  bool submitting_ = false;
};
