#include "generated/json/member_confirm_model_entity_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(MEMBER_CONFIRM_MODEL_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> memberConfirmModelEntityNameEntries() {
  return JsonConvert::nameEntries(MemberConfirmModelEntityFamily{});
}
