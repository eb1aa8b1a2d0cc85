#include "ui/spinner.h"

#include <QPainter>
#include <algorithm>

#include "ui/design_scale.h"

Spinner::Spinner(Clock& clock, QWidget* parent, QColor color)
    : QWidget(parent), clock_(clock), color_(color), frames_(clock, this) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  frames_.setInterval(33);
  connect(&frames_, &ClockTimer::timeout, this, qOverload<>(&QWidget::update));
}

QSize Spinner::sizeHint() const { return DesignScale::size(80, 80); }

void Spinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(width(), height());
  const double pen = std::max(2.0, side / 10.0);
  QRectF box(0, 0, side - pen, side - pen);
  box.moveCenter(QRectF(rect()).center());
  painter.setPen(QPen(color_, pen, Qt::SolidLine, Qt::RoundCap));
  // One turn a second; the arc breathes between a quarter and three quarters of a circle.
  const qint64 ms = clock_.elapsedMs();
  const int start = int((ms % 1000) * 360 / 1000);
  const int phase = int(ms % 2000);
  const int sweep = 90 + (phase < 1000 ? phase : 2000 - phase) * 180 / 1000;
  painter.drawArc(box, -start * 16, sweep * 16);
}

void Spinner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  frames_.start();
}

void Spinner::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  frames_.stop();
}
