#include "generated/json/base/record_engine.h"

#include <algorithm>
#include <cmath>

#include "generated/json/base/json_text.h"

namespace rec::detail {

void fail(std::string_view type, std::string_view key, const std::string& what) {
  throw JsonReadError(std::string(type), std::string(key), what);
}

std::int64_t readInteger(const Json& v, bool strict, std::string_view type, std::string_view key) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
      fail(type, key, "integer out of range");
    return v.get<std::int64_t>();
  }
  if (!strict && v.is_number_float()) {
    const double d = v.get<double>();
    // Truncated toward zero; a value outside the 64-bit range cannot be held.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
      fail(type, key, "integer out of range");
    return static_cast<std::int64_t>(d);
  }
  fail(type, key, strict ? "expected a JSON integer" : "expected an integer");
}

// A value the reader accepts is written out whole.
static_assert(maxValueDepth <= maxJsonDepth);

void checkDepth(const Json& v, std::string_view type, std::string_view key) {
  if (jsonDeeperThan(v, maxValueDepth)) fail(type, key, "value nested too deeply");
}

void append(Json& object, std::string_view key, Json value) {
  auto& map = object.get_ref<Json::object_t&>();
  using Base = typename Json::object_t::Container;
  static_cast<Base&>(map).emplace_back(std::string(key), std::move(value));
}

void readInt(Int& m, const Json& v, bool strict, std::string_view type, std::string_view key) {
  m = readInteger(v, strict, type, key);
}

void readReal(Real& m, const Json& v, std::string_view type, std::string_view key) {
  if (!v.is_number()) fail(type, key, "expected a number");
  m = v.get<double>();
}

void readText(Text& m, const Json& v, bool strict, std::string_view type, std::string_view key) {
  if (v.is_string()) {
    m = v.get_ref<const std::string&>();
  } else if (strict) {
    fail(type, key, "expected a JSON string");
  } else {
    checkDepth(v, type, key);
    m = jsonText(v);
  }
}

void readBool(Bool& m, const Json& v, std::string_view type, std::string_view key) {
  if (!v.is_boolean()) fail(type, key, "expected a boolean");
  m = v.get<bool>();
}

void readAny(Any& m, const Json& v, std::string_view type, std::string_view key) {
  checkDepth(v, type, key);
  m = v;
}

void readValues(Values& m, const Json& v, std::string_view type, std::string_view key) {
  if (!v.is_array()) fail(type, key, "expected an array");
  checkDepth(v, type, key);
  auto& values = m.emplace();
  values.reserve(v.size());
  for (const Json& element : v) values.emplace_back(element);
}

void checkRecordList(const Json& v, std::string_view type, std::string_view key) {
  if (!v.is_array()) fail(type, key, "expected an array");
}

void checkListElement(const Json& element, std::string_view type, std::string_view key) {
  if (!element.is_object()) fail(type, key, "expected an array of objects");
}

void checkRecord(const Json& v, std::string_view type, std::string_view key) {
  if (!v.is_object()) fail(type, key, "expected an object");
}

namespace {
template <class M>
void writeOptional(Json& out, std::string_view key, std::string_view alias, const M& m) {
  append(out, key, m ? Json(*m) : Json());
  if (!alias.empty()) append(out, alias, m ? Json(*m) : Json());
}
}  // namespace

void writeInt(Json& out, std::string_view key, std::string_view alias, const Int& m) {
  writeOptional(out, key, alias, m);
}
void writeReal(Json& out, std::string_view key, std::string_view alias, const Real& m) {
  writeOptional(out, key, alias, m);
}
void writeText(Json& out, std::string_view key, std::string_view alias, const Text& m) {
  writeOptional(out, key, alias, m);
}
void writeBool(Json& out, std::string_view key, std::string_view alias, const Bool& m) {
  writeOptional(out, key, alias, m);
}
void writeAny(Json& out, std::string_view key, std::string_view alias, const Any& m) {
  append(out, key, *m);
  if (!alias.empty()) append(out, alias, *m);
}
void writeValues(Json& out, std::string_view key, unsigned flags, const Values& m) {
  if (!m) {
    if (flags & WriteNull) append(out, key, Json());
    return;
  }
  append(out, key, Json::array());
}

FieldIndex::FieldIndex(std::string_view typeName, std::vector<FieldEntry> entries)
    : typeName_(typeName), entries_(std::move(entries)) {
  if (!entries_.empty()) firstKey_ = entries_.front().key;
  std::sort(entries_.begin(), entries_.end(),
            [](const FieldEntry& a, const FieldEntry& b) { return a.key < b.key; });
}

void FieldIndex::read(void* record, const Json& json) const {
  if (json.is_null()) {
    if (!entries_.empty()) fail(typeName_, firstKey_, "no JSON object");
    return;
  }
  if (!json.is_object()) fail(typeName_, "", "expected a JSON object");
  for (const auto& [k, v] : json.items()) {
    if (v.is_null()) continue;
    const auto it =
        std::lower_bound(entries_.begin(), entries_.end(), k,
                         [](const FieldEntry& e, std::string_view key) { return e.key < key; });
    if (it != entries_.end() && it->key == k) it->read(it->field, record, v);
  }
}

}  // namespace rec::detail
