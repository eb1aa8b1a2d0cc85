#pragma once

// Invoice receipt print request and the invoice mirror.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/invoice_print_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> invoicePrintEntityNameEntries();
