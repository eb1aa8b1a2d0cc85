#pragma once

// Envelope with a text result (registry only).

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/invoice_response_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> invoiceResponseEntityNameEntries();
