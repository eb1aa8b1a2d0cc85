#pragma once

#include "components/ad_banner.h"
#include "ui/page.h"

class CartProvider;
class CheckoutService;
class QLabel;
class PoweredByVELMIX;
class TextButton;
class TranslationService;

// The end of an order paid at the cashier ("/cashPaymentComplete"): prints the order slip once
// as it opens, shows the total, the request to pay at the cashier and the order number; "done"
// readies the kiosk for the next customer.
class CashPaymentCompletePage : public Page {
  Q_OBJECT
 public:
  CashPaymentCompletePage(CartProvider& cart, CheckoutService& checkout,
                          TranslationService& translations, const AdBanner::Parts& ads,
                          QWidget* parent = nullptr);

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _print();
  void _doneClick();

  CartProvider& cart_;
  CheckoutService& checkout_;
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
