#pragma once

#include <string>

#include "generated/json/base/json.h"

// Diagnostics for the local server's log. Fire and forget: a line that cannot be posted is lost,
// and the caller never waits or learns of it. A text goes as a JSON string, a record as its
// JSON object (pass record.toJson(); card data and secrets only in redacted form).
class LogHelper {
 public:
  static void logInfo(Json message);
  static void logError(Json message);
};
