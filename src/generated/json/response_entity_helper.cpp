#include "generated/json/response_entity_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(RESPONSE_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> responseEntityNameEntries() {
  return JsonConvert::nameEntries(ResponseEntityFamily{});
}
