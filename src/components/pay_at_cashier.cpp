#include "components/pay_at_cashier.h"

#include "services/checkout_service.h"
#include "services/detached_task.h"
#include "services/log_categories.h"

namespace {
PayAtCashier::Raise& installed() {
  static PayAtCashier::Raise raise;
  return raise;
}
}  // namespace

void PayAtCashier::setRaise(Raise raise) { installed() = std::move(raise); }

QCoro::Task<bool> PayAtCashier::raise(QWidget* context, QString seqNum) {
  if (installed()) co_return co_await installed()(context, std::move(seqNum));
  qCWarning(kioskLog, "pay-at-cashier dialog not installed: only the order slip is printed");
  runDetached(nullptr, "print the order slip", CheckoutService::instance().printOrderReceipt());
  co_return false;
}
