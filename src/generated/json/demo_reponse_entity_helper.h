#pragma once

// Demo answer records (registry only).

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/demo_reponse_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define DEMO_REPONSE_ENTITY_RECORDS DemoReponseEntity, DemoReponseData
using DemoReponseEntityFamily = rec::Family<DEMO_REPONSE_ENTITY_RECORDS>;
REC_EXTERN(DEMO_REPONSE_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> demoReponseEntityNameEntries();
