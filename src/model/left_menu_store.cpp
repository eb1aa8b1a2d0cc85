#include "model/left_menu_store.h"

#include "foundation/iso_date_time.h"
#include "generated/json/base/record_engine.h"

namespace {

// The element's value under key, or nullptr when it is missing or null.
const Json* present(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

void OpenDaysReader::read(rec::List<OpenDays>& days, const Json& value, std::string_view type,
                          std::string_view key) {
  using rec::detail::fail;
  if (!value.is_array()) fail(type, key, "expected an array");
  auto& list = days.emplace();
  list.reserve(value.size());
  for (const Json& element : value) {
    if (!element.is_object()) fail(type, key, "expected an array of objects");
    if (const Json* v = present(element, "branchId"); v && !v->is_string())
      fail(OpenDays::typeName, "branchId", "expected a JSON string");
    if (const Json* v = present(element, "day"); v && !v->is_number_integer())
      fail(OpenDays::typeName, "day", "expected a JSON integer");
    for (const char* bound : {"start", "end"}) {
      const Json* v = present(element, bound);
      if (!v || !v->is_string() || !parseIsoDateTime(v->get_ref<const std::string&>()))
        fail(OpenDays::typeName, bound, "Invalid date format");
    }
    auto day = std::make_shared<OpenDays>();
    if (const Json* v = present(element, "isEnabled")) {
      if (!v->is_boolean()) fail(OpenDays::typeName, "isEnabled", "expected a boolean");
      day->isEnabled = v->get<bool>();
    }
    list.push_back(std::move(day));
  }
}
