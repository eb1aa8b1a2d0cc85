#include "generated/json/base/record_engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "generated/json/base/json_text.h"
#include "generated/json/base/record_walk.h"

namespace rec::detail {

void fail(std::string_view type, std::string_view key, const std::string& what) {
  throw JsonReadError(std::string(type), std::string(key), what);
}

namespace {

// The JSON library's decoded values, for the pattern reader.
struct JsonAccess {
  using Value = Json;
  static constexpr bool repeatsKeys = false;
  static constexpr bool boundedDepth = false;

  static ValueType type(const Json& v) {
    switch (v.type()) {
      case Json::value_t::boolean:
        return ValueType::Bool;
      case Json::value_t::number_integer:
        return ValueType::Signed;
      case Json::value_t::number_unsigned:
        return ValueType::Unsigned;
      case Json::value_t::number_float:
        return ValueType::Real;
      case Json::value_t::string:
        return ValueType::String;
      case Json::value_t::array:
        return ValueType::Array;
      case Json::value_t::object:
        return ValueType::Object;
      default:
        return ValueType::Null;
    }
  }
  static bool boolean(const Json& v) { return v.get<bool>(); }
  static std::int64_t int64(const Json& v) { return v.get<std::int64_t>(); }
  static std::uint64_t uint64(const Json& v) { return v.get<std::uint64_t>(); }
  static double real(const Json& v) { return v.get<double>(); }
  static std::string_view string(const Json& v) { return v.get_ref<const std::string&>(); }
  static std::size_t size(const Json& v) { return v.size(); }
  template <class Fn>
  static void forEachElement(const Json& v, Fn&& fn) {
    for (const Json& element : v) fn(element);
  }
  template <class Fn>
  static void forEachMember(const Json& v, Fn&& fn) {
    for (const auto& [key, value] : v.get_ref<const Json::object_t&>()) fn(key, value);
  }
  static const Json& toJson(const Json& v) { return v; }
};

}  // namespace

std::int64_t readInteger(const Json& v, bool strict, std::string_view type, std::string_view key) {
  return integerOf<JsonAccess>(v, strict, type, key);
}

// A value the reader accepts is written out whole.
static_assert(maxValueDepth <= maxJsonDepth);

void checkDepth(const Json& v, std::string_view type, std::string_view key) {
  if (jsonDeeperThan(v, maxValueDepth)) fail(type, key, "value nested too deeply");
}

void reserveKeys(Json& object, std::size_t keys) {
  auto& map = object.get_ref<Json::object_t&>();
  static_cast<typename Json::object_t::Container&>(map).reserve(keys);
}

void append(Json& object, std::string_view key, Json value) {
  auto& map = object.get_ref<Json::object_t&>();
  using Base = typename Json::object_t::Container;
  static_cast<Base&>(map).emplace_back(std::string(key), std::move(value));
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
  // The readers mark each record's keys seen in four 64-bit words (record_walk.h).
  if (entries_.size() > 256) throw std::logic_error("record with more than 256 keys");
  byKey_.resize(entries_.size());
  for (std::uint32_t i = 0; i < byKey_.size(); ++i) byKey_[i] = i;
  std::sort(byKey_.begin(), byKey_.end(),
            [this](std::uint32_t a, std::uint32_t b) { return entries_[a].key < entries_[b].key; });
}

std::size_t FieldIndex::lookup(std::string_view key) const {
  const auto it = std::lower_bound(
      byKey_.begin(), byKey_.end(), key,
      [this](std::uint32_t at, std::string_view k) { return entries_[at].key < k; });
  return it != byKey_.end() && entries_[*it].key == key ? *it : npos;
}

void FieldIndex::read(void* record, const Json& json) const {
  readRecord<JsonAccess>(*this, record, json);
}

}  // namespace rec::detail
