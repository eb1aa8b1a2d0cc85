#pragma once

// The record engine. A record declares its fields once, in key order:
//
//   struct LeftmanuDataTaxes {
//     RECORD(LeftmanuDataTaxes,
//            (rec::Int, id),
//            (rec::Text, name),
//            (rec::Real, rate),
//            (rec::Text, startDate, rec::Strict))
//   };
//
// and one generic reader and writer follow the pattern for every record:
// - reading skips a missing key or JSON null, converts by the field's kind, and throws
//   JsonReadError (naming the record and the key) on a value of the wrong kind;
// - writing puts every scalar key (absent as null), record lists and nested records only when
//   present, lists of any values as an empty array.
//
// A field item is (type, name, options...). Options: flags (rec::Strict, rec::WriteEmpty,
// rec::WriteNull, rec::NoRead, rec::NoWrite), rec::key("wire name") when the member is named
// otherwise, rec::alsoAs("second key") to write the value a second time right after it, and
// rec::codec<X> for a hand-written reader of that one field (X::read(member, value, type, key)).
//
// Registry membership (see json_convert.h) defaults to every table; a record outside some of them
// declares `static constexpr unsigned registryTables = ...;`.

#include "generated/json/base/json.h"
#include "generated/json/base/json_text.h"
#include "generated/json/base/record_macros.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace rec {

// Field kinds. Absent is std::nullopt (or JSON null for Any, nullptr for Ptr).
using Int = std::optional<std::int64_t>;
using Real = std::optional<double>;
using Text = std::optional<std::string>;
using Bool = std::optional<bool>;
using Any = Json;
template <class T>
using Ptr = std::shared_ptr<T>;
template <class T>
using List = std::optional<std::vector<std::shared_ptr<T>>>;
using Values = std::optional<std::vector<Json>>;

enum Flag : unsigned {
  None = 0,
  Strict = 1u << 0,      // string / exact integer: the JSON kind must match, nothing is converted
  WriteEmpty = 1u << 1,  // a present record list is written as an empty array
  WriteNull = 1u << 2,   // an absent list or nested record is written as null, not left out
  NoRead = 1u << 3,      // written, never read
  NoWrite = 1u << 4,     // read, never written
};

enum Table : unsigned {
  ReaderTable = 1u << 0,  // fromJson runs the pattern reader (else it leaves the record as it is)
  WriterTable = 1u << 1,  // toJson exists
  NameTable = 1u << 2,    // built by name through JsonConvert::fromJsonAsT
  OwnReader = 1u << 3,    // outside the reader table, but containers read it with the pattern
  OwnWriter = 1u << 4,    // outside the writer table, but it has the pattern writer
  AllTables = ReaderTable | WriterTable | NameTable,
};

template <class R>
constexpr unsigned tablesOf() {
  if constexpr (requires { R::registryTables; })
    return R::registryTables;
  else
    return AllTables;
}
template <class R>
inline constexpr bool readsPattern = (tablesOf<R>() & (ReaderTable | OwnReader)) != 0;
template <class R>
inline constexpr bool hasWriter = (tablesOf<R>() & (WriterTable | OwnWriter)) != 0;

struct KeyName {
  std::string_view name;
};
constexpr KeyName key(std::string_view name) { return {name}; }
struct AlsoAs {
  std::string_view name;
};
constexpr AlsoAs alsoAs(std::string_view name) { return {name}; }
template <class C>
struct CodecTag {
  using type = C;
};
template <class C>
inline constexpr CodecTag<C> codec{};

struct NoCodec {};

template <class R, class M, class Codec = NoCodec>
struct Field {
  using Record = R;
  using Member = M;
  using CodecType = Codec;
  std::string_view key;
  M R::*member;
  unsigned flags = None;
  std::string_view alias{};
};

namespace detail {
template <class R, class M, class C>
constexpr auto withOption(Field<R, M, C> f, unsigned flags) {
  f.flags |= flags;
  return f;
}
template <class R, class M, class C>
constexpr auto withOption(Field<R, M, C> f, KeyName k) {
  f.key = k.name;
  return f;
}
template <class R, class M, class C>
constexpr auto withOption(Field<R, M, C> f, AlsoAs a) {
  f.alias = a.name;
  return f;
}
template <class R, class M, class C, class C2>
constexpr auto withOption(Field<R, M, C> f, CodecTag<C2>) {
  return Field<R, M, C2>{f.key, f.member, f.flags, f.alias};
}
template <class F>
constexpr F applyOptions(F f) {
  return f;
}
template <class F, class O, class... Os>
constexpr auto applyOptions(F f, O o, Os... os) {
  return applyOptions(withOption(f, o), os...);
}
}  // namespace detail

