#include "pages/home.h"

#include <QPointer>

#include "services/base_url.h"
#include "services/detached_task.h"
#include "services/settings_keys.h"
#include "services/settings_provider.h"
#include "services/shared_state.h"
#include "services/sp_util.h"
#include "ui/navigator.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "ui/spinner.h"

Home::Home(QWidget* parent) : Page(QStringLiteral("Home"), parent), spinner_(new Spinner(this)) {
  spinner_->setObjectName(QStringLiteral("checkSpinner"));
  auto* column = new ScaledColumn(this);
  column->addStretch();
  column->addFixed(spinner_, 80, 80, Qt::AlignHCenter);
  column->addStretch();
  runDetached(this, "start-up check", _checkLogin());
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
      runDetached(this, "open the log-in", navigator()->pushNamedAndRemoveAll(RouteNames::login));
    });
    co_return;
  }
  if (BaseUrl::checkLocalServer()) {
    co_await SharedState::settings().setSetting();  // reports its own failures
    if (!self) co_return;
  }
  afterFrame([this] {
    Q_EMIT decided(RouteNames::start);
    runDetached(this, "open the attract screen", navigator()->navigateTo(RouteNames::start));
  });
}
