#include "services/card_payment_session.h"

#include <QPointer>
#include <exception>

#include "model/order_entity.h"
#include "services/card_sale.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/log_helper.h"
#include "services/translation_service.h"

CardPaymentSession::CardPaymentSession(CardSale& sale, CartProvider& cart,
                                       TranslationService& translations, QObject* parent)
    : QObject(parent), sale_(sale), cart_(cart), translations_(translations) {}

void CardPaymentSession::start() {
  if (started_) return;
  started_ = true;
  payment_ = CheckoutPayment::of(cart_.order());
  runDetached(this, "card sale", attempt());
}

bool CardPaymentSession::tryAgain() {
  if (processing_) return false;
  ++failCount_;
  runDetached(this, "card sale", attempt());
  return true;
}

void CardPaymentSession::setProcessing(bool processing) {
  processing_ = processing;
  Q_EMIT processingChanged(processing);
}

QCoro::Task<> CardPaymentSession::attempt() {
  QPointer<CardPaymentSession> self(this);
  const PaymentHandle payment = payment_;
  const std::shared_ptr<OrderEntity> order = payment ? payment->order : nullptr;
  setProcessing(true);
  const auto somethingWrong = [this] {
    return translations_.translate(QStringLiteral("ccProcessing.somthingWrong"));
  };
  PaymentProcessResult result;
  try {
    result = co_await sale_.attempt(payment);
  } catch (const std::exception&) {
    result = {false, somethingWrong()};
  }
  // Closed meanwhile, or the order was given up: a late approval is logged by the sale.
  if (!self) co_return;
  setProcessing(false);
  if (!order || sale_.isLeft(payment)) co_return;
  if (result.success) {
    Q_EMIT approved();
    co_return;
  }
  ++failCount_;
  if (failCount_ <= kAttemptsBeforeCashier && !result.unsettled) {
    Q_EMIT failed(result.message ? *result.message : somethingWrong());
    co_return;
  }
  LogHelper::logInfo("Credit card payment failed change to cash payment automatically");
  Q_EMIT gaveUp();
}
