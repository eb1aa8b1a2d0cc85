#include "route/app_shell.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScreen>
#include <utility>

#include "components/passcode_dialog.h"
#include "pages/start_page.h"
#include "route/inactivity_watchdog.h"
#include "route/kiosk_root.h"
#include "route/kiosk_services.h"
#include "route/routes.h"
#include "services/card_sale.h"
#include "services/detached_task.h"
#include "services/log_categories.h"
#include "services/translation_service.h"
#include "services/unbooked_journal.h"
#include "ui/app_fonts.h"
#include "ui/design_scale.h"
#include "ui/fill_colour.h"
#include "ui/navigator.h"
#include "ui/route_names.h"
#include "ui/screen_host.h"

QCoro::Task<> AppShell::launch(QString settingsFile, std::unique_ptr<KioskRoot>* root,
                               std::unique_ptr<AppShell>* shell) {
  AppFonts::install();
  KioskRoot::Options options;
  options.settingsFile = std::move(settingsFile);
  // The settings table is loaded before anything reads it.
  *root = std::make_unique<KioskRoot>(std::move(options));
  if (!(*root)->translations().start())
    qCWarning(kioskLog, "a message table could not be read; its texts show as keys");
  // Approved sales a previous run could not book: their lines go to the local server now.
  (*root)->journal().start();
  *shell = std::make_unique<AppShell>(**root);
  // The whole screen also where no window manager honours the full-screen request.
  if (QScreen* screen = QGuiApplication::primaryScreen()) (*shell)->setGeometry(screen->geometry());
  (*shell)->showFullScreen();
  (*shell)->start();
  co_return;
}

AppShell::AppShell(KioskRoot& root, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AppShell"));
  setWindowTitle(QStringLiteral("Kiosk"));
  setFillColour(this, Qt::black);

  host_ = new ScreenHost(root.clock(), root.toasts(), Routes::generator(root), this);
  host_->navigator()->setRouter(Routes::router(root));
  watchdog_ = new InactivityWatchdog(root.clock(), host_->navigator(), host_->dialogs(),
                                     root.cart(), root.translations(), this);
  // Walking away on the signature screen books its approved sale without a signature, once.
  watchdog_->setSignatureBooking([&sale = root.cardSale()] { return sale.bookUnsigned(); });
  // Each attract screen, however it was opened, reports a tap on its settings icon here.
  connect(host_->navigator(), &Navigator::currentPageChanged, this, [this](QWidget* page) {
    if (auto* start = qobject_cast<StartPage*>(page))
      connect(start, &StartPage::passCodeRequested, this, &AppShell::passCodeRequested,
              Qt::UniqueConnection);
  });
  connect(this, &AppShell::passCodeRequested, this,
          [this, parts = PasscodeDialog::Parts(root.services()), &toasts = root.toasts()] {
            runDetached(this, "passcode dialog", PasscodeDialog::open(parts, toasts, host_));
          });
  resize(QSize(int(DesignScale::kDesignWidth / 2), int(DesignScale::kDesignHeight / 2)));
}

AppShell::~AppShell() {
  delete host_;  // before the watchdog it uses
  host_ = nullptr;
}

void AppShell::start() {
  runDetached(
      this, "open the start",
      navigator()->pushNamedAndRemoveAll(RouteNames::start, {}, Navigator::Transition::None));
}

Navigator* AppShell::navigator() const { return host_->navigator(); }

DialogLayer* AppShell::dialogs() const { return host_->dialogs(); }

QString AppShell::currentRoute() const { return navigator()->currentRouteName(); }

void AppShell::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  host_->setGeometry(rect());  // it keeps the screens in their portrait column
}
