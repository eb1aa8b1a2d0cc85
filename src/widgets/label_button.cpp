#include "widgets/label_button.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/design_scale.h"

LabelButton::LabelButton(Look look, QWidget* parent) : TapArea(parent), look_(look) {}

void LabelButton::setText(const QString& text) {
  text_ = text;
  update();
}

void LabelButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool enabled = isEnabled();
  const double outline = look_.outline.alpha() > 0 ? DesignScale::pxF(look_.outlineUnits) : 0;
  const double radius = DesignScale::pxF(look_.radiusUnits);
  const QRectF face = QRectF(rect()).adjusted(outline / 2 + 0.5, outline / 2 + 0.5,
                                              -outline / 2 - 0.5, -outline / 2 - 0.5);
  QPainterPath path;
  path.addRoundedRect(face, radius, radius);
  painter.fillPath(path, enabled ? look_.fill : QColor(0xE4, 0xE4, 0xE4));
  if (outline > 0) painter.strokePath(path, QPen(enabled ? look_.outline : Qt::gray, outline));
  painter.setPen(enabled ? look_.label : QColor(0x9E, 0x9E, 0x9E));
  painter.setFont(DesignScale::font(look_.labelUnits, look_.weight));
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text_);
}
