#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The device id and device name that both cloud requests of the staff log-in send. Unset until
// the log-in screen has started; they keep their values for the rest of the run.
class LoginDevice {
 public:
  static std::optional<QString>& deviceId() {
    static std::optional<QString> value;
    return value;
  }
  static std::optional<QString>& deviceName() {
    static std::optional<QString> value;
    return value;
  }

  // The values as header texts; an unset value is sent empty.
  static QByteArray idHeader() { return deviceId().value_or(QString()).toUtf8(); }
  static QByteArray nameHeader() { return deviceName().value_or(QString()).toUtf8(); }
};
