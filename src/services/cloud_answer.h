#pragma once

#include <memory>
#include <string>

#include "generated/json/base/json_convert.h"
#include "services/api_client.h"

// The body of a cloud API answer read as the record M (its envelope); throws JsonReadError when
// the body is not a JSON object or cannot be read as M.
template <class M>
std::shared_ptr<M> readCloudAnswer(const ApiResponse& response) {
  if (!response.data.is_object())
    throw JsonReadError(std::string(M::typeName), "", "not an object");
  std::shared_ptr<M> answer = JsonConvert::fromJsonAsT<M>(response.data);
  if (!answer) throw JsonReadError(std::string(M::typeName), "", "not read");
  return answer;
}
