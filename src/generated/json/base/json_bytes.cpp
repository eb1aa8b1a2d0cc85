// Records read from JSON text with simdjson's DOM parser, through the same field tables and kind
// rules as the decoded JSON of the HTTP client (record_walk.h).
//
// simdjson decodes strictly as the JSON library does (the same depth bound, the same values),
// but for these differences: a leading byte-order mark, which the library skips, is skipped; an
// integer beyond 64 bits (the library keeps a real) and a NUL byte (the library's end of input)
// fail simdjson's decoding; an object may hold a key twice, where the library keeps the last
// value in the first one's place. Every text simdjson does not decode, every repeated key and
// every reading that fails are read again by the library, so the record and the error are
// exactly those of the decoded answer.

#include <simdjson.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "generated/json/base/json_convert.h"
#include "generated/json/base/json_text.h"
#include "generated/json/base/record_walk.h"

static_assert(rec::detail::maxValueDepth >= maxJsonDepth - 1);
// TapeValue reads the tape as simdjson 3.0 lays it out (tests/store_bytes_reader_test.cpp holds
// its words); another version is read only after that test passes on it.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3 && simdjson::SIMDJSON_VERSION_MINOR == 0,
              "the store reader reads the DOM tape of simdjson 3.0");

namespace rec::detail {
namespace {

namespace dom = simdjson::dom;

// A value on simdjson's tape, read from the tape's words directly (the layout simdjson documents
// for its DOM): the word holds the kind in its top byte and the rest in the others; a number's
// value is the next word; an array or object holds the index of the word after its end, and its
// element count up to 0xFFFFFF; a string holds where its length (32 bits) and bytes are in the
// document's string buffer. The tape and string buffer travel with the value, so the walk keeps
// them in registers while it writes records.
struct TapeValue {
  const std::uint64_t* word;
  const std::uint64_t* tape;
  const std::uint8_t* strings;

  char tag() const { return char(*word >> 56); }
  std::uint64_t payload() const { return *word & simdjson::internal::JSON_VALUE_MASK; }
  template <class T>
  T next() const {
    T value;
    std::memcpy(&value, word + 1, sizeof value);
    return value;
  }
  // The word after this value.
  const std::uint64_t* after() const {
    switch (tag()) {
      case '[':
      case '{':
        return tape + std::uint32_t(*word);
      case 'l':
      case 'u':
      case 'd':
        return word + 2;
      default:
        return word + 1;
    }
  }
  // The first word inside an array or object, and its closing word.
  const std::uint64_t* first() const { return word + 1; }
  const std::uint64_t* last() const { return tape + std::uint32_t(*word) - 1; }
  TapeValue at(const std::uint64_t* w) const { return {w, tape, strings}; }
  std::string_view text() const {
    const std::uint8_t* at = strings + payload();
    std::uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {reinterpret_cast<const char*>(at + sizeof length), length};
  }
};

struct TapeAccess {
  using Value = TapeValue;
  static constexpr bool repeatsKeys = true;
  // The document is parsed to maxJsonDepth, so a value inside its root is less deep than that.
  static constexpr bool boundedDepth = true;

