#pragma once

// The pattern reader over any decoded form of JSON: the kind rules of record.h written once,
// walking a record's field table (record_engine.h). A form is given by an access type A with
//   using Value = ...;                       // a JSON value of that form
//   static constexpr bool repeatsKeys;       // an object may hold a key twice
//   static constexpr bool boundedDepth;      // every value inside a record is less deep than
//                                            // maxValueDepth (a document parsed to that bound)
//   enum-like Type type(const Value&);       // ValueType below
//   bool boolean(v); std::int64_t int64(v); std::uint64_t uint64(v); double real(v);
//   std::string_view string(v); std::size_t size(array);
//   forEachElement(array, fn(const Value&)); forEachMember(object, fn(key, const Value&));
//   toJson(v);                               // the whole value as the JSON library decodes it (a
//                                            // const Json& for the library's own values)
// Included by the engine's units only (record_engine.cpp, json_bytes.cpp).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "generated/json/base/json_text.h"
#include "generated/json/base/record_engine.h"

namespace rec::detail {

// Signed: an integer below zero; Unsigned: an integer from zero (the JSON library's split).
enum class ValueType { Null, Bool, Signed, Unsigned, Real, String, Array, Object };

// A record object that holds one of its keys twice: the JSON library keeps the last value where
// the first stood, which a form that keeps both leaves to that library (json_bytes.cpp).
struct RepeatedKey {};

template <class A, class V>
std::int64_t integerOf(const V& v, bool strict, std::string_view type, std::string_view key) {
  switch (A::type(v)) {
    case ValueType::Signed:
      return A::int64(v);
    case ValueType::Unsigned:
      if (A::uint64(v) > std::uint64_t(INT64_MAX)) fail(type, key, "integer out of range");
      return std::int64_t(A::uint64(v));
    case ValueType::Real:
      if (!strict) {
        const double d = A::real(v);
        // Truncated toward zero; a value outside the 64-bit range cannot be held.
        if (!(d < 9223372036854775808.0 && d >= -9223372036854775808.0))
          fail(type, key, "integer out of range");
        return static_cast<std::int64_t>(d);
      }
      break;
    default:
      break;
  }
  fail(type, key, strict ? "expected a JSON integer" : "expected an integer");
}

inline bool isNumber(ValueType t) {
  return t == ValueType::Signed || t == ValueType::Unsigned || t == ValueType::Real;
}

// A record read by name is the root: its lists' elements are made one by one, since each may be
// held apart from the tree (the items of the store by the order's lines); deeper lists, held
// with their parent, make their elements in one piece.
enum class Depth : bool { Root, Nested };

template <class A, class V>
void readFields(const FieldIndex& index, void* record, const V& object, Depth depth);

template <class A, class V>
void readValue(const FieldEntry& e, void* record, const V& v, std::string_view type, Depth depth) {
  const ValueType t = A::type(v);
  switch (e.kind) {
    case Kind::Int:
      e.member<Int>(record) = integerOf<A>(v, e.strict, type, e.key);
      return;
    case Kind::Real:
      if (!isNumber(t)) fail(type, e.key, "expected a number");
      e.member<Real>(record) = A::real(v);
      return;
    case Kind::Text:
      if (t == ValueType::String) {
        e.member<Text>(record).emplace(A::string(v));
      } else if (e.strict) {
        fail(type, e.key, "expected a JSON string");
      } else {
        decltype(auto) json = A::toJson(v);
        if constexpr (!A::boundedDepth) checkDepth(json, type, e.key);
        e.member<Text>(record) = jsonText(json);
      }
      return;
    case Kind::Bool:
      if (t != ValueType::Bool) fail(type, e.key, "expected a boolean");
      e.member<Bool>(record) = A::boolean(v);
      return;
    case Kind::Any: {
      // The library's own value is checked before it is copied: a copy recurses.
      decltype(auto) json = A::toJson(v);
      if constexpr (!A::boundedDepth) checkDepth(json, type, e.key);
      e.member<Any>(record) = std::move(json);
      return;
    }
    case Kind::Values: {
      if (t != ValueType::Array) fail(type, e.key, "expected an array");
      // Each element boxed: its place in the list, and its value on the heap with the
      // allocator's header.
      ReadingRoom::take(A::size(v) * (sizeof(JsonBox) + sizeof(Json) + 2 * sizeof(void*)));
      auto& values = e.member<Values>(record).emplace();
      if constexpr (A::boundedDepth) {
        // Each element converted on its own: no array of them is built first.
        values.reserve(A::size(v));
        A::forEachElement(v, [&](const V& element) { values.emplace_back(A::toJson(element)); });
      } else {
        const Json& json = A::toJson(v);
        checkDepth(json, type, e.key);
        values.reserve(json.size());
        for (const Json& element : json) values.emplace_back(element);
      }
      return;
    }
    case Kind::List: {
      if (t != ValueType::Array) fail(type, e.key, "expected an array");
      const ElementOps& ops = *e.element;
      const FieldIndex* elementIndex = ops.index();
      void* m = &e.member<char>(record);
      const std::size_t count = A::size(v);
      ReadingRoom::take(count * ops.stride);
      if (depth == Depth::Root || count == 0) {
        ops.startList(m, count);
        A::forEachElement(v, [&](const V& element) {
          if (A::type(element) != ValueType::Object)
            fail(type, e.key, "expected an array of objects");
          std::shared_ptr<void> made = ops.make();
          if (elementIndex) readFields<A>(*elementIndex, made.get(), element, Depth::Nested);
          ops.append(m, std::move(made));
        });
        return;
      }
      char* next = static_cast<char*>(ops.makeList(m, count));
      A::forEachElement(v, [&](const V& element) {
        if (A::type(element) != ValueType::Object)
          fail(type, e.key, "expected an array of objects");
        if (elementIndex) readFields<A>(*elementIndex, next, element, Depth::Nested);
        next += ops.stride;
      });
      return;
    }
    case Kind::Nested: {
      if (t != ValueType::Object) fail(type, e.key, "expected an object");
      const ElementOps& ops = *e.element;
      ReadingRoom::take(ops.stride);
      std::shared_ptr<void> made = ops.make();
      if (const FieldIndex* elementIndex = ops.index())
        readFields<A>(*elementIndex, made.get(), v, Depth::Nested);
      ops.assign(&e.member<char>(record), std::move(made));
      return;
    }
    case Kind::Codec:
      if constexpr (std::is_same_v<V, Json>)
        e.codec(e.field, record, v);
      else
        e.codec(e.field, record, A::toJson(v));
      return;
  }
}

// Visits the object's keys in its order; a missing key or null leaves the field alone.
template <class A, class V>
void readFields(const FieldIndex& index, void* record, const V& object, Depth depth) {
  const auto& entries = index.entries();
  std::size_t next = 0;
  [[maybe_unused]] std::uint64_t seen[4] = {};
  A::forEachMember(object, [&](std::string_view key, const V& value) {
    const std::size_t at = index.find(key, next);
    if (at == FieldIndex::npos) return;
    next = at + 1;
    if constexpr (A::repeatsKeys) {
      std::uint64_t& word = seen[at / 64];
      const std::uint64_t bit = std::uint64_t(1) << (at % 64);
      if (word & bit) throw RepeatedKey{};
      word |= bit;
    }
    if (A::type(value) == ValueType::Null) return;
    readValue<A>(entries[at], record, value, index.typeName(), depth);
  });
}

// A record from a value that should be its object: absent fails at the first key (a record
// without keys takes it), anything else but an object fails.
template <class A, class V>
void readRecord(const FieldIndex& index, void* record, const V& v) {
  const ValueType t = A::type(v);
  if (t == ValueType::Null) {
    if (!index.entries().empty()) fail(index.typeName(), index.firstKey(), "no JSON object");
    return;
  }
  if (t != ValueType::Object) fail(index.typeName(), "", "expected a JSON object");
  readFields<A>(index, record, v, Depth::Root);
}

}  // namespace rec::detail
