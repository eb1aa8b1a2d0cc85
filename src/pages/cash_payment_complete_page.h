#pragma once

#include "ui/page.h"

class QLabel;
class PoweredByVELMIX;
class TextButton;
struct KioskServices;

// The end of an order paid at the cashier ("/cashPaymentComplete"): prints the order slip once
// as it opens, shows the total, the request to pay at the cashier and the order number; "done"
// readies the kiosk for the next customer.
class CashPaymentCompletePage : public Page {
  Q_OBJECT
 public:
  explicit CashPaymentCompletePage(const KioskServices& services, QWidget* parent = nullptr);

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _print();
  void _doneClick();

  const KioskServices& services_;
  QWidget* topAd_;
  QWidget* bottomAd_;
  QWidget* totalSlot_;
  QLabel* total_;
  QLabel* warning_;
  QLabel* slip_;
  QWidget* box_;
  QLabel* orderLabel_;
  QLabel* number_;
  TextButton* done_;
  PoweredByVELMIX* footer_;
};
