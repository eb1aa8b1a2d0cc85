#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "ui/page.h"

class ApiClient;
class Button;
class Clock;
class DropDown;
class Endpoints;
class HostScan;
class KioskSettings;
class NetworkInterfaces;
class ToastService;
class ToggleSwitch;
class TranslationService;

// The form model of the terminal settings, one for the whole run; every new page reads it again
// from the settings.
struct TerminalSetting {
  QString localServerIp;
};

// The third page of the system settings: the local server's address among the hosts that
// answer on port 5000, the card terminal's testing mode, and "Set Terminal", which registers the
// kiosk with the local server and stores the terminal name it answers. Choices are written at
// once. English only.
class SettingTerminalPage : public Page {
  Q_OBJECT
 public:
  // The texts, the settings and the local server they name, the registration's client, and the
  // scan's interfaces and clock.
  struct Parts {
    TranslationService& translations;
    KioskSettings& kioskSettings;
    const Endpoints& endpoints;
    ApiClient& api;
    const NetworkInterfaces& interfaces;
    Clock& clock;
  };

  SettingTerminalPage(const Parts& parts, ToastService& toasts, QWidget* parent = nullptr);

  static TerminalSetting& setting();

  // Registers the kiosk: busy overlay, the request, then the answer's toast. Runs to its end
  // even when the page has gone.
  static QCoro::Task<> registerTerminal(ApiClient& api, const Endpoints& endpoints,
                                        KioskSettings& settings, ToastService& toasts);

  HostScan* scan() const { return scan_; }
  DropDown* serverDropDown() const { return servers_; }

 protected:
  void relayout() override;

 private:
  void getIp();
  void rebuild();

  KioskSettings& settings_;
  DropDown* servers_;
  ToggleSwitch* testing_;
  Button* register_;
  HostScan* scan_;
  bool testingMode_ = false;
};
