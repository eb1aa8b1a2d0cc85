#pragma once

// The record engine's generic reader and writer (see record.h). Only the family units
// (src/generated/json/*_helper.cpp), hand-written field readers and the engine's own tests
// include this; every other unit calls the instantiations through rec::Io.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "generated/json/base/json.h"
#include "generated/json/base/record.h"

namespace rec {

template <class R>
inline constexpr auto fieldsOf = R::fields();

namespace detail {

[[noreturn]] void fail(std::string_view type, std::string_view key, const std::string& what);

// An integer read by the engine's rules: a JSON integer in the 64-bit range, or unless strict a
// real truncated toward zero.
std::int64_t readInteger(const Json& v, bool strict, std::string_view type, std::string_view key);

// Untyped values are copied and turned into text recursively, so a deeper one fails the reading
// instead of exhausting the stack.
inline constexpr std::size_t maxValueDepth = 128;
void checkDepth(const Json& v, std::string_view type, std::string_view key);

// Keys of one record are distinct, so they are appended without the object's linear lookup.
void append(Json& object, std::string_view key, Json value);

// Readers of the scalar kinds, shared by every record (record_engine.cpp).
void readInt(Int& m, const Json& v, bool strict, std::string_view type, std::string_view key);
void readReal(Real& m, const Json& v, std::string_view type, std::string_view key);
void readText(Text& m, const Json& v, bool strict, std::string_view type, std::string_view key);
void readBool(Bool& m, const Json& v, std::string_view type, std::string_view key);
void readAny(Any& m, const Json& v, std::string_view type, std::string_view key);
void readValues(Values& m, const Json& v, std::string_view type, std::string_view key);
// Checks that v is an array (a record list), an element an object, or v an object (a nested
// record).
void checkRecordList(const Json& v, std::string_view type, std::string_view key);
void checkListElement(const Json& element, std::string_view type, std::string_view key);
void checkRecord(const Json& v, std::string_view type, std::string_view key);

// Writers of the kinds but records: the key, and again under the alias when there is one; a list
// of values as null when absent under WriteNull, else left out when absent, else as [].
void writeInt(Json& out, std::string_view key, std::string_view alias, const Int& m);
void writeReal(Json& out, std::string_view key, std::string_view alias, const Real& m);
void writeText(Json& out, std::string_view key, std::string_view alias, const Text& m);
void writeBool(Json& out, std::string_view key, std::string_view alias, const Bool& m);
void writeAny(Json& out, std::string_view key, std::string_view alias, const Any& m);
void writeValues(Json& out, std::string_view key, unsigned flags, const Values& m);

// Reads a nested record or list element the way its type is read through the registry.
template <class E>
void readRecord(E& record, const Json& json) {
  if constexpr (readsPattern<E>) Io<E>::read(record, json);
}

template <class E>
void readList(List<E>& m, const Json& v, std::string_view type, std::string_view key) {
  checkRecordList(v, type, key);
  auto& list = m.emplace();
  list.reserve(v.size());
  for (const Json& element : v) {
    checkListElement(element, type, key);
    auto e = std::make_shared<E>();
    readRecord(*e, element);
    list.push_back(std::move(e));
  }
}

template <class E>
void readNested(Ptr<E>& m, const Json& v, std::string_view type, std::string_view key) {
  checkRecord(v, type, key);
  auto e = std::make_shared<E>();
  readRecord(*e, v);
  m = std::move(e);
}

template <class R, class M, class C>
void readField(const Field<R, M, C>& f, R& record, const Json& v) {
  M& m = record.*(f.member);
  const std::string_view type = R::typeName;
  if constexpr (!std::is_same_v<C, NoCodec>)
    C::read(m, v, type, f.key);
  else if constexpr (std::is_same_v<M, Int>)
    readInt(m, v, f.flags & Strict, type, f.key);
  else if constexpr (std::is_same_v<M, Real>)
    readReal(m, v, type, f.key);
  else if constexpr (std::is_same_v<M, Text>)
    readText(m, v, f.flags & Strict, type, f.key);
  else if constexpr (std::is_same_v<M, Bool>)
    readBool(m, v, type, f.key);
  else if constexpr (std::is_same_v<M, Any>)
    readAny(m, v, type, f.key);
  else if constexpr (std::is_same_v<M, Values>)
    readValues(m, v, type, f.key);
  else if constexpr (IsRecordList<M>::value)
    readList(m, v, type, f.key);
  else if constexpr (IsPtr<M>::value)
    readNested(m, v, type, f.key);
  else
    static_assert(sizeof(M) == 0, "unsupported field kind");
}

// One reader per field type, not per field: the entry points at its field in the table.
template <class F>
void readErased(const void* field, void* record, const Json& v) {
  readField(*static_cast<const F*>(field), *static_cast<typename F::Record*>(record), v);
}

// A record's read keys, sorted, with each key's field and reader (record_engine.cpp).
struct FieldEntry {
  std::string_view key;
  const void* field;
  void (*read)(const void* field, void* record, const Json& v);
};
class FieldIndex {
 public:
  // entries in field order.
  FieldIndex(std::string_view typeName, std::vector<FieldEntry> entries);

