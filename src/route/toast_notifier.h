#pragma once

#include "services/notifier.h"

class Clock;

// Shows the services' messages as toasts of the window's toast service, expiring on the clock.
class ToastNotifier final : public UserNotifier {
 public:
  explicit ToastNotifier(Clock& clock) : clock_(clock) {}

  void toast(const QString& text, Position position, int durationMs) override;

 private:
  Clock& clock_;
};
