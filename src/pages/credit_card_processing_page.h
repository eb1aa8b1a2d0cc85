#pragma once

#include <qcoro/qcorotask.h>

#include <QPixmap>
#include <QString>

#include "pages/checkout_frame.h"
#include "pages/pay_at_cashier_dialog.h"
#include "services/card_payment_session.h"
#include "ui/page.h"

class CardSale;
class CartProvider;
class Clock;
class LabelButton;
class PoweredByVELMIX;
class ProgressRing;
class QLabel;
class TopTotalView;
class TranslationService;

// "/ccProcessing": draws its card payment session (CardPaymentSession), which runs the sale as
// soon as the screen shows. An approval opens the signature screen; a failure shows its message
// and offers back and try again; the third failed attempt of a visit sends the customer to the
// cashier.
class CreditCardProcessingPage : public Page {
  Q_OBJECT
 public:
  // The sale and its order, the texts, the ring's clock, the frame and the road to the cashier.
  struct Parts {
    CardSale& cardSale;
    CartProvider& cart;
    TranslationService& translations;
    Clock& clock;
    CheckoutFrame::Parts frame;
    PayAtCashierDialog::Parts cashier;
  };

  explicit CreditCardProcessingPage(const Parts& parts, QWidget* parent = nullptr);

  int failCount() const { return session_->failCount(); }
  bool isProcessing() const { return session_->isProcessing(); }

 protected:
  void retranslate() override;
  void relayout() override;
  void showEvent(QShowEvent* event) override;

 private:
  void redraw();
  void setProcessing(bool processing);
  QCoro::Task<> _showWarning(QString message);
  QCoro::Task<> _switchToCashPayment(PaymentHandle payment);
  void _tryAgainClick();
  void _backClick();

  const PayAtCashierDialog::Parts cashier_;
  CartProvider& cart_;
  CardPaymentSession* session_;
  TopTotalView* total_;
  QLabel* title_;
  QLabel* machine_;
  ProgressRing* ring_;
  QWidget* buttons_;
  LabelButton* back_;
  LabelButton* tryAgain_;
  PoweredByVELMIX* footer_;
  QPixmap machineImage_;
};
