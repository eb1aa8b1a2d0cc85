#include "generated/json/response_entity_helper.h"

std::vector<JsonConvert::NameEntry> responseEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<ResponseEntity>(),
      nameEntry<ResponseData>(),
  };
}
