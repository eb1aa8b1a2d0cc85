#include "pages/pay_at_cashier.h"

#include "pages/pay_at_cashier_dialog.h"

QCoro::Task<bool> PayAtCashier::raise(const KioskServices& services, const Raise& road,
                                      QWidget* context, QString seqNum) {
  if (road) co_return co_await road(context, std::move(seqNum));
  co_return co_await PayAtCashierDialog::raise(services, context, std::move(seqNum));
}
