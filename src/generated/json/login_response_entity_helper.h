#pragma once

// Staff log-in answer records.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/login_response_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> loginResponseEntityNameEntries();
