#include "widgets/kinetic_scroll.h"

#include <QAbstractScrollArea>
#include <QScrollArea>

#include "widgets/finger_scroll.h"

void makeKinetic(QAbstractScrollArea* area) {
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  enableFingerScroll(area);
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
