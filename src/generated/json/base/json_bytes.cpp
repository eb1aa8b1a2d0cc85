// Records read from JSON text with simdjson's DOM parser, through the same field tables and kind
// rules as the decoded JSON of the HTTP client (record_walk.h).
//
// simdjson decodes strictly as the JSON library does (the same depth bound, the same values),
// but for these differences: a leading byte-order mark, which the library skips, is skipped; an
// integer beyond 64 bits (the library keeps a real) and a NUL byte (the library's end of input)
// fail simdjson's decoding; an object may hold a key twice, where the library keeps the last
// value in the first one's place. Every text simdjson does not decode is read by the library;
// a record with a repeated key, and every reading that fails, are read again from simdjson's
// tape with each object as the library holds it. So the record and the error are exactly those
// of the decoded answer.
//
// What a reading makes is bounded by its text's length (readingRoom): a text whose structure
// would take far more room on simdjson's tape than a store does, or whose records and values
// would, is refused with a JsonReadError before it is made.
//
// The lists of a root object (a store's items and images) are read element by element: the
// index of the text's structure shows where each list holds its elements; the root object
// without them (its skeleton) is parsed on its own, and each element is parsed where the index
// shows it, its records made before the next is parsed. So the tape and strings of the whole text
// are never held beside the text and the records, and a parser of its own gives its index back
// as the lists are read. The text is valid where its skeleton and each element are, each element
// followed by its comma or its list's end. Every other text, and every such reading that fails
// (a text that does not parse, a repeated key, a record that does not read, a reading beyond its
// room), is read from the whole text's tape as above.

#include <simdjson.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The tag that marks a list of the root object on the skeleton's tape (its word's count is the
// list's place among them): its elements are parsed one by one, each onto a tape of its own.
constexpr char rootList = 'P';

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
      case rootList:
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

// A list of the root object: what lies between its brackets, in the text and on the index of
// its structure.
struct RootList {
  std::size_t begin = 0, end = 0;  // the text after its "[" and up to its "]"
  std::uint32_t first = 0;         // the structural character that starts its first element
  std::uint32_t closing = 0;       // its "]"
  std::size_t count = 0;
};

// Thrown where a list's element does not parse, or a list is read out of the text's order: the
// reading is left to the whole text's tape.
struct ListRefused {};

// The lists of the root object of the reading under way, their elements parsed one at a time
// where the index of the whole text shows them, each into the parser's document, in the text's
// order.
class ListReading {
 public:
  // text: what the parser's index was made of; giveBackIndex: whether the index goes back as the
  // lists are read (else it stays for the next reading).
  ListReading(const std::uint8_t* text, std::vector<RootList> lists,
              simdjson::internal::dom_parser_implementation& parser, dom::document& document,
              bool giveBackIndex);
  ~ListReading();
  ListReading(const ListReading&) = delete;
  ListReading& operator=(const ListReading&) = delete;

  static ListReading& current();
  std::size_t count(std::size_t list) const { return lists_[list].count; }
  // Gives each of the list's elements to `each` as it is parsed; the lists before it that were
  // not read are parsed first.
  void forEachElement(std::size_t list, const std::function<void(const TapeValue&)>& each);
  // Parses the lists not read so far.
  void parseRest();
  // The most the document held for an element, in bytes: its tape, and its strings (bounded by
  // the element's text).
  std::size_t tapeWritten() const { return tapeWritten_; }
  std::size_t stringsWritten() const { return stringsWritten_; }

 private:
  void parse(const RootList& list, const std::function<void(const TapeValue&)>* each);

