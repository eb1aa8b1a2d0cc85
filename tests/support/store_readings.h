#pragma once

// The menu and store download read by both readers, for the tests and the fuzz target that
// compare them: from the bytes with simdjson, and from the answer as the HTTP client decodes it
// (a text that does not decode, or nests too deeply, becomes a text value) by the JSON library.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "generated/json/base/json_convert.h"
#include "generated/json/base/json_text.h"
#include "model/left_menu_entity.h"

// Which reader gave a reading of the bytes: the fast one (simdjson), or the JSON library it falls
// back to (JsonConvert::bytesReadingsByTheLibrary).
enum class BytesReader { Fast, Fallback };

struct StoreReading {
  std::shared_ptr<LeftMenuData> tree;
  std::string error;                           // the JsonReadError's text; empty when read
  BytesReader reader = BytesReader::Fallback;  // of a bytes reading
};

template <class Read>
StoreReading storeReading(Read read) {
  try {
    return {read(), {}};
  } catch (const JsonReadError& e) {
    return {nullptr, e.what()};
  }
}

template <class Read>
StoreReading bytesReading(Read read) {
  const std::uint64_t before = JsonConvert::bytesReadingsByTheLibrary();
  StoreReading reading = storeReading(read);
  reading.reader = JsonConvert::bytesReadingsByTheLibrary() == before ? BytesReader::Fast
                                                                      : BytesReader::Fallback;
  return reading;
}

// From a copy of the bytes, as an answer without room to spare after its bytes is read.
inline StoreReading bytesRead(std::string_view text) {
  return bytesReading([&] { return JsonConvert::fromJsonBytesAsT<LeftMenuData>(text); });
}

// Where the bytes are, as the store download reads the client's raw answer: its buffer has room
// to spare after them.
inline StoreReading bytesReadInPlace(std::string_view text) {
  std::string buffer;
  buffer.reserve(text.size() + jsonTextPadding);
  buffer.assign(text);
  return bytesReading([&] {
    return JsonConvert::fromJsonBytesAsT<LeftMenuData>(buffer, buffer.capacity() - buffer.size());
  });
}

inline StoreReading libraryRead(std::string_view text) {
  return storeReading([&] {
    Json decoded;
    if (!text.empty()) {
      decoded = parseJson(text);
      if (jsonTextDeeperThan(text) || decoded.is_discarded()) decoded = std::string(text);
    }
    return JsonConvert::fromJsonAsT<LeftMenuData>(decoded);
  });
}
