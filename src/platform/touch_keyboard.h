#pragma once

#include "platform/windows_osk.h"

class DeviceInfo;
class User32;

// The system's touch keyboard for the kiosk's ordinary text fields (the staff log-in, the
// order note and the customer's name), shown and closed at the same moments on every system.
// On Windows it is the taskbar's touch keyboard (WindowsOSK); elsewhere it is the input panel
// of the platform's input method for Qt, which on Linux is Qt Virtual Keyboard, chosen at start.
// Neither call reports anything; where there is no keyboard nothing happens.
class TouchKeyboard {
 public:
  // The input panel of the platform's input method; this one is the machine's own.
  class Panel {
   public:
    virtual ~Panel() = default;
    // Brings the panel up for the text field that has the focus.
    virtual void show();
    virtual void hide();
  };

  // The keyboard of device's system: the Windows one through user32, else panel. All three
  // outlive it.
  TouchKeyboard(const DeviceInfo& device, User32& user32, Panel& panel);

  void show();
  void close();

  // Chooses Qt Virtual Keyboard as the input method, before the application is made, unless
  // the environment names one already. Nothing on Windows, which has its own keyboard.
  static void prepareApplication();
  static constexpr const char* kInputMethod = "qtvirtualkeyboard";

 private:
  const DeviceInfo& device_;
  WindowsOSK windows_;
  Panel& panel_;
};
