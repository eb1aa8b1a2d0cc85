#pragma once

// Answer envelope of the cloud API and the print server.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/response_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> responseEntityNameEntries();
