#include "pages/home.h"

#include <QPointer>
#include <QResizeEvent>

#include "route/routes.h"
#include "route/shared_state.h"
#include "services/base_url.h"
#include "services/detached_task.h"
#include "services/settings_keys.h"
#include "services/settings_provider.h"
#include "services/sp_util.h"
#include "ui/navigator.h"
#include "ui/route_names.h"
#include "ui/spinner.h"

namespace {}

Home::Home(QWidget* parent) : QWidget(parent), spinner_(new Spinner(this)) {
  setObjectName(QStringLiteral("Home"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  runDetached(this, "start-up check", _checkLogin());
}

void Home::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize size = spinner_->sizeHint();
  spinner_->setGeometry(
      QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

bool Home::isTopPage() const {
  Navigator* navigator = Navigator::of(this);
  return navigator && navigator->currentPage() == this;
}

void Home::afterFrame(std::function<void()> step) {
  QPointer<Home> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, step = std::move(step)] {
        if (self && self->isTopPage()) step();
      },
      Qt::QueuedConnection);
}

QCoro::Task<> Home::_checkLogin() {
  QPointer<Home> self(this);
  if (SpUtil::getString(SettingsKeys::branchId).empty()) {
    afterFrame([this] {
      Q_EMIT decided(RouteNames::login);
      runDetached(this, "open the log-in",
                  Navigator::of(this)->pushNamedAndRemoveAll(RouteNames::login));
    });
    co_return;
  }
  if (BaseUrl::checkLocalServer()) {
    co_await SharedState::settings().setSetting();  // reports its own failures
    if (!self) co_return;
  }
  afterFrame([this] {
    Q_EMIT decided(RouteNames::start);
    runDetached(this, "open the attract screen", Routes::navigateTo(this, RouteNames::start));
  });
}