template <class R, class M, class... Options>
constexpr auto field(std::string_view key, M R::*member, Options... options) {
  return detail::applyOptions(Field<R, M>{key, member}, options...);
}

template <class R>
inline constexpr auto fieldsOf = R::fields();

template <class T>
struct IsPtr : std::false_type {};
template <class T>
struct IsPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsRecordList : std::false_type {};
template <class T>
struct IsRecordList<std::optional<std::vector<std::shared_ptr<T>>>> : std::true_type {
  using Element = T;
};

// ---- reading -------------------------------------------------------------------------------

template <class R>
void readRecord(R& record, const Json& json);

namespace detail {

[[noreturn]] inline void fail(std::string_view type, std::string_view key, const std::string& what) {
  throw JsonReadError(std::string(type), std::string(key), what);
}

inline std::int64_t readInteger(const Json& v, bool strict, std::string_view type,
                                std::string_view key) {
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

// Untyped values are copied and turned into text recursively, so a deeper one fails the reading
// instead of exhausting the stack.
inline constexpr std::size_t maxValueDepth = 128;

inline void checkDepth(const Json& v, std::string_view type, std::string_view key) {
  if (!v.is_structured()) return;
  std::vector<std::pair<const Json*, std::size_t>> pending{{&v, 1}};
  while (!pending.empty()) {
    const auto [value, depth] = pending.back();
    pending.pop_back();
    if (depth > maxValueDepth) fail(type, key, "value nested too deeply");
    for (const Json& child : *value)
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
  }
}

template <class R, class M, class C>
void readField(const Field<R, M, C>& f, R& record, const Json& v) {
  M& m = record.*(f.member);
  const std::string_view type = R::typeName;
  if constexpr (!std::is_same_v<C, NoCodec>) {
    C::read(m, v, type, f.key);
  } else if constexpr (std::is_same_v<M, Int>) {
    m = readInteger(v, f.flags & Strict, type, f.key);
  } else if constexpr (std::is_same_v<M, Real>) {
    if (!v.is_number()) fail(type, f.key, "expected a number");
    m = v.get<double>();
  } else if constexpr (std::is_same_v<M, Text>) {
    if (v.is_string())
      m = v.get_ref<const std::string&>();
    else if (f.flags & Strict)
      fail(type, f.key, "expected a JSON string");
    else {
      checkDepth(v, type, f.key);
      m = jsonText(v);
    }
  } else if constexpr (std::is_same_v<M, Bool>) {
    if (!v.is_boolean()) fail(type, f.key, "expected a boolean");
    m = v.get<bool>();
  } else if constexpr (std::is_same_v<M, Any>) {
    checkDepth(v, type, f.key);
    m = v;
  } else if constexpr (std::is_same_v<M, Values>) {
    if (!v.is_array()) fail(type, f.key, "expected an array");
    checkDepth(v, type, f.key);
    m.emplace(v.begin(), v.end());
  } else if constexpr (IsRecordList<M>::value) {
    using E = typename IsRecordList<M>::Element;
    if (!v.is_array()) fail(type, f.key, "expected an array");
    auto& list = m.emplace();
    list.reserve(v.size());
    for (const Json& element : v) {
      if (!element.is_object()) fail(type, f.key, "expected an array of objects");
      auto e = std::make_shared<E>();
      readRecord(*e, element);
      list.push_back(std::move(e));
    }
  } else if constexpr (IsPtr<M>::value) {
    using E = typename IsPtr<M>::Element;
    if (!v.is_object()) fail(type, f.key, "expected an object");
    auto e = std::make_shared<E>();
    readRecord(*e, v);
    m = std::move(e);
  } else {
    static_assert(sizeof(M) == 0, "unsupported field kind");
  }
}

template <class R>
struct ReadIndex {
  using Reader = void (*)(R&, const Json&);
  struct Entry {
    std::string_view key;
    Reader read;
  };
  std::vector<Entry> entries;
  std::string_view firstKey;

  const Entry* find(std::string_view key) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const Entry& e, std::string_view k) { return e.key < k; });
    return it != entries.end() && it->key == key ? &*it : nullptr;
  }

  static const ReadIndex& get() {
    static const ReadIndex index = build(std::make_index_sequence<
                                         std::tuple_size_v<std::decay_t<decltype(fieldsOf<R>)>>>{});
    return index;
  }

 private:
  template <std::size_t... I>
  static ReadIndex build(std::index_sequence<I...>) {
    ReadIndex index;
    (
        [&] {
          constexpr auto& f = std::get<I>(fieldsOf<R>);
          if (f.flags & NoRead) return;
          if (index.firstKey.empty()) index.firstKey = f.key;
          index.entries.push_back(
              {f.key, +[](R& r, const Json& v) { readField(std::get<I>(fieldsOf<R>), r, v); }});
        }(),
        ...);
    std::sort(index.entries.begin(), index.entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return index;
  }
};

}  // namespace detail

