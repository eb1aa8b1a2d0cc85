#pragma once

// The record engine's declarations. A record declares its fields once, in key order:
//
//   struct LeftmanuDataTaxes {
//     RECORD(LeftmanuDataTaxes,
//            (rec::Int, id),
//            (rec::Text, name),
//            (rec::Real, rate, rec::init(0.0)),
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
// otherwise, rec::alsoAs("second key") to write the value a second time right after it,
// rec::codec<X> for a hand-written reader of that one field (X::read(member, value, type, key)),
// and rec::init(value) for the member's value in a new record (else absent); rec::emptyList
// starts a record list present and empty.
//
// Including a record header is cheap: it declares the JSON type without defining it (untyped
// values are boxed, json_box.h), so only units that read or write JSON include json.h; the
// field table is a member template, analysed only where the engine runs, and the engine itself
// (record_engine.h) is instantiated once per record, in its family's unit
// (src/generated/json/*_helper.cpp). There each family lists its records once, as a rec::Family;
// that list instantiates the engine (REC_INSTANTIATE), fills the registry
// (JsonConvert::nameEntries) and drives the record tests. A record's fromJson() and toJson() call
// rec::Io<R>, declared here and defined by the family unit.
//
// Registry membership (see json_convert.h) defaults to every table; a record outside some of them
// declares `static constexpr unsigned registryTables = ...;`. toJson() exists only for a record
// with a writer (rec::hasWriter).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "generated/json/base/json_box.h"
#include "generated/json/base/json_fwd.h"
#include "generated/json/base/record_macros.h"

namespace rec {

// Field kinds. Absent is std::nullopt (or JSON null for Any, nullptr for Ptr). Untyped values
// are boxed (json_box.h), so a record's header does not need the JSON library.
using Int = std::optional<std::int64_t>;
using Real = std::optional<double>;
using Text = std::optional<std::string>;
using Bool = std::optional<bool>;
using Any = JsonBox;
template <class T>
using Ptr = std::shared_ptr<T>;
template <class T>
using List = std::optional<std::vector<std::shared_ptr<T>>>;
using Values = std::optional<std::vector<JsonBox>>;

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
template <class R>
inline constexpr bool inNameTable = (tablesOf<R>() & NameTable) != 0;

// ---- field options -------------------------------------------------------------------------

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
template <class V>
struct Init {
  V value;
};
template <class V>
constexpr Init<V> init(V value) {
  return {value};
}
struct EmptyList {};
inline constexpr EmptyList emptyList{};

struct NoCodec {};

namespace detail {
template <class M, class V>
void applyInit(M& m, Init<V> i) {
  m = i.value;
}
template <class M>
void applyInit(M& m, EmptyList) {
  m.emplace();
}
template <class M, class O>
void applyInit(M&, O) {}
}  // namespace detail

// A member's value in a new record: its rec::init or rec::emptyList option, else absent.
template <class M, class... Options>
M initial(Options... options) {
  M m{};
  (detail::applyInit(m, options), ...);
  return m;
}

// ---- the field table -----------------------------------------------------------------------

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
template <class R, class M, class C, class V>
constexpr auto withOption(Field<R, M, C> f, Init<V>) {
  return f;  // applied by the member's initializer
}
template <class R, class M, class C>
constexpr auto withOption(Field<R, M, C> f, EmptyList) {
  return f;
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

// A record's fields, flat: each field is a base of its own, so no recursion over the fields.
template <std::size_t I, class F>
struct FieldSlot {
  F field;
};
template <class Indices, class... F>
struct FieldSlots;
template <std::size_t... I, class... F>
struct FieldSlots<std::index_sequence<I...>, F...> : FieldSlot<I, F>... {
  static constexpr std::size_t size = sizeof...(F);
  template <class Fn>
  constexpr void forEach(Fn&& fn) const {
    (fn(static_cast<const FieldSlot<I, F>&>(*this).field), ...);
  }
};
template <class... F>
struct FieldList : FieldSlots<std::index_sequence_for<F...>, F...> {};

template <class... F>
constexpr FieldList<F...> fieldList(F... fields) {
  return {{{fields}...}};
}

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

// ---- reading and writing, instantiated per record in its family's unit ---------------------

namespace detail {
class FieldIndex;
template <class R>
const FieldIndex& fieldIndex();  // the record's read keys (record_engine.h)
}  // namespace detail

template <class R>
struct Io {
  static void read(R& record, const Json& json);  // the pattern reader (see record_engine.h)
  static Json write(const R& record)              // the pattern writer
      requires hasWriter<R>;
};

// The records of one family, each once.
template <class... R>
struct Family {
  template <class Fn>
  static void forEach(Fn&& fn) {
    (fn(std::type_identity<R>{}), ...);
  }
};

// A record's fromJson: records outside the reader table are handed back unchanged, whatever the
// JSON is; the others take a JSON object or absent (which fails at the first key).
template <class R>
R& fromJson(R& record, const Json& json) {
  if constexpr ((tablesOf<R>() & ReaderTable) != 0) Io<R>::read(record, json);
  return record;
}

// ---- optional record lists -----------------------------------------------------------------

// The elements of a list, none when it is absent.
template <class T>
std::span<const std::shared_ptr<T>> elements(const List<T>& list) {
  if (!list) return {};
  return *list;
}

// The list's elements, made present (and empty) first when it is absent.
template <class T>
std::vector<std::shared_ptr<T>>& ensure(List<T>& list) {
  if (!list) list.emplace();
  return *list;
}

// The first element whose id is `id`, or nullptr; an absent id finds nothing.
template <class T, class Id>
std::shared_ptr<T> findById(std::span<const std::shared_ptr<T>> list, const Id& id) {
  if constexpr (requires { id.has_value(); })
    if (!id.has_value()) return nullptr;
  for (const auto& e : list)
    if (e && e->id == id) return e;
  return nullptr;
}
template <class T, class Id>
std::shared_ptr<T> findById(const List<T>& list, const Id& id) {
  return findById(elements(list), id);
}

}  // namespace rec
