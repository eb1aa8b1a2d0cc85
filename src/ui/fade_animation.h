#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/clock_animation.h"

// Shows a child fading in while it slides in from the right, once, when first shown: after
// round(500 x delay) ms, over 500 ms, opacity 0 -> 1 linear and a shift 120 -> 0 px along
// ease-out (0, 0, 0.58, 1). Before the start the child is invisible and shifted; afterwards
// it stays in place. Place the FadeAnimation where the child would stand.
class FadeAnimation : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDurationMs = 500;
  static constexpr double kShift = 120.0;  // logical pixels

  // Runs on clock.
  FadeAnimation(Clock& clock, double delay, QWidget* child, QWidget* parent = nullptr);

  int delayMs() const;
  double opacity() const;
  double translateX() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void apply();

  double delay_;
  QPointer<QWidget> child_;
  ClockAnimation animation_;
  bool started_ = false;
};
