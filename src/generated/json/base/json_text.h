#pragma once

#include "generated/json/base/json.h"

#include <string>

// Text form of a JSON value as the kiosk shows and logs it: texts unquoted, whole reals with
// ".0" (5.0 gives "5.0", 105 gives "105"), lists as "[a, b]" and maps as "{key: value, ...}".
std::string jsonText(const Json& value);

// Shortest decimal text that reads back as the same double, ".0" for whole values.
std::string doubleText(double value);
