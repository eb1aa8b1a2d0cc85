#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "generated/json/base/json.h"

// The deepest nesting of arrays and objects the kiosk decodes, writes or copies: the JSON
// library's copies and writers recurse once per level. A scalar has depth 0, "[]" depth 1.
inline constexpr std::size_t maxJsonDepth = 128;

// Spare bytes after a JSON text in its buffer that let the reader of answers' bytes
// (JsonConvert::fromJsonBytesAsT) read it where it is instead of copying it first; their content
// does not matter.
inline constexpr std::size_t jsonTextPadding = 64;

// What a reading of an outside answer may still make, in bytes, while it runs (the store
// download's reader, json_bytes.cpp, makes one for each text): the record readers and parseJson
// take from it what their records and values hold, counted roughly as their memory (short texts
// and most of the allocator's headers left out). With none in force nothing is counted. Taking
// more than is left throws ReadingTooLarge.
struct ReadingTooLarge {};
class ReadingRoom {
 public:
  explicit ReadingRoom(std::size_t bytes) : left_(bytes), outer_(current()) { current() = this; }
  ~ReadingRoom() { current() = outer_; }
  ReadingRoom(const ReadingRoom&) = delete;
  ReadingRoom& operator=(const ReadingRoom&) = delete;

  static void take(std::size_t bytes) {
    ReadingRoom* room = current();
    if (!room) return;
    if (bytes > room->left_) throw ReadingTooLarge{};
    room->left_ -= bytes;
  }
  // A string's own memory besides its place in a record or value: its text when too long for
  // the string itself.
  static std::size_t textBytes(std::size_t length) { return length > 15 ? length + 1 : 0; }

 private:
  static ReadingRoom*& current() {
    thread_local ReadingRoom* room = nullptr;
    return room;
  }

  std::size_t left_;
  ReadingRoom* outer_;
};

// The value of a JSON text as Json::parse(text, nullptr, false) gives it, discarded when the
// text is no JSON, but with each object's members placed once: the library's own builder adds
// them one at a time, and as an object of Json holds its members with constant keys, each time
// it grows it copies every value it holds, nested lists and all. Takes what it makes from the
// ReadingRoom in force.
Json parseJson(std::string_view text);

// Whether the value nests deeper than maxDepth. Walks without recursing.
bool jsonDeeperThan(const Json& value, std::size_t maxDepth = maxJsonDepth);
// The same for JSON text, without parsing it: brackets outside strings are counted, so a
// broken text is judged by its brackets.
bool jsonTextDeeperThan(std::string_view text, std::size_t maxDepth = maxJsonDepth);

// Text form of a JSON value as the kiosk shows and logs it: texts unquoted, whole reals with
// ".0" (5.0 gives "5.0", 105 gives "105"), lists as "[a, b]" and maps as "{key: value, ...}".
// A list or map nested deeper than maxJsonDepth is written as "..." instead.
std::string jsonText(const Json& value);

// Shortest decimal text that reads back as the same double, ".0" for whole values.
std::string doubleText(double value);
