#pragma once

#include "components/ad_banner.h"
#include "pages/text_or_email_page.h"
#include "services/checkout_payment.h"
#include "ui/page.h"

class CheckoutService;
class QLabel;
class PoweredByVELMIX;
class TapArea;
class TranslationService;

// The receipt choice ("/receipt") after a paid card or QR payment: a printed receipt of the
// payment's invoice (started here, not waited for, then the completion screen), or a text
// message or e-mail of its order (the entry screen). No way back and no new order from here.
class ReceiptSelectionPage : public Page {
  Q_OBJECT
 public:
  // The receipt's printing, the texts, the banners and the entry screen it opens.
  struct Parts {
    CheckoutService& checkout;
    TranslationService& translations;
    AdBanner::Parts ads;
    TextOrEmailPage::Parts textOrEmail;
  };

  // payment: the booked payment the receipt is of (nullptr: none to print).
  ReceiptSelectionPage(const Parts& parts, PaymentHandle payment, QWidget* parent = nullptr);

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _receiptSelectClick(const QString& type);

  const Parts parts_;
  const PaymentHandle payment_;
  QWidget* topAd_;
  QWidget* bottomAd_;
  QLabel* thankYou_;
  QLabel* greeting_;
  struct Tile {
    TapArea* area;
    QLabel* picture;
    QLabel* label;
    const char* labelKey;
    const char* image;
  };
  Tile tiles_[3];
  PoweredByVELMIX* footer_;
  bool chosen_ = false;
};
