#pragma once

// Tips setting records (registry only).

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/tips_model_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define TIPS_MODEL_ENTITY_RECORDS TipsModelEntity, TipsModelData
using TipsModelEntityFamily = rec::Family<TIPS_MODEL_ENTITY_RECORDS>;
REC_EXTERN(TIPS_MODEL_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> tipsModelEntityNameEntries();
