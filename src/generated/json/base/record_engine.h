#pragma once

// The record engine's generic reader and writer (see record.h). Only the family units
// (src/generated/json/*_helper.cpp), hand-written field readers and the engine's own tests
// include this; every other unit calls the instantiations through rec::Io.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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
// Room for that many keys. An object's pairs hold a const key, which cannot be moved: a growing
// object copies every value it holds, nested lists and all.
void reserveKeys(Json& object, std::size_t keys);

// Writers of the kinds but records: the key, and again under the alias when there is one; a list
// of values as null when absent under WriteNull, else left out when absent, else as [].
void writeInt(Json& out, std::string_view key, std::string_view alias, const Int& m);
void writeReal(Json& out, std::string_view key, std::string_view alias, const Real& m);
void writeText(Json& out, std::string_view key, std::string_view alias, const Text& m);
void writeBool(Json& out, std::string_view key, std::string_view alias, const Bool& m);
void writeAny(Json& out, std::string_view key, std::string_view alias, const Any& m);
void writeValues(Json& out, std::string_view key, unsigned flags, const Values& m);

// How the readers take each field: its kind, where the member is, how a record list or nested
// record makes its elements, and a hand-written reader. One table per record serves every
// decoded form of JSON (record_walk.h); the kind rules are written once, over any of them.
enum class Kind : std::uint8_t { Int, Real, Text, Bool, Any, Values, List, Nested, Codec };

class FieldIndex;

// The elements of a record list or nested record of one record type.
struct ElementOps {
  const FieldIndex* (*index)();  // its pattern reader's keys; nullptr when it reads none
  std::shared_ptr<void> (*make)();
  // Makes the list present with count new elements made in one piece, and returns the first;
  // the next ones follow `stride` bytes apart.
  void* (*makeList)(void* member, std::size_t count);
  std::size_t stride;
  void (*startList)(void* member, std::size_t count);  // present and empty, room for count
  void (*append)(void* member, std::shared_ptr<void> element);
  void (*assign)(void* member, std::shared_ptr<void> element);
};

struct FieldEntry {
  std::string_view key;
  Kind kind;
  bool strict;
  std::size_t offset;  // of the member in the record
  const void* field;
  const ElementOps* element;                                      // List and Nested
  void (*codec)(const void* field, void* record, const Json& v);  // Codec

  template <class M>
  M& member(void* record) const {
    return *reinterpret_cast<M*>(static_cast<char*>(record) + offset);
  }
};

// Whether two keys are equal: a record's keys are short, so those up to 16 bytes are compared by
// overlapping loads of their first and last bytes, inline, instead of a call of memcmp.
inline bool sameKey(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  const auto same = [&]<class W>(W, std::size_t at) {
    W x, y;
    std::memcpy(&x, p + at, sizeof x);
    std::memcpy(&y, q + at, sizeof y);
    return x == y;
  };
  if (n >= 8) {
    if (n > 16) return std::memcmp(p, q, n) == 0;
    return same(std::uint64_t(), 0) && same(std::uint64_t(), n - 8);
  }
  if (n >= 4) return same(std::uint32_t(), 0) && same(std::uint32_t(), n - 4);
  if (n == 0) return true;
  return p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1];
}

// A record's read keys with their entries (record_engine.cpp).
class FieldIndex {
 public:
  static constexpr std::size_t npos = std::size_t(-1);

  // entries in field order.
  FieldIndex(std::string_view typeName, std::vector<FieldEntry> entries);

  std::string_view typeName() const { return typeName_; }
  std::string_view firstKey() const {
    return entries_.empty() ? std::string_view() : entries_[0].key;
  }
  const std::vector<FieldEntry>& entries() const { return entries_; }

  // The position of key's entry, or npos. Servers write a record's keys in its field order, so
  // the entry at `hint` (the one after the last found) is tried before the sorted lookup.
  std::size_t find(std::string_view key, std::size_t hint) const {
    if (hint < entries_.size() && sameKey(entries_[hint].key, key)) return hint;
    return lookup(key);
  }

  // Fills the record from a JSON object, leaving fields of missing keys alone; absent JSON fails
  // at the first key (a record without keys takes it).
  void read(void* record, const Json& json) const;

 private:
  std::size_t lookup(std::string_view key) const;

