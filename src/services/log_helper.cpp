#include "services/log_helper.h"

#include "services/api_client.h"
#include "services/base_url.h"
#include "services/detached_task.h"
#include "services/unbooked_journal.h"

namespace {

QCoro::Task<> post(QUrl url, Json message) {
  try {
    co_await apiClient().post(std::move(url), ApiBody::json(std::move(message)), {},
                              ApiTimeouts::log);
    UnbookedJournal::instance().localServerAnswered();
  } catch (...) {
    // Lost without a trace: no queue, no retry.
  }
}

QUrl logUrl(const char* level) {
  return BaseUrl::join(BaseUrl::localServer(), {"api", "log", QString::fromLatin1(level)});
}

}  // namespace

void LogHelper::logInfo(const Json& message) {
  runDetached(nullptr, "log line", post(logUrl("info"), message));
}
void LogHelper::logInfo(const std::string& text) { logInfo(Json(text)); }

void LogHelper::logError(const Json& message) {
  runDetached(nullptr, "log line", post(logUrl("error"), message));
}
void LogHelper::logError(const std::string& text) { logError(Json(text)); }
