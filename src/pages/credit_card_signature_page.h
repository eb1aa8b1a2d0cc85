#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>

#include "pages/checkout_frame.h"
#include "pages/pay_at_cashier_dialog.h"
#include "services/card_signature_session.h"
#include "ui/page.h"

class CardSale;
class CartProvider;
class Clock;
class CustomerNameDialog;
class LabelButton;
class PoweredByVELMIX;
class ProgressRing;
class QLabel;
class SettingsProvider;
class SignaturePad;
class TapArea;
class ToastService;
class TopTotalView;
class TouchKeyboard;
class TranslationService;

// "/ccSignature": the customer signs for the approved card sale; confirm hands the signature to
// the screen's session (CardSignatureSession), which books it (after the name, asked here, when
// the store wants one); a booked sale opens the receipt choice, a refused one sends the customer
// to the cashier.
class CreditCardSignaturePage : public Page {
  Q_OBJECT
 public:
  // The sale and its order, the store's settings, the texts, the ring's clock, the keyboard of
  // the name dialog, the frame and the road to the cashier.
  struct Parts {
    CardSale& cardSale;
    CartProvider& cart;
    SettingsProvider& settings;
    TranslationService& translations;
    Clock& clock;
    TouchKeyboard& keyboard;
    CheckoutFrame::Parts frame;
    PayAtCashierDialog::Parts cashier;
  };

  // payment: the approved sale the card processing screen hands over.
  CreditCardSignaturePage(const Parts& parts, ToastService& toasts, PaymentHandle payment,
                          QWidget* parent = nullptr);
  ~CreditCardSignaturePage() override;

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void redraw();
  void setSubmitting(bool submitting);
  void closeNameDialog();
  void _clearClick();
  QCoro::Task<> _confirmClick();
  QCoro::Task<bool> askName(std::shared_ptr<OrderEntity> order);

  const PayAtCashierDialog::Parts cashier_;
  TouchKeyboard& keyboard_;
  ToastService& toasts_;
  CardSale& sale_;
  CartProvider& cart_;
  CardSignatureSession* session_;
  TopTotalView* total_;
  QLabel* pleaseSign_;
  QWidget* area_;
  SignaturePad* pad_;
  TapArea* clear_;
  QLabel* clearIcon_;
  QLabel* agree_;
  ProgressRing* ring_;
  LabelButton* confirm_;
  PoweredByVELMIX* footer_;
  QPointer<CustomerNameDialog> nameDialog_;
};