// The pattern reader: fills `record` from a JSON object and leaves fields of missing keys alone.
template <class R>
void readPattern(R& record, const Json& json) {
  const auto& index = detail::ReadIndex<R>::get();
  if (json.is_null()) {
    if (!index.entries.empty()) detail::fail(R::typeName, index.firstKey, "no JSON object");
    return;
  }
  if (!json.is_object()) detail::fail(R::typeName, "", "expected a JSON object");
  for (const auto& [k, v] : json.items()) {
    if (v.is_null()) continue;
    if (const auto* entry = index.find(k)) entry->read(record, v);
  }
}

// Reads a nested record or list element the way its type is read through the registry.
template <class R>
void readRecord(R& record, const Json& json) {
  if constexpr (readsPattern<R>) readPattern(record, json);
}

// ---- writing -------------------------------------------------------------------------------

template <class R>
Json writePattern(const R& record);

namespace detail {

// Keys of one record are distinct, so they are appended without the object's linear lookup.
inline void append(Json& object, std::string_view key, Json value) {
  auto& map = object.get_ref<Json::object_t&>();
  using Base = typename Json::object_t::Container;
  static_cast<Base&>(map).emplace_back(std::string(key), std::move(value));
}

template <class M>
Json scalarValue(const M& m) {
  if constexpr (std::is_same_v<M, Any>)
    return m;
  else
    return m ? Json(*m) : Json();
}

template <class R, class M, class C>
void writeField(const Field<R, M, C>& f, const R& record, Json& out) {
  if (f.flags & NoWrite) return;
  const M& m = record.*(f.member);
  if constexpr (IsRecordList<M>::value || std::is_same_v<M, Values>) {
    if (!m) {
      if (f.flags & WriteNull) append(out, f.key, Json());
      return;
    }
    Json array = Json::array();
    if constexpr (IsRecordList<M>::value) {
      using E = typename IsRecordList<M>::Element;
      if (!(f.flags & WriteEmpty)) {
        if constexpr (hasWriter<E>) {
          array.get_ref<Json::array_t&>().reserve(m->size());
          for (const auto& e : *m) array.push_back(e ? writePattern(*e) : Json());
        }
      }
    }
    append(out, f.key, std::move(array));
  } else if constexpr (IsPtr<M>::value) {
    using E = typename IsPtr<M>::Element;
    if (!m) {
      if (f.flags & WriteNull) append(out, f.key, Json());
      return;
    }
    if constexpr (hasWriter<E>) append(out, f.key, writePattern(*m));
  } else {
    append(out, f.key, scalarValue(m));
    if (!f.alias.empty()) append(out, f.alias, scalarValue(m));
  }
}

}  // namespace detail

// The pattern writer: a new JSON object with the record's keys in field order.
template <class R>
Json writePattern(const R& record) {
  Json out = Json::object();
  std::apply([&](const auto&... f) { (detail::writeField(f, record, out), ...); }, fieldsOf<R>);
  return out;
}

// A record's fromJson: records outside the reader table are handed back unchanged, whatever the
// JSON is; the others take a JSON object or absent (which fails at the first key).
template <class R>
R& fromJson(R& record, const Json& json) {
  if constexpr ((tablesOf<R>() & ReaderTable) != 0) readPattern(record, json);
  return record;
}

}  // namespace rec
