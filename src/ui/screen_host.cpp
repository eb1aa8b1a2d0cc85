#include "ui/screen_host.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "ui/dialog_layer.h"
#include "ui/fill_colour.h"
#include "ui/navigator.h"
#include "ui/route_names.h"
#include "ui/toast_service.h"

namespace {

// The largest rectangle of the portrait design's proportions in the area, centred.
QRect portraitColumn(QRect area) {
  const double factor = std::min(area.width() / DesignScale::kDesignWidth,
                                 area.height() / DesignScale::kDesignHeight);
  const QSize column(int(std::lround(DesignScale::kDesignWidth * factor)),
                     int(std::lround(DesignScale::kDesignHeight * factor)));
  return QRect(QPoint((area.width() - column.width()) / 2, (area.height() - column.height()) / 2),
               column);
}
}  // namespace

ScreenHost::ScreenHost(Clock& clock, ToastService& toasts, RouteTable routes, QWidget* parent)
    : QWidget(parent),
      toasts_(toasts),
      navigator_(new Navigator(clock, std::move(routes), this)),
      dialogs_(new DialogLayer(clock, this)) {
  // White is the palette the screens and dialogs inherit; the bars are painted black.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setFillColour(navigator_, Qt::white);
  DesignScale::setArea(navigator_, DesignScale::Area::Screens);
  toasts_.setHost(this);
}

ScreenHost::~ScreenHost() {
  if (toasts_.host() == this) toasts_.clearHost();
}

QRect ScreenHost::areaRect(DesignScale::Area area) const {
  return area == DesignScale::Area::Window ? rect() : navigator_->geometry();
}

DesignScale::Area ScreenHost::overlayArea() const {
  const int top = navigator_->depth() - 1;
  const bool staff = dialogs_->hasOpen(DesignScale::Area::Window) ||
                     (top >= 0 && navigator_->routeNameAt(top) == RouteNames::login);
  return staff ? DesignScale::Area::Window : DesignScale::Area::Screens;
}

void ScreenHost::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

void ScreenHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The screens and dialogs take the new size and scales together; the scales are announced
  // afterwards.
  const DesignScale::Hold hold;
  DesignScale::setWindowSize(event->size());
  const QRect column = portraitColumn(rect());
  navigator_->setGeometry(column);
  dialogs_->setGeometry(rect());
  dialogs_->setScreensArea(column);
}
