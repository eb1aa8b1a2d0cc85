#include "widgets/outline_button.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/design_scale.h"

OutlineButton::OutlineButton(QColor outline, QColor labelColor, QWidget* parent)
    : TapArea(parent), outline_(outline), labelColor_(labelColor) {}

void OutlineButton::setLabel(const QString& text) {
  label_ = text;
  update();
}

void OutlineButton::setFill(QColor fill) {
  fill_ = fill;
  update();
}

void OutlineButton::setMetrics(double labelUnits, double outlineUnits, double radiusUnits) {
  labelUnits_ = labelUnits;
  outlineUnits_ = outlineUnits;
  radiusUnits_ = radiusUnits;
  update();
}

void OutlineButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal pen = qMax<qreal>(1, DesignScale::pxF(outlineUnits_));
  const qreal radius = DesignScale::pxF(radiusUnits_);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), radius,
                      radius);
  const QColor disabled(224, 224, 224);
  painter.fillPath(path, isEnabled() ? fill_ : disabled);
  if (outlineUnits_ > 0) painter.strokePath(path, QPen(isEnabled() ? outline_ : disabled, pen));
  painter.setPen(isEnabled() ? labelColor_ : QColor(158, 158, 158));
  painter.setFont(DesignScale::font(labelUnits_, QFont::Bold));
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, label_);
}
