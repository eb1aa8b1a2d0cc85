#pragma once

// Loyalty sign-in answer records.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/member_confirm_model_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> memberConfirmModelEntityNameEntries();
