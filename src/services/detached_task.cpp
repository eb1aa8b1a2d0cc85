#include "services/detached_task.h"

namespace detail {

QCoro::Task<> awaitDetached(QPointer<const QObject> owner, bool owned, const char* what,
                            QCoro::Task<> task, std::function<void()> then) {
  try {
    co_await std::move(task);
  } catch (const std::exception& error) {
    qCWarning(kioskLog, "%s failed: %s", what, error.what());
  } catch (...) {
    qCWarning(kioskLog, "%s failed", what);
  }
  if (then && (!owned || owner)) then();
}

}  // namespace detail
