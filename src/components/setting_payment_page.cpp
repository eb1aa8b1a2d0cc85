#include "components/setting_payment_page.h"

#include "components/setting_row.h"
#include "foundation/clock.h"
#include "platform/network_interfaces.h"
#include "services/host_scan.h"
#include "services/kiosk_settings.h"
#include "services/settings_keys.h"
#include "ui/scaled_layout.h"
#include "widgets/drop_down.h"
#include "widgets/line.h"
#include "widgets/toggle_switch.h"

namespace {

QString stored(const KioskSettings& settings, std::string_view key, std::string_view absent = "") {
  return QString::fromStdString(settings.getString(key, absent));
}

void store(KioskSettings& settings, std::string_view key, const QString& value) {
  settings.putString(key, value.toStdString());
}

constexpr double kDropWidth = 322, kDropHeight = 42;

}  // namespace

PaymentSettingModel& SettingPaymentPage::model() {
  static PaymentSettingModel model;
  return model;
}

bool& SettingPaymentPage::acceptSwitch() {
  static bool value = false;
  return value;
}

SettingPaymentPage::SettingPaymentPage(TranslationService& translations, KioskSettings& settings,
                                       const NetworkInterfaces& interfaces, Clock& clock,
                                       QWidget* parent)
    : Page(translations, QStringLiteral("SettingPaymentPage"), parent),
      settings_(settings),
      accept_(new ToggleSwitch),
      types_(new DropDown),
      models_(new DropDown),
      hosts_(new DropDown),
      scan_(new HostScan(interfaces, clock, this)) {
  accept_->setObjectName(QStringLiteral("acceptCardSwitch"));
  types_->setObjectName(QStringLiteral("terminalTypeDropDown"));
  models_->setObjectName(QStringLiteral("terminalModelDropDown"));
  hosts_->setObjectName(QStringLiteral("terminalIpDropDown"));
  hosts_->setShowsUnlistedValue(true);
  types_->setEntries({{QStringLiteral("pax"), QStringLiteral("Pax")},
                      {QStringLiteral("dejavoo"), QStringLiteral("Dejavoo")}});
  models_->setEntries({{QStringLiteral("sp30"), QStringLiteral("SP30")},
                       {QStringLiteral("s300"), QStringLiteral("S300")}});

  auto* column = new ScaledColumn(this);
  auto* acceptRow =
      new SettingRow(QStringLiteral("Accept Credit Card Payment"), accept_,
                     ToggleSwitch::kWidthUnits, ToggleSwitch::kHeightUnits, this, 720);
  acceptRow->setObjectName(QStringLiteral("acceptCardRow"));
  typeRow_ = new SettingRow(QStringLiteral("Credit Card Terminal Type"), types_, kDropWidth,
                            kDropHeight, this);
  typeRow_->setObjectName(QStringLiteral("terminalTypeRow"));
  modelRow_ =
      new SettingRow(QStringLiteral("Terminal Model"), models_, kDropWidth, kDropHeight, this);
  modelRow_->setObjectName(QStringLiteral("terminalModelRow"));
  hostRow_ = new SettingRow(QStringLiteral("Credit Card Terminal IP Address"), hosts_, kDropWidth,
                            kDropHeight, this);
  hostRow_->setObjectName(QStringLiteral("terminalIpRow"));
  for (int i = 0; i < 4; ++i) {
    lines_[i] = new Line(this);
    lines_[i]->setObjectName(QStringLiteral("paymentLine%1").arg(i));
  }
  column->addWidget(acceptRow);
  column->addWidget(lines_[0]);
  column->addWidget(typeRow_);
  column->addWidget(lines_[1]);
  column->addWidget(modelRow_);
  column->addWidget(lines_[2]);
  column->addWidget(hostRow_);
  column->addWidget(lines_[3]);
  column->addStretch();

  connect(accept_, &ToggleSwitch::clicked, this, [this](bool on) {
    acceptSwitch() = on;
    setSwitch(on);
    rebuild();
  });
  connect(types_, &DropDown::chosen, this, [this](const QString& value) {
    store(settings_, SettingsKeys::ccTerminalType, value);
    model().ccTerminalType = value;
    rebuild();
    _discoverCCTerminal();
  });
  connect(models_, &DropDown::chosen, this, [this](const QString& value) {
    store(settings_, SettingsKeys::terminalModel, value);
    model().terminalModel = value;
    rebuild();
  });
  connect(hosts_, &DropDown::chosen, this, [this](const QString& value) {
    store(settings_, SettingsKeys::terminalIp, value);
    model().terminalIp = value;
    rebuild();
  });
  connect(scan_, &HostScan::hostFound, this, &SettingPaymentPage::rebuild);
  connect(scan_, &HostScan::finished, this, &SettingPaymentPage::rebuild);

  getSwitch();
}

void SettingPaymentPage::getSwitch() {
  acceptSwitch() = settings_.getBool(SettingsKeys::acceptCreditCardPayment);
  model().ccTerminalType = stored(settings_, SettingsKeys::ccTerminalType);
  model().terminalIp = stored(settings_, SettingsKeys::terminalIp);
  model().terminalModel = stored(settings_, SettingsKeys::terminalModel, "s300");
  rebuild();
  _discoverCCTerminal();
}

void SettingPaymentPage::_discoverCCTerminal() {
  scanPort_ = HostScan::cardTerminalPort(model().ccTerminalType.toStdString());
  scan_->start(scanPort_);  // the list empties even when no scan can run
  rebuild();
}

void SettingPaymentPage::setSwitch(bool value) {
  settings_.putBool(SettingsKeys::acceptCreditCardPayment, value);
}

void SettingPaymentPage::rebuild() {
  const bool on = acceptSwitch();
  const bool pax = model().ccTerminalType == QLatin1String("pax");
  accept_->setChecked(on);
  types_->setShownValue(model().ccTerminalType);
  models_->setShownValue(model().terminalModel);
  hosts_->showFoundHosts(scan_->hosts(), scan_->running());
  hosts_->setShownValue(model().terminalIp);
  for (QWidget* w : {static_cast<QWidget*>(lines_[0]), static_cast<QWidget*>(typeRow_),
                     static_cast<QWidget*>(lines_[1]), static_cast<QWidget*>(lines_[3]),
                     static_cast<QWidget*>(hostRow_), static_cast<QWidget*>(lines_[2])})
    w->setVisible(on);
  modelRow_->setVisible(on && pax);
}

void SettingPaymentPage::relayout() {
  for (DropDown* drop : {types_, models_, hosts_}) drop->relayout();
}
