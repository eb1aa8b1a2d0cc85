#pragma once

#include <QString>

#include "ui/page.h"

class Clock;
class DropDown;
class HostScan;
class KioskSettings;
class Line;
class NetworkInterfaces;
class SettingRow;
class ToggleSwitch;
class TranslationService;

// The form model of the payment settings, one for the whole run; every new page reads it again
// from the settings.
struct PaymentSettingModel {
  QString ccTerminalType;  // "pax", "dejavoo" or empty
  QString terminalIp;
  QString terminalModel;  // "sp30" or "s300"
};

// The first page of the system settings: card payment on or off, the terminal type and (for
// PAX) model, and the terminal's address among the hosts that answer on the terminal's port.
// Every choice is written to the settings at once; there is no save button. English only.
class SettingPaymentPage : public Page {
  Q_OBJECT
 public:
  // The scan looks through interfaces on clock.
  SettingPaymentPage(TranslationService& translations, KioskSettings& settings,
                     const NetworkInterfaces& interfaces, Clock& clock, QWidget* parent = nullptr);

  static PaymentSettingModel& model();
  static bool& acceptSwitch();

  HostScan* scan() const { return scan_; }
  // The port of the scan under way.
  int scanPort() const { return scanPort_; }

 protected:
  void relayout() override;

 private:
  void getSwitch();
  void _discoverCCTerminal();
  void setSwitch(bool value);
  void rebuild();

  KioskSettings& settings_;
  ToggleSwitch* accept_;
  DropDown* types_;
  DropDown* models_;
  DropDown* hosts_;
  SettingRow* typeRow_;
  SettingRow* modelRow_;
  SettingRow* hostRow_;
  Line* lines_[4];
  HostScan* scan_;
  int scanPort_ = 0;
};
