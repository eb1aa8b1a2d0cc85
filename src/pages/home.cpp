#include "pages/home.h"

#include <QEvent>
#include <QPointer>
#include <utility>

#include "foundation/clock.h"
#include "services/detached_task.h"
#include "services/endpoints.h"
#include "services/kiosk_settings.h"
#include "services/settings_keys.h"
#include "services/settings_provider.h"
#include "ui/navigator.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "ui/spinner.h"

Home::Home(TranslationService& translations, SettingsProvider& settings,
           const KioskSettings& kioskSettings, const Endpoints& endpoints, Clock& clock,
           QWidget* parent)
    : Page(translations, QStringLiteral("Home"), parent),
      settings_(settings),
      kioskSettings_(kioskSettings),
      endpoints_(endpoints),
      spinner_(new Spinner(clock, this)) {
  spinner_->setObjectName(QStringLiteral("checkSpinner"));
  auto* column = new ScaledColumn(this);
  column->addStretch();
  column->addFixed(spinner_, 80, 80, Qt::AlignHCenter);
  column->addStretch();
  runDetached(this, "start-up check", _checkLogin());
}

void Home::afterFrame(std::function<void()> step) {
  next_ = std::move(step);
  QMetaObject::invokeMethod(this, &Home::takeNextStep, Qt::QueuedConnection);
}

void Home::takeNextStep() {
  if (!next_) return;
  if (!isTopPage()) {
    // Goes on when this screen comes on top of its navigator; until then it keeps the spinner.
    if (Navigator* nav = navigator())
      connect(nav, &Navigator::currentPageChanged, this, &Home::takeNextStep,
              Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    return;
  }
  if (Navigator* nav = navigator()) disconnect(nav, &Navigator::currentPageChanged, this, nullptr);
  std::exchange(next_, {})();
}

bool Home::event(QEvent* event) {
  const bool handled = Page::event(event);
  // Placed in a navigator after the check decided: the step follows from there.
  if (event->type() == QEvent::ParentChange && next_)
    QMetaObject::invokeMethod(this, &Home::takeNextStep, Qt::QueuedConnection);
  return handled;
}

QCoro::Task<> Home::_checkLogin() {
  QPointer<Home> self(this);
  if (kioskSettings_.getString(SettingsKeys::branchId).empty()) {
    afterFrame([this] {
      Q_EMIT decided(RouteNames::login);
      runDetached(this, "open the log-in", navigator()->pushNamedAndRemoveAll(RouteNames::login));
    });
    co_return;
  }
  if (endpoints_.checkLocalServer()) {
    co_await settings_.setSetting();  // reports its own failures
    if (!self) co_return;
  }
  afterFrame([this] {
    Q_EMIT decided(RouteNames::start);
    runDetached(this, "open the attract screen", navigator()->navigateTo(RouteNames::start));
  });
}
