#pragma once

// Branch confirmation answer.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/cash_pay_response_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> cashPayResponseEntityNameEntries();
