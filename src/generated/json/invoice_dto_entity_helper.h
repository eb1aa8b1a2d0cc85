#pragma once

// Invoice post records.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/invoice_dto_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> invoiceDtoEntityNameEntries();
