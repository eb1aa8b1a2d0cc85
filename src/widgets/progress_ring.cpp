#include "widgets/progress_ring.h"

#include <QPainter>

#include "ui/clock_animation.h"
#include "ui/design_scale.h"

ProgressRing::ProgressRing(Clock& clock, QWidget* parent, QColor color)
    : QWidget(parent), animation_(new ClockAnimation(clock, kRunMs, this)), color_(color) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(animation_, &ClockAnimation::tick, this, [this] { update(); });
  connect(animation_, &ClockAnimation::finished, this, [this] {
    if (!isVisible()) return;
    forward_ = !forward_;
    forward_ ? animation_->forward() : animation_->backward();
  });
}

double ProgressRing::value() const { return animation_->value(); }

QSize ProgressRing::sizeHint() const { return DesignScale::size(80, 80); }

void ProgressRing::showEvent(QShowEvent*) {
  forward_ = animation_->value() < 1.0;
  forward_ ? animation_->forward() : animation_->backward();
}

void ProgressRing::hideEvent(QHideEvent*) { animation_->jumpTo(animation_->value()); }

void ProgressRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(width(), height());
  const qreal pen = std::max(2.0, side / 12.0);
  QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  circle.adjust(pen / 2, pen / 2, -pen / 2, -pen / 2);
  QColor track = color_;
  track.setAlpha(50);
  painter.setPen(QPen(track, pen));
  painter.drawEllipse(circle);
  painter.setPen(QPen(color_, pen, Qt::SolidLine, Qt::FlatCap));
  painter.drawArc(circle, 90 * 16, -int(std::lround(value() * 360 * 16)));
}
