#include "services/qr_payment_session.h"

#include <QPointer>

#include "model/citcon_records.h"
#include "model/order_entity.h"
#include "model/tip_selection.h"
#include "services/cart_provider.h"
#include "services/checkout_payment.h"
#include "services/checkout_service.h"
#include "services/detached_task.h"
#include "services/log_helper.h"
#include "services/translation_service.h"

namespace {

QCoro::Task<> settleFiling(PendingResult<bool> filing, QCoro::Task<bool> task) {
  bool filed = false;
  try {
    filed = co_await std::move(task);
  } catch (...) {
    // doAlipay answers false for every failure it knows; anything else is a failure too.
  }
  filing.complete(filed);
}

}  // namespace

QrPaymentSession::QrPaymentSession(CheckoutService& checkout, CartProvider& cart,
                                   TranslationService& translations, Clock& clock, QObject* parent)
    : QObject(parent),
      checkout_(checkout),
      cart_(cart),
      translations_(translations),
      clock_(clock),
      idleTimer_(clock, this),
      countdownTimer_(clock, this),
      cancelOfferTimer_(clock, this),
      transactionPoll_(clock, this) {
  idleTimer_.setSingleShot(true);
  idleTimer_.setInterval(kIdleMs);
  connect(&idleTimer_, &ClockTimer::timeout, this, [this] {
    showCountdown_ = true;
    Q_EMIT countdownChanged();
    countdownTimer_.start();
  });
  countdownTimer_.setInterval(kTickMs);
  connect(&countdownTimer_, &ClockTimer::timeout, this, &QrPaymentSession::countdownTick);
  cancelOfferTimer_.setSingleShot(true);
  cancelOfferTimer_.setInterval(kCancelOfferMs);
  connect(&cancelOfferTimer_, &ClockTimer::timeout, this, &QrPaymentSession::offerCancel);
  transactionPoll_.setInterval(kTransactionPollMs);
  connect(&transactionPoll_, &ClockTimer::timeout, this, [this] {
    if (!transactionKnown()) return;
    transactionPoll_.stop();
    Q_EMIT processingChanged();
  });
}

bool QrPaymentSession::isPaymentCode(const QString& code) {
  if (code.isEmpty() || code.size() > kMaxCodeLength) return false;
  for (const QChar c : code)
    if (c.unicode() < 0x21 || c.unicode() > 0x7e) return false;
  return true;
}

void QrPaymentSession::start() {
  payment_ = CheckoutPayment::of(cart_.order());
  runDetached(this, "file the QR order", fileOrder());
  restartIdleWait();
}

QCoro::Task<> QrPaymentSession::fileOrder() {
  filing_ = PendingResult<bool>();
  const PendingResult<bool> filing = filing_;
  QPointer<QrPaymentSession> self(this);
  // The filing runs on by itself: the order on the server must not depend on this visit.
  runDetached(nullptr, "QR order filing", settleFiling(filing, checkout_.doAlipay(payment_)));
  const bool filed = co_await filing;
  if (self) self->filed_ = filed;
}

void QrPaymentSession::restartIdleWait() {
  idleTimer_.stop();
  if (countdownTimer_.isActive() || showCountdown_) {
    countdownTimer_.stop();
    showCountdown_ = false;
    countdown_ = kCountdownFrom;
    Q_EMIT countdownChanged();
  }
  idleTimer_.start();
}

void QrPaymentSession::stopIdleWait() {
  idleTimer_.stop();
  countdownTimer_.stop();
  if (showCountdown_ || countdown_ != kCountdownFrom) {
    showCountdown_ = false;
    countdown_ = kCountdownFrom;
    Q_EMIT countdownChanged();
  }
}

void QrPaymentSession::countdownTick() {
  if (countdown_ != 0) {
    --countdown_;
    Q_EMIT countdownChanged();
    return;
  }
  countdownTimer_.stop();
  giveUp();
}

void QrPaymentSession::touched() {
  if (countdown_ == kCountdownFrom) return;
  countdown_ = kCountdownFrom;
  Q_EMIT countdownChanged();
}

void QrPaymentSession::giveUp() {
  LogHelper::logInfo("inactivity at: qrcode payment screen");
  // The screen may close this session while it follows the signal.
  CartProvider& cart = cart_;
  TranslationService& translations = translations_;
  cart.setSelectedTip(TipSelection{});
  Q_EMIT timedOut();
  translations.setLocale(u"en_US");
  if (cart.order()) cart.clearCart();
}

