#include "services/log_helper.h"

#include <QPointer>
#include <algorithm>
#include <vector>

#include "services/api_client.h"
#include "services/detached_task.h"
#include "services/endpoints.h"
#include "services/url_query.h"

namespace {

// The logs alive, oldest first.
std::vector<LogHelper*>& alive() {
  static std::vector<LogHelper*> logs;
  return logs;
}

QCoro::Task<> send(ApiClient& api, QPointer<LogHelper> log, QUrl url, Json message) {
  try {
    co_await api.post(std::move(url), ApiBody::json(std::move(message)), {}, ApiTimeouts::log);
    if (log) Q_EMIT log->lineTaken();
  } catch (...) {
    // Lost without a trace: no queue, no retry.
  }
}

QUrl logUrl(const Endpoints& endpoints, const char* level) {
  return joinUrl(endpoints.localServer(), {"api", "log", QString::fromLatin1(level)});
}

}  // namespace

LogHelper::LogHelper(ApiClient& api, const Endpoints& endpoints, QObject* parent)
    : QObject(parent), api_(api), endpoints_(endpoints) {
  alive().push_back(this);
}

LogHelper::~LogHelper() { std::erase(alive(), this); }

void LogHelper::post(const char* level, const Json& message) {
  if (alive().empty()) return;
  LogHelper* log = alive().back();
  runDetached(nullptr, "log line", send(log->api_, log, logUrl(log->endpoints_, level), message));
}

void LogHelper::logInfo(const Json& message) { post("info", message); }
void LogHelper::logInfo(const std::string& text) { logInfo(Json(text)); }

void LogHelper::logError(const Json& message) { post("error", message); }
void LogHelper::logError(const std::string& text) { logError(Json(text)); }
