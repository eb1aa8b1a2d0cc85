#include "ui/fade_animation.h"

#include <QGraphicsOpacityEffect>
#include <cmath>

#include "ui/easing.h"

FadeAnimation::FadeAnimation(Clock& clock, double delay, QWidget* child, QWidget* parent)
    : QWidget(parent), delay_(delay), child_(child), animation_(clock, kDurationMs, this) {
  if (child_) {
    child_->setParent(this);
    setSizePolicy(child_->sizePolicy());
  }
  animation_.setDelay(delayMs());
  connect(&animation_, &ClockAnimation::tick, this, &FadeAnimation::apply);
  apply();
}

int FadeAnimation::delayMs() const {
  const long ms = std::lround(500.0 * delay_);  // halves away from zero
  return ms > 0 ? int(ms) : 0;
}

double FadeAnimation::opacity() const { return animation_.value(); }

double FadeAnimation::translateX() const {
  return kShift * (1.0 - Easing::easeOut(animation_.value()));
}

QSize FadeAnimation::sizeHint() const { return child_ ? child_->sizeHint() : QSize(); }

QSize FadeAnimation::minimumSizeHint() const {
  return child_ ? child_->minimumSizeHint() : QSize();
}

bool FadeAnimation::hasHeightForWidth() const { return child_ && child_->hasHeightForWidth(); }

int FadeAnimation::heightForWidth(int width) const {
  return child_ ? child_->heightForWidth(width) : -1;
}

void FadeAnimation::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  animation_.forward();
}

bool FadeAnimation::event(QEvent* event) {
  // The child's size hint changed: the layout that places this widget hears of it.
  if (event->type() == QEvent::LayoutRequest) updateGeometry();
  return QWidget::event(event);
}

void FadeAnimation::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  apply();
}

void FadeAnimation::apply() {
  if (!child_) return;
  child_->setGeometry(rect().translated(int(std::lround(translateX())), 0));
  const double value = opacity();
  if (value >= 1.0) {
    child_->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child_->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(child_);
    child_->setGraphicsEffect(effect);
  }
  effect->setOpacity(value);
}
