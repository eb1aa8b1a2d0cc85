#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include "services/checkout_payment.h"

class CardSale;
class CartProvider;
class TranslationService;

// One visit of the card processing screen, without the screen: the payment of the cart's order
// as the visit starts, the sale attempts on the terminal and their count. An approval hands over to
// the signature; a failure gives its message and waits for try again or back; the third failed
// attempt of the visit, or a sale whose outcome is unknown (PaymentProcessResult::unsettled), gives
// up for the cashier. A result for an order the cart no longer holds is not applied.
class CardPaymentSession : public QObject {
  Q_OBJECT
 public:
  static constexpr int kAttemptsBeforeCashier = 3;

  CardPaymentSession(CardSale& sale, CartProvider& cart, TranslationService& translations,
                     QObject* parent = nullptr);

  // The payment and its first attempt; once per visit.
  void start();
  // A further attempt after a failure; false (nothing done) while one runs.
  bool tryAgain();

  // Failed attempts plus tries again during this visit.
  int failCount() const { return failCount_; }
  // An attempt is running (from the start: the first one begins as the screen shows).
  bool isProcessing() const { return processing_; }
  // The visit's payment, from the start on: the approved sale the signature books.
  const PaymentHandle& payment() const { return payment_; }

 Q_SIGNALS:
  void processingChanged(bool processing);
  // The terminal approved the sale: the signature follows.
  void approved();
  // The attempt failed with this message for the customer.
  void failed(QString message);
  // The third failed attempt, or an unsettled sale: the order slip and the cashier, with the
  // payment's order number.
  void gaveUp();

 private:
  QCoro::Task<> attempt();
  void setProcessing(bool processing);

  CardSale& sale_;
  CartProvider& cart_;
  TranslationService& translations_;
  PaymentHandle payment_;
  int failCount_ = 0;
  bool processing_ = true;
  bool started_ = false;
};
