#include "generated/json/demo_reponse_entity_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(DEMO_REPONSE_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> demoReponseEntityNameEntries() {
  return JsonConvert::nameEntries(DemoReponseEntityFamily{});
}
