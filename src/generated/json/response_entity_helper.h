#pragma once

// Answer envelope of the cloud API and the print server.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/response_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define RESPONSE_ENTITY_RECORDS ResponseEntity, ResponseData
using ResponseEntityFamily = rec::Family<RESPONSE_ENTITY_RECORDS>;
REC_EXTERN(RESPONSE_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> responseEntityNameEntries();
