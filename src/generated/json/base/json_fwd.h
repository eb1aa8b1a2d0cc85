#pragma once

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

// Every JSON document of the kiosk: insertion-ordered objects, so written keys keep their order.
// Headers that only name it include this; units that build or read one include json.h.
using Json = nlohmann::ordered_json;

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
