#pragma once

#include <QString>
#include <optional>
#include <string>

// A record's optional text field as shown: empty when absent.
inline QString recordText(const std::optional<std::string>& value) {
  return QString::fromStdString(value.value_or(std::string()));
}