  static ValueType type(const TapeValue& v) {
    switch (v.tag()) {
      case '{':
        return ValueType::Object;
      case '[':
        return ValueType::Array;
      case '"':
        return ValueType::String;
      case 'l':
        return v.next<std::int64_t>() < 0 ? ValueType::Signed : ValueType::Unsigned;
      case 'u':
        return ValueType::Unsigned;
      case 'd':
        return ValueType::Real;
      case 't':
      case 'f':
        return ValueType::Bool;
      default:
        return ValueType::Null;
    }
  }
  static bool boolean(const TapeValue& v) { return v.tag() == 't'; }
  static std::int64_t int64(const TapeValue& v) { return v.next<std::int64_t>(); }
  static std::uint64_t uint64(const TapeValue& v) { return v.next<std::uint64_t>(); }
  static double real(const TapeValue& v) {
    switch (v.tag()) {
      case 'l':
        return double(v.next<std::int64_t>());
      case 'u':
        return double(v.next<std::uint64_t>());
      default:
        return v.next<double>();
    }
  }
  static std::string_view string(const TapeValue& v) { return v.text(); }
  // The tape holds the count up to 0xFFFFFF; a longer array is counted.
  static std::size_t size(const TapeValue& v) {
    const std::size_t size = std::size_t(*v.word >> 32) & simdjson::internal::JSON_COUNT_MASK;
    if (size < simdjson::internal::JSON_COUNT_MASK) return size;
    std::size_t count = 0;
    for (const std::uint64_t *w = v.first(), *end = v.last(); w != end; w = v.at(w).after())
      ++count;
    return count;
  }
  // Inline into their callers, whose state then stays in registers across the records' writes.
  template <class Fn>
  [[gnu::always_inline]] static void forEachElement(const TapeValue& v, Fn&& fn) {
    for (const std::uint64_t *w = v.first(), *end = v.last(); w != end;) {
      const TapeValue element = v.at(w);
      w = element.after();
      fn(element);
    }
  }
  template <class Fn>
  [[gnu::always_inline]] static void forEachMember(const TapeValue& v, Fn&& fn) {
    for (const std::uint64_t *w = v.first(), *end = v.last(); w != end;) {
      const TapeValue value = v.at(w + 1);
      w = value.after();
      fn(v.at(value.word - 1).text(), value);
    }
  }

