#pragma once

#include <QWidget>

#include "foundation/clock.h"

// The QR screen's picture of what to do: a phone showing a payment code held under the
// scanner, whose light sweeps over the code; it moves on the clock's time while visible.
class ScanAnimation : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFrameMs = 50;
  static constexpr int kSweepMs = 2000;

  explicit ScanAnimation(Clock& clock, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Clock& clock_;
  ClockTimer frames_;
};
