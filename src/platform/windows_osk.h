#pragma once

class User32;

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

  // Sends its messages through user32, which outlives it.
  explicit WindowsOSK(User32& user32) : user32_(user32) {}

  void show() const;
  void close() const;

 private:
  User32& user32_;
};