  const std::uint8_t* text_;
  std::vector<RootList> lists_;
  simdjson::internal::dom_parser_implementation& parser_;
  dom::document& document_;
  bool giveBackIndex_;
  std::size_t next_ = 0;  // the first list not parsed
  bool parsing_ = false;
  std::size_t tapeWritten_ = 0, stringsWritten_ = 0;
  ListReading* outer_;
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
      case rootList:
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
    if (v.tag() == rootList) [[unlikely]]
      return ListReading::current().count(size);
    if (size < simdjson::internal::JSON_COUNT_MASK) return size;
    std::size_t count = 0;
    for (const std::uint64_t *w = v.first(), *end = v.last(); w != end; w = v.at(w).after())
      ++count;
    return count;
  }
  // Inline into their callers, whose state then stays in registers across the records' writes.
  template <class Fn>
  [[gnu::always_inline]] static void forEachElement(const TapeValue& v, Fn&& fn) {
    if (v.tag() == rootList) [[unlikely]] {
      const std::size_t list = std::size_t(*v.word >> 32) & simdjson::internal::JSON_COUNT_MASK;
      ListReading::current().forEachElement(list, [&fn](const TapeValue& element) { fn(element); });
      return;
    }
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
      case ValueType::String: {
        const std::string_view text = string(v);
        ReadingRoom::take(sizeof(std::string) + ReadingRoom::textBytes(text.size()));
        return std::string(text);
      }
      case ValueType::Array: {
        Json array = Json::array();
        auto& elements = array.get_ref<Json::array_t&>();
        ReadingRoom::take(size(v) * sizeof(Json));
        elements.reserve(size(v));
        forEachElement(v, [&](const TapeValue& element) { elements.push_back(toJson(element)); });
        return array;
      }
      case ValueType::Object: {
        Json object = Json::object();
        forEachMember(v, [&](std::string_view key, const TapeValue& value) {
          ReadingRoom::take(sizeof(Json::object_t::value_type) +
                            ReadingRoom::textBytes(key.size()));
          object[std::string(key)] = toJson(value);
        });
        return object;
      }
    }
    return Json();
  }
};

// The tape with each object's members as the library holds them: a repeated key in its first
// place with its last value. Slower: only for the readings whose result depends on that.
struct LibraryOrderAccess : TapeAccess {
  static constexpr bool repeatsKeys = false;

