#pragma once

#include "ui/page.h"

class QLabel;
class PoweredByVELMIX;
class TextButton;
struct KioskServices;

// The end of a card or QR payment ("/ccPaymentComplete"): all set, the order number, and "done",
// which readies the kiosk for the next customer.
class CreditCardPaymentCompletePage : public Page {
  Q_OBJECT
 public:
  explicit CreditCardPaymentCompletePage(const KioskServices& services, QWidget* parent = nullptr);

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _doneClick();
  void redrawNumber();

  const KioskServices& services_;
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