  // Fills the record from a JSON object, leaving fields of missing keys alone; absent JSON fails
  // at the first key (a record without keys takes it).
  void read(void* record, const Json& json) const;

 private:
  std::string_view typeName_;
  std::string_view firstKey_;
  std::vector<FieldEntry> entries_;  // sorted by key
};

template <class R>
const FieldIndex& fieldIndex() {
  static const FieldIndex index = [] {
    std::vector<FieldEntry> entries;
    entries.reserve(std::decay_t<decltype(fieldsOf<R>)>::size);
    fieldsOf<R>.forEach([&](const auto& f) {
      if (!(f.flags & NoRead))
        entries.push_back({f.key, &f, &readErased<std::decay_t<decltype(f)>>});
    });
    return FieldIndex(R::typeName, std::move(entries));
  }();
  return index;
}

// Writes the list's elements, or an empty array for WriteEmpty or elements without a writer.
template <class E>
void writeList(Json& out, std::string_view key, unsigned flags, const List<E>& m) {
  if (!m) {
    if (flags & WriteNull) append(out, key, Json());
    return;
  }
  Json array = Json::array();
  if constexpr (hasWriter<E>) {
    if (!(flags & WriteEmpty)) {
      array.get_ref<Json::array_t&>().reserve(m->size());
      for (const auto& e : *m) array.push_back(e ? Io<E>::write(*e) : Json());
    }
  }
  append(out, key, std::move(array));
}

template <class E>
void writeNested(Json& out, std::string_view key, unsigned flags, const Ptr<E>& m) {
  if (!m) {
    if (flags & WriteNull) append(out, key, Json());
    return;
  }
  if constexpr (hasWriter<E>) append(out, key, Io<E>::write(*m));
}

template <class R, class M, class C>
void writeField(const Field<R, M, C>& f, const R& record, Json& out) {
  if (f.flags & NoWrite) return;
  const M& m = record.*(f.member);
  if constexpr (std::is_same_v<M, Int>)
    writeInt(out, f.key, f.alias, m);
  else if constexpr (std::is_same_v<M, Real>)
    writeReal(out, f.key, f.alias, m);
  else if constexpr (std::is_same_v<M, Text>)
    writeText(out, f.key, f.alias, m);
  else if constexpr (std::is_same_v<M, Bool>)
    writeBool(out, f.key, f.alias, m);
  else if constexpr (std::is_same_v<M, Any>)
    writeAny(out, f.key, f.alias, m);
  else if constexpr (std::is_same_v<M, Values>)
    writeValues(out, f.key, f.flags, m);
  else if constexpr (IsRecordList<M>::value)
    writeList(out, f.key, f.flags, m);
  else if constexpr (IsPtr<M>::value)
    writeNested(out, f.key, f.flags, m);
  else
    static_assert(sizeof(M) == 0, "unsupported field kind");
}

}  // namespace detail

// The pattern reader: fills `record` from a JSON object and leaves fields of missing keys alone.
template <class R>
void readPattern(R& record, const Json& json) {
  detail::fieldIndex<R>().read(&record, json);
}

// The pattern writer: a new JSON object with the record's keys in field order.
template <class R>
Json writePattern(const R& record) {
  Json out = Json::object();
  fieldsOf<R>.forEach([&](const auto& f) { detail::writeField(f, record, out); });
  return out;
}

template <class R>
void Io<R>::read(R& record, const Json& json) {
  readPattern(record, json);
}

template <class R>
Json Io<R>::write(const R& record) requires hasWriter<R> {
  if constexpr (hasWriter<R>)  // also for compilers that instantiate it regardless
    return writePattern(record);
  else
    return Json();
}

}  // namespace rec

// Instantiates the engine for each named record: REC_INSTANTIATE(A, B, C), once per program, in
// the unit of the family the records belong to.
#define REC_INSTANTIATE_ONE(Type) template struct ::rec::Io<Type>;
#define REC_INSTANTIATE(...) REC_FOR_EACH_NAME(REC_INSTANTIATE_ONE, __VA_ARGS__)