  template <class Fn>
  static void forEachMember(const TapeValue& v, Fn&& fn) {
    std::vector<std::pair<std::string_view, const std::uint64_t*>> members;
    members.reserve(size(v));
    std::unordered_map<std::string_view, std::size_t> places;
    TapeAccess::forEachMember(v, [&](std::string_view key, const TapeValue& value) {
      const auto [at, added] = places.try_emplace(key, members.size());
      if (added)
        members.emplace_back(key, value.word);
      else
        members[at->second].second = value.word;
    });
    for (const auto& [key, word] : members) fn(key, v.at(word));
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

// Gives back the whole large pages inside [start, start + bytes), so they come back as large
// pages when written again.
void giveBackPages(void* start, std::size_t bytes) {
  constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(start) + large - 1) & ~(large - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(large - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

// The parser's three buffers for a text of `capacity` bytes, as simdjson allocates them.
std::size_t tapeBytes(std::size_t capacity) { return 8 * SIMDJSON_ROUNDUP_N(capacity + 3, 64); }
std::size_t stringBytes(std::size_t capacity) {
  return SIMDJSON_ROUNDUP_N(5 * capacity / 3 + simdjson::SIMDJSON_PADDING, 64);
}
std::size_t indexBytes(std::size_t capacity) { return 4 * (SIMDJSON_ROUNDUP_N(capacity, 64) + 9); }

// simdjson's DOM parser with room for `capacity` bytes of text and the depth bound.
void allocate(dom::parser& parser, std::size_t capacity) {
  if (parser.allocate(capacity, maxJsonDepth) != simdjson::SUCCESS ||
      parser.doc.allocate(capacity) != simdjson::SUCCESS)
    throw std::bad_alloc();
  preferLargePages(parser.doc.tape.get(), tapeBytes(capacity));
  preferLargePages(parser.doc.string_buf.get(), stringBytes(capacity));
  preferLargePages(parser.implementation->structural_indexes.get(), indexBytes(capacity));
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

// What the kept parser's last reading wrote: its index, tape and strings, in bytes (the strings
// bounded by the text's length); the next reading of a store writes about as much.
struct Written {
  std::size_t index = 0, tape = 0, strings = 0;
};
Written& lastWritten() {
  static Written written;
  return written;
}

// Takes the pages of [start, start + bytes) now, writable, as a reading would at its first touch
// of each (at a cost during the reading: with large pages, the kernel may compact memory first).
void takePages(void* start, std::size_t bytes) {
  if (bytes == 0) return;
#ifdef MADV_POPULATE_WRITE
  if (madvise(start, bytes, MADV_POPULATE_WRITE) == 0) return;
#endif
  // Without the kernel's help: a write to each page (they hold nothing a reading needs).
  volatile char* bytesAt = static_cast<volatile char*>(start);
  for (std::size_t at = 0; at < bytes; at += 4096) bytesAt[at] = 0;
}

// A parser's memory, before the library reads the text: a parser of its own goes; the kept one
// gives its pages back.
void giveBack(Parsing& parsing) {
  if (parsing.own) {
    parsing.own.reset();
    parsing.parser = nullptr;
    return;
  }
  dom::parser& kept = *parsing.parser;
  giveBackPages(kept.doc.tape.get(), tapeBytes(kept.capacity()));
  giveBackPages(kept.doc.string_buf.get(), stringBytes(kept.capacity()));
  giveBackPages(kept.implementation->structural_indexes.get(), indexBytes(kept.capacity()));
}

// ---- the root object's lists, read element by element -------------------------------------------

ListReading*& currentListReading() {
  thread_local ListReading* reading = nullptr;
  return reading;
}

ListReading::ListReading(const std::uint8_t* text, std::vector<RootList> lists,
                         simdjson::internal::dom_parser_implementation& parser,
                         dom::document& document, bool giveBackIndex)
    : text_(text),
      lists_(std::move(lists)),
      parser_(parser),
      document_(document),
      giveBackIndex_(giveBackIndex),
      outer_(currentListReading()) {
  currentListReading() = this;
}

ListReading::~ListReading() { currentListReading() = outer_; }

ListReading& ListReading::current() { return *currentListReading(); }

void ListReading::parse(const RootList& list, const std::function<void(const TapeValue&)>* each) {
  const std::uint32_t* index = parser_.structural_indexes.get();
  // The index before this is not read again: its whole large pages go back as the reading
  // passes them.
  constexpr std::uint32_t returnEvery = (std::uint32_t(2) << 20) / sizeof(std::uint32_t);
  std::uint32_t at = list.first;
  for (std::size_t element = 0; element < list.count; ++element) {
    parser_.next_structural_index = at;
    if (parser_.stage2_next(document_) != simdjson::SUCCESS) throw ListRefused{};
    const std::uint32_t end = parser_.next_structural_index;
    // Each element is followed by its comma, the last by the list's "]".
    if (element + 1 < list.count ? text_[index[end]] != ',' : end != list.closing)
      throw ListRefused{};
    const TapeValue root{document_.tape.get() + 1, document_.tape.get(),
                         document_.string_buf.get()};
    tapeWritten_ =
        std::max(tapeWritten_, sizeof(std::uint64_t) * std::size_t(root.after() - root.tape + 1));
    stringsWritten_ = std::max(stringsWritten_, std::size_t(index[end] - index[at]));
    if (each) (*each)(root);
    if (giveBackIndex_ && end / returnEvery != at / returnEvery)
      giveBackPages(parser_.structural_indexes.get(), sizeof(std::uint32_t) * std::size_t(end));
    at = end + 1;
  }
}

void ListReading::forEachElement(std::size_t list,
                                 const std::function<void(const TapeValue&)>& each) {
  // One element at a time (the document holds one), and forward only.
  if (parsing_ || list < next_) throw ListRefused{};
  parsing_ = true;
  struct Done {
    bool& parsing;
    ~Done() { parsing = false; }
  } done{parsing_};
  for (; next_ < list; ++next_) parse(lists_[next_], nullptr);
  parse(lists_[list], &each);
  next_ = list + 1;
}

void ListReading::parseRest() {
  for (; next_ < lists_.size(); ++next_) parse(lists_[next_], nullptr);
}

// How a structural character changes the depth of nesting.
constexpr std::array<signed char, 256> depthChanges = [] {
  std::array<signed char, 256> changes{};
  changes['{'] = changes['['] = 1;
  changes['}'] = changes[']'] = -1;
  return changes;
}();

// The lists of the root object, found on the index of the text's structure (count structural
// characters, at the offsets `index` holds). Nothing when the text is not one object whose
// brackets close where they should, nests close to maxJsonDepth, or has a list with an element
// that is not an object or array: such a text is read from its whole tape.
std::optional<std::vector<RootList>> listsOfRoot(const std::uint8_t* text,
                                                 const std::uint32_t* index, std::size_t count) {
  if (count < 2 || text[index[0]] != '{' || text[index[count - 1]] != '}') return std::nullopt;
  const auto container = [&](std::size_t i) {
    return i < count && (text[index[i]] == '{' || text[index[i]] == '[');
  };
  std::vector<RootList> lists;
  bool inList = false;  // at depth 2: in a list of the root object
  std::ptrdiff_t depth = 1;
  for (std::size_t i = 1; i + 1 < count; ++i) {
    const char c = char(text[index[i]]);
    depth += depthChanges[std::uint8_t(c)];
    // Inside the lists' elements only the depth counts.
    if (depth > 2 && depth < std::ptrdiff_t(maxJsonDepth) - 1) [[likely]]
      continue;
    if (depth < 1 || depth > 2) return std::nullopt;
    if (depth == 2 && c == '[') {
      // A list: empty, or each element an object or array.
      RootList& list = lists.emplace_back();
      list.begin = index[i] + 1;
      list.first = std::uint32_t(i + 1);
      if (text[index[i + 1]] != ']') {
        if (!container(i + 1)) return std::nullopt;
        list.count = 1;
      }
      inList = true;
    } else if (depth == 2 && c == '{') {
      inList = false;
    } else if (depth == 2 && c == ',' && inList) {
      if (!container(i + 1)) return std::nullopt;
      ++lists.back().count;
    } else if (depth == 1 && (c == ']' || c == '}')) {
      // A list or an object of the root's closes, with its own kind of bracket.
      if ((c == ']') != inList) return std::nullopt;
      if (inList) {
        lists.back().end = index[i];
        lists.back().closing = std::uint32_t(i);
      }
      inList = false;
    }
  }
  // Each list's place among them is held in 24 bits of its word on the skeleton's tape.
  if (depth != 1 || lists.size() >= simdjson::internal::JSON_COUNT_MASK) return std::nullopt;
  return lists;
}

[[noreturn]] void notAnObject(std::string_view name) {
  throw JsonReadError(std::string(name), "", "expected a JSON object");
}

// What a reading of a text may make: its records and values, and apart from them the index and
// tape of its structure. A store's records take about one and a half times its text, its index
// and tape less than twice; four times leaves room for any store, with a floor for small texts,
// whose readings cannot exhaust memory.
constexpr std::size_t roomPerTextByte = 4;
constexpr std::size_t leastRoom = std::size_t(16) << 20;
std::size_t readingRoom(std::size_t textBytes) {
  return std::max(leastRoom, roomPerTextByte * textBytes);
}
// simdjson's index takes four bytes per structural character of the text, its tape eight at most
// (a number's two words follow one character and its comma).
constexpr std::size_t parsedBytesPerStructural = 12;

[[noreturn]] void tooLarge(std::string_view name, std::size_t textBytes) {
  throw JsonReadError(std::string(name), "",
                      "answer of " + std::to_string(textBytes) + " bytes would take more than " +
                          std::to_string(readingRoom(textBytes)) + " bytes to read");
}

}  // namespace
}  // namespace rec::detail

namespace JsonConvert {

namespace {

std::uint64_t libraryReadings = 0;

// The answer decoded as the HTTP client decodes it, then built: text that is too deep or does
// not decode is kept as a text value, which is no object. Its document and its records each
// have the reading's room.
std::shared_ptr<void> decodedBuild(const NameTable& table, std::string_view name,
                                   std::string_view text) {
  ++libraryReadings;
  if (jsonTextDeeperThan(text)) rec::detail::notAnObject(name);
  const std::size_t room = rec::detail::readingRoom(text.size());
  Json json;
  {
    ReadingRoom decoding(room);
    json = parseJson(text);
  }
  if (json.is_discarded()) rec::detail::notAnObject(name);
  ReadingRoom building(room);
  return table.fromJsonSingle(name, json);
}

// The record read from the root object on the tape, within the reading's room.
template <class Access>
std::shared_ptr<void> tapeBuild(const NameEntry& entry, const rec::detail::TapeValue& root,
                                std::size_t room) {
  ReadingRoom building(room);
  std::shared_ptr<void> record = entry.make();
  rec::detail::readFields<Access>(entry.index(), record.get(), root, rec::detail::Depth::Root);
  return record;
}

// The record read from a root object whose lists rec::detail::listsOfRoot found on the index
// that parsing made of the text body: from the tape of its skeleton (the text without what lies
// between each list's brackets), each list's elements parsed as the record reads them. Null where
// the reading is left to the whole text's tape: a text that does not parse, a repeated key, a
// reading that fails or takes more than its room. A parser of its own gives back its index as
// the lists are read; the kept one keeps it and notes what its document held.
std::shared_ptr<void> listsBuild(const NameEntry& entry, std::string_view body,
                                 std::vector<rec::detail::RootList> lists,
                                 rec::detail::Parsing& parsing, std::size_t room) {
  using namespace rec::detail;
  std::size_t size = body.size();
  for (const RootList& list : lists) size -= list.end - list.begin;
  dom::parser skeleton;
  {
    std::unique_ptr<char[]> bytes(new char[size + simdjson::SIMDJSON_PADDING]);
    char* out = bytes.get();
    std::size_t from = 0;
    for (const RootList& list : lists) {
      out = std::copy(body.data() + from, body.data() + list.begin, out);
      from = list.end;
    }
    out = std::copy(body.data() + from, body.data() + body.size(), out);
    std::memset(out, 0, simdjson::SIMDJSON_PADDING);
    allocate(skeleton, size);
    if (skeleton.implementation->parse(reinterpret_cast<const std::uint8_t*>(bytes.get()), size,
                                       skeleton.doc) != simdjson::SUCCESS)
      return nullptr;
  }
  // Each list's word on the skeleton's tape names it, in the text's order. A key the root holds
  // twice is read from the whole text's tape at once, before any list is read.
  dom::document& document = skeleton.doc;
  const TapeValue root{document.tape.get() + 1, document.tape.get(), document.string_buf.get()};
  std::vector<std::string_view> keys;
  std::size_t marked = 0;
  TapeAccess::forEachMember(root, [&](std::string_view key, const TapeValue& value) {
    keys.push_back(key);
    if (value.tag() != '[') return;
    std::uint64_t& word = document.tape[std::size_t(value.word - root.tape)];
    word = std::uint64_t(std::uint8_t(rootList)) << 56 | std::uint64_t(marked++) << 32 |
           std::uint32_t(word);
  });
  std::sort(keys.begin(), keys.end());
  if (marked != lists.size() || std::adjacent_find(keys.begin(), keys.end()) != keys.end())
    return nullptr;

  dom::parser& parser = *parsing.parser;
  const bool own = bool(parsing.own);
  if (!own)
    lastWritten() = {
        sizeof(std::uint32_t) * std::size_t(parser.implementation->n_structural_indexes), 0, 0};
  ListReading reading(reinterpret_cast<const std::uint8_t*>(body.data()), std::move(lists),
                      *parser.implementation, parser.doc, own);
  struct Report {
    const ListReading& reading;
    bool own;
    ~Report() {
      if (own) return;
      lastWritten().tape = reading.tapeWritten();
      lastWritten().strings = reading.stringsWritten();
    }
  } report{reading, own};
  try {
    std::shared_ptr<void> record = tapeBuild<TapeAccess>(entry, root, room);
    reading.parseRest();
    return record;
  } catch (const ListRefused&) {
  } catch (const RepeatedKey&) {
  } catch (const JsonReadError&) {
  } catch (const ReadingTooLarge&) {
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<void> NameTable::fromJsonBytes(std::string_view name, std::string_view text,
                                               std::size_t readableAfter,
                                               const std::function<void()>& textRead) const {
  using rec::detail::TapeAccess;
  const NameEntry* entry = find(name);
  if (!entry) return nullptr;
  if (text.empty()) return fromJsonSingle(name, Json());  // an empty answer is absent

  std::string_view body = text;
  if (body.starts_with(rec::detail::byteOrderMark)) body.remove_prefix(3);
  rec::detail::Parsing parsing = rec::detail::parserFor(body.size());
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
  const std::size_t room = rec::detail::readingRoom(body.size());
  try {
    // Its structure first, then its tape: a text far denser than a store is refused before its
    // tape is written.
    simdjson::internal::dom_parser_implementation& parser = *parsing.parser->implementation;
    simdjson::error_code error = parser.stage1(reinterpret_cast<const std::uint8_t*>(input),
                                               body.size(), simdjson::stage1_mode::regular);
    if (!error &&
        rec::detail::parsedBytesPerStructural * std::size_t(parser.n_structural_indexes) > room)
      rec::detail::tooLarge(name, body.size());
    if (!error) {
      if (auto lists = rec::detail::listsOfRoot(reinterpret_cast<const std::uint8_t*>(input),
                                                parser.structural_indexes.get(),
                                                parser.n_structural_indexes)) {
        if (auto record =
                listsBuild(*entry, {input, body.size()}, std::move(*lists), parsing, room))
          return record;
        // The index may have gone back as the lists were read.
        error = parser.stage1(reinterpret_cast<const std::uint8_t*>(input), body.size(),
                              simdjson::stage1_mode::regular);
      }
      if (!error) error = parser.stage2(parsing.parser->doc);
    }
    // The library takes some texts simdjson refuses (see above, and a NUL byte ends its input).
    if (error) {
      padded.reset();
      rec::detail::giveBack(parsing);
      return decodedBuild(*this, name, text);
    }
    // The records are built from the tape alone: the text, its padded copy and the index of its
    // structure are not read again, and go before the records are made (the kept parser's
    // index stays for the next reading, which would take its pages again at a cost).
    padded.reset();
    if (parsing.own)
      rec::detail::giveBackPages(parser.structural_indexes.get(),
                                 sizeof(std::uint32_t) * std::size_t(parser.n_structural_indexes));
    else
      rec::detail::lastWritten() = {
          sizeof(std::uint32_t) * std::size_t(parser.n_structural_indexes),
          sizeof(std::uint64_t) *
              std::size_t((parsing.parser->doc.tape[0] & 0xFFFFFFFFFFFFFFull) + 1),
          std::min(body.size(), rec::detail::stringBytes(parsing.parser->capacity()))};
    if (textRead) textRead();
    // The root value is the tape's second word, after the root's own.
    const simdjson::dom::document& document = parsing.parser->doc;
    const rec::detail::TapeValue root{document.tape.get() + 1, document.tape.get(),
                                      document.string_buf.get()};
    const rec::detail::ValueType type = TapeAccess::type(root);
    if (type == rec::detail::ValueType::Null) return fromJsonSingle(name, Json());
    if (type != rec::detail::ValueType::Object) rec::detail::notAnObject(name);
    try {
      return tapeBuild<TapeAccess>(*entry, root, room);
    } catch (const rec::detail::RepeatedKey&) {
    } catch (const JsonReadError&) {
      // Which key fails first may depend on a repeated key.
    }
    // The records read so far are gone; the library's view of the same tape tells.
    ++libraryReadings;
    return tapeBuild<rec::detail::LibraryOrderAccess>(*entry, root, room);
  } catch (const ReadingTooLarge&) {
    rec::detail::tooLarge(name, body.size());
  }
}

std::uint64_t bytesReadingsByTheLibrary() { return libraryReadings; }

void prepareReading() {
  simdjson::dom::parser& parser = rec::detail::keptParser();
  if (!parser.implementation || parser.capacity() == 0) return;
  const rec::detail::Written& written = rec::detail::lastWritten();
  rec::detail::takePages(parser.implementation->structural_indexes.get(), written.index);
  rec::detail::takePages(parser.doc.tape.get(), written.tape);
  rec::detail::takePages(parser.doc.string_buf.get(), written.strings);
}

void releaseReadingMemory() {
  simdjson::dom::parser& parser = rec::detail::keptParser();
  if (!parser.implementation || parser.capacity() == 0) return;
  rec::detail::Parsing kept{&parser, nullptr};
  rec::detail::giveBack(kept);
}

void releaseReadingIndex() {
  // The index of the last text's structure, which the next reading writes afresh.
  const simdjson::dom::parser& parser = rec::detail::keptParser();
  if (!parser.implementation || !parser.implementation->structural_indexes) return;
  const auto& implementation = *parser.implementation;
  rec::detail::giveBackPages(
      implementation.structural_indexes.get(),
      sizeof(std::uint32_t) * std::size_t(implementation.n_structural_indexes));
}

}  // namespace JsonConvert
