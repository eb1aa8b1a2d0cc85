#include "widgets/tap_area.h"

#include <QMouseEvent>

TapArea::TapArea(QWidget* parent) : QWidget(parent) {}

void TapArea::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void TapArea::mouseReleaseEvent(QMouseEvent* event) {
  const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
  pressed_ = false;
  event->accept();
  if (tap) Q_EMIT tapped();
}
