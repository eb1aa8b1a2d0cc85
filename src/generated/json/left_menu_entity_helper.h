#pragma once

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"

// The menu and store family's entries of the name and list tables. The advertisement images,
// promotion links and combo records are read only through their containers; the modifier-group
// link is built by name only.
std::vector<JsonConvert::NameEntry> leftMenuEntityNameEntries();
