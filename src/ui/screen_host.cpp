#include "ui/screen_host.h"

#include <QResizeEvent>

#include "ui/design_scale.h"
#include "ui/dialog_layer.h"
#include "ui/navigator.h"
#include "ui/toast_service.h"

namespace {
QPointer<ScreenHost>& current() {
  static QPointer<ScreenHost> host;
  return host;
}
}  // namespace

ScreenHost::ScreenHost(RouteTable routes, QWidget* parent)
    : QWidget(parent),
      navigator_(new Navigator(std::move(routes), this)),
      dialogs_(new DialogLayer(this)) {
  current() = this;
  ToastService::setHost(this);
}

ScreenHost::~ScreenHost() {
  if (ToastService::host() == this) ToastService::setHost(nullptr);
}

ScreenHost* ScreenHost::instance() { return current(); }

void ScreenHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The screens take the new size and scale together; the scale is announced afterwards.
  const DesignScale::Hold hold;
  DesignScale::setWindowSize(event->size());
  navigator_->setGeometry(rect());
  dialogs_->setGeometry(rect());
}
