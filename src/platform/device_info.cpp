#include "platform/device_info.h"

#include <QSysInfo>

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
