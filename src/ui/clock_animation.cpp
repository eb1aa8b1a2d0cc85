#include "ui/clock_animation.h"

#include <algorithm>
#include <cmath>

ClockAnimation::ClockAnimation(Clock& clock, int durationMs, QObject* parent)
    : QObject(parent), clock_(clock), durationMs_(durationMs), frames_(clock, this) {
  frames_.setInterval(kFrameMs);
  connect(&frames_, &ClockTimer::timeout, this, &ClockAnimation::onFrame);
}

double ClockAnimation::value() const {
  if (!running_) return current_;
  const qint64 elapsed = elapsedMs() - startMs_;
  if (elapsed <= 0) return from_;
  if (spanMs_ <= 0 || elapsed >= spanMs_) return to_;
  return from_ + (to_ - from_) * double(elapsed) / double(spanMs_);
}

void ClockAnimation::runTo(double target) {
  const double start = value();
  frames_.stop();
  from_ = start;
  to_ = target;
  spanMs_ = qint64(std::llround(durationMs_ * std::abs(target - start)));
  startMs_ = elapsedMs() + std::max(0, delayMs_);
  running_ = true;
  if (spanMs_ == 0 && delayMs_ <= 0) {
    complete();
    return;
  }
  frames_.start();
}

void ClockAnimation::jumpTo(double value) {
  frames_.stop();
  running_ = false;
  current_ = std::clamp(value, 0.0, 1.0);
  Q_EMIT tick(current_);
}

void ClockAnimation::complete() {
  if (!running_) return;
  frames_.stop();
  running_ = false;
  current_ = to_;
  Q_EMIT tick(current_);
  Q_EMIT finished();
}

void ClockAnimation::onFrame() {
  if (elapsedMs() - startMs_ >= spanMs_) {
    complete();
    return;
  }
  Q_EMIT tick(value());
}
