#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>

#include "foundation/clock.h"
#include "pages/qr_processing_dialog.h"
#include "services/pending_result.h"
#include "ui/page.h"

class QLabel;
class NoKeyboardEditableText;
class PoweredByVELMIX;
class ScanAnimation;
class TextButton;

// The QR payment screen ("/qrcodePay"): files the order on the local server as it opens, takes
// the payment code that the scanner types into its hidden field (ended by Enter), pays with it
// and shows the outcome in a processing dialog; a booked payment leads to the receipt choice.
// A code that arrives before the order is filed waits for the filing. Its own idle countdown
// returns the kiosk to the start: 30 s from the opening or a try again, then 60 to 0, one step a
// second, which any touch on the screen puts back to 60.
class QRcodePaymentPage : public Page {
  Q_OBJECT
 public:
  static constexpr int kIdleMs = 30000;
  static constexpr int kCountdownFrom = 60;
  static constexpr int kTickMs = 1000;
  static constexpr int kCancelOfferMs = 15000;
  static constexpr int kSuccessPauseMs = 3000;
  // How often a cancel that is due looks whether the transaction to cancel is known yet.
  static constexpr int kTransactionPollMs = 500;

  explicit QRcodePaymentPage(QWidget* parent = nullptr);
  ~QRcodePaymentPage() override;

  int countdown() const { return countdown_; }
  bool showCountdown() const { return showCountdown_; }
  bool showCancel() const { return showCancel_; }
  QrcPaymentStatus status() const { return status_; }
  // The open processing dialog, or nullptr.
  QrProcessingDialog* processingDialog() const { return dialog_; }
  NoKeyboardEditableText* scannerField() const { return scanner_; }

 protected:
  void retranslate() override;
  void relayout() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QCoro::Task<> _initOrder();
  void _initializeIdleTimer();
  void _start60Timer();
  void _reset60Seconds();
  void _handleInactivity();
  void _handleScanQrcode(const QString& code);
  QCoro::Task<> _showProcesing(QString code);
  void _cancelAllTimer();
  void _cancelCitcon();
  void _tryAgain();
  void _helpClick();
  void _backClick();

  void offerCancel();
  // The dialog's cancel shows only once this scan's pay answer has named the transaction.
  bool transactionKnown() const;
  void setStatus(QrcPaymentStatus status, const QString& descriptionKey = {});
  void redrawDialog();
  void redrawCountdown();
  void redrawTotal();
  void focusScanner();

  // The filing of the order on the local server; a scan waits for it.
  PendingResult<bool> filing_;
  bool filed_ = false;
  bool scanned_ = false;  // the current dialog's pay request has started
  bool paid_ = false;

  ClockTimer idleTimer_;
  ClockTimer countdownTimer_;
  ClockTimer cancelOfferTimer_;
  ClockTimer transactionPoll_;
  int countdown_ = kCountdownFrom;
  bool showCountdown_ = false;
  bool showCancel_ = false;
  QrcPaymentStatus status_ = QrcPaymentStatus::Pending;
  QString descriptionKey_;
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
