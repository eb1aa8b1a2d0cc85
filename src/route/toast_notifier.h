#pragma once

#include "services/notifier.h"

class ToastService;

// Shows the services' messages as toasts of the window's toast service.
class ToastNotifier final : public UserNotifier {
 public:
  explicit ToastNotifier(ToastService& toasts) : toasts_(toasts) {}

  void toast(const QString& text, Position position, int durationMs) override;

 private:
  ToastService& toasts_;
};
