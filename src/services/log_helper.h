#pragma once

#include <QObject>
#include <string>

#include "generated/json/base/json_fwd.h"

class ApiClient;
class Endpoints;

// Diagnostics for the local server's log. Fire and forget: a line that cannot be posted is lost,
// and the caller never waits or learns of it. A text goes as a JSON string, a record as its
// JSON object (pass record.toJson(); card data and secrets only in redacted form).
//
// The composition root makes the one log of a kiosk; while it lives, the static calls post
// through its client to its local server (the newest one alive, when a test makes several).
// Without one, a line goes nowhere.
class LogHelper : public QObject {
  Q_OBJECT
 public:
  // Posts through api to the local server of endpoints, which outlive it.
  LogHelper(ApiClient& api, const Endpoints& endpoints, QObject* parent = nullptr);
  ~LogHelper() override;
  LogHelper(const LogHelper&) = delete;
  LogHelper& operator=(const LogHelper&) = delete;

  static void logInfo(const Json& message);
  static void logInfo(const std::string& text);
  static void logInfo(const char* text) { logInfo(std::string(text)); }
  static void logError(const Json& message);
  static void logError(const std::string& text);
  static void logError(const char* text) { logError(std::string(text)); }

 Q_SIGNALS:
  // The local server took a line.
  void lineTaken();

 private:
  static void post(const char* level, const Json& message);

  ApiClient& api_;
  const Endpoints& endpoints_;
};
