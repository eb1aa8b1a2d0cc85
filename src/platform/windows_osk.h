#pragma once

// The Windows touch keyboard for ordinary text fields, driven by window messages alone: show
// clicks the taskbar's touch-keyboard button, close sends the keyboard's window a close command.
// Neither reports anything; a missing window makes it do nothing. Callers use it on Windows only.
class WindowsOSK {
 public:
  static constexpr unsigned kButtonDown = 0x0201;  // WM_LBUTTONDOWN
  static constexpr unsigned kButtonUp = 0x0202;    // WM_LBUTTONUP
  static constexpr unsigned kLeftButton = 1;       // MK_LBUTTON
  static constexpr long kPointOneOne = 65537;      // x 1, y 1 in the button's client area
  static constexpr unsigned kSysCommand = 0x0112;  // WM_SYSCOMMAND
  static constexpr unsigned kClose = 0xF060;       // SC_CLOSE

  static void show();
  static void close();
};
