#pragma once

#include <string>

#include "generated/json/base/json_fwd.h"

// Diagnostics for the local server's log. Fire and forget: a line that cannot be posted is lost,
// and the caller never waits or learns of it. A text goes as a JSON string, a record as its
// JSON object (pass record.toJson(); card data and secrets only in redacted form).
class LogHelper {
 public:
  static void logInfo(const Json& message);
  static void logInfo(const std::string& text);
  static void logInfo(const char* text) { logInfo(std::string(text)); }
  static void logError(const Json& message);
  static void logError(const std::string& text);
  static void logError(const char* text) { logError(std::string(text)); }
};
