#pragma once

#include <QString>

// Short messages to the customer (toasts). This one sends them nowhere; the composition root
// holds the one in use.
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
};
