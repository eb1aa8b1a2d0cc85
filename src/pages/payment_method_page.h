#pragma once

#include <qcoro/qcorotask.h>

#include <vector>

#include "pages/checkout_frame.h"
#include "pages/pay_at_cashier_dialog.h"
#include "services/cashier_session.h"
#include "ui/page.h"

class CartProvider;
class CheckoutService;
class LabelButton;
class PoweredByVELMIX;
class QLabel;
class SettingsProvider;
class TopTotalView;
class TranslationService;

// "/paymentMethod": the customer chooses card, payment at the cashier or a QR-code payment.
// Card and QR go on to the tip screen with the payment type; cash files the order and ends on
// the cash completion screen, or with the pay-at-cashier dialog when it cannot be filed.
class PaymentMethodPage : public Page {
  Q_OBJECT
 public:
  // The order's filing and the cart, the store's offered payments, the texts, the frame and the
  // road to the cashier.
  struct Parts {
    CheckoutService& checkout;
    CartProvider& cart;
    const SettingsProvider& settings;
    TranslationService& translations;
    CheckoutFrame::Parts frame;
    PayAtCashierDialog::Parts cashier;
  };

  explicit PaymentMethodPage(const Parts& parts, QWidget* parent = nullptr);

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

  const Parts parts_;
  CashierSession* cashier_;
  TopTotalView* total_;
  QLabel* title_;
  QWidget* grid_;
  LabelButton* back_;
  PoweredByVELMIX* footer_;
  bool acceptCash_ = false;
};
