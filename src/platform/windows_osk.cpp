#include "platform/windows_osk.h"

#include "platform/platform_log.h"
#include "platform/user32.h"

namespace {

// The taskbar's touch-keyboard button, 0 when any window on the way is missing.
User32::Handle keyboardButton(User32& user32) {
  const User32::Handle taskbar = user32.findWindow(u"Shell_TrayWnd");
  if (taskbar <= 0) return 0;
  const User32::Handle tray = user32.findWindowEx(taskbar, 0, u"TrayNotifyWnd");
  if (tray <= 0) return 0;
  const User32::Handle button = user32.findWindowEx(tray, 0, u"TIPBand");
  return button > 0 ? button : 0;
}

}  // namespace

void WindowsOSK::show() const {
  const User32::Handle button = keyboardButton(user32_);
  if (button == 0) return;
  const auto down = user32_.postMessage(button, kButtonDown, kLeftButton, kPointOneOne);
  qCDebug(platformLog, "touch keyboard button down: %d", int(down));
  const auto up = user32_.postMessage(button, kButtonUp, kLeftButton, kPointOneOne);
  qCDebug(platformLog, "touch keyboard button up: %d", int(up));
}

void WindowsOSK::close() const {
  const User32::Handle keyboard = user32_.findWindow(u"IPTip_Main_Window");
  if (keyboard <= 0) return;
  const auto result = user32_.sendMessage(keyboard, kSysCommand, kClose, 0);
  qCDebug(platformLog, "touch keyboard close: %lld", static_cast<long long>(result));
}
