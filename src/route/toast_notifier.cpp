#include "route/toast_notifier.h"

#include "ui/toast_service.h"

void ToastNotifier::toast(const QString& text, Position position, int durationMs) {
  ToastOptions options;
  switch (position) {
    case Position::Top:
      options.position = ToastPosition::Top;
      break;
    case Position::Center:
      options.position = ToastPosition::Center;
      break;
    case Position::Bottom:
      options.position = ToastPosition::Bottom;
      break;
  }
  options.durationMs = durationMs;
  toasts_.show(text, options);
}
