#include "generated/json/login_response_entity_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(LOGIN_RESPONSE_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> loginResponseEntityNameEntries() {
  return JsonConvert::nameEntries(LoginResponseEntityFamily{});
}
