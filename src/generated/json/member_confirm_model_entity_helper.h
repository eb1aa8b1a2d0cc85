#pragma once

// Loyalty sign-in answer records.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/member_confirm_model_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define MEMBER_CONFIRM_MODEL_ENTITY_RECORDS                                     \
  MemberConfirmModelEntity, MemberConfirmModelData, MemberConfirmModelDataData, \
      MemberConfirmModelDataDataPhoneNumber
using MemberConfirmModelEntityFamily = rec::Family<MEMBER_CONFIRM_MODEL_ENTITY_RECORDS>;
REC_EXTERN(MEMBER_CONFIRM_MODEL_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> memberConfirmModelEntityNameEntries();
