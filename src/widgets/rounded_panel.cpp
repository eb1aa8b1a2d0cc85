#include "widgets/rounded_panel.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/design_scale.h"

RoundedPanel::RoundedPanel(QColor fill, double radiusUnits, QWidget* parent, QColor outline)
    : QWidget(parent), fill_(fill), radiusUnits_(radiusUnits), outline_(outline) {}

void RoundedPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  const double radius = DesignScale::pxF(radiusUnits_);
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.fillPath(path, fill_);
  if (outline_.alpha() > 0) painter.strokePath(path, QPen(outline_, 1));
}
