#include "generated/json/tips_model_entity_helper.h"

std::vector<JsonConvert::NameEntry> tipsModelEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<TipsModelEntity>(),
      nameEntry<TipsModelData>(),
  };
}
