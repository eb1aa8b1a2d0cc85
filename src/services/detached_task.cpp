#include "services/detached_task.h"

#include "services/error_kind.h"
#include "services/log_categories.h"

namespace detail {

QCoro::Task<> awaitDetached(QPointer<const QObject> owner, bool owned, const char* what,
                            QCoro::Task<> task, std::function<void()> then) {
  try {
    co_await std::move(task);
  } catch (const std::exception& error) {
    qCWarning(kioskLog, "%s failed: %s", what, errorKind(error).c_str());
  } catch (...) {
    qCWarning(kioskLog, "%s failed", what);
  }
  if (!then || (owned && !owner)) co_return;
  try {
    then();
  } catch (const std::exception& error) {
    qCWarning(kioskLog, "%s: its follow-up failed: %s", what, errorKind(error).c_str());
  } catch (...) {
    qCWarning(kioskLog, "%s: its follow-up failed", what);
  }
}

}  // namespace detail
