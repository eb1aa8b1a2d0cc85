#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

// What the kiosk asks of the device it runs on: which system it is, its host name and the
// platform's device identifier (Android and iOS). The composition root holds the one in use:
// this machine's own unless it was given another.
class DeviceInfo {
 public:
  enum class System { Windows, Android, IOS, Other };

  virtual ~DeviceInfo() = default;

  virtual System system() const;
  virtual QString hostName() const;
  // The platform's identifier of the device; empty where the system has none to give.
  virtual QCoro::Task<QString> deviceIdentifier() const;

  bool isWindows() const { return system() == System::Windows; }
};
