#include "components/setting_terminal_page.h"

#include "components/setting_row.h"
#include "foundation/clock.h"
#include "platform/network_interfaces.h"
#include "services/detached_task.h"
#include "services/host_scan.h"
#include "services/kiosk_settings.h"
#include "services/settings_keys.h"
#include "services/terminal_registration.h"
#include "ui/design_scale.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/button.h"
#include "widgets/drop_down.h"
#include "widgets/line.h"
#include "widgets/toggle_switch.h"

TerminalSetting& SettingTerminalPage::setting() {
  static TerminalSetting setting;
  return setting;
}

SettingTerminalPage::SettingTerminalPage(const Parts& parts, ToastService& toasts, QWidget* parent)
    : Page(parts.translations, QStringLiteral("SettingTerminalPage"), parent),
      settings_(parts.kioskSettings),
      servers_(new DropDown),
      testing_(new ToggleSwitch),
      scan_(new HostScan(parts.interfaces, parts.clock, this)) {
  servers_->setObjectName(QStringLiteral("localServerDropDown"));
  servers_->setShowsUnlistedValue(true);
  testing_->setObjectName(QStringLiteral("testingModeSwitch"));
  Button::Options options;
  options.label = QStringLiteral("Set Terminal");
  options.cornerRadius = 10;
  // No owner: the registration runs to its end when the page has gone.
  options.onTap = [&api = parts.api, &endpoints = parts.endpoints, &settings = parts.kioskSettings,
                   &toasts] {
    runDetached(nullptr, "terminal registration",
                registerTerminal(api, endpoints, settings, toasts));
  };
  register_ = new Button(options, this);
  register_->setObjectName(QStringLiteral("setTerminalButton"));

  auto* serverRow = new SettingRow(QStringLiteral("Local Server IP"), servers_, 262, 42, this);
  serverRow->setObjectName(QStringLiteral("localServerRow"));
  auto* testingRow = new SettingRow(QStringLiteral("Credit Card Terminal Testing Mode"), testing_,
                                    ToggleSwitch::kWidthUnits, ToggleSwitch::kHeightUnits, this);
  testingRow->setObjectName(QStringLiteral("testingModeRow"));
  auto* column = new ScaledColumn(this);
  column->addWidget(serverRow);
  auto* first = new Line(this);
  first->setObjectName(QStringLiteral("terminalLine0"));
  column->addWidget(first);
  column->addWidget(testingRow);
  auto* second = new Line(this);
  second->setObjectName(QStringLiteral("terminalLine1"));
  column->addWidget(second);
  column->addGap(13);
  column->addFixed(register_, 332, 48, Qt::AlignHCenter);
  column->addStretch();

  connect(servers_, &DropDown::chosen, this, [this](const QString& value) {
    settings_.putString(SettingsKeys::localServerIP, value.toStdString());
    setting().localServerIp = value;
    rebuild();
  });
  connect(testing_, &ToggleSwitch::clicked, this, [this](bool on) {
    testingMode_ = on;
    rebuild();
    settings_.putBool(SettingsKeys::creditCardTestingMode, on);
  });
  connect(scan_, &HostScan::hostFound, this, &SettingTerminalPage::rebuild);
  connect(scan_, &HostScan::finished, this, &SettingTerminalPage::rebuild);

  getIp();
  scan_->start(HostScan::kLocalServerPort);
  rebuild();
}

void SettingTerminalPage::getIp() {
  setting().localServerIp =
      QString::fromStdString(settings_.getString(SettingsKeys::localServerIP));
  testingMode_ = settings_.getBool(SettingsKeys::creditCardTestingMode);
}

void SettingTerminalPage::rebuild() {
  servers_->showFoundHosts(scan_->hosts(), scan_->running());
  servers_->setShownValue(setting().localServerIp);
  testing_->setChecked(testingMode_);
}

QCoro::Task<> SettingTerminalPage::registerTerminal(ApiClient& api, const Endpoints& endpoints,
                                                    KioskSettings& settings, ToastService& toasts) {
  toasts.showBusy();
  const TerminalRegistration result = co_await TerminalRegistration::run(api, endpoints, settings);
  if (!result.message.isEmpty()) {
    toasts.show(result.message);  // at the centre, in the busy overlay's place
  } else {
    toasts.hideBusy();
  }
}

void SettingTerminalPage::relayout() {
  servers_->relayout();
  register_->setSizes(DesignScale::pxF(332), DesignScale::pxF(48), DesignScale::pxF(16));
}
