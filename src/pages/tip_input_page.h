#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "pages/checkout_frame.h"
#include "ui/page.h"

class CartProvider;
class LabelButton;
class QLabel;
class QLineEdit;
class ScaledRow;
class SettingsProvider;
class TapArea;
class TopTotalView;
class TranslationService;

// "/tipInput": the tip before a card or QR payment; its route argument is the payment type
// ("creditCard" or "qrcode"). A preset, no tip or an amount typed on the screen's own pad goes
// into the cart's order at once; confirm goes on to the payment.
class TipInputPage : public Page {
  Q_OBJECT
 public:
  static inline const QString kCreditCard = QStringLiteral("creditCard");
  static inline const QString kQrCode = QStringLiteral("qrcode");

  // The order's tip, the store's tip presets and payments, the texts and the frame.
  struct Parts {
    CartProvider& cart;
    const SettingsProvider& settings;
    TranslationService& translations;
    CheckoutFrame::Parts frame;
  };

  TipInputPage(const Parts& parts, QString paymentType, QWidget* parent = nullptr);

  const QString& paymentType() const { return paymentType_; }
  // The custom tip field's text.
  QString fieldText() const;
  // The preset tiles shown, in order.
  std::vector<TapArea*> presetTiles() const { return presetTiles_; }

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void redraw();
  // Applies a changed field text: the rewrite, then the order's custom tip.
  void changeField(const QString& text);
  void setFieldToZero();
  void _numberClick(int digit);
  void _backSpaceClick();
  void _tipClick(std::int64_t index);
  void _noTipClick();
  void _confirmClick();
  void _backClick();

  CartProvider& cart_;
  const SettingsProvider& settings_;
  QString paymentType_;
  TopTotalView* total_;
  QLabel* tipAmount_;
  QWidget* presetRow_;
  ScaledRow* presetLayout_;
  std::vector<TapArea*> presetTiles_;
  QLabel* enterTip_;
  QLineEdit* field_;
  LabelButton* noTip_;
  LabelButton* back_;
  LabelButton* confirm_;
  std::int64_t fieldCents_ = 0;
};
