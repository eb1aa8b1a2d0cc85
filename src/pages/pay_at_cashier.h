#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <functional>

struct KioskServices;

// The end of an order that could not be filed for payment at the cashier: the order slip and
// the pay-at-cashier dialog with the order number, unless the root was given another road
// (KioskRoot::Options::payAtCashier).
class PayAtCashier {
 public:
  // Prints the slip, shows the dialog, and after its OK clears the screens and opens "/"; true
  // after OK.
  using Raise = std::function<QCoro::Task<bool>(QWidget* context, QString seqNum)>;

  // Through road when it is set (it outlives the call), else the dialog.
  static QCoro::Task<bool> raise(const KioskServices& services, const Raise& road, QWidget* context,
                                 QString seqNum);
};
