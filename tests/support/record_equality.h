#pragma once

// Whether two record trees hold the same values, field by field through their field tables:
// scalars equal (reals bit for bit, so -0.0 is not 0.0), untyped values of the same JSON kind and
// value, lists and nested records element by element. Members outside the field table (links set
// after reading) are not compared.

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "generated/json/base/record_engine.h"

namespace recordEquality {

// Integers are the same by value, whatever the library's split into signed and unsigned ("-0"
// decodes as a signed 0 there, as an unsigned one from simdjson's tape): it compares and writes
// them alike.
inline bool sameJson(const Json& a, const Json& b) {
  if (a.is_number_integer() && b.is_number_integer()) return a == b;
  if (a.type() != b.type()) return false;
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!sameJson(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    auto x = a.begin();
    for (auto y = b.begin(); y != b.end(); ++x, ++y)
      if (x.key() != y.key() || !sameJson(x.value(), y.value())) return false;
    return true;
  }
  return a == b;
}

// Where a comparison stands: a chain of field names and list positions, spelled out only for the
// first difference (spelling it at every field would cost more than the comparison).
struct Path {
  const Path* parent = nullptr;
  std::string_view key;  // a field's name, or empty for a list position
  std::size_t index = 0;
  std::string text() const {
    if (!parent) return std::string(key);
    const std::string head = parent->text();
    return key.empty() ? head + "[" + std::to_string(index) + "]" : head + "." + std::string(key);
  }
};

template <class R>
bool sameRecord(const R& a, const R& b, std::string& where, const Path& path);

template <class M>
bool sameMember(const M& a, const M& b, std::string& where, const Path& path) {
  if constexpr (std::is_same_v<M, rec::Real>) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;
  } else if constexpr (std::is_same_v<M, rec::Any>) {
    return sameJson(*a, *b);
  } else if constexpr (std::is_same_v<M, rec::Values>) {
    if (a.has_value() != b.has_value() || (a && a->size() != b->size())) return false;
    if (a)
      for (std::size_t i = 0; i < a->size(); ++i)
        if (!sameJson(*(*a)[i], *(*b)[i])) return false;
    return true;
  } else if constexpr (rec::IsRecordList<M>::value) {
    if (a.has_value() != b.has_value() || (a && a->size() != b->size())) return false;
    if (a)
      for (std::size_t i = 0; i < a->size(); ++i)
        if (!sameMember((*a)[i], (*b)[i], where, Path{&path, {}, i})) return false;
    return true;
  } else if constexpr (rec::IsPtr<M>::value) {
    if (bool(a) != bool(b)) return false;
    return !a || sameRecord(*a, *b, where, path);
  } else if constexpr (std::is_same_v<M, std::monostate>) {
    return true;
  } else {
    return a == b;
  }
}

template <class R>
bool sameRecord(const R& a, const R& b, std::string& where, const Path& path) {
  bool same = true;
  rec::fieldsOf<R>.forEach([&](const auto& f) {
    if (!same) return;
    const Path at{&path, std::string_view(f.key)};
    if (!sameMember(a.*(f.member), b.*(f.member), where, at)) {
      same = false;
      if (where.empty()) where = at.text();
    }
  });
  return same;
}

}  // namespace recordEquality

// The same for two trees read into shared records; *where names the first field that differs.
template <class R>
bool sameRecords(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b,
                 std::string* where = nullptr) {
  std::string at;
  const recordEquality::Path top{nullptr, std::string_view(R::typeName)};
  const bool same = bool(a) == bool(b) && (!a || recordEquality::sameRecord(*a, *b, at, top));
  if (where) *where = at.empty() && !same ? std::string(R::typeName) : at;
  return same;
}