  // As the library decodes it: integers from zero unsigned, a repeated key's last value in the
  // first one's place. The document is no deeper than maxJsonDepth, so neither is this.
  static Json toJson(const TapeValue& v) {
    switch (type(v)) {
      case ValueType::Null:
        return Json();
      case ValueType::Bool:
        return boolean(v);
      case ValueType::Signed:
        return int64(v);
      case ValueType::Unsigned:
        return uint64(v);
      case ValueType::Real:
        return real(v);
      case ValueType::String:
        return std::string(string(v));
      case ValueType::Array: {
        Json array = Json::array();
        auto& elements = array.get_ref<Json::array_t&>();
        elements.reserve(size(v));
        forEachElement(v, [&](const TapeValue& element) { elements.push_back(toJson(element)); });
        return array;
      }
      case ValueType::Object: {
        Json object = Json::object();
        forEachMember(v, [&](std::string_view key, const TapeValue& value) {
          object[std::string(key)] = toJson(value);
        });
        return object;
      }
    }
    return Json();
  }
};

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
static_assert(jsonTextPadding >= simdjson::SIMDJSON_PADDING);

// Transparent huge pages for [start, start + bytes) where the range covers whole ones: each then
// costs one page fault instead of 512.
void preferLargePages(void* start, std::size_t bytes) {
  constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(start) + large - 1) & ~(large - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(large - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// simdjson's DOM parser with room for `capacity` bytes of text and the depth bound.
void allocate(dom::parser& parser, std::size_t capacity) {
  if (parser.allocate(capacity, maxJsonDepth) != simdjson::SUCCESS ||
      parser.doc.allocate(capacity) != simdjson::SUCCESS)
    throw std::bad_alloc();
  preferLargePages(parser.doc.tape.get(), 8 * SIMDJSON_ROUNDUP_N(capacity + 3, 64));
  preferLargePages(parser.doc.string_buf.get(),
                   SIMDJSON_ROUNDUP_N(5 * capacity / 3 + simdjson::SIMDJSON_PADDING, 64));
  preferLargePages(parser.implementation->structural_indexes.get(),
                   4 * (SIMDJSON_ROUNDUP_N(capacity, 64) + 9));
}

// The parser of the readings, kept from one to the next: a reading then writes its tape and
// strings into memory the process already holds, where a new parser's first touch of each page
// costs more than the decoding itself. It grows to the largest text read, up to keptCapacity; a
// larger text gets a parser of its own, given back after its reading.
constexpr std::size_t keptCapacity = std::size_t(32) << 20;

struct Parsing {
  dom::parser* parser;
  std::unique_ptr<dom::parser> own;
};

dom::parser& keptParser() {
  static dom::parser kept;
  return kept;
}

Parsing parserFor(std::size_t size) {
  dom::parser& kept = keptParser();
  const std::size_t capacity = std::max<std::size_t>(size, 64);
  if (capacity > keptCapacity) {
    Parsing own{nullptr, std::make_unique<dom::parser>()};
    own.parser = own.own.get();
    allocate(*own.parser, capacity);
    return own;
  }
  if (kept.capacity() < capacity) {
    // Grown by at least half, so a store growing a little at a time does not reallocate at each.
    allocate(kept,
             std::min(keptCapacity, std::max(capacity, kept.capacity() + kept.capacity() / 2)));
  }
  return {&kept, nullptr};
}

[[noreturn]] void notAnObject(std::string_view name) {
  throw JsonReadError(std::string(name), "", "expected a JSON object");
}

}  // namespace
}  // namespace rec::detail

namespace JsonConvert {

namespace {

// The answer decoded as the HTTP client decodes it, then built: text that is too deep or does
// not decode is kept as a text value, which is no object.
std::shared_ptr<void> decodedBuild(const NameTable& table, std::string_view name,
                                   std::string_view text) {
  if (jsonTextDeeperThan(text)) rec::detail::notAnObject(name);
  const Json json = parseJson(text);
  if (json.is_discarded()) rec::detail::notAnObject(name);
  return table.fromJsonSingle(name, json);
}

}  // namespace

std::shared_ptr<void> NameTable::fromJsonBytes(std::string_view name, std::string_view text,
                                               std::size_t readableAfter) const {
  namespace dom = simdjson::dom;
  using rec::detail::TapeAccess;
  const NameEntry* entry = find(name);
  if (!entry) return nullptr;
  if (text.empty()) return fromJsonSingle(name, Json());  // an empty answer is absent

  std::string_view body = text;
  if (body.starts_with(rec::detail::byteOrderMark)) body.remove_prefix(3);
  const rec::detail::Parsing parsing = rec::detail::parserFor(body.size());
  // simdjson reads up to its padding past the text: read where it is when its buffer has that
  // room, else from a padded copy.
  std::unique_ptr<char[]> padded;
  const char* input = body.data();
  if (readableAfter < jsonTextPadding) {
    padded.reset(new char[body.size() + jsonTextPadding]);
    rec::detail::preferLargePages(padded.get(), body.size() + jsonTextPadding);
    std::memcpy(padded.get(), body.data(), body.size());
    std::memset(padded.get() + body.size(), 0, jsonTextPadding);
    input = padded.get();
  }
  dom::element element;
  const simdjson::error_code error = parsing.parser->parse(input, body.size(), false).get(element);
  // The library takes some texts simdjson refuses (see above, and a NUL byte ends its input).
  if (error) return decodedBuild(*this, name, text);
  // The root value is the tape's second word, after the root's own.
  const simdjson::dom::document& document = parsing.parser->doc;
  const rec::detail::TapeValue root{document.tape.get() + 1, document.tape.get(),
                                    document.string_buf.get()};
  const rec::detail::ValueType type = TapeAccess::type(root);
  if (type == rec::detail::ValueType::Null) return fromJsonSingle(name, Json());
  if (type != rec::detail::ValueType::Object) rec::detail::notAnObject(name);

  std::shared_ptr<void> record = entry->make();
  try {
    rec::detail::readFields<TapeAccess>(entry->index(), record.get(), root,
                                        rec::detail::Depth::Root);
  } catch (const rec::detail::RepeatedKey&) {
    return decodedBuild(*this, name, text);
  } catch (const JsonReadError&) {
    // Which key fails first may depend on a repeated key: the library tells.
    return decodedBuild(*this, name, text);
  }
  return record;
}

void releaseReadingIndex() {
  // The index of the last text's structure, which the next reading writes afresh. Only whole
  // large pages inside what it wrote are given back, so they come back as large pages.
  constexpr std::uintptr_t page = std::uintptr_t(2) << 20;
  const simdjson::dom::parser& parser = rec::detail::keptParser();
  if (!parser.implementation || !parser.implementation->structural_indexes) return;
  const auto& implementation = *parser.implementation;
  const auto start = reinterpret_cast<std::uintptr_t>(implementation.structural_indexes.get());
  const std::uintptr_t from = (start + page - 1) & ~(page - 1);
  const std::uintptr_t to =
      (start + sizeof(std::uint32_t) * std::uintptr_t(implementation.n_structural_indexes)) &
      ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace JsonConvert
