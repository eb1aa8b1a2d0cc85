#include "platform/user32.h"

namespace {

// A system without the Windows user interface: no window of any class exists, and a message
// reaches nobody.
class NoWindows final : public User32 {
 public:
  Handle findWindow(std::u16string_view) override { return 0; }
  Handle findWindowEx(Handle, Handle, std::u16string_view) override { return 0; }
  std::int32_t postMessage(Handle, std::uint32_t, std::uintptr_t, std::intptr_t) override {
    return 0;
  }
  std::intptr_t sendMessage(Handle, std::uint32_t, std::uintptr_t, std::intptr_t) override {
    return 0;
  }
};

}  // namespace

std::unique_ptr<User32> makeSystemUser32() { return std::make_unique<NoWindows>(); }
