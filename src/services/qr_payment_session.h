#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include "foundation/clock.h"
#include "services/checkout_payment.h"
#include "services/pending_result.h"
#include "services/qr_payment_status.h"

class CartProvider;
class CheckoutService;
class TranslationService;

// One visit of the QR payment screen, without the screen: the order filed as it starts, the
// scanned code paid (after the filing), the processing state with its cancel offer, the pause
// after a booked payment, and the idle countdown that gives the order up: 30 s from the start or
// a try again, then 60 to 0, one step a second, which a touch puts back to 60. The screen draws
// this state, forwards the customer's taps and the scanner's codes, and follows the signals.
class QrPaymentSession : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIdleMs = 30000;
  static constexpr int kCountdownFrom = 60;
  static constexpr int kTickMs = 1000;
  static constexpr int kCancelOfferMs = 15000;
  static constexpr int kSuccessPauseMs = 3000;
  // How often a cancel that is due looks whether the transaction to cancel is known yet.
  static constexpr int kTransactionPollMs = 500;
  // The longest text a payment code can be.
  static constexpr int kMaxCodeLength = 128;

  // Its timers and the pause run on clock; every service given outlives the session.
  QrPaymentSession(CheckoutService& checkout, CartProvider& cart, TranslationService& translations,
                   Clock& clock, QObject* parent = nullptr);

  // Whether a scanned text can be a payment code: 1 to kMaxCodeLength printable ASCII
  // characters, no blank among them.
  static bool isPaymentCode(const QString& code);

  // Makes the payment of the cart's order, files the order and starts the idle wait.
  void start();
  // A code from the scanner. Pays with it unless a payment is under way or done, or the text
  // cannot be a payment code; true when a payment started (processingStarted came first).
  bool scan(const QString& code);
  // A touch on the screen: the visible countdown goes back to 60.
  void touched();
  // The processing dialog's cancel: asks the proxy to cancel this scan's transaction.
  void cancel();
  // The processing dialog's try again after a result: back to waiting for a code, with a fresh
  // idle wait. False (nothing done) while no result shows.
  bool tryAgain();
  // The processing dialog went away by other means: this payment's result is not shown.
  void abandon(int attempt);

  int countdown() const { return countdown_; }
  bool showCountdown() const { return showCountdown_; }
  // The cancel is due (15 s after a scan); it is offered once the transaction is known.
  bool showCancel() const { return showCancel_; }
  bool cancelOffered() const { return showCancel_ && transactionKnown(); }
  QrcPaymentStatus status() const { return status_; }
  // A failure's own description key, empty for the status's own.
  const QString& descriptionKey() const { return descriptionKey_; }
  // A scan's payment is under way or its result shows.
  bool isProcessing() const { return processing_; }
  // The number of the current scan's payment.
  int attempt() const { return attempt_; }
  // The visit's payment, from the start on: the booked invoice the receipt prints.
  const PaymentHandle& payment() const { return payment_; }

 Q_SIGNALS:
  void countdownChanged();
  // A payment started: the processing dialog opens.
  void processingStarted();
  // The status or the cancel offer changed.
  void processingChanged();
  // Booked and shown for the pause: the dialog closes and the receipt choice opens.
  void succeeded();
  // Paid but not booked: the dialog closes and the customer goes to the cashier with the order's
  // number.
  void bookingFailed();
  // The countdown ran out: every dialog closes and the kiosk returns to the start. The tip is
  // dropped before; the language and the order go right after.
  void timedOut();

 private:
  QCoro::Task<> fileOrder();
  QCoro::Task<> pay(QString code, int attempt);
  void restartIdleWait();
  void stopIdleWait();
  void countdownTick();
  void giveUp();
  void offerCancel();
  // The dialog's cancel shows only once this scan's pay answer has named the transaction.
  bool transactionKnown() const;
  void setStatus(QrcPaymentStatus status, const QString& descriptionKey = {});
  bool current(int attempt) const { return processing_ && attempt_ == attempt; }

  CheckoutService& checkout_;
  CartProvider& cart_;
  TranslationService& translations_;
  Clock& clock_;
  PaymentHandle payment_;

  // The filing of the order on the local server; a scan waits for it.
  PendingResult<bool> filing_;
  bool filed_ = false;
  bool processing_ = false;
  bool scanned_ = false;  // the current scan's pay request has started
  bool paid_ = false;
  int attempt_ = 0;

  ClockTimer idleTimer_;
  ClockTimer countdownTimer_;
  ClockTimer cancelOfferTimer_;
  ClockTimer transactionPoll_;
  int countdown_ = kCountdownFrom;
  bool showCountdown_ = false;
  bool showCancel_ = false;
  QrcPaymentStatus status_ = QrcPaymentStatus::Pending;
  QString descriptionKey_;
};
