#include "platform/touch_keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "platform/device_info.h"

void TouchKeyboard::Panel::show() { QGuiApplication::inputMethod()->show(); }

void TouchKeyboard::Panel::hide() { QGuiApplication::inputMethod()->hide(); }

TouchKeyboard::TouchKeyboard(const DeviceInfo& device, User32& user32, Panel& panel)
    : device_(device), windows_(user32), panel_(panel) {}

void TouchKeyboard::show() {
  if (device_.isWindows())
    windows_.show();
  else
    panel_.show();
}

void TouchKeyboard::close() {
  if (device_.isWindows())
    windows_.close();
  else
    panel_.hide();
}

void TouchKeyboard::prepareApplication() {
  // Before the application and the composition root: this machine's own answer.
  if (DeviceInfo().isWindows() || !qEnvironmentVariableIsEmpty("QT_IM_MODULE")) return;
  qputenv("QT_IM_MODULE", kInputMethod);
}
