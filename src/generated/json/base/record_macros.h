#pragma once

// RECORD(Type, (kind, name, options...)...) declares the members of a record in key order and
// its field table in one go; see record.h.

#define REC_PARENS ()
#define REC_EXPAND(...) REC_EXPAND4(REC_EXPAND4(REC_EXPAND4(REC_EXPAND4(__VA_ARGS__))))
#define REC_EXPAND4(...) REC_EXPAND3(REC_EXPAND3(REC_EXPAND3(REC_EXPAND3(__VA_ARGS__))))
#define REC_EXPAND3(...) REC_EXPAND2(REC_EXPAND2(REC_EXPAND2(REC_EXPAND2(__VA_ARGS__))))
#define REC_EXPAND2(...) REC_EXPAND1(REC_EXPAND1(REC_EXPAND1(REC_EXPAND1(__VA_ARGS__))))
#define REC_EXPAND1(...) __VA_ARGS__

#define REC_FOR_EACH(macro, ...) __VA_OPT__(REC_EXPAND(REC_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define REC_FOR_EACH_HELPER(macro, a1, ...) \
  macro a1 __VA_OPT__(REC_FOR_EACH_AGAIN REC_PARENS(macro, __VA_ARGS__))
#define REC_FOR_EACH_AGAIN() REC_FOR_EACH_HELPER

// The same, with a comma between the expansions.
#define REC_FOR_EACH_LIST(macro, ...) \
  __VA_OPT__(REC_EXPAND(REC_FOR_EACH_LIST_HELPER(macro, __VA_ARGS__)))
#define REC_FOR_EACH_LIST_HELPER(macro, a1, ...) \
  macro a1 __VA_OPT__(, REC_FOR_EACH_LIST_AGAIN REC_PARENS(macro, __VA_ARGS__))
#define REC_FOR_EACH_LIST_AGAIN() REC_FOR_EACH_LIST_HELPER

#define REC_DECLARE(kind, name, ...) kind name{};
#define REC_FIELD(kind, name, ...) ::rec::field(#name, &Self::name __VA_OPT__(, ) __VA_ARGS__)

#define RECORD(Type, ...)                                                                 \
  using Self = Type;                                                                      \
  static constexpr std::string_view typeName = #Type;                                     \
  REC_FOR_EACH(REC_DECLARE, __VA_ARGS__)                                                  \
  static constexpr auto fields() { return std::tuple{REC_FOR_EACH_LIST(REC_FIELD, __VA_ARGS__)}; } \
  Self& fromJson(const Json& json) { return ::rec::fromJson(*this, json); }               \
  template <class S = Self>                                                               \
    requires ::rec::hasWriter<S>                                                          \
  Json toJson() const {                                                                   \
    return ::rec::writePattern(static_cast<const S&>(*this));                             \
  }

// A record without fields.
#define RECORD_EMPTY(Type)                                                  \
  using Self = Type;                                                        \
  static constexpr std::string_view typeName = #Type;                       \
  static constexpr auto fields() { return std::tuple<>{}; }                 \
  Self& fromJson(const Json& json) { return ::rec::fromJson(*this, json); } \
  Json toJson() const { return Json::object(); }
