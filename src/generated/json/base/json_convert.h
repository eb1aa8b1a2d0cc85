#pragma once

// The conversion registry: every record's reader and writer, and the building of records by
// type name from the decoded answers of the servers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "generated/json/base/json.h"
#include "generated/json/base/json_text.h"
#include "generated/json/base/record.h"

namespace JsonConvert {

template <class R>
R& fromJson(R& record, const Json& json) {
  return rec::fromJson(record, json);
}

// One entry of the name table: a type name and the building of a new record of that type.
struct NameEntry {
  std::string_view name;
  const std::type_info* type;
  std::shared_ptr<void> (*build)(const Json& json);
  // The same record read from a JSON text (json_bytes.cpp): its reader's keys and a new record.
  const rec::detail::FieldIndex& (*index)();
  std::shared_ptr<void> (*make)();
};

template <class R>
NameEntry nameEntry() {
  static_assert(rec::inNameTable<R>, "type is not in the name table");
  return {R::typeName, &typeid(R),
          [](const Json& json) -> std::shared_ptr<void> {
            auto record = std::make_shared<R>();
            rec::Io<R>::read(*record, json);
            return record;
          },
          &rec::detail::fieldIndex<R>,
          []() -> std::shared_ptr<void> { return std::make_shared<R>(); }};
}

// The entries of a family's records that are in the name table, in family order.
template <class... R>
std::vector<NameEntry> nameEntries(rec::Family<R...>) {
  std::vector<NameEntry> entries;
  entries.reserve(sizeof...(R));
  rec::Family<R...>::forEach([&entries]<class T>(std::type_identity<T>) {
    if constexpr (rec::inNameTable<T>) entries.push_back(nameEntry<T>());
  });
  return entries;
}

// The name and list tables (they hold the same names). Lookup is by exact, case-sensitive name.
class NameTable {
 public:
  explicit NameTable(std::vector<NameEntry> entries);

  const NameEntry* find(std::string_view name) const;

  // A new record of the named type filled from json, or nullptr for a name outside the table.
  // json must be an object or absent; anything else fails with JsonReadError.
  std::shared_ptr<void> fromJsonSingle(std::string_view name, const Json& json) const;

  // The same from a JSON answer's text, read as the HTTP client decodes it and then built
  // (json_bytes.cpp): the same record, or the same JsonReadError. readableAfter and textRead:
  // see fromJsonBytesAsT.
  std::shared_ptr<void> fromJsonBytes(std::string_view name, std::string_view text,
                                      std::size_t readableAfter = 0,
                                      const std::function<void()>& textRead = {}) const;

  template <class M>
  auto fromJsonAsT(const Json& json) const {
    if constexpr (rec::IsRecordList<std::optional<M>>::value) {
      using E = typename rec::IsRecordList<std::optional<M>>::Element;
      std::optional<M> list;
      if (!json.is_array()) return list;  // a list name is never in the name table
      const NameEntry* entry = find(E::typeName);
      if (!entry || *entry->type != typeid(E)) return list;
      auto& out = list.emplace();
      out.reserve(json.size());
      for (const Json& element : json)
        out.push_back(std::static_pointer_cast<E>(fromJsonSingle(E::typeName, element)));
      return list;
    } else {
      const NameEntry* entry = find(M::typeName);
      if (!entry || *entry->type != typeid(M)) return std::shared_ptr<M>();
      return std::static_pointer_cast<M>(fromJsonSingle(M::typeName, json));
    }
  }

 private:
  std::vector<NameEntry> entries_;  // sorted by name
};

// The system's tables (json_convert_content.cpp).
const NameTable& nameTable();

// Builds a new M (a record type, or std::vector<std::shared_ptr<E>> for a list) from a decoded
// JSON value: nullptr / std::nullopt when the type is not in the name table.
template <class M>
auto fromJsonAsT(const Json& json) {
  return nameTable().fromJsonAsT<M>(json);
}

// Builds a new record M from the text of a JSON answer, as fromJsonAsT<M> builds it from the
// answer the HTTP client decodes (a text that does not decode, or nests deeper than
// maxJsonDepth, fails as a text value does): the same record or the same JsonReadError, read
// with simdjson; but a text whose reading would take far more memory than the text itself (a few
// times its length, json_bytes.cpp) fails with a JsonReadError that says so, before that memory
// is taken. nullptr when the type is not in the name table. readableAfter: how many bytes of the
// text's buffer past its end may be read (jsonTextPadding or more saves a copy). textRead, when
// given, is called where the text is read into the parser's own memory and will not be read
// again, before the records are built: the caller may free the text there. A root object's lists
// are read from the text as their records are made (json_bytes.cpp), and such a reading does not
// call it.
template <class M>
std::shared_ptr<M> fromJsonBytesAsT(std::string_view text, std::size_t readableAfter = 0,
                                    const std::function<void()>& textRead = {}) {
  const NameEntry* entry = nameTable().find(M::typeName);
  if (!entry || *entry->type != typeid(M)) return nullptr;
  return std::static_pointer_cast<M>(
      nameTable().fromJsonBytes(M::typeName, text, readableAfter, textRead));
}

// The answers' bytes are read by one parser kept from one reading to the next (json_bytes.cpp),
// so a reading writes to memory the process holds already. This gives back the part of it that
// only a reading uses, about the size of the last text read; the next reading takes it again.
void releaseReadingIndex();
// Gives back all the kept parser's memory (its index, tape and strings; the address room stays),
// for the time until the next reading, which takes it again: after a large text (a store) whose
// records are built, so the parser does not stay resident beside them.
void releaseReadingMemory();
// Takes again, now, as much of the kept parser's memory as its last reading wrote, so that a
// reading of a text like the last (the store, once more) does not take each page at its first
// touch: for a screen about to read a download, while the request is under way.
void prepareReading();

// How many readings of fromJsonBytesAsT so far the fast reader left to the JSON library's way of
// reading (a text simdjson does not decode, read by the library; a repeated key or a reading that
// fails, read again from the same tape as the library holds each object): which reader gave a
// record or an error.
std::uint64_t bytesReadingsByTheLibrary();

}  // namespace JsonConvert
