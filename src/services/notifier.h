#pragma once

#include <QString>

// Short messages to the customer (toasts). The shell installs the one that shows them; until
// then messages go nowhere.
class UserNotifier {
 public:
  enum class Position { Top, Center, Bottom };

  virtual ~UserNotifier() = default;
  // Shows text for durationMs (2 s unless told otherwise).
  virtual void toast(const QString& text, Position position = Position::Center,
                     int durationMs = 2000) {
    (void)text;
    (void)position;
    (void)durationMs;
  }

  static UserNotifier& instance();
  // Installs a notifier for the rest of the run; nullptr goes back to the silent one.
  static void install(UserNotifier* notifier);
};
