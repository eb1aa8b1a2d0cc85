#include "widgets/scan_animation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/app_theme.h"

namespace {

// A fixed pattern of modules that reads as a payment code; not a real one.
bool module(int x, int y) {
  const auto finder = [](int fx, int fy) {
    const int d = std::max(std::abs(fx - 3), std::abs(fy - 3));
    return d != 2;  // ring, gap, centre
  };
  if (x < 7 && y < 7) return finder(x, y);
  if (x > 13 && y < 7) return finder(x - 14, y);
  if (x < 7 && y > 13) return finder(x, y - 14);
  if ((x < 8 && y < 8) || (x > 12 && y < 8) || (x < 8 && y > 12)) return false;
  return ((x * 7 + y * 13 + x * y) % 5) < 2;
}

}  // namespace

ScanAnimation::ScanAnimation(Clock& clock, QWidget* parent)
    : QWidget(parent), clock_(clock), frames_(clock, this) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  frames_.setInterval(kFrameMs);
  connect(&frames_, &ClockTimer::timeout, this, qOverload<>(&QWidget::update));
}

void ScanAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 400 x 600 canvas, scaled to fit.
  const double scale = std::min(width() / 400.0, height() / 600.0);
  painter.translate((width() - 400 * scale) / 2, (height() - 600 * scale) / 2);
  painter.scale(scale, scale);

  // The scanner: a dark head at the top with its window.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(60, 66, 72));
  painter.drawRoundedRect(QRectF(90, 10, 220, 70), 22, 22);
  painter.setBrush(QColor(200, 40, 40));
  painter.drawRoundedRect(QRectF(140, 62, 120, 10), 4, 4);

  // The phone with the code on its screen.
  const QRectF phone(100, 200, 200, 370);
  painter.setBrush(QColor(40, 44, 52));
  painter.drawRoundedRect(phone, 28, 28);
  painter.setBrush(Qt::white);
  const QRectF screen = phone.adjusted(14, 40, -14, -40);
  painter.drawRoundedRect(screen, 8, 8);
  const double cell = 7.4;
  const QPointF origin(screen.center().x() - 10.5 * cell, screen.top() + 40);
  painter.setBrush(AppTheme::text);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      if (module(x, y))
        painter.drawRect(QRectF(origin.x() + x * cell, origin.y() + y * cell, cell, cell));
  painter.setBrush(AppTheme::primary);
  painter.drawRoundedRect(QRectF(screen.left() + 30, screen.bottom() - 50, screen.width() - 60, 26),
                          13, 13);

  // The scanner's light: a beam from its window that sweeps over the code and back.
  const qint64 ms = clock_.elapsedMs() % kSweepMs;
  const double t = ms < kSweepMs / 2 ? ms / (kSweepMs / 2.0) : 2.0 - ms / (kSweepMs / 2.0);
  const double y = origin.y() + t * 21 * cell;
  QPainterPath beam;
  beam.moveTo(150, 72);
  beam.lineTo(250, 72);
  beam.lineTo(screen.right() - 4, y);
  beam.lineTo(screen.left() + 4, y);
  beam.closeSubpath();
  QLinearGradient glow(0, 72, 0, y);
  glow.setColorAt(0, QColor(230, 50, 50, 120));
  glow.setColorAt(1, QColor(230, 50, 50, 30));
  painter.fillPath(beam, glow);
  painter.setPen(QPen(QColor(230, 50, 50), 3));
  painter.drawLine(QPointF(screen.left() + 4, y), QPointF(screen.right() - 4, y));
}

void ScanAnimation::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  frames_.start();
}

void ScanAnimation::hideEvent(QHideEvent* event) {
  frames_.stop();
  QWidget::hideEvent(event);
}
