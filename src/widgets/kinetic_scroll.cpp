#include "widgets/kinetic_scroll.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>

void makeKinetic(QAbstractScrollArea* area) {
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
  QScroller* scroller = QScroller::scroller(area->viewport());
  QScrollerProperties properties = scroller->scrollerProperties();
  properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
  properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                             QScrollerProperties::OvershootAlwaysOff);
  properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                             QScrollerProperties::OvershootAlwaysOff);
  scroller->setScrollerProperties(properties);
}

QScrollArea* kineticScrollArea(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  area->setWidget(content);
  makeKinetic(area);
  return area;
}