bool QrPaymentSession::scan(const QString& code) {
  // One payment at a time, and none once paid: a second Enter while one runs, or a scan after
  // the success, pays nothing; nor does a text that cannot be a payment code.
  if (processing_ || paid_ || !isPaymentCode(code)) return false;
  processing_ = true;
  ++attempt_;
  scanned_ = false;
  status_ = QrcPaymentStatus::Pending;
  descriptionKey_.clear();
  Q_EMIT processingStarted();
  runDetached(this, "QR payment", pay(code, attempt_));
  stopIdleWait();
  cancelOfferTimer_.start();
  return true;
}

QCoro::Task<> QrPaymentSession::pay(QString code, int attempt) {
  QPointer<QrPaymentSession> self(this);
  if (showCancel_) transactionPoll_.start();

  // No code goes to the proxy before the order is on the local server.
  const bool filed = co_await PendingResult<bool>(filing_);
  if (!self || !current(attempt)) co_return;
  if (!filed) {
    cancelOfferTimer_.stop();
    setStatus(QrcPaymentStatus::Failed, QStringLiteral("qrCodePay.orderNotFiled"));
    co_return;
  }

  scanned_ = true;
  PaymentProcessResult result;
  bool failed = false;
  try {
    result = co_await checkout_.proccessingCitconPayment(payment_, code);
  } catch (...) {
    // The proxy could not be asked (no connection, an error status, an unreadable answer).
    failed = true;
  }
  if (!self || !current(attempt)) co_return;
  cancelOfferTimer_.stop();
  transactionPoll_.stop();
  if (failed) {
    setStatus(QrcPaymentStatus::Failed, QStringLiteral("qrCodePay.serviceError"));
    co_return;
  }
  if (!result.success) {
    const QString message = result.message.value_or(QString());
    setStatus(message == QLatin1String("02")   ? QrcPaymentStatus::InvalidBarcode
              : message == QLatin1String("89") ? QrcPaymentStatus::Cancelled
                                               : QrcPaymentStatus::Failed);
    co_return;
  }

  // Paid: the success shows once the invoice is booked; the state stays at processing meanwhile.
  paid_ = true;
  showCancel_ = false;
  Q_EMIT processingChanged();
  const PaymentHandle payment = payment_;
  const bool booked = co_await PendingResult<bool>(payment->qrBooking);
  if (!self || !current(attempt)) co_return;
  if (!booked) {
    // Taken but not booked: the order slip and the way to the cashier, who settles it with the
    // order number, as on the card road.
    processing_ = false;
    Q_EMIT bookingFailed();
    co_return;
  }
  setStatus(QrcPaymentStatus::Success);
  co_await clock_.sleep(kSuccessPauseMs);
  if (!self || !current(attempt)) co_return;
  processing_ = false;
  Q_EMIT succeeded();
}

void QrPaymentSession::offerCancel() {
  if (showCancel_) return;
  showCancel_ = true;
  if (!transactionKnown()) transactionPoll_.start();
  Q_EMIT processingChanged();
}

bool QrPaymentSession::transactionKnown() const {
  if (!scanned_ || paid_) return false;
  const auto& answer = payment_->citconResponse;
  return answer && answer->transaction_id && !answer->transaction_id->empty();
}

void QrPaymentSession::cancel() {
  if (!processing_ || !transactionKnown()) return;
  cancelOfferTimer_.stop();
  transactionPoll_.stop();
  // The payment road gives its own result once the proxy has cancelled.
  runDetached(nullptr, "QR cancel", checkout_.citconCancel(payment_));
  showCancel_ = false;
  Q_EMIT processingChanged();
}

bool QrPaymentSession::tryAgain() {
  if (!processing_ || status_ == QrcPaymentStatus::Pending) return false;
  processing_ = false;
  status_ = QrcPaymentStatus::Pending;
  // An order that could not be filed is filed again before the next code.
  if (!filed_ && filing_.isDone()) runDetached(this, "file the QR order", fileOrder());
  restartIdleWait();
  return true;
}

void QrPaymentSession::abandon(int attempt) {
  if (current(attempt)) processing_ = false;
}

void QrPaymentSession::setStatus(QrcPaymentStatus status, const QString& descriptionKey) {
  status_ = status;
  descriptionKey_ = descriptionKey;
  Q_EMIT processingChanged();
}
