#pragma once

#include <QAbstractButton>

class Clock;
class ClockTimer;

// The base of the kiosk's buttons and tap targets: a QAbstractButton (clicked, checkable,
// button groups) that takes no keyboard focus and draws nothing itself; put the controls that
// make up the target inside it (they should let the mouse through), or paint a face in a
// subclass. A tap is a press and a release inside it; it emits clicked() and tapped().
//
// Made with a Clock it can repeat: held down with repeating on, it repeats clicked() on that
// clock, first after the repeat delay, then every repeat interval, and once more on the release,
// as QAbstractButton's own auto-repeat does. Made without one it holds no timer and cannot repeat.
// QAbstractButton::setAutoRepeat must not be used: its timer would run outside the Clock.
class TapArea : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int kRepeatDelayMs = 300;
  static constexpr int kRepeatIntervalMs = 100;

  // Cannot repeat.
  explicit TapArea(QWidget* parent = nullptr);
  // Can repeat, on clock.
  explicit TapArea(Clock& clock, QWidget* parent = nullptr);
  ~TapArea() override;

  // Only for a TapArea made with a clock.
  void setRepeating(bool on, int delayMs = kRepeatDelayMs, int intervalMs = kRepeatIntervalMs);

 Q_SIGNALS:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  TapArea(ClockTimer* repeat, QWidget* parent);
  void onRepeat();

  ClockTimer* repeat_;  // nullptr without a clock
  bool repeating_ = false;
  int repeatDelayMs_ = kRepeatDelayMs;
  int repeatIntervalMs_ = kRepeatIntervalMs;
};
