#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

// Every JSON document of the kiosk: insertion-ordered objects, so written keys keep their order.
using Json = nlohmann::ordered_json;

// json.hpp's literal operators parse with nlohmann::json, so each unit would instantiate that
// type's whole parser though the kiosk reads only Json; json_text.cpp instantiates it once.
extern template nlohmann::json nlohmann::json::parse<const char*>(const char*, const char*,
                                                                  nlohmann::json::parser_callback_t,
                                                                  bool, bool);

// The one error of every failed reading: names the record type and the key that broke the pattern.
class JsonReadError : public std::runtime_error {
 public:
  JsonReadError(std::string recordType, std::string key, const std::string& what)
      : std::runtime_error(recordType + (key.empty() ? "" : "." + key) + ": " + what),
        recordType_(std::move(recordType)),
        key_(std::move(key)) {}

  const std::string& recordType() const { return recordType_; }
  const std::string& key() const { return key_; }

 private:
  std::string recordType_;
  std::string key_;
};
