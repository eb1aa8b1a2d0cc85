#include "widgets/tap_area.h"

#include <QMouseEvent>

#include "foundation/clock.h"

TapArea::TapArea(QWidget* parent) : TapArea(new ClockTimer, parent) {}

TapArea::TapArea(Clock& clock, QWidget* parent) : TapArea(new ClockTimer(clock, nullptr), parent) {}

TapArea::TapArea(ClockTimer* repeat, QWidget* parent) : QAbstractButton(parent), repeat_(repeat) {
  repeat_->setParent(this);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Plain window roles, not the button's: the labels and faces inside keep their own colours.
  setBackgroundRole(QPalette::Window);
  setForegroundRole(QPalette::WindowText);
  connect(this, &QAbstractButton::clicked, this, &TapArea::tapped);
  connect(repeat_, &ClockTimer::timeout, this, &TapArea::onRepeat);
}

TapArea::~TapArea() = default;

void TapArea::setRepeating(bool on, int delayMs, int intervalMs) {
  repeating_ = on;
  repeatDelayMs_ = delayMs;
  repeatIntervalMs_ = intervalMs;
  if (!on) repeat_->stop();
}

void TapArea::paintEvent(QPaintEvent*) {}

void TapArea::mousePressEvent(QMouseEvent* event) {
  QAbstractButton::mousePressEvent(event);
  if (repeating_ && isDown()) repeat_->start(repeatDelayMs_);
}

void TapArea::mouseReleaseEvent(QMouseEvent* event) {
  repeat_->stop();
  QAbstractButton::mouseReleaseEvent(event);
}

void TapArea::mouseMoveEvent(QMouseEvent* event) {
  QAbstractButton::mouseMoveEvent(event);
  // The finger left: no repeats until it comes back, and then after the delay again.
  if (!isDown())
    repeat_->stop();
  else if (repeating_ && !repeat_->isActive())
    repeat_->start(repeatDelayMs_);
}

void TapArea::onRepeat() {
  if (!isDown()) {
    repeat_->stop();
    return;
  }
  repeat_->start(repeatIntervalMs_);
  Q_EMIT clicked(isChecked());
}
