#include "pages/pay_at_cashier.h"

#include "pages/pay_at_cashier_dialog.h"

namespace {
PayAtCashier::Raise& installedRaise() {
  static PayAtCashier::Raise raise;
  return raise;
}
}  // namespace

void PayAtCashier::setRaise(Raise raise) { installedRaise() = std::move(raise); }

QCoro::Task<bool> PayAtCashier::raise(const KioskServices& services, QWidget* context,
                                      QString seqNum) {
  if (installedRaise()) co_return co_await installedRaise()(context, std::move(seqNum));
  co_return co_await PayAtCashierDialog::raise(services, context, std::move(seqNum));
}
