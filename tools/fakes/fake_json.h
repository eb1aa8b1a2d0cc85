#pragma once

#include <string>

#include "generated/json/base/json.h"

// Reading the requests the fakes receive: a key's text (numbers as written), or its value.
inline std::string textOf(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

inline Json valueOr(const Json& object, const char* key, Json fallback = nullptr) {
  const auto it = object.find(key);
  return it == object.end() ? fallback : *it;
}
