#pragma once

#include <qcoro/qcorotask.h>

#include <QPixmap>
#include <QString>

#include "ui/page.h"

class LabelButton;
class PoweredByVELMIX;
class ProgressRing;
class QLabel;
class TopTotalView;

// "/ccProcessing": runs the card sale as soon as it opens. An approval opens the signature
// screen; a failure shows its message and offers back and try again; the third failed attempt
// of a visit sends the customer to the cashier.
class CreditCardProcessingPage : public Page {
  Q_OBJECT
 public:
  static constexpr int kAttemptsBeforeCashier = 3;

  explicit CreditCardProcessingPage(QWidget* parent = nullptr);

  int failCount() const { return failCount_; }
  bool isProcessing() const { return processing_; }

 protected:
  void retranslate() override;
  void relayout() override;
  void showEvent(QShowEvent* event) override;

 private:
  void redraw();
  void setProcessing(bool processing);
  QCoro::Task<> _swipeCreditCard();
  QCoro::Task<> _showWarning(QString message);
  QCoro::Task<> _switchToCashPayment();
  void _tryAgainClick();
  void _backClick();

  TopTotalView* total_;
  QLabel* title_;
  QLabel* machine_;
  ProgressRing* ring_;
  QWidget* buttons_;
  LabelButton* back_;
  LabelButton* tryAgain_;
  PoweredByVELMIX* footer_;
  QPixmap machineImage_;
  int failCount_ = 0;
  bool processing_ = true;
  bool started_ = false;
};
