#pragma once

#include <QString>
#include <optional>
#include <string>

#include "generated/json/base/json_box.h"

// A record's optional text field as shown: empty when absent.
inline QString recordText(const std::optional<std::string>& value) {
  return QString::fromStdString(value.value_or(std::string()));
}

// An untyped field as shown when it holds a JSON string; empty for any other value.
QString recordText(const rec::JsonBox& value);
