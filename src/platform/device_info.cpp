#include "platform/device_info.h"

#include <QSysInfo>

#include "platform/installed_service.h"

DeviceInfo::System DeviceInfo::system() const {
#if defined(Q_OS_WIN)
  return System::Windows;
#elif defined(Q_OS_ANDROID)
  return System::Android;
#elif defined(Q_OS_IOS)
  return System::IOS;
#else
  return System::Other;
#endif
}

QString DeviceInfo::hostName() const { return QSysInfo::machineHostName(); }

QCoro::Task<QString> DeviceInfo::deviceIdentifier() const {
  // Neither Android's nor iOS's device services run on the systems this build targets.
  co_return QString();
}

const DeviceInfo& DeviceInfo::instance() {
  static const DeviceInfo machine;
  if (installedService<DeviceInfo>()) return *installedService<DeviceInfo>();
  return machine;
}

void DeviceInfo::install(std::unique_ptr<DeviceInfo> info) {
  installedService<DeviceInfo>() = std::move(info);
}
