#pragma once

// Demo answer records (registry only).

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/demo_reponse_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> demoReponseEntityNameEntries();
