#include "services/notifier.h"

namespace {
UserNotifier* installed = nullptr;
}

UserNotifier& UserNotifier::instance() {
  static UserNotifier silent;
  return installed ? *installed : silent;
}

void UserNotifier::install(UserNotifier* notifier) { installed = notifier; }
