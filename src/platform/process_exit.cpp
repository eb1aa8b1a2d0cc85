#include "platform/process_exit.h"

#include <QCoreApplication>

namespace {
std::function<void(int)>& hook() {
  static std::function<void(int)> replaced;
  return replaced;
}
}  // namespace

namespace ProcessExit {

void exit(int code) {
  if (hook()) {
    hook()(code);
    return;
  }
  QCoreApplication::exit(code);
}

void setHook(std::function<void(int)> replaced) { hook() = std::move(replaced); }

}  // namespace ProcessExit
