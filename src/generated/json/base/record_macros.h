#pragma once

// RECORD(Type, (kind, name, options...)...) declares the members of a record in key order and
// its field table in one go; see record.h.

#define REC_PARENS ()
#ifdef Q_MOC_RUN
// moc needs nothing of a record, and its preprocessor takes seconds over these rescans.
#define REC_EXPAND(...)
#else
#define REC_EXPAND(...) REC_EXPAND4(REC_EXPAND4(REC_EXPAND4(REC_EXPAND4(__VA_ARGS__))))
#endif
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

// The same over bare names: REC_FOR_EACH_NAME(macro, A, B) gives macro(A) macro(B).
#define REC_FOR_EACH_NAME(macro, ...) \
  __VA_OPT__(REC_EXPAND(REC_FOR_EACH_NAME_HELPER(macro, __VA_ARGS__)))
#define REC_FOR_EACH_NAME_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(REC_FOR_EACH_NAME_AGAIN REC_PARENS(macro, __VA_ARGS__))
#define REC_FOR_EACH_NAME_AGAIN() REC_FOR_EACH_NAME_HELPER

// A member without options is default-constructed (every kind is a class type).
#define REC_DECLARE(kind, name, ...) kind name __VA_OPT__(= ::rec::initial<kind>(__VA_ARGS__));
#define REC_FIELD(kind, name, ...) ::rec::field(#name, &S::name __VA_OPT__(, ) __VA_ARGS__)

// The field table, analysed only where the engine instantiates it (S is the record).
#define REC_FIELDS(...)                                                 \
  template <class S = Self>                                             \
  static constexpr auto fields() {                                      \
    return ::rec::fieldList(REC_FOR_EACH_LIST(REC_FIELD, __VA_ARGS__)); \
  }

// fromJson and toJson call the engine's instantiation in the record's family unit. toJson's
// JSON type is a template parameter, so only a unit that calls it needs the JSON library.
#define REC_READ_WRITE                                    \
  template <class S = Self>                               \
  S& fromJson(const Json& json) {                         \
    return ::rec::fromJson(static_cast<S&>(*this), json); \
  }                                                       \
  template <class S = Self, class J = Json>               \
  requires ::rec::hasWriter<S> J toJson()                 \
  const { return ::rec::Io<S>::write(static_cast<const S&>(*this)); }

// The members and field table of a record, without fromJson and toJson.
#define RECORD_FIELDS(Type, ...)                      \
  using Self = Type;                                  \
  static constexpr std::string_view typeName = #Type; \
  REC_FOR_EACH(REC_DECLARE, __VA_ARGS__)              \
  REC_FIELDS(__VA_ARGS__)

#define RECORD(Type, ...)          \
  RECORD_FIELDS(Type, __VA_ARGS__) \
  REC_READ_WRITE

// A record without fields.
#define RECORD_EMPTY(Type)                                \
  using Self = Type;                                      \
  static constexpr std::string_view typeName = #Type;     \
  template <class S = Self>                               \
  static constexpr auto fields() {                        \
    return ::rec::FieldList<>{};                          \
  }                                                       \
  template <class S = Self>                               \
  S& fromJson(const Json& json) {                         \
    return ::rec::fromJson(static_cast<S&>(*this), json); \
  }                                                       \
  template <class J = Json>                               \
  J toJson() const {                                      \
    return J::object();                                   \
  }

// Declares that the engine for each named record is instantiated elsewhere (in its family's
// unit), so units that nest them do not instantiate it again.
#define REC_EXTERN_ONE(Type) extern template struct ::rec::Io<Type>;
#define REC_EXTERN(...) REC_FOR_EACH_NAME(REC_EXTERN_ONE, __VA_ARGS__)
