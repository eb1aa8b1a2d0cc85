#pragma once

#include "components/ad_banner.h"
#include "ui/page.h"

class CartProvider;
class QLabel;
class PoweredByVELMIX;
class TextButton;
class TranslationService;

// The end of a card or QR payment ("/ccPaymentComplete"): all set, the order number, and "done",
// which readies the kiosk for the next customer.
class CreditCardPaymentCompletePage : public Page {
  Q_OBJECT
 public:
  CreditCardPaymentCompletePage(CartProvider& cart, TranslationService& translations,
                                const AdBanner::Parts& ads, QWidget* parent = nullptr);

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _doneClick();
  void redrawNumber();

  CartProvider& cart_;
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
