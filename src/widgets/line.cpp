#include "widgets/line.h"

#include <QPainter>

#include "ui/app_theme.h"
#include "ui/design_scale.h"

Line::Line(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(1);
}

QSize Line::sizeHint() const { return QSize(DesignScale::px(kWidthUnits), 1); }

void Line::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), AppTheme::grey); }
