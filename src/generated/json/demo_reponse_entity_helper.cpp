#include "generated/json/demo_reponse_entity_helper.h"

std::vector<JsonConvert::NameEntry> demoReponseEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<DemoReponseEntity>(),
      nameEntry<DemoReponseData>(),
  };
}
