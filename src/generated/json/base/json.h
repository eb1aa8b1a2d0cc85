#pragma once

#include <nlohmann/json.hpp>

#include "generated/json/base/json_fwd.h"

// json.hpp's literal operators parse with nlohmann::json, so each unit would instantiate that
// type's whole parser though the kiosk reads only Json; json_text.cpp instantiates it once.
extern template nlohmann::json nlohmann::json::parse<const char*>(const char*, const char*,
                                                                  nlohmann::json::parser_callback_t,
                                                                  bool, bool);

// Every unit calls the one copy of Json's functions that json_text.cpp instantiates, instead of
// compiling its own.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
extern template class nlohmann::detail::serializer<Json>;
