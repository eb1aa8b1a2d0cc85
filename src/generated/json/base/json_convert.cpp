#include "generated/json/base/json_convert.h"

#include <algorithm>

namespace JsonConvert {

NameTable::NameTable(std::vector<NameEntry> entries) : entries_(std::move(entries)) {
  std::sort(entries_.begin(), entries_.end(),
            [](const NameEntry& a, const NameEntry& b) { return a.name < b.name; });
}

const NameEntry* NameTable::find(std::string_view name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const NameEntry& e, std::string_view n) { return e.name < n; });
  return it != entries_.end() && it->name == name ? &*it : nullptr;
}

std::shared_ptr<void> NameTable::fromJsonSingle(std::string_view name, const Json& json) const {
  const NameEntry* entry = find(name);
  if (!entry) return nullptr;
  if (!json.is_null() && !json.is_object())
    throw JsonReadError(std::string(name), "", "expected a JSON object");
  return entry->build(json);
}

}  // namespace JsonConvert
