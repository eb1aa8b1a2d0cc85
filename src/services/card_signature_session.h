#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class CardSale;
class CartProvider;
class SettingsProvider;
struct OrderEntity;

// One visit of the signature screen, without the screen: the confirm that books the approved
// card sale with the customer's signature, after the customer's name when the store wants one
// and the order has none. A sale booked meanwhile by someone else (the inactivity watchdog) or an
// order dropped meanwhile is not this visit's to book any more.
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

  CardSignatureSession(CardSale& sale, CartProvider& cart, SettingsProvider& settings,
                       QObject* parent = nullptr);

  // The confirm: `signature` gives the signature's text (PNG in Base64) when it is needed.
  QCoro::Task<Outcome> confirm(bool signed_, NameQuestion askName,
                               std::function<std::string()> signature);

  bool isSubmitting() const { return submitting_; }
  // The order the confirm ran for (the number for the cashier).
  const std::shared_ptr<OrderEntity>& order() const { return order_; }

 Q_SIGNALS:
  void submittingChanged(bool submitting);

 private:
  void setSubmitting(bool submitting);

  CardSale& sale_;
  CartProvider& cart_;
  SettingsProvider& settings_;
  std::shared_ptr<OrderEntity> order_;
  bool submitting_ = false;
};
