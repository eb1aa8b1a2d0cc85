#include "ui/scaled_layout.h"

#include <QSpacerItem>
#include <QWidget>

#include "ui/design_scale.h"

namespace {
// A length in design units as logical pixels; 0 or less stays 0.
int pixels(double units) { return units > 0 ? DesignScale::px(units) : 0; }
}  // namespace

DesignUnits::DesignUnits(QLayout* layout)
    : QObject(layout),
      layout_(layout),
      area_(DesignScale::area()),
      applied_(DesignScale::factor()) {
  connect(&DesignScale::notifier(area_), &DesignScaleNotifier::changed, this,
          &DesignUnits::rescale);
}

void DesignUnits::add(std::function<void()> apply) {
  const DesignScale::Use use(area_);
  rescale();  // the values set before keep pace with this one
  apply();
  appliers_.push_back(std::move(apply));
}

void DesignUnits::fixSize(QWidget* widget, double widthUnits, double heightUnits) {
  add([widget = QPointer<QWidget>(widget), widthUnits, heightUnits] {
    if (!widget) return;
    if (widthUnits > 0) widget->setFixedWidth(pixels(widthUnits));
    if (heightUnits > 0) widget->setFixedHeight(pixels(heightUnits));
  });
}

void DesignUnits::setMargins(double left, double top, double right, double bottom) {
  add([this, left, top, right, bottom] {
    layout_->setContentsMargins(pixels(left), pixels(top), pixels(right), pixels(bottom));
  });
}

void DesignUnits::setSpacing(double units) {
  add([this, units] { layout_->setSpacing(pixels(units)); });
}

void DesignUnits::rescale() {
  const DesignScale::Use use(area_);
  if (applied_ == DesignScale::factor()) return;
  applied_ = DesignScale::factor();
  for (const auto& apply : appliers_) apply();
  layout_->invalidate();
}

ScaledBoxLayout::ScaledBoxLayout(Direction direction, QWidget* parent)
    : QBoxLayout(direction, parent), units_(new DesignUnits(this)) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

void ScaledBoxLayout::setMargins(double left, double top, double right, double bottom) {
  units_->setMargins(left, top, right, bottom);
}

void ScaledBoxLayout::setGap(double units) { units_->setSpacing(units); }

void ScaledBoxLayout::addGap(double units) {
  auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  addSpacerItem(spacer);
  const bool vertical = direction() == TopToBottom || direction() == BottomToTop;
  units_->add([spacer, units, vertical] {
    const int length = pixels(units);
    spacer->changeSize(vertical ? 0 : length, vertical ? length : 0, QSizePolicy::Fixed,
                       QSizePolicy::Fixed);
  });
}

void ScaledBoxLayout::addFixed(QWidget* widget, double widthUnits, double heightUnits,
                               Qt::Alignment alignment) {
  units_->fixSize(widget, widthUnits, heightUnits);
  addWidget(widget, 0, alignment);
}

ScaledGrid::ScaledGrid(QWidget* parent) : QGridLayout(parent), units_(new DesignUnits(this)) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

void ScaledGrid::setMargins(double left, double top, double right, double bottom) {
  units_->setMargins(left, top, right, bottom);
}

void ScaledGrid::setGap(double units) { units_->setSpacing(units); }

void ScaledGrid::setColumnWidth(int column, double units) {
  units_->add([this, column, units] { setColumnMinimumWidth(column, pixels(units)); });
}

void ScaledGrid::addFixed(QWidget* widget, int row, int column, double widthUnits,
                          double heightUnits, Qt::Alignment alignment) {
  units_->fixSize(widget, widthUnits, heightUnits);
  addWidget(widget, row, column, alignment);
}
