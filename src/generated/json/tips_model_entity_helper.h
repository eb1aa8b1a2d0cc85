#pragma once

// Tips setting records (registry only).

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/tips_model_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> tipsModelEntityNameEntries();
