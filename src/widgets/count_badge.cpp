#include "widgets/count_badge.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/design_scale.h"

CountBadge::CountBadge(QWidget* target) : QWidget(target), target_(target) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  target->installEventFilter(this);
  hide();
}

void CountBadge::setText(const QString& text) {
  text_ = text;
  setVisible(!text_.isEmpty());
  place();
  update();
}

void CountBadge::setCount(int count) { setText(count > 0 ? QString::number(count) : QString()); }

QSize CountBadge::sizeHint() const {
  const QFontMetrics metrics(DesignScale::font(fontUnits_, QFont::Bold));
  const int height = metrics.height() + DesignScale::px(8);
  const int width = std::max(height, metrics.horizontalAdvance(text_) + DesignScale::px(20));
  return QSize(width, height);
}

bool CountBadge::eventFilter(QObject* watched, QEvent* event) {
  if (watched == target_ && event->type() == QEvent::Resize) place();
  return false;
}

void CountBadge::place() {
  if (!target_) return;
  const QSize size = sizeHint();
  setGeometry(target_->width() - size.width(), 0, size.width(), size.height());
  raise();
}

void CountBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath pill;
  const qreal radius = height() / 2.0;
  pill.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(pill, background_);
  painter.setPen(foreground_);
  painter.setFont(DesignScale::font(fontUnits_, QFont::Bold));
  painter.drawText(rect(), Qt::AlignCenter, text_);
}
