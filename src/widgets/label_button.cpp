#include "widgets/label_button.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/app_theme.h"
#include "ui/design_scale.h"

namespace {
const QColor kDisabledFill(0xE4, 0xE4, 0xE4);
const QColor kDisabledLabel(0x9E, 0x9E, 0x9E);
}  // namespace

LabelButton::LabelButton(Look look, QWidget* parent) : TapArea(parent), look_(look) {}

void LabelButton::setText(const QString& text) {
  text_ = text;
  update();
}

void LabelButton::paintEvent(QPaintEvent*) {
  const bool grey = !isEnabled() && look_.greyWhenDisabled;
  const bool outlined = look_.outline.alpha() > 0;
  paintFace(this, grey ? kDisabledFill : look_.fill, look_.radiusUnits,
            grey && outlined ? QColor(Qt::gray) : look_.outline, outlined ? look_.outlineUnits : 0);
  QPainter painter(this);
  painter.setPen(grey ? kDisabledLabel : look_.label);
  painter.setFont(DesignScale::font(look_.labelUnits, look_.weight));
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text_);
}

void paintFace(QWidget* widget, QColor fill, double radiusUnits, QColor outline,
               double outlineUnits) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal width = outlineUnits > 0 ? DesignScale::pxF(outlineUnits) : 0;
  const qreal radius = DesignScale::pxF(radiusUnits);
  QPainterPath path;
  path.addRoundedRect(QRectF(widget->rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2),
                      radius, radius);
  if (fill.alpha() > 0) painter.fillPath(path, fill);
  if (width > 0 && outline.alpha() > 0) painter.strokePath(path, QPen(outline, width));
}

namespace FaceLooks {
LabelButton::Look back() {
  return {Qt::white, AppTheme::text, 1, 8, AppTheme::text, 30, QFont::Bold, false};
}
LabelButton::Look ok() {
  return {Qt::white, AppTheme::grey, 2, 8, AppTheme::text, 30, QFont::Bold, false};
}
LabelButton::Look filled(QColor colour) {
  return {colour, Qt::transparent, 0, 8, Qt::white, 30, QFont::Bold, false};
}
}  // namespace FaceLooks
