#pragma once

#include <QString>

#include "components/ad_banner.h"
#include "services/checkout_payment.h"
#include "ui/page.h"

class CartProvider;
class CheckoutService;
class Clock;
class QLabel;
class TextButton;
class TranslationService;
class VirtualKeyboard;
struct VirtualKeyboardKey;

// The receipt by text message or e-mail ("/textOrEmail"): the phone entry with its own digit pad
// for "text", the e-mail entry with the on-screen keyboard otherwise. Both start from what the
// order holds (a loyalty member's stored phone and e-mail), shown masked: "confirm" sends the
// stored value itself, and the first key typed replaces it with the customer's own entry.
// "confirm" checks the entry, starts the sending (not waited for) and opens the completion
// screen; "back" returns to a fresh receipt choice.
class TextOrEmailPage : public Page {
  Q_OBJECT
 public:
  // The receipt's sending, the cart's order (without a payment), the texts, the keyboard's
  // clock and the top banner.
  struct Parts {
    CheckoutService& checkout;
    CartProvider& cart;
    TranslationService& translations;
    Clock& clock;
    AdBanner::Parts ads;
  };

  // payment: the booked payment whose order the receipt is of.
  TextOrEmailPage(const Parts& parts, PaymentHandle payment, QString receiptType,
                  QWidget* parent = nullptr);

  bool isPhoneEntry() const { return receiptType_ == QLatin1String("text"); }
  // What the entry shows: the stored value masked, or the text typed.
  QString shownText() const;
  // What "confirm" checks and sends.
  QString entryText() const;
  bool showsStoredValue() const { return isPhoneEntry() ? phoneStored_ : emailStored_; }

  // The keys as the pad and the keyboard report them.
  void _numberClick(QChar digit);
  void _backSpaceClick();
  void _onKeyPress(const VirtualKeyboardKey& key);

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _confirmClick();
  void _backClick();
  void redrawEntry();
  QWidget* buildPhonePanel();
  QWidget* buildKeyboardPanel();

  CheckoutService& checkout_;
  Clock& clock_;
  const PaymentHandle payment_;
  QString receiptType_;
  QString _phoneController;
  QString _emailController;
  bool phoneStored_ = false;  // _phoneController holds the order's phone, shown masked
  bool emailStored_ = false;
  bool _shiftEnabled = false;
  QString errorKey_;  // the refusal shown under the entry after a confirm
  bool confirmed_ = false;

  QWidget* topAd_;
  QLabel* thankYou_;
  QLabel* title_;
  QLabel* picture_;
  QWidget* entry_;
  QLabel* text_;
  QLabel* hint_;
  QLabel* note_;
  QLabel* error_;
  TextButton* back_;
  TextButton* confirm_;
  QWidget* panel_;
  VirtualKeyboard* keyboard_ = nullptr;
  TextButton* backspace_ = nullptr;
};
