#pragma once

#include <qcoro/qcorotask.h>

#include <QPixmap>
#include <QString>

#include "services/checkout_payment.h"
#include "widgets/dialog_panel.h"

class CashierSession;
class CheckoutService;
class LabelButton;
class CartProvider;
class QLabel;
class TranslationService;

// Ends an order the kiosk could not get paid: "payment failed", the order number large, and the
// way to the cashier. Its OK closes it with true and empties the cart; the inactivity watchdog
// closes it with false (it carries dialogNavigatorKey).
class PayAtCashierDialog : public DialogPanel {
  Q_OBJECT
 public:
  // What the road to the cashier uses: the order slip's printing, the cart and the texts.
  struct Parts {
    CheckoutService& checkout;
    CartProvider& cart;
    TranslationService& translations;
  };

  // seqNum: the order's sequence number ("0" while the local server has not created it).
  PayAtCashierDialog(CartProvider& cart, TranslationService& translations, const QString& seqNum,
                     QWidget* parent = nullptr);

  // The whole road for the payment's order: prints its order slip (not awaited), shows the dialog
  // with its number above every screen, and after its OK clears the screens and opens "/". Gives
  // the dialog's result: true after OK, false when it was closed otherwise.
  static QCoro::Task<bool> raise(Parts parts, QWidget* context, PaymentHandle payment);
  // Payment at the cashier from check-out or the cash tile: the session files the cart's order,
  // then the cash completion opens, or, when it could not be filed, the road of raise().
  static QCoro::Task<> payAtCashier(Parts parts, CashierSession& session, QWidget* context);

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _okClick();

  CartProvider& cart_;
  TranslationService& translations_;
  QLabel* title_;
  QLabel* image_;
  QLabel* number_;
  QLabel* instruction_;
  LabelButton* ok_;
  QPixmap warning_;
};
