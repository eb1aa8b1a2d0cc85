#include "generated/json/tips_model_entity_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(TIPS_MODEL_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> tipsModelEntityNameEntries() {
  return JsonConvert::nameEntries(TipsModelEntityFamily{});
}
