#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>

#include "components/ad_banner.h"
#include "pages/pay_at_cashier_dialog.h"
#include "pages/qr_processing_dialog.h"
#include "services/qr_payment_session.h"
#include "ui/page.h"

class CartProvider;
class CheckoutService;
class Clock;
class QLabel;
class NoKeyboardEditableText;
class PoweredByVELMIX;
class ScanAnimation;
class TextButton;
class TranslationService;

// The QR payment screen ("/qrcodePay"): draws its payment session (QrPaymentSession) and
// forwards to it the scanner's codes (typed into the hidden field, ended by Enter) and the
// customer's taps: the processing dialog shows the session's state, a booked payment leads to
// the receipt choice, and the session's idle countdown, shown beside the animation, returns the
// kiosk to the start.
class QRcodePaymentPage : public Page {
  Q_OBJECT
 public:
  static constexpr int kIdleMs = QrPaymentSession::kIdleMs;
  static constexpr int kTickMs = QrPaymentSession::kTickMs;

  // The payment's filing and booking, the cart, the texts, the timers' clock, the banners and
  // the road to the cashier.
  struct Parts {
    CheckoutService& checkout;
    CartProvider& cart;
    TranslationService& translations;
    Clock& clock;
    AdBanner::Parts ads;
    PayAtCashierDialog::Parts cashier;
  };

  explicit QRcodePaymentPage(const Parts& parts, QWidget* parent = nullptr);
  ~QRcodePaymentPage() override;

  bool showCountdown() const { return session_->showCountdown(); }
  bool showCancel() const { return session_->showCancel(); }
  QrcPaymentStatus status() const { return session_->status(); }
  // The open processing dialog, or nullptr.
  QrProcessingDialog* processingDialog() const { return dialog_; }

 protected:
  void retranslate() override;
  void relayout() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void _handleScanQrcode(const QString& code);
  void openProcessingDialog();
  void closeProcessingDialog(bool result);
  void onSucceeded();
  QCoro::Task<> toTheCashier(PaymentHandle payment);
  void returnToStart();
  void _tryAgain();
  void _helpClick();
  void _backClick();

  void redrawDialog();
  void redrawCountdown();
  void redrawTotal();
  void focusScanner();

  const PayAtCashierDialog::Parts cashier_;
  Clock& clock_;
  CartProvider& cart_;
  QrPaymentSession* session_;
  QPointer<QrProcessingDialog> dialog_;
  QPointer<QWidget> helpDialog_;

  QWidget* topAd_;
  QWidget* newOrder_;
  QWidget* totalSlot_;
  QLabel* total_;
  QLabel* title_;
  TextButton* help_;
  ScanAnimation* animation_;
  QLabel* countdownNumber_;
  QLabel* actionRequired_;
  TextButton* back_;
  PoweredByVELMIX* footer_;
  QWidget* bottomAd_;
  NoKeyboardEditableText* scanner_;
};
