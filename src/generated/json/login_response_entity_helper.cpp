#include "generated/json/login_response_entity_helper.h"

std::vector<JsonConvert::NameEntry> loginResponseEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<LoginResponseEntity>(),
      nameEntry<LoginResponseData>(),
      nameEntry<LoginResponseDataAvailableBranch>(),
  };
}
