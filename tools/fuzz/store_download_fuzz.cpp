// Feeds arbitrary bytes to the menu and store download reading, by both readers: the store
// download's (simdjson, from the bytes, copied and where they are) and the JSON library's (the
// answer decoded as the HTTP client decodes it, then built by name). Text that does not read, as a
// JsonReadError, is fine; anything else is a finding: a crash, a sanitizer finding, another
// exception, one reader taking what the other refuses, another error, or records that differ.

#include <cstddef>
#include <cstdint>

#include "generated/json/base/json_convert.h"
#include "generated/json/left_menu_entity_helper.h"
#include "record_equality.h"
#include "store_readings.h"

namespace JsonConvert {

// Only the menu family is read here, so the fuzzer links no other family.
const NameTable& nameTable() {
  static const NameTable table(leftMenuEntityNameEntries());
  return table;
}

}  // namespace JsonConvert

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const StoreReading bytes = bytesRead(text);
  const StoreReading library = libraryRead(text);
  if (bool(bytes.tree) != bool(library.tree) || bytes.error != library.error) __builtin_trap();
  // Read where the bytes are, as the store download reads the client's answer: the same.
  const StoreReading inPlace = bytesReadInPlace(text);
  if (inPlace.error != bytes.error || !sameRecords(inPlace.tree, bytes.tree)) __builtin_trap();
  if (bytes.tree) {
    if (!sameRecords(bytes.tree, library.tree)) __builtin_trap();
    // Writing what was read, and reading that again, must work too.
    const Json written = bytes.tree->toJson();
    auto again = JsonConvert::fromJsonAsT<LeftMenuData>(written);
    if (!again || again->toJson() != written) __builtin_trap();
  }
  return 0;
}
