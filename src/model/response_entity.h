#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

// The answer envelope of the cloud API and the print server: "code" 0 is success.
struct ResponseData {
  RECORD(ResponseData,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Any, data))
};

struct ResponseEntity {
  RECORD(ResponseEntity,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Ptr<ResponseData>, data))
};
// clang-format on
