#pragma once

#include <QString>
#include <QWidget>

#include "services/qr_payment_status.h"

class Clock;
class QLabel;
class Spinner;
class TextButton;
class TranslationService;

// The processing dialog of the QR payment: a white box 450 x 450 with, from top to bottom, the
// title, a picture (a spinner while pending), a description and one button: "cancel" while
// pending and offered, "tryAgain" after a failure, none after a success.
class QrProcessingDialog : public QWidget {
  Q_OBJECT
 public:
  QrProcessingDialog(Clock& clock, TranslationService& translations, QWidget* parent = nullptr);

  // The failure description defaults to the status's own; a road error gives another.
  void show(QrcPaymentStatus status, bool cancelOffered, const QString& descriptionKey = {});

  QSize sizeHint() const override;

 Q_SIGNALS:
  void cancelTapped();
  void tryAgainTapped();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void redraw();

  TranslationService& translations_;
  QrcPaymentStatus status_ = QrcPaymentStatus::Pending;
  bool cancelOffered_ = false;
  QString descriptionKey_;
  QLabel* title_;
  QLabel* picture_;
  Spinner* spinner_;
  QLabel* description_;
  TextButton* cancel_;
  TextButton* tryAgain_;
};
