#pragma once

#include "ui/page.h"

class QLabel;
class PoweredByVELMIX;
class TextButton;

// The end of a card or QR payment ("/ccPaymentComplete"): all set, the order number, and "done",
// which readies the kiosk for the next customer.
class CreditCardPaymentCompletePage : public Page {
  Q_OBJECT
 public:
  explicit CreditCardPaymentCompletePage(QWidget* parent = nullptr);

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _doneClick();
  void redrawNumber();

  QWidget* topAd_;
  QWidget* bottomAd_;
  QLabel* allSet_;
  QLabel* title_;
  QLabel* orderLabel_;
  QWidget* numberCard_;
  QLabel* number_;
  TextButton* done_;
  PoweredByVELMIX* footer_;
};
