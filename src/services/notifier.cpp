#include "services/notifier.h"

namespace {
UserNotifier* installedNotifier = nullptr;
}

UserNotifier& UserNotifier::instance() {
  static UserNotifier silent;
  return installedNotifier ? *installedNotifier : silent;
}

void UserNotifier::install(UserNotifier* notifier) { installedNotifier = notifier; }
