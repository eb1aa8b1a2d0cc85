#include "widgets/tap_area.h"

#include <QMouseEvent>

#include "foundation/clock.h"

TapArea::TapArea(QWidget* parent) : TapArea(nullptr, parent) {}

TapArea::TapArea(Clock& clock, QWidget* parent) : TapArea(new ClockTimer(clock, nullptr), parent) {}

TapArea::TapArea(ClockTimer* repeat, QWidget* parent) : QAbstractButton(parent), repeat_(repeat) {
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Plain window roles, not the button's: the labels and faces inside keep their own colours.
  setBackgroundRole(QPalette::Window);
  setForegroundRole(QPalette::WindowText);
  connect(this, &QAbstractButton::clicked, this, &TapArea::tapped);
  if (!repeat_) return;
  repeat_->setParent(this);
  connect(repeat_, &ClockTimer::timeout, this, &TapArea::onRepeat);
}

TapArea::~TapArea() = default;

void TapArea::setRepeating(bool on, int delayMs, int intervalMs) {
  Q_ASSERT_X(repeat_, "TapArea::setRepeating", "made without a clock: it cannot repeat");
  if (!repeat_) return;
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
  if (repeat_) repeat_->stop();
  QAbstractButton::mouseReleaseEvent(event);
}

void TapArea::mouseMoveEvent(QMouseEvent* event) {
  QAbstractButton::mouseMoveEvent(event);
  // The finger left: no repeats until it comes back, and then after the delay again.
  if (!repeat_) return;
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
