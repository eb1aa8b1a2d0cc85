#include "foundation/ids.h"

#include <uuid/uuid.h>

std::string newId() {
  uuid_t uuid;
  uuid_generate_time(uuid);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    out[std::size_t(2 * i)] = hex[uuid[i] >> 4];
    out[std::size_t(2 * i + 1)] = hex[uuid[i] & 0xf];
  }
  return out;
}
