#pragma once

#include <qcoro/qcorotask.h>

#include <vector>

#include "services/cashier_session.h"
#include "ui/page.h"

class LabelButton;
class PoweredByVELMIX;
class QLabel;
class TopTotalView;
struct KioskServices;

// "/paymentMethod": the customer chooses card, payment at the cashier or a QR-code payment.
// Card and QR go on to the tip screen with the payment type; cash files the order and ends on
// the cash completion screen, or with the pay-at-cashier dialog when it cannot be filed.
class PaymentMethodPage : public Page {
  Q_OBJECT
 public:
  explicit PaymentMethodPage(const KioskServices& services, QWidget* parent = nullptr);

  // The tiles of the grid, in order, and its columns.
  std::vector<QWidget*> tiles() const;
  int columns() const;
  bool isCashPaymentRunning() const { return cashier_->isRunning(); }

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void redraw();
  void rebuildGrid();
  void _creditCardlick();
  void _qrcodeClick();
  QCoro::Task<> _cashPaymentClick();
  void _backClick();

  const KioskServices& services_;
  CashierSession* cashier_;
  TopTotalView* total_;
  QLabel* title_;
  QWidget* grid_;
  LabelButton* back_;
  PoweredByVELMIX* footer_;
  bool acceptCash_ = false;
};