  std::string_view typeName_;
  std::vector<FieldEntry> entries_;   // field order
  std::vector<std::uint32_t> byKey_;  // positions in entries_, sorted by key
};

template <class R>
const FieldIndex& fieldIndex();

template <class F>
void codecRead(const void* field, void* record, const Json& v) {
  const F& f = *static_cast<const F*>(field);
  using R = typename F::Record;
  F::CodecType::read(static_cast<R*>(record)->*(f.member), v, R::typeName, f.key);
}

// A nested record or list element is read the way its type is read through the registry.
template <class E>
const FieldIndex* elementIndex() {
  if constexpr (readsPattern<E>)
    return &fieldIndex<E>();
  else
    return nullptr;
}

template <class E>
inline constexpr ElementOps elementOps{
    &elementIndex<E>,
    []() -> std::shared_ptr<void> { return std::make_shared<E>(); },
    [](void* member, std::size_t count) -> void* {
      // One allocation for the elements; each element shares it.
      std::shared_ptr<E[]> block = std::make_shared<E[]>(count);
      auto& list = static_cast<List<E>*>(member)->emplace();
      list.reserve(count);
      for (std::size_t i = 0; i < count; ++i) list.emplace_back(block, &block[i]);
      return block.get();
    },
    sizeof(E),
    [](void* member, std::size_t count) {
      static_cast<List<E>*>(member)->emplace().reserve(count);
    },
    [](void* member, std::shared_ptr<void> element) {
      (*static_cast<List<E>*>(member))->push_back(std::static_pointer_cast<E>(std::move(element)));
    },
    [](void* member, std::shared_ptr<void> element) {
      *static_cast<Ptr<E>*>(member) = std::static_pointer_cast<E>(std::move(element));
    }};

template <class M, class C>
constexpr Kind kindOf() {
  if constexpr (!std::is_same_v<C, NoCodec>)
    return Kind::Codec;
  else if constexpr (std::is_same_v<M, Int>)
    return Kind::Int;
  else if constexpr (std::is_same_v<M, Real>)
    return Kind::Real;
  else if constexpr (std::is_same_v<M, Text>)
    return Kind::Text;
  else if constexpr (std::is_same_v<M, Bool>)
    return Kind::Bool;
  else if constexpr (std::is_same_v<M, Any>)
    return Kind::Any;
  else if constexpr (std::is_same_v<M, Values>)
    return Kind::Values;
  else if constexpr (IsRecordList<M>::value)
    return Kind::List;
  else if constexpr (IsPtr<M>::value)
    return Kind::Nested;
  else
    static_assert(sizeof(M) == 0, "unsupported field kind");
}

template <class R, class M, class C>
FieldEntry entryOf(const Field<R, M, C>& f, const R& probe) {
  using F = Field<R, M, C>;
  const std::size_t offset = std::size_t(reinterpret_cast<const char*>(&(probe.*(f.member))) -
                                         reinterpret_cast<const char*>(&probe));
  FieldEntry e{f.key, kindOf<M, C>(), (f.flags & Strict) != 0, offset, &f, nullptr, nullptr};
  if constexpr (IsRecordList<M>::value)
    e.element = &elementOps<typename IsRecordList<M>::Element>;
  else if constexpr (IsPtr<M>::value)
    e.element = &elementOps<typename IsPtr<M>::Element>;
  if constexpr (!std::is_same_v<C, NoCodec>) e.codec = &codecRead<F>;
  return e;
}

template <class R>
const FieldIndex& fieldIndex() {
  static const FieldIndex index = [] {
    std::vector<FieldEntry> entries;
    entries.reserve(std::decay_t<decltype(fieldsOf<R>)>::size);
    const R probe{};  // where each member sits
    fieldsOf<R>.forEach([&](const auto& f) {
      if (!(f.flags & NoRead)) entries.push_back(entryOf(f, probe));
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

// The most keys a record's writer gives: one a written field, two with an alias.
template <class R>
inline constexpr std::size_t writtenKeys = [] {
  std::size_t keys = 0;
  fieldsOf<R>.forEach([&](const auto& f) {
    if (!(f.flags & NoWrite)) keys += f.alias.empty() ? 1 : 2;
  });
  return keys;
}();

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
  detail::reserveKeys(out, detail::writtenKeys<R>);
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
