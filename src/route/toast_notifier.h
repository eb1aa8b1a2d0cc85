#pragma once

#include "services/notifier.h"

// Shows the services' messages as toasts of the window's toast service.
class ToastNotifier final : public UserNotifier {
 public:
  void toast(const QString& text, Position position, int durationMs) override;
};
