#include "widgets/button.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/app_theme.h"

Button::Button(Options options, QWidget* parent) : TapArea(parent), options_(std::move(options)) {
  setFixedSize(sizeHint());
  connect(this, &TapArea::tapped, this, [this] {
    if (options_.onTap) options_.onTap();
  });
}

QColor Button::fillColor() const { return options_.color.value_or(AppTheme::primary); }

void Button::setSizes(double width, double height, double labelSize) {
  options_.width = width;
  options_.height = height;
  options_.labelSize = labelSize;
  setFixedSize(sizeHint());
  update();
}

QSize Button::sizeHint() const {
  return QSize(int(std::lround(options_.width)), int(std::lround(options_.height)));
}

void Button::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  const double radius = std::max(0.0, options_.cornerRadius);
  path.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(path, fillColor());
  QFont font = this->font();
  font.setPixelSize(std::max(1, int(std::lround(options_.labelSize))));
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, options_.label);
}
