#pragma once

// Staff log-in answer records.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/login_response_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define LOGIN_RESPONSE_ENTITY_RECORDS \
  LoginResponseEntity, LoginResponseData, LoginResponseDataAvailableBranch
using LoginResponseEntityFamily = rec::Family<LOGIN_RESPONSE_ENTITY_RECORDS>;
REC_EXTERN(LOGIN_RESPONSE_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> loginResponseEntityNameEntries();
