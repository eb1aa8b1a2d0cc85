// Feeds arbitrary bytes to the menu and store download reading: decoding, then building the
// record tree by name. Text that does not decode, or a JsonReadError, is fine; anything else (a
// crash, a sanitizer finding, another exception) is a finding.

#include <cstddef>
#include <cstdint>

#include "generated/json/base/json_convert.h"
#include "generated/json/left_menu_entity_helper.h"

namespace JsonConvert {

// Only the menu family is read here, so the fuzzer links no other family.
const NameTable& nameTable() {
  static const NameTable table(leftMenuEntityNameEntries());
  return table;
}

}  // namespace JsonConvert

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Decoded as the HTTP client decodes answers: without exceptions, bad JSON is discarded.
  const Json json = Json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  try {
    auto tree = JsonConvert::fromJsonAsT<LeftMenuData>(json);
    if (tree) {
      // Writing what was read, and reading that again, must work too.
      const Json written = tree->toJson();
      auto again = JsonConvert::fromJsonAsT<LeftMenuData>(written);
      if (!again || again->toJson() != written) __builtin_trap();
    }
  } catch (const JsonReadError&) {
  }
  return 0;
}
