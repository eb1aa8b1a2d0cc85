#include "widgets/finger_scroll.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

void enableFingerScroll(QAbstractScrollArea* area) {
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
