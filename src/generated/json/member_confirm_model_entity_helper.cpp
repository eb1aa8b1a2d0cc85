#include "generated/json/member_confirm_model_entity_helper.h"

std::vector<JsonConvert::NameEntry> memberConfirmModelEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<MemberConfirmModelEntity>(),
      nameEntry<MemberConfirmModelData>(),
      nameEntry<MemberConfirmModelDataData>(),
      nameEntry<MemberConfirmModelDataDataPhoneNumber>(),
  };
}
