#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// Our own layer for the four calls the kiosk makes into the Windows user interface library
// (user32.dll). Window handles are pointer-sized integers, 0 for none; class names are UTF-16
// and the window-name argument is always null. The composition root holds the one in use: the
// machine's own unless it was given another.
class User32 {
 public:
  using Handle = std::intptr_t;

  virtual ~User32() = default;

  // The first top-level window of the class.
  virtual Handle findWindow(std::u16string_view className) = 0;
  // The first child window of the class under parent, after childAfter.
  virtual Handle findWindowEx(Handle parent, Handle childAfter, std::u16string_view className) = 0;
  // Queues the message and returns at once.
  virtual std::int32_t postMessage(Handle window, std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam) = 0;
  // Delivers the message and waits until the window has handled it.
  virtual std::intptr_t sendMessage(Handle window, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) = 0;
};

// The machine's own library: on a system without the Windows user interface no window of any
// class exists and a message reaches nobody.
std::unique_ptr<User32> makeSystemUser32();
