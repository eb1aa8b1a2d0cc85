#pragma once

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/order_entity.h"

// The order family's entries of the name and list tables. The combo line and its tax and modifier
// entries are read and written through their containers but are not built by name.
std::vector<JsonConvert::NameEntry> orderEntityNameEntries();
