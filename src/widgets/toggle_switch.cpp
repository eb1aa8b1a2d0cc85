#include "widgets/toggle_switch.h"

#include <QPainter>

#include "ui/app_theme.h"
#include "ui/design_scale.h"

ToggleSwitch::ToggleSwitch(QWidget* parent) : TapArea(parent) { setCheckable(true); }

QSize ToggleSwitch::sizeHint() const { return DesignScale::size(kWidthUnits, kHeightUnits); }

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = rect();
  // Track: 14/20 of the box's height, the thumb the full height.
  const double trackHeight = box.height() * 0.58;
  const QRectF track(box.left() + box.height() * 0.2, box.center().y() - trackHeight / 2,
                     box.width() - box.height() * 0.4, trackHeight);
  const bool on = isChecked();
  QColor trackColour = on ? AppTheme::primary : QColor(0, 0, 0, 97);
  if (on) trackColour.setAlphaF(0.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(trackColour);
  painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
  const double d = box.height() * 0.84;
  const double x = on ? box.right() - d - box.height() * 0.08 : box.left() + box.height() * 0.08;
  const QRectF thumb(x, box.center().y() - d / 2, d, d);
  painter.setBrush(QColor(0, 0, 0, 40));
  painter.drawEllipse(thumb.translated(0, d * 0.04));
  painter.setBrush(on ? AppTheme::primary : QColor(250, 250, 250));
  painter.drawEllipse(thumb);
}
