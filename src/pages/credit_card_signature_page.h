#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>

#include "ui/page.h"

class CustomerNameDialog;
class LabelButton;
class PoweredByVELMIX;
class ProgressRing;
class QLabel;
class SignaturePad;
class TapArea;
class TopTotalView;

// "/ccSignature": the customer signs for the approved card sale; confirm books it with the
// signature (after asking for the name when the store wants one) and opens the receipt choice,
// or, when the booking is refused, sends the customer to the cashier.
class CreditCardSignaturePage : public Page {
  Q_OBJECT
 public:
  explicit CreditCardSignaturePage(QWidget* parent = nullptr);
  ~CreditCardSignaturePage() override;

  SignaturePad* pad() const { return pad_; }
  bool isSubmitting() const { return submitting_; }

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void redraw();
  void setSubmitting(bool submitting);
  void closeNameDialog();
  void _clearClick();
  QCoro::Task<> _confirmClick();

  TopTotalView* total_;
  QLabel* pleaseSign_;
  QWidget* area_;
  SignaturePad* pad_;
  TapArea* clear_;
  QLabel* clearIcon_;
  QLabel* agree_;
  ProgressRing* ring_;
  LabelButton* confirm_;
  PoweredByVELMIX* footer_;
  QPointer<CustomerNameDialog> nameDialog_;
  bool submitting_ = false;
};
