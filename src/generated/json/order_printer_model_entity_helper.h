#pragma once

// Order slip print request and the order mirror.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/order_printer_model_entity.h"

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> orderPrinterModelEntityNameEntries();
