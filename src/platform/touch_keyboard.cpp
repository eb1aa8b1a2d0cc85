#include "platform/touch_keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "platform/device_info.h"
#include "platform/installed_service.h"
#include "platform/windows_osk.h"

void TouchKeyboard::Panel::show() { QGuiApplication::inputMethod()->show(); }

void TouchKeyboard::Panel::hide() { QGuiApplication::inputMethod()->hide(); }

void TouchKeyboard::show() {
  if (DeviceInfo::isWindows())
    WindowsOSK::show();
  else
    panel().show();
}

void TouchKeyboard::close() {
  if (DeviceInfo::isWindows())
    WindowsOSK::close();
  else
    panel().hide();
}

void TouchKeyboard::prepareApplication() {
  if (DeviceInfo::isWindows() || !qEnvironmentVariableIsEmpty("QT_IM_MODULE")) return;
  qputenv("QT_IM_MODULE", kInputMethod);
}

TouchKeyboard::Panel& TouchKeyboard::panel() {
  static Panel machine;
  if (installedService<Panel>()) return *installedService<Panel>();
  return machine;
}

void TouchKeyboard::installPanel(std::unique_ptr<Panel> panel) {
  installedService<Panel>() = std::move(panel);
}
