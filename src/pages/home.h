#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "ui/page.h"

class Clock;
class Endpoints;
class KioskSettings;
class SettingsProvider;
class Spinner;
class TranslationService;

// The start-up check, the screen of "/" and of every unknown route name: with no branch chosen
// it opens "/login"; otherwise it refreshes the store settings (when a local server address is
// set) and shows the attract screen through the router. Meanwhile only a spinner shows.
class Home : public Page {
  Q_OBJECT
 public:
  // settings: refreshed from the local server that endpoints name once kioskSettings hold a
  // branch; the spinner turns on clock.
  Home(TranslationService& translations, SettingsProvider& settings,
       const KioskSettings& kioskSettings, const Endpoints& endpoints, Clock& clock,
       QWidget* parent = nullptr);

 Q_SIGNALS:
  // The check has decided; next is "/login" or "/".
  void decided(const QString& next);

 protected:
  bool event(QEvent* event) override;

 private:
  QCoro::Task<> _checkLogin();
  // Runs the check's next step after the current frame, once this screen is the top one: at
  // once when it is, else when it comes on top (it may not be in its navigator yet, or another
  // screen may lie over it for a while). A screen taken off the stack never runs it.
  void afterFrame(std::function<void()> step);
  void takeNextStep();

  SettingsProvider& settings_;
  const KioskSettings& kioskSettings_;
  const Endpoints& endpoints_;
  Spinner* spinner_;
  std::function<void()> next_;
};
