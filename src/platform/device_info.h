#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>

// What the kiosk asks of the device it runs on: which system it is, its host name and the
// platform's device identifier (Android and iOS). This machine's own answers are used unless
// a test installs others.
class DeviceInfo {
 public:
  enum class System { Windows, Android, IOS, Other };

  virtual ~DeviceInfo() = default;

  virtual System system() const;
  virtual QString hostName() const;
  // The platform's identifier of the device; empty where the system has none to give.
  virtual QCoro::Task<QString> deviceIdentifier() const;

  static const DeviceInfo& instance();
  // Replaces the answers (tests); null goes back to the machine's own.
  static void install(std::unique_ptr<DeviceInfo> info);

  static bool isWindows() { return instance().system() == System::Windows; }
};
