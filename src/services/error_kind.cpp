#include "services/error_kind.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "generated/json/base/json.h"
#include "services/api_client.h"

namespace {

std::string typeName(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && readable ? readable.get() : mangled;
}

}  // namespace

std::string errorKind(const std::exception& error) {
  if (const auto* api = dynamic_cast<const ApiError*>(&error)) {
    switch (api->kind()) {
      case ApiError::Kind::Status:
        return "HTTP status " + std::to_string(api->status());
      case ApiError::Kind::Timeout:
        return "time-out";
      case ApiError::Kind::Connection:
        return "no connection";
      case ApiError::Kind::TooLarge:
        return "answer too large";
    }
  }
  // Names the record and the key, never the value read.
  if (const auto* read = dynamic_cast<const JsonReadError*>(&error)) {
    return "unreadable answer (" + read->recordType() +
           (read->key().empty() ? std::string() : "." + read->key()) + ")";
  }
  return typeName(error);
}
