#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <functional>

// The end of an order that could not be filed for payment at the cashier: the order slip and
// the pay-at-cashier dialog with the order number. The dialog's owner installs its road; until
// one is installed only the slip of the cart's order is printed.
class PayAtCashier {
 public:
  // Prints the slip, shows the dialog, and after its OK clears the screens and opens "/"; true
  // after OK.
  using Raise = std::function<QCoro::Task<bool>(QWidget* context, QString seqNum)>;

  static void setRaise(Raise raise);
  static QCoro::Task<bool> raise(QWidget* context, QString seqNum);
};
